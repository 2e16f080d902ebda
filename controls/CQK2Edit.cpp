/*
 * Matches key events against a fixed set of clipboard and undo combinations and runs the matching
 * QLineEdit slot. One matcher serves two passes: the ShortcutOverride query only asks whether the
 * key is the edit's own, and the key press that follows performs it. A key without a match goes on
 * to QLineEdit.
 */
#include "controls/CQK2Edit.h"

#include <QKeyEvent>

CQK2Edit::CQK2Edit(QWidget* parent) : QLineEdit(parent) {}

bool CQK2Edit::PerformEditKey(const QKeyEvent* event, bool perform) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    enum class EditKey { kCut, kCopy, kPaste, kUndo } action = EditKey::kCut;
    // Ctrl is tested first and decides alone: Ctrl+Shift+Z still undoes, while Ctrl+Shift+Delete
    // ends in the default case and never reaches the Shift branch.
    if ((modifiers & Qt::ControlModifier) != 0) {
        switch (event->key()) {
            case Qt::Key_X:
                action = EditKey::kCut;
                break;
            case Qt::Key_C:
            case Qt::Key_Insert:
                action = EditKey::kCopy;
                break;
            case Qt::Key_V:
                action = EditKey::kPaste;
                break;
            case Qt::Key_Z:
                action = EditKey::kUndo;
                break;
            default:
                return false;
        }
    } else if ((modifiers & Qt::ShiftModifier) != 0) {
        if (event->key() == Qt::Key_Delete) {
            action = EditKey::kCut;
        } else if (event->key() == Qt::Key_Insert) {
            action = EditKey::kPaste;
        } else {
            return false;
        }
    } else if ((modifiers & Qt::AltModifier) != 0 && event->key() == Qt::Key_Backspace) {
        action = EditKey::kUndo;
    } else {
        return false;
    }
    if (!perform) {
        return true;
    }
    switch (action) {
        case EditKey::kCut:
            cut();
            break;
        case EditKey::kCopy:
            copy();
            break;
        case EditKey::kPaste:
            paste();
            break;
        case EditKey::kUndo:
            undo();
            break;
    }
    return true;
}

bool CQK2Edit::event(QEvent* event) {
    // Qt sends this event before it tries the shortcuts; accepting it makes the key arrive as an
    // ordinary press. Nothing may be performed yet, or one Ctrl+V would paste twice.
    if (event->type() == QEvent::ShortcutOverride &&
        PerformEditKey(static_cast<QKeyEvent*>(event), false)) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CQK2Edit::keyPressEvent(QKeyEvent* event) {
    if (PerformEditKey(event, true)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
