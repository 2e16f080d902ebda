#include "controls/CQK2MenuBar.h"

#include "platform/ToolBarCustomizeMode.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>

CQK2MenuBar::CQK2MenuBar(QWidget* parent) : QMenuBar(parent) {
    setAcceptDrops(false);
}

void CQK2MenuBar::mousePressEvent(QMouseEvent* event) {
    if (platform::ToolBarCustomizeMode::IsOn()) {
        event->accept();
        return;
    }
    QMenuBar::mousePressEvent(event);
}

void CQK2MenuBar::mouseReleaseEvent(QMouseEvent* event) {
    if (platform::ToolBarCustomizeMode::IsOn()) {
        event->accept();
        return;
    }
    QMenuBar::mouseReleaseEvent(event);
}

void CQK2MenuBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (platform::ToolBarCustomizeMode::IsOn()) {
        event->accept();
        return;
    }
    QMenuBar::mouseDoubleClickEvent(event);
}

void CQK2MenuBar::contextMenuEvent(QContextMenuEvent* event) {
    if (platform::ToolBarCustomizeMode::IsOn()) {
        event->accept();
        return;
    }
    QMenuBar::contextMenuEvent(event);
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
