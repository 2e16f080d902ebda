// The stretch service on the kinds the command test does not reach: the
// points a kind is stretched by, and the kinds it leaves alone.

#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/edit/FeatureStretching.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TqArrayOfGePnt2d Square(double x0, double y0, double x1, double y1) {
    TqArrayOfGePnt2d area;
    for (const TqGePnt2d& p : {TqGePnt2d(x0, y0), TqGePnt2d(x1, y0), TqGePnt2d(x1, y1),
                               TqGePnt2d(x0, y1), TqGePnt2d(x0, y0)}) {
        area.Add(p);
    }
    return area;
}

// Control points and a ray's start inside the area move by (0, 5); a
// point on the border counts as inside.
TEST(StretchServices, ControlPointsAndRayStartsInsideMove) {
    const TqArrayOfGePnt2d area = Square(5, -1, 20, 1);
    BSplineCurve2dFeature spline;
    TqArrayOfGePnt2d controls;
    for (const TqGePnt2d& p : {TqGePnt2d(0, 0), TqGePnt2d(5, 0), TqGePnt2d(10, 0)}) {
        controls.Add(p);
    }
    ASSERT_NE(spline.SetPointArray(controls), 0);
    const auto stretched = FeatureStretching::StretchFeature(spline, area, {0, 0}, {0, 5});
    ASSERT_NE(stretched, nullptr);
    const auto& moved = dynamic_cast<const BSplineCurve2dFeature&>(*stretched).GetPointArray();
    ASSERT_EQ(moved.Length(), 3);
    EXPECT_TRUE(moved.GetAt(0).IsEqual({0, 0}, 1e-12));
    EXPECT_TRUE(moved.GetAt(1).IsEqual({5, 5}, 1e-12)) << "on the border";
    EXPECT_TRUE(moved.GetAt(2).IsEqual({10, 5}, 1e-12));

    SemiInfiniteLine2dFeature ray;
    ray.SetPoint({10, 0});
    ray.SetDirection(TqGeDir2d(1, 0));
    const auto shifted = FeatureStretching::StretchFeature(ray, area, {0, 0}, {0, 5});
    ASSERT_NE(shifted, nullptr);
    EXPECT_TRUE(dynamic_cast<const SemiInfiniteLine2dFeature&>(*shifted).GetPoint().IsEqual({10, 5},
                                                                                            1e-12));
}

// A hatch stretches with the curves of its boundary, so a square whose
// right side the area holds becomes 15 wide; a radius dimension's point on
// the curve moves with it.
TEST(StretchServices, HatchBoundariesAndRadiusDimensionsStretch) {
    const TqArrayOfGePnt2d area = Square(5, -1, 20, 11);
    const auto square = FeatureCreator::CreateHatchFeature({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                                           nullptr, nullptr, 0, nullptr);
    ASSERT_NE(square, nullptr);
    const auto wider = FeatureStretching::StretchFeature(*square, area, {0, 0}, {5, 0});
    ASSERT_NE(wider, nullptr);
    const auto& hatch = dynamic_cast<const Hatch2dFeature&>(*wider);
    EXPECT_NE(hatch.IsValidRegion(), 0);
    TqGeBndBox2d box;
    ASSERT_TRUE(hatch.GetOuterRegion()->GetBox(box));
    EXPECT_NEAR(box.GetWidth(), 15.0, 1e-9);
    EXPECT_NEAR(box.GetHeight(), 10.0, 1e-9);

    const auto radius = FeatureCreator::CreateRadiusDimensionFeature({10, 0}, {0, 0}, 0, QString(),
                                                                     0, {}, nullptr, 0);
    ASSERT_NE(radius, nullptr);
    const auto longer = FeatureStretching::StretchFeature(*radius, area, {0, 0}, {5, 0});
    ASSERT_NE(longer, nullptr);
    const auto& stretched = dynamic_cast<const RadiusDimension2dFeature&>(*longer);
    EXPECT_TRUE(stretched.GetStartPoint().IsEqual({15, 0}, 1e-12) ||
                stretched.GetEndPoint().IsEqual({15, 0}, 1e-12));
    EXPECT_TRUE(stretched.GetStartPoint().IsEqual({0, 0}, 1e-12) ||
                stretched.GetEndPoint().IsEqual({0, 0}, 1e-12));
}

// An elliptic arc whose start the area holds ends where the start moved to,
// keeps its other end and still passes through its old middle.
TEST(StretchServices, EllipticArcsRefitThroughTheirMovedEndsAndKeptMiddle) {
    EllipseArc2dFeature arc;
    ASSERT_NE(arc.SetRadius(10, 5), 0);
    ASSERT_NE(arc.SetStartEndAngle(0, 90), 0);
    const TqGePnt2d middle = arc.GetPoint(45);
    const auto stretched =
        FeatureStretching::StretchFeature(arc, Square(8, -1, 12, 1), {0, 0}, {5, 0});
    ASSERT_NE(stretched, nullptr);
    const auto& refit = dynamic_cast<const EllipseArc2dFeature&>(*stretched);
    EXPECT_TRUE(refit.GetStartPoint().IsEqual({15, 0}, 1e-9));
    EXPECT_TRUE(refit.GetEndPoint().IsEqual({0, 5}, 1e-9));
    double sweep = refit.GetEndAngle() - refit.GetStartAngle();
    if (refit.GetDirection() == kArcClockwise) {
        sweep = -std::fmod(360.0 - sweep, 360.0);
    } else if (sweep <= 0.0) {
        sweep += 360.0;
    }
    EXPECT_TRUE(refit.GetPoint(refit.GetStartAngle() + sweep / 2.0).IsEqual(middle, 1e-9));

    // An area that holds neither end leaves the arc as it was.
    const auto kept = FeatureStretching::StretchFeature(arc, Square(6, 6, 7, 7), {0, 0}, {5, 0});
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->IsEqual(arc, 1e-9));
}

// Closed curves and texts do not stretch; a line whose ends meet does not
// survive the stretch.
TEST(StretchServices, KindsThatDoNotStretchAndCollapsedLinesGiveNothing) {
    const TqArrayOfGePnt2d area = Square(-1, -1, 1, 1);
    const auto circle = FeatureCreator::CreateCircleFeature(TqGePnt2d(0, 0), 5);
    const auto text = FeatureCreator::CreateTextFeature(QStringLiteral("A"), {0, 0}, 0, nullptr);
    EXPECT_EQ(FeatureStretching::StretchFeature(*circle, area, {0, 0}, {1, 0}), nullptr);
    EXPECT_EQ(FeatureStretching::StretchFeature(*text, area, {0, 0}, {1, 0}), nullptr);
    Line2dFeature line;
    line.SetPoint({0, 0}, {5, 0});
    EXPECT_EQ(FeatureStretching::StretchFeature(line, area, {0, 0}, {5, 0}), nullptr);
}

}  // namespace
