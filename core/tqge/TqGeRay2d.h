/*
 * Declares a half line that reuses the line's stored point and direction and starts the parameter
 * range at zero.
 */
#pragma once

#include "core/tqge/TqGeExport.h"
#include "core/tqge/TqGeLine2d.h"

// A half line from its start point along its direction: u in [0, kInfinite].
class TQGE_API TqGeRay2d : public TqGeLine2d {
public:
    TqGeRay2d() = default;
    TqGeRay2d(const TqGePnt2d& start, const TqGeDir2d& direction);
    TqGeRay2d(const TqGePnt2d& start, const TqGePnt2d& through);

    int GetEntityType() const override { return kTqGeRay; }
    std::unique_ptr<TqGeEntity2d> Copy() const override;
    bool IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance = TqGeTol()) const override;
    TqGeBndBox2d GetBox() const override;
    double FirstParameter() const override { return 0.0; }
    // The unbounded line with the same point and direction; for a ray that is done, a parameter
    // gives the same point on both.
    std::unique_ptr<TqGeCurveEnt2d> GetBasisCurve() const override;
};
