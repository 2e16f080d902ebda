#pragma once

#include "core/tqconvoc/TqConvOCExport.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGePnt2d.h"

#include <vector>

// Circles tangent to one, two or three curve entities, completed by a
// centre, points or a radius. A circle counts only where it touches each
// curve within the curve's range (pass the whole line, circle or ellipse for
// touches beyond a segment or an arc) and is not the curve itself. Lines and
// circles are solved in closed form by Open CASCADE's analytic solver; with
// any other curve the iterative solver runs from start values spread along
// every curve (an unbounded line is searched near the other input), so that
// the circles a smooth curve of moderate complexity admits are found. Equal
// circles (centre and radius within 1e-6) are kept once, in the order found.
class TQCONVOC_API TqTangentCircleSolver2d {
public:
    TqTangentCircleSolver2d() = delete;

    struct Circle {
        TqGePnt2d centre;
        double radius = 0.0;
        // Where the circle touches each curve, in the order the curves were
        // given.
        std::vector<TqGePnt2d> touches;
    };

    // About the centre: one circle per foot of the centre on the curve.
    static std::vector<Circle> AboutCentre(const TqGeEntity2d& curve, const TqGePnt2d& centre);
    // Through both points.
    static std::vector<Circle> ThroughTwoPoints(const TqGeEntity2d& curve, const TqGePnt2d& first,
                                                const TqGePnt2d& second);
    // Through the point, of the radius.
    static std::vector<Circle> ThroughPoint(const TqGeEntity2d& curve, const TqGePnt2d& point,
                                            double radius);
    // Tangent to both curves, through the point.
    static std::vector<Circle> TwoCurvesThroughPoint(const TqGeEntity2d& first,
                                                     const TqGeEntity2d& second,
                                                     const TqGePnt2d& point);
    // Tangent to both curves, of the radius.
    static std::vector<Circle> TwoCurves(const TqGeEntity2d& first, const TqGeEntity2d& second,
                                         double radius);
    // Tangent to all three curves.
    static std::vector<Circle> ThreeCurves(const TqGeEntity2d& first, const TqGeEntity2d& second,
                                           const TqGeEntity2d& third);
};
