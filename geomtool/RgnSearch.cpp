/*
 * Answers questions about 2D Open CASCADE curves for the region searcher: where a point falls on a
 * curve, which side of it the point lies on, where two curves meet, and what sort of piece a curve
 * is. The point tests rest on projection, with a separate check for the ends of trimmed circles
 * and ellipses. IntersectCurves builds on the other operations: it intersects whole conics, uses
 * the point and parameter tests to cut the hits back to the arcs, then adds end points the
 * intersector missed. No state is kept between calls, so they can come in any order.
 */
#include "geomtool/RgnSearch.h"

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BoundedCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <GeomLib_Tool.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>
#include <exception>
#include <type_traits>
#include <utility>

namespace {

// Open CASCADE reports trouble by throwing; the region searcher wants an
// answer of 0 instead, so nothing may leave these operations.
template <typename Fn>
std::invoke_result_t<Fn> Guarded(Fn&& fn, std::invoke_result_t<Fn> fallback) {
    // The empty handlers fall through to the return below, so a caught failure looks like an
    // ordinary negative answer. Whatever the callable wrote to captured variables before the throw
    // stays written, which is why callers fill locals first and copy them out on success.
    try {
        return std::forward<Fn>(fn)();
    } catch (const Standard_Failure&) {
    } catch (const std::exception&) {
    }
    return fallback;
}

// Tests the curve's own type, so a trimmed arc does not match; callers pass its basis curve. The
// handle must not be null.
bool IsConic(const Handle(Geom2d_Curve) & curve) {
    return curve->IsKind(STANDARD_TYPE(Geom2d_Circle)) ||
           curve->IsKind(STANDARD_TYPE(Geom2d_Ellipse));
}

// A trimmed curve whose basis is a circle or an ellipse: its ends can escape
// projection, which finds only interior extrema, so they are checked directly.
bool NearTrimmedConicEnd(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point,
                         double& parameter) {
    // DownCast gives a null handle for any other curve type, and the basis must be checked before
    // IsConic dereferences it. On a false answer the parameter is left untouched.
    const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve);
    if (trimmed.IsNull() || trimmed->BasisCurve().IsNull() || !IsConic(trimmed->BasisCurve())) {
        return false;
    }
    // The start is tested first, so an arc trimmed to a full turn, whose ends coincide, answers
    // its first parameter.
    if (point.Distance(trimmed->StartPoint()) < RgnSearch::kPointTolerance) {
        parameter = trimmed->FirstParameter();
        return true;
    }
    if (point.Distance(trimmed->EndPoint()) < RgnSearch::kPointTolerance) {
        parameter = trimmed->LastParameter();
        return true;
    }
    return false;
}

bool IsLinePiece(const Handle(Geom2d_TrimmedCurve) & curve) {
    return !curve.IsNull() && !curve->BasisCurve().IsNull() &&
           curve->BasisCurve()->IsKind(STANDARD_TYPE(Geom2d_Line));
}

bool ReachesInfinity(const Handle(Geom2d_TrimmedCurve) & curve) {
    // The exact comparison works because kInfinite is a marker stored as a bound, not a computed
    // value. Taking the absolute value covers both ends: -2e100 and 2e100 match, while a bound of
    // 1e100 counts as finite. The handle must not be null, so callers test IsLinePiece first.
    return std::abs(curve->FirstParameter()) == RgnSearch::kInfinite ||
           std::abs(curve->LastParameter()) == RgnSearch::kInfinite;
}

// One meeting point with its parameter on the first and on the second curve, kept together so that
// the three output sequences stay in step.
struct Candidate {
    gp_Pnt2d point;
    double parameter1;
    double parameter2;
};

bool NearAny(const gp_Pnt2d& point, const NCollection_Sequence<Candidate>& candidates) {
    for (const Candidate& c : candidates) {
        if (point.Distance(c.point) <= RgnSearch::kPointTolerance) {
            return true;
        }
    }
    return false;
}

}  // namespace

int RgnSearch::GetCurveParameter(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point,
                                 double& parameter) {
    parameter = 0.0;
    if (curve.IsNull()) {
        return 0;
    }
    return Guarded(
        [&]() -> int {
            // The lookup writes to a local, so the caller's parameter keeps its 0 unless a point
            // is really found.
            double u = 0.0;
            if (GeomLib_Tool::Parameter(curve, point, kPointTolerance, u)) {
                parameter = u;
                return 1;
            }
            // On a polyline-like spline the search over the whole curve can
            // miss a point the single spans find.
            const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
            if (!spline.IsNull() && spline->Degree() == 1) {
                TColStd_Array1OfReal knots(1, spline->NbKnots());
                spline->Knots(knots);
                // Tries the spans between neighbouring knots one at a time: knots 0, 1 and 3 give
                // the spans 0 to 1 and 1 to 3.
                for (int i = spline->FirstUKnotIndex(); i < spline->LastUKnotIndex(); ++i) {
                    // A trimmed curve cannot be built with equal bounds, so an empty span is
                    // passed over.
                    if (knots(i + 1) - knots(i) <= 0.0) {
                        continue;
                    }
                    const Handle(Geom2d_Curve) span =
                        new Geom2d_TrimmedCurve(spline, knots(i), knots(i + 1));
                    // A failure on one span must not end the search of the others; without this
                    // inner handler the exception would reach Guarded and the answer would be 0.
                    try {
                        if (GeomLib_Tool::Parameter(span, point, kPointTolerance, u)) {
                            // Trimming keeps the parametrization of the basis, so the value found
                            // on the span is valid on the whole spline as it stands.
                            parameter = u;
                            return 1;
                        }
                    } catch (const Standard_Failure&) {
                    }
                }
            }
            double end = 0.0;
            if (NearTrimmedConicEnd(curve, point, end)) {
                parameter = end;
                return 1;
            }
            return 0;
        },
        0);
}

int RgnSearch::IntersectCurves(const Handle(Geom2d_Curve) & curve1,
                               const Handle(Geom2d_Curve) & curve2, TColgp_SequenceOfPnt2d& points,
                               TColStd_SequenceOfReal* parameters1,
                               TColStd_SequenceOfReal* parameters2, double tolerance) {
    // Clearing comes before any early return, so an answer of 0 leaves the sequences empty rather
    // than holding an earlier call's points.
    points.Clear();
    if (parameters1 != nullptr) {
        parameters1->Clear();
    }
    if (parameters2 != nullptr) {
        parameters2->Clear();
    }
    if (curve1.IsNull() || curve2.IsNull()) {
        return 0;
    }
    // Filled inside the guarded block but copied out only on success, so a failure halfway through
    // gives the caller no partial list.
    NCollection_Sequence<Candidate> result;
    const bool ok = Guarded(
        [&]() -> bool {
            // Open CASCADE intersects whole circles and ellipses more reliably
            // than trimmed arcs of them; the trimming is applied afterwards.
            Handle(Geom2d_Curve) work1 = curve1;
            Handle(Geom2d_Curve) work2 = curve2;
            const bool replaced1 = IsTrimmedConic(curve1) != 0;
            const bool replaced2 = IsTrimmedConic(curve2) != 0;
            if (replaced1) {
                work1 = Handle(Geom2d_TrimmedCurve)::DownCast(curve1)->BasisCurve();
            }
            if (replaced2) {
                work2 = Handle(Geom2d_TrimmedCurve)::DownCast(curve2)->BasisCurve();
            }
            if (work1.IsNull() || work2.IsNull()) {
                return false;
            }

            const Geom2dAPI_InterCurveCurve inter(work1, work2, tolerance);
            const Geom2dInt_GInter& intersector = inter.Intersector();
            for (int i = 1; i <= intersector.NbPoints(); ++i) {
                const IntRes2d_IntersectionPoint& ip = intersector.Point(i);
                // These parameters belong to the work curves. For a replaced arc they refer to the
                // whole conic and are looked up again on the arc below.
                Candidate c{ip.Value(), ip.ParamOnFirst(), ip.ParamOnSecond()};
                if (replaced1) {
                    // Drops hits on the part of the conic that was trimmed away. For the unit arc
                    // from 0 to 90 degrees and the line y = x, the whole circle gives hits at 45
                    // and 225 degrees; the second is 2 away from the arc and is skipped.
                    if (IsPointOnCurve(curve1, c.point) == 0) {
                        continue;
                    }
                    double u = 0.0;
                    if (GetCurveParameter(curve1, c.point, u) != 0) {
                        c.parameter1 = u;
                    }
                    // Hits on an arc count as one when their parameters on it agree within 1e-9:
                    // 1.0 and 1.0000000005 are the same. If neither curve is a trimmed conic, both
                    // of these blocks are skipped and the intersector's points are taken as
                    // reported.
                    bool duplicate = false;
                    for (const Candidate& a : result) {
                        duplicate = duplicate ||
                                    std::abs(a.parameter1 - c.parameter1) <= kParameterTolerance;
                    }
                    if (duplicate) {
                        continue;
                    }
                }
                if (replaced2) {
                    if (IsPointOnCurve(curve2, c.point) == 0) {
                        continue;
                    }
                    double u = 0.0;
                    if (GetCurveParameter(curve2, c.point, u) != 0) {
                        c.parameter2 = u;
                    }
                    bool duplicate = false;
                    for (const Candidate& a : result) {
                        duplicate = duplicate ||
                                    std::abs(a.parameter2 - c.parameter2) <= kParameterTolerance;
                    }
                    if (duplicate) {
                        continue;
                    }
                }
                result.Append(c);
            }

            // The intersector misses touching ends and coincident pieces (it
            // reports the latter as segments, which are not used): add the
            // end points of bounded curves that lie on the other curve.
            NCollection_Sequence<Candidate> extra;
            const Handle(Geom2d_BoundedCurve) bounded1 =
                Handle(Geom2d_BoundedCurve)::DownCast(curve1);
            if (!bounded1.IsNull()) {
                const gp_Pnt2d ends[2] = {bounded1->StartPoint(), bounded1->EndPoint()};
                // The parameters of a curve's own ends are known exactly, so only the position on
                // the other curve has to be looked up.
                const double params[2] = {bounded1->FirstParameter(), bounded1->LastParameter()};
                for (int k = 0; k < 2; ++k) {
                    if (NearAny(ends[k], result) || IsPointOnCurve(curve2, ends[k]) == 0) {
                        continue;
                    }
                    double u = 0.0;
                    GetCurveParameter(curve2, ends[k], u);
                    extra.Append(Candidate{ends[k], params[k], u});
                }
            }
            const Handle(Geom2d_BoundedCurve) bounded2 =
                Handle(Geom2d_BoundedCurve)::DownCast(curve2);
            if (!bounded2.IsNull()) {
                const gp_Pnt2d ends[2] = {bounded2->StartPoint(), bounded2->EndPoint()};
                const double params[2] = {bounded2->FirstParameter(), bounded2->LastParameter()};
                for (int k = 0; k < 2; ++k) {
                    // The extra list is searched too, because an end shared by both curves may
                    // already have been added from the first. For segments (0,0)-(1,0) and
                    // (1,0)-(1,1), the corner (1,0) is then entered once.
                    if (NearAny(ends[k], result) || NearAny(ends[k], extra) ||
                        IsPointOnCurve(curve1, ends[k]) == 0) {
                        continue;
                    }
                    double u = 0.0;
                    GetCurveParameter(curve1, ends[k], u);
                    // The looked-up value comes first here, since it lies on curve1 and the known
                    // end parameter on curve2.
                    extra.Append(Candidate{ends[k], u, params[k]});
                }
            }
            for (const Candidate& e : extra) {
                // The distance test alone can miss a repeat on a curve with a coarse
                // parametrization: on a piece 1000 long with parameters 0 to 1, a step of 1e-9 is
                // 1e-6 in length, more than the point tolerance. Both parameters must agree, so
                // one curve passing the same place at two parameters keeps both entries.
                bool duplicate = false;
                for (const Candidate& a : result) {
                    duplicate = duplicate ||
                                (std::abs(a.parameter1 - e.parameter1) <= kParameterTolerance &&
                                 std::abs(a.parameter2 - e.parameter2) <= kParameterTolerance);
                }
                if (!duplicate) {
                    result.Append(e);
                }
            }
            return true;
        },
        false);
    if (!ok) {
        return 0;
    }
    for (const Candidate& c : result) {
        points.Append(c.point);
        if (parameters1 != nullptr) {
            parameters1->Append(c.parameter1);
        }
        if (parameters2 != nullptr) {
            parameters2->Append(c.parameter2);
        }
    }
    return points.IsEmpty() ? 0 : 1;
}

double RgnSearch::GetIntersectionTolerance(const Handle(Geom2d_Curve) & curve1,
                                           const Handle(Geom2d_Curve) & curve2) {
    constexpr double kDefault = 1e-9;
    const Handle(Geom2d_TrimmedCurve) a = Handle(Geom2d_TrimmedCurve)::DownCast(curve1);
    const Handle(Geom2d_TrimmedCurve) b = Handle(Geom2d_TrimmedCurve)::DownCast(curve2);
    // An untrimmed line fails the cast and gets the default as well. This test also keeps null
    // handles away from ReachesInfinity.
    if (!IsLinePiece(a) || !IsLinePiece(b)) {
        return kDefault;
    }
    return ReachesInfinity(a) == ReachesInfinity(b) ? 0.0 : kDefault;
}

int RgnSearch::JudgePointSide(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point) {
    if (curve.IsNull()) {
        return 0;
    }
    return Guarded(
        [&]() -> int {
            // The side is judged against the untrimmed basis, so a point beyond the end of a piece
            // still gets an answer. For the segment (0,0)-(1,0) and the point (5,2), the foot is
            // (5,0) and the side is left.
            Handle(Geom2d_Curve) work = curve;
            const Handle(Geom2d_TrimmedCurve) trimmed =
                Handle(Geom2d_TrimmedCurve)::DownCast(curve);
            if (!trimmed.IsNull()) {
                work = trimmed->BasisCurve();
            }
            if (work.IsNull()) {
                return 0;
            }
            double distance = 0.0;
            double parameter = 0.0;
            gp_Pnt2d foot;
            const Geom2dAPI_ProjectPointOnCurve projection(point, work);
            if (projection.NbPoints() > 0) {
                distance = projection.LowerDistance();
                parameter = projection.LowerDistanceParameter();
                foot = projection.NearestPoint();
            } else {
                // Every point of a circle is nearest to its centre, so the
                // projection gives none; the centre lies on the inner side.
                const Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(work);
                // Any other point without a projection is undecided. For the centre any point of
                // the circle serves as foot: on a counterclockwise circle the tangent at (r,0)
                // points up and the centre lies to its left, giving 1; a clockwise circle gives 2.
                if (circle.IsNull() || point.Distance(circle->Location()) > kPointTolerance) {
                    return 0;
                }
                distance = circle->Radius();
                parameter = work->FirstParameter();
                foot = work->Value(parameter);
            }
            // This close to the curve the vector from foot to point is too short to give a
            // meaningful direction.
            if (distance < kPointTolerance) {
                return 0;
            }
            gp_Pnt2d p;
            gp_Vec2d tangent;
            work->D1(parameter, p, tangent);
            // The angle is signed from the tangent to the vector towards the point, and positive
            // means counterclockwise, hence left. A tangent of zero length makes Angle throw,
            // which Guarded turns into 0.
            return tangent.Angle(gp_Vec2d(foot, point)) > 0.0 ? 1 : 2;
        },
        0);
}

int RgnSearch::IsPointOnCurve(const Handle(Geom2d_Curve) & curve, const gp_Pnt2d& point) {
    if (curve.IsNull()) {
        return 0;
    }
    return Guarded(
        [&]() -> int {
            const Geom2dAPI_ProjectPointOnCurve projection(point, curve);
            if (projection.NbPoints() > 0 && projection.LowerDistance() < kPointTolerance) {
                return 1;
            }
            // Only the yes or no matters here; the parameter found is discarded.
            double end = 0.0;
            return NearTrimmedConicEnd(curve, point, end) ? 1 : 0;
        },
        0);
}

int RgnSearch::IsClosedCurve(const Handle(Geom2d_Curve) & curve) {
    if (curve.IsNull()) {
        return 0;
    }
    return Guarded(
        [&]() -> int {
            if (curve->IsKind(STANDARD_TYPE(Geom2d_Circle)) ||
                curve->IsKind(STANDARD_TYPE(Geom2d_Ellipse))) {
                return 1;
            }
            // Only trimmed curves and B-splines are judged by their ends; any other type, such as
            // a plain line, is reported as open.
            Handle(Geom2d_BoundedCurve) bounded = Handle(Geom2d_TrimmedCurve)::DownCast(curve);
            if (bounded.IsNull()) {
                bounded = Handle(Geom2d_BSplineCurve)::DownCast(curve);
            }
            if (bounded.IsNull()) {
                return 0;
            }
            return bounded->StartPoint().Distance(bounded->EndPoint()) <= kPointTolerance ? 1 : 0;
        },
        0);
}

int RgnSearch::IsTrimmedConic(const Handle(Geom2d_Curve) & curve) {
    const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve);
    if (trimmed.IsNull() || trimmed->BasisCurve().IsNull()) {
        return 0;
    }
    return Guarded(
        [&]() -> int {
            // The adaptor looks through the trimming and reports the type of the basis. An
            // untrimmed circle has already been answered with 0 above, so IntersectCurves replaces
            // only real trimmed pieces.
            const GeomAbs_CurveType type = Geom2dAdaptor_Curve(curve).GetType();
            return type == GeomAbs_Circle || type == GeomAbs_Ellipse ? 1 : 0;
        },
        0);
}

int RgnSearch::IsFiniteLinePiece(const Handle(Geom2d_TrimmedCurve) & curve) {
    // For a line piece exactly one of this and IsInfiniteLinePiece answers 1; for a null handle or
    // another basis both answer 0.
    return IsLinePiece(curve) && !ReachesInfinity(curve) ? 1 : 0;
}

int RgnSearch::IsInfiniteLinePiece(const Handle(Geom2d_TrimmedCurve) & curve) {
    return IsLinePiece(curve) && ReachesInfinity(curve) ? 1 : 0;
}

int RgnSearch::IsCircleArc(const Handle(Geom2d_TrimmedCurve) & curve) {
    // Narrower than IsTrimmedConic, as arcs of ellipses are left out. A circle trimmed to a full
    // turn still counts.
    return !curve.IsNull() && !curve->BasisCurve().IsNull() &&
                   curve->BasisCurve()->IsKind(STANDARD_TYPE(Geom2d_Circle))
               ? 1
               : 0;
}

int RgnSearch::ContainsPoint(const gp_Pnt2d& point, const TColgp_SequenceOfPnt2d& points) {
    for (const gp_Pnt2d& p : points) {
        if (point.Distance(p) <= kPointTolerance) {
            return 1;
        }
    }
    return 0;
}

int RgnSearch::IsSamePoint(const gp_Pnt2d& point1, const gp_Pnt2d& point2, double tolerance) {
    // The bound is inclusive, so a tolerance of 0 accepts only points at zero distance.
    return point1.Distance(point2) <= tolerance ? 1 : 0;
}
