#pragma once

// Internal to TqConvOC.

#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"

// The entity as a curve that may be evaluated, or null when it is no curve or
// was never completed.
inline const TqGeCurveEnt2d* AsDoneCurve(const TqGeEntity2d& entity) {
    const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(&entity);
    return curve != nullptr && curve->IsDone() ? curve : nullptr;
}

// Whether a point the solvers found lies on the entity within tolerance; the
// ends of a bounded curve count too, though they are no feet of a point just
// beyond them.
inline bool IsPointOnCurveEntity(const TqGeEntity2d& entity, const TqGePnt2d& point,
                                 double tolerance) {
    TqProjectPointOnCurve2d projection;
    if (projection.Init(point, entity) && projection.NbPoints() > 0 &&
        projection.LowerDistance() <= tolerance) {
        return true;
    }
    double first = 0.0;
    double last = 0.0;
    if (!TqCurveParam::FirstLastParameter(entity, first, last)) {
        return false;
    }
    return TqCurveParam::GetPointFromParameter(entity, first).Distance(point) <= tolerance ||
           TqCurveParam::GetPointFromParameter(entity, last).Distance(point) <= tolerance;
}
