/*
 * Builds the toolbar's line type picker and sorts change records by what they mean for it.
 * IsRelevantNotification judges a record by kind and sub-kind, and ShowFromDocument picks between
 * updating the shown choice and refilling the list.
 */
#include "controls/CLineTypeToolbarComboBoxButton.h"

CLineTypeToolbarComboBoxButton::CLineTypeToolbarComboBoxButton(QObject* parent)
    : CCurrentPickerToolbarButton(kCommandId, kWidth, parent) {}

QComboBox* CLineTypeToolbarComboBoxButton::CreateCombo(QWidget* parent) {
    auto* picker = new CSelectCurrentLineTypeComboBox(parent);
    picker->SetListHeight(kDropDownHeight);
    return picker;
}

bool CLineTypeToolbarComboBoxButton::IsRelevantNotification(const NotifyInfoBase& info) {
    const int sub = info.GetSubKind();
    switch (info.GetKind()) {
        case NotifyKind::kDocumentActivated:
            return sub == NotifySubKind::kDocumentActivated;
        // Layer records count whatever their sub-kind, unlike document and current number records,
        // which need one matching sub-kind.
        case NotifyKind::kLayer:
            return true;
        case NotifyKind::kLineTypeTable:
            // The width link alone changes no entry the picker shows.
            return sub != NotifySubKind::kLineWidthLinkChanged;
        case NotifyKind::kCurrentNumber:
            return sub == NotifySubKind::kCurrentLineTypeChanged;
        default:
            return false;
    }
}

void CLineTypeToolbarComboBoxButton::ShowFromDocument(CSelectCurrentLineTypeComboBox& picker,
                                                      const NotifyInfoBase& info) {
    // A new current number leaves the entries as they are, so the refill is kept for the other
    // kinds.
    if (info.GetKind() == NotifyKind::kCurrentNumber) {
        picker.UpdateFromDocument();
    } else {
        picker.ReloadTable();
    }
}
