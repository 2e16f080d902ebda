/*
 * Implements angles, rotation and normalising for free vectors. A vector no longer than the
 * library's resolution counts as having no direction: Angle and Normalize throw for it,
 * AngleFromXAxis answers 0 and the direction tests answer false.
 */
#include "core/tqge/TqGeVec2d.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGePnt2d.h"

#include <cmath>
#include <stdexcept>

namespace {

// Angle between the two directions in [0, π], for the direction tests.
double UnsignedAngle(const TqGeXY& a, const TqGeXY& b) {
    // Needs no unit vectors, since cross and dot product scale alike with the lengths, and stays
    // accurate near 0 and π, where acos does not. For (1,0) and (0,-2) it gives |-π/2| = π/2.
    return std::abs(std::atan2(a.Crossed(b), a.Dot(b)));
}

bool HasDirection(const TqGeXY& xy) {
    return xy.Modulus() > TqGe::Resolution();
}

}  // namespace

TqGeVec2d::TqGeVec2d(const TqGePnt2d& from, const TqGePnt2d& to) : m_xy(to.XY() - from.XY()) {}

double TqGeVec2d::Angle(const TqGeVec2d& other) const {
    if (!HasDirection(m_xy) || !HasDirection(other.m_xy)) {
        throw std::out_of_range("TqGeVec2d::Angle of a null vector");
    }
    // Positive when other lies counterclockwise: from (1,0) to (0,1) the cross product is 1 and
    // the dot product 0, giving π/2.
    const double angle = std::atan2(m_xy.Crossed(other.m_xy), m_xy.Dot(other.m_xy));
    // atan2 answers -π for the opposite direction approached from below.
    return angle <= -TqGe::kPi ? TqGe::kPi : angle;
}

double TqGeVec2d::AngleFromXAxis() const {
    if (!HasDirection(m_xy)) {
        return 0.0;
    }
    // atan2 can answer negative angles; the correction turns the -π/2 of (0,-1) into 3π/2.
    return TqGe::CorrectRadian(std::atan2(m_xy.Y(), m_xy.X()));
}

void TqGeVec2d::Rotate(double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Both results are computed from the old coordinates before SetCoord writes either one.
    m_xy.SetCoord(c * m_xy.X() - s * m_xy.Y(), s * m_xy.X() + c * m_xy.Y());
}

TqGeVec2d TqGeVec2d::Rotated(double radians) const {
    TqGeVec2d result(*this);
    result.Rotate(radians);
    return result;
}

void TqGeVec2d::Normalize() {
    const double length = Magnitude();
    if (length <= TqGe::Resolution()) {
        throw std::out_of_range("TqGeVec2d::Normalize of a null vector");
    }
    m_xy *= 1.0 / length;
}

TqGeVec2d TqGeVec2d::Normalized() const {
    TqGeVec2d result(*this);
    result.Normalize();
    return result;
}

bool TqGeVec2d::IsParallel(const TqGeVec2d& other, double angularTolerance) const {
    if (!HasDirection(m_xy) || !HasDirection(other.m_xy)) {
        return false;
    }
    const double angle = UnsignedAngle(m_xy, other.m_xy);
    // Both senses count as parallel, so an angle near π passes as well as one near 0.
    return angle <= angularTolerance || TqGe::kPi - angle <= angularTolerance;
}

bool TqGeVec2d::IsOpposite(const TqGeVec2d& other, double angularTolerance) const {
    if (!HasDirection(m_xy) || !HasDirection(other.m_xy)) {
        return false;
    }
    return TqGe::kPi - UnsignedAngle(m_xy, other.m_xy) <= angularTolerance;
}

bool TqGeVec2d::IsNormal(const TqGeVec2d& other, double angularTolerance) const {
    if (!HasDirection(m_xy) || !HasDirection(other.m_xy)) {
        return false;
    }
    return std::abs(TqGe::kHalfPi - UnsignedAngle(m_xy, other.m_xy)) <= angularTolerance;
}
