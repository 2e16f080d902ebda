/*
 * Keeps a direction at unit length by sending computed coordinates through SetCoord, which divides
 * by the length and throws when there is no usable one. FromUnitCoord is the exception: it checks
 * the length and stores its input undivided. Angles and angular tests are delegated to TqGeVec2d
 * through Vec().
 */
#include "core/tqge/TqGeDir2d.h"

#include "core/tqge/TqGe.h"

#include <cmath>
#include <stdexcept>

TqGeDir2d::TqGeDir2d(double dx, double dy) {
    SetCoord(dx, dy);
}

TqGeDir2d::TqGeDir2d(const TqGeVec2d& vector) : TqGeDir2d(vector.X(), vector.Y()) {}

TqGeDir2d::TqGeDir2d(const TqGeXY& xy) : TqGeDir2d(xy.X(), xy.Y()) {}

TqGeDir2d TqGeDir2d::DY2d() {
    return TqGeDir2d(0.0, 1.0);
}

TqGeDir2d TqGeDir2d::FromAngle(double radians) {
    return TqGeDir2d(std::cos(radians), std::sin(radians));
}

TqGeDir2d TqGeDir2d::FromUnitCoord(double dx, double dy) {
    constexpr double kUnitTolerance = 1e-9;
    const double length = std::hypot(dx, dy);
    // The finiteness test is needed for NaN, which compares false against the tolerance and would
    // otherwise be accepted.
    if (!std::isfinite(length) || std::fabs(length - 1.0) > kUnitTolerance) {
        throw std::out_of_range("TqGeDir2d from a vector that is not a unit vector");
    }
    TqGeDir2d direction;
    // Writes m_xy directly, since SetCoord would divide by a length that may differ from 1 in its
    // last bits.
    direction.m_xy.SetCoord(dx, dy);
    return direction;
}

void TqGeDir2d::SetCoord(double dx, double dy) {
    const double length = std::hypot(dx, dy);
    // Written as a negated "greater than" so that a NaN length is refused too. The throw comes
    // before the assignment, so a failed call leaves the old direction in place.
    if (!(length > TqGe::Resolution()) || !std::isfinite(length)) {
        throw std::out_of_range("TqGeDir2d from a null or non-finite vector");
    }
    // For (3, 4) the length is 5 and (0.6, 0.8) is stored.
    m_xy.SetCoord(dx / length, dy / length);
}

double TqGeDir2d::Angle(const TqGeDir2d& other) const {
    return Vec().Angle(other.Vec());
}

double TqGeDir2d::AngleFromXAxis() const {
    return Vec().AngleFromXAxis();
}

void TqGeDir2d::Rotate(double radians) {
    const TqGeVec2d rotated = Vec().Rotated(radians);
    // Normalising again after the turn keeps rounding from building up in the length over many
    // rotations.
    SetCoord(rotated.X(), rotated.Y());
}

TqGeDir2d TqGeDir2d::Rotated(double radians) const {
    TqGeDir2d result(*this);
    result.Rotate(radians);
    return result;
}

TqGeDir2d TqGeDir2d::Reversed() const {
    TqGeDir2d result(*this);
    result.Reverse();
    return result;
}

bool TqGeDir2d::IsEqual(const TqGeDir2d& other, double angularTolerance) const {
    // Angle is signed, so its magnitude is compared; a clockwise difference would otherwise pass
    // whatever its size.
    return std::abs(Angle(other)) <= angularTolerance;
}

bool TqGeDir2d::IsOpposite(const TqGeDir2d& other, double angularTolerance) const {
    return Vec().IsOpposite(other.Vec(), angularTolerance);
}

bool TqGeDir2d::IsParallel(const TqGeDir2d& other, double angularTolerance) const {
    return Vec().IsParallel(other.Vec(), angularTolerance);
}

bool TqGeDir2d::IsNormal(const TqGeDir2d& other, double angularTolerance) const {
    return Vec().IsNormal(other.Vec(), angularTolerance);
}
