#pragma once

#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGeExport.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"

// A parametrised curve. The parametrisation of each kind is the one its Open
// CASCADE counterpart has, so a parameter found on the converted curve is a
// parameter of this entity too:
//   line, ray, segment  P + u D, D unit, u the distance from P
//   polyline            u the length along the polyline from its first vertex
//   circle, arc         C + r (cos u X + sin u Y), X the +x axis, Y = +90° (sense 1) or -90°
//   ellipse, arc        C + a cos u X + b sin u Y, X the major axis, u the eccentric angle
//   B-spline            its knots
class TQGE_API TqGeCurveEnt2d : public TqGeEntity2d {
public:
    bool IsCurveEntity() const override { return true; }

    virtual double FirstParameter() const = 0;
    virtual double LastParameter() const = 0;
    // Lines and rays are unbounded: their parameter range is ±TqGe::kInfinite.
    virtual bool IsBounded() const { return true; }
    // The curve ends where it starts (circles, ellipses, closed polylines and splines).
    virtual bool IsClosed() const;
    // Evaluation beyond the range continues the period (circles, ellipses, periodic splines).
    virtual bool IsPeriodic() const { return false; }
    virtual double Period() const { return 0.0; }

    virtual TqGePnt2d Value(double parameter) const = 0;
    // The first derivative.
    virtual TqGeVec2d D1(double parameter) const = 0;

    TqGePnt2d StartPoint() const { return Value(FirstParameter()); }
    TqGePnt2d EndPoint() const { return Value(LastParameter()); }

    // The untrimmed curve a trimmed entity is cut from (segment -> line, arc ->
    // circle, elliptic arc -> ellipse, ray -> line); a copy of itself otherwise.
    virtual std::unique_ptr<TqGeCurveEnt2d> GetBasisCurve() const;
    std::unique_ptr<TqGeCurveEnt2d> CopyCurve() const;

protected:
    // Start, end and middle points agree within tolerance: with equal basis
    // curves, the same piece run the same way.
    bool IsSameTrace(const TqGeCurveEnt2d& other, double tolerance) const;
};
