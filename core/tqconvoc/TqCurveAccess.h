#pragma once

// Internal to TqConvOC.

#include "core/tqge/TqGeCurveEnt2d.h"

// The entity as a curve that may be evaluated, or null when it is no curve or
// was never completed.
inline const TqGeCurveEnt2d* AsDoneCurve(const TqGeEntity2d& entity) {
    const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(&entity);
    return curve != nullptr && curve->IsDone() ? curve : nullptr;
}
