/*
 * Grows an axis-parallel box point by point, keeping the raw extents apart from a gap that is
 * applied only when the box is read. Additions all end in the two-argument Update, which alone
 * leaves the void state. Queries test for void first, since the stored extents are plain zeros
 * until then.
 */
#include "core/tqge/TqGeBndBox2d.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

TqGeBndBox2d::TqGeBndBox2d(double xmin, double ymin, double xmax, double ymax) {
    Update(xmin, ymin, xmax, ymax);
}

void TqGeBndBox2d::SetVoid() {
    *this = TqGeBndBox2d();
}

void TqGeBndBox2d::Set(const TqGePnt2d& point) {
    // SetVoid resets the gap too, so it is saved and put back.
    const double gap = m_gap;
    SetVoid();
    m_gap = gap;
    Add(point);
}

void TqGeBndBox2d::Set(double xmin, double ymin, double xmax, double ymax) {
    const double gap = m_gap;
    SetVoid();
    m_gap = gap;
    Update(xmin, ymin, xmax, ymax);
}

void TqGeBndBox2d::Add(const TqGePnt2d& point) {
    Update(point.X(), point.Y());
}

void TqGeBndBox2d::Add(const TqGeBndBox2d& other) {
    if (other.m_void) {
        return;
    }
    Update(other.m_xmin, other.m_ymin, other.m_xmax, other.m_ymax);
    // The gaps are not summed: 0..1 with gap 0.1 plus 2..3 with gap 0.5 gives 0..3 with gap 0.5,
    // read as -0.5..3.5. A void box returns above, so its gap has no effect.
    m_gap = std::max(m_gap, other.m_gap);
}

void TqGeBndBox2d::Update(double xmin, double ymin, double xmax, double ymax) {
    Update(std::min(xmin, xmax), std::min(ymin, ymax));
    Update(std::max(xmin, xmax), std::max(ymin, ymax));
}

void TqGeBndBox2d::Update(double x, double y) {
    // A point with a NaN coordinate is dropped whole, so it can't end the void state.
    if (std::isnan(x) || std::isnan(y)) {
        return;
    }
    // The first point is assigned, not merged: merging (5, 5) with the initial zeros would give
    // 0..5.
    if (m_void) {
        m_xmin = m_xmax = x;
        m_ymin = m_ymax = y;
        m_void = false;
        return;
    }
    m_xmin = std::min(m_xmin, x);
    m_ymin = std::min(m_ymin, y);
    m_xmax = std::max(m_xmax, x);
    m_ymax = std::max(m_ymax, y);
}

void TqGeBndBox2d::Enlarge(double length) {
    m_gap = std::max(m_gap, std::abs(length));
}

void TqGeBndBox2d::SetGap(double gap) {
    m_gap = std::abs(gap);
}

bool TqGeBndBox2d::Get(double& xmin, double& ymin, double& xmax, double& ymax) const {
    if (m_void) {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        xmin = ymin = kInf;
        xmax = ymax = -kInf;
        return false;
    }
    xmin = m_xmin - m_gap;
    ymin = m_ymin - m_gap;
    xmax = m_xmax + m_gap;
    ymax = m_ymax + m_gap;
    return true;
}

bool TqGeBndBox2d::IsWithinModel() const {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    if (!Get(xmin, ymin, xmax, ymax)) {
        return false;
    }
    for (const double side : {xmin, ymin, xmax, ymax}) {
        // Written as a negated <= so that a NaN side fails as well.
        if (!(std::fabs(side) <= TqGe::kModelExtent)) {
            return false;
        }
    }
    return true;
}

TqGePnt2d TqGeBndBox2d::GetMinPoint() const {
    double xmin, ymin, xmax, ymax;
    Get(xmin, ymin, xmax, ymax);
    return {xmin, ymin};
}

TqGePnt2d TqGeBndBox2d::GetMaxPoint() const {
    double xmin, ymin, xmax, ymax;
    Get(xmin, ymin, xmax, ymax);
    return {xmax, ymax};
}

TqGePnt2d TqGeBndBox2d::GetCenter() const {
    if (m_void) {
        return {};
    }
    // The gap widens both sides equally and cancels out here.
    return {(m_xmin + m_xmax) * 0.5, (m_ymin + m_ymax) * 0.5};
}

double TqGeBndBox2d::GetWidth() const {
    return m_void ? 0.0 : m_xmax - m_xmin + 2.0 * m_gap;
}

double TqGeBndBox2d::GetHeight() const {
    return m_void ? 0.0 : m_ymax - m_ymin + 2.0 * m_gap;
}

bool TqGeBndBox2d::IsOut(const TqGePnt2d& point) const {
    if (m_void) {
        return true;
    }
    // The comparisons are strict, so a point exactly on the widened edge is not out.
    return point.X() < m_xmin - m_gap || point.X() > m_xmax + m_gap || point.Y() < m_ymin - m_gap ||
           point.Y() > m_ymax + m_gap;
}

bool TqGeBndBox2d::IsOut(const TqGeBndBox2d& other) const {
    if (m_void || other.m_void) {
        return true;
    }
    // Both gaps count: with 0..1 gap 0.1 and 1.25..2 gap 0.2, 1.25 does not exceed 1.3, so the
    // boxes are not out in x.
    const double gap = m_gap + other.m_gap;
    return other.m_xmax < m_xmin - gap || other.m_xmin > m_xmax + gap ||
           other.m_ymax < m_ymin - gap || other.m_ymin > m_ymax + gap;
}

TqGeBndBox2d TqGeBndBox2d::Transformed(const TqGeGTrsf2d& transform) const {
    TqGeBndBox2d result;
    if (m_void) {
        return result;
    }
    double xmin, ymin, xmax, ymax;
    Get(xmin, ymin, xmax, ymax);
    // All four corners are needed, as a rotation can make any of them extreme. The gap is already
    // in the corners, so the result has gap 0.
    for (const TqGePnt2d& corner : {TqGePnt2d(xmin, ymin), TqGePnt2d(xmax, ymin),
                                    TqGePnt2d(xmax, ymax), TqGePnt2d(xmin, ymax)}) {
        result.Add(transform.Transform(corner));
    }
    return result;
}
