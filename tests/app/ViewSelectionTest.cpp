// The idle selection as the drawing view delivers the pointer: a polygon
// marquee ended by a double click, which Qt delivers in place of the second
// press.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Mouse events are sent straight to the drawing view while no command is started, so the presses
// build a selection marquee. The test places a line, switches to the polygon shape, clicks three
// corners and ends with a double click on the fourth. It then reads the manager for the marquee's
// state and the document's selection manager for the result.
class ViewSelectionTest : public apptest::ProgramTest {};

void Send(QWidget* view, QEvent::Type type, const QPoint& client, Qt::MouseButtons held) {
    // The button is the left one throughout, while held is the state after the event, as Qt
    // reports it: LeftButton for a press, NoButton for a release. sendEvent delivers before it
    // returns, so the event can live on the stack.
    const QPointF at(client);
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

}  // namespace

TEST_F(ViewSelectionTest, ADoubleClickEndsAPolygonMarqueeAndStartsNoOther) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2View* view = frame.FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        auto* doc = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        ASSERT_NE(doc, nullptr);
        const RecordId line = apptest::AddLine(*doc, 0);
        app.SetSelectionShapeMode(2);
        CommandManager& manager = *app.GetCommandManager();
        Draw2dView& core = *view->GetDraw2dView();
        const auto client = [&](double x, double y) {
            const QPointF exact = core.ConvertPointWorldToClient(TqGePnt2d(x, y));
            return exact.toPoint();
        };
        // A polygon around the line from (0, 0) to (10, 5), well clear of it.
        const QPoint start = client(0, 0);
        const QPoint end = client(10, 5);
        // The smaller and larger coordinates are taken separately because world and client axes
        // may run in opposite directions. With client x of 100 and 140, for instance, the polygon
        // reaches from 60 to 180.
        const int left = std::min(start.x(), end.x()) - 40;
        const int right = std::max(start.x(), end.x()) + 40;
        const int top = std::min(start.y(), end.y()) - 40;
        const int bottom = std::max(start.y(), end.y()) + 40;
        for (const QPoint& corner :
             {QPoint(left, bottom), QPoint(right, bottom), QPoint(right, top)}) {
            Send(view, QEvent::MouseButtonPress, corner, Qt::LeftButton);
            Send(view, QEvent::MouseButtonRelease, corner, Qt::NoButton);
        }
        // The marquee has to outlast the releases between its corners; otherwise the double click
        // would have nothing to end.
        ASSERT_TRUE(manager.IsMarqueeActive());
        const QPoint last(left, top);
        // Qt reports a double click as press, release, double click, release. The first press
        // already sets the fourth corner, so the double click that follows at the same pixel must
        // only close the polygon.
        Send(view, QEvent::MouseButtonPress, last, Qt::LeftButton);
        Send(view, QEvent::MouseButtonRelease, last, Qt::NoButton);
        Send(view, QEvent::MouseButtonDblClick, last, Qt::LeftButton);
        Send(view, QEvent::MouseButtonRelease, last, Qt::NoButton);

        EXPECT_FALSE(manager.IsMarqueeActive()) << "the double click is no new first corner";
        const SelectionManager& selection = *doc->GetDraw2dDocument()->GetSelectionManager();
        EXPECT_EQ(selection.IsFeatureSelected(FeatureRecord(line, -1)), 1);
        // A count of one rules out that the polygon picked up anything besides the line.
        EXPECT_EQ(selection.GetSelectedFeatureCount(), 1);
    });
}
