#pragma once

#include "core/tqconvoc/TqConvOCExport.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGePnt2d.h"

#include <vector>

// The feet of the perpendiculars from a point to a curve entity: the points
// where the distance to the curve is extremal (nearest and farthest), within
// the curve's range. A bounded curve has no foot beyond its ends, so a point
// past the end of a segment has none. Lines, segments, polylines (per edge),
// circles and arcs are solved in closed form, the other kinds by Open
// CASCADE. The feet are ordered by distance, nearest first; parameters are
// those of the entity (arc parameters within the arc's range).
class TQCONVOC_API TqProjectPointOnCurve2d {
public:
    TqProjectPointOnCurve2d() = default;
    TqProjectPointOnCurve2d(const TqGePnt2d& point, const TqGeEntity2d& curve);

    // Computes afresh; false (no feet) when the entity is no curve, is not
    // done or the computation failed.
    bool Init(const TqGePnt2d& point, const TqGeEntity2d& curve);

    int NbPoints() const { return static_cast<int>(m_feet.size()); }
    // 0-based; outside [0, NbPoints()) they throw std::out_of_range.
    const TqGePnt2d& Point(int index) const;
    double Parameter(int index) const;
    double Distance(int index) const;

    // The nearest foot. Without feet: parameter 0, the origin, distance -1.
    double LowerDistanceParameter() const;
    TqGePnt2d LowerDistancePoint() const;
    double LowerDistance() const;

private:
    struct Foot {
        TqGePnt2d point;
        double parameter = 0.0;
        double distance = 0.0;
    };

    const Foot& FootAt(int index) const;
    void AddFoot(const TqGePnt2d& point, double parameter, double distance);

    std::vector<Foot> m_feet;
};
