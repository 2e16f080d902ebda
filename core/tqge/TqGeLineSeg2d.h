#pragma once

#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeExport.h"

// A segment from start to end: u in [0, length] from the start point.
class TQGE_API TqGeLineSeg2d : public TqGeCurveEnt2d {
public:
    TqGeLineSeg2d() = default;
    // Not done when the points coincide within TqGe::kPointTol, or their
    // distance is not finite.
    TqGeLineSeg2d(const TqGePnt2d& start, const TqGePnt2d& end);
    void Set(const TqGePnt2d& start, const TqGePnt2d& end);

    const TqGePnt2d& GetStartPoint() const { return m_start; }
    const TqGePnt2d& GetEndPoint() const { return m_end; }
    double Length() const { return m_start.Distance(m_end); }

    int GetEntityType() const override { return kTqGeLineSeg; }
    bool IsTrimmedCurveEntType() const override { return true; }
    bool IsDone() const override { return m_done; }
    std::unique_ptr<TqGeEntity2d> Copy() const override;
    bool IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance = TqGeTol()) const override;
    TqGeBndBox2d GetBox() const override;

    double FirstParameter() const override { return 0.0; }
    double LastParameter() const override { return Length(); }
    bool IsClosed() const override { return false; }
    TqGePnt2d Value(double parameter) const override;
    TqGeVec2d D1(double parameter) const override;
    // The line through the segment.
    std::unique_ptr<TqGeCurveEnt2d> GetBasisCurve() const override;

private:
    TqGePnt2d m_start;
    TqGePnt2d m_end{1.0, 0.0};
    bool m_done = true;
};
