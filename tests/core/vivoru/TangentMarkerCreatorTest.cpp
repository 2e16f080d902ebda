// Tangent lines to curves and the markers at crossings and division points,
// against solutions known in closed form.

#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using FC = FeatureCreator;

constexpr double kTangentTol = 1e-7;

void ExpectLine(const std::unique_ptr<Line2dFeature>& line, const TqGePnt2d& start,
                const TqGePnt2d& end, const char* name) {
    ASSERT_NE(line, nullptr) << name;
    TqGePnt2d a;
    TqGePnt2d b;
    line->GetPoint(a, b);
    EXPECT_LT(a.Distance(start), kTangentTol) << name << ": start " << a.X() << ", " << a.Y();
    EXPECT_LT(b.Distance(end), kTangentTol) << name << ": end " << b.X() << ", " << b.Y();
}

std::vector<TqGePnt2d> MarkerPoints(const Feature2dList& list) {
    std::vector<TqGePnt2d> points;
    for (int i = 0; i < list.GetFeatureSize(); ++i) {
        const auto* marker = dynamic_cast<const PointMarker2dFeature*>(list[i]);
        EXPECT_NE(marker, nullptr);
        if (marker != nullptr) {
            points.push_back(marker->GetPoint());
        }
    }
    return points;
}

void ExpectPoints(const std::vector<TqGePnt2d>& actual, const std::vector<TqGePnt2d>& expected,
                  const char* name) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_LT(actual[i].Distance(expected[i]), kTangentTol)
            << name << " #" << i << ": " << actual[i].X() << ", " << actual[i].Y();
    }
}

Line2dFeature MakeLine(const TqGePnt2d& start, const TqGePnt2d& end) {
    Line2dFeature line;
    line.SetPoint(start, end);
    return line;
}

Ellipse2dFeature MakeEllipse(const TqGePnt2d& centre, double major, double minor) {
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(centre);
    ellipse.SetRadius(major, minor);
    return ellipse;
}

// Seen from (0, 0) the circle of radius 5 about (10, 0) is touched at 60°
// either side of the line to the centre; an ellipse x²/16 + y²/4 = 1 seen
// from (0, 4) along its polar y = 1.
TEST(TangentLineCreator, FromAPointTheTouchNearestThePick) {
    const Circle2dFeature circle(TqGePnt2d(10, 0), 5);
    const double h = 5 * std::sin(std::numbers::pi / 3);
    Arc2dFeature lowerHalf;
    lowerHalf.SetCenterPoint(TqGePnt2d(10, 0));
    lowerHalf.SetRadius(5);
    lowerHalf.SetAngle(180, 360);
    const Ellipse2dFeature ellipse = MakeEllipse(TqGePnt2d(0, 0), 4, 2);
    const double ex = 4 * std::sqrt(0.75);
    ExpectLine(FC::CreateTangentLineFeature({0, 0}, &circle, {8, 5}), {0, 0}, {7.5, h}, "upper");
    ExpectLine(FC::CreateTangentLineFeature({0, 0}, &circle, {8, -5}), {0, 0}, {7.5, -h}, "lower");
    ExpectLine(FC::CreateTangentLineFeature({0, 0}, &lowerHalf, {8, 5}), {0, 0}, {7.5, -h},
               "an arc is touched only on itself");
    ExpectLine(FC::CreateTangentLineFeature({0, 4}, &ellipse, {5, 0}), {0, 4}, {ex, 1},
               "ellipse, right");
    ExpectLine(FC::CreateTangentLineFeature({0, 4}, &ellipse, {-5, 0}), {0, 4}, {-ex, 1},
               "ellipse, left");
    EXPECT_EQ(FC::CreateTangentLineFeature({10, 1}, &circle, {8, 5}), nullptr) << "inside";
    EXPECT_EQ(FC::CreateTangentLineFeature({15, 0}, &circle, {8, 5}), nullptr) << "on it";
    const Line2dFeature line = MakeLine({0, 5}, {10, 5});
    EXPECT_EQ(FC::CreateTangentLineFeature({0, 0}, &line, {5, 5}), nullptr) << "straight";
    EXPECT_EQ(FC::CreateTangentLineFeature({0, 0}, nullptr, {5, 5}), nullptr);
}

// The tangent at the point nearest to the given one, running to the foot of
// the end point on it, on a circle and on a spline whose top is (0, 2).
TEST(TangentLineCreator, AtAPointOfTheCurveToTheFootOfTheEnd) {
    const Circle2dFeature circle(TqGePnt2d(0, 0), 5);
    BSplineCurve2dFeature spline;
    spline.SetPointArray({TqGePnt2d(-2, 0), TqGePnt2d(0, 4), TqGePnt2d(2, 0)});
    spline.SetDegree(2);
    ExpectLine(FC::CreateTangentLineFeature(&circle, {0, 7}, {10, 20}), {0, 5}, {10, 5}, "top");
    ExpectLine(FC::CreateTangentLineFeature(&circle, {-1, 0}, {-5, -8}), {-5, 0}, {-5, -8}, "left");
    ExpectLine(FC::CreateTangentLineFeature(&spline, {0, 3}, {5, 9}), {0, 2}, {5, 2}, "spline");
    EXPECT_EQ(FC::CreateTangentLineFeature(&circle, {0, 7}, {0, 20}), nullptr)
        << "the end's foot is the touch point";
}

// Two circles of radius 2 ten apart have two outer tangents (y = ±2) and two
// inner ones crossing at (5, 0); the picks choose among the four. Two equal
// ellipses side by side share the outer tangent along their tops.
TEST(TangentLineCreator, TwoCurvesTheTangentNearestBothPicks) {
    const Circle2dFeature left(TqGePnt2d(0, 0), 2);
    const Circle2dFeature right(TqGePnt2d(10, 0), 2);
    const double ix = 2 * 2.0 / 5;
    const double iy = 2 * std::sqrt(1 - 0.16);
    ExpectLine(FC::CreateTangentLineFeature(&left, {0, 3}, &right, {10, 3}), {0, 2}, {10, 2},
               "outer, upper");
    ExpectLine(FC::CreateTangentLineFeature(&left, {0, -3}, &right, {10, -3}), {0, -2}, {10, -2},
               "outer, lower");
    ExpectLine(FC::CreateTangentLineFeature(&left, {0, 3}, &right, {10, -3}), {ix, iy},
               {10 - ix, -iy}, "inner, down");
    ExpectLine(FC::CreateTangentLineFeature(&right, {10, 3}, &left, {0, -3}), {10 - ix, iy},
               {ix, -iy}, "inner, the second first");

    const Ellipse2dFeature a = MakeEllipse(TqGePnt2d(0, 0), 4, 2);
    const Ellipse2dFeature b = MakeEllipse(TqGePnt2d(20, 0), 4, 2);
    ExpectLine(FC::CreateTangentLineFeature(&a, {0, 3}, &b, {20, 3}), {0, 2}, {20, 2}, "ellipses");
    // An ellipse and a circle: the line is perpendicular to the circle's
    // radius and to the ellipse's normal at its touch points.
    const std::unique_ptr<Line2dFeature> mixed =
        FC::CreateTangentLineFeature(&a, {0, 3}, &right, {10, 3});
    ASSERT_NE(mixed, nullptr);
    TqGePnt2d onEllipse;
    TqGePnt2d onCircle;
    mixed->GetPoint(onEllipse, onCircle);
    const TqGeVec2d along = (onCircle - onEllipse) * (1.0 / onCircle.Distance(onEllipse));
    EXPECT_GT(onEllipse.Y(), 0.0);
    EXPECT_GT(onCircle.Y(), 0.0);
    EXPECT_NEAR(onCircle.Distance(TqGePnt2d(10, 0)), 2.0, kTangentTol);
    EXPECT_NEAR((onCircle - TqGePnt2d(10, 0)).Dot(along), 0.0, kTangentTol);
    EXPECT_NEAR(onEllipse.X() * onEllipse.X() / 16 + onEllipse.Y() * onEllipse.Y() / 4, 1.0,
                kTangentTol);
    EXPECT_NEAR(TqGeVec2d(onEllipse.X() / 16, onEllipse.Y() / 4).Dot(along), 0.0, kTangentTol);

    const Circle2dFeature inner(TqGePnt2d(0, 0), 1);
    EXPECT_EQ(FC::CreateTangentLineFeature(&left, {0, 3}, &inner, {0, 1}), nullptr)
        << "one inside the other";
    const Line2dFeature line = MakeLine({0, 5}, {10, 5});
    EXPECT_EQ(FC::CreateTangentLineFeature(&left, {0, 3}, &line, {5, 5}), nullptr);
}

// Crossings of two curves in order along the first; a curve with itself
// gives its own crossings: a bow-tie polyline at its waist, a looping cubic
// (symmetric about x = 5) at (5, 3); closed or simple curves none.
TEST(IntersectionMarkerCreator, MarkersAtTheCrossingsOfTwoCurvesOrOfOne) {
    Feature2dList list;
    const Circle2dFeature a(TqGePnt2d(0, 0), 5);
    const Circle2dFeature b(TqGePnt2d(6, 0), 5);
    const Line2dFeature across = MakeLine({-10, 1}, {10, 1});
    const Line2dFeature away = MakeLine({-10, 9}, {10, 9});
    const double x = std::sqrt(24.0);
    ASSERT_TRUE(FC::CreateIntersectionPointMarkerFeature(&a, &b, list));
    EXPECT_EQ(list.GetFeatureSize(), 2);
    ASSERT_TRUE(FC::CreateIntersectionPointMarkerFeature(&across, &a, list));
    ExpectPoints(MarkerPoints(list), {{-x, 1}, {x, 1}}, "line and circle");
    ASSERT_TRUE(FC::CreateIntersectionPointMarkerFeature(&away, &a, list));
    EXPECT_TRUE(list.IsEmpty()) << "no crossing, the old markers gone";

    Polyline2dFeature bowTie;
    bowTie.SetPointArray({TqGePnt2d(0, 0), TqGePnt2d(10, 10), TqGePnt2d(10, 0), TqGePnt2d(0, 10)});
    Polyline2dFeature square;
    square.SetPointArray(
        {TqGePnt2d(0, 0), TqGePnt2d(10, 0), TqGePnt2d(10, 10), TqGePnt2d(0, 10), TqGePnt2d(0, 0)});
    BSplineCurve2dFeature loop;
    loop.SetPointArray({TqGePnt2d(0, 0), TqGePnt2d(20, 10), TqGePnt2d(-10, 10), TqGePnt2d(10, 0)});
    loop.SetDegree(3);
    ASSERT_TRUE(FC::CreateIntersectionPointMarkerFeature(&bowTie, list));
    ExpectPoints(MarkerPoints(list), {{5, 5}}, "bow-tie");
    ASSERT_TRUE(FC::CreateIntersectionPointMarkerFeature(&loop, list));
    ExpectPoints(MarkerPoints(list), {{5, 3}}, "loop");
    ASSERT_TRUE(FC::CreateIntersectionPointMarkerFeature(&square, list));
    EXPECT_TRUE(list.IsEmpty()) << "a closed polyline does not cross where it closes";
    ASSERT_TRUE(FC::CreateIntersectionPointMarkerFeature(&a, list));
    EXPECT_TRUE(list.IsEmpty());

    const PointMarker2dFeature marker;
    EXPECT_FALSE(FC::CreateIntersectionPointMarkerFeature(&marker, &a, list));
    EXPECT_FALSE(FC::CreateIntersectionPointMarkerFeature(nullptr, list));
}

// Division points lie between the ends: count - 1 of them for a count, one
// per pitch before the end for a pitch. A count of 0 (which would divide by
// zero) and every other input that divides nothing is refused.
TEST(DivisionMarkerCreator, MarkersBetweenTheEndsByCountOrPitch) {
    struct Case {
        const char* name;
        TqGePnt2d end;
        int mode;
        double value;
        std::vector<TqGePnt2d> expected;
    };
    const Case cases[] = {
        {"count 4", {8, 0}, FC::kDivideByCount, 4, {{2, 0}, {4, 0}, {6, 0}}},
        {"count 2, slanted", {6, 8}, FC::kDivideByCount, 2, {{3, 4}}},
        {"count 1", {8, 0}, FC::kDivideByCount, 1, {}},
        {"pitch 3", {10, 0}, FC::kDivideByPitch, 3, {{3, 0}, {6, 0}, {9, 0}}},
        {"pitch 2.5, even", {10, 0}, FC::kDivideByPitch, 2.5, {{2.5, 0}, {5, 0}, {7.5, 0}}},
        {"pitch along a slant", {6, 8}, FC::kDivideByPitch, 4, {{2.4, 3.2}, {4.8, 6.4}}},
        {"pitch beyond the end", {10, 0}, FC::kDivideByPitch, 20, {}},
    };
    Feature2dList list;
    for (const Case& c : cases) {
        ASSERT_TRUE(FC::CreateDivisionPointMarkerFeature({0, 0}, c.end, c.mode, c.value, list))
            << c.name;
        ExpectPoints(MarkerPoints(list), c.expected, c.name);
    }
    struct Refused {
        const char* name;
        TqGePnt2d end;
        int mode;
        double value;
    };
    const Refused refused[] = {
        {"count 0", {8, 0}, FC::kDivideByCount, 0},
        {"negative count", {8, 0}, FC::kDivideByCount, -3},
        {"fraction", {8, 0}, FC::kDivideByCount, 2.5},
        {"too many", {8, 0}, FC::kDivideByCount, FC::kMaxDivisionPoints + 2.0},
        {"pitch 0", {8, 0}, FC::kDivideByPitch, 0},
        {"negative pitch", {8, 0}, FC::kDivideByPitch, -1},
        {"tiny pitch", {8, 0}, FC::kDivideByPitch, 1e-9},
        {"coincident ends", {0, 0}, FC::kDivideByCount, 4},
        {"other mode", {8, 0}, 2, 4},
        {"not finite", {8, 0}, FC::kDivideByPitch, std::nan("")},
    };
    for (const Refused& r : refused) {
        list.AddFeature(std::make_unique<PointMarker2dFeature>());
        EXPECT_FALSE(FC::CreateDivisionPointMarkerFeature({0, 0}, r.end, r.mode, r.value, list))
            << r.name;
        EXPECT_TRUE(list.IsEmpty()) << r.name;
    }
}

}  // namespace
