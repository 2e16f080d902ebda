#include "controls/CLineWidthToolbarComboBoxButton.h"

#include "controls/CSelectCurrentLineWidthComboBox.h"
#include "core/vivoru/model/NotifyInfoBase.h"

CLineWidthToolbarComboBoxButton::CLineWidthToolbarComboBoxButton(QObject* parent)
    : CQK2ToolbarComboBoxButton(kCommandId, kWidth, parent) {}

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

void CLineWidthToolbarComboBoxButton::OnDocumentNotify(const NotifyInfoBase& info) {
    CSelectCurrentLineWidthComboBox* picker = GetPicker();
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

bool CLineWidthToolbarComboBoxButton::SetDocument(Draw2dDocument* document) {
    m_document = document;
    CSelectCurrentLineWidthComboBox* picker = GetPicker();
    if (picker == nullptr) {
        return false;
    }
    picker->SetDocument(document);
    Repaint();
    return true;
}

CSelectCurrentLineWidthComboBox* CLineWidthToolbarComboBoxButton::GetPicker() const {
    return qobject_cast<CSelectCurrentLineWidthComboBox*>(GetCombo());
}

QComboBox* CLineWidthToolbarComboBoxButton::CreateCombo(QWidget* parent) {
    return new CSelectCurrentLineWidthComboBox(parent);
}

void CLineWidthToolbarComboBoxButton::OnChangeParentWnd() {
    SetDocument(m_document);
}
