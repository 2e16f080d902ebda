#include "controls/CLineTypeToolbarComboBoxButton.h"

#include "controls/CSelectCurrentLineTypeComboBox.h"
#include "core/vivoru/model/NotifyInfoBase.h"

CLineTypeToolbarComboBoxButton::CLineTypeToolbarComboBoxButton(QObject* parent)
    : CQK2ToolbarComboBoxButton(kCommandId, kWidth, parent) {}

bool CLineTypeToolbarComboBoxButton::IsRelevantNotification(const NotifyInfoBase& info) {
    const int sub = info.GetSubKind();
    switch (info.GetKind()) {
        case NotifyKind::kDocumentActivated:
            return sub == NotifySubKind::kDocumentActivated;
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

void CLineTypeToolbarComboBoxButton::OnDocumentNotify(const NotifyInfoBase& info) {
    CSelectCurrentLineTypeComboBox* picker = GetPicker();
    if (picker == nullptr) {
        return;
    }
    switch (info.GetKind()) {
        case NotifyKind::kDocumentActivated:
            SetDocument(info.GetDocument());
            return;
        case NotifyKind::kCurrentNumber:
            picker->UpdateFromDocument();
            break;
        default:
            picker->ReloadTable();
            break;
    }
    Repaint();
}

bool CLineTypeToolbarComboBoxButton::SetDocument(Draw2dDocument* document) {
    m_document = document;
    CSelectCurrentLineTypeComboBox* picker = GetPicker();
    if (picker == nullptr) {
        return false;
    }
    picker->SetDocument(document);
    Repaint();
    return true;
}

CSelectCurrentLineTypeComboBox* CLineTypeToolbarComboBoxButton::GetPicker() const {
    return qobject_cast<CSelectCurrentLineTypeComboBox*>(GetCombo());
}

QComboBox* CLineTypeToolbarComboBoxButton::CreateCombo(QWidget* parent) {
    return new CSelectCurrentLineTypeComboBox(parent);
}

void CLineTypeToolbarComboBoxButton::OnChangeParentWnd() {
    SetDocument(m_document);
}
