#pragma once

#include "core/tqge/TqGe.h"

#include <algorithm>
#include <cmath>

// Value checks every feature kind's setters share, so that all kinds refuse
// the same inputs in the same way.
namespace FeatureMath {

// The difference of two angles in degrees, the short way round.
inline double AngleGap(double a, double b) {
    const double gap = std::fabs(TqGe::CorrectAngle(a - b));
    return std::min(gap, 360.0 - gap);
}

// Stores the angle normalised into slot; answers 0 (slot unchanged) for an
// angle that is not finite, 1 otherwise.
inline int StoreAngle(double& slot, double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    slot = TqGe::CorrectAngle(degrees);
    return 1;
}

}  // namespace FeatureMath
