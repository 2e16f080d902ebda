/*
 * Models an unbounded line as a point and a unit direction, so that a parameter is the signed
 * distance from that point. Both Set overloads decide m_done: one from the point being finite, the
 * other from two points being far enough apart to give a direction. Distance, Parameter and Value
 * all rely on the direction having unit length.
 */
#include "core/tqge/TqGeLine2d.h"

#include "core/tqge/TqGe.h"

#include <cmath>

TqGeLine2d::TqGeLine2d(const TqGePnt2d& point, const TqGeDir2d& direction) {
    Set(point, direction);
}

TqGeLine2d::TqGeLine2d(const TqGePnt2d& point, const TqGePnt2d& through) {
    Set(point, through);
}

void TqGeLine2d::Set(const TqGePnt2d& point, const TqGeDir2d& direction) {
    m_point = point;
    m_direction = direction;
    // A non-finite location would hand NaN parameters to every algorithm.
    m_done = point.IsFinite();
}

void TqGeLine2d::Set(const TqGePnt2d& point, const TqGePnt2d& through) {
    m_point = point;
    // A distance that overflows (or NaN) gives no direction: TqGeDir2d would throw.
    m_done = !point.IsEqual(through, TqGe::kPointTol) && std::isfinite(point.Distance(through));
    // When the points give no direction the default +x is stored, so evaluation still has a unit
    // vector to work with.
    m_direction = m_done ? TqGeDir2d(TqGeVec2d(point, through)) : TqGeDir2d();
}

double TqGeLine2d::Distance(const TqGePnt2d& point) const {
    // The cross product with a unit vector is the signed offset from the line. For the x axis and
    // the point (3, -4) it is -4, so the distance is 4.
    return std::abs(m_direction.Vec().Crossed(TqGeVec2d(m_point, point)));
}

double TqGeLine2d::Parameter(const TqGePnt2d& point) const {
    // Projects the point onto the line, so it need not lie on it: (3, -4) on the x axis from the
    // origin gives 3.
    return m_direction.Vec().Dot(TqGeVec2d(m_point, point));
}

std::unique_ptr<TqGeEntity2d> TqGeLine2d::Copy() const {
    return std::make_unique<TqGeLine2d>(*this);
}

bool TqGeLine2d::IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance) const {
    if (other.GetEntityType() != GetEntityType()) {
        return false;
    }
    const auto& line = static_cast<const TqGeLine2d&>(other);
    // The position of the reference point along the line is ignored. Lines along +x through (0, 0)
    // and (5, 0) are equal, although the same parameter gives different points on them.
    return m_direction.IsParallel(line.m_direction, tolerance.GetAngleTol()) &&
           Distance(line.m_point) <= tolerance.GetPointTol();
}

TqGeBndBox2d TqGeLine2d::GetBox() const {
    TqGeBndBox2d box;
    // Two points are enough because each coordinate changes steadily along a line, so its extremes
    // are at the ends.
    box.Add(Value(FirstParameter()));
    box.Add(Value(LastParameter()));
    return box;
}

double TqGeLine2d::FirstParameter() const {
    return -TqGe::kInfinite;
}

double TqGeLine2d::LastParameter() const {
    return TqGe::kInfinite;
}

TqGePnt2d TqGeLine2d::Value(double parameter) const {
    return m_point.Translated(m_direction.Vec() * parameter);
}

TqGeVec2d TqGeLine2d::D1(double) const {
    // Constant and of length 1, whatever the parameter.
    return m_direction.Vec();
}
