/*
 * Narrows the line to a half line: the constructors hand point and direction to the line base,
 * which also supplies the evaluation.
 */
#include "core/tqge/TqGeRay2d.h"

TqGeRay2d::TqGeRay2d(const TqGePnt2d& start, const TqGeDir2d& direction)
    : TqGeLine2d(start, direction) {}

TqGeRay2d::TqGeRay2d(const TqGePnt2d& start, const TqGePnt2d& through)
    : TqGeLine2d(start, through) {}

std::unique_ptr<TqGeEntity2d> TqGeRay2d::Copy() const {
    return std::make_unique<TqGeRay2d>(*this);
}

bool TqGeRay2d::IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance) const {
    if (other.GetEntityType() != GetEntityType()) {
        return false;
    }
    const auto& ray = static_cast<const TqGeRay2d&>(other);
    // The start points must agree as well as the directions, so two rays along the same line with
    // different starts differ.
    return m_point.IsEqual(ray.m_point, tolerance.GetPointTol()) &&
           m_direction.IsEqual(ray.m_direction, tolerance.GetAngleTol());
}

TqGeBndBox2d TqGeRay2d::GetBox() const {
    TqGeBndBox2d box;
    box.Add(m_point);
    // The inherited last parameter gives the far corner, so two points span the box.
    box.Add(Value(LastParameter()));
    return box;
}

std::unique_ptr<TqGeCurveEnt2d> TqGeRay2d::GetBasisCurve() const {
    return std::make_unique<TqGeLine2d>(m_point, m_direction);
}
