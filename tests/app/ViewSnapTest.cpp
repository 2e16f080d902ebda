// Snapping in the running program: the snap options reach the command
// manager whenever they change, and the drawing view shows the snap while
// the pointer moves and after a click.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tools/Snap.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/app/AppTestSupport.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ViewSnap = apptest::ProgramTest;

TEST_F(ViewSnap, TheManagerSnapsWithTheOptionsAsTheyChange) {
    apptest::RunProgram([](CQK2App& app) {
        const CommandManager::InputOptions& input = app.GetCommandManager()->GetInputOptions();
        const SystemEnvironment& options = *app.GetSystemEnvironment();
        EXPECT_EQ(input.snapType, options.GetSnapType());
        EXPECT_EQ(input.snapBoxSize, options.GetSnapBoxSize());

        EXPECT_TRUE(app.SetSnapEnabled(!options.GetSnapEnabled()));
        EXPECT_EQ(input.snapEnabled, options.GetSnapEnabled());
        EXPECT_TRUE(app.SetSnapType(Snap::kEndPoint | Snap::kMidPoint));
        EXPECT_EQ(input.snapType, Snap::kEndPoint | Snap::kMidPoint);
        EXPECT_TRUE(app.SetSnapAngularEnabled(!options.GetSnapAngularEnabled()));
        EXPECT_EQ(input.snapAngularEnabled, options.GetSnapAngularEnabled());
        EXPECT_TRUE(app.SetSnapAngle(22.5));
        EXPECT_DOUBLE_EQ(input.snapAngle, 22.5);

        SystemEnvironment changed = options;
        changed.SetSnapMarkerColor(0x123456);
        changed.SetSnapDivisionCount(7);
        changed.SetSnapDisplayStateMode(!options.GetSnapDisplayStateMode());
        ASSERT_TRUE(app.ApplySystemEnvironment(changed));
        EXPECT_EQ(input.snapMarkerColor, 0x123456u);
        EXPECT_EQ(input.snapDivisionCount, 7);
        EXPECT_EQ(input.snapDisplayStateMode, changed.GetSnapDisplayStateMode());
    });
}

TEST_F(ViewSnap, TheViewShowsTheSnapAsThePointerMovesAndAfterAClick) {
    apptest::RunProgram([](CQK2App& app) {
        CQK2TabView& tabs = *app.GetMainFrame()->GetActiveTabView();
        CQK2View* view = tabs.GetActiveDrawingView();
        ASSERT_NE(view, nullptr);
        Draw2dView& core = *view->GetDraw2dView();
        CommandManager& manager = *app.GetCommandManager();
        app.SetSnapType(Snap::kEndPoint);
        const QPoint start(60, 50);
        const QPoint end(160, 110);
        ASSERT_TRUE(manager.StartCommandById(33412));
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, end);

        // The pointer comes back near the end of the line just drawn.
        const QPoint near = end + QPoint(2, 1);
        QCursor::setPos(view->mapToGlobal(near));
        QMouseEvent move(QEvent::MouseMove, QPointF(near), view->mapToGlobal(QPointF(near)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        EXPECT_EQ(manager.GetSnapInfo().kind, Snap::kEndPoint);
        EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor) << "the view draws its own cursor";
        EXPECT_GT(core.GetOverlay(0).GetCount(), 1) << "the snap mark beside the cursor";

        // Two clicks draw the next line from there; a repaint finds the snap
        // at the pointer again, with no move in between.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, near);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 80));
        manager.ResetSnap();
        // Painting the view (grab paints it as the window system would).
        view->grab();
        EXPECT_EQ(manager.GetSnapInfo().kind, Snap::kEndPoint);
        manager.CancelAllCommands();
    });
}

}  // namespace
