#pragma once

#include "core/tqge/TqGeExport.h"

#include <cmath>
#include <limits>

// Angles are radians everywhere in TqGe except CorrectAngle, which takes
// degrees because the features and the user work in degrees.
namespace TqGe {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = 0.5 * kPi;
// Exactly the factor the callers use; keep it, so conversions agree bit for bit.
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Points closer than this are the same point (callers pass it explicitly).
constexpr double kPointTol = 1e-7;
// Angles closer than this (radians) are the same angle.
constexpr double kAngleTol = 1e-12;
// kAngleTol in degrees.
constexpr double kAngleTolDeg = 5.729577951308232e-11;
constexpr double kScaleTol = 1e-10;
// Curve parameters and region search.
constexpr double kParamTol = 1e-9;
// The half length of an infinite line, as Open CASCADE's Precision::Infinite().
constexpr double kInfinite = 2e100;

// The largest magnitude of any number a feature, setting or table keeps:
// coordinates, lengths, sizes, scales, angles. The size limits of the
// features and settings (1e15 for lengths, 2.5e15 for arrow sizes) lie
// within it; it leaves room for products of two such numbers and for
// transforms, and keeps boxes far inside the single precision the spatial
// index packs them in.
constexpr double kModelExtent = 1e16;

// Whether a number may enter the model: finite, within kModelExtent, and
// normal or zero (a subnormal turns into an infinity when divided by). Every
// way a number comes in (files, the clipboard, typed text) checks it.
// (Inline: a file read asks it of every number.)
inline bool IsModelNumber(double value) {
    const double magnitude = std::fabs(value);
    return value == 0.0 ||
           (magnitude >= std::numeric_limits<double>::min() && magnitude <= kModelExtent);
}

// The length below which a vector has no direction.
TQGE_API double Resolution();

// The normal form of an angle in degrees: [0, 360). A result within
// kAngleTolDeg below 360, and -0.0, become 0, so that 359.99999999999997 and
// -1e-15 name the same direction as 0. NaN and infinities come back as NaN.
TQGE_API double CorrectAngle(double degrees);

// The normal form of an angle in radians: [0, 2π). A result within kAngleTol
// below 2π, and -0.0, become 0; CorrectRadian(2π) is exactly 0, so two half
// circles join back into one full turn. NaN and infinities come back as NaN.
TQGE_API double CorrectRadian(double radians);

}  // namespace TqGe
