/*
 * Checks that dragged features and rubber bands end up in the view's overlay with the right shape,
 * place and colour. Each test builds a fresh fixture with a document, a host and a view, draws
 * through Drag or Rubberband, and then repaints the overlay into an image to look for ink at world
 * points. Both tools share the view's overlay session, so the tests also check who opens it, who
 * closes it and what a new session leaves of the old one.
 */
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tools/Drag.h"
#include "core/vivoru/tools/Rubberband.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/core/vivoru/TestViewHost.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A paper shown at 2 px/mm, world (50, 50) at client (200, 150).
struct DragFixture {
    // Declared before the view, document and host are destroyed after it, so the pointers the view
    // keeps to them stay valid.
    Draw2dDocument document;
    TestViewHost host;
    Draw2dView view{&host};
    DrawingFeatureBase* paper = nullptr;
    // Points into the paper's layouts, which can move in memory when one is added, so a test that
    // adds layouts must fetch it again.
    const PartDrawingLayout* self = nullptr;

    DragFixture() {
        paper = document.GetActiveDrawingFeature();
        self = paper->GetPartLayoutByID(paper->GetSelfPartLayoutID());
        view.SetDrawDocument(&document);
        view.SetDrawingFeature(paper);
        view.InitializeView(2);
        // Accepts only the ID of the drawing in view, so the paper must be set first.
        view.SetViewControlSetting(TqGePnt2d(50, 50), 2.0, paper->GetDrawingID(), -1);
    }

    // Whether the overlay of temporary features has ink of the colour at
    // the world point.
    bool InkAt(const TqGePnt2d& world, QRgb color) {
        QImage image(host.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.GetOverlay(1).Paint(painter);
        painter.end();
        const QPointF client = view.ConvertPointWorldToClient(world);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                // The colour must match exactly, but a pixel of tolerance each way absorbs
                // rounding. The point must lie at least a pixel inside the image.
                if (image.pixel(static_cast<int>(client.x()) + dx, static_cast<int>(client.y()) + dy) == color) {
                    return true;
                }
            }
        }
        return false;
    }
};

Line2dFeature RedLine(double x0, double y0, double x1, double y1) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(x0, y0), TqGePnt2d(x1, y1));
    line.SetColorNo(-1);
    // The low byte is red, so this colour reads back as qRgb(255, 0, 0).
    line.SetColor(0x0000FF);
    return line;
}

}  // namespace

// Dragged features follow the cursor: scaled about the origin, turned, and
// moved from the origin to the point; too many become their boxes.
TEST(DragTest, DrawsTheFeaturesMovedScaledAndTurned) {
    DragFixture f;
    const Line2dFeature line = RedLine(40, 50, 50, 50);
    const RecordId record = f.document.AddFeature(&line, nullptr, 1);
    Drag drag;
    EXPECT_TRUE(drag.IsEmptyDragData());
    drag.SetOrigin(TqGePnt2d(50, 50));
    drag.SetScale(2, 2);
    drag.AddFeature(f.paper, f.self, record);
    EXPECT_FALSE(drag.IsEmptyDragData());

    // Scaled twice about (50, 50), turned 90 degrees, moved to (60, 40):
    // the far end (40, 50) lands at (60, 20).
    ASSERT_EQ(drag.DrawDrag(&f.document, &f.view, TqGePnt2d(60, 40), 90), 1);
    EXPECT_FALSE(f.view.IsOverlaySessionOpen());
    EXPECT_TRUE(f.InkAt(TqGePnt2d(60, 20), qRgb(255, 0, 0)));
    EXPECT_TRUE(f.InkAt(TqGePnt2d(60, 30), qRgb(255, 0, 0)));
    // The original line runs through this point; the overlay holds only the moved copy.
    EXPECT_FALSE(f.InkAt(TqGePnt2d(45, 50), qRgb(255, 0, 0)));

    // A circle under an uneven scale is drawn as the ellipse it becomes.
    drag.ClearFeature();
    // The origin stays at (50, 50), so the circle of radius 5 keeps its centre and gets half axes
    // of 10 and 5. Its ends are then (60, 50) and (50, 55), while (60, 55) is a corner of its box
    // and must stay blank.
    drag.SetScale(2, 1);
    Circle2dFeature circle(TqGePnt2d(50, 50), 5);
    circle.SetColorNo(-1);
    circle.SetColor(0xFF0000);
    drag.AddFeature(f.paper, f.self, circle);
    ASSERT_EQ(drag.DrawDrag(&f.document, &f.view, TqGePnt2d(50, 50), 0), 1);
    EXPECT_EQ(f.view.GetOverlay(1).GetCount(), 1);
    EXPECT_TRUE(f.InkAt(TqGePnt2d(60, 50), qRgb(0, 0, 255)));
    EXPECT_TRUE(f.InkAt(TqGePnt2d(50, 55), qRgb(0, 0, 255)));
    EXPECT_FALSE(f.InkAt(TqGePnt2d(60, 55), qRgb(0, 0, 255)));

    drag.ClearDragData();
    EXPECT_TRUE(drag.IsEmptyDragData());
    EXPECT_EQ(drag.GetOrigin(), TqGePnt2d());
    EXPECT_EQ(drag.DrawDrag(&f.document, &f.view, TqGePnt2d(0, 0), 0), 0);

    // The inclusive bound adds one feature more than the limit.
    for (int i = 0; i <= Drag::kMaxDrawnFeatures; ++i) {
        drag.AddFeature(f.paper, f.self, RedLine(i * 0.01, 0, i * 0.01 + 1, 1));
    }
    // The result still counts every feature, although the overlay holds a single item.
    ASSERT_EQ(drag.DrawDrag(&f.document, &f.view, TqGePnt2d(0, 0), 0), Drag::kMaxDrawnFeatures + 1);
    EXPECT_EQ(f.view.GetOverlay(1).GetCount(), 1);  // one path of boxes
}

// A rubber band joins an open overlay session, or opens its own.
TEST(RubberbandTest, JoinsTheOpenSessionOrOpensItsOwn) {
    DragFixture f;
    Rubberband band;
    EXPECT_FALSE(band.BeginDraw(nullptr, &f.document));
    EXPECT_FALSE(band.BeginDraw(&f.view, nullptr));

    ASSERT_TRUE(band.BeginDraw(&f.view, &f.document));
    EXPECT_TRUE(f.view.IsOverlaySessionOpen());
    EXPECT_EQ(band.DrawLine(TqGePnt2d(40, 40), TqGePnt2d(60, 40), 0x00FF00), 1);
    EXPECT_EQ(band.DrawPolyline(TqArrayOfGePnt2d{TqGePnt2d(1, 1)}, 0x00FF00), 0);
    band.EndDraw();
    EXPECT_FALSE(f.view.IsOverlaySessionOpen());
    EXPECT_TRUE(f.InkAt(TqGePnt2d(50, 40), qRgb(0, 255, 0)));

    // Inside the command manager's session the band adds to it.
    ASSERT_TRUE(f.view.BeginDrawTemporaryFeature(nullptr));
    ASSERT_TRUE(band.BeginDraw(&f.view, &f.document));
    EXPECT_EQ(band.DrawFeature(f.paper, f.self, RedLine(40, 60, 60, 60), 0.0), 1);
    band.EndDraw();
    // The band did not open this session, so its EndDraw leaves it open for the owner to end.
    EXPECT_TRUE(f.view.IsOverlaySessionOpen());
    ASSERT_TRUE(band.BeginDraw(&f.view, &f.document));
    EXPECT_EQ(band.DrawLine(TqGePnt2d(40, 45), TqGePnt2d(60, 45), 0xFF0000), 1);
    band.EndDraw();
    f.view.EndDrawTemporaryFeature();
    EXPECT_EQ(f.view.GetOverlay(1).GetCount(), 2);
    EXPECT_TRUE(f.InkAt(TqGePnt2d(50, 60), qRgb(255, 0, 0)));
    EXPECT_TRUE(f.InkAt(TqGePnt2d(50, 45), qRgb(0, 0, 255)));
    // The green line belonged to the earlier session, and beginning a new one dropped it.
    EXPECT_FALSE(f.InkAt(TqGePnt2d(50, 40), qRgb(0, 255, 0)));
}
