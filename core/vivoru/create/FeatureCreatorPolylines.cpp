/*
 * Builds closed polylines for rectangles and regular polygons. Each creator checks its sizes
 * first, so that no side shrinks to a point, and then works out the vertices. The regular polygons
 * are all reduced to a centre, a vertex radius and a start angle for MakeRegularPolygon, which
 * like the rectangles ends in MakeClosed. Values that cannot be used give null.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/Conic2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"

#include <cmath>

namespace {

using TqGe::kPointTol;

// The closed polyline through the vertices (the first repeated at the end).
std::unique_ptr<Polyline2dFeature> MakeClosed(TqArrayOfGePnt2d vertices) {
    for (const TqGePnt2d& vertex : vertices) {
        if (!vertex.IsFinite()) {
            return nullptr;
        }
    }
    vertices.Add(vertices.First());
    auto polyline = std::make_unique<Polyline2dFeature>();
    if (polyline->SetPointArray(vertices) == 0) {
        return nullptr;
    }
    return polyline;
}

// A side must be longer than the point tolerance, or neighbouring vertices
// would be one point.
bool IsSideLength(double length) {
    // The comparison also turns away zero and negative lengths, which is how the polygon creators
    // reject a radius of zero or less.
    return std::isfinite(length) && length > kPointTol;
}

// The regular polygon about centre with the given vertex radius, the first
// vertex at startRadians, counter-clockwise.
std::unique_ptr<Polyline2dFeature> MakeRegularPolygon(int sides, const TqGePnt2d& centre,
                                                      double vertexRadius, double startRadians) {
    // Callers must have checked the side count, since the step is divided by it. The start angle
    // is tested here, so the creators need not test their degrees.
    if (!centre.IsFinite() || !Conic2dFeature::IsValidRadius(vertexRadius) ||
        !std::isfinite(startRadians)) {
        return nullptr;
    }
    TqArrayOfGePnt2d vertices;
    vertices.Reserve(sides + 1);
    const double step = TqGe::kTwoPi / sides;
    for (int k = 0; k < sides; ++k) {
        const double angle = startRadians + step * k;
        vertices.Add(centre + TqGeVec2d(std::cos(angle), std::sin(angle)) * vertexRadius);
    }
    return MakeClosed(std::move(vertices));
}

bool IsSideCount(int sides) {
    return sides >= FeatureCreator::kMinPolygonSides && sides <= FeatureCreator::kMaxPolygonSides;
}

}  // namespace

std::unique_ptr<Polyline2dFeature> FeatureCreator::CreatePolylineFeature(const TqGePnt2d& corner1,
                                                                         const TqGePnt2d& corner2) {
    if (!IsSideLength(std::fabs(corner2.X() - corner1.X())) ||
        !IsSideLength(std::fabs(corner2.Y() - corner1.Y()))) {
        return nullptr;
    }
    // The corners go round by way of corner2's X first, so the turning sense depends on the input:
    // (0, 0) to (4, 2) runs counter-clockwise, (0, 0) to (-4, 2) clockwise.
    return MakeClosed({corner1, TqGePnt2d(corner2.X(), corner1.Y()), corner2,
                       TqGePnt2d(corner1.X(), corner2.Y())});
}

std::unique_ptr<Polyline2dFeature> FeatureCreator::CreateRectanglePolylineFeature(
    double width, double height, double degrees, int alignment, const TqGePnt2d& point) {
    if (!IsSideLength(width) || !IsSideLength(height) || !std::isfinite(degrees) || alignment < 0 ||
        alignment > 8 || !point.IsFinite()) {
        return nullptr;
    }
    // Alignments run left to right, then bottom to top, in thirds.
    const double anchorX = width * (alignment % 3) / 2.0;
    const double anchorY = height * (alignment / 3) / 2.0;
    const double radians = degrees * TqGe::kDegToRad;
    const TqGeVec2d along(std::cos(radians), std::sin(radians));
    const TqGeVec2d across(-along.Y(), along.X());
    const auto place = [&](double x, double y) {
        return point + along * (x - anchorX) + across * (y - anchorY);
    };
    return MakeClosed(
        {place(0.0, 0.0), place(width, 0.0), place(width, height), place(0.0, height)});
}

std::unique_ptr<Polyline2dFeature> FeatureCreator::CreateInscribedPolygonPolylineFeature(
    int sides, const TqGePnt2d& centre, double radius, double degrees) {
    // The side of a polygon with its vertices on the circle is 2r sin(pi / n): six sides and
    // radius 10 give a side of 10.
    if (!IsSideCount(sides) || !IsSideLength(2.0 * radius * std::sin(TqGe::kPi / sides))) {
        return nullptr;
    }
    return MakeRegularPolygon(sides, centre, radius, degrees * TqGe::kDegToRad);
}

std::unique_ptr<Polyline2dFeature> FeatureCreator::CreateCircumscribedPolygonPolylineFeature(
    int sides, const TqGePnt2d& centre, double radius, double degrees) {
    if (!IsSideCount(sides) || !IsSideLength(2.0 * radius * std::tan(TqGe::kPi / sides))) {
        return nullptr;
    }
    // The circle touches each side in its middle, half a step past a vertex.
    const double half = TqGe::kPi / sides;
    // For six sides and radius 10, the vertices lie 10 / cos(30°), about 11.55, from the centre.
    // With degrees 0 the first vertex is at -30 and the next at 30, so the first side touches the
    // circle at 0.
    return MakeRegularPolygon(sides, centre, radius / std::cos(half),
                              degrees * TqGe::kDegToRad - half);
}

std::unique_ptr<Polyline2dFeature> FeatureCreator::CreateOneSidePolygonPolylineFeature(
    int sides, const TqGePnt2d& centre, double sideLength, double degrees) {
    if (!IsSideCount(sides) || !IsSideLength(sideLength)) {
        return nullptr;
    }
    // Solves the side formula for the radius: six sides of length 10 give 10 / (2 * 0.5) = 10.
    return MakeRegularPolygon(sides, centre, sideLength / (2.0 * std::sin(TqGe::kPi / sides)),
                              degrees * TqGe::kDegToRad);
}

std::unique_ptr<Polyline2dFeature> FeatureCreator::CreateVertexPolygonPolylineFeature(
    int sides, const TqGePnt2d& first, const TqGePnt2d& second) {
    if (!IsSideCount(sides) || !first.IsFinite() || !second.IsFinite()) {
        return nullptr;
    }
    const TqGeVec2d side = second - first;
    const double length = side.Magnitude();
    // Must come before the division by length below.
    if (!IsSideLength(length)) {
        return nullptr;
    }
    // The centre lies on the side's left, the apothem away from its middle.
    const double half = TqGe::kPi / sides;
    const TqGeVec2d left(-side.Y() / length, side.X() / length);
    // For a square on (0, 0) and (2, 0), left is (0, 1) and the apothem 2 / (2 * tan 45°) = 1, so
    // the centre is (1, 1). Swapping the two points puts the polygon on the other side.
    const TqGePnt2d centre = first.CenterPoint(second) + left * (length / (2.0 * std::tan(half)));
    const TqGeVec2d toFirst = first - centre;
    std::unique_ptr<Polyline2dFeature> polygon = MakeRegularPolygon(
        sides, centre, length / (2.0 * std::sin(half)), std::atan2(toFirst.Y(), toFirst.X()));
    if (!polygon) {
        return nullptr;
    }
    // The given vertices exactly, not as recomputed about the centre.
    TqArrayOfGePnt2d vertices = polygon->GetPointArray();
    // The polygon starts at first and runs counter-clockwise around a centre on the left, so index
    // 1 is second. The closing point must be replaced too, or the ends would differ by rounding.
    vertices.SetAt(0, first);
    vertices.SetAt(1, second);
    vertices.SetAt(vertices.Length() - 1, first);
    if (polygon->SetPointArray(vertices) == 0) {
        return nullptr;
    }
    return polygon;
}
