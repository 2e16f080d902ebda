/*
 * Pins the arithmetic between window pixels and drawing coordinates, and between a placed part
 * drawing's own coordinates and the paper's. The view cases start from one fixed view whose size,
 * centre and scale together determine each expected number. View changes are checked twice over:
 * by the answer whether anything changed, and by the scale, the centre or where a known point
 * lands afterwards. The layout case needs no view, since those conversions are static and take the
 * layout as an argument.
 */
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/view/ViewTransform.h"

#include <gtest/gtest.h>

namespace {

// At scale 2 one world unit covers 2 pixels, so the 800 by 600 client shows 400 by 300 world units
// around (100, 50).
ViewTransform MakeView() {
    ViewTransform view;
    view.SetClientSize(QSize(800, 600));
    view.SetCenter(TqGePnt2d(100, 50));
    view.SetScale(2.0);
    return view;
}

void ExpectNear(const TqGePnt2d& a, const TqGePnt2d& b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.X(), b.X(), tolerance);
    EXPECT_NEAR(a.Y(), b.Y(), tolerance);
}

}  // namespace

TEST(ViewTransformTest, ClientIsYDownWorldIsYUpAndBothRoundTrip) {
    const ViewTransform view = MakeView();
    ExpectNear(view.ConvertPointClientToWorld(QPointF(400, 300)), TqGePnt2d(100, 50));
    // 10 pixels right and 20 up from the middle are 5 and 10 world units: 100 + 10/2 = 105 and 50
    // + 20/2 = 60.
    ExpectNear(view.ConvertPointClientToWorld(QPointF(410, 280)), TqGePnt2d(105, 60));
    // The last point lies outside the client area, so the conversions must not clamp.
    for (const QPointF client : {QPointF(0, 0), QPointF(799.5, 0.25), QPointF(-50, 1e4)}) {
        const QPointF back = view.ConvertPointWorldToClient(view.ConvertPointClientToWorld(client));
        EXPECT_NEAR(back.x(), client.x(), 1e-9);
        EXPECT_NEAR(back.y(), client.y(), 1e-9);
    }
    EXPECT_DOUBLE_EQ(view.ConvertLengthClientToWorld(10), 5.0);
    EXPECT_DOUBLE_EQ(view.ConvertLengthWorldToClient(5), 10.0);
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    view.GetWorldSpace(lowerLeft, upperRight);
    ExpectNear(lowerLeft, TqGePnt2d(-100, -100));
    ExpectNear(upperRight, TqGePnt2d(300, 200));
}

TEST(ViewTransformTest, ZoomKeepsThePointAndAnswersWhetherTheViewChanged) {
    ViewTransform view = MakeView();
    const QPointF cursor(120, 500);
    const TqGePnt2d under = view.ConvertPointClientToWorld(cursor);
    ASSERT_TRUE(view.ZoomIn(cursor, 0.25));
    EXPECT_DOUBLE_EQ(view.GetScale(), 2.5);
    ExpectNear(view.ConvertPointClientToWorld(cursor), under);
    // Zooming out divides by 1.25 and so undoes the zoom in: 2.5 / 1.25 = 2, where multiplying by
    // 0.75 would give 1.875.
    ASSERT_TRUE(view.ZoomOut(cursor, 0.25));
    EXPECT_DOUBLE_EQ(view.GetScale(), 2.0);
    ExpectNear(view.ConvertPointClientToWorld(cursor), under);

    // At the limit a zoom changes nothing and says so.
    ASSERT_TRUE(view.SetScale(ViewTransform::kMaxScale));
    EXPECT_FALSE(view.ZoomIn(1.0));
    EXPECT_FALSE(view.SetScale(0.0));
    EXPECT_FALSE(view.ZoomAbout(cursor, -1.0));
    EXPECT_FALSE(view.MoveView(0, 0));
}

TEST(ViewTransformTest, MovingFollowsTheMouseAndWindowsFit) {
    ViewTransform view = MakeView();
    const TqGePnt2d world(100, 50);
    // The drawing moves right by dx and up by dy on the screen.
    ASSERT_TRUE(view.MoveView(30, 0));
    const QPointF moved = view.ConvertPointWorldToClient(world);
    EXPECT_NEAR(moved.x(), 430, 1e-9);
    ASSERT_TRUE(view.MoveView(0, -30));
    // A negative dy moves the drawing down, and client y grows downward: 300 + 30 = 330.
    EXPECT_NEAR(view.ConvertPointWorldToClient(world).y(), 330, 1e-9);

    // The smaller ratio wins so that the whole window fits: 800/400 = 2 against 600/100 = 6.
    ASSERT_TRUE(view.SetWorldSpace(TqGePnt2d(0, 0), TqGePnt2d(400, 100)));
    EXPECT_DOUBLE_EQ(view.GetScale(), 2.0);  // the width decides
    ExpectNear(view.GetCenter(), TqGePnt2d(200, 50));

    view = MakeView();
    // A window of 200 by 150 pixels is a quarter of the client each way, so the scale goes from 2
    // to 8.
    ASSERT_TRUE(view.ZoomWindow(QPointF(400, 300), QPointF(600, 450)));
    EXPECT_DOUBLE_EQ(view.GetScale(), 8.0);
    EXPECT_FALSE(view.ZoomWindow(QPointF(5, 5), QPointF(5, 5)));

    view = MakeView();
    TqGeBndBox2d shown;
    shown.Set(90, 40, 110, 60);
    EXPECT_FALSE(view.EnsureVisible(shown, 1));
    TqGeBndBox2d far;
    far.Set(1000, 1000, 2000, 1100);
    // Mode 0 keeps the scale even though the box, 1000 wide, exceeds the 400 units shown.
    ASSERT_TRUE(view.EnsureVisible(far, 0));
    EXPECT_DOUBLE_EQ(view.GetScale(), 2.0);
    view = MakeView();
    // Mode 1 also fits the box: 800/1000 = 0.8.
    ASSERT_TRUE(view.EnsureVisible(far, 1));
    EXPECT_DOUBLE_EQ(view.GetScale(), 0.8);
}

TEST(ViewTransformTest, LocalPointsGoThroughARotatedScaledMirroredLayout) {
    PartDrawingLayout layout;
    layout.SetOrigin(TqGePnt2d(100, 20));
    ASSERT_EQ(layout.SetScale(1, 2, 1, -1, 4), 1);  // x half, y a quarter and mirrored
    layout.SetAngle(30);
    for (const TqGePnt2d local : {TqGePnt2d(0, 0), TqGePnt2d(10, -3), TqGePnt2d(-1e4, 7.5)}) {
        const TqGePnt2d world = ViewTransform::ConvertPointLocalToWorld(&layout, local);
        ExpectNear(ViewTransform::ConvertPointWorldToLocal(&layout, world), local, 1e-7);
    }
    // The local origin lands on the layout's origin whatever the scale, mirroring and angle.
    ExpectNear(ViewTransform::ConvertPointLocalToWorld(&layout, TqGePnt2d(0, 0)),
               TqGePnt2d(100, 20));
    // Without a layout, local and world coordinates are the same.
    ExpectNear(ViewTransform::ConvertPointLocalToWorld(nullptr, TqGePnt2d(3, 4)), TqGePnt2d(3, 4));
}
