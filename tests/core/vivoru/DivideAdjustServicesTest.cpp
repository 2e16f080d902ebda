// The dividing and adjusting services on the cases the commands' tests do
// not reach: ellipses and polylines divided, refusals by their result code,
// arcs and elliptic arcs drawn on round their curve, and a component
// resolved one level with a receiver that stops.

#include "core/tqconvoc/TqCurveParam.h"
#include "core/vivoru/edit/FeatureAdjustment.h"
#include "core/vivoru/edit/FeatureDividing.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "tests/core/vivoru/GeometryAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using geometryassertions::P;

// Gives -1 when the feature has no curve to convert to. No real length is negative, so a failed
// conversion cannot pass the length checks below.
double LengthOf(const Feature2dBase& feature) {
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&feature);
    return curve != nullptr ? TqCurveParam::GetCurveLength(*curve) : -1.0;
}

// An ellipse divided by 90 degrees gives four pieces of one length, not
// four quarters between the axes; a polyline by count keeps its corner in
// the piece across it.
TEST(FeatureDividing, AnglesShareTheLengthAndPolylinePiecesKeepCorners) {
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(P(0, 0));
    ellipse.SetRadius(20, 10);
    Feature2dList pieces;
    // 360 / 90 asks for four pieces, starting from the end of the longer axis at (20, 0).
    ASSERT_EQ(FeatureDividing::DivideByAngle(ellipse, 90, P(20, 0), pieces),
              FeatureDividing::kDivided);
    ASSERT_EQ(pieces.GetFeatureSize(), 4);
    const double quarter = LengthOf(ellipse) / 4;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(LengthOf(*pieces[i]), quarter, 1e-6);
    }

    Polyline2dFeature polyline;
    // The path is 20 long, so the cuts lie at 6.67 and 13.33. The corner is at length 10, which
    // puts it inside the second piece.
    polyline.SetPointArray({P(0, 0), P(10, 0), P(10, 10)});
    Feature2dList thirds;
    ASSERT_EQ(FeatureDividing::DivideByCount(polyline, 3, P(0, 0), thirds),
              FeatureDividing::kDivided);
    ASSERT_EQ(thirds.GetFeatureSize(), 3);
    ASSERT_EQ(thirds[1]->GetFeatureType(), kFeaturePolyline);
    // The three points are the cut at (6.67, 0), the corner (10, 0) and the cut at (10, 3.33). The
    // type is asserted first because the cast is unchecked.
    EXPECT_EQ(static_cast<const Polyline2dFeature*>(thirds[1])->GetPointArray().Length(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(LengthOf(*thirds[i]), 20.0 / 3, 1e-9);
    }
}

TEST(FeatureDividing, RefusalsSayWhy) {
    Line2dFeature line;
    line.SetPoint(P(0, 0), P(10, 0));
    // Every row works on the same line of length 10. Counts of 1 and 1001 are out of range, while
    // a length of 0.005 would ask for 10 / 0.005 = 2000 pieces and is refused with a code of its
    // own.
    const struct {
        const char* name;
        // The lambdas hold line by reference, so line has to outlive the table.
        std::function<int(Feature2dList&)> divide;
        int result;
    } cases[] = {
        {"count 1", [&](Feature2dList& out) { return FeatureDividing::DivideByCount(line, 1, P(0, 0), out); },
         FeatureDividing::kCountOutOfRange},
        {"count 1001",
         [&](Feature2dList& out) { return FeatureDividing::DivideByCount(line, 1001, P(0, 0), out); },
         FeatureDividing::kCountOutOfRange},
        {"too short a length",
         [&](Feature2dList& out) { return FeatureDividing::DivideByLength(line, 0.005, P(0, 0), out); },
         FeatureDividing::kTooManyPieces},
        {"longer than the line",
         [&](Feature2dList& out) { return FeatureDividing::DivideByLength(line, 12, P(0, 0), out); },
         FeatureDividing::kNotDivided},
        {"an angle on a line",
         [&](Feature2dList& out) { return FeatureDividing::DivideByAngle(line, 30, P(0, 0), out); },
         FeatureDividing::kNotDivided},
        {"points at its ends",
         [&](Feature2dList& out) {
             // Both points are the line's own ends, so there is no cut between them and nothing to
             // divide.
             return FeatureDividing::DivideAtPoints(line, {P(0, 0), P(10, 0)}, out);
         },
         FeatureDividing::kNotDivided},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Feature2dList pieces;
        EXPECT_EQ(c.divide(pieces), c.result);
        // A refusal must leave the output list empty, not partly filled.
        EXPECT_EQ(pieces.GetFeatureSize(), 0);
    }
}

// Arcs run on round their circle, elliptic arcs round their ellipse; an end
// pulled back past the other end leaves nothing.
TEST(FeatureAdjustment, ArcsRunOnRoundTheirCurve) {
    Arc2dFeature arc;
    arc.SetCenterPoint(P(0, 0));
    arc.SetRadius(10);
    arc.SetAngle(0, 90);
    // The picked point is the arc's end at 90 degrees. On a radius of 10 a length of 5 * pi covers
    // pi / 2, another 90 degrees, so the end moves to 180 while the start stays at 0.
    const std::unique_ptr<Feature2dBase> longer =
        FeatureAdjustment::AdjustFeature(&arc, P(0, 10), 5 * M_PI, 1);
    ASSERT_NE(longer, nullptr);
    ASSERT_EQ(longer->GetFeatureType(), kFeatureArc);
    EXPECT_NEAR(static_cast<const Arc2dFeature&>(*longer).GetEndAngle(), 180, 1e-6);
    EXPECT_NEAR(static_cast<const Arc2dFeature&>(*longer).GetStartAngle(), 0, 1e-6);

    EllipseArc2dFeature elliptic;
    elliptic.SetCenterPoint(P(0, 0));
    elliptic.SetRadius(20, 10);
    elliptic.SetStartEndAngle(0, 90);
    // The pick (1, 10) lies next to the end at (0, 10). The target (-25, 0) is outside the ellipse
    // on its long axis, where the closest point of the curve is (-20, 0), at 180 degrees.
    const std::unique_ptr<Feature2dBase> toPoint =
        FeatureAdjustment::AdjustFeature(&elliptic, P(1, 10), P(-25, 0));
    ASSERT_NE(toPoint, nullptr);
    EXPECT_NEAR(static_cast<const EllipseArc2dFeature&>(*toPoint).GetEndAngle(), 180, 1e-3);

    Line2dFeature line;
    line.SetPoint(P(0, 0), P(10, 0));
    // The pick is near the end at (10, 0); taking 12 off a line of 10 would carry that end past
    // the start. In the next call the foot of (-3, 4) on the line is (-3, 0), also beyond the
    // start.
    EXPECT_EQ(FeatureAdjustment::AdjustFeature(&line, P(9, 0), -12, 1), nullptr);
    EXPECT_EQ(FeatureAdjustment::AdjustFeature(&line, P(9, 0), P(-3, 4)), nullptr)
        << "the foot lies beyond the fixed end";
}

// Counts down the int behind userData and returns 1 to go on, or 0 once it reaches zero. Started
// at 10 it allows ten deliveries; started at 1 it stops at the first.
int CountUpTo(const DrawingFeatureBase*, const Feature2dBase*, void* userData) {
    int& left = *static_cast<int*>(userData);
    return --left > 0 ? 1 : 0;
}

// Only compounds resolve one level; a receiver that stops makes it 0.
TEST(FeatureResolver, CompoundsResolveOneLevel) {
    Draw2dDocument document;
    DrawComponent2dFeatureDefine definition;
    definition.SetComponentName(QStringLiteral("Two lines"));
    Line2dFeature line;
    line.SetPoint(P(0, 0), P(10, 0));
    definition.AddComponentFeature(line);
    line.SetPoint(P(0, 5), P(10, 5));
    definition.AddComponentFeature(line);
    DrawComponent2dFeature component;
    // The component holds just the id of its definition, so the definition must be in the document
    // before the component can be resolved.
    component.SetDrawComponentDefineID(document.AddDrawComponentDefine(definition));
    int all = 10;
    EXPECT_EQ(FeatureResolver::ResolveCompoundFeature(document, nullptr, &component, &CountUpTo, &all),
              1);
    EXPECT_EQ(all, 8) << "both members delivered, from the document's definition";
    int one = 1;
    EXPECT_EQ(FeatureResolver::ResolveCompoundFeature(document, nullptr, &component, &CountUpTo, &one),
              0);
    // The counter still stands at 8, so this 0 cannot come from the receiver stopping; it is the
    // answer for a feature that is no compound.
    EXPECT_EQ(FeatureResolver::ResolveCompoundFeature(document, nullptr, &line, &CountUpTo, &all), 0);
}

}  // namespace
