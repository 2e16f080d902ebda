/*
 * Builds the page of display options and exchanges its values with the public members.
 * CreateControls lays out a form of colour pickers, two lists and a number edit, with two check
 * boxes below it. DoDataExchange addresses the same controls by id and passes the members straight
 * to the exchange calls, except for line smoothing, which goes through a local value because a
 * check box can't show every mode.
 */
#include "settings/CGeneralOptionsPage.h"

#include "controls/CSelectColorComboBox.h"
#include "controls/CSpinButtonCtrl.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"
#include "settings/OptionsPageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Two runs of strings are named here only by their first id: the colour labels, 52101 to 52107,
// and the visual style names, 10207 to 10211.
enum : unsigned {
    kIdsGeneralPaper = 52101,
    kIdsGeneralVisualStyle = 52108,
    kIdsGeneralGraphicsMode = 52109,
    kIdsGeneralLineSmooth = 52110,
    kIdsGeneralLayoutRegion = 52111,
    kIdsGeneralGreekTextSize = 52112,
    kIdsGeneralGdi = 52178,
    kIdsGeneralDirectX = 52179,
    kIdsGeneralFirstVisualStyle = 10207,
};

constexpr int kGeneralVisualStyleCount = 5;
constexpr int kGeneralMaxGreekTextSize = 30;

}  // namespace

CGeneralOptionsPage::CGeneralOptionsPage(const ColorFeatureTable* table)
    : CQK2PropertyPage(kTemplateId), m_table(table) {}

bool CGeneralOptionsPage::CreateControls() {
    auto* form = new QFormLayout;
    // The order has to match the run of label strings, because labelId simply counts up.
    // kIdPartBackColor is fourth and so gets 52101 + 3 = 52104. An eighth picker would take 52108,
    // the label of the visual style.
    const int colorIds[] = {kIdPaperColor,        kIdPaperBackColor1,          kIdPaperBackColor2,
                            kIdPartBackColor,     kIdComponentEditerBackColor, kIdSelectionColor,
                            kIdThumbnailBackColor};
    unsigned labelId = kIdsGeneralPaper;
    for (const int id : colorIds) {
        CSelectColorComboBox* picker = optionspage::MakeColorPicker(this, id, m_table);
        form->addRow(converterpage::MakeLabel(this, labelId++, picker), picker);
    }
    auto* style = new QComboBox(this);
    style->setObjectName(QString::number(kIdVisualStyle));
    // The entries are added in string order, and m_visualStyle is exchanged as an index into this
    // list, so reordering the strings would change what a stored number selects.
    for (int i = 0; i < kGeneralVisualStyleCount; ++i) {
        style->addItem(LoadResString(kIdsGeneralFirstVisualStyle + i));
    }
    form->addRow(converterpage::MakeLabel(this, kIdsGeneralVisualStyle, style), style);
    // The order of the two strings defines m_graphicsMode: index 0 is the GDI entry, 1 the DirectX
    // entry.
    QComboBox* graphics =
        converterpage::MakeList(this, kIdGraphicsMode, {kIdsGeneralGdi, kIdsGeneralDirectX});
    form->addRow(converterpage::MakeLabel(this, kIdsGeneralGraphicsMode, graphics), graphics);
    CSpinButtonCtrl* spin = nullptr;
    QLineEdit* greek = optionspage::MakeWholeNumberEdit(this, kIdGreekTextSize, kIdGreekTextSpin, 0,
                                                        kGeneralMaxGreekTextSize, &spin);
    form->addRow(converterpage::MakeLabel(this, kIdsGeneralGreekTextSize, greek),
                 converterpage::EditRow(greek, spin));

    // Only this layout is set on the page, as a widget takes just one; the form is created without
    // a parent and nested in it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(converterpage::MakeCheckBox(this, kIdLineSmooth, kIdsGeneralLineSmooth));
    layout->addWidget(converterpage::MakeCheckBox(this, kIdLayoutRegion, kIdsGeneralLayoutRegion));
    layout->addStretch();
    return true;
}

void CGeneralOptionsPage::DoDataExchange(platform::DataExchange& dx) {
    optionspage::DDX_ColorPicker(dx, kIdPaperColor, m_paperColor);
    optionspage::DDX_ColorPicker(dx, kIdPaperBackColor1, m_paperBackColor1);
    optionspage::DDX_ColorPicker(dx, kIdPaperBackColor2, m_paperBackColor2);
    optionspage::DDX_ColorPicker(dx, kIdPartBackColor, m_partBackColor);
    optionspage::DDX_ColorPicker(dx, kIdComponentEditerBackColor, m_componentEditerBackColor);
    optionspage::DDX_ColorPicker(dx, kIdSelectionColor, m_selectionColor);
    optionspage::DDX_ColorPicker(dx, kIdThumbnailBackColor, m_tableViewThumbnailBackColor);
    platform::DDX_CBIndex(dx, kIdVisualStyle, m_visualStyle);
    platform::DDX_CBIndex(dx, kIdGraphicsMode, m_graphicsMode);
    // Any non-zero smoothing other than 1 shows unchecked and comes back 0.
    int smooth = m_lineSmoothMode == 1 ? 1 : 0;
    platform::DDX_Check(dx, kIdLineSmooth, smooth);
    platform::DDX_Check(dx, kIdLayoutRegion, m_layoutRegionVisible);
    optionspage::DDX_WholeNumber(dx, kIdGreekTextSize, m_greekTextSize, 0,
                                 kGeneralMaxGreekTextSize);
    // The mode is written back only after a successful read. A mode of 2 therefore survives a
    // refused exchange and becomes 0 or 1 only when the page's values are accepted.
    if (dx.IsSaving() && !dx.HasFailed()) {
        m_lineSmoothMode = smooth;
    }
}
