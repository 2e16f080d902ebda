#pragma once

// Small curve helpers the region searcher's phases share; not exported.

#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <gp_Vec2d.hxx>

namespace rgnsearch {

// A copy of the curve as a curve.
inline Handle(Geom2d_Curve) CopyCurve(const Handle(Geom2d_Curve) & curve) {
    return Handle(Geom2d_Curve)::DownCast(curve->Copy());
}

// The piece of the curve from u1 to u2, in the curve's sense.
inline Handle(Geom2d_Curve) Trim(const Handle(Geom2d_Curve) & curve, double u1, double u2) {
    return new Geom2d_TrimmedCurve(curve, u1, u2);
}

inline gp_Pnt2d StartPoint(const Handle(Geom2d_Curve) & curve) {
    return curve->Value(curve->FirstParameter());
}

inline gp_Pnt2d EndPoint(const Handle(Geom2d_Curve) & curve) {
    return curve->Value(curve->LastParameter());
}

// The signed angle from a to b in (-π, π]; 0 when either has no direction
// (a spline can stand still at a point), which reads as going straight on.
inline double Angle(const gp_Vec2d& a, const gp_Vec2d& b) {
    if (a.Magnitude() <= gp::Resolution() || b.Magnitude() <= gp::Resolution()) {
        return 0.0;
    }
    return a.Angle(b);
}

}  // namespace rgnsearch
