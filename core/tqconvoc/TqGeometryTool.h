#pragma once

#include "core/tqconvoc/TqConvOCExport.h"
#include "core/tqge/TqArrayOfGeEntity2d.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGePnt2d.h"

#include <memory>

// Geometric helpers on TqGe values. Boxes, polygons and segments are our own
// closed-form code (TqGeometryTool.cpp); the curve functions run on Open
// CASCADE (TqGeometryToolCurves.cpp). Nothing here throws: failures answer
// the documented value.
class TQCONVOC_API TqGeometryTool {
public:
    TqGeometryTool() = delete;

    // 0 the boxes overlap or touch, 1 they are apart (or either is void),
    // 2 a lies inside b, 3 b lies inside a. Gaps count as part of the boxes.
    static int GetOverlapBox(const TqGeBndBox2d& a, const TqGeBndBox2d& b);
    // The box of the transformed box's corners; a void box stays void.
    static TqGeBndBox2d TransformBox(const TqGeBndBox2d& box, const TqGeGTrsf2d& transform);

    // Where a point lies against a polygon (closed implicitly; a repeated
    // closing point and consecutive duplicates are fine): 0 outside, 1 or -1 on
    // the border within tolerance, 2 inside a counter-clockwise polygon, -2
    // inside a clockwise one (the sign of the border answer follows the same
    // orientation). Fewer than three distinct points: 0, or ±1 on the chain.
    static int JudgePointInPolygon(const TqArrayOfGePnt2d& polygon, const TqGePnt2d& point,
                                   double tolerance = 1e-7);
    // Whether every point lies inside the polygon or on its border, as
    // JudgePointInPolygon answers for each; for many points against a large
    // polygon it looks only at the edges level with each point.
    static bool ArePointsInPolygon(const TqArrayOfGePnt2d& polygon, const TqArrayOfGePnt2d& points,
                                   double tolerance = 1e-7);
    // The segment (b, b + 1) of the chain nearest to the point, b in
    // [0, Length() - 2]; -1 for fewer than two points.
    static int GetNearestSegment(const TqArrayOfGePnt2d& points, const TqGePnt2d& point);
    // The length of the open chain.
    static double GetPointArrayLength(const TqArrayOfGePnt2d& points);
    // The angle of centre -> point from the +x axis in degrees, [0, 360); 0 when
    // the points coincide.
    static double GetAngleFromXAxis(const TqGePnt2d& centre, const TqGePnt2d& point);
    // Rounds half away from zero. NaN or a value outside int gives 0 and sets
    // *overflow (when given); otherwise *overflow is cleared.
    static int DoubleToInt(double value, bool* overflow = nullptr);
    // Where the segments a1-a2 and b1-b2 meet, touching at an end (within
    // 1e-7) included: 0 they do not, 1 in one point (out), 2 they overlap
    // along a common piece (out: the first common point along a).
    static int GetIntersectionPointOnLineLine(const TqGePnt2d& a1, const TqGePnt2d& a2,
                                              const TqGePnt2d& b1, const TqGePnt2d& b2,
                                              TqGePnt2d& out);

    // Cuts a curve by a closed polygon (in the curve's coordinates): 0 the curve
    // lies wholly outside, 1 wholly inside (no pieces), 2 cut: the pieces inside
    // (and outside) are added to the lists in curve order, a closed curve's
    // piece across its start joined into one; -1 the entity is no curve or the
    // computation failed.
    static int TrimCurve(const TqGeEntity2d& curve, const TqArrayOfGePnt2d& polygon,
                         TqArrayOfGeEntity2d& inside);
    static int TrimCurve(const TqGeEntity2d& curve, const TqArrayOfGePnt2d& polygon,
                         TqArrayOfGeEntity2d& inside, TqArrayOfGeEntity2d& outside);
    // The piece of the curve between parameters t1 and t2 that passes through
    // tMid: on a periodic curve t1 > t2 runs across the seam. Null when the
    // piece is empty or the entity is no curve.
    static std::unique_ptr<TqGeEntity2d> TrimCurve(const TqGeEntity2d& curve, double t1, double t2,
                                                   double tMid);
    // The parameter halfway between p1 and p2 along the parameter; on a
    // periodic curve with p1 > p2, halfway across the seam.
    static double GetCurveMiddleParameter(const TqGeEntity2d& curve, double p1, double p2);
    // 1 with the parameter of the point's nearest foot on the curve, 0 when the
    // point has no foot within the curve's range.
    static int GetCurveProjectionParameter(const TqGeEntity2d& curve, const TqGePnt2d& point,
                                           double& parameter);
    // Circles, ellipses, and B-splines and polylines that are periodic or end
    // where they start: a piece of them may run across the start.
    static bool IsCurvePeriodicClosed(const TqGeEntity2d& curve);
};
