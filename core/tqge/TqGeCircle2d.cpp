/*
 * Describes a full circle by centre, radius and sense, and evaluates it by parameter or by angle.
 * Set stores its values unchecked, and IsDone judges them when asked. The sense mirrors the y term
 * in Value and D1, while GetAnglePoint ignores it.
 */
#include "core/tqge/TqGeCircle2d.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeConicTools.h"

#include <cmath>

namespace {

constexpr double kMaxRadius = 1e15;

}  // namespace

TqGeCircle2d::TqGeCircle2d(const TqGePnt2d& centre, double radius, int sense) {
    Set(centre, radius, sense);
}

void TqGeCircle2d::Set(const TqGePnt2d& centre, double radius, int sense) {
    m_centre = centre;
    m_radius = radius;
    // Reduced to 0 or 1 so that IsEqual can compare senses directly.
    m_sense = sense != 0 ? 1 : 0;
}

bool TqGeCircle2d::IsDone() const {
    // A NaN radius fails both comparisons, so it is not done either.
    return m_radius > 0.0 && m_radius < kMaxRadius && m_centre.IsFinite();
}

TqGePnt2d TqGeCircle2d::GetAnglePoint(double radians) const {
    return GetAnglePoint(m_centre, m_radius, radians);
}

TqGePnt2d TqGeCircle2d::GetAnglePoint(const TqGePnt2d& centre, double radius, double radians) {
    return {centre.X() + radius * std::cos(radians), centre.Y() + radius * std::sin(radians)};
}

std::unique_ptr<TqGeEntity2d> TqGeCircle2d::Copy() const {
    return std::make_unique<TqGeCircle2d>(*this);
}

bool TqGeCircle2d::IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance) const {
    if (other.GetEntityType() != GetEntityType()) {
        return false;
    }
    const auto& circle = static_cast<const TqGeCircle2d&>(other);
    return m_sense == circle.m_sense &&
           m_centre.IsEqual(circle.m_centre, tolerance.GetPointTol()) &&
           std::abs(m_radius - circle.m_radius) <= tolerance.GetPointTol();
}

TqGeBndBox2d TqGeCircle2d::GetBox() const {
    return TqGeBndBox2d(m_centre.X() - m_radius, m_centre.Y() - m_radius, m_centre.X() + m_radius,
                        m_centre.Y() + m_radius);
}

double TqGeCircle2d::LastParameter() const {
    return TqGe::kTwoPi;
}

double TqGeCircle2d::Period() const {
    return TqGe::kTwoPi;
}

TqGePnt2d TqGeCircle2d::Value(double parameter) const {
    // With sense 0, parameter π/2 gives the point below the centre, where GetAnglePoint(π/2) gives
    // the one above.
    const double s = m_sense != 0 ? std::sin(parameter) : -std::sin(parameter);
    return {m_centre.X() + m_radius * std::cos(parameter), m_centre.Y() + m_radius * s};
}

TqGeVec2d TqGeCircle2d::D1(double parameter) const {
    // Must flip together with the sine in Value, whose derivative this is.
    const double c = m_sense != 0 ? std::cos(parameter) : -std::cos(parameter);
    return {-m_radius * std::sin(parameter), m_radius * c};
}

double TqGeCircle2d::ParameterToAngle(double parameter) const {
    return TqGeConicTools::ParameterToAngle(parameter, m_sense);
}

double TqGeCircle2d::AngleToParameter(double radians) const {
    // The same call serves both directions because negating an angle within a turn undoes itself:
    // for sense 0, π/2 becomes 3π/2, and 3π/2 becomes π/2 again.
    return TqGeConicTools::ParameterToAngle(radians, m_sense);
}
