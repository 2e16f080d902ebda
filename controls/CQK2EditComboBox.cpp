#include "controls/CQK2EditComboBox.h"

#include <QFocusEvent>
#include <QKeyEvent>

CQK2ComboEdit::CQK2ComboEdit(CQK2EditComboBox* combo) : QLineEdit(combo), m_combo(combo) {}

void CQK2ComboEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The combo's own list takes no focus from the edit.
    if (m_notifyOnKillFocus && event->reason() != Qt::PopupFocusReason) {
        m_combo->OnEditCancel();
    }
}

CQK2EditComboBox::CQK2EditComboBox(QWidget* parent)
    : CFlatComboBox(parent), m_edit(new CQK2ComboEdit(this)) {
    setLineEdit(m_edit);
    // The owner decides what a typed text becomes, never the combo.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

void CQK2EditComboBox::SetNotifyOnKillFocus(bool notify) {
    m_edit->m_notifyOnKillFocus = notify;
}

void CQK2EditComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The combo has the focus and the edit ignores these keys, so
            // whichever got the key first, they are told here, once. They go
            // on to the dialog.
            OnEditEnter();
            event->ignore();
            return;
        case Qt::Key_Escape:
            OnEditCancel();
            event->ignore();
            return;
        default:
            CFlatComboBox::keyPressEvent(event);
    }
}

void CQK2EditComboBox::SelectWholeText() {
    m_edit->selectAll();
}

void CQK2EditComboBox::OnEditEnter() {
    bool refuse = false;
    Q_EMIT editEnter(&refuse);
    if (refuse) {
        SelectWholeText();
    }
}

void CQK2EditComboBox::OnEditCancel() {
    Q_EMIT editCancel();
}
