/*
 * Builds the toolbar's line width picker and tells which change records concern it; a record of a
 * kind not named in the switch is ignored.
 */
#include "controls/CLineWidthToolbarComboBoxButton.h"

CLineWidthToolbarComboBoxButton::CLineWidthToolbarComboBoxButton(QObject* parent)
    : CCurrentPickerToolbarButton(kCommandId, kWidth, parent) {}

QComboBox* CLineWidthToolbarComboBoxButton::CreateCombo(QWidget* parent) {
    auto* picker = new CSelectCurrentLineWidthComboBox(parent);
    picker->SetListHeight(kDropDownHeight);
    return picker;
}

bool CLineWidthToolbarComboBoxButton::IsRelevantNotification(const NotifyInfoBase& info) {
    switch (info.GetKind()) {
        case NotifyKind::kDocumentActivated:
            return info.GetSubKind() == NotifySubKind::kDocumentActivated;
        case NotifyKind::kCurrentNumber:
            return info.GetSubKind() == NotifySubKind::kCurrentLineWidthChanged;
        case NotifyKind::kLayer:
        // Layer and line width table records pass without a look at their sub-kind, while the two
        // kinds above pass with just one sub-kind each.
        case NotifyKind::kLineWidthTable:
            return true;
        default:
            return false;
    }
}
