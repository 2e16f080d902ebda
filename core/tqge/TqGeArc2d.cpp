/*
 * Holds an arc as a full circle plus a parameter range on it. Set stores the circle, then SetAngle
 * turns the angles into m_first and m_last, which the angle getters convert back. Box and
 * comparison work from the circle and that range together.
 */
#include "core/tqge/TqGeArc2d.h"

#include "core/tqge/TqGeConicTools.h"

TqGeArc2d::TqGeArc2d(const TqGePnt2d& centre, double radius, double startRadians, double endRadians,
                     int sense) {
    Set(centre, radius, startRadians, endRadians, sense);
}

void TqGeArc2d::Set(const TqGePnt2d& centre, double radius, double startRadians, double endRadians,
                    int sense) {
    m_circle.Set(centre, radius, sense);
    // Must follow the circle's Set, because TrimRange reads the sense stored there.
    SetAngle(startRadians, endRadians);
}

void TqGeArc2d::SetAngle(double startRadians, double endRadians) {
    m_done =
        TqGeConicTools::TrimRange(startRadians, endRadians, m_circle.GetSense(), m_first, m_last);
}

double TqGeArc2d::GetStartAngle() const {
    return m_circle.ParameterToAngle(m_first);
}

double TqGeArc2d::GetEndAngle() const {
    return m_circle.ParameterToAngle(m_last);
}

std::unique_ptr<TqGeEntity2d> TqGeArc2d::Copy() const {
    return std::make_unique<TqGeArc2d>(*this);
}

bool TqGeArc2d::IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance) const {
    if (other.GetEntityType() != GetEntityType()) {
        return false;
    }
    const auto& arc = static_cast<const TqGeArc2d&>(other);
    // Circle equality includes the sense, so an arc and its reverse are unequal.
    return m_circle.IsEqual(arc.m_circle, tolerance) && IsSameTrace(arc, tolerance.GetPointTol());
}

TqGeBndBox2d TqGeArc2d::GetBox() const {
    TqGeBndBox2d box;
    const double r = m_circle.GetRadius();
    // A clockwise circle runs as (cos u, -sin u), so its second axis vector is (0, -r).
    const double ySign = m_circle.GetSense() != 0 ? 1.0 : -1.0;
    TqGeConicTools::AddConicBox(box, m_circle.GetCenter(), r, 0.0, 0.0, ySign * r, m_first, m_last);
    return box;
}

std::unique_ptr<TqGeCurveEnt2d> TqGeArc2d::GetBasisCurve() const {
    return std::make_unique<TqGeCircle2d>(m_circle);
}
