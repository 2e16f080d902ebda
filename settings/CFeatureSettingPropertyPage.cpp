/*
 * Moves values between a setting page's controls and its members and reports edits to the dialog.
 * A choice runs ReadControls, then BuildPreview, then NotifyChanged; a focus change stops after
 * the preview, and typing only notifies. m_readingControls guards all of these against running
 * again while the controls are being read. The tables and layer numbers have to be set before the
 * controls are loaded, because the Exchange methods hand them to the pickers at that moment.
 */
#include "settings/CFeatureSettingPropertyPage.h"

#include "controls/CQK2FontComboBox.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectLineTypeComboBox.h"
#include "controls/CSelectLineWidthComboBox.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "platform/DataExchange.h"
#include "settings/FeatureSettingPageControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>

CFeatureSettingPropertyPage::CFeatureSettingPropertyPage() = default;

CFeatureSettingPropertyPage::CFeatureSettingPropertyPage(unsigned templateId, unsigned captionId)
    : CQK2PropertyPage(templateId, captionId) {}

CFeatureSettingPropertyPage::~CFeatureSettingPropertyPage() = default;

// Without a table or a layer the answer is kNoLayerNumber, so callers need no check of their own.
// The two lookups below follow the same rule.
std::int16_t CFeatureSettingPropertyPage::LayerColorNo(const LayerFeatureTable* layers,
                                                       RecordId layerId) {
    return layers != nullptr && layerId != -1 ? layers->GetLayerColorNo(layerId) : kNoLayerNumber;
}

std::int16_t CFeatureSettingPropertyPage::LayerLineTypeNo(const LayerFeatureTable* layers,
                                                          RecordId layerId) {
    return layers != nullptr && layerId != -1 ? layers->GetLayerLineTypeNo(layerId)
                                              : kNoLayerNumber;
}

std::int16_t CFeatureSettingPropertyPage::LayerLineWidthNo(const LayerFeatureTable* layers,
                                                           RecordId layerId) {
    return layers != nullptr && layerId != -1 ? layers->GetLayerLineWidthNo(layerId)
                                              : kNoLayerNumber;
}

// So -1, 0 and 256 pass, -2 and 257 fail, and 0x7FFF passes as the unset value.
bool CFeatureSettingPropertyPage::IsSettingColorNumber(std::int16_t number) {
    return (number >= -1 && number <= 256) || number == kNoLayerNumber;
}

void CFeatureSettingPropertyPage::SetFeatureTables(const LayerFeatureTable* layers,
                                                   RecordId layerId,
                                                   const ColorFeatureTable* colors,
                                                   const LineTypeFeatureTable* lineTypes,
                                                   const LineWidthFeatureTable* lineWidths) {
    m_colorTable = colors;
    m_lineTypeTable = lineTypes;
    m_lineWidthTable = lineWidths;
    // The layer's numbers are looked up now and stored; the layer table itself is not kept. If the
    // layer's values change later, the page shows the old ones until this is called again.
    m_layerColorNo = LayerColorNo(layers, layerId);
    m_layerLineTypeNo = LayerLineTypeNo(layers, layerId);
    m_layerLineWidthNo = LayerLineWidthNo(layers, layerId);
}

void CFeatureSettingPropertyPage::SetColorTable(const ColorFeatureTable* table,
                                                const LayerFeatureTable* layers, RecordId layerId) {
    m_colorTable = table;
    m_layerColorNo = LayerColorNo(layers, layerId);
}

void CFeatureSettingPropertyPage::SetLineTypeTable(const LineTypeFeatureTable* table,
                                                   const LayerFeatureTable* layers,
                                                   RecordId layerId) {
    m_lineTypeTable = table;
    m_layerLineTypeNo = LayerLineTypeNo(layers, layerId);
}

void CFeatureSettingPropertyPage::SetLineWidthTable(const LineWidthFeatureTable* table,
                                                    const LayerFeatureTable* layers,
                                                    RecordId layerId) {
    m_lineWidthTable = table;
    m_layerLineWidthNo = LayerLineWidthNo(layers, layerId);
}

// Does nothing once an earlier exchange has failed. Saving only reads the picker. Loading supplies
// the table and the layer's colour first and selects colorNo last, when the picker's entries are
// in place. The line type and line width versions keep the same order.
void CFeatureSettingPropertyPage::ExchangeColor(platform::DataExchange& dx,
                                                CSelectColorComboBox* picker,
                                                std::int16_t& colorNo) const {
    if (dx.HasFailed()) {
        return;
    }
    if (dx.IsSaving()) {
        colorNo = static_cast<std::int16_t>(picker->GetSelectedColorNumber());
        return;
    }
    picker->SetColorTable(m_colorTable);
    picker->SetEntryZeroColorNumber(m_layerColorNo);
    picker->SetSelectedColorNumber(colorNo);
}

void CFeatureSettingPropertyPage::ExchangeFontName(platform::DataExchange& dx,
                                                   CQK2FontComboBox* list,
                                                   QString& fontName) const {
    // The mode flag goes along because an empty choice has a meaning of its own when several
    // features are edited.
    featurepage::ExchangeFontName(dx, list, fontName, m_selectedFeatureMode);
}

void CFeatureSettingPropertyPage::ExchangeLineType(platform::DataExchange& dx,
                                                   CSelectLineTypeComboBox* picker,
                                                   std::int16_t& lineTypeNo) const {
    if (dx.HasFailed()) {
        return;
    }
    if (dx.IsSaving()) {
        lineTypeNo = static_cast<std::int16_t>(picker->GetSelectedLineTypeNumber());
        return;
    }
    picker->SetLineTypeTable(m_lineTypeTable, true);
    picker->SetEntryZeroLineTypeNumber(m_layerLineTypeNo);
    picker->SetSelectedLineTypeNumber(lineTypeNo);
}

void CFeatureSettingPropertyPage::ExchangeLineWidth(platform::DataExchange& dx,
                                                    CSelectLineWidthComboBox* picker,
                                                    std::int16_t& lineWidthNo) const {
    if (dx.HasFailed()) {
        return;
    }
    if (dx.IsSaving()) {
        lineWidthNo = static_cast<std::int16_t>(picker->GetSelectedLineWidthNumber());
        return;
    }
    picker->SetLineWidthTable(m_lineWidthTable, true);
    picker->SetEntryZeroLineWidthNumber(m_layerLineWidthNo);
    picker->SetSelectedLineWidthNumber(lineWidthNo);
}

void CFeatureSettingPropertyPage::NotifyChanged(bool typed) {
    Q_EMIT featureSettingChanged(typed);
}

// The list travels by address, so a receiver has to finish with it during the emit.
void CFeatureSettingPropertyPage::ShowPreview(Feature2dList& features) {
    if (IsPageCreated()) {
        Q_EMIT previewRequested(&features);
    }
}

// Returns whether the controls passed their checks. The flag covers just the UpdateData call,
// during which a failed check may move the focus and so bring eventFilter back in here.
bool CFeatureSettingPropertyPage::ReadControls() {
    m_readingControls = true;
    const bool read = UpdateData(true);
    m_readingControls = false;
    return read;
}

// Answers true while a read is under way, so that a focus move caused by the read does not start a
// second one. Otherwise the page may be left only if its controls pass.
bool CFeatureSettingPropertyPage::OnKillActive() {
    return m_readingControls || ReadControls();
}

// A failed read leaves both the preview and the dialog as they were. The members are up to date
// before NotifyChanged, which matters because the dialog compares them with the chosen style.
void CFeatureSettingPropertyPage::OnChoiceMade() {
    if (!m_readingControls && ReadControls()) {
        BuildPreview();
        NotifyChanged(false);
    }
}

// Getting the focus changes no value, so the dialog is not notified.
void CFeatureSettingPropertyPage::OnControlFocused() {
    if (!m_readingControls && ReadControls()) {
        BuildPreview();
    }
}

void CFeatureSettingPropertyPage::WatchFocus(QWidget* control) {
    control->installEventFilter(this);
}

void CFeatureSettingPropertyPage::WatchTyping(QWidget* lineEdit) {
    if (auto* edit = qobject_cast<QLineEdit*>(lineEdit)) {
        // textEdited fires for the user's typing and not for setText, so loading a page does not
        // count as a typed change. A widget that is no QLineEdit is left unwatched.
        connect(edit, &QLineEdit::textEdited, this, [this] { NotifyChanged(true); });
    }
}

// The event is only observed and still goes on to the base class. Focus that arrives before the
// page is created is ignored.
bool CFeatureSettingPropertyPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && IsPageCreated()) {
        OnControlFocused();
    }
    return CQK2PropertyPage::eventFilter(watched, event);
}

QCheckBox* CFeatureSettingPropertyPage::MakeCheckBox(int id, const QString& text) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    // The mode is read once, here, so SetSelectedFeatureMode has to be called before the page
    // makes its boxes.
    box->setTristate(m_selectedFeatureMode);
    WatchFocus(box);
    return box;
}

void CFeatureSettingPropertyPage::ApplyThreeStateRule(QCheckBox* box) {
    featurepage::ApplyThreeStateRule(box);
}
