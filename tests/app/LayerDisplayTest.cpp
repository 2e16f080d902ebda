// What the layer panel does to the picture: a layer taken off the display
// leaves the view at once, whichever way the panel takes it away, and comes
// back with undo, also when the changes follow each other faster than the
// view renders.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CLayerBar.h"
#include "panels/CLayerCommandTreeCtrl.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LayerDisplayTest : public apptest::ProgramTest {};

}  // namespace

TEST_F(LayerDisplayTest, ALayerTakenOffTheDisplayLeavesTheViewAtOnceAndComesBackWithUndo) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2View* view = frame.FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        CQK2Doc* doc = apptest::ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        Draw2dDocument& document = *doc->GetDraw2dDocument();
        Draw2dView& core = *view->GetDraw2dView();
        // The cross-hair stays out of the picture.
        QTest::mouseMove(view, QPoint(5, view->height() - 5));
        const auto settled = [&] {
            QApplication::processEvents();
            EXPECT_TRUE(core.WaitForRender(5000));
            QApplication::processEvents();
            return view->grab().toImage();
        };
        const QImage blank = settled();

        RecordId layer = kNoRecord;
        RecordId line = kNoRecord;
        {
            ScopedUndoOperation operation(document);
            layer = document.AddLayer(QStringLiteral("Hidden lines"));
            const auto feature =
                FeatureCreator::CreateLineFeature(TqGePnt2d(20, 20), TqGePnt2d(180, 120));
            feature->SetLayerID(layer);
            line = document.AddFeature(feature.get(), document.GetActiveDrawingID(), 1);
        }
        ASSERT_NE(line, kNoRecord);
        const QPointF a = core.ConvertPointWorldToClient(TqGePnt2d(20, 20));
        const QPointF b = core.ConvertPointWorldToClient(TqGePnt2d(180, 120));
        // How many points along the line the picture shows drawn (within a
        // pixel of where the line runs).
        const auto drawn = [&](const QImage& picture) {
            int count = 0;
            for (int step = 1; step < 10; ++step) {
                const QPoint at = (a + (b - a) * step / 10.0).toPoint();
                bool changed = false;
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        const QPoint near = at + QPoint(dx, dy);
                        changed = changed || picture.pixel(near) != blank.pixel(near);
                    }
                }
                count += changed ? 1 : 0;
            }
            return count;
        };
        ASSERT_GE(drawn(settled()), 8);

        CLayerCommandTreeCtrl& tree = *frame.GetLayerBar()->GetTree();
        const auto run = [&](unsigned command) {
            tree.setCurrentItem(tree.FindLayerItem(layer));
            ASSERT_TRUE(tree.OnLayerCommand(command));
        };
        for (const unsigned command :
             {CLayerCommandTreeCtrl::kIdHide, CLayerCommandTreeCtrl::kIdStateNotDisplayed}) {
            SCOPED_TRACE(command);
            run(command);
            EXPECT_EQ(drawn(settled()), 0) << "gone without a zoom";
            ASSERT_TRUE(document.Undo());
            EXPECT_GE(drawn(settled()), 8) << "back with undo";
        }
        // Hidden and shown again before the view has rendered once.
        for (int i = 0; i < 5; ++i) {
            run(CLayerCommandTreeCtrl::kIdHide);
            QApplication::processEvents();
        }
        EXPECT_EQ(drawn(settled()), 0);
    });
}
