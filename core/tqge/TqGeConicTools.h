#pragma once

// Shared by the circle, arc, ellipse and elliptic-arc sources; not installed
// for callers.

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGePnt2d.h"

#include <cmath>

namespace TqGeConicTools {

// The parameter range [first, last] of a trimmed conic running from angle
// start to angle end (radians) in the given sense (1 counter-clockwise), for a
// basis curve whose parameter is the angle (sense 1) or minus the angle
// (sense 0). Equal angles are a full turn unless they are exactly equal, which
// answers false (nothing to trim), with a full turn.
inline bool TrimRange(double start, double end, int sense, double& first, double& last) {
    const double raw = sense != 0 ? end - start : start - end;
    first = TqGe::CorrectRadian(sense != 0 ? start : -start);
    double sweep = TqGe::CorrectRadian(raw);
    bool done = std::isfinite(start) && std::isfinite(end);
    if (!done) {
        first = 0.0;
    }
    // A sweep within the angle tolerance of a whole turn is a whole turn: the
    // end start + 2π may round a hair past it.
    if (sweep <= TqGe::kAngleTol || !done) {
        done = done && raw != 0.0;
        sweep = TqGe::kTwoPi;
    }
    last = first + sweep;
    return done;
}

// The angle a basis parameter stands for.
inline double ParameterToAngle(double parameter, int sense) {
    return TqGe::CorrectRadian(sense != 0 ? parameter : -parameter);
}

// Adds to box the extreme points of the curve
//   C + (ax cos u + bx sin u, ay cos u + by sin u)
// for u in [first, last], together with both ends.
inline void AddConicBox(TqGeBndBox2d& box, const TqGePnt2d& centre, double ax, double bx, double ay,
                        double by, double first, double last) {
    const auto at = [&](double u) {
        return TqGePnt2d(centre.X() + ax * std::cos(u) + bx * std::sin(u),
                         centre.Y() + ay * std::cos(u) + by * std::sin(u));
    };
    box.Add(at(first));
    box.Add(at(last));
    // dx/du = 0 at atan2(bx, ax) + kπ, dy/du = 0 at atan2(by, ay) + kπ.
    for (const double base : {std::atan2(bx, ax), std::atan2(by, ay)}) {
        for (int k = -4; k <= 4; ++k) {
            const double u = base + k * TqGe::kPi;
            if (u > first && u < last) {
                box.Add(at(u));
            }
        }
    }
}

}  // namespace TqGeConicTools
