/*
 * Decides which change records refresh the colour picker: activation and current number records
 * count under one sub-kind each, while layer and colour table records count whatever their
 * sub-kind.
 */
#include "controls/CColorToolbarComboBoxButton.h"

CColorToolbarComboBoxButton::CColorToolbarComboBoxButton(QObject* parent)
    : CCurrentPickerToolbarButton(kCommandId, kWidth, parent) {}

bool CColorToolbarComboBoxButton::IsRelevantNotification(const NotifyInfoBase& info) {
    switch (info.GetKind()) {
        case NotifyKind::kDocumentActivated:
            return info.GetSubKind() == NotifySubKind::kDocumentActivated;
        case NotifyKind::kCurrentNumber:
            return info.GetSubKind() == NotifySubKind::kCurrentColorChanged;
        case NotifyKind::kLayer:
        case NotifyKind::kColorTable:
            return true;
        default:
            return false;
    }
}
