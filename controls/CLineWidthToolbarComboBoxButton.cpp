#include "controls/CLineWidthToolbarComboBoxButton.h"

CLineWidthToolbarComboBoxButton::CLineWidthToolbarComboBoxButton(QObject* parent)
    : CCurrentPickerToolbarButton(kCommandId, kWidth, parent) {}

bool CLineWidthToolbarComboBoxButton::IsRelevantNotification(const NotifyInfoBase& info) {
    switch (info.GetKind()) {
        case NotifyKind::kDocumentActivated:
            return info.GetSubKind() == NotifySubKind::kDocumentActivated;
        case NotifyKind::kCurrentNumber:
            return info.GetSubKind() == NotifySubKind::kCurrentLineWidthChanged;
        case NotifyKind::kLayer:
        case NotifyKind::kLineWidthTable:
            return true;
        default:
            return false;
    }
}
