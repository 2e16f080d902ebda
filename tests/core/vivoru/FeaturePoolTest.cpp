/*
 * Checks that FeaturePool hands out working copies of a class that can take the coming scale, and
 * that TransformFeature then maps them rightly. A circle or arc becomes an ellipse or elliptic arc
 * when the two factors differ in size; otherwise the copy keeps its class. The pool is asked
 * first, with the same factors as the transform, and its copy is then transformed in place. The
 * pool owns the copies, so the tests use plain pointers and delete nothing.
 */
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/edit/FeaturePool.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/Line2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using testsupport::kTol;

void ExpectPoint(const TqGePnt2d& actual, const TqGePnt2d& expected) {
    EXPECT_NEAR(actual.X(), expected.X(), kTol);
    EXPECT_NEAR(actual.Y(), expected.Y(), kTol);
}

// Runs clockwise from 20° down through 0° to 250°, a sweep of 130°. The ends are not symmetric, so
// swapped ends or a lost direction would show.
Arc2dFeature MakeArc() {
    Arc2dFeature arc;
    arc.SetCenterPoint(TqGePnt2d(2.0, -1.0));
    arc.SetRadius(3.0);
    arc.SetAngle(20.0, 250.0);
    arc.SetDirection(kArcClockwise);
    return arc;
}

// Base values and an attribute, which every working copy must keep.
void Decorate(Feature2dBase& feature) {
    feature.SetRecordID(42);
    feature.SetColorNo(5);
    feature.SetLineTypeNo(3);
    feature.SetLayerID(9);
    FeatureAttribute attribute;
    attribute.AddAttribute("part", "A-7");
    feature.SetAttribute(attribute);
}

TEST(FeaturePoolTest, WorkingCopyClassFollowsTheScale) {
    Circle2dFeature circle(TqGePnt2d(2.0, -1.0), 3.0);
    Decorate(circle);
    Arc2dFeature arc = MakeArc();
    Decorate(arc);
    Ellipse2dFeature ellipse;
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0.0, 0.0), TqGePnt2d(1.0, 1.0));

    // Holds pointers to the features above, which must outlive the table.
    struct Case {
        const Feature2dBase* feature;
        double sx;
        double sy;
        FeatureType expected;
    };
    // The choice rests on the sizes of the factors, compared with a tolerance: -2 and 2 * (1 +
    // 1e-12) count as even. An ellipse or a line takes an uneven scale in its own class.
    const Case cases[] = {
        {&circle, 2.0, 1.0, kFeatureEllipse},
        {&circle, 1.0, -3.0, kFeatureEllipse},
        {&circle, 2.0, 2.0, kFeatureCircle},
        // A sign alone is a mirror, which a circle takes.
        {&circle, 1.0, -1.0, kFeatureCircle},
        {&circle, -2.0, 2.0 * (1.0 + 1e-12), kFeatureCircle},
        {&arc, 1.0, 3.0, kFeatureEllipseArc},
        {&arc, 0.5, 0.5, kFeatureArc},
        {&ellipse, 2.0, 1.0, kFeatureEllipse},
        {&line, 2.0, 1.0, kFeatureLine},
    };
    FeaturePool pool;
    for (const Case& c : cases) {
        const Feature2dBase* copy = pool.GetFeaturePool(c.feature, c.sx, c.sy);
        ASSERT_NE(copy, nullptr);
        // Even when the class stays the same, the caller gets a separate object, so changing it
        // leaves the source alone.
        ASSERT_NE(copy, c.feature);
        EXPECT_EQ(copy->GetFeatureType(), c.expected) << c.sx << " " << c.sy;
        EXPECT_EQ(copy->GetRecordID(), c.feature->GetRecordID());
        EXPECT_EQ(copy->GetColorNo(), c.feature->GetColorNo());
        EXPECT_EQ(copy->GetLayerID(), c.feature->GetLayerID());
        EXPECT_EQ(copy->GetAttribute(), c.feature->GetAttribute());
        // An unchanged class must give an exact copy, hence the zero tolerance. A promoted copy is
        // of another class, so its curve is checked separately below.
        if (copy->GetFeatureType() == c.feature->GetFeatureType()) {
            EXPECT_TRUE(copy->IsEqual(*c.feature, 0.0));
        }
    }
    // Every copy stays owned by the pool; null hands out nothing.
    EXPECT_EQ(pool.GetFeatureCount(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(pool.GetFeaturePool(nullptr, 2.0, 1.0), nullptr);
    EXPECT_EQ(pool.GetFeatureCount(), static_cast<int>(std::size(cases)));

    // The promoted copies have the same curve.
    const auto& asEllipse =
        static_cast<const Ellipse2dFeature&>(*pool.GetFeaturePool(&circle, 2.0, 1.0));
    ExpectPoint(asEllipse.GetCenterPoint(), circle.GetCenterPoint());
    // The factors only choose the class and are not applied yet: the circle of radius 3 gives both
    // radii 3, not 6 and 3.
    EXPECT_EQ(asEllipse.GetMajorRadius(), 3.0);
    EXPECT_EQ(asEllipse.GetMinorRadius(), 3.0);
    const auto& asArc =
        static_cast<const EllipseArc2dFeature&>(*pool.GetFeaturePool(&arc, 1.0, 3.0));
    // The elliptic arc is compared by its end points and direction, which hold whatever angles it
    // stores.
    ExpectPoint(asArc.GetStartPoint(), arc.GetStartPoint());
    ExpectPoint(asArc.GetEndPoint(), arc.GetEndPoint());
    EXPECT_EQ(asArc.GetDirection(), kArcClockwise);
}

// What the move and scale commands do: a working copy from the pool,
// transformed in place, must be the mapped curve.
TEST(FeaturePoolTest, WorkingCopiesTakeUnevenScaleWithTurnAndMove) {
    const TransformFeature transform(TqGePnt2d(1.0, 1.0), 2.0, 0.5, 2.0, 30.0,
                                     TqGePnt2d(-4.0, 3.0));
    FeaturePool pool;

    const Circle2dFeature circle(TqGePnt2d(2.0, -1.0), 3.0);
    Feature2dBase* ellipse = pool.GetFeaturePool(&circle, 2.0, 0.5);
    ASSERT_TRUE(transform.Transform(*ellipse));
    const auto& mapped = static_cast<const Ellipse2dFeature&>(*ellipse);
    // Radius 3 times the factors 2 and 0.5 gives 6 and 1.5.
    EXPECT_NEAR(mapped.GetMajorRadius(), 6.0, kTol);
    EXPECT_NEAR(mapped.GetMinorRadius(), 1.5, kTol);
    // An ellipse looks the same after half a turn, so 30° and 210° are both right. The major axis
    // lies at 30° because the scale comes before the turn; the other order would leave it at 0°.
    EXPECT_NEAR(std::fmod(mapped.GetAngle(), 180.0), 30.0, 1e-9);
    ExpectPoint(mapped.GetCenterPoint(), transform.TransformPoint(circle.GetCenterPoint()));

    const Arc2dFeature arc = MakeArc();
    Feature2dBase* arcCopy = pool.GetFeaturePool(&arc, 2.0, 0.5);
    ASSERT_TRUE(transform.Transform(*arcCopy));
    const auto& mappedArc = static_cast<const EllipseArc2dFeature&>(*arcCopy);
    // Both factors are positive, so start maps to start, end to end, and the arc stays clockwise.
    ExpectPoint(mappedArc.GetStartPoint(), transform.TransformPoint(arc.GetStartPoint()));
    ExpectPoint(mappedArc.GetEndPoint(), transform.TransformPoint(arc.GetEndPoint()));
    EXPECT_EQ(mappedArc.GetDirection(), kArcClockwise);

    // Transformed makes the same class change on its own; under a mirrored
    // uneven scale the arc turns round.
    const TransformFeature flip(TqGePnt2d(), -1.0, 2.0, 1.0, 0.0, TqGePnt2d());
    // The result is a new object owned by the caller; arc is unchanged and still gives the
    // expected points below.
    const std::unique_ptr<Feature2dBase> flipped = flip.Transformed(arc);
    ASSERT_NE(flipped, nullptr);
    // Must hold before the unchecked cast that follows.
    ASSERT_EQ(flipped->GetFeatureType(), kFeatureEllipseArc);
    const auto& flippedArc = static_cast<const EllipseArc2dFeature&>(*flipped);
    ExpectPoint(flippedArc.GetStartPoint(), flip.TransformPoint(arc.GetStartPoint()));
    ExpectPoint(flippedArc.GetEndPoint(), flip.TransformPoint(arc.GetEndPoint()));
    // The factors -1 and 2 have a negative product, which mirrors the plane. Start and end keep
    // their roles, so the direction has to reverse for the arc to cover the same mapped points.
    EXPECT_EQ(flippedArc.GetDirection(), kArcCounterClockwise);
}

}  // namespace
