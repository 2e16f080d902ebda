#include "core/vivoru/tools/MeasureTool.h"

#include <cmath>
#include <limits>

#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointDirectionLine2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

namespace {

bool HasDirection(const TqGeVec2d& vector) {
    return vector.Magnitude() > TqGe::Resolution();
}

// Degrees from the +x axis of a vector long enough to have a direction.
double DirectionDegrees(const TqGeVec2d& vector) {
    return TqGe::CorrectAngle(TqGeDir2d::DX2d().Angle(TqGeDir2d(vector)) / TqGe::kDegToRad);
}

// A feature's straight piece: two distinct points on it.
bool GetLinePoints(const Feature2dBase* feature, int segment, TqGePnt2d& start, TqGePnt2d& end) {
    if (feature == nullptr) {
        return false;
    }
    switch (feature->GetFeatureType()) {
        case kFeatureLine: {
            const auto& line = static_cast<const Line2dFeature&>(*feature);
            start = line.GetStartPoint();
            end = line.GetEndPoint();
            return true;
        }
        case kFeaturePolyline: {
            const auto& polyline = static_cast<const Polyline2dFeature&>(*feature);
            if (segment < 0 || segment + 1 >= polyline.GetPointSize()) {
                return false;
            }
            start = polyline.GetPoint(segment);
            end = polyline.GetPoint(segment + 1);
            return true;
        }
        case kFeatureInfiniteLine:
        case kFeatureSemiInfiniteLine: {
            const auto& line = static_cast<const PointDirectionLine2dFeature&>(*feature);
            start = line.GetPoint();
            end = start.Translated(line.GetDirection().Vec());
            return true;
        }
        default:
            return false;
    }
}

// The line a feature contributes to the angle between two features: its
// straight piece, or an arc's tangent at the point nearest to the pick.
bool GetAngleLine(const Feature2dBase* feature, int segment, const TqGePnt2d& pick,
                  TqGePnt2d& point, TqGeVec2d& direction) {
    if (feature != nullptr && feature->GetFeatureType() == kFeatureArc) {
        const auto& arc = static_cast<const Arc2dFeature&>(*feature);
        const TqGePnt2d& centre = arc.GetCenterPoint();
        TqGeVec2d radial(centre, pick);
        if (!HasDirection(radial)) {
            return false;
        }
        radial.Normalize();
        point = centre.Translated(radial.Multiplied(arc.GetRadius()));
        direction = TqGeVec2d(-radial.Y(), radial.X());
        return true;
    }
    TqGePnt2d end;
    if (!GetLinePoints(feature, segment, point, end)) {
        return false;
    }
    direction = TqGeVec2d(point, end);
    return HasDirection(direction);
}

// The arm of a line from the crossing towards the foot of the pick point;
// the line's own direction when the foot is the crossing.
TqGeVec2d GetArm(const TqGePnt2d& crossing, const TqGeVec2d& direction, const TqGePnt2d& pick) {
    const TqGeVec2d unit = direction.Normalized();
    const TqGeVec2d along(crossing, pick);
    const double offset = along.Dot(unit);
    if (std::fabs(offset) <= TqGe::kPointTol) {
        return unit;
    }
    return offset > 0.0 ? unit : unit.Reversed();
}

// How far a straight feature reaches from the vertex along the unit ray:
// its farthest point there, infinity when it runs on endlessly, and 0 or
// less when it does not reach onto the ray.
double ReachAlongRay(int kind, const TqGePnt2d& start, const TqGePnt2d& end,
                     const TqGePnt2d& vertex, const TqGeVec2d& ray) {
    const double atStart = TqGeVec2d(vertex, start).Dot(ray);
    const double atEnd = TqGeVec2d(vertex, end).Dot(ray);
    switch (kind) {
        case kFeatureInfiniteLine:
            return std::numeric_limits<double>::infinity();
        case kFeatureSemiInfiniteLine:
            return atEnd > atStart ? std::numeric_limits<double>::infinity() : atStart;
        default:
            return std::fmax(atStart, atEnd);
    }
}

// The point on the ray where the dimension meets the feature.
TqGePnt2d RayPoint(int kind, const TqGePnt2d& start, const TqGePnt2d& end,
                   const TqGePnt2d& vertex, const TqGeVec2d& ray, double radius) {
    const double reach = ReachAlongRay(kind, start, end, vertex, ray);
    const double along = reach > TqGe::kPointTol && std::isfinite(reach) ? reach : radius;
    return vertex.Translated(ray.Multiplied(along));
}

// +1 or -1: the ray of a line through the vertex (unit direction) that a
// position off the other line lies towards. A position on the other line
// leaves it open: a line or a segment then takes the side of its pick, an
// endless or half line its own direction.
double RaySide(double coordinate, double distanceFromOtherLine, int kind,
               const TqGePnt2d& vertex, const TqGeVec2d& direction, const TqGePnt2d& pick) {
    if (distanceFromOtherLine > TqGe::kPointTol) {
        return coordinate > 0.0 ? 1.0 : -1.0;
    }
    if (kind != kFeatureInfiniteLine && kind != kFeatureSemiInfiniteLine) {
        const double picked = TqGeVec2d(vertex, pick).Dot(direction);
        if (std::fabs(picked) > TqGe::kPointTol) {
            return picked > 0.0 ? 1.0 : -1.0;
        }
    }
    return 1.0;
}

}  // namespace

double MeasureTool::GetAngle(const TqGePnt2d& p1, const TqGePnt2d& p2) {
    const TqGeVec2d vector(p1, p2);
    return HasDirection(vector) ? DirectionDegrees(vector) : 0.0;
}

double MeasureTool::GetAngle(const TqGePnt2d& vertex, const TqGePnt2d& p1, const TqGePnt2d& p2) {
    const TqGeVec2d arm1(vertex, p1);
    const TqGeVec2d arm2(vertex, p2);
    if (!HasDirection(arm1) || !HasDirection(arm2)) {
        return 0.0;
    }
    return TqGe::CorrectAngle(TqGeDir2d(arm1).Angle(TqGeDir2d(arm2)) / TqGe::kDegToRad);
}

double MeasureTool::GetFeatureLength(const Feature2dBase* feature) {
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(feature);
    if (curve == nullptr || !curve->IsCurveEntity() || !curve->IsDone() ||
        curve->GetEntityType() == kTqGeLine || curve->GetEntityType() == kTqGeRay) {
        return 0.0;
    }
    return TqCurveParam::GetCurveLength(*curve);
}

int MeasureTool::GetFeatureLengthXY(const Feature2dBase* feature, double& dx, double& dy) {
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(feature);
    if (curve == nullptr || !curve->IsCurveEntity() || !curve->IsDone() ||
        curve->GetEntityType() == kTqGeLine || curve->GetEntityType() == kTqGeRay) {
        return 0;
    }
    const TqGePnt2d first = TqCurveParam::GetFirstParamePoint(*curve);
    const TqGePnt2d last = TqCurveParam::GetLastParamePoint(*curve);
    dx = last.X() - first.X();
    dy = last.Y() - first.Y();
    return 1;
}

double MeasureTool::GetFeatureAngle(const Feature2dBase* feature, int segment) {
    if (feature != nullptr && feature->GetFeatureType() == kFeatureArc) {
        const auto& arc = static_cast<const Arc2dFeature&>(*feature);
        const double sweep = arc.GetDirection() == kArcCounterClockwise
                                 ? arc.GetEndAngle() - arc.GetStartAngle()
                                 : arc.GetStartAngle() - arc.GetEndAngle();
        return TqGe::CorrectAngle(sweep);
    }
    if (feature != nullptr && feature->GetFeatureType() == kFeatureText) {
        return TqGe::CorrectAngle(static_cast<const Text2dFeature&>(*feature).GetAngle());
    }
    TqGePnt2d start;
    TqGePnt2d end;
    return GetLinePoints(feature, segment, start, end) ? GetAngle(start, end) : 0.0;
}

int MeasureTool::GetFeatureAngle(const Feature2dBase* feature1, const Feature2dBase* feature2,
                                 const TqGePnt2d& pick1, const TqGePnt2d& pick2, double& angle,
                                 int segment1, int segment2) {
    TqGePnt2d point1;
    TqGePnt2d point2;
    TqGeVec2d direction1;
    TqGeVec2d direction2;
    if (!GetAngleLine(feature1, segment1, pick1, point1, direction1) ||
        !GetAngleLine(feature2, segment2, pick2, point2, direction2)) {
        return 0;
    }
    const TqGeVec2d unit1 = direction1.Normalized();
    const TqGeVec2d unit2 = direction2.Normalized();
    const double cross = unit1.Crossed(unit2);
    if (std::fabs(cross) <= std::sin(TqGe::kAngleTol)) {
        angle = 0.0;
        return 1;
    }
    // point1 + t * unit1 lies on the second line.
    const double t = TqGeVec2d(point1, point2).Crossed(unit2) / cross;
    const TqGePnt2d crossing = point1.Translated(unit1.Multiplied(t));
    const TqGeVec2d arm1 = GetArm(crossing, direction1, pick1);
    const TqGeVec2d arm2 = GetArm(crossing, direction2, pick2);
    angle = std::fabs(arm1.Angle(arm2)) / TqGe::kDegToRad;
    return 1;
}

int MeasureTool::GetLinePointsOfFeatureAndFeature(const Feature2dBase* featureA,
                                                  const Feature2dBase* featureB, TqGePnt2d& startA,
                                                  TqGePnt2d& endA, TqGePnt2d& startB,
                                                  TqGePnt2d& endB, int segmentA, int segmentB) {
    TqGePnt2d points[4];
    if (!GetLinePoints(featureA, segmentA, points[0], points[1]) ||
        !GetLinePoints(featureB, segmentB, points[2], points[3])) {
        return 0;
    }
    startA = points[0];
    endA = points[1];
    startB = points[2];
    endB = points[3];
    return 1;
}

int MeasureTool::GetStartAndEndPointFromTwoLine(const TqGePnt2d& startA, const TqGePnt2d& endA,
                                                int kindA, const TqGePnt2d& startB,
                                                const TqGePnt2d& endB, int kindB,
                                                const TqGePnt2d& pickA, const TqGePnt2d& pickB,
                                                const TqGePnt2d& position, TqGePnt2d& vertex,
                                                TqGePnt2d& first, TqGePnt2d& second) {
    const TqGeVec2d alongA(startA, endA);
    const TqGeVec2d alongB(startB, endB);
    if (!HasDirection(alongA) || !HasDirection(alongB)) {
        return -2;
    }
    const TqGeVec2d unitA = alongA.Normalized();
    const TqGeVec2d unitB = alongB.Normalized();
    const double cross = unitA.Crossed(unitB);
    if (std::fabs(cross) <= std::sin(TqGe::kAngleTol)) {
        return -1;
    }
    const double t = TqGeVec2d(startA, startB).Crossed(unitB) / cross;
    const TqGePnt2d crossing = startA.Translated(unitA.Multiplied(t));
    if (!crossing.IsFinite()) {
        return -1;
    }
    const TqGeVec2d toPosition(crossing, position);
    const double radius = toPosition.Magnitude();
    if (!(radius >= TqGe::kPointTol)) {
        return -3;
    }
    // toPosition = a * unitA + b * unitB; a's sign picks the ray of A, b's
    // the ray of B. |a * cross| is the position's distance from line B.
    const double offB = toPosition.Crossed(unitB);
    const double offA = unitA.Crossed(toPosition);
    const TqGeVec2d rayA =
        unitA.Multiplied(RaySide(offB / cross, std::fabs(offB), kindA, crossing, unitA, pickA));
    const TqGeVec2d rayB =
        unitB.Multiplied(RaySide(offA / cross, std::fabs(offA), kindB, crossing, unitB, pickB));
    const TqGePnt2d onA = RayPoint(kindA, startA, endA, crossing, rayA, radius);
    const TqGePnt2d onB = RayPoint(kindB, startB, endB, crossing, rayB, radius);
    // The dimension measures counter-clockwise from first to second; the
    // angle between the two rays is below 180 degrees.
    const bool fromA = rayA.Crossed(rayB) > 0.0;
    vertex = crossing;
    first = fromA ? onA : onB;
    second = fromA ? onB : onA;
    return 1;
}

double MeasureTool::GetFeatureArea(const Feature2dBase* feature) {
    if (feature == nullptr) {
        return 0.0;
    }
    if (feature->GetFeatureType() == kFeatureCircle) {
        const double radius = static_cast<const Circle2dFeature&>(*feature).GetRadius();
        return TqGe::kPi * radius * radius;
    }
    if (feature->GetFeatureType() == kFeatureEllipse) {
        const auto& ellipse = static_cast<const Ellipse2dFeature&>(*feature);
        return TqGe::kPi * ellipse.GetMajorRadius() * ellipse.GetMinorRadius();
    }
    return 0.0;
}

namespace {

// Twice the signed area and the area-weighted centre sums, relative to the
// first vertex so that far-off polygons keep their digits.
void PolygonSums(const TqArrayOfGePnt2d& points, double& twiceArea, double& sumX, double& sumY) {
    twiceArea = 0.0;
    sumX = 0.0;
    sumY = 0.0;
    const int count = points.Length();
    if (count < 3) {
        return;
    }
    const TqGePnt2d& origin = points.First();
    // The edges at the first vertex add nothing: it is the origin.
    for (int i = 1; i + 1 < count; ++i) {
        const TqGePnt2d& a = points[i];
        const TqGePnt2d& b = points[i + 1];
        const double ax = a.X() - origin.X();
        const double ay = a.Y() - origin.Y();
        const double bx = b.X() - origin.X();
        const double by = b.Y() - origin.Y();
        const double cross = ax * by - bx * ay;
        twiceArea += cross;
        sumX += (ax + bx) * cross;
        sumY += (ay + by) * cross;
    }
}

}  // namespace

double MeasureTool::GetPolygonArea(const TqArrayOfGePnt2d& points) {
    double twiceArea = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    PolygonSums(points, twiceArea, sumX, sumY);
    return std::fabs(twiceArea) * 0.5;
}

int MeasureTool::GetPolygonCentroid(const TqArrayOfGePnt2d& points, TqGePnt2d& centroid) {
    double twiceArea = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    PolygonSums(points, twiceArea, sumX, sumY);
    // Measured against the polygon's size, so that small drawings still
    // have a centroid and a flat polygon has none.
    TqGeBndBox2d box;
    for (const TqGePnt2d& point : points) {
        box.Add(point);
    }
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    if (box.IsVoid()) {
        return 0;
    }
    box.Get(xMin, yMin, xMax, yMax);
    const double extent = std::fmax(xMax - xMin, yMax - yMin);
    if (!(std::fabs(twiceArea) > 1e-12 * extent * extent) || !std::isfinite(twiceArea)) {
        return 0;
    }
    const TqGePnt2d& origin = points.First();
    centroid.SetCoord(origin.X() + sumX / (3.0 * twiceArea), origin.Y() + sumY / (3.0 * twiceArea));
    return 1;
}
