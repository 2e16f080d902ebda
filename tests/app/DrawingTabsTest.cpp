// A line drawn with the mouse on each tab of a document lands in the drawing
// that tab shows, in that drawing's own coordinates.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QMdiArea>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using DrawingTabs = apptest::ProgramTest;

struct Drawn {
    RecordId drawing = kNoRecord;
    TqGePnt2d start;
    TqGePnt2d end;
};

// Clicks the tab as the user does, then draws a line with two clicks in its
// view; the drawing that got a new line and that line's points.
Drawn DrawLineOnTab(CQK2App& app, CQK2TabView& tabs, int tab, QPoint from, QPoint to) {
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, Qt::NoModifier,
                      tabs.tabBar()->tabRect(tab).center());
    Drawn drawn;
    CQK2View* view = tabs.GetActiveDrawingView();
    EXPECT_EQ(tabs.currentIndex(), tab);
    if (view == nullptr) {
        return drawn;
    }
    Draw2dDocument& core = *tabs.GetDraw2dDocument();
    std::vector<int> before;
    for (int i = 0; i < core.GetDrawingFeatureCount(); ++i) {
        before.push_back(core.GetDrawingFeatureByIndex(i)->GetFeatureCount());
    }
    CommandManager& manager = *app.GetCommandManager();
    EXPECT_TRUE(manager.StartCommandById(33412));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, to);
    manager.CancelAllCommands();
    for (int i = 0; i < core.GetDrawingFeatureCount(); ++i) {
        const DrawingFeatureBase* drawing = core.GetDrawingFeatureByIndex(i);
        if (drawing->GetFeatureCount() == before[i] + 1) {
            EXPECT_EQ(drawn.drawing, kNoRecord) << "one line in one drawing";
            drawn.drawing = drawing->GetDrawingID();
            const std::vector<RecordId>& ids = drawing->GetFeatureRecordIDList();
            const auto* line = dynamic_cast<const Line2dFeature*>(core.GetFeature(ids.back()));
            EXPECT_NE(line, nullptr);
            if (line != nullptr) {
                drawn.start = line->GetStartPoint();
                drawn.end = line->GetEndPoint();
            }
        }
    }
    return drawn;
}

// Where a click lands in the coordinates of the drawing the view works on.
TqGePnt2d LocalPoint(CQK2View& view, const PartDrawingLayout* layout, QPoint client) {
    Draw2dView& core = *view.GetDraw2dView();
    const TqGePnt2d world = core.ConvertPointClientToWorld(client);
    if (layout == nullptr || layout->IsSelfPartLayout()) {
        return world;
    }
    return layout->GetWorldToLocalTransform().Transform(world);
}

void ExpectNear(const TqGePnt2d& actual, const TqGePnt2d& expected, const char* what) {
    EXPECT_NEAR(actual.X(), expected.X(), 1e-6) << what;
    EXPECT_NEAR(actual.Y(), expected.Y(), 1e-6) << what;
}

TEST_F(DrawingTabs, ALineDrawnOnATabLandsInTheDrawingItShows) {
    apptest::RunProgram([](CQK2App& app) {
        CQK2TabView& tabs = *app.GetMainFrame()->GetActiveTabView();
        Draw2dDocument& core = *tabs.GetDraw2dDocument();
        DrawingFeatureBase* paper = core.GetDrawingFeatureByIndex(0);
        const QPoint from(60, 50);
        const QPoint to(160, 110);

        // Each part drawing on its own tab, in its own coordinates.
        for (const int tab : {1, 2}) {
            const Drawn drawn = DrawLineOnTab(app, tabs, tab, from, to);
            DrawingFeatureBase* part = tabs.GetDrawingView(tab)->GetDrawingFeature();
            EXPECT_EQ(drawn.drawing, part->GetDrawingID()) << tab;
            ExpectNear(drawn.start, LocalPoint(*tabs.GetDrawingView(tab), nullptr, from), "part");
            ExpectNear(drawn.end, LocalPoint(*tabs.GetDrawingView(tab), nullptr, to), "part");
        }

        // The paper itself, when it is what the user works on.
        core.BeginUndoOperation();
        core.ActivateDrawingFeature(paper, 1);
        core.EndUndoOperation();
        Drawn drawn = DrawLineOnTab(app, tabs, 0, from, to);
        EXPECT_EQ(drawn.drawing, paper->GetDrawingID());
        ExpectNear(drawn.start, LocalPoint(*tabs.GetDrawingView(0), nullptr, from), "paper");

        // Part 1 through its layout on the paper, drawn at half size and moved:
        // the clicks on the paper are taken back into the part's coordinates.
        const PartDrawingLayout* placed =
            paper->FindPartLayoutByDrawingID(core.GetDrawingFeatureByIndex(1)->GetDrawingID());
        ASSERT_NE(placed, nullptr);
        PartDrawingLayout layout = *placed;
        ASSERT_EQ(layout.SetScale(1, 2, 0, 1, 2), 1);
        ASSERT_EQ(layout.SetOrigin(TqGePnt2d(30, 40)), 1);
        core.BeginUndoOperation();
        ASSERT_EQ(core.SetPartLayout(layout, 1), 1);
        core.ActivateDrawingFeature(paper->GetDrawingID(), layout.GetLayoutID(), 1);
        core.EndUndoOperation();
        drawn = DrawLineOnTab(app, tabs, 0, from, to);
        EXPECT_EQ(drawn.drawing, layout.GetDrawingID());
        const PartDrawingLayout* scaled = core.GetPartLayoutByID(layout.GetLayoutID());
        ExpectNear(drawn.start, LocalPoint(*tabs.GetDrawingView(0), scaled, from), "layout");
        ExpectNear(drawn.end, LocalPoint(*tabs.GetDrawingView(0), scaled, to), "layout");
        const double worldLength =
            tabs.GetDrawingView(0)->GetDraw2dView()->ConvertLengthClientToWorld(
                std::hypot(to.x() - from.x(), to.y() - from.y()));
        EXPECT_NEAR(drawn.start.Distance(drawn.end), worldLength * 2, 1e-6) << "half size";
    });
}

TEST_F(DrawingTabs, AFileThatFailsToOpenNeverShowsATab) {
    const QString path =
        testsupport::MakeScratchDir(QStringLiteral("tabs")) + QStringLiteral("/broken.vmcd");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A compound file's signature and nothing after it.
        file.write(QByteArray::fromHex("d0cf11e0a1b11ae1"));
    }
    apptest::RunProgram([&path](CQK2App& app) {
        QMdiArea* area = app.GetMainFrame()->GetMdiArea();
        const qsizetype before = area->subWindowList().size();
        qsizetype during = -1;
        platform::ScopedMessageBoxHook hook([&](const platform::MessageBoxRequest&) {
            during = area->subWindowList().size();
            return platform::kIdOk;
        });
        EXPECT_EQ(app.OpenDocumentFile(path), nullptr);
        EXPECT_EQ(during, before) << "no tab while the message is up";
        EXPECT_EQ(area->subWindowList().size(), before);
    });
}

}  // namespace
