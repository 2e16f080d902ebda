#pragma once

// A mouse drag in a list's viewport as a user makes it: press, a move past
// the drag distance, a move to the target and the release there.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

inline void DragInViewport(QWidget* port, const QPoint& start, const QPoint& to) {
    QTest::mousePress(port, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, start + QPoint(0, QApplication::startDragDistance() + 2),
                     port->mapToGlobal(start), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QMouseEvent over(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(port, &over);
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
}
