/*
 * Keeps the menu bar fixed by catching events before QMenuBar acts on them. Mouse buttons and
 * context menus are swallowed only in customise mode, while drags are refused at any time, by the
 * constructor's setting and again by the three drag handlers.
 */
#include "controls/CQK2MenuBar.h"

#include "platform/ToolBarCustomizeMode.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

CQK2MenuBar::CQK2MenuBar(QWidget* parent) : QMenuBar(parent) {
    setAcceptDrops(false);
}

bool CQK2MenuBar::event(QEvent* event) {
    if (platform::ToolBarCustomizeMode::IsOn()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::ContextMenu:
                event->accept();
                return true;
            default:
                break;
        }
    }
    return QMenuBar::event(event);
}

void CQK2MenuBar::dragEnterEvent(QDragEnterEvent* event) {
    event->ignore();
}

void CQK2MenuBar::dragMoveEvent(QDragMoveEvent* event) {
    event->ignore();
}

void CQK2MenuBar::dropEvent(QDropEvent* event) {
    event->ignore();
}
