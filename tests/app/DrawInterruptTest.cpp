#include "app/CQK2View.h"
#include "app/DrawInputWatcher.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

TEST(DrawInterrupt, DecisionTable) {
    const struct {
        QEvent::Type type;
        bool forThisView;
        bool viewHasMouse;
        int key;
        bool interrupts;
    } cases[] = {
        {QEvent::Wheel, true, false, 0, true},
        {QEvent::Wheel, false, false, 0, false},   // a wheel for another window
        {QEvent::MouseMove, true, true, 0, true},  // a drag
        {QEvent::MouseMove, true, false, 0, false},
        {QEvent::KeyPress, false, false, Qt::Key_PageUp, true},
        {QEvent::KeyPress, false, false, Qt::Key_PageDown, true},
        {QEvent::KeyPress, false, false, Qt::Key_Left, true},
        {QEvent::KeyPress, false, false, Qt::Key_Up, true},
        {QEvent::KeyPress, false, false, Qt::Key_Right, true},
        {QEvent::KeyPress, false, false, Qt::Key_Down, true},
        {QEvent::KeyPress, false, false, Qt::Key_A, false},
        {QEvent::KeyPress, false, false, Qt::Key_Return, false},
        {QEvent::KeyPress, false, false, Qt::Key_Escape, false},
        {QEvent::MouseButtonPress, true, true, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawInputWatcher::IsInterrupting(c.type, c.forThisView, c.viewHasMouse, c.key),
                  c.interrupts)
            << c.type << " " << c.key;
    }
}

TEST(DrawInterrupt, InputSinceTheDrawingBeganEndsIt) {
    Draw2dDocument document;
    QWidget window;
    auto* view = new CQK2View(&document, &window);
    auto* other = new CQK2View(&document, &window);
    view->resize(200, 200);
    other->resize(200, 200);
    window.show();
    DrawInputWatcher::Instance();

    view->BeginInterruptWatch();
    EXPECT_EQ(CQK2View::DrawInterruptCallback(view->GetDraw2dView()), 1);

    // A wheel over the other view leaves this drawing alone.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(other, &wheel);
    EXPECT_EQ(CQK2View::DrawInterruptCallback(view->GetDraw2dView()), 1);
    QApplication::sendEvent(view, &wheel);
    EXPECT_EQ(CQK2View::DrawInterruptCallback(view->GetDraw2dView()), 0);

    // A new drawing starts afresh; a plain key does not end it, an arrow does.
    view->BeginInterruptWatch();
    view->setFocus();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(view, &letter);
    EXPECT_EQ(CQK2View::DrawInterruptCallback(view->GetDraw2dView()), 1);
    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : view, &arrow);
    EXPECT_EQ(CQK2View::DrawInterruptCallback(view->GetDraw2dView()), 0);
}
