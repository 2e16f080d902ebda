#pragma once

// Splines that several curve suites measure.

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBSplineCurve2d.h"

#include <cmath>

namespace samplesplines {

// y = x² on [0, 1] as a quadratic spline; its parameter is x.
inline TqGeBSplineCurve2d Parabola() {
    return TqGeBSplineCurve2d({{0, 0}, {0.5, 0}, {1, 1}}, {}, {0, 1}, {3, 3}, 2);
}

// A periodic cubic round an ellipse of half-axes 3 and 2.
inline TqGeBSplineCurve2d PeriodicSpline() {
    TqArrayOfGePnt2d poles;
    for (int i = 0; i < 6; ++i) {
        poles.Add(TqGePnt2d(3 * std::cos(i * TqGe::kPi / 3), 2 * std::sin(i * TqGe::kPi / 3)));
    }
    return TqGeBSplineCurve2d(poles, {}, {0, 1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1, 1}, 3, true);
}

}  // namespace samplesplines
