#include "core/tqge/TqGe.h"

#include <cmath>
#include <limits>

namespace TqGe {

namespace {

double Normalize(double angle, double fullTurn, double tolerance) {
    if (!std::isfinite(angle)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double result = std::fmod(angle, fullTurn);
    if (result < 0.0) {
        result += fullTurn;
    }
    // Adding a full turn to a tiny negative rest rounds to the full turn.
    if (result >= fullTurn - tolerance || result == 0.0) {
        return 0.0;
    }
    return result;
}

}  // namespace

double Resolution() {
    return 1e-12;
}

double CorrectAngle(double degrees) {
    return Normalize(degrees, 360.0, kAngleTolDeg);
}

double CorrectRadian(double radians) {
    return Normalize(radians, kTwoPi, kAngleTol);
}

}  // namespace TqGe
