#pragma once

#include "core/tqconvoc/TqConvOCExport.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGePnt2d.h"

// Parameters, points and arc lengths of curve entities. Every function takes
// an entity; one that is no curve (or is not done) answers 0, the origin or
// false. Lengths are closed-form for lines, segments, polylines, circles and
// arcs, and numeric (Open CASCADE) for ellipses and B-splines.
class TQCONVOC_API TqCurveParam {
public:
    TqCurveParam() = delete;

    // The length of the whole curve; unbounded lines are 2 × TqGe::kInfinite
    // (rays kInfinite) long.
    static double GetCurveLength(const TqGeEntity2d& curve);
    // The arc length between two parameters, never negative (the order does not
    // matter). On a curve that is not periodic the parameters are clamped to
    // its range; on a periodic one they run on across the seam.
    static double GetCurveLength(const TqGeEntity2d& curve, double parameter1, double parameter2);

    static double FirstParameter(const TqGeEntity2d& curve);
    static double LastParameter(const TqGeEntity2d& curve);
    // False (both 0) for an entity that is no curve.
    static bool FirstLastParameter(const TqGeEntity2d& curve, double& first, double& last);

    // The parameter and point at the arc length `length` from `fromParameter`
    // (backwards for a negative length): 1, or 0 when the entity is no curve or
    // the length cannot be measured. A length beyond the curve's end stops at
    // its last (or first) parameter and still answers 1; on a periodic curve
    // the parameter is not wrapped and stops one period from fromParameter.
    static int GetLengthParameter(const TqGeEntity2d& curve, double length, double fromParameter,
                                  double& parameter, TqGePnt2d& point);

    static TqGePnt2d GetPointFromParameter(const TqGeEntity2d& curve, double parameter);
    static TqGePnt2d GetFirstParamePoint(const TqGeEntity2d& curve);
    static TqGePnt2d GetLastParamePoint(const TqGeEntity2d& curve);
    // The point at the middle parameter (first + last) / 2.
    static TqGePnt2d GetCenterParamePoint(const TqGeEntity2d& curve);

    // A parameter moved by whole periods of the basis curve into the curve's
    // range: into [first, first + period) on circles, ellipses and periodic
    // B-splines, into [first, last] on arcs and elliptic arcs when a shift gets
    // it there (within TqGe::kParamTol, then clamped). Other curves, and
    // parameters no shift brings into an arc, are returned unchanged.
    static double AdjustParameter(const TqGeEntity2d& curve, double parameter);
    // True when two parameters name one place of the curve: their points and
    // the point halfway between them (the short way round on a periodic
    // curve) lie within tolerance. Both ends of a closed curve are two places.
    static bool IsSameParameter(const TqGeEntity2d& curve, double parameter1, double parameter2,
                                double tolerance);
};
