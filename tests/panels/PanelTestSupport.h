#pragma once

// Driving a panel's tree and toolbar as a user would, for the panel tests.

#include "controls/CQK2TreeCtrl.h"
#include "panels/CPanelToolBar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace paneltest {

// Calls visit(item, depth) for every item in display order.
template <typename Visit>
void ForEachItem(const CQK2TreeCtrl& tree, Visit visit) {
    for (QTreeWidgetItem* item = tree.topLevelItem(0); item != nullptr;
         item = tree.GetNextItemInOrder(item)) {
        int depth = 0;
        for (const QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) {
            ++depth;
        }
        visit(item, depth);
    }
}

// Clicks an enabled toolbar button after the toolbar asked its owner.
inline void ClickButton(CPanelToolBar& toolBar, unsigned id) {
    toolBar.UpdateButtons();
    QAction* action = toolBar.GetButton(id);
    ASSERT_NE(action, nullptr);
    auto* button = qobject_cast<QToolButton*>(toolBar.widgetForAction(action));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// A left-button event in the tree's viewport.
inline void SendMouse(const QTreeWidget& tree, QEvent::Type type, const QPoint& pos,
                      Qt::MouseButtons buttons) {
    QWidget* port = tree.viewport();
    QMouseEvent event(type, pos, port->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &event);
}

// Drags an item by its centre past the start distance and drops it at to.
inline void DragItem(const QTreeWidget& tree, QTreeWidgetItem* item, const QPoint& to) {
    const QPoint start = tree.visualItemRect(item).center();
    SendMouse(tree, QEvent::MouseButtonPress, start, Qt::LeftButton);
    SendMouse(tree, QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 2, 0),
              Qt::LeftButton);
    SendMouse(tree, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(tree, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A point at a fraction of a row's height.
inline QPoint RowPoint(const QTreeWidget& tree, QTreeWidgetItem* item, double fraction) {
    const QRect rect = tree.visualItemRect(item);
    return {rect.center().x(), rect.top() + static_cast<int>(rect.height() * fraction)};
}

}  // namespace paneltest
