/*
 * Evaluates a full ellipse from its centre, unit major axis, two radii and sense. Set stores
 * whatever it is given and replaces an unusable axis by +x, so evaluation still works, while
 * IsDone reports whether the data describe a real ellipse. Value and D1 use a parameter that runs
 * in the direction of the sense, whereas GetAnglePoint takes an angle that is counter-clockwise in
 * either sense; ParameterToAngle and AngleToParameter translate between the two.
 */
#include "core/tqge/TqGeEllipse2d.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeConicTools.h"

#include <cmath>

namespace {

// Exclusive limit on the major radius, which also rules out infinity.
constexpr double kMaxRadius = 1e15;

// The unit major axis, or the +x axis for a null vector.
TqGeXY AxisOf(const TqGeVec2d& majorAxis) {
    const double length = majorAxis.Magnitude();
    if (!(length > TqGe::Resolution()) || !std::isfinite(length)) {
        return {1.0, 0.0};
    }
    return majorAxis.XY() * (1.0 / length);
}

}  // namespace

TqGeEllipse2d::TqGeEllipse2d(const TqGePnt2d& centre, const TqGeVec2d& majorAxis,
                             double majorRadius, double minorRadius, int sense) {
    Set(centre, majorAxis, majorRadius, minorRadius, sense);
}

void TqGeEllipse2d::Set(const TqGePnt2d& centre, const TqGeVec2d& majorAxis, double majorRadius,
                        double minorRadius, int sense) {
    m_centre = centre;
    const double length = majorAxis.Magnitude();
    // Remembered separately because m_axis holds a valid direction even after the +x fallback, so
    // the failure could not be seen from it later.
    m_axisDone = length > TqGe::Resolution() && std::isfinite(length);
    // AxisOf comes first because TqGeDir2d throws on a null or non-finite vector, and Set must not
    // throw for bad input.
    m_axis = TqGeDir2d(AxisOf(majorAxis));
    m_major = majorRadius;
    m_minor = minorRadius;
    m_sense = sense != 0 ? 1 : 0;
}

bool TqGeEllipse2d::IsDone() const {
    // The factor lets radii that are equal but for rounding pass. With the minor radius above zero
    // and not above the major one, the major radius is positive too, and a NaN radius fails these
    // comparisons.
    return m_axisDone && m_minor > 0.0 && m_minor <= m_major * (1.0 + 1e-12) &&
           m_major < kMaxRadius && m_centre.IsFinite();
}

TqGePnt2d TqGeEllipse2d::GetAnglePoint(double radians) const {
    return GetAnglePoint(m_centre, m_axis.Vec(), m_major, m_minor, radians);
}

TqGePnt2d TqGeEllipse2d::GetAnglePoint(const TqGePnt2d& centre, const TqGeVec2d& majorAxis,
                                       double majorRadius, double minorRadius, double radians) {
    const TqGeXY x = AxisOf(majorAxis);
    // This is the +90° axis with no regard to sense, unlike the one in Value.
    const TqGeXY y(-x.Y(), x.X());
    return TqGePnt2d(centre.XY() + x * (majorRadius * std::cos(radians)) +
                     y * (minorRadius * std::sin(radians)));
}

std::unique_ptr<TqGeEntity2d> TqGeEllipse2d::Copy() const {
    return std::make_unique<TqGeEllipse2d>(*this);
}

bool TqGeEllipse2d::IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance) const {
    if (other.GetEntityType() != GetEntityType()) {
        return false;
    }
    const auto& e = static_cast<const TqGeEllipse2d&>(other);
    // The radii, like the points, are compared by the point tolerance, as lengths.
    const double tol = tolerance.GetPointTol();
    // Points at the same parameters: this also compares the axis direction.
    return m_sense == e.m_sense && m_centre.IsEqual(e.m_centre, tol) &&
           std::abs(m_major - e.m_major) <= tol && std::abs(m_minor - e.m_minor) <= tol &&
           Value(0.0).IsEqual(e.Value(0.0), tol) &&
           Value(TqGe::kHalfPi).IsEqual(e.Value(TqGe::kHalfPi), tol);
}

TqGeBndBox2d TqGeEllipse2d::GetBox() const {
    const double cx = m_axis.X();
    const double cy = m_axis.Y();
    // Each coordinate is a cosine term plus a sine term, whose largest value is the hypot of the
    // two coefficients. The sense only flips the sign of one coefficient, so it does not matter
    // here. With radii 2 and 1 and the axis along +y, hx is 1 and hy is 2.
    const double hx = std::hypot(m_major * cx, m_minor * cy);
    const double hy = std::hypot(m_major * cy, m_minor * cx);
    return TqGeBndBox2d(m_centre.X() - hx, m_centre.Y() - hy, m_centre.X() + hx, m_centre.Y() + hy);
}

double TqGeEllipse2d::LastParameter() const {
    return TqGe::kTwoPi;
}

double TqGeEllipse2d::Period() const {
    return TqGe::kTwoPi;
}

TqGePnt2d TqGeEllipse2d::Value(double parameter) const {
    const TqGeXY x = m_axis.XY();
    // For sense 0 the minor axis is mirrored, so the curve runs clockwise. With centre (0, 0),
    // axis +x and radii 2 and 1, the parameter π/2 gives (0, 1) for sense 1 and (0, -1) for sense
    // 0.
    const TqGeXY y = m_sense != 0 ? TqGeXY(-x.Y(), x.X()) : TqGeXY(x.Y(), -x.X());
    return TqGePnt2d(m_centre.XY() + x * (m_major * std::cos(parameter)) +
                     y * (m_minor * std::sin(parameter)));
}

TqGeVec2d TqGeEllipse2d::D1(double parameter) const {
    const TqGeXY x = m_axis.XY();
    const TqGeXY y = m_sense != 0 ? TqGeXY(-x.Y(), x.X()) : TqGeXY(x.Y(), -x.X());
    // Term by term derivative of Value, so both must use the same y axis; the constant centre
    // drops out.
    return TqGeVec2d(x * (-m_major * std::sin(parameter)) + y * (m_minor * std::cos(parameter)));
}

double TqGeEllipse2d::ParameterToAngle(double parameter) const {
    return TqGeConicTools::ParameterToAngle(parameter, m_sense);
}

double TqGeEllipse2d::AngleToParameter(double radians) const {
    // One mapping serves both ways because negating twice restores the angle, up to whole turns:
    // for sense 0, π/2 becomes 3π/2 and then π/2 again.
    return TqGeConicTools::ParameterToAngle(radians, m_sense);
}
