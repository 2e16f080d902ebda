/*
 * Moves four PDF writing flags between a PdfSetting, the page's members and its check boxes. The
 * members stand in the middle: SetConverterSetting fills them, DoDataExchange carries them to the
 * boxes or back, and GetConverterSetting writes them out. What the user ticks therefore reaches a
 * setting only after an exchange from the boxes has run.
 */
#include "settings/CPdfConverterSaveSettingPropertyPage.h"

#include "core/converters/pdf/PdfSetting.h"
#include "platform/DataExchange.h"
#include "settings/ConverterPageControls.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// Each id ties a box made in the constructor to its line in DoDataExchange, so both places must
// use the same one.
enum : int {
    kIdLineWidthPrintable = 1029,
    kIdMarkerPrintable = 1030,
    kIdBlackAndWhite = 1041,
    kIdBitmapPrint = 2390,
};

enum : unsigned {
    kIdsBitmapPrint = 12861,
    kIdsBlackAndWhite = 12862,
    kIdsLineWidthPrintable = 12863,
    kIdsMarkerPrintable = 12864,
};

}  // namespace

CPdfConverterSaveSettingPropertyPage::CPdfConverterSaveSettingPropertyPage(QWidget* parent)
    : platform::PropertyPage(parent) {
    using converterpage::MakeCheckBox;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeCheckBox(this, kIdBitmapPrint, kIdsBitmapPrint));
    layout->addWidget(MakeCheckBox(this, kIdBlackAndWhite, kIdsBlackAndWhite));
    layout->addWidget(MakeCheckBox(this, kIdLineWidthPrintable, kIdsLineWidthPrintable));
    layout->addWidget(MakeCheckBox(this, kIdMarkerPrintable, kIdsMarkerPrintable));
    layout->addStretch();
}

// Changes the members alone; the boxes follow at the next exchange towards them.
void CPdfConverterSaveSettingPropertyPage::SetConverterSetting(const PdfSetting& setting) {
    m_bitmapPrint = setting.BitmapPrint;
    m_blackAndWhite = setting.PrintBlackAndWhite;
    m_lineWidthPrintable = setting.LineWidthPrintable;
    m_markerPrintable = setting.MarkerPrintable;
}

// Touches just these four flags and leaves the rest of the setting as it was.
void CPdfConverterSaveSettingPropertyPage::GetConverterSetting(PdfSetting& setting) const {
    setting.BitmapPrint = m_bitmapPrint;
    setting.PrintBlackAndWhite = m_blackAndWhite;
    // The setters keep the flags 0 or 1.
    setting.SetLineWidthPrintable(m_lineWidthPrintable);
    setting.SetPointMarkerPrintable(m_markerPrintable);
}

// One line per box serves both directions, as dx decides which way the values go.
void CPdfConverterSaveSettingPropertyPage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Check(dx, kIdBitmapPrint, m_bitmapPrint);
    platform::DDX_Check(dx, kIdBlackAndWhite, m_blackAndWhite);
    platform::DDX_Check(dx, kIdLineWidthPrintable, m_lineWidthPrintable);
    platform::DDX_Check(dx, kIdMarkerPrintable, m_markerPrintable);
}
