#include "controls/CColorToolbarComboBoxButton.h"

#include "controls/CSelectCurrentColorComboBox.h"
#include "core/vivoru/model/NotifyInfoBase.h"

CColorToolbarComboBoxButton::CColorToolbarComboBoxButton(QObject* parent)
    : CQK2ToolbarComboBoxButton(kCommandId, kWidth, parent) {}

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

void CColorToolbarComboBoxButton::OnDocumentNotify(const NotifyInfoBase& info) {
    CSelectCurrentColorComboBox* picker = GetPicker();
    if (picker == nullptr) {
        return;
    }
    if (info.GetKind() == NotifyKind::kDocumentActivated) {
        SetDocument(info.GetDocument());
        return;
    }
    picker->UpdateFromDocument();
    Repaint();
}

bool CColorToolbarComboBoxButton::SetDocument(Draw2dDocument* document) {
    m_document = document;
    CSelectCurrentColorComboBox* picker = GetPicker();
    if (picker == nullptr) {
        return false;
    }
    picker->SetDocument(document);
    Repaint();
    return true;
}

CSelectCurrentColorComboBox* CColorToolbarComboBoxButton::GetPicker() const {
    return qobject_cast<CSelectCurrentColorComboBox*>(GetCombo());
}

QComboBox* CColorToolbarComboBoxButton::CreateCombo(QWidget* parent) {
    return new CSelectCurrentColorComboBox(parent);
}

void CColorToolbarComboBoxButton::OnChangeParentWnd() {
    SetDocument(m_document);
}
