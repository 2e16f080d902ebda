#pragma once

#include "geomtool/QuoidelExport.h"

#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

// Robust Open CASCADE curve operations for the region searcher, tuned to the
// curves it meets: trimmed lines (segments, rays, infinite lines), trimmed
// circles and ellipses, B-splines and untrimmed lines. Every operation is
// stateless, answers 1 or 0 (or a tolerance) and never throws; a null curve
// answers 0.
class QUOIDEL_API RgnSearch {
public:
    RgnSearch() = delete;

    // Points coincide within this distance.
    static constexpr double kPointTolerance = 1e-7;
    // Parameters coincide within this distance.
    static constexpr double kParameterTolerance = 1e-7 / 100;
    // The parameter bound of an unbounded end of a line.
    static constexpr double kInfinite = 2e100;

    // 1 and the parameter of `point` on `curve`, or 0 (parameter 0).
    static int GetCurveParameter(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point,
                                 double& parameter);

    // The intersection points of two curves, end points of bounded curves
    // included and duplicates removed; the parameter sequences may be null.
    // 1 when at least one point was found.
    static int IntersectCurves(const Handle(Geom2d_Curve) & curve1,
                               const Handle(Geom2d_Curve) & curve2, TColgp_SequenceOfPnt2d& points,
                               TColStd_SequenceOfReal* parameters1,
                               TColStd_SequenceOfReal* parameters2, double tolerance);

    // The tolerance to hand to IntersectCurves for these two curves: 0 for two
    // line pieces of one kind (both finite, or both unbounded), else 1e-9.
    static double GetIntersectionTolerance(const Handle(Geom2d_Curve) & curve1,
                                           const Handle(Geom2d_Curve) & curve2);

    // 1 when `point` lies left of the curve's direction, 2 right, 0 on the
    // curve or undecided.
    static int JudgePointSide(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point);

    static int IsPointOnCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point);
    static int IsClosedCurve(const Handle(Geom2d_Curve) & curve);
    // 1 for a trimmed curve on a circle or an ellipse.
    static int IsTrimmedConic(const Handle(Geom2d_Curve) & curve);
    // A trimmed line with both ends finite.
    static int IsFiniteLinePiece(const Handle(Geom2d_TrimmedCurve) & curve);
    // A trimmed line reaching infinity at one end or both.
    static int IsInfiniteLinePiece(const Handle(Geom2d_TrimmedCurve) & curve);
    static int IsCircleArc(const Handle(Geom2d_TrimmedCurve) & curve);

    // 1 when `point` lies within kPointTolerance (inclusive) of a point of `points`.
    static int ContainsPoint(const gp_Pnt2d& point, const TColgp_SequenceOfPnt2d& points);
    static int IsSamePoint(const gp_Pnt2d& point1, const gp_Pnt2d& point2, double tolerance);
};
