// Trimming at a pick and by a polygon, the crossings of a feature with a
// segment, and the offsets of polylines, ellipses, splines and through a
// point.

#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/edit/FeatureOffsetting.h"
#include "core/vivoru/edit/FeatureTrimming.h"
#include "core/vivoru/edit/IntersectFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/view/Draw2dView.h"
#include "tests/core/vivoru/GeometryAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using testsupport::kTol;

using geometryassertions::P;

::testing::AssertionResult Near(const TqGePnt2d& actual, const TqGePnt2d& expected,
                                double tolerance = kTol) {
    return geometryassertions::IsNearPoint(actual, expected, tolerance);
}

using geometryassertions::Segment;

Polyline2dFeature Chain(const TqArrayOfGePnt2d& points) {
    Polyline2dFeature polyline;
    polyline.SetPointArray(points);
    return polyline;
}

::testing::AssertionResult IsSegment(const Feature2dBase* feature, const TqGePnt2d& a,
                                     const TqGePnt2d& b) {
    return geometryassertions::IsSegmentBetween(feature, a, b, 1e-7);
}

// ---- offsets of the kinds with corners or without a closed form

TEST(FeatureOffsettingTest, PolylinesMoveEverySegmentAndMitreTheCorners) {
    const Polyline2dFeature hook = Chain({P(0, 0), P(10, 0), P(10, 10)});
    const Polyline2dFeature square = Chain({P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)});
    // A spike of height 1 that an offset of 3 below swallows.
    const Polyline2dFeature spike = Chain({P(0, 0), P(10, 0), P(11, 1), P(12, 0), P(20, 0)});
    struct Case {
        const char* name;
        const Polyline2dFeature* source;
        double distance;
        TqGePnt2d side;
        TqArrayOfGePnt2d expected;
    };
    const Case cases[] = {
        {"inside the hook", &hook, 1, P(5, 1), {P(0, 1), P(9, 1), P(9, 10)}},
        // The side is told against the nearest segment, the vertical one.
        {"outside the hook", &hook, 1, P(12, 8), {P(0, -1), P(11, -1), P(11, 10)}},
        {"into the square", &square, 2, P(5, 5), {P(2, 2), P(8, 2), P(8, 8), P(2, 8), P(2, 2)}},
        {"out of the square",
         &square,
         2,
         P(-1, 5),
         {P(-2, -2), P(12, -2), P(12, 12), P(-2, 12), P(-2, -2)}},
        {"spike dropped", &spike, 3, P(5, -1), {P(0, -3), P(10, -3), P(20, -3)}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Polyline2dFeature> moved =
            FeatureOffsetting::OffsetPolyline(*c.source, c.distance, c.side);
        ASSERT_NE(moved, nullptr) << c.name;
        ASSERT_EQ(moved->GetPointSize(), c.expected.Length()) << c.name;
        for (int i = 0; i < c.expected.Length(); ++i) {
            EXPECT_TRUE(Near(moved->GetPoint(i), c.expected[i], 1e-9)) << c.name << " vertex " << i;
        }
    }
    // The side on a segment names no side; a chain of one point is no curve.
    EXPECT_EQ(FeatureOffsetting::OffsetPolyline(hook, 1, P(10, 5)), nullptr);
    // Shrunk past its middle, nothing of the square is left.
    EXPECT_EQ(FeatureOffsetting::OffsetPolyline(square, 6, P(5, 5)), nullptr);
}

// An offset that would fold over or run across the shape is refused, as a
// circle shrunk past its centre is: a U narrower than twice the distance, a
// closed strip shrunk to its middle line or past it. A corner segment that
// the offset turns round is dropped while the rest still keeps its distance.
TEST(FeatureOffsettingTest, PolylinesThatCollapseAreRefused) {
    const Polyline2dFeature narrowU = Chain({P(0, 5), P(0, 0), P(1, 0), P(1, 5)});
    const Polyline2dFeature strip = Chain({P(0, 0), P(10, 0), P(10, 2), P(0, 2), P(0, 0)});
    const Polyline2dFeature chamfered = Chain({P(0, 10), P(0, 0.5), P(0.5, 0), P(10, 0)});
    const struct {
        const char* name;
        const Polyline2dFeature* source;
        double distance;
        TqGePnt2d side;
        TqArrayOfGePnt2d expected;  // empty: refused
    } cases[] = {
        {"U inward by more than half its width", &narrowU, 0.7, P(0.5, 3), {}},
        {"U inward by exactly half its width", &narrowU, 0.5, P(0.5, 3), {}},
        {"U inward within its width",
         &narrowU,
         0.4,
         P(0.5, 3),
         {P(0.4, 5), P(0.4, 0.4), P(0.6, 0.4), P(0.6, 5)}},
        {"U outward", &narrowU, 2, P(-1, 3), {P(-2, 5), P(-2, -2), P(3, -2), P(3, 5)}},
        {"strip shrunk to its middle line", &strip, 1, P(5, 1), {}},
        {"strip shrunk past its middle", &strip, 1.5, P(5, 1), {}},
        {"chamfer turned round and dropped", &chamfered, 2, P(5, 5), {P(2, 10), P(2, 2), P(10, 2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Polyline2dFeature> moved =
            FeatureOffsetting::OffsetPolyline(*c.source, c.distance, c.side);
        if (c.expected.IsEmpty()) {
            EXPECT_EQ(moved, nullptr);
            continue;
        }
        ASSERT_NE(moved, nullptr);
        ASSERT_EQ(moved->GetPointSize(), c.expected.Length());
        for (int i = 0; i < c.expected.Length(); ++i) {
            EXPECT_TRUE(Near(moved->GetPoint(i), c.expected[i], 1e-9)) << "vertex " << i;
        }
    }
}

// The samples of a curve feature lie distance away from the source's curve.
void ExpectCurveDistance(const Feature2dBase& source, const Feature2dBase& offset,
                         double distance) {
    const std::unique_ptr<TqGeEntity2d> from = ConvertFeatureToGeom2d::Convert(&source);
    const std::unique_ptr<TqGeEntity2d> to = ConvertFeatureToGeom2d::Convert(&offset);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    const auto& curve = dynamic_cast<const TqGeCurveEnt2d&>(*to);
    for (int i = 0; i <= 20; ++i) {
        const double u =
            curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * i / 20.0;
        EXPECT_NEAR(TqProjectPointOnCurve2d(curve.Value(u), *from).LowerDistance(), distance, 1e-5);
    }
}

TEST(FeatureOffsettingTest, EllipsesAndSplinesBecomeSplinesOnTheSidePointsSide) {
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(P(0, 0));
    ellipse.SetRadius(4, 2);
    ellipse.SetLayerID(7);
    ellipse.SetColorNo(3);
    const std::unique_ptr<Feature2dBase> outer =
        FeatureOffsetting::OffsetFeature(&ellipse, 1, P(10, 0));
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->GetFeatureType(), kFeatureBSplineCurve);
    EXPECT_EQ(outer->GetLayerID(), 7);
    EXPECT_EQ(outer->GetColorNo(), 3);
    ExpectCurveDistance(ellipse, *outer, 1);
    EXPECT_TRUE(Near(static_cast<const BSplineCurve2dFeature&>(*outer).GetPoint(0), P(5, 0), 1e-6));
    const std::unique_ptr<Feature2dBase> inner =
        FeatureOffsetting::OffsetFeature(&ellipse, 0.5, P(0, 0.5));
    ASSERT_NE(inner, nullptr);
    ExpectCurveDistance(ellipse, *inner, 0.5);
    // Inward by the radius of curvature at the major axis (b²/a = 1) or more
    // the offset would fold over.
    EXPECT_EQ(FeatureOffsetting::OffsetFeature(&ellipse, 1, P(0, 0.5)), nullptr);

    BSplineCurve2dFeature spline;
    spline.SetPointArray({P(0, 0), P(2, 3), P(5, -1), P(8, 2)});
    const std::unique_ptr<Feature2dBase> above =
        FeatureOffsetting::OffsetFeature(&spline, 0.25, P(4, 5));
    ASSERT_NE(above, nullptr);
    ExpectCurveDistance(spline, *above, 0.25);
    EXPECT_GT(static_cast<const BSplineCurve2dFeature&>(*above).GetPoint(0).Y(), 0.0);
}

TEST(FeatureOffsettingTest, ThroughAPointTheDistanceIsThePointsOwn) {
    const Line2dFeature line = Segment(0, 0, 10, 0);
    const Circle2dFeature circle(P(0, 0), 5);
    Arc2dFeature arc;
    arc.SetRadius(5);
    arc.SetAngle(0, 90);
    const Polyline2dFeature hook = Chain({P(0, 0), P(10, 0), P(10, 10)});

    // Beyond the end of the segment, the whole line's distance counts.
    const std::unique_ptr<Feature2dBase> level =
        FeatureCreator::CreateOffsetFeature(&line, P(30, 4));
    ASSERT_TRUE(IsSegment(level.get(), P(0, 4), P(10, 4)));
    const std::unique_ptr<Feature2dBase> wider =
        FeatureCreator::CreateOffsetFeature(&circle, P(10, 0));
    ASSERT_NE(wider, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<const Circle2dFeature&>(*wider).GetRadius(), 10);
    const std::unique_ptr<Feature2dBase> narrower =
        FeatureCreator::CreateOffsetFeature(&arc, P(-1, 0));
    ASSERT_NE(narrower, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<const Arc2dFeature&>(*narrower).GetRadius(), 1);
    const std::unique_ptr<Feature2dBase> inside =
        FeatureCreator::CreateOffsetFeature(&hook, P(8, 5));
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(Near(static_cast<const Polyline2dFeature&>(*inside).GetPoint(1), P(8, 2)));
    // By a distance, through the creator too.
    const std::unique_ptr<Feature2dBase> byDistance =
        FeatureCreator::CreateOffsetFeature(&line, 2, P(5, -9));
    EXPECT_TRUE(IsSegment(byDistance.get(), P(0, -2), P(10, -2)));

    // A point on the curve would give the curve itself.
    EXPECT_EQ(FeatureCreator::CreateOffsetFeature(&line, P(5, 0)), nullptr);
    EXPECT_EQ(FeatureCreator::CreateOffsetFeature(&circle, P(0, 5)), nullptr);
    Text2dFeature text;
    EXPECT_EQ(FeatureCreator::CreateOffsetFeature(&text, P(5, 5)), nullptr);
}

// ---- crossings with a segment

TEST(IntersectFeatureTest, CrossingsWithASegmentRunAlongTheCurve) {
    const Circle2dFeature circle(P(0, 0), 5);
    const IntersectFeature across(&circle, P(-10, 3), P(10, 3));
    ASSERT_EQ(across.GetIntersectionPointsCount(), 2);
    EXPECT_TRUE(Near(across.GetIntersectionPoint(0), P(4, 3)));
    EXPECT_TRUE(Near(across.GetIntersectionPoint(1), P(-4, 3)));
    EXPECT_THROW(across.GetIntersectionPoint(2), std::out_of_range);
    const Line2dFeature line = Segment(0, 0, 10, 0);
    EXPECT_EQ(IntersectFeature(&line, P(5, 1), P(5, 8)).GetIntersectionPointsCount(), 0);
    EXPECT_EQ(IntersectFeature(&line, P(5, 1), P(5, 1)).GetIntersectionPointsCount(), 0);
    Text2dFeature text;
    EXPECT_EQ(IntersectFeature(&text, P(-9, 0), P(9, 0)).GetIntersectionPointsCount(), 0);
    EXPECT_EQ(IntersectFeature(nullptr, P(-9, 0), P(9, 0)).GetIntersectionPointsCount(), 0);
}

// ---- trimming

// A paper shown by itself, a locked layer beside the editable one, and a
// part drawing placed on the paper at 1/2 from (200, 0).
class TrimmingTest : public ::testing::Test {
protected:
    TrimmingTest() {
        layer = document.AddLayer(QStringLiteral("Edit"));
        locked = document.AddLayer(QStringLiteral("Locked"));
        document.SetCurrentLayerID(layer);
        document.SetLayerState(locked, 1);
        paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        part = document.AddPartDrawingFeature(QStringLiteral("Part"));
        PartDrawingLayout placed;
        placed.SetPaperID(paper);
        placed.SetDrawingID(part);
        placed.SetScale(1, 2, 0, 1, 1);
        placed.SetOrigin(P(200, 0));
        layout = document.AddPartLayout(placed);
        view.SetDrawDocument(&document);
        view.SetDrawingFeature(document.ChangeDrawingFeature(paper));
    }

    RecordId Add(Feature2dBase&& feature, RecordId drawing = kNoRecord, RecordId onLayer = -1) {
        feature.SetLayerID(onLayer == -1 ? layer : onLayer);
        return document.AddFeature(&feature, drawing == kNoRecord ? paper : drawing, 1);
    }
    const PartDrawingLayout* Layout(RecordId id) const { return view.GetPartLayoutByID(id); }
    const PartDrawingLayout* SelfLayout() const {
        return Layout(document.ChangeDrawingFeature(paper)->GetSelfPartLayoutID());
    }
    int TrimAt(RecordId id, const TqGePnt2d& point, int displayState = 1,
               const PartDrawingLayout* through = nullptr) {
        return trimming.TrimFeature(&document, &view, through != nullptr ? through : SelfLayout(),
                                    document.GetFeature(id), point, displayState);
    }
    // The pieces of the one trimmed feature.
    const Feature2dList& Pieces() const { return *trimming.GetTrimmedResult(0); }

    Draw2dDocument document;
    Draw2dView view;
    FeatureTrimming trimming;
    RecordId layer = kNoRecord;
    RecordId locked = kNoRecord;
    RecordId paper = kNoRecord;
    RecordId part = kNoRecord;
    RecordId layout = kNoRecord;
};

// A line crossing two others loses the piece between the cuts around the
// pick; next to an end, the piece up to that end. Cuts at the line's own
// ends cut nothing.
TEST_F(TrimmingTest, APickRemovesThePieceBetweenTheCutsAroundIt) {
    const RecordId across = Add(Segment(0, 0, 100, 0));
    const RecordId left = Add(Segment(30, -10, 30, 10));
    Add(Segment(60, -10, 60, 10));
    const RecordId stem = Add(Segment(80, 0, 80, 20));

    ASSERT_EQ(TrimAt(across, P(45, 0.2)), 1);
    EXPECT_EQ(trimming.GetDeletedFeatureCount(), 0);
    ASSERT_EQ(trimming.GetTrimmedFeatureCount(), 1);
    EXPECT_EQ(trimming.GetTrimmedFeature(0), across);
    ASSERT_EQ(Pieces().GetFeatureSize(), 2);
    EXPECT_TRUE(IsSegment(Pieces()[0], P(0, 0), P(30, 0)));
    EXPECT_TRUE(IsSegment(Pieces()[1], P(60, 0), P(100, 0)));
    // The stem's foot on the line cuts it too.
    ASSERT_EQ(TrimAt(across, P(90, 0)), 1);
    ASSERT_EQ(Pieces().GetFeatureSize(), 1);
    EXPECT_TRUE(IsSegment(Pieces()[0], P(0, 0), P(80, 0)));
    ASSERT_EQ(TrimAt(left, P(30, 7)), 1);
    ASSERT_EQ(Pieces().GetFeatureSize(), 1);
    EXPECT_TRUE(IsSegment(Pieces()[0], P(30, -10), P(30, 0)));
    // The stem only touches the line at its own end.
    EXPECT_EQ(TrimAt(stem, P(80, 10)), 0);
    EXPECT_EQ(trimming.GetTrimmedFeatureCount(), 0);
    EXPECT_THROW(trimming.GetTrimmedResult(0), std::out_of_range);
}

// A closed curve needs two cuts; what remains of a circle is an arc. A
// polyline that crosses itself cuts itself.
TEST_F(TrimmingTest, ClosedCurvesNeedTwoCutsAndChainsCutThemselves) {
    const RecordId circle = Add(Circle2dFeature(P(0, 0), 10));
    const RecordId once = Add(Circle2dFeature(P(100, 100), 5));
    Add(Segment(-20, 0, 20, 0));
    Add(Segment(100, 90, 100, 100));
    ASSERT_EQ(TrimAt(circle, P(0, 10)), 1);
    ASSERT_EQ(Pieces().GetFeatureSize(), 1);
    const auto* arc = dynamic_cast<const Arc2dFeature*>(Pieces()[0]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetRadius(), 10, kTol);
    EXPECT_TRUE(Near(arc->GetStartPoint(), P(-10, 0), 1e-7) ||
                Near(arc->GetEndPoint(), P(-10, 0), 1e-7));
    EXPECT_GE(arc->HitTest(P(0, -10), 1e-6), 0.0) << "the lower half stays";
    EXPECT_LT(arc->HitTest(P(0, 10), 1e-6), 0.0) << "the upper half goes";
    EXPECT_EQ(TrimAt(once, P(95, 100)), 0);

    const RecordId loop =
        Add(Chain({P(200, 200), P(220, 200), P(220, 210), P(210, 210), P(210, 190)}));
    ASSERT_EQ(TrimAt(loop, P(210, 195)), 1);
    ASSERT_EQ(Pieces().GetFeatureSize(), 1);
    const auto* kept = dynamic_cast<const Polyline2dFeature*>(Pieces()[0]);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(Near(kept->GetPoint(0), P(200, 200)));
    EXPECT_TRUE(Near(kept->GetPoint(kept->GetPointSize() - 1), P(210, 200)));
}

// The display state decides whether a curve on a locked layer cuts; a
// curve shown through a layout cuts where the view shows it.
TEST_F(TrimmingTest, CuttersFollowTheDisplayStateAndTheLayouts) {
    const RecordId line = Add(Segment(0, 50, 100, 50));
    Add(Segment(40, 0, 40, 100), kNoRecord, locked);
    EXPECT_EQ(TrimAt(line, P(10, 50), 0), 0);
    ASSERT_EQ(TrimAt(line, P(10, 50), 1), 1);
    EXPECT_TRUE(IsSegment(Pieces()[0], P(40, 50), P(100, 50)));

    // In the part at 1/2 from (200, 0), the line x = 20 lies at x = 210 on
    // the paper; the paper's line at x = 230 lies at x = 60 in the part.
    const RecordId partLine = Add(Segment(0, 10, 100, 10), part);
    Add(Segment(20, 0, 20, 20), part);
    Add(Segment(230, -10, 230, 20));
    ASSERT_EQ(TrimAt(partLine, P(40, 10), 1, Layout(layout)), 1);
    ASSERT_EQ(Pieces().GetFeatureSize(), 2);
    EXPECT_TRUE(IsSegment(Pieces()[0], P(0, 10), P(20, 10)));
    EXPECT_TRUE(IsSegment(Pieces()[1], P(60, 10), P(100, 10)));
}

// A rectangle keeps the pieces outside it and deletes what lies wholly
// inside; outside curves and curves on locked layers stay as they are.
TEST_F(TrimmingTest, APolygonTrimsWhatItCutsAndDeletesWhatItHolds) {
    const RecordId across = Add(Segment(0, 5, 30, 5));
    const RecordId inside = Add(Segment(12, 2, 18, 8));
    Add(Segment(50, 50, 60, 60));
    Add(Segment(0, 7, 30, 7), kNoRecord, locked);
    const RecordId circle = Add(Circle2dFeature(P(20, 0), 5));
    const RecordId endless = Add(InfiniteLine2dFeature(P(0, 3), TqGeDir2d(1, 0)));
    const TqArrayOfGePnt2d rectangle{P(10, 0), P(20, 0), P(20, 10), P(10, 10), P(10, 0)};

    ASSERT_EQ(trimming.TrimFeature(&document, &view, rectangle), 1);
    ASSERT_EQ(trimming.GetDeletedFeatureCount(), 1);
    EXPECT_EQ(trimming.GetDeletedFeature(0), inside);
    ASSERT_EQ(trimming.GetTrimmedFeatureCount(), 3);
    for (int i = 0; i < trimming.GetTrimmedFeatureCount(); ++i) {
        const RecordId id = trimming.GetTrimmedFeature(i);
        const Feature2dList& pieces = *trimming.GetTrimmedResult(i);
        if (id == across) {
            ASSERT_EQ(pieces.GetFeatureSize(), 2);
            EXPECT_TRUE(IsSegment(pieces[0], P(0, 5), P(10, 5)));
            EXPECT_TRUE(IsSegment(pieces[1], P(20, 5), P(30, 5)));
        } else if (id == circle) {
            // The quarter from 90° to 180° lies inside the rectangle.
            ASSERT_EQ(pieces.GetFeatureSize(), 1);
            EXPECT_EQ(pieces[0]->GetFeatureType(), kFeatureArc);
            EXPECT_GE(pieces[0]->HitTest(P(20, -5), 1e-6), 0.0);
            EXPECT_LT(pieces[0]->HitTest(P(20 - 2.5, 2.5 * std::sqrt(3.0)), 1e-6), 0.0);
        } else {
            ASSERT_EQ(id, endless);
            ASSERT_EQ(pieces.GetFeatureSize(), 2);
            EXPECT_EQ(pieces[0]->GetFeatureType(), kFeatureSemiInfiniteLine);
            EXPECT_EQ(pieces[1]->GetFeatureType(), kFeatureSemiInfiniteLine);
        }
    }
    // Two equal corners make no polygon.
    const TqArrayOfGePnt2d point{P(15, 5), P(15, 5), P(15, 5), P(15, 5), P(15, 5)};
    EXPECT_EQ(trimming.TrimFeature(&document, &view, point), 0);
    EXPECT_EQ(trimming.GetTrimmedFeatureCount(), 0);
}

// The polygon is handed over in world coordinates: through the layout at
// 1/2 from (200, 0) it cuts the part's line where the view shows it.
TEST_F(TrimmingTest, APolygonCutsThroughTheLayouts) {
    const RecordId partLine = Add(Segment(0, 10, 100, 10), part);
    const TqArrayOfGePnt2d rectangle{P(210, 0), P(220, 0), P(220, 10), P(210, 10), P(210, 0)};
    ASSERT_EQ(trimming.TrimFeature(&document, &view, rectangle), 1);
    ASSERT_EQ(trimming.GetTrimmedFeatureCount(), 1);
    EXPECT_EQ(trimming.GetTrimmedFeature(0), partLine);
    ASSERT_EQ(Pieces().GetFeatureSize(), 2);
    EXPECT_TRUE(IsSegment(Pieces()[0], P(0, 10), P(20, 10)));
    EXPECT_TRUE(IsSegment(Pieces()[1], P(40, 10), P(100, 10)));
}

}  // namespace
