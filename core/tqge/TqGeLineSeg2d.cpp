/*
 * Evaluates a straight segment by walking from its start along the unit chord, so the parameter is
 * a length. Set decides once whether the segment is usable, and the evaluators read that flag
 * before dividing by the length.
 */
#include "core/tqge/TqGeLineSeg2d.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeLine2d.h"

#include <cmath>

TqGeLineSeg2d::TqGeLineSeg2d(const TqGePnt2d& start, const TqGePnt2d& end) {
    Set(start, end);
}

void TqGeLineSeg2d::Set(const TqGePnt2d& start, const TqGePnt2d& end) {
    m_start = start;
    m_end = end;
    // A length that overflows (or NaN) has no direction to convert or walk along.
    m_done = !start.IsEqual(end, TqGe::kPointTol) && std::isfinite(Length());
}

std::unique_ptr<TqGeEntity2d> TqGeLineSeg2d::Copy() const {
    return std::make_unique<TqGeLineSeg2d>(*this);
}

bool TqGeLineSeg2d::IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance) const {
    if (other.GetEntityType() != GetEntityType()) {
        return false;
    }
    const auto& seg = static_cast<const TqGeLineSeg2d&>(other);
    const double tol = tolerance.GetPointTol();
    // Either end order matches, so (0,0)-(1,0) equals (1,0)-(0,0) although their parameters run in
    // opposite directions.
    return (m_start.IsEqual(seg.m_start, tol) && m_end.IsEqual(seg.m_end, tol)) ||
           (m_start.IsEqual(seg.m_end, tol) && m_end.IsEqual(seg.m_start, tol));
}

TqGeBndBox2d TqGeLineSeg2d::GetBox() const {
    TqGeBndBox2d box;
    box.Add(m_start);
    box.Add(m_end);
    return box;
}

TqGePnt2d TqGeLineSeg2d::Value(double parameter) const {
    if (!m_done) {
        return m_start;
    }
    // The parameter is not clamped: from (0,0) to (3,4), u = 10 gives (6,8), beyond the end point.
    return m_start.Translated(D1(parameter) * parameter);
}

TqGeVec2d TqGeLineSeg2d::D1(double) const {
    if (!m_done) {
        return {};
    }
    return TqGeVec2d(m_start, m_end) * (1.0 / Length());
}

std::unique_ptr<TqGeCurveEnt2d> TqGeLineSeg2d::GetBasisCurve() const {
    return std::make_unique<TqGeLine2d>(m_start, m_end);
}
