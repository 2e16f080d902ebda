/*
 * Finds tangent lines and tangent circles by handing converted curves to Open CASCADE and
 * filtering what comes back. Each query turns its entities into Geom2d curves first and ends early
 * when a conversion yields null. The line queries then choose between an analytic solver for
 * circles and an iterative one fed by Samples, while TangentCircles gives both cases to one
 * solver. Solver touches are accepted only if they lie on the entity itself, and repeats are
 * dropped. TangentAt differs: it projects a point and differentiates the curve there.
 */
#include "core/tqconvoc/TqTangentSolver2d.h"

#include "core/tqconvoc/TqCurveAccess.h"
#include "core/tqconvoc/TqOcConv.h"
#include "core/tqconvoc/TqOccGuard.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGe.h"

#include <GccEnt_Position.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc.hxx>
#include <Geom2dGcc_Circ2d2TanRad.hxx>
#include <Geom2dGcc_Lin2d2Tan.hxx>
#include <Geom2dGcc_Lin2d2TanIter.hxx>
#include <Geom2dGcc_QCurve.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>

#include <gp_Circ2d.hxx>

#include <algorithm>
#include <cmath>

namespace {

// Touch points closer than this are one solution.
constexpr double kSameTouch = 1e-6;
// How far a touch point may lie off the entity (rounding of the solvers).
constexpr double kOnCurve = 1e-6;
// Angular tolerance for the line solvers. It is looser than TqGe::kAngleTol (1e-12), so the
// unqualified name here and the qualified one are not interchangeable.
constexpr double kAngleTol = 1e-10;
// Start values of the iterative solver along each curve.
constexpr int kSamplesThroughPoint = 48;
constexpr int kSamplesPerCurve = 24;

// Tests against the entity and not the converted curve, so a touch on the extension of an arc or
// segment is rejected.
bool IsOnEntity(const TqGeEntity2d& entity, const TqGePnt2d& point) {
    return IsPointOnCurveEntity(entity, point, kOnCurve);
}

// The adaptor reports the type of the underlying curve for a trimmed one, so an arc counts as
// circular too and its touches need the range test afterwards.
bool IsCircular(const Geom2dAdaptor_Curve& curve) {
    return curve.GetType() == GeomAbs_Circle;
}

// Start values spread over the curve's range, both ends included for an
// open curve.
std::vector<double> Samples(const Geom2dAdaptor_Curve& curve, int count) {
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    std::vector<double> samples;
    // A bound that is not finite, or a range without length, gives an empty list, and the caller's
    // loop then starts no solver.
    if (!std::isfinite(first) || !std::isfinite(last) || !(last > first)) {
        return samples;
    }
    // On a periodic curve the end is the start again, so the last sample stops one step short: 24
    // samples over a full turn lie 15 degrees apart and end at 345. Otherwise 24 samples make 23
    // steps and the last falls on the end. This needs a count of at least 2.
    const int steps = curve.IsPeriodic() ? count : count - 1;
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing keeps this in floating point; i / steps alone would be an
        // integer division.
        samples.push_back(first + (last - first) * i / steps);
    }
    return samples;
}

void AddTouch(const TqGeEntity2d& entity, const gp_Pnt2d& touch, std::vector<TqGePnt2d>& out) {
    const TqGePnt2d point = TqOcConv::OcToTqPnt2d(touch);
    if (!IsOnEntity(entity, point)) {
        return;
    }
    // Neighbouring start values often converge to the same touch, so the first one found stands
    // for all within kSameTouch.
    if (std::none_of(out.begin(), out.end(),
                     [&](const TqGePnt2d& kept) { return kept.IsEqual(point, kSameTouch); })) {
        out.push_back(point);
    }
}

void AddPair(const TqGeEntity2d& entity1, const TqGeEntity2d& entity2, const gp_Pnt2d& touch1,
             const gp_Pnt2d& touch2, std::vector<std::pair<TqGePnt2d, TqGePnt2d>>& out) {
    const TqGePnt2d first = TqOcConv::OcToTqPnt2d(touch1);
    const TqGePnt2d second = TqOcConv::OcToTqPnt2d(touch2);
    if (!IsOnEntity(entity1, first) || !IsOnEntity(entity2, second)) {
        return;
    }
    // A pair is a repeat only if both ends match, so two lines that share one touch point stay
    // separate.
    if (std::none_of(out.begin(), out.end(), [&](const auto& kept) {
            return kept.first.IsEqual(first, kSameTouch) && kept.second.IsEqual(second, kSameTouch);
        })) {
        out.emplace_back(first, second);
    }
}

}  // namespace

// For the unit circle about the origin and the point (2, 0) this gives (0.5, 0.866) and (0.5,
// -0.866).
std::vector<TqGePnt2d> TqTangentSolver2d::TangentsThroughPoint(const TqGeEntity2d& curve,
                                                               const TqGePnt2d& point) {
    std::vector<TqGePnt2d> touches;
    const Handle(Geom2d_Curve) oc = TqOcConv::ConvertToOcCurve(curve);
    if (oc.IsNull() || !point.IsFinite()) {
        return touches;
    }
    const gp_Pnt2d through = TqOcConv::TqToOcPnt2d(point);
    // The touches leave through the captured list; the returned bool is not read here.
    CallGuarded(
        [&] {
            const Geom2dAdaptor_Curve adaptor(oc);
            if (IsCircular(adaptor)) {
                const Geom2dGcc_Lin2d2Tan solver(Geom2dGcc::Unqualified(adaptor), through,
                                                 kAngleTol);
                // Solutions count from 1, and IsDone is asked first because NbSolutions may not be
                // called on a solver that failed.
                for (int i = 1; solver.IsDone() && i <= solver.NbSolutions(); ++i) {
                    double onLine = 0.0;
                    double onCurve = 0.0;
                    gp_Pnt2d touch;
                    solver.Tangency1(i, onLine, onCurve, touch);
                    AddTouch(curve, touch, touches);
                }
                return true;
            }
            const Geom2dGcc_QCurve qualified(adaptor, GccEnt_unqualified);
            // One iterative run yields at most one line, the one its start value leads to, so
            // several tangents are found only by trying many starts.
            for (const double start : Samples(adaptor, kSamplesThroughPoint)) {
                const Geom2dGcc_Lin2d2TanIter solver(qualified, through, start, kAngleTol);
                if (solver.IsDone()) {
                    double onLine = 0.0;
                    double onCurve = 0.0;
                    gp_Pnt2d touch;
                    solver.Tangency1(onLine, onCurve, touch);
                    AddTouch(curve, touch, touches);
                }
            }
            return true;
        },
        false);
    // A point on the curve is no tangent through it.
    std::erase_if(touches,
                  [&](const TqGePnt2d& touch) { return touch.IsEqual(point, TqGe::kPointTol); });
    return touches;
}

// Two unit circles centred at (0, 0) and (4, 0) give four pairs: two outer lines such as (0, 1) to
// (4, 1), and two crossing ones such as (0.5, 0.866) to (3.5, -0.866).
std::vector<std::pair<TqGePnt2d, TqGePnt2d>> TqTangentSolver2d::CommonTangents(
    const TqGeEntity2d& curve1, const TqGeEntity2d& curve2) {
    std::vector<std::pair<TqGePnt2d, TqGePnt2d>> pairs;
    const Handle(Geom2d_Curve) oc1 = TqOcConv::ConvertToOcCurve(curve1);
    const Handle(Geom2d_Curve) oc2 = TqOcConv::ConvertToOcCurve(curve2);
    if (oc1.IsNull() || oc2.IsNull()) {
        return pairs;
    }
    CallGuarded(
        [&] {
            const Geom2dAdaptor_Curve adaptor1(oc1);
            const Geom2dAdaptor_Curve adaptor2(oc2);
            // Both curves must be circular for the analytic way; a circle paired with an ellipse
            // goes to the iterative solver.
            if (IsCircular(adaptor1) && IsCircular(adaptor2)) {
                const Geom2dGcc_Lin2d2Tan solver(Geom2dGcc::Unqualified(adaptor1),
                                                 Geom2dGcc::Unqualified(adaptor2), kAngleTol);
                for (int i = 1; solver.IsDone() && i <= solver.NbSolutions(); ++i) {
                    double onLine = 0.0;
                    double onCurve = 0.0;
                    gp_Pnt2d touch1;
                    gp_Pnt2d touch2;
                    solver.Tangency1(i, onLine, onCurve, touch1);
                    solver.Tangency2(i, onLine, onCurve, touch2);
                    AddPair(curve1, curve2, touch1, touch2, pairs);
                }
                return true;
            }
            const Geom2dGcc_QCurve qualified1(adaptor1, GccEnt_unqualified);
            const Geom2dGcc_QCurve qualified2(adaptor2, GccEnt_unqualified);
            const std::vector<double> starts2 = Samples(adaptor2, kSamplesPerCurve);
            // Every start on one curve is combined with every start on the other, up to 24 * 24 =
            // 576 runs, so the cost grows with the square of kSamplesPerCurve.
            for (const double start1 : Samples(adaptor1, kSamplesPerCurve)) {
                for (const double start2 : starts2) {
                    const Geom2dGcc_Lin2d2TanIter solver(qualified1, qualified2, start1, start2,
                                                         kAngleTol);
                    if (!solver.IsDone()) {
                        continue;
                    }
                    double onLine = 0.0;
                    double onCurve = 0.0;
                    gp_Pnt2d touch1;
                    gp_Pnt2d touch2;
                    solver.Tangency1(onLine, onCurve, touch1);
                    solver.Tangency2(onLine, onCurve, touch2);
                    AddPair(curve1, curve2, touch1, touch2, pairs);
                }
            }
            return true;
        },
        false);
    return pairs;
}

bool TqTangentSolver2d::TangentAt(const TqGeEntity2d& curve, const TqGePnt2d& nearPoint,
                                  TqGePnt2d& touch, TqGeVec2d& direction) {
    TqProjectPointOnCurve2d projection;
    // Init has to succeed before the projection is asked for its points.
    if (!nearPoint.IsFinite() || !projection.Init(nearPoint, curve) || projection.NbPoints() == 0) {
        return false;
    }
    const Handle(Geom2d_Curve) oc = TqOcConv::ConvertToOcCurve(curve);
    if (oc.IsNull()) {
        return false;
    }
    // The parameter is used on the converted curve below, so the projection and ConvertToOcCurve
    // must agree on the parametrisation.
    const double parameter = projection.LowerDistanceParameter();
    return CallGuarded(
        [&] {
            gp_Pnt2d point;
            gp_Vec2d derivative;
            oc->D1(parameter, point, derivative);
            const double length = derivative.Magnitude();
            // Written as a negated comparison so that a NaN length fails as well.
            if (!(length > TqGe::Resolution())) {
                return false;
            }
            // The outputs are set only after the derivative has passed, so the false returns above
            // leave the caller's values alone.
            touch = projection.LowerDistancePoint();
            // Scaled to length 1 and pointing towards growing parameters: a derivative of (3, 4)
            // becomes (0.6, 0.8).
            direction = TqOcConv::OcToTqVec2d(derivative) * (1.0 / length);
            return true;
        },
        false);
}

std::vector<TqTangentSolver2d::TangentCircle> TqTangentSolver2d::TangentCircles(
    const TqGeEntity2d& curve1, const TqGeEntity2d& curve2, double radius) {
    std::vector<TangentCircle> circles;
    if (!std::isfinite(radius) || !(radius > 0.0)) {
        return circles;
    }
    const Handle(Geom2d_Curve) oc1 = TqOcConv::ConvertToOcCurve(curve1);
    const Handle(Geom2d_Curve) oc2 = TqOcConv::ConvertToOcCurve(curve2);
    if (oc1.IsNull() || oc2.IsNull()) {
        return circles;
    }
    CallGuarded(
        [&] {
            const Geom2dAdaptor_Curve adaptor1(oc1);
            const Geom2dAdaptor_Curve adaptor2(oc2);
            const Geom2dGcc_Circ2d2TanRad solver(Geom2dGcc::Unqualified(adaptor1),
                                                 Geom2dGcc::Unqualified(adaptor2), radius,
                                                 TqGe::kPointTol);
            for (int i = 1; solver.IsDone() && i <= solver.NbSolutions(); ++i) {
                // This must come before the Tangency calls, since a circle that coincides with a
                // curve has no single touch point to report.
                if (solver.IsTheSame1(i) || solver.IsTheSame2(i)) {
                    continue;
                }
                double onCircle = 0.0;
                double onCurve = 0.0;
                gp_Pnt2d touch1;
                gp_Pnt2d touch2;
                solver.Tangency1(i, onCircle, onCurve, touch1);
                solver.Tangency2(i, onCircle, onCurve, touch2);
                const TangentCircle found{TqOcConv::OcToTqPnt2d(solver.ThisSolution(i).Location()),
                                          TqOcConv::OcToTqPnt2d(touch1),
                                          TqOcConv::OcToTqPnt2d(touch2)};
                // With radius 1, the whole x and y axes admit four circles, centred at (1, 1),
                // (-1, 1), (-1, -1) and (1, -1). For segments from the origin to (5, 0) and (0, 5)
                // only the first passes, touching at (1, 0) and (0, 1).
                if (!IsOnEntity(curve1, found.touch1) || !IsOnEntity(curve2, found.touch2)) {
                    continue;
                }
                // All circles here share one radius, so equal centres are enough to make them the
                // same.
                if (std::none_of(circles.begin(), circles.end(), [&](const TangentCircle& kept) {
                        return kept.centre.IsEqual(found.centre, kSameTouch);
                    })) {
                    circles.push_back(found);
                }
            }
            return true;
        },
        false);
    return circles;
}
