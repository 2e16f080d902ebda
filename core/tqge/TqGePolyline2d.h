#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeExport.h"

#include <vector>

// A chain of segments through its vertices; u is the length along the chain
// from the first vertex, so the vertex parameters are the cumulative lengths.
// Consecutive vertices within TqGe::kPointTol are merged; fewer than two
// distinct vertices make it not done.
class TQGE_API TqGePolyline2d : public TqGeCurveEnt2d {
public:
    TqGePolyline2d() = default;
    explicit TqGePolyline2d(const TqArrayOfGePnt2d& points);
    void SetPoints(const TqArrayOfGePnt2d& points);

    const TqArrayOfGePnt2d& GetPoints() const { return m_points; }
    // Parameters of the vertices: 0, then the cumulative segment lengths.
    const std::vector<double>& GetVertexParameters() const { return m_parameters; }

    int GetEntityType() const override { return kTqGePolyline; }
    bool IsDone() const override { return m_points.Length() >= 2; }
    std::unique_ptr<TqGeEntity2d> Copy() const override;
    bool IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance = TqGeTol()) const override;
    TqGeBndBox2d GetBox() const override;

    double FirstParameter() const override { return 0.0; }
    double LastParameter() const override;
    TqGePnt2d Value(double parameter) const override;
    TqGeVec2d D1(double parameter) const override;

private:
    // The segment holding the parameter (the first or last one beyond the ends).
    int SegmentAt(double parameter) const;

    TqArrayOfGePnt2d m_points;
    std::vector<double> m_parameters;
};
