#pragma once

#include "core/tqconvoc/TqConvOCExport.h"
#include "core/tqge/TqGeEntity2d.h"

#include <memory>

// Curves moved square to themselves by a signed distance, positive to the
// left of the direction of travel, as Open CASCADE's offset curves do
// (Geom2d_OffsetCurve), then approximated into a polynomial B-spline of
// degree at most 3 within the tolerance (Geom2dConvert_ApproxCurve), the
// form a spline feature can hold. Meant for the curves without a closed-form
// offset: ellipses, elliptic arcs and B-splines; it takes every smooth curve
// entity. The offset of a closed curve ends where it starts.
class TQCONVOC_API TqOffsetCurve2d {
public:
    TqOffsetCurve2d() = delete;

    static constexpr double kDefaultTolerance = 1e-6;

    // Null for an entity that is no curve or not done, a distance or
    // tolerance that is not finite (or a tolerance not above 0), a curve
    // that is not smooth (a polyline, a degree-1 spline with corners), and
    // when the approximation does not reach the tolerance.
    static std::unique_ptr<TqGeEntity2d> Offset(const TqGeEntity2d& curve, double distance,
                                                double tolerance = kDefaultTolerance);
};
