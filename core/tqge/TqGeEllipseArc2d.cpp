/*
 * Describes an elliptic arc as a whole ellipse plus the parameter range [m_first, m_last] on it.
 * Set fills the ellipse first and then derives the range from the angles through TrimRange; the
 * angle getters reverse that step. Comparison and the box combine both parts.
 */
#include "core/tqge/TqGeEllipseArc2d.h"

#include "core/tqge/TqGeConicTools.h"

TqGeEllipseArc2d::TqGeEllipseArc2d(const TqGePnt2d& centre, const TqGeVec2d& majorAxis,
                                   double majorRadius, double minorRadius, double startRadians,
                                   double endRadians, int sense) {
    Set(centre, majorAxis, majorRadius, minorRadius, startRadians, endRadians, sense);
}

void TqGeEllipseArc2d::Set(const TqGePnt2d& centre, const TqGeVec2d& majorAxis, double majorRadius,
                           double minorRadius, double startRadians, double endRadians, int sense) {
    // The ellipse must be set before the angles, because SetAngle reads the sense from it.
    m_ellipse.Set(centre, majorAxis, majorRadius, minorRadius, sense);
    SetAngle(startRadians, endRadians);
}

void TqGeEllipseArc2d::SetAngle(double startRadians, double endRadians) {
    // For sense 0 from π/2 to 0, the range starts at 3π/2, the sweep is π/2 and the range ends at
    // 2π.
    m_done =
        TqGeConicTools::TrimRange(startRadians, endRadians, m_ellipse.GetSense(), m_first, m_last);
}

double TqGeEllipseArc2d::GetStartAngle() const {
    return m_ellipse.ParameterToAngle(m_first);
}

double TqGeEllipseArc2d::GetEndAngle() const {
    // m_last may lie beyond one turn and is brought back: an arc from 3π/2 to π/2 in sense 1 ends
    // at 5π/2, which is reported as π/2.
    return m_ellipse.ParameterToAngle(m_last);
}

std::unique_ptr<TqGeEntity2d> TqGeEllipseArc2d::Copy() const {
    return std::make_unique<TqGeEllipseArc2d>(*this);
}

bool TqGeEllipseArc2d::IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance) const {
    if (other.GetEntityType() != GetEntityType()) {
        return false;
    }
    const auto& arc = static_cast<const TqGeEllipseArc2d&>(other);
    // Equal ellipses say nothing about the trimming, so the ends and middle are compared as well.
    return m_ellipse.IsEqual(arc.m_ellipse, tolerance) && IsSameTrace(arc, tolerance.GetPointTol());
}

TqGeBndBox2d TqGeEllipseArc2d::GetBox() const {
    const TqGeXY x = m_ellipse.GetMajorDirection().XY();
    // Must be the same y axis that TqGeEllipse2d::Value uses, or the box would belong to the
    // mirrored arc.
    const TqGeXY y = m_ellipse.GetSense() != 0 ? TqGeXY(-x.Y(), x.X()) : TqGeXY(x.Y(), -x.X());
    const double a = m_ellipse.GetMajorRadius();
    const double b = m_ellipse.GetMinorRadius();
    TqGeBndBox2d box;
    // The coefficients are those of cos u and sin u in each coordinate. A quarter from 0 to π/2
    // with radii 2 and 1, centred at (0, 0) on +x, gives a box from (0, 0) to (2, 1).
    TqGeConicTools::AddConicBox(box, m_ellipse.GetCenter(), a * x.X(), b * y.X(), a * x.Y(),
                                b * y.Y(), m_first, m_last);
    return box;
}

std::unique_ptr<TqGeCurveEnt2d> TqGeEllipseArc2d::GetBasisCurve() const {
    return std::make_unique<TqGeEllipse2d>(m_ellipse);
}
