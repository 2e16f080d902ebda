/*
 * Carries 2D points, vectors and curves between the TqGe entities and Open CASCADE's Geom2d
 * classes, in both directions. On the way out a switch on the entity type picks a builder; on the
 * way back the handle is tried against the Geom2d classes by downcast, and a curve that matches
 * none of them is turned into a B-spline. The public curve conversions check for null or not-done
 * input and run the helpers inside CallGuarded, so the helpers may throw freely: an exception
 * becomes a null result. Point and vector conversions run without that guard, and no state is kept
 * between calls.
 */
#include "core/tqconvoc/TqOcConv.h"

#include "core/tqconvoc/TqOccGuard.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/tqge/TqGeRay2d.h"

#include <Geom2dConvert.hxx>
#include <Geom2dConvert_ApproxCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAbs_Shape.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Dir2d.hxx>

#include <cassert>
#include <cmath>
#include <vector>

namespace {

// Open CASCADE computes with what it is given as finite numbers: a NaN or
// an infinity comes back as a plausible wrong answer, not as a failure.
// Every way a number comes into a drawing refuses them, so debug builds stop
// at the entry. Finite numbers beyond the model still pass: construction
// geometry reaches TqGe::kInfinite, and a conversion that overflows is
// refused by the guard around it.
[[maybe_unused]] bool IsFinitePair(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

// A trimmed line bound at or beyond this is unbounded on that side.
constexpr double kUnboundedParameter = 1e100;
// Offset curves have no exact B-spline form; this is the approximation's error bound.
constexpr double kApproxTolerance = 1e-7;

// gp_Dir2d normalises the pair it is given, so Open CASCADE works with a unit direction even if
// the components carry a small rounding error.
gp_Dir2d ToOcDir(const TqGeDir2d& direction) {
    assert(std::isfinite(direction.X()) && std::isfinite(direction.Y()));
    return gp_Dir2d(direction.X(), direction.Y());
}

TqGeVec2d ToTqVec(const gp_Dir2d& direction) {
    return TqGeVec2d(direction.X(), direction.Y());
}

// The conic's axes: Y is X turned by +90° for sense 1, by -90° for sense 0.
gp_Ax22d MakeAxes(const TqGePnt2d& centre, const TqGeDir2d& xAxis, int sense) {
    // The flag tells gp_Ax22d to take Y counter-clockwise from X. With X = (1, 0) and sense 0, Y
    // is (0, -1), so parameter π/2 lies at the bottom of the circle.
    return gp_Ax22d(TqOcConv::TqToOcPnt2d(centre), ToOcDir(xAxis), sense != 0);
}

// Reads back what MakeAxes put in. X and Y are perpendicular unit vectors, so the cross product is
// close to +1 or -1 and the test against 0 is never near a tie: (1, 0) with (0, -1) gives -1,
// hence sense 0.
int SenseOf(const gp_Ax22d& axes) {
    return axes.XDirection().Crossed(axes.YDirection()) > 0.0 ? 1 : 0;
}

// The X axis is left at the default direction, +x, so a parameter on the circle is the polar angle
// itself for sense 1 and its negative for sense 0. Arcs depend on this, because Trim applies their
// parameters to this circle unchanged.
Handle(Geom2d_Circle) MakeCircle(const TqGeCircle2d& circle) {
    assert(std::isfinite(circle.GetRadius()));
    return new Geom2d_Circle(MakeAxes(circle.GetCenter(), TqGeDir2d(), circle.GetSense()),
                             circle.GetRadius());
}

// Geom2d_Ellipse throws when the major radius is below the minor one or the minor one is negative;
// the guard around the conversion turns that into a null curve.
Handle(Geom2d_Ellipse) MakeEllipse(const TqGeEllipse2d& ellipse) {
    assert(std::isfinite(ellipse.GetMajorRadius()) && std::isfinite(ellipse.GetMinorRadius()));
    return new Geom2d_Ellipse(
        MakeAxes(ellipse.GetCenter(), ellipse.GetMajorDirection(), ellipse.GetSense()),
        ellipse.GetMajorRadius(), ellipse.GetMinorRadius());
}

// Trimmed without moving the bounds into the basis period, so the trimmed
// curve's parameters are exactly the entity's.
Handle(Geom2d_Curve) Trim(const Handle(Geom2d_Curve) & basis, double first, double last) {
    // Equal bounds make Geom2d_TrimmedCurve throw, so an empty range ends as a null curve. The
    // last flag switches the period adjustment off: with it on, bounds of -1 and 1 on a circle
    // would become about 5.283 and 7.283, and the entity's parameters would no longer fit the
    // curve.
    assert(std::isfinite(first) && std::isfinite(last));
    return new Geom2d_TrimmedCurve(basis, first, last, Standard_True, Standard_False);
}

Handle(Geom2d_Curve) MakeTrimmedLine(const TqGePnt2d& location, const TqGeDir2d& direction,
                                     double first, double last) {
    // A Geom2d_Line is parametrised by the distance from its location along a unit direction, so
    // first and last are signed lengths.
    Handle(Geom2d_Line) line = new Geom2d_Line(TqOcConv::TqToOcPnt2d(location), ToOcDir(direction));
    return Trim(line, first, last);
}

// A degree-1 B-spline passes through each pole at its knot and runs straight between them, which
// makes the vertex parameters the knots. The end knots have multiplicity 2 (degree + 1) so that
// the curve starts and ends on its end poles. Four points give multiplicities 2, 1, 1, 2, whose
// sum 6 is poles + degree + 1, as Open CASCADE demands. Knots must strictly increase; two vertices
// at one parameter make the constructor throw.
Handle(Geom2d_Curve) MakePolyline(const TqGePolyline2d& polyline) {
    const TqArrayOfGePnt2d& points = polyline.GetPoints();
    const std::vector<double>& parameters = polyline.GetVertexParameters();
    const int count = points.Length();
    TColgp_Array1OfPnt2d poles(1, count);
    TColStd_Array1OfReal knots(1, count);
    TColStd_Array1OfInteger multiplicities(1, count);
    for (int i = 0; i < count; ++i) {
        // Open CASCADE's arrays are declared from 1 here, the TqGe ones count from 0.
        poles.SetValue(i + 1, TqOcConv::TqToOcPnt2d(points[i]));
        assert(std::isfinite(parameters[static_cast<size_t>(i)]));
        knots.SetValue(i + 1, parameters[static_cast<size_t>(i)]);
        multiplicities.SetValue(i + 1, (i == 0 || i == count - 1) ? 2 : 1);
    }
    return new Geom2d_BSplineCurve(poles, knots, multiplicities, 1);
}

// Copies the spline's data one to one, so degree, knots and parametrisation stay as they are. The
// multiplicities are read at every knot index and the weights at every pole index without a length
// check; the entity must hold one of each.
Handle(Geom2d_Curve) MakeBSpline(const TqGeBSplineCurve2d& spline) {
    const TqArrayOfGePnt2d& points = spline.GetPoles();
    const std::vector<double>& knotValues = spline.GetKnots();
    const std::vector<int>& multValues = spline.GetMultiplicities();
    TColgp_Array1OfPnt2d poles(1, points.Length());
    for (int i = 0; i < points.Length(); ++i) {
        poles.SetValue(i + 1, TqOcConv::TqToOcPnt2d(points[i]));
    }
    const int knotCount = static_cast<int>(knotValues.size());
    TColStd_Array1OfReal knots(1, knotCount);
    TColStd_Array1OfInteger multiplicities(1, knotCount);
    for (int i = 0; i < knotCount; ++i) {
        assert(std::isfinite(knotValues[static_cast<size_t>(i)]));
        knots.SetValue(i + 1, knotValues[static_cast<size_t>(i)]);
        multiplicities.SetValue(i + 1, multValues[static_cast<size_t>(i)]);
    }
    // A polynomial spline goes through the constructor without weights, and its weight list is not
    // touched.
    if (!spline.IsRational()) {
        return new Geom2d_BSplineCurve(poles, knots, multiplicities, spline.GetDegree(),
                                       spline.IsPeriodic());
    }
    const std::vector<double>& weightValues = spline.GetWeights();
    TColStd_Array1OfReal weights(1, points.Length());
    for (int i = 0; i < points.Length(); ++i) {
        assert(std::isfinite(weightValues[static_cast<size_t>(i)]));
        weights.SetValue(i + 1, weightValues[static_cast<size_t>(i)]);
    }
    return new Geom2d_BSplineCurve(poles, weights, knots, multiplicities, spline.GetDegree(),
                                   spline.IsPeriodic());
}

// Each case relies on the type tag matching the class. A mismatch makes the reference cast throw
// std::bad_cast, which the caller's guard turns into the same null handle that the default case
// gives.
Handle(Geom2d_Curve) MakeOcCurve(const TqGeCurveEnt2d& curve) {
    switch (curve.GetEntityType()) {
        case kTqGeLine:
        case kTqGeRay: {
            // A ray is read through the line class as well; what sets the two apart is the
            // parameter range the entity reports.
            const auto& line = dynamic_cast<const TqGeLine2d&>(curve);
            return MakeTrimmedLine(line.GetLocation(), line.GetDirection(), line.FirstParameter(),
                                   line.LastParameter());
        }
        case kTqGeLineSeg: {
            const auto& segment = dynamic_cast<const TqGeLineSeg2d&>(curve);
            // The range runs from 0 to the length, so a parameter is the distance from the start
            // point. From (0, 0) to (3, 4) the direction is (0.6, 0.8), the range [0, 5], and
            // parameter 2.5 gives (1.5, 2).
            const TqGeDir2d direction(TqGeVec2d(segment.GetStartPoint(), segment.GetEndPoint()));
            return MakeTrimmedLine(segment.GetStartPoint(), direction, 0.0, segment.Length());
        }
        case kTqGeCircle:
            return MakeCircle(dynamic_cast<const TqGeCircle2d&>(curve));
        case kTqGeArc: {
            const auto& arc = dynamic_cast<const TqGeArc2d&>(curve);
            return Trim(MakeCircle(arc.GetCircle()), arc.FirstParameter(), arc.LastParameter());
        }
        case kTqGeEllipse:
            return MakeEllipse(dynamic_cast<const TqGeEllipse2d&>(curve));
        case kTqGeEllipseArc: {
            const auto& arc = dynamic_cast<const TqGeEllipseArc2d&>(curve);
            return Trim(MakeEllipse(arc.GetEllipse()), arc.FirstParameter(), arc.LastParameter());
        }
        case kTqGePolyline:
            return MakePolyline(dynamic_cast<const TqGePolyline2d&>(curve));
        case kTqGeBSpline:
            return MakeBSpline(dynamic_cast<const TqGeBSplineCurve2d&>(curve));
        default:
            return Handle(Geom2d_Curve)();
    }
}

std::unique_ptr<TqGeEntity2d> FromBSpline(const Handle(Geom2d_BSplineCurve) & spline) {
    if (spline.IsNull()) {
        return nullptr;
    }
    TqArrayOfGePnt2d poles;
    poles.Reserve(spline->NbPoles());
    for (int i = 1; i <= spline->NbPoles(); ++i) {
        poles.Add(TqOcConv::OcToTqPnt2d(spline->Pole(i)));
    }
    // Stays empty for a polynomial spline; a rational one gets one weight per pole, in pole order.
    std::vector<double> weights;
    if (spline->IsRational()) {
        for (int i = 1; i <= spline->NbPoles(); ++i) {
            weights.push_back(spline->Weight(i));
        }
    }
    std::vector<double> knots;
    std::vector<int> multiplicities;
    for (int i = 1; i <= spline->NbKnots(); ++i) {
        knots.push_back(spline->Knot(i));
        multiplicities.push_back(spline->Multiplicity(i));
    }
    // The periodic flag has to travel with the data, because the number of poles that fits a set
    // of knots and multiplicities differs between periodic and clamped splines.
    return std::make_unique<TqGeBSplineCurve2d>(poles, weights, knots, multiplicities,
                                                spline->Degree(), spline->IsPeriodic());
}

// Curves with no TqGe counterpart become B-splines: exact where Open CASCADE
// has an exact form, approximated for offset curves.
std::unique_ptr<TqGeEntity2d> Approximate(const Handle(Geom2d_Curve) & curve,
                                          const Handle(Geom2d_Curve) & basis) {
    // The kind is asked of the basis but the conversion takes the curve: a trimmed curve hides the
    // offset curve inside it, while its bounds must still limit the result.
    if (basis->IsKind(STANDARD_TYPE(Geom2d_OffsetCurve))) {
        // Asks for C2 joins, with at most 100 spans of degree 14 or less.
        Geom2dConvert_ApproxCurve approx(curve, kApproxTolerance, GeomAbs_C2, 100, 14);
        if (!approx.HasResult()) {
            return nullptr;
        }
        return FromBSpline(approx.Curve());
    }
    return FromBSpline(Geom2dConvert::CurveToBSplineCurve(curve));
}

// An arc's end angles from the basis parameters: the angle of a point is the
// X axis angle plus (sense 1) or minus (sense 0) its parameter. Exact when the
// X axis is +x, so arcs cut from one circle meet in identical angles.
bool ArcAngles(double axisAngle, int sense, double u1, double u2, double& start, double& end) {
    const double sweep = u2 - u1;
    // Written as a negated comparison so that a NaN sweep is refused along with a reversed or
    // vanishing one.
    if (!(sweep > TqGe::kAngleTol)) {
        return false;
    }
    const double sign = sense != 0 ? 1.0 : -1.0;
    start = TqGe::CorrectRadian(axisAngle + sign * u1);
    // Corrected separately, the end of a full turn could land on the same angle as the start and
    // leave no arc. The end is therefore set one whole turn from the start, forwards for sense 1
    // and backwards for sense 0.
    end = sweep >= TqGe::kTwoPi - TqGe::kAngleTol ? start + sign * TqGe::kTwoPi
                                                  : TqGe::CorrectRadian(axisAngle + sign * u2);
    return true;
}

// The basis curve gives the shape and the trimmed curve the bounds. Bounds on a line decide
// between four entity types, bounds on a conic become angles, and bounds on a B-spline cut its
// knots.
std::unique_ptr<TqGeEntity2d> FromTrimmed(const Handle(Geom2d_TrimmedCurve) & trimmed) {
    const Handle(Geom2d_Curve) basis = trimmed->BasisCurve();
    const double u1 = trimmed->FirstParameter();
    const double u2 = trimmed->LastParameter();

    if (Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(basis); !line.IsNull()) {
        const bool openBelow = u1 <= -kUnboundedParameter;
        const bool openAbove = u2 >= kUnboundedParameter;
        const TqGeDir2d direction(ToTqVec(line->Direction()));
        // This case must be tested first: with both sides open, the one-sided tests below would
        // hold too and would place a ray's start at a bound of 1e100 or beyond.
        if (openBelow && openAbove) {
            return std::make_unique<TqGeLine2d>(TqOcConv::OcToTqPnt2d(line->Location()), direction);
        }
        if (openAbove) {
            return std::make_unique<TqGeRay2d>(TqOcConv::OcToTqPnt2d(line->Value(u1)), direction);
        }
        if (openBelow) {
            // A ray runs away from its start: the direction of travel cannot be kept.
            return std::make_unique<TqGeRay2d>(TqOcConv::OcToTqPnt2d(line->Value(u2)),
                                               direction.Reversed());
        }
        // Built from u1 to u2, which keeps the direction of travel.
        return std::make_unique<TqGeLineSeg2d>(TqOcConv::OcToTqPnt2d(line->Value(u1)),
                                               TqOcConv::OcToTqPnt2d(line->Value(u2)));
    }
    if (Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(basis); !circle.IsNull()) {
        const gp_Ax22d axes = circle->Position();
        const int sense = SenseOf(axes);
        // TqGeArc2d takes no axis and its angles are measured from +x, so the turn of the circle's
        // own X axis is added. With that axis at π/2 and sense 1, parameters 0 to 1 become angles
        // of about 1.571 to 2.571.
        const double axisAngle = std::atan2(axes.XDirection().Y(), axes.XDirection().X());
        double start = 0.0;
        double end = 0.0;
        if (!ArcAngles(axisAngle, sense, u1, u2, start, end)) {
            return nullptr;
        }
        return std::make_unique<TqGeArc2d>(TqOcConv::OcToTqPnt2d(axes.Location()), circle->Radius(),
                                           start, end, sense);
    }
    if (Handle(Geom2d_Ellipse) ellipse = Handle(Geom2d_Ellipse)::DownCast(basis);
        !ellipse.IsNull()) {
        const gp_Ax22d axes = ellipse->Position();
        const int sense = SenseOf(axes);
        double start = 0.0;
        double end = 0.0;
        // The elliptic arc is given its major direction, and its angles count from there. Adding
        // the axis angle here as well would turn the arc twice.
        if (!ArcAngles(0.0, sense, u1, u2, start, end)) {
            return nullptr;
        }
        return std::make_unique<TqGeEllipseArc2d>(
            TqOcConv::OcToTqPnt2d(axes.Location()), ToTqVec(axes.XDirection()),
            ellipse->MajorRadius(), ellipse->MinorRadius(), start, end, sense);
    }
    if (Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(basis);
        !spline.IsNull()) {
        // Bounds equal to the spline's own cut nothing off, so its data goes over untouched, the
        // periodic flag included.
        if (u1 == spline->FirstParameter() && u2 == spline->LastParameter()) {
            return FromBSpline(spline);
        }
        // Segment changes the spline in place, and the basis handle shares its object with the
        // trimmed curve; cutting a copy leaves the caller's curve as it was.
        Handle(Geom2d_BSplineCurve) segment = Handle(Geom2d_BSplineCurve)::DownCast(spline->Copy());
        segment->Segment(u1, u2);
        return FromBSpline(segment);
    }
    return Approximate(trimmed, basis);
}

// DownCast answers a null handle for another class, so each test falls through to the next. Beyond
// the trimmed case, the curves are taken over their full natural range.
std::unique_ptr<TqGeEntity2d> MakeTqCurve(const Handle(Geom2d_Curve) & curve) {
    if (Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve);
        !trimmed.IsNull()) {
        return FromTrimmed(trimmed);
    }
    if (Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(curve); !line.IsNull()) {
        return std::make_unique<TqGeLine2d>(TqOcConv::OcToTqPnt2d(line->Location()),
                                            TqGeDir2d(ToTqVec(line->Direction())));
    }
    if (Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(curve); !circle.IsNull()) {
        // The circle's X axis is dropped, as the entity has no place for it. A sense 1 circle
        // whose X axis points to +y has its parameter 0 at the top, which is π/2 on the entity.
        return std::make_unique<TqGeCircle2d>(TqOcConv::OcToTqPnt2d(circle->Location()),
                                              circle->Radius(), SenseOf(circle->Position()));
    }
    if (Handle(Geom2d_Ellipse) ellipse = Handle(Geom2d_Ellipse)::DownCast(curve);
        !ellipse.IsNull()) {
        const gp_Ax22d axes = ellipse->Position();
        return std::make_unique<TqGeEllipse2d>(TqOcConv::OcToTqPnt2d(axes.Location()),
                                               ToTqVec(axes.XDirection()), ellipse->MajorRadius(),
                                               ellipse->MinorRadius(), SenseOf(axes));
    }
    if (Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
        !spline.IsNull()) {
        return FromBSpline(spline);
    }
    // An untrimmed curve serves as its own basis.
    return Approximate(curve, curve);
}

}  // namespace

gp_Pnt2d TqOcConv::TqToOcPnt2d(const TqGePnt2d& point) {
    assert(IsFinitePair(point.X(), point.Y()));
    return gp_Pnt2d(point.X(), point.Y());
}

TqGePnt2d TqOcConv::OcToTqPnt2d(const gp_Pnt2d& point) {
    return TqGePnt2d(point.X(), point.Y());
}

gp_Vec2d TqOcConv::TqToOcVec2d(const TqGeVec2d& vector) {
    assert(IsFinitePair(vector.X(), vector.Y()));
    return gp_Vec2d(vector.X(), vector.Y());
}

TqGeVec2d TqOcConv::OcToTqVec2d(const gp_Vec2d& vector) {
    return TqGeVec2d(vector.X(), vector.Y());
}

// Answers a null handle for every failure, so callers test IsNull and need no exception handling.
Handle(Geom2d_Curve) TqOcConv::ConvertToOcCurve(const TqGeCurveEnt2d& curve) {
    if (!curve.IsDone()) {
        return Handle(Geom2d_Curve)();
    }
    return CallGuarded([&]() -> Handle(Geom2d_Curve) { return MakeOcCurve(curve); },
                       Handle(Geom2d_Curve)());
}

Handle(Geom2d_Curve) TqOcConv::ConvertToOcCurve(const TqGeEntity2d& entity) {
    const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(&entity);
    if (curve == nullptr) {
        return Handle(Geom2d_Curve)();
    }
    // The static type of the argument picks the overload for curves; passing the entity itself
    // would call this function again without end.
    return ConvertToOcCurve(*curve);
}

std::unique_ptr<TqGeEntity2d> TqOcConv::ConvertToTqCurve(const Handle(Geom2d_Curve) & curve) {
    if (curve.IsNull()) {
        return nullptr;
    }
    std::unique_ptr<TqGeEntity2d> result =
        CallGuarded([&]() -> std::unique_ptr<TqGeEntity2d> { return MakeTqCurve(curve); }, nullptr);
    // An entity can be constructed without an exception and still not be done. Dropping it here
    // means that a non-null result is a finished entity.
    if (result != nullptr && !result->IsDone()) {
        return nullptr;
    }
    return result;
}
