// The boundary tracer: a depth-first walk along the pieces, the pick point
// always on the left.

#include "core/tqge/TqGe.h"
#include "geomtool/RgnSearch.h"
#include "geomtool/RgnSearchCurves.h"

#include "core/tqconvoc/TqGeometryTool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

using TqGe::kPi;

// Both signs are tested because rounding can turn an exact reversal into an angle just above -π as
// well as π.
bool IsHalfTurn(double angle) {
    return std::abs(angle - kPi) < RgnSearch::kAngleTolerance ||
           std::abs(angle + kPi) < RgnSearch::kAngleTolerance;
}

// The turn from the current curve onto the next one, a half turn as +π.
double Turn(const RgnSearch::NextCurveInfo& x) {
    const double turn = rgnsearch::Angle(x.currentTangent, x.nextTangent);
    return IsHalfTurn(turn) ? kPi : turn;
}

// 1 the continuation turns (or, going straight on or back, ends up) left, 2
// right, 0 undecided.
int Side(const RgnSearch::NextCurveInfo& x, double turn) {
    if (std::abs(turn) < RgnSearch::kAngleTolerance || turn == kPi) {
        return RgnSearch::JudgePointSide(x.currentCurve, rgnsearch::EndPoint(x.nextCurve));
    }
    return turn > 0.0 ? 1 : 2;
}

// The direction the next curve bends towards, as an angle from the current
// tangent (a straight curve: its own direction).
double BendAngle(const RgnSearch::NextCurveInfo& x, bool rightGroup) {
    gp_Vec2d bend = x.nextCurve->DN(x.nextParameter, 2);
    if (bend.Magnitude() < DBL_MIN) {
        bend = x.nextTangent;
    }
    const double angle = rgnsearch::Angle(x.currentTangent, bend);
    if (IsHalfTurn(angle)) {
        return rightGroup ? -kPi : kPi;
    }
    return angle;
}

// -1 when a should come first because its value is larger.
int LargerFirst(double a, double b) {
    if (a > b) {
        return -1;
    }
    return a < b ? 1 : 0;
}

}  // namespace

// Negative means a is tried first. Left continuations come before right ones, then the meeting
// point along the current curve decides, then the turn, then the bend. This order keeps the walk
// close around the pick on its left.
int RgnSearch::CompareNextCurves(const NextCurveInfo& a, const NextCurveInfo& b) {
    const double turnA = Turn(a);
    const double turnB = Turn(b);
    const bool rightA = Side(a, turnA) == 2;
    const bool rightB = Side(b, turnB) == 2;
    if (rightA != rightB) {
        return rightA ? 1 : -1;
    }
    const bool right = rightA;
    // Along the current curve: on the left the nearer meeting point first, on
    // the right the farther one.
    if (std::abs(a.currentParameter - b.currentParameter) >= kParameterTolerance) {
        // For meeting points at parameters 2 and 5, the one at 2 comes first on the left and the
        // one at 5 on the right.
        const int nearerFirst = a.currentParameter < b.currentParameter ? -1 : 1;
        return right ? -nearerFirst : nearerFirst;
    }
    // At one point: the sharpest left turn, or the gentlest right one with
    // turning back last.
    const double keyA = right && turnA == kPi ? -kPi : turnA;
    const double keyB = right && turnB == kPi ? -kPi : turnB;
    // Among right turns, -30 degrees ranks before -120, and turning back, keyed as -π, comes after
    // both. Among left turns, 90 degrees ranks before 30.
    if (std::abs(keyA - keyB) >= kAngleTolerance) {
        return LargerFirst(keyA, keyB);
    }
    // The bend needs a continuous second derivative; without it the two tie and keep their list
    // order.
    if (!a.nextCurve->IsCN(2) || !b.nextCurve->IsCN(2)) {
        return 0;
    }
    return LargerFirst(BendAngle(a, right), BendAngle(b, right));
}

// Finds where the current curve can be left. A meeting point inside another piece gives two
// continuations: at parameter 4 of a piece over [0, 10], one runs from 4 back to 0 and one from 4
// on to 10. A point at a piece's end gives only one. Returns the number found, sorted best first.
int RgnSearch::CollectNextCurves(const Handle(Geom2d_Curve) & currentCurve, Position current,
                                 std::vector<NextCurveInfo>& nextCurves) {
    nextCurves.clear();
    TqGeBndBox2d currentBox;
    GetCurveBox(currentBox, currentCurve);
    const gp_Pnt2d start = rgnsearch::StartPoint(currentCurve);
    const double currentFirst = currentCurve->FirstParameter();

    std::vector<Position> near;
    // Runs before any piece is read, since it may append pieces that take part in the loop below.
    GetCurvesNear(currentBox, near);
    TColgp_SequenceOfPnt2d points;
    TColStd_SequenceOfReal parameters1;
    TColStd_SequenceOfReal parameters2;
    for (const Position position : near) {
        const CurveInfo& info = *m_curves[position];
        // Leaves out the current piece itself, pieces an earlier walk found to lead nowhere, and
        // pieces whose boxes stay apart.
        if (position == current || info.deadEnd != 0 ||
            TqGeometryTool::GetOverlapBox(currentBox, info.box) == 1) {
            continue;
        }
        const Handle(Geom2d_Curve)& q = info.curve;
        IntersectCurves(currentCurve, q, points, &parameters1, &parameters2,
                        GetIntersectionTolerance(q, currentCurve));
        const double qFirst = q->FirstParameter();
        const double qLast = q->LastParameter();
        for (const gp_Pnt2d& point : points) {
            double u = 0.0;
            double v = 0.0;
            if (GetCurveParameter(currentCurve, point, u) == 0 ||
                GetCurveParameter(q, point, v) == 0) {
                continue;
            }
            // The current curve starts here: that is where the trace came from.
            if (point.Distance(start) < kPointTolerance ||
                std::abs(u - currentFirst) <= kParameterTolerance) {
                continue;
            }
            NextCurveInfo common;
            common.position = position;
            common.currentCurve = currentCurve;
            common.point = point;
            common.currentParameter = u;
            common.currentTangent = currentCurve->DN(u, 1);

            if (v > qFirst + kPointTolerance) {
                // Meeting at the end of q takes all of it, which keeps its exact end point instead
                // of a parameter found only within tolerance.
                const Handle(Geom2d_Curve) before =
                    rgnsearch::EndPoint(q).Distance(point) < kPointTolerance
                        ? rgnsearch::CopyCurve(q)
                        : rgnsearch::Trim(q, qFirst, v);
                NextCurveInfo backward = common;
                backward.nextCurve = before->Reversed();
                // Reversal renumbers the parameters, so v does not apply to the reversed curve.
                if (GetCurveParameter(backward.nextCurve, point, backward.nextParameter) == 0) {
                    continue;
                }
                backward.nextTangent = backward.nextCurve->DN(backward.nextParameter, 1);
                nextCurves.push_back(std::move(backward));
            }
            if (v < qLast - kPointTolerance) {
                NextCurveInfo forward = common;
                forward.nextCurve = rgnsearch::StartPoint(q).Distance(point) < kPointTolerance
                                        ? rgnsearch::CopyCurve(q)
                                        : rgnsearch::Trim(q, v, qLast);
                if (GetCurveParameter(forward.nextCurve, point, forward.nextParameter) != 0) {
                    forward.nextTangent = forward.nextCurve->DN(forward.nextParameter, 1);
                    nextCurves.push_back(std::move(forward));
                }
            }
        }
    }
    // Equal ranks keep list order, so a search is repeatable.
    std::stable_sort(
        nextCurves.begin(), nextCurves.end(),
        [](const NextCurveInfo& a, const NextCurveInfo& b) { return CompareNextCurves(a, b) < 0; });
    return static_cast<int>(nextCurves.size());
}

bool RgnSearch::IsTimeUp() const {
    return m_clock() - m_startTime > kTimeLimit;
}

// Depth-first step: for each continuation it appends the current curve up to the meeting point,
// then recurses onto the next curve. The boundary is a shared stack, so each piece is removed
// again before another branch is tried or the call gives up. On kTraceClosed it is left holding
// just the loop, without the lead-in. An abandoned walk skips the remaining branches of this call,
// and the caller goes on with its own next one.
int RgnSearch::TraceBoundary(const Draw2dView* view, int depth, Position current,
                             const Handle(Geom2d_Curve) & currentCurve,
                             const Handle(TColGeom2d_HSequenceOfCurve) & boundary) {
    // Reported on each step, so a cancel takes effect at the next curve.
    if (NotifyProgress(NotifyProgressInfo::kStageStep) == 0) {
        return kTraceCancelled;
    }
    if (IsTimeUp()) {
        return kTraceTimedOut;
    }
    // Bounds the recursion; a path this long is treated as a dead end.
    if (depth > kDepthLimit) {
        return kTraceDeadEnd;
    }
    std::vector<NextCurveInfo> nextCurves;
    if (CollectNextCurves(currentCurve, current, nextCurves) == 0) {
        return kTraceDeadEnd;
    }
    const gp_Pnt2d currentEnd = rgnsearch::EndPoint(currentCurve);
    int result = kTraceDeadEnd;
    TColgp_SequenceOfPnt2d points;
    for (const NextCurveInfo& next : nextCurves) {
        // The current curve up to the meeting point.
        const Handle(Geom2d_Curve) piece =
            next.point.Distance(currentEnd) < kPointTolerance
                ? rgnsearch::CopyCurve(currentCurve)
                : rgnsearch::Trim(currentCurve, currentCurve->FirstParameter(),
                                  next.currentParameter);

        // Doubling back along a curve that also runs along the piece would
        // retrace it.
        if (kPi - std::abs(rgnsearch::Angle(next.currentTangent, next.nextTangent)) <=
            kAngleTolerance) {
            IntersectCurves(piece, next.nextCurve, points, nullptr, nullptr,
                            GetIntersectionTolerance(next.nextCurve, piece));
            // Any shared point away from the meeting point that lies on the piece shows an
            // overlap. For a piece from (0, 0) to (5, 0) and a next curve running back to (2, 0),
            // the shared point (2, 0) rules that branch out.
            const bool retraces = std::any_of(points.begin(), points.end(), [&](const gp_Pnt2d& p) {
                return p.Distance(next.point) > kPointTolerance && JudgePointSide(piece, p) == 0;
            });
            if (retraces) {
                continue;
            }
        }

        boundary->Append(piece);
        // For a circle of halves A and B entered on A, the boundary grows as the rest of A, then
        // B, then all of A. That last piece ends where B, element 2, starts, so the loop is B and
        // A.
        const gp_Pnt2d pieceEnd = rgnsearch::EndPoint(piece);
        const int length = boundary->Length();

        // Back where the loop began (element 1 only leads in to it).
        if (length > 2 &&
            pieceEnd.Distance(rgnsearch::StartPoint(boundary->Value(2))) < kPointTolerance) {
            Handle(TColGeom2d_HSequenceOfCurve) loop = new TColGeom2d_HSequenceOfCurve();
            for (int i = 2; i <= length; ++i) {
                loop->Append(boundary->Value(i));
            }
            // A closed walk need not surround the pick. The boundary is replaced only after this
            // test; otherwise the piece is taken off and the walk abandoned.
            if (IsPointInsideLoop(view, m_pickPoint, loop) != 0) {
                boundary->Clear();
                for (int i = 1; i <= loop->Length(); ++i) {
                    boundary->Append(loop->Value(i));
                }
                return kTraceClosed;
            }
            boundary->Remove(length);
            return kTraceAbandoned;
        }
        // Running into its own earlier path.
        for (int i = 2; i <= length - 1; ++i) {
            if (pieceEnd.Distance(rgnsearch::EndPoint(boundary->Value(i))) < kPointTolerance) {
                boundary->Remove(length);
                return kTraceAbandoned;
            }
        }

        const Handle(Geom2d_Curve)& nextCurve = next.nextCurve;
        // If the meeting point is the next curve's end, there is nothing to walk along and no
        // recursion.
        if (next.nextParameter < nextCurve->LastParameter() - kParameterTolerance) {
            const Handle(Geom2d_Curve) onward =
                nextCurve->Value(next.nextParameter).Distance(rgnsearch::StartPoint(nextCurve)) <
                        kPointTolerance
                    ? rgnsearch::CopyCurve(nextCurve)
                    : rgnsearch::Trim(nextCurve, next.nextParameter, nextCurve->LastParameter());
            result = TraceBoundary(view, depth + 1, next.position, onward, boundary);
            // The mark lasts for the rest of the search, so CollectNextCurves skips this piece for
            // later branches and later starts as well.
            if (result == kTraceDeadEnd) {
                m_curves[next.position]->deadEnd = 1;
            }
        }
        if (result == kTraceClosed) {
            return kTraceClosed;
        }
        // Restores the path as it was before this branch. A closed result has returned already,
        // since its boundary must stay intact.
        if (!boundary->IsEmpty()) {
            boundary->Remove(boundary->Length());
        }
        // Cancel and timeout pass straight up through all levels instead of trying more branches.
        if (result == kTraceCancelled || result == kTraceTimedOut) {
            return result;
        }
    }
    // The caller marks the piece as a dead end only if this says so; an abandoned walk leaves it
    // usable on another path.
    return result;
}
