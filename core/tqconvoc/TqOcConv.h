#pragma once

#include "core/tqconvoc/TqConvOCExport.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"

#include <Geom2d_Curve.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <memory>

// Conversions between TqGe values and Open CASCADE 2D geometry.
//
// TqGe -> Open CASCADE keeps the parametrisation: for every parameter u the
// converted curve's Value(u) is the entity's Value(u), and the first and last
// parameters agree. Lines become a Geom2d_Line trimmed at ±TqGe::kInfinite,
// rays at [0, kInfinite], segments at [0, length]; circles and ellipses their
// Geom2d counterparts (X axis +x or the major axis, Y turned by -90° for sense
// 0); arcs trimmed circles and ellipses over the entity's parameters;
// polylines a degree-1 B-spline with a knot at every vertex parameter;
// B-splines a B-spline of the same data.
//
// Open CASCADE -> TqGe keeps the geometry and the direction of travel. A
// trimmed line gives a segment, or a ray or line when a bound reaches 1e100; a
// trimmed circle or ellipse an arc whose sense follows the curve's direction;
// trimmed B-splines a B-spline segment. Other curves (offset curves, Bézier
// curves, bounded parabolas and hyperbolas) are turned into B-splines. The
// parameters agree with the Open CASCADE curve's except on circles and arcs
// whose X axis is not +x, where they are offset by the axis angle.
class TQCONVOC_API TqOcConv {
public:
    TqOcConv() = delete;

    static gp_Pnt2d TqToOcPnt2d(const TqGePnt2d& point);
    static TqGePnt2d OcToTqPnt2d(const gp_Pnt2d& point);
    static gp_Vec2d TqToOcVec2d(const TqGeVec2d& vector);
    static TqGeVec2d OcToTqVec2d(const gp_Vec2d& vector);

    // Null for an entity that is not done.
    static Handle(Geom2d_Curve) ConvertToOcCurve(const TqGeCurveEnt2d& curve);
    // Null for an entity that is no curve or not done.
    static Handle(Geom2d_Curve) ConvertToOcCurve(const TqGeEntity2d& entity);
    // A new entity, or null for a null handle, a curve that has no TqGe form
    // (an unbounded parabola) or whose conversion is degenerate.
    static std::unique_ptr<TqGeEntity2d> ConvertToTqCurve(const Handle(Geom2d_Curve) & curve);
};
