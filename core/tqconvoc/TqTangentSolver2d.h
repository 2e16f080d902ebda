#pragma once

#include "core/tqconvoc/TqConvOCExport.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"

#include <utility>
#include <vector>

// Lines tangent to curve entities: through a point, common to two curves,
// and at a point of a curve; and the circles of a radius tangent to two
// curves. Only touch points within a curve's range count
// (an arc is touched on the arc, not on the rest of its circle). Circles and
// arcs are solved in closed form by Open CASCADE's analytic solver; the other
// curves by its iterative solver, started from samples along the curves, so
// that every tangent a smooth curve of moderate complexity has is found.
class TQCONVOC_API TqTangentSolver2d {
public:
    TqTangentSolver2d() = delete;

    // The points where lines through point touch the curve; none for a
    // point inside a closed convex curve or for an entity that is no curve.
    static std::vector<TqGePnt2d> TangentsThroughPoint(const TqGeEntity2d& curve,
                                                       const TqGePnt2d& point);
    // The lines touching both curves, as their touch points (first on
    // curve1, second on curve2).
    static std::vector<std::pair<TqGePnt2d, TqGePnt2d>> CommonTangents(const TqGeEntity2d& curve1,
                                                                       const TqGeEntity2d& curve2);
    // The tangent at the point of the curve nearest to nearPoint: the touch
    // point and the unit direction of travel there. False when the curve has
    // no such point or no direction there.
    static bool TangentAt(const TqGeEntity2d& curve, const TqGePnt2d& nearPoint, TqGePnt2d& touch,
                          TqGeVec2d& direction);

    struct TangentCircle {
        TqGePnt2d centre;
        TqGePnt2d touch1;
        TqGePnt2d touch2;
    };
    // The circles of the radius that touch both curves, with their touch
    // points (within each curve's range: pass the whole line or circle for
    // touches beyond a segment or an arc). Lines and circles are solved in
    // closed form, other curves by the iterative solver. None for a radius
    // not above 0, for entities that are no curves, and where a solution
    // is the curve itself (a circle of that radius).
    static std::vector<TangentCircle> TangentCircles(const TqGeEntity2d& curve1,
                                                     const TqGeEntity2d& curve2, double radius);
};
