#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <vector>

class Feature2dBase;

// The points where a feature's curve crosses or touches a segment, ordered
// along the curve (TqConvOC's intersections). A feature without a curve, and
// a segment whose ends coincide (1e-7), give no points.
class VIVORU_API IntersectFeature {
public:
    IntersectFeature(const Feature2dBase* feature, const TqGePnt2d& segmentStart,
                     const TqGePnt2d& segmentEnd);

    int GetIntersectionPointsCount() const { return static_cast<int>(m_points.size()); }
    // Throws std::out_of_range outside [0, GetIntersectionPointsCount()).
    const TqGePnt2d& GetIntersectionPoint(int index) const;

private:
    std::vector<TqGePnt2d> m_points;
};
