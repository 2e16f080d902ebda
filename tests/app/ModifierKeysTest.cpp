// The modifier keys of the main window while a command runs.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/LengthOf2PointParameterModifier.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/shape/Line2dCommand.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/CommandRouter.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Presses letter keys in the drawing view while the line command runs, and checks which modifier
// the command starts and which parameter row it works on. Before a key is pressed, the row is set,
// the view gets the focus and the command routers are refreshed, so that the key meets the current
// state. The first test follows the length modifier through two clicks to the value it leaves in
// the row; the second tries a series of letters from the first row and ends each modifier before
// the next.
class ModifierKeysTest : public apptest::ProgramTest {};

}  // namespace

TEST_F(ModifierKeysTest, LOnTheLengthRowOfALineMeasuresTheLengthBetweenTwoClicks) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        frame.activateWindow();
        CQK2View* view = frame.FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        view->setFocus();
        CommandManager& manager = *app.GetCommandManager();
        ASSERT_TRUE(manager.StartCommandById(33412));
        QK2Command::CommandBase* line = manager.GetActiveCommand();
        const int lengthRow = line->FindParameterIndexByItemId(QK2Command::Line2dCommand::kLength);
        ASSERT_GE(lengthRow, 0);
        manager.SetCurrentParameter(nullptr, lengthRow);
        QApplication::processEvents();
        // The row has just changed. Refreshing by hand brings the routed commands up to date
        // before the key arrives, without waiting for a refresh at some later time.
        platform::CommandRouter::RefreshAllRouters();

        QTest::keyClick(view, Qt::Key_L);
        ASSERT_NE(
            dynamic_cast<QK2Command::LengthOf2PointParameterModifier*>(line->GetActiveModifier()),
            nullptr)
            << "L started the length of two points";
        EXPECT_EQ(line->GetModifierParameter(), lengthRow);

        Draw2dView& core = *view->GetDraw2dView();
        // Sends press and release straight to the view. The buttons argument is the state after
        // the event, so it holds the left button for the press and none for the release.
        const auto click = [&](const QPoint& client) {
            const QPointF at(client);
            QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &release);
        };
        // The expected length is taken in world units, not pixels: the points are 100 pixels
        // apart, and their distance depends on the view's scale. They are converted before the
        // clicks, with the view as it is then.
        const TqGePnt2d first = core.ConvertPointClientToWorld(QPoint(50, 50));
        const TqGePnt2d second = core.ConvertPointClientToWorld(QPoint(150, 50));
        click(QPoint(50, 50));
        EXPECT_TRUE(line->IsModifierActive()) << "one point is not a length";
        click(QPoint(150, 50));
        EXPECT_FALSE(line->IsModifierActive());
        // The cast relies on lengthRow having been found by kLength. The second click ended the
        // modifier and must have left its result in this row.
        const auto* length =
            static_cast<const QK2Command::LengthParameterItem*>(line->GetCurrentItem(lengthRow));
        ASSERT_FALSE(length->IsEmpty());
        EXPECT_NEAR(length->GetValue(), first.Distance(second), 1e-6);
    });
}

TEST_F(ModifierKeysTest, EachLetterStartsItsModifierOnTheNextRowItFits) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        frame.activateWindow();
        CQK2View* view = frame.FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        CommandManager& manager = *app.GetCommandManager();
        ASSERT_TRUE(manager.StartCommandById(33412));
        QK2Command::CommandBase* line = manager.GetActiveCommand();
        const int lengthRow = line->FindParameterIndexByItemId(QK2Command::Line2dCommand::kLength);
        const int angleRow = line->FindParameterIndexByItemId(QK2Command::Line2dCommand::kAngle);
        // One key, the number GetType must return for the modifier it starts, and the expected
        // row.
        struct Case {
            Qt::Key key;
            int type;
            int row;  // the row the modifier works on
        };
        // The scan starts at row 0 in each case. R and M fit there and stay; L and F move on to
        // the length row, and V, B, Q and W to the angle row.
        const Case cases[] = {
            {Qt::Key_L, 1, lengthRow}, {Qt::Key_F, 2, lengthRow}, {Qt::Key_V, 10, angleRow},
            {Qt::Key_B, 11, angleRow}, {Qt::Key_Q, 12, angleRow}, {Qt::Key_W, 13, angleRow},
            {Qt::Key_R, 20, 0},        {Qt::Key_M, 21, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            // From the first row on: the scan finds the row the code fits.
            manager.SetCurrentParameter(nullptr, 0);
            view->setFocus();
            QApplication::processEvents();
            platform::CommandRouter::RefreshAllRouters();
            QTest::keyClick(view, c.key);
            ASSERT_NE(line->GetActiveModifier(), nullptr);
            EXPECT_EQ(line->GetActiveModifier()->GetType(), c.type);
            EXPECT_EQ(line->GetModifierParameter(), c.row);
            // Without this the next key would meet a modifier that is still active, and the checks
            // could read the old one.
            manager.EndAllModifiers();
        }
        // The keys are plain letters: with Shift the letter is no modifier key.
        manager.SetCurrentParameter(nullptr, lengthRow);
        view->setFocus();
        platform::CommandRouter::RefreshAllRouters();
        QTest::keyClick(view, Qt::Key_L, Qt::ShiftModifier);
        EXPECT_FALSE(line->IsModifierActive());
    });
}
