/*
 * Implements the point operations that need vectors, directions or transforms. Rotated and Scaled
 * run their in-place twins on a copy, while Transform and Transformed both hand the point to the
 * transform.
 */
#include "core/tqge/TqGePnt2d.h"

#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeGTrsf2d.h"

const TqGePnt2d TqGePnt2d::kOrigin{0.0, 0.0};

double TqGePnt2d::AngleX(const TqGePnt2d& other) const {
    return TqGeVec2d(*this, other).AngleFromXAxis();
}

// Turns the offset from the centre and adds it back: (2,0) about (1,0) by π/2 becomes (1,1), up to
// rounding.
void TqGePnt2d::Rotate(const TqGePnt2d& centre, double radians) {
    m_xy = centre.m_xy + TqGeVec2d(centre, *this).Rotated(radians).XY();
}

TqGePnt2d TqGePnt2d::Rotated(const TqGePnt2d& centre, double radians) const {
    TqGePnt2d result(*this);
    result.Rotate(centre, radians);
    return result;
}

void TqGePnt2d::Scale(const TqGePnt2d& centre, double factor) {
    m_xy = centre.m_xy + (m_xy - centre.m_xy) * factor;
}

TqGePnt2d TqGePnt2d::Scaled(const TqGePnt2d& centre, double factor) const {
    TqGePnt2d result(*this);
    result.Scale(centre, factor);
    return result;
}

void TqGePnt2d::Mirror(const TqGePnt2d& centre) {
    m_xy = centre.m_xy * 2.0 - m_xy;
}

void TqGePnt2d::Mirror(const TqGePnt2d& axisPoint, const TqGeDir2d& axisDir) {
    const TqGeXY offset = m_xy - axisPoint.m_xy;
    // For the X axis, (3,2) has its foot at (3,0) and reflects to (3,-2).
    const TqGeXY foot = axisPoint.m_xy + axisDir.XY() * offset.Dot(axisDir.XY());
    m_xy = foot * 2.0 - m_xy;
}

void TqGePnt2d::Transform(const TqGeGTrsf2d& transform) {
    *this = transform.Transform(*this);
}

TqGePnt2d TqGePnt2d::Transformed(const TqGeGTrsf2d& transform) const {
    return transform.Transform(*this);
}
