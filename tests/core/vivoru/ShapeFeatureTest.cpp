/*
 * Checks the two-dimensional shape features: which values their setters take, the geometry they
 * report, how they copy and compare, and how they follow affine maps. One helper builds a filled
 * feature of a given kind, and the loops over kinds hold it against a fresh one from the factory
 * so that a lost part shows. Setter tests store a good value, try bad ones and read the value
 * back, because a refusal must keep the old state. Transform tests map points of the original
 * shape on their own and expect the transformed shape to pass through them. Feature angles are in
 * degrees, while rotations given to a map are in radians.
 */
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/FeatureFactory.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using testsupport::kTol;
// Drives the loops over shape kinds. A kind added here also needs a case in MakeSample; otherwise
// its sample keeps a new object's geometry and the comparison with the blank one in the CopyObject
// test fails.
constexpr int kShapeKinds[] = {1, 2, 3, 4, 5, 6, 7, 9, 11, 12};

// Callers pass a tolerance of 0 where a stored point must come back exactly, and leave the default
// where the point was computed.
void ExpectPoint(const TqGePnt2d& actual, double x, double y, double tolerance = kTol) {
    EXPECT_NEAR(actual.X(), x, tolerance);
    EXPECT_NEAR(actual.Y(), y, tolerance);
}

void ExpectBox(const TqGeBndBox2d& box, double xmin, double ymin, double xmax, double ymax) {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    // Stops when the box has no corners to give. ASSERT leaves just this helper, so the calling
    // test carries on with its next line.
    ASSERT_TRUE(box.Get(x0, y0, x1, y1));
    EXPECT_NEAR(x0, xmin, kTol);
    EXPECT_NEAR(y0, ymin, kTol);
    EXPECT_NEAR(x1, xmax, kTol);
    EXPECT_NEAR(y1, ymax, kTol);
}

// The setters' return codes are not looked at. A refused value, such as the angle pair 30 and 390,
// would silently leave a new arc's own values, so pass values the setters take.
Arc2dFeature MakeArc(const TqGePnt2d& centre, double radius, double start, double end,
                     int direction) {
    Arc2dFeature arc;
    arc.SetCenterPoint(centre);
    arc.SetRadius(radius);
    arc.SetAngle(start, end);
    arc.SetDirection(direction);
    return arc;
}

EllipseArc2dFeature MakeEllipseArc(const TqGePnt2d& centre, double major, double minor,
                                   double rotation, double start, double end, int direction) {
    EllipseArc2dFeature arc;
    arc.SetCenterPoint(centre);
    arc.SetRadius(major, minor);
    // On this class SetAngle turns the whole ellipse, and the ends of the arc are set by the call
    // below. On Arc2dFeature the call of the same name takes the two ends.
    arc.SetAngle(rotation);
    arc.SetStartEndAngle(start, end);
    arc.SetDirection(direction);
    return arc;
}

// The angle halfway along an arc from start to end in its direction: tells
// which of the two arcs between the end points is meant.
double MidAngle(double start, double end, int direction) {
    // The sweep is brought into one turn before it is halved. From 300 to 100 counter-clockwise,
    // -200 becomes 160 and the middle is 380, the same point as 20. Clockwise the sweep is 200 and
    // the middle is 200. The result may lie outside 0 to 360, which the point functions accept.
    if (direction == kArcCounterClockwise) {
        return start + 0.5 * TqGe::CorrectAngle(end - start);
    }
    return start - 0.5 * TqGe::CorrectAngle(start - end);
}

// A feature of each shape kind with geometry and base values that differ
// from a new object's, so that a copy that drops a part shows.
std::unique_ptr<Feature2dBase> MakeSample(int kind) {
    // The kind must be one the factory builds, because the lines after the switch use the feature
    // without a null check. The static casts below rest on the factory pairing each kind with its
    // class.
    std::unique_ptr<Feature2dBase> feature = FeatureFactory::Create(kind);
    switch (kind) {
        case kFeaturePointMarker: {
            auto* marker = static_cast<PointMarker2dFeature*>(feature.get());
            marker->SetPoint(TqGePnt2d(3, 4));
            marker->SetMarkerType(5);
            marker->SetSize(2.5);
            marker->SetAngle(30);
            marker->SetVirtual(true);
            break;
        }
        case kFeatureLine:
            static_cast<Line2dFeature*>(feature.get())->SetPoint(TqGePnt2d(1, 2), TqGePnt2d(5, 7));
            break;
        case kFeaturePolyline:
            static_cast<Polyline2dFeature*>(feature.get())
                ->SetPointArray({TqGePnt2d(0, 0), TqGePnt2d(4, 0), TqGePnt2d(4, 3)});
            break;
        case kFeatureCircle: {
            auto* circle = static_cast<Circle2dFeature*>(feature.get());
            circle->SetCenterPoint(TqGePnt2d(2, -1));
            circle->SetRadius(3);
            break;
        }
        // Assigns a whole arc, which would also overwrite the base values; those are therefore set
        // after the switch.
        case kFeatureArc:
            *static_cast<Arc2dFeature*>(feature.get()) =
                MakeArc(TqGePnt2d(-2, 5), 4, 30, 200, kArcClockwise);
            break;
        case kFeatureEllipse: {
            auto* ellipse = static_cast<Ellipse2dFeature*>(feature.get());
            ellipse->SetCenterPoint(TqGePnt2d(1, 1));
            ellipse->SetRadius(5, 2);
            ellipse->SetAngle(40);
            break;
        }
        case kFeatureEllipseArc:
            *static_cast<EllipseArc2dFeature*>(feature.get()) =
                MakeEllipseArc(TqGePnt2d(6, 2), 5, 3, 20, 10, 250, kArcClockwise);
            break;
        case kFeatureBSplineCurve: {
            auto* spline = static_cast<BSplineCurve2dFeature*>(feature.get());
            spline->SetPointArray(
                {TqGePnt2d(0, 0), TqGePnt2d(1, 3), TqGePnt2d(4, 3), TqGePnt2d(6, 0)});
            // Four points would allow degree 3, which a new spline asks for, so 2 makes the degree
            // differ from a new object's.
            spline->SetDegree(2);
            break;
        }
        case kFeatureInfiniteLine:
            static_cast<InfiniteLine2dFeature*>(feature.get())->SetPoint(TqGePnt2d(1, 1));
            // A new line points along (1, 0), so this direction shows whether a copy took it over.
            static_cast<InfiniteLine2dFeature*>(feature.get())->SetDirection(TqGeVec2d(1, 1));
            break;
        case kFeatureSemiInfiniteLine:
            static_cast<SemiInfiniteLine2dFeature*>(feature.get())->SetPoint(TqGePnt2d(-3, 2));
            static_cast<SemiInfiniteLine2dFeature*>(feature.get())->SetDirection(TqGeVec2d(0, -2));
            break;
        default:
            break;
    }
    // The same base values for each kind. The CopyObject test reads record 42 and colour 5 back,
    // against kNoRecord and colour 0 on an object that did not receive them.
    feature->SetFeatureNo(17);
    feature->SetRecordID(42);
    feature->SetColorNo(5);
    feature->SetLineTypeNo(3);
    feature->SetLineWidthNo(2);
    feature->SetLayerID(9);
    FeatureAttribute attribute;
    attribute.AddAttribute(QStringLiteral("part"), QStringLiteral("A-1"));
    feature->SetAttribute(attribute);
    return feature;
}

// The geometry of one feature compared with another's, the base values left
// out: a fresh object with only the geometry of both copied in.
bool IsSameGeometry(const Feature2dBase& a, const Feature2dBase& b) {
    // Copying geometry alone leaves record, colour and attribute as on a new object, so a
    // difference found by IsEqual can come from the geometry only.
    const auto geometryA = a.CopyObject(kCopyGeometry);
    const auto geometryB = b.CopyObject(kCopyGeometry);
    return geometryA->IsEqual(*geometryB);
}

}  // namespace

TEST(ShapeFeatureFactory, CreatesEveryBuiltKindAndNothingElse) {
    for (const int kind : kShapeKinds) {
        const auto feature = FeatureFactory::Create(kind);
        ASSERT_NE(feature, nullptr) << kind;
        EXPECT_EQ(feature->GetFeatureType(), kind);
        EXPECT_EQ(feature->GetRecordID(), kNoRecord);
        EXPECT_EQ(feature->GetAttribute(), nullptr);
    }
    // The factory also builds these two kinds, which are no plain shapes and so stay out of the
    // loop above.
    const auto frame = FeatureFactory::Create(kFeatureDrawingLayout);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFeatureType(), kFeatureDrawingLayout);
    const auto group = FeatureFactory::Create(kFeatureGroup);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetFeatureType(), kFeatureGroup);
    // Numbers without a feature class give nullptr instead of an exception, so callers have to
    // check the result.
    for (const int kind : {-1, 0, 8, 56, 200, 999}) {
        EXPECT_EQ(FeatureFactory::Create(kind), nullptr) << kind;
    }
}

TEST(ShapeFeatureSetters, RadiiOutsideTheOpenRangeAreRefusedAndKept) {
    Circle2dFeature circle;
    Arc2dFeature arc;
    Ellipse2dFeature ellipse;
    EllipseArc2dFeature ellipseArc;
    // The setters share one signature so that a single loop can try them, each lambda working on
    // the object above by reference. In the two paired setters the tested radius goes first for
    // the ellipse and second for the arc, so both positions are tried.
    const std::vector<std::pair<std::string, std::function<int(double)>>> setters = {
        {"circle", [&](double r) { return circle.SetRadius(r); }},
        {"arc", [&](double r) { return arc.SetRadius(r); }},
        {"ellipse major", [&](double r) { return ellipse.SetMajorRadius(r); }},
        {"ellipse minor", [&](double r) { return ellipse.SetMinorRadius(r); }},
        {"ellipse both", [&](double r) { return ellipse.SetRadius(r, 1.0); }},
        {"elliptic arc major", [&](double r) { return ellipseArc.SetMajorRadius(r); }},
        {"elliptic arc minor", [&](double r) { return ellipseArc.SetMinorRadius(r); }},
        {"elliptic arc both", [&](double r) { return ellipseArc.SetRadius(2.0, r); }},
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [name, set] : setters) {
        ASSERT_EQ(set(7.0), 1) << name;
        // Both ends of the range are excluded: 0 and 1e15 are refused, while 9.99e14 below is
        // taken. NaN needs its own case because it compares false with everything, and a test such
        // as r <= 0 || r >= 1e15 would let it through.
        for (const double refused : {0.0, -1.0, 1e15, 2e15, nan}) {
            EXPECT_EQ(set(refused), 0) << name << " " << refused;
        }
        EXPECT_EQ(set(0.001), 1) << name;
        EXPECT_EQ(set(9.99e14), 1) << name;
    }
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 9.99e14);

    // Holds a known radius first, to show that the refused call really leaves it and does not
    // merely report 0.
    Circle2dFeature kept(TqGePnt2d(0, 0), 4.0);
    EXPECT_EQ(kept.SetRadius(1e15), 0);
    EXPECT_DOUBLE_EQ(kept.GetRadius(), 4.0);
}

TEST(ShapeFeatureSetters, EllipseRadiusPairPutsTheLargerOnTheMajorAxis) {
    Ellipse2dFeature ellipse;
    ASSERT_EQ(ellipse.SetRadius(3.0, 8.0), 1);
    EXPECT_DOUBLE_EQ(ellipse.GetMajorRadius(), 8.0);
    EXPECT_DOUBLE_EQ(ellipse.GetMinorRadius(), 3.0);
    // The pair is taken whole or not at all. The 5.0 is a fine radius by itself, but the 0.0
    // beside it refuses both, and 8 and 3 stay.
    EXPECT_EQ(ellipse.SetRadius(5.0, 0.0), 0);
    EXPECT_DOUBLE_EQ(ellipse.GetMajorRadius(), 8.0);
    EXPECT_DOUBLE_EQ(ellipse.GetMinorRadius(), 3.0);
}

TEST(ShapeFeatureSetters, DirectionTakesOnlyZeroAndOne) {
    Arc2dFeature arc;
    EllipseArc2dFeature ellipseArc;
    for (const int refused : {2, -1, 255}) {
        EXPECT_EQ(arc.SetDirection(refused), 0);
        EXPECT_EQ(ellipseArc.SetDirection(refused), 0);
    }
    // A new arc runs counter-clockwise, and three refused values must not have changed that.
    EXPECT_EQ(arc.GetDirection(), kArcCounterClockwise);
    EXPECT_EQ(ellipseArc.GetDirection(), kArcCounterClockwise);
    EXPECT_EQ(arc.SetDirection(kArcClockwise), 1);
    EXPECT_EQ(ellipseArc.SetDirection(1), 1);
    EXPECT_EQ(arc.GetDirection(), kArcClockwise);
    EXPECT_EQ(ellipseArc.GetDirection(), kArcClockwise);
}

TEST(ShapeFeatureSetters, AnglesAreStoredNormalised) {
    struct Case {
        double in;
        double stored;
    };
    // Angles are stored from 0 up to but not including 360. 725 loses two turns and gives 5, and
    // 360 itself becomes 0. Seven radians are about 401.07 degrees, which leaves 41.07.
    const Case cases[] = {{-90.0, 270.0}, {360.0, 0.0},
                          {725.0, 5.0},   {-720.0, 0.0},
                          {359.5, 359.5}, {7.0 * 57.29577951308232, 41.0704565915762}};
    // New objects for each case, so a setter that did nothing could not pass on the value stored
    // by the case before.
    for (const Case& c : cases) {
        Arc2dFeature arc;
        EllipseArc2dFeature ellipseArc;
        Ellipse2dFeature ellipse;
        PointMarker2dFeature marker;
        ASSERT_EQ(arc.SetStartAngle(c.in), 1);
        ASSERT_EQ(arc.SetEndAngle(c.in), 1);
        ASSERT_EQ(ellipseArc.SetStartAngle(c.in), 1);
        ASSERT_EQ(ellipseArc.SetEndAngle(c.in), 1);
        ASSERT_EQ(ellipseArc.SetAngle(c.in), 1);
        ASSERT_EQ(ellipse.SetAngle(c.in), 1);
        ASSERT_EQ(marker.SetAngle(c.in), 1);
        for (const double stored : {arc.GetStartAngle(), arc.GetEndAngle(),
                                    ellipseArc.GetStartAngle(), ellipseArc.GetEndAngle(),
                                    ellipseArc.GetAngle(), ellipse.GetAngle(), marker.GetAngle()}) {
            EXPECT_NEAR(stored, c.stored, 1e-9) << c.in;
        }
    }
}

TEST(ShapeFeatureSetters, AnglePairsNeedASweep) {
    Arc2dFeature arc = MakeArc(TqGePnt2d(0, 0), 1, 10, 20, kArcCounterClockwise);
    // 30 and 390 are the same angle once normalised, which leaves no sweep between the ends. The
    // infinite end is refused too, and the old pair 10 and 20 survives both calls.
    EXPECT_EQ(arc.SetAngle(30, 390), 0);
    EXPECT_EQ(arc.SetAngle(30, std::numeric_limits<double>::infinity()), 0);
    EXPECT_DOUBLE_EQ(arc.GetStartAngle(), 10);
    EXPECT_DOUBLE_EQ(arc.GetEndAngle(), 20);
    // Each end is normalised by itself: -30 becomes 330 and 400 becomes 40. The start may then be
    // larger than the end, because the arc simply passes through 0.
    EXPECT_EQ(arc.SetAngle(-30, 400), 1);
    EXPECT_DOUBLE_EQ(arc.GetStartAngle(), 330);
    EXPECT_DOUBLE_EQ(arc.GetEndAngle(), 40);

    EllipseArc2dFeature ellipseArc;
    // -90 and 270 are one angle, so this pair is refused as well. The next one, -90 and 0, has a
    // sweep of 90 and is taken.
    EXPECT_EQ(ellipseArc.SetStartEndAngle(-90, 270), 0);
    EXPECT_EQ(ellipseArc.SetStartEndAngle(-90, 0), 1);
    EXPECT_DOUBLE_EQ(ellipseArc.GetStartAngle(), 270);
}

TEST(ShapeFeatureSetters, LineRefusesCoincidentEnds) {
    Line2dFeature line;
    ASSERT_EQ(line.SetPoint(TqGePnt2d(1, 1), TqGePnt2d(4, 5)), 1);
    // Ends 5e-8 apart count as one point and are refused, whereas 2e-7 further down is far enough.
    EXPECT_EQ(line.SetPoint(TqGePnt2d(2, 2), TqGePnt2d(2 + 5e-8, 2)), 0);
    // Setting a single end is checked against the other one already stored, here the end at (4,
    // 5).
    EXPECT_EQ(line.SetStartPoint(TqGePnt2d(4, 5 + 5e-8)), 0);
    EXPECT_EQ(line.SetEndPoint(TqGePnt2d(1, 1)), 0);
    TqGePnt2d start;
    TqGePnt2d end;
    line.GetPoint(start, end);
    ExpectPoint(start, 1, 1, 0);
    ExpectPoint(end, 4, 5, 0);
    EXPECT_EQ(line.SetStartPoint(TqGePnt2d(4, 5 + 2e-7)), 1);
    EXPECT_EQ(line.SetEndPoint(TqGePnt2d(0, 0)), 1);
    ExpectPoint(line.GetStartPoint(), 4, 5 + 2e-7, 0);
    ExpectPoint(line.GetEndPoint(), 0, 0, 0);
}

TEST(ShapeFeatureSetters, InfiniteLinesRefuseANullDirection) {
    InfiniteLine2dFeature line;
    SemiInfiniteLine2dFeature ray;
    // A zero vector, or one as short as 1e-13, has no usable direction. Both features keep the (1,
    // 0) they start with.
    EXPECT_EQ(line.SetDirection(TqGeVec2d(0, 0)), 0);
    EXPECT_EQ(ray.SetDirection(TqGeVec2d(1e-13, 0)), 0);
    ExpectPoint(TqGePnt2d(line.GetDirection().XY()), 1, 0, 0);
    ExpectPoint(TqGePnt2d(ray.GetDirection().XY()), 1, 0, 0);
    // Directions are kept at length one: (0, -3) is read back as (0, -1), and (3, 4) with length 5
    // as (0.6, 0.8).
    EXPECT_EQ(line.SetDirection(TqGeVec2d(0, -3)), 1);
    EXPECT_EQ(ray.SetDirection(TqGeDir2d(3, 4)), 1);
    ExpectPoint(TqGePnt2d(line.GetDirection().XY()), 0, -1);
    ExpectPoint(TqGePnt2d(ray.GetDirection().XY()), 0.6, 0.8);
}

TEST(ShapeFeaturePolyline, IsClosedNeedsMoreThanThreeVertices) {
    struct Case {
        const char* name;
        TqArrayOfGePnt2d points;
        bool closed;
    };
    // Closed means at least four vertices with the last within 1e-7 of the first. Three vertices
    // that return to the start merely run out and back and enclose nothing. The end at (5e-8,
    // 5e-8) is about 7.1e-8 away and still counts as the start.
    const Case cases[] = {
        {"closed triangle", {{0, 0}, {4, 0}, {0, 3}, {0, 0}}, true},
        {"three vertices back to the start", {{0, 0}, {4, 0}, {0, 0}}, false},
        {"three open vertices", {{0, 0}, {4, 0}, {0, 3}}, false},
        {"open square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false},
        {"end within 1e-7", {{0, 0}, {4, 0}, {0, 3}, {5e-8, 5e-8}}, true},
        {"end beyond 1e-7", {{0, 0}, {4, 0}, {0, 3}, {2e-7, 0}}, false},
    };
    for (const Case& c : cases) {
        Polyline2dFeature polyline;
        ASSERT_EQ(polyline.SetPointArray(c.points), 1) << c.name;
        EXPECT_EQ(polyline.IsClosed(), c.closed) << c.name;
    }
}

TEST(ShapeFeaturePolyline, VertexAccessAndRefusedArrays) {
    Polyline2dFeature polyline;
    // A polyline needs two vertices and some extent: a single point is refused, and so are three
    // points that lie within 5e-8 of each other.
    EXPECT_EQ(polyline.SetPointArray({{1, 1}}), 0);
    EXPECT_EQ(polyline.SetPointArray({{1, 1}, {1, 1 + 5e-8}, {1, 1}}), 0);
    ASSERT_EQ(polyline.SetPointArray({{0, 0}, {2, 0}, {2, 2}}), 1);
    EXPECT_EQ(polyline.GetPointSize(), 3);
    // Writing to an index outside 0 to 2 returns 0, while reading one throws std::out_of_range.
    EXPECT_EQ(polyline.SetPoint(3, TqGePnt2d(9, 9)), 0);
    EXPECT_EQ(polyline.SetPoint(-1, TqGePnt2d(9, 9)), 0);
    EXPECT_EQ(polyline.SetPoint(1, TqGePnt2d(3, -1)), 1);
    ExpectPoint(polyline.GetPoint(1), 3, -1, 0);
    ExpectPoint(polyline[2], 2, 2, 0);
    EXPECT_THROW(polyline.GetPoint(3), std::out_of_range);

    // Holds one entry more than the polyline, so the call has to shorten the array and not just
    // overwrite its front.
    TqArrayOfGePnt2d out{{7, 7}, {8, 8}, {9, 9}, {10, 10}};
    polyline.GetPointArray(out);
    EXPECT_EQ(out, polyline.GetPointArray());
}

TEST(ShapeFeatureGeometry, ArcEndsAndCirclePoints) {
    const Arc2dFeature arc = MakeArc(TqGePnt2d(1, 2), 2, 90, 210, kArcCounterClockwise);
    // At 90 degrees the point is straight above the centre: 2 + 2 = 4. At 210 the cosine is
    // -sqrt(3)/2 and the sine -1/2, which with radius 2 gives (1 - sqrt(3), 1).
    ExpectPoint(arc.GetStartPoint(), 1, 4);
    ExpectPoint(arc.GetEndPoint(), 1 - std::sqrt(3.0), 1);

    const Circle2dFeature circle(TqGePnt2d(-1, 1), 3);
    ExpectPoint(circle.GetPoint(0), 2, 1);
    ExpectPoint(circle.GetPoint(90), -1, 4);
    // The angle given to GetPoint need not be normalised: -90 is the bottom of the circle, and 450
    // is the same point as 90.
    ExpectPoint(circle.GetPoint(-90), -1, -2);
    ExpectPoint(circle.GetPoint(450), -1, 4);

    // Eccentric angles run from the turned major axis.
    const EllipseArc2dFeature ellipseArc =
        MakeEllipseArc(TqGePnt2d(0, 0), 4, 1, 90, 0, 90, kArcCounterClockwise);
    // The major axis is turned to point up, so angle 0 gives (0, 4). Angle 90 lies on the minor
    // axis, which the turn has brought to the left, hence (-1, 0).
    ExpectPoint(ellipseArc.GetStartPoint(), 0, 4);
    ExpectPoint(ellipseArc.GetEndPoint(), -1, 0);
    Ellipse2dFeature ellipse;
    ellipse.SetRadius(4, 1);
    ellipse.SetAngle(90);
    ExpectPoint(ellipse.GetPoint(180), 0, -4);
}

TEST(ShapeFeatureGeometry, BoxesAreTight) {
    TqGeBndBox2d box;
    // With radius 2 an end at 45 or 135 degrees lies 2 * cos 45 = sqrt(2) from the centre along
    // each axis.
    const double h = std::sqrt(2.0);
    // Across 90° counter-clockwise: the top of the circle is reached.
    ASSERT_TRUE(MakeArc(TqGePnt2d(1, 1), 2, 45, 135, kArcCounterClockwise).GetBox(box));
    ExpectBox(box, 1 - h, 1 + h, 1 + h, 3);
    // The same ends clockwise: the other three quarters.
    ASSERT_TRUE(MakeArc(TqGePnt2d(1, 1), 2, 45, 135, kArcClockwise).GetBox(box));
    // Going clockwise from 45 to 135 the arc passes 0, 270 and 180, so it reaches the right,
    // bottom and left of the circle. The top is missed, and the upper edge is set by the two ends
    // at 1 + h.
    ExpectBox(box, -1, -1, 3, 1 + h);

    ASSERT_TRUE(Circle2dFeature(TqGePnt2d(1, -1), 2).GetBox(box));
    ExpectBox(box, -1, -3, 3, 1);

    Ellipse2dFeature ellipse;
    ellipse.SetRadius(4, 1);
    ellipse.SetAngle(90);
    ASSERT_TRUE(ellipse.GetBox(box));
    // The turn by 90 puts the radius 4 along Y and the radius 1 along X.
    ExpectBox(box, -1, -4, 1, 4);

    // A quarter from the minor axis end (0, 1) round to the major axis end
    // (-4, 0) of an unrotated ellipse.
    ASSERT_TRUE(
        MakeEllipseArc(TqGePnt2d(0, 0), 4, 1, 0, 90, 180, kArcCounterClockwise).GetBox(box));
    ExpectBox(box, -4, 0, 0, 1);

    InfiniteLine2dFeature line(TqGePnt2d(0, 1), TqGeDir2d(1, 0));
    ASSERT_TRUE(line.GetBox(box));
    // An unbounded side is checked against 99 percent of kInfinite and not against an exact
    // number. Across the line the box has no width, so both Y values must be exactly 1.
    EXPECT_LE(box.GetMinPoint().X(), -TqGe::kInfinite * 0.99);
    EXPECT_GE(box.GetMaxPoint().X(), TqGe::kInfinite * 0.99);
    EXPECT_DOUBLE_EQ(box.GetMinPoint().Y(), 1);
    EXPECT_DOUBLE_EQ(box.GetMaxPoint().Y(), 1);

    SemiInfiniteLine2dFeature ray(TqGePnt2d(2, 3), TqGeDir2d(0, 1));
    ASSERT_TRUE(ray.GetBox(box));
    // A ray is bounded on one side by its own start point, and just the other side runs out to the
    // large value.
    EXPECT_DOUBLE_EQ(box.GetMinPoint().Y(), 3);
    EXPECT_GE(box.GetMaxPoint().Y(), TqGe::kInfinite * 0.99);

    // Features without points have no box and report that through the return value; the box is not
    // looked at afterwards.
    EXPECT_FALSE(Polyline2dFeature().GetBox(box));
    EXPECT_FALSE(BSplineCurve2dFeature().GetBox(box));
}

TEST(ShapeFeatureGeometry, FeaturePoints) {
    // Holds a stray point beforehand to show that the array is refilled and not added to. For an
    // arc the order is centre, start, end.
    TqArrayOfGePnt2d points{{99, 99}};
    MakeArc(TqGePnt2d(0, 0), 1, 0, 90, kArcCounterClockwise).GetFeaturePoints(points);
    ASSERT_EQ(points.Length(), 3);
    ExpectPoint(points[0], 0, 0);
    ExpectPoint(points[1], 1, 0);
    ExpectPoint(points[2], 0, 1);

    // A spline gives its control points, four in the sample, whether or not the curve passes
    // through them.
    MakeSample(kFeatureBSplineCurve)->GetFeaturePoints(points);
    EXPECT_EQ(points.Length(), 4);
    MakeSample(kFeatureLine)->GetFeaturePoints(points);
    ASSERT_EQ(points.Length(), 2);
    ExpectPoint(points[1], 5, 7, 0);
}

TEST(ShapeFeatureCopy, GeometryAcrossRelatedKinds) {
    const Arc2dFeature arc = MakeArc(TqGePnt2d(3, 4), 5, 300, 60, kArcClockwise);

    Circle2dFeature circle;
    // A circle takes centre and radius from an arc and has no place for its angles and direction.
    ASSERT_EQ(circle.Copy(&arc, kCopyGeometry), 1);
    ExpectPoint(circle.GetCenterPoint(), 3, 4, 0);
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 5);

    // Starts with its own rotation and radii to show that the copy resets them. An arc has one
    // radius and no rotation, so both radii become 5 and the old 45 must go back to 0.
    EllipseArc2dFeature ellipseArc = MakeEllipseArc(TqGePnt2d(9, 9), 6, 2, 45, 10, 20, 0);
    ASSERT_EQ(ellipseArc.Copy(&arc, kCopyGeometry), 1);
    ExpectPoint(ellipseArc.GetCenterPoint(), 3, 4, 0);
    EXPECT_DOUBLE_EQ(ellipseArc.GetMajorRadius(), 5);
    EXPECT_DOUBLE_EQ(ellipseArc.GetMinorRadius(), 5);
    EXPECT_DOUBLE_EQ(ellipseArc.GetAngle(), 0);
    EXPECT_DOUBLE_EQ(ellipseArc.GetStartAngle(), 300);
    EXPECT_DOUBLE_EQ(ellipseArc.GetEndAngle(), 60);
    EXPECT_EQ(ellipseArc.GetDirection(), kArcClockwise);
    // With equal radii and no rotation, the eccentric angle is the ordinary angle on the circle,
    // so the copied arc begins at the same point as the original.
    ExpectPoint(ellipseArc.GetStartPoint(), arc.GetStartPoint().X(), arc.GetStartPoint().Y());

    Ellipse2dFeature ellipse;
    ellipse.SetRadius(7, 2);
    ellipse.SetAngle(30);
    ASSERT_EQ(ellipse.Copy(&circle, kCopyGeometry), 1);
    ExpectPoint(ellipse.GetCenterPoint(), 3, 4, 0);
    EXPECT_DOUBLE_EQ(ellipse.GetMajorRadius(), 5);
    EXPECT_DOUBLE_EQ(ellipse.GetMinorRadius(), 5);
    EXPECT_DOUBLE_EQ(ellipse.GetAngle(), 0);

    // Flags without 2 take no geometry, even from the same kind.
    Circle2dFeature untouched(TqGePnt2d(1, 1), 1);
    // The copy succeeds and returns 1, because the flags did not ask for geometry. A null source
    // returns 0 whatever the flags.
    ASSERT_EQ(untouched.Copy(&circle, kCopyBase | kCopyAttribute), 1);
    EXPECT_DOUBLE_EQ(untouched.GetRadius(), 1);
    EXPECT_EQ(untouched.Copy(nullptr, kCopyAll), 0);
}

TEST(ShapeFeatureCopy, GeometryFromUnrelatedKindsCopiesNothing) {
    // The relation runs one way: a circle takes geometry from an arc, but an arc takes none from a
    // circle. A kind that learns to copy from another needs an entry here.
    const auto isRelated = [](int target, int source) {
        return target == source || (target == kFeatureCircle && source == kFeatureArc) ||
               (target == kFeatureEllipse && source == kFeatureCircle) ||
               (target == kFeatureEllipseArc && source == kFeatureArc);
    };
    for (const int target : kShapeKinds) {
        for (const int source : kShapeKinds) {
            if (isRelated(target, source)) {
                continue;
            }
            const auto feature = FeatureFactory::Create(target);
            const auto before = feature->Clone();
            const auto from = MakeSample(source);
            // Returns 1 although no geometry is taken over, so the return value does not tell a
            // caller whether the kinds were related. The comparison with the earlier clone shows
            // that nothing changed.
            EXPECT_EQ(feature->Copy(from.get(), kCopyGeometry), 1);
            EXPECT_TRUE(feature->IsEqual(*before)) << target << " from " << source;
        }
    }
}

TEST(ShapeFeatureCopy, CopyObjectTakesThePartsTheFlagsName) {
    for (const int kind : kShapeKinds) {
        const auto sample = MakeSample(kind);
        const auto blank = FeatureFactory::Create(kind);

        // Called without flags, the copy includes base values, geometry and attribute.
        const auto all = sample->CopyObject();
        EXPECT_EQ(all->GetFeatureType(), kind);
        EXPECT_TRUE(all->IsEqual(*sample)) << kind;

        const auto geometry = sample->CopyObject(kCopyGeometry);
        EXPECT_TRUE(IsSameGeometry(*geometry, *sample)) << kind;
        // Guards the line above: if CopyObject dropped the geometry, both sides there would be
        // blank and would compare equal.
        EXPECT_FALSE(IsSameGeometry(*geometry, *blank)) << kind;
        EXPECT_EQ(geometry->GetRecordID(), kNoRecord);
        EXPECT_EQ(geometry->GetAttribute(), nullptr);

        const auto base = sample->CopyObject(kCopyBase);
        // The reverse check: base values arrive, but the geometry stays that of a new object.
        EXPECT_TRUE(IsSameGeometry(*base, *blank)) << kind;
        EXPECT_EQ(base->GetRecordID(), 42);
        EXPECT_EQ(base->GetColorNo(), 5);
        EXPECT_EQ(base->GetAttribute(), nullptr);

        const auto attributes = sample->CopyObject(kCopyAttribute);
        // Compares the shared pointers, not the contents: the copy refers to the same attribute
        // object as the sample.
        EXPECT_EQ(attributes->GetSharedAttribute(), sample->GetSharedAttribute());
        EXPECT_EQ(attributes->GetColorNo(), 0);

        const auto baseAndGeometry = sample->CopyObject(kCopyBase | kCopyGeometry);
        // The missing attribute alone makes the two unequal. Once it is added they match, so the
        // three flags together cover what IsEqual looks at.
        EXPECT_FALSE(baseAndGeometry->IsEqual(*sample)) << kind;
        baseAndGeometry->SetAttribute(sample->GetSharedAttribute());
        EXPECT_TRUE(baseAndGeometry->IsEqual(*sample)) << kind;
    }
}

TEST(ShapeFeatureCopy, IsEqualWithinTolerance) {
    const Arc2dFeature arc = MakeArc(TqGePnt2d(0, 0), 2, 0, 90, kArcCounterClockwise);
    Arc2dFeature near = arc;
    near.SetRadius(2 + 5e-8);
    // Stored as 359.99999995, against 0 in the original. The difference has to be taken around the
    // circle, where it is 5e-8; plain subtraction would give nearly 360.
    near.SetStartAngle(360 - 5e-8);
    EXPECT_TRUE(arc.IsEqual(near));
    EXPECT_FALSE(arc.IsEqual(near, 1e-9));
    // Direction has no tolerance: the same ends run the other way describe a different arc.
    Arc2dFeature reversed = arc;
    reversed.SetDirection(kArcClockwise);
    EXPECT_FALSE(arc.IsEqual(reversed));

    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 0));
    Line2dFeature moved = line;
    // Moved by 1e-6, which is beyond the default tolerance but within the 1e-5 passed below.
    moved.SetEndPoint(TqGePnt2d(1, 1e-6));
    EXPECT_FALSE(line.IsEqual(moved));
    EXPECT_TRUE(line.IsEqual(moved, 1e-5));
    EXPECT_FALSE(line.IsEqual(Circle2dFeature()));
}

TEST(ShapeFeatureTransform, ArcsFollowSimilarityMaps) {
    TqGeGTrsf2d rotation;
    rotation.SetRotation(TqGePnt2d(1, 0), 0.7);
    TqGeGTrsf2d lineMirror;
    lineMirror.SetMirror(TqGePnt2d(0, 2), TqGeDir2d(1, 1));
    TqGeGTrsf2d pointMirror;
    pointMirror.SetMirror(TqGePnt2d(3, 1));
    TqGeGTrsf2d scale;
    scale.SetScale(TqGePnt2d(-1, -1), 2.5);
    // Joins a mirror, an uneven-free scale and a turn in one map, so that errors which cancel out
    // in the single maps can show.
    TqGeGTrsf2d combined = lineMirror;
    combined.Multiply(scale);
    combined.Multiply(rotation);
    const std::pair<const char*, TqGeGTrsf2d> maps[] = {{"rotation", rotation},
                                                        {"line mirror", lineMirror},
                                                        {"point mirror", pointMirror},
                                                        {"scale", scale},
                                                        {"combined", combined}};
    for (const auto& [name, map] : maps) {
        for (const int direction : {kArcCounterClockwise, kArcClockwise}) {
            const Arc2dFeature arc = MakeArc(TqGePnt2d(2, 1), 3, 20, 250, direction);
            Arc2dFeature mapped = arc;
            ASSERT_TRUE(mapped.Transform(map)) << name;
            const TqGePnt2d start = map.Transform(arc.GetStartPoint());
            const TqGePnt2d end = map.Transform(arc.GetEndPoint());
            // The ends do not tell which of the two arcs between them is meant, so the middle is
            // mapped too. It is found on the full circle, and the transformed arc must have its
            // own middle at the mapped point.
            const TqGePnt2d mid = map.Transform(
                Circle2dFeature(arc.GetCenterPoint(), arc.GetRadius())
                    .GetPoint(MidAngle(arc.GetStartAngle(), arc.GetEndAngle(), direction)));
            ExpectPoint(mapped.GetStartPoint(), start.X(), start.Y());
            ExpectPoint(mapped.GetEndPoint(), end.X(), end.Y());
            ExpectPoint(Circle2dFeature(mapped.GetCenterPoint(), mapped.GetRadius())
                            .GetPoint(MidAngle(mapped.GetStartAngle(), mapped.GetEndAngle(),
                                               mapped.GetDirection())),
                        mid.X(), mid.Y());
            // The stored direction flips exactly when the map mirrors. Mirroring at a point is a
            // half turn in the plane and keeps it, while the line mirror and the combined map
            // reverse it.
            EXPECT_EQ(mapped.GetDirection() != direction, map.IsNegative()) << name;

            const EllipseArc2dFeature ellipseArc =
                MakeEllipseArc(TqGePnt2d(-1, 2), 5, 2, 35, 300, 100, direction);
            EllipseArc2dFeature mappedEllipse = ellipseArc;
            ASSERT_TRUE(mappedEllipse.Transform(map)) << name;
            const TqGePnt2d eStart = map.Transform(ellipseArc.GetStartPoint());
            const TqGePnt2d eEnd = map.Transform(ellipseArc.GetEndPoint());
            // On the elliptic arc the middle is taken in eccentric angle. These maps change that
            // angle by no more than a shift or a change of sign, so the middle stays the middle.
            const TqGePnt2d eMid = map.Transform(ellipseArc.GetPoint(
                MidAngle(ellipseArc.GetStartAngle(), ellipseArc.GetEndAngle(), direction)));
            ExpectPoint(mappedEllipse.GetStartPoint(), eStart.X(), eStart.Y());
            ExpectPoint(mappedEllipse.GetEndPoint(), eEnd.X(), eEnd.Y());
            ExpectPoint(mappedEllipse.GetPoint(MidAngle(mappedEllipse.GetStartAngle(),
                                                        mappedEllipse.GetEndAngle(),
                                                        mappedEllipse.GetDirection())),
                        eMid.X(), eMid.Y());
        }
    }
}

TEST(ShapeFeatureTransform, FullConicsFollowSimilarityMaps) {
    TqGeGTrsf2d map;
    map.SetMirror(TqGePnt2d(0, 0), TqGeDir2d(0, 1));
    TqGeGTrsf2d scale;
    scale.SetScale(TqGePnt2d(1, 1), 3);
    // Multiply puts the scale before the mirror. The centre (2, 0) is first scaled about (1, 1) to
    // (4, -2) and then mirrored in the Y axis to (-4, -2).
    map.Multiply(scale);

    Circle2dFeature circle(TqGePnt2d(2, 0), 1.5);
    ASSERT_TRUE(circle.Transform(map));
    ExpectPoint(circle.GetCenterPoint(), -4, -2);
    EXPECT_NEAR(circle.GetRadius(), 4.5, kTol);

    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(TqGePnt2d(2, 0));
    ellipse.SetRadius(2, 1);
    ellipse.SetAngle(30);
    const Ellipse2dFeature before = ellipse;
    ASSERT_TRUE(ellipse.Transform(map));
    EXPECT_NEAR(ellipse.GetMajorRadius(), 6, kTol);
    EXPECT_NEAR(ellipse.GetMinorRadius(), 3, kTol);
    // Mirroring in the Y axis turns an axis at 30 degrees to 180 - 30 = 150. The scale changes the
    // radii, 2 and 1 to 6 and 3, but not the angle.
    EXPECT_NEAR(ellipse.GetAngle(), 150, 1e-9);
    for (const double u : {0.0, 70.0, 200.0}) {
        const TqGePnt2d expected = map.Transform(before.GetPoint(u));
        // A mirrored ellipse is traced the other way round.
        ExpectPoint(ellipse.GetPoint(-u), expected.X(), expected.Y());
    }
}

TEST(ShapeFeatureTransform, UnevenScaleIsRefusedByCircularKinds) {
    TqGeGTrsf2d uneven;
    // Three of these maps would not leave a circle a circle. The fourth keeps the shape but takes
    // the radius 3 to 3e15, beyond the limit of the radius setters.
    uneven.SetScale(TqGePnt2d(0, 0), 2, 1);
    const TqGeGTrsf2d shear(1, 0.5, 0, 0, 1, 0);
    const TqGeGTrsf2d singular(0, 0, 1, 0, 0, 1);
    TqGeGTrsf2d tooLarge;
    tooLarge.SetScale(TqGePnt2d(0, 0), 1e15);
    const auto expectRefused = [](int kind, const TqGeGTrsf2d& map) {
        const auto feature = MakeSample(kind);
        const auto before = feature->Clone();
        EXPECT_FALSE(feature->Transform(map)) << kind;
        // Uses tolerance 0, since a refused map must leave the feature exactly as it was and not
        // half transformed.
        EXPECT_TRUE(feature->IsEqual(*before, 0.0)) << kind;
    };
    for (const int kind : {kFeatureCircle, kFeatureArc}) {
        for (const TqGeGTrsf2d& map : {uneven, shear, singular, tooLarge}) {
            expectRefused(kind, map);
        }
    }
    // An ellipse stays an ellipse under any regular map.
    for (const int kind : {kFeatureEllipse, kFeatureEllipseArc}) {
        for (const TqGeGTrsf2d& map : {singular, tooLarge}) {
            expectRefused(kind, map);
        }
        EXPECT_TRUE(MakeSample(kind)->Transform(uneven)) << kind;
        EXPECT_TRUE(MakeSample(kind)->Transform(shear)) << kind;
    }
    // The point-set kinds take any affine map.
    for (const int kind : {kFeatureLine, kFeaturePolyline, kFeatureBSplineCurve,
                           kFeatureInfiniteLine, kFeatureSemiInfiniteLine, kFeaturePointMarker}) {
        const auto feature = MakeSample(kind);
        // Both maps are applied to the same feature in turn, and here just their acceptance is
        // checked. PointKindsMapTheirPoints compares where points end up.
        EXPECT_TRUE(feature->Transform(uneven)) << kind;
        EXPECT_TRUE(feature->Transform(shear)) << kind;
    }
}

TEST(ShapeFeatureTransform, EllipticKindsFollowAnyRegularMap) {
    TqGeGTrsf2d uneven;
    uneven.SetScale(TqGePnt2d(1, -2), 3, 0.5);
    TqGeGTrsf2d turn;
    turn.SetRotation(TqGePnt2d(0, 0), 1.1);
    TqGeGTrsf2d turnedUneven = uneven;
    // PreMultiply puts the turn after the uneven scale, so the stretched directions no longer lie
    // along X and Y.
    turnedUneven.PreMultiply(turn);
    TqGeGTrsf2d mirroredUneven;
    mirroredUneven.SetScale(TqGePnt2d(0, 0), -2, 1);
    // The sign of the determinant decides whether a map mirrors. The first shear has 1 * 1 - 0.7 *
    // 0.2 = 0.86 and keeps the direction; the last has 0.3 * -0.5 - 2 * 1 = -2.15 and reverses it.
    const std::pair<const char*, TqGeGTrsf2d> maps[] = {
        {"uneven", uneven},
        {"turned uneven", turnedUneven},
        {"mirrored uneven", mirroredUneven},
        {"shear", TqGeGTrsf2d(1, 0.7, 2, 0.2, 1, -1)},
        {"mirroring shear", TqGeGTrsf2d(0.3, 2, 0, 1, -0.5, 4)}};
    for (const auto& [name, map] : maps) {
        // Full ellipse: every point lands on the mapped ellipse, and the
        // radii come out in their roles.
        const auto ellipse = MakeSample(kFeatureEllipse);
        const auto& source = static_cast<const Ellipse2dFeature&>(*ellipse);
        Ellipse2dFeature mapped = source;
        ASSERT_TRUE(mapped.Transform(map)) << name;
        // An uneven map can stretch the old minor axis past the old major one, so the larger
        // radius has to be chosen anew and not carried over.
        EXPECT_GE(mapped.GetMajorRadius(), mapped.GetMinorRadius()) << name;
        ExpectPoint(mapped.GetCenterPoint(), map.Transform(source.GetCenterPoint()).X(),
                    map.Transform(source.GetCenterPoint()).Y());
        for (const double u : {0.0, 50.0, 130.0, 275.0}) {
            const TqGePnt2d point = map.Transform(source.GetPoint(u));
            // The point's own eccentric angle on the new ellipse.
            const TqGeVec2d offset = point - mapped.GetCenterPoint();
            // The offset is turned back into the ellipse's own axes and divided by the radii,
            // which brings a point of the ellipse to distance 1 from the origin. Which eccentric
            // angle the point receives is not compared, because an uneven map generally moves the
            // axes to other points.
            const double rotation = mapped.GetAngle() * TqGe::kDegToRad;
            const double x = offset.X() * std::cos(rotation) + offset.Y() * std::sin(rotation);
            const double y = -offset.X() * std::sin(rotation) + offset.Y() * std::cos(rotation);
            EXPECT_NEAR(std::hypot(x / mapped.GetMajorRadius(), y / mapped.GetMinorRadius()), 1.0,
                        1e-12)
                << name << " " << u;
        }

        // Elliptic arc: the ends and the middle follow their points, and the
        // direction turns exactly when the map mirrors.
        for (const int direction : {kArcCounterClockwise, kArcClockwise}) {
            const EllipseArc2dFeature arc =
                MakeEllipseArc(TqGePnt2d(-1, 2), 5, 2, 35, 300, 100, direction);
            EllipseArc2dFeature mappedArc = arc;
            ASSERT_TRUE(mappedArc.Transform(map)) << name;
            const TqGePnt2d start = map.Transform(arc.GetStartPoint());
            const TqGePnt2d end = map.Transform(arc.GetEndPoint());
            // The halfway point in eccentric angle stays halfway under any regular affine map, so
            // it can be mapped directly even when the radii change unevenly.
            const TqGePnt2d mid = map.Transform(
                arc.GetPoint(MidAngle(arc.GetStartAngle(), arc.GetEndAngle(), direction)));
            ExpectPoint(mappedArc.GetStartPoint(), start.X(), start.Y());
            ExpectPoint(mappedArc.GetEndPoint(), end.X(), end.Y());
            ExpectPoint(
                mappedArc.GetPoint(MidAngle(mappedArc.GetStartAngle(), mappedArc.GetEndAngle(),
                                            mappedArc.GetDirection())),
                mid.X(), mid.Y());
            EXPECT_EQ(mappedArc.GetDirection() != direction, map.IsNegative()) << name;
        }
    }
}

TEST(ShapeFeatureTransform, PointKindsMapTheirPoints) {
    TqGeGTrsf2d map;
    map.SetScale(TqGePnt2d(0, 0), 2, 1);
    TqGeGTrsf2d turn;
    turn.SetRotation(TqGePnt2d(0, 0), TqGe::kHalfPi);
    // The turn comes after the scale: (x, y) becomes (2x, y) and then (-y, 2x). The sample line's
    // end (5, 7) therefore lands on (-7, 10).
    map.PreMultiply(turn);

    for (const int kind : {kFeatureLine, kFeaturePolyline, kFeatureBSplineCurve}) {
        const auto feature = MakeSample(kind);
        TqArrayOfGePnt2d before;
        feature->GetFeaturePoints(before);
        ASSERT_TRUE(feature->Transform(map));
        TqArrayOfGePnt2d after;
        feature->GetFeaturePoints(after);
        ASSERT_EQ(after.Length(), before.Length());
        for (int i = 0; i < before.Length(); ++i) {
            ExpectPoint(after[i], -before[i].Y(), 2 * before[i].X());
        }
    }

    InfiniteLine2dFeature line(TqGePnt2d(1, 1), TqGeDir2d(1, 1));
    ASSERT_TRUE(line.Transform(map));
    ExpectPoint(line.GetPoint(), -1, 2);
    // The direction goes through the same map and is brought back to length one: (1, 1) becomes
    // (-1, 2), whose length is sqrt(5).
    ExpectPoint(TqGePnt2d(line.GetDirection().XY()), -1 / std::sqrt(5.0), 2 / std::sqrt(5.0));
    SemiInfiniteLine2dFeature ray(TqGePnt2d(0, 3), TqGeDir2d(0, -1));
    // This map sets each Y to 0 and so leaves the downward ray no direction. It is refused and the
    // start point stays at (0, 3).
    EXPECT_FALSE(ray.Transform(TqGeGTrsf2d(1, 0, 0, 0, 0, 0)));
    ExpectPoint(ray.GetPoint(), 0, 3, 0);

    Line2dFeature collapsing;
    // Both ends have X = 0, so the flattening map would drop them on the same point. The line
    // refuses it and keeps its old end.
    collapsing.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(0, 1));
    EXPECT_FALSE(collapsing.Transform(TqGeGTrsf2d(1, 0, 0, 0, 0, 0)));
    ExpectPoint(collapsing.GetEndPoint(), 0, 1, 0);
}

TEST(ShapeFeatureTransform, PointMarkerTurnsAndScalesItsSize) {
    PointMarker2dFeature marker(TqGePnt2d(2, 0));
    marker.SetSize(3);
    marker.SetAngle(10);
    TqGeGTrsf2d turn;
    turn.SetRotation(TqGePnt2d(0, 0), TqGe::kHalfPi);
    // The second argument scales the marker's size, 3 * 0.5 = 1.5, while the map turns its angle
    // from 10 to 100 and moves the point.
    ASSERT_TRUE(marker.Transform(turn, 0.5));
    ExpectPoint(marker.GetPoint(), 0, 2);
    EXPECT_NEAR(marker.GetAngle(), 100, 1e-9);
    EXPECT_DOUBLE_EQ(marker.GetSize(), 1.5);

    TqGeGTrsf2d mirror;
    mirror.SetMirror(TqGePnt2d(0, 0), TqGeDir2d(1, 0));
    ASSERT_TRUE(marker.Transform(mirror));
    // Mirroring in the X axis changes 100 to -100, stored as 260. Without a size factor the size
    // stays 1.5.
    EXPECT_NEAR(marker.GetAngle(), 260, 1e-9);
    EXPECT_DOUBLE_EQ(marker.GetSize(), 1.5);
}

TEST(ShapeFeatureMarker, RefusedValuesAreKept) {
    PointMarker2dFeature marker;
    EXPECT_EQ(marker.SetMarkerType(9), 1);
    // 9 is the highest type taken. 10 and -1 are refused, and the 9 stored before is kept.
    EXPECT_EQ(marker.SetMarkerType(10), 0);
    EXPECT_EQ(marker.SetMarkerType(-1), 0);
    EXPECT_EQ(marker.GetMarkerType(), 9);
    EXPECT_EQ(marker.SetSize(0.1), 1);
    EXPECT_EQ(marker.SetSize(0.0), 0);
    EXPECT_EQ(marker.SetSize(-2.0), 0);
    EXPECT_DOUBLE_EQ(marker.GetSize(), 0.1);
    EXPECT_FALSE(marker.IsVirtual());
    // One NaN coordinate is enough for the point to be refused.
    EXPECT_EQ(marker.SetPoint(TqGePnt2d(std::nan(""), 0)), 0);
}

TEST(ShapeFeatureBSpline, DegreeIsClampedToThePointCount) {
    BSplineCurve2dFeature spline;
    EXPECT_EQ(spline.SetPointArray({{0, 0}}), 0);
    ASSERT_EQ(spline.SetPointArray({{0, 0}, {1, 2}, {3, 0}}), 1);
    // The degree asked for and the degree in use are kept apart. A new spline asks for 3, but
    // three points allow no more than 2.
    EXPECT_EQ(spline.GetRequestedDegree(), 3);
    EXPECT_EQ(spline.GetDegree(), 2);
    // Degrees outside 1 to 3 are refused outright, unlike a degree that is merely too high for the
    // present points.
    EXPECT_EQ(spline.SetDegree(4), 0);
    EXPECT_EQ(spline.SetDegree(0), 0);
    EXPECT_EQ(spline.SetDegree(1), 1);
    EXPECT_EQ(spline.GetDegree(), 1);
    ASSERT_EQ(spline.SetPointArray({{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, 1}}), 1);
    // Five points would allow degree 3, but the 1 asked for earlier still holds after the new
    // array.
    EXPECT_EQ(spline.GetDegree(), 1);
    spline.SetDegree(3);
    EXPECT_EQ(spline.GetDegree(), 3);
    EXPECT_EQ(spline.SetPoint(5, TqGePnt2d(0, 0)), 0);
    EXPECT_EQ(spline.SetPoint(4, TqGePnt2d(7, 1)), 1);
    ExpectPoint(spline.GetPoint(4), 7, 1, 0);
}

TEST(ShapeFeatureBSpline, UniformKnotsMakeAValidCurve) {
    for (const bool closed : {false, true}) {
        // Small counts matter here: two points force degree 1 and three allow at most 2, and the
        // curve must still be valid, closed or open.
        for (const int count : {2, 3, 4, 6}) {
            BSplineCurve2dFeature spline;
            TqArrayOfGePnt2d points;
            for (int i = 0; i < count; ++i) {
                // Zigzags between Y = 0 and Y = 2, so neighbouring control points never coincide.
                points.Add(TqGePnt2d(i, (i % 2) * 2.0));
            }
            ASSERT_EQ(spline.SetPointArray(points), 1);
            spline.SetClosed(closed);
            TqGeBSplineCurve2d curve;
            ASSERT_TRUE(spline.GetCurve(curve)) << closed << " " << count;
            EXPECT_EQ(curve.GetDegree(), spline.GetDegree());
            EXPECT_EQ(curve.IsPeriodic(), closed);
            if (!closed) {
                // Clamped: the curve starts and ends on its end control points.
                const TqGePnt2d first = curve.Value(curve.FirstParameter());
                const TqGePnt2d last = curve.Value(curve.LastParameter());
                ExpectPoint(first, 0, 0);
                ExpectPoint(last, points.Last().X(), points.Last().Y());
            }
        }
    }
    std::vector<double> knots;
    std::vector<int> multiplicities;
    // Without points there are no knots to derive: the call returns false and leaves the vector
    // empty.
    EXPECT_FALSE(BSplineCurve2dFeature().GetKnots(knots, multiplicities));
    EXPECT_TRUE(knots.empty());
}

TEST(ShapeFeatureBSpline, StoredKnotsAreCheckedAndDroppedWhenTheyNoLongerFit) {
    BSplineCurve2dFeature spline;
    ASSERT_EQ(spline.SetPointArray({{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, 1}}), 1);
    ASSERT_EQ(spline.GetDegree(), 3);
    // The multiplicities must add up to points plus degree plus one, here 5 + 3 + 1 = 9. The first
    // set adds up to 10 and is refused; the second has the right sum, but its knots do not rise.
    EXPECT_EQ(spline.SetKnots({0, 1, 2}, {4, 2, 4}), 0);
    EXPECT_EQ(spline.SetKnots({0, 2, 1}, {4, 1, 4}), 0);
    ASSERT_EQ(spline.SetKnots({0, 0.3, 2}, {4, 1, 4}), 1);
    std::vector<double> knots;
    std::vector<int> multiplicities;
    ASSERT_TRUE(spline.GetKnots(knots, multiplicities));
    EXPECT_EQ(knots, (std::vector<double>{0, 0.3, 2}));

    // Same count: the knots stay; the copy and the comparison see them.
    ASSERT_EQ(spline.SetPointArray({{0, 1}, {1, 2}, {3, 2}, {4, 0}, {6, 1}}), 1);
    EXPECT_TRUE(spline.HasKnots());
    const auto copy = spline.CopyObject();
    EXPECT_TRUE(copy->IsEqual(spline));
    // Has the same points and degree as the spline, so a difference found by IsEqual can come from
    // the knots alone.
    BSplineCurve2dFeature uniform = spline;
    uniform.ClearKnots();
    EXPECT_FALSE(uniform.IsEqual(spline));

    // Four points need multiplicities adding up to 4 + 3 + 1 = 8, and the stored ones add up to 9,
    // so they are dropped.
    ASSERT_EQ(spline.SetPointArray({{0, 1}, {1, 2}, {3, 2}, {4, 0}}), 1);
    EXPECT_FALSE(spline.HasKnots());
    ASSERT_EQ(spline.SetKnots({0, 1}, {4, 4}), 1);
    // Closing drops the knots as well, although the number of points is unchanged. The curve can
    // still be built below without stored ones.
    spline.SetClosed(true);
    EXPECT_FALSE(spline.HasKnots());
    TqGeBSplineCurve2d curve;
    EXPECT_TRUE(spline.GetCurve(curve));
}
