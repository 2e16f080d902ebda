#pragma once

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

// Value checks every feature kind's setters share, so that all kinds refuse
// the same inputs in the same way, and the angle and distance helpers the
// annotation kinds lay themselves out with.
namespace FeatureMath {

// -1, 0 or 1 after the sign of the value.
inline int Sign(double value) {
    return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0);
}

// The unit vector at an angle in degrees from the X axis. Annotations lay
// themselves out along the quarter turns mostly, asking for each many times:
// those come from a table, its entries worked out at run time by the same
// sums (the compiler's own sines might differ in the last bit).
inline TqGeVec2d DirOf(double degrees) {
    const auto dir = [](double d) {
        const double r = d * TqGe::kDegToRad;
        return TqGeVec2d(std::cos(r), std::sin(r));
    };
    static const auto quarters = [&dir] {
        std::array<TqGeVec2d, 4> table;
        for (int i = 0; i < 4; ++i) {
            volatile double d = 90.0 * i;
            table[static_cast<std::size_t>(i)] = dir(d);
        }
        return table;
    }();
    // -0.0 as well as 0.0 would match; its sine keeps its sign.
    if (degrees == 0.0 && !std::signbit(degrees)) {
        return quarters[0];
    }
    if (degrees == 90.0) {
        return quarters[1];
    }
    if (degrees == 180.0) {
        return quarters[2];
    }
    if (degrees == 270.0) {
        return quarters[3];
    }
    return dir(degrees);
}

// The vector's angle from the X axis in degrees, in [0, 360).
inline double AngleOf(const TqGeVec2d& v) {
    return TqGe::CorrectAngle(std::atan2(v.Y(), v.X()) * TqGe::kRadToDeg);
}

// The distance from p to the segment a-b (to a when the two coincide).
inline double SegmentDistance(const TqGePnt2d& p, const TqGePnt2d& a, const TqGePnt2d& b) {
    const TqGeVec2d ab = b - a;
    const double len2 = ab.SquareMagnitude();
    const double t = len2 > 0.0 ? std::clamp((p - a).Dot(ab) / len2, 0.0, 1.0) : 0.0;
    return p.Distance(a + ab * t);
}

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
