#pragma once

#include "core/tqconvoc/TqConvOCExport.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeTol.h"

#include <vector>

// The points where two curve entities meet, within the curves' ranges.
//
// Lines, rays, segments, circles and arcs (and the edges of polylines) meet in
// closed form; the other pairs go to Open CASCADE. A tangent contact, and a
// point where a polyline vertex or an end of both curves lies, counts once.
// Curves that run along each other (coincident lines, concentric circles of one
// radius) share no point except where they merely touch at their ends.
// The points are ordered by their parameter on the first curve, then on the
// second; the parameters are those of the entities (arc parameters within the
// arc's range).
class TQCONVOC_API TqInterCurveCurve2d {
public:
    TqInterCurveCurve2d() = default;
    TqInterCurveCurve2d(const TqGeEntity2d& curve1, const TqGeEntity2d& curve2,
                        const TqGeTol& tolerance = TqGeTol());

    // Computes afresh. False (no points) when an entity is no curve, is not
    // done, or the computation failed.
    bool Init(const TqGeEntity2d& curve1, const TqGeEntity2d& curve2,
              const TqGeTol& tolerance = TqGeTol());
    // The points where one curve crosses or touches itself: a polyline where
    // two edges meet other than at the vertex they share (the closing vertex
    // of a closed polyline included), a B-spline where it loops. Other kinds
    // never do. Both parameters are the curve's, the smaller first.
    bool InitSelf(const TqGeEntity2d& curve, const TqGeTol& tolerance = TqGeTol());

    bool IsDone() const { return m_done; }
    int NbPoints() const { return static_cast<int>(m_points.size()); }
    // 0-based; outside [0, NbPoints()) they throw std::out_of_range.
    const TqGePnt2d& GetPoint(int index) const;
    double GetParameter1(int index) const;
    double GetParameter2(int index) const;

private:
    struct Hit {
        TqGePnt2d point;
        double parameter1 = 0.0;
        double parameter2 = 0.0;
    };

    const Hit& HitAt(int index) const;

    std::vector<Hit> m_points;
    bool m_done = false;
};
