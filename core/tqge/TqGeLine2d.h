#pragma once

#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeExport.h"

// An infinite line through a point along a direction; u is the signed
// distance from the point.
class TQGE_API TqGeLine2d : public TqGeCurveEnt2d {
public:
    // The X axis.
    TqGeLine2d() = default;
    TqGeLine2d(const TqGePnt2d& point, const TqGeDir2d& direction);
    // Through both points; not done when they coincide within TqGe::kPointTol
    // or their distance is not finite.
    TqGeLine2d(const TqGePnt2d& point, const TqGePnt2d& through);

    void Set(const TqGePnt2d& point, const TqGeDir2d& direction);
    void Set(const TqGePnt2d& point, const TqGePnt2d& through);

    const TqGePnt2d& GetLocation() const { return m_point; }
    const TqGeDir2d& GetDirection() const { return m_direction; }
    // Distance from a point to the line.
    double Distance(const TqGePnt2d& point) const;
    // Parameter of the foot of the perpendicular from point.
    double Parameter(const TqGePnt2d& point) const;

    int GetEntityType() const override { return kTqGeLine; }
    bool IsDone() const override { return m_done; }
    std::unique_ptr<TqGeEntity2d> Copy() const override;
    bool IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance = TqGeTol()) const override;
    TqGeBndBox2d GetBox() const override;

    double FirstParameter() const override;
    double LastParameter() const override;
    bool IsBounded() const override { return false; }
    bool IsClosed() const override { return false; }
    TqGePnt2d Value(double parameter) const override;
    TqGeVec2d D1(double parameter) const override;

protected:
    TqGePnt2d m_point;
    TqGeDir2d m_direction;
    bool m_done = true;
};
