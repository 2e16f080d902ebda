/*
 * Cuts 2D curves to a polygon or to a parameter range, and answers questions about middle
 * parameters, projection and closure. Polygon trimming intersects the curve with the polygon's
 * edges, sorts and thins the parameters found, judges each stretch between them by its middle
 * point, merges neighbours and only then builds geometry. Both kinds of trimming end in SafePiece,
 * which hands the work to a builder chosen by entity type and reports failure as null. A piece
 * travels as a range [a, b] that may leave the curve's own parameter range when it crosses the
 * start of a closed curve, so the builders have to cope with the wrap. No state is kept between
 * calls.
 */
#include "core/tqconvoc/TqGeometryTool.h"

#include "core/tqconvoc/TqCurveAccess.h"
#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqconvoc/TqOcConv.h"
#include "core/tqconvoc/TqOccGuard.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/tqge/TqGeRay2d.h"

#include <Geom2dConvert_CompCurveToBSplineCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Trimmed-line bounds at or beyond this are unbounded.
constexpr double kUnbounded = 1e100;

// Ends where it starts, so a piece may run across its first parameter.
bool IsClosedCurve(const TqGeCurveEnt2d& curve) {
    return curve.IsPeriodic() || curve.IsClosed();
}

// For a curve that is closed but not periodic, the span from first to last parameter plays the
// part of the period.
double RangeLength(const TqGeCurveEnt2d& curve) {
    return curve.IsPeriodic() ? curve.Period() : curve.LastParameter() - curve.FirstParameter();
}

// Chooses the entity by which bounds are infinite: both give a copy of the line, one gives a ray,
// none gives a segment. Handles rays as well, whose lower bound is finite.
std::unique_ptr<TqGeEntity2d> LinePiece(const TqGeLine2d& line, double a, double b) {
    const bool openBelow = a <= -kUnbounded;
    const bool openAbove = b >= kUnbounded;
    if (openBelow && openAbove) {
        return line.Copy();
    }
    if (openAbove) {
        return std::make_unique<TqGeRay2d>(line.Value(a), line.GetDirection());
    }
    if (openBelow) {
        // A ray needs a finite start, so this one starts at b and points backwards; its own
        // parameter therefore grows against that of the source line.
        return std::make_unique<TqGeRay2d>(line.Value(b), line.GetDirection().Reversed());
    }
    return std::make_unique<TqGeLineSeg2d>(line.Value(a), line.Value(b));
}

// The polyline through the points of [a, b], the parameters running on
// across the end of a closed chain into its start.
std::unique_ptr<TqGeEntity2d> PolylinePiece(const TqGePolyline2d& polyline, double a, double b) {
    const TqArrayOfGePnt2d& points = polyline.GetPoints();
    const std::vector<double>& parameters = polyline.GetVertexParameters();
    const double length = polyline.LastParameter();
    TqArrayOfGePnt2d piece;
    piece.Add(polyline.Value(a));
    // The second pass offers the same vertices one full length later, which picks up those beyond
    // the end of a closed chain in running order. The strict comparisons leave out vertices at
    // exactly a or b, since Value(a) and Value(b) supply the end points.
    for (const double shift : {0.0, length}) {
        for (int i = 0; i < points.Length(); ++i) {
            const double u = parameters[static_cast<size_t>(i)] + shift;
            if (u > a && u < b) {
                piece.Add(points[i]);
            }
        }
    }
    // With length 40 and the range [35, 45], the end point is taken at parameter 5.
    piece.Add(polyline.Value(b > length ? b - length : b));
    return std::make_unique<TqGePolyline2d>(piece);
}

Handle(Geom2d_BSplineCurve)
    SplineSegment(const Handle(Geom2d_BSplineCurve) & spline, double a, double b) {
    // Segment changes the spline in place, so it works on a copy. SplinePiece cuts the same spline
    // twice when a piece wraps, and the second cut needs the full curve.
    Handle(Geom2d_BSplineCurve) segment = Handle(Geom2d_BSplineCurve)::DownCast(spline->Copy());
    segment->Segment(a, b);
    return segment;
}

std::unique_ptr<TqGeEntity2d> SplinePiece(const TqGeCurveEnt2d& curve, double a, double b) {
    const Handle(Geom2d_BSplineCurve) spline =
        Handle(Geom2d_BSplineCurve)::DownCast(TqOcConv::ConvertToOcCurve(curve));
    if (spline.IsNull()) {
        return nullptr;
    }
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    // Segment on a periodic spline accepts a range that runs past the last knot, so no joining is
    // needed here.
    if (spline->IsPeriodic()) {
        return TqOcConv::ConvertToTqCurve(SplineSegment(spline, a, b));
    }
    // b may exceed the end by rounding alone. It is pulled back to last, as a non-periodic spline
    // cannot be segmented outside its knots.
    if (b <= last + TqGe::kParamTol) {
        return TqOcConv::ConvertToTqCurve(SplineSegment(spline, a, std::min(b, last)));
    }
    // A closed spline that is not periodic: join the piece up to its end with
    // the piece from its start.
    const double wrapped = b - (last - first);
    Geom2dConvert_CompCurveToBSplineCurve joiner(SplineSegment(spline, a, last));
    // With the range [0, 10], a = 8 and b = 13, wrapped is 3, and [8, 10] is joined with [0, 3].
    // Nothing is added when the piece stops at the start itself. Add refuses parts whose ends lie
    // further apart than the tolerance, and the whole piece then fails.
    if (wrapped > first && !joiner.Add(SplineSegment(spline, first, wrapped), TqGe::kPointTol)) {
        return nullptr;
    }
    return TqOcConv::ConvertToTqCurve(joiner.BSplineCurve());
}

// The piece [a, b] of the curve, a < b; on a closed curve b may run up to one
// turn past a, across the first parameter.
std::unique_ptr<TqGeEntity2d> MakePiece(const TqGeCurveEnt2d& curve, double a, double b) {
    switch (curve.GetEntityType()) {
        case kTqGeLine:
        case kTqGeRay:
            return LinePiece(dynamic_cast<const TqGeLine2d&>(curve), a, b);
        case kTqGeLineSeg:
            return std::make_unique<TqGeLineSeg2d>(curve.Value(a), curve.Value(b));
        case kTqGePolyline:
            return PolylinePiece(dynamic_cast<const TqGePolyline2d&>(curve), a, b);
        case kTqGeCircle:
        case kTqGeArc: {
            const TqGeCircle2d& circle = curve.GetEntityType() == kTqGeCircle
                                             ? dynamic_cast<const TqGeCircle2d&>(curve)
                                             : dynamic_cast<const TqGeArc2d&>(curve).GetCircle();
            // The angle is the parameter (sense 1) or its negative (sense 0);
            // unnormalised angles keep a full turn a full turn.
            const double sign = circle.GetSense() != 0 ? 1.0 : -1.0;
            return std::make_unique<TqGeArc2d>(circle.GetCenter(), circle.GetRadius(), sign * a,
                                               sign * b, circle.GetSense());
        }
        case kTqGeEllipse:
        case kTqGeEllipseArc: {
            const TqGeEllipse2d& ellipse =
                curve.GetEntityType() == kTqGeEllipse
                    ? dynamic_cast<const TqGeEllipse2d&>(curve)
                    : dynamic_cast<const TqGeEllipseArc2d&>(curve).GetEllipse();
            // Same rule as for circles: with sense 0 the range [1, 2] becomes the angles -1 to -2,
            // passed on together with the sense.
            const double sign = ellipse.GetSense() != 0 ? 1.0 : -1.0;
            return std::make_unique<TqGeEllipseArc2d>(
                ellipse.GetCenter(), ellipse.GetMajorDirection().Vec(), ellipse.GetMajorRadius(),
                ellipse.GetMinorRadius(), sign * a, sign * b, ellipse.GetSense());
        }
        case kTqGeBSpline:
            return SplinePiece(curve, a, b);
        default:
            return nullptr;
    }
}

// The single way to build a piece from a range. A piece that was built but is not done also
// becomes null, so callers need to test only for null.
std::unique_ptr<TqGeEntity2d> SafePiece(const TqGeCurveEnt2d& curve, double a, double b) {
    // Written as a negated comparison so that a NaN bound is rejected too, along with empty and
    // reversed ranges.
    if (!(b - a > TqGe::kParamTol)) {
        return nullptr;
    }
    return CallGuarded(
        [&]() -> std::unique_ptr<TqGeEntity2d> {
            std::unique_ptr<TqGeEntity2d> piece = MakePiece(curve, a, b);
            return piece != nullptr && piece->IsDone() ? std::move(piece) : nullptr;
        },
        nullptr);
}

// Cuts closer than this, or at one place of the curve, would leave a piece
// of no length between them.
bool SameCut(const TqGeCurveEnt2d& curve, double u, double v) {
    return std::abs(v - u) <= TqGe::kParamTol ||
           TqCurveParam::IsSameParameter(curve, u, v, TqGe::kPointTol);
}

// A stretch of the curve with from below to. After merging across the start of a closed curve,
// from may lie below the first parameter or to above the last one.
struct Interval {
    double from = 0.0;
    double to = 0.0;
    bool inside = false;
};

// The curve's parameters where it crosses or touches the polygon's border,
// ascending; on a periodic curve within [first, first + period). False when
// an intersection fails.
bool BorderParameters(const TqGeCurveEnt2d& curve, const std::vector<TqGePnt2d>& ring,
                      std::vector<double>& cuts) {
    const size_t count = ring.size();
    for (size_t i = 0; i < count; ++i) {
        // The modulo closes the ring with an edge from the last point to the first. The ring must
        // therefore not repeat its first point at the end, or that edge would have no length.
        const TqGeLineSeg2d edge(ring[i], ring[(i + 1) % count]);
        const TqInterCurveCurve2d inter(curve, edge);
        if (!inter.IsDone()) {
            return false;
        }
        for (int k = 0; k < inter.NbPoints(); ++k) {
            // Brings the parameter into the curve's base range, so that sorting puts the cuts in
            // their order along the curve.
            cuts.push_back(TqCurveParam::AdjustParameter(curve, inter.GetParameter1(k)));
        }
    }
    std::sort(cuts.begin(), cuts.end());
    // A polygon vertex on the curve is found on both of its edges.
    std::vector<double> distinct;
    for (const double u : cuts) {
        // After sorting, equal cuts are neighbours, so comparing with the last one kept is enough.
        if (distinct.empty() || !SameCut(curve, distinct.back(), u)) {
            distinct.push_back(u);
        }
    }
    // On a periodic curve a cut just above the first parameter and one just below a full period
    // later are the same place, though sorting puts them at opposite ends. The later one is
    // dropped.
    if (curve.IsPeriodic() && distinct.size() > 1 &&
        SameCut(curve, distinct.back(), distinct.front() + curve.Period())) {
        distinct.pop_back();
    }
    cuts = std::move(distinct);
    return true;
}

// The parameter intervals between the cuts, each marked by where its middle
// lies; neighbours on the same side are merged (round the seam of a periodic
// curve too).
std::vector<Interval> ClassifyPieces(const TqGeCurveEnt2d& curve, std::vector<double> cuts,
                                     const TqArrayOfGePnt2d& polygon) {
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    std::vector<Interval> pieces;
    if (curve.IsPeriodic() && !cuts.empty()) {
        const double period = curve.Period();
        for (size_t i = 0; i < cuts.size(); ++i) {
            // The last piece runs over the seam to the first cut one period on. With cuts 1 and 4
            // and a period of 6.28 the pieces are [1, 4] and [4, 7.28]; a single cut gives one
            // piece of a full turn.
            const double to = i + 1 < cuts.size() ? cuts[i + 1] : cuts.front() + period;
            pieces.push_back({cuts[i], to, false});
        }
    } else {
        // Open curves, closed curves without a period and periodic curves with no cuts start from
        // the whole range. Cuts that coincide with either end are skipped, as they would give a
        // piece of no length.
        std::vector<double> bounds{first};
        for (const double u : cuts) {
            if (!SameCut(curve, bounds.back(), u) && !SameCut(curve, u, last)) {
                bounds.push_back(u);
            }
        }
        bounds.push_back(last);
        for (size_t i = 0; i + 1 < bounds.size(); ++i) {
            pieces.push_back({bounds[i], bounds[i + 1], false});
        }
    }
    for (Interval& piece : pieces) {
        // The border belongs to the polygon.
        const TqGePnt2d middle = curve.Value(0.5 * (piece.from + piece.to));
        piece.inside = TqGeometryTool::JudgePointInPolygon(polygon, middle) != 0;
    }
    std::vector<Interval> merged;
    // A cut where the curve only touches the border has the same side before and after it. Merging
    // removes such cuts, so a touching curve is not split there.
    for (const Interval& piece : pieces) {
        if (!merged.empty() && merged.back().inside == piece.inside) {
            merged.back().to = piece.to;
        } else {
            merged.push_back(piece);
        }
    }
    if (merged.size() > 1 && merged.front().inside == merged.back().inside) {
        if (curve.IsPeriodic()) {
            // With period 6.28, [1, 2] and [4, 7.28] on the same side become [-2.28, 2]. On an
            // open curve the first and last piece stay separate.
            merged.front().from = merged.back().from - curve.Period();
            merged.pop_back();
        } else if (curve.IsClosed()) {
            // A closed chain has no seam of its own: its last piece runs on
            // across the start into the first.
            merged.back().to = merged.front().to + (last - first);
            // With the range [0, 10], the pieces [0, 3] and [8, 10] leave just [8, 13], so the
            // front one goes.
            merged.erase(merged.begin());
        }
    }
    return merged;
}

// Returns -1 on failure, 0 when the curve lies wholly outside, 1 when it lies wholly inside and 2
// when it was cut. Pieces are added to the lists only for 2; for 0 and 1 the caller already has
// the whole curve. A null outside list discards the outer pieces.
int TrimByPolygon(const TqGeEntity2d& entity, const TqArrayOfGePnt2d& polygon,
                  TqArrayOfGeEntity2d& inside, TqArrayOfGeEntity2d* outside) {
    const TqGeCurveEnt2d* curve = AsDoneCurve(entity);
    if (curve == nullptr) {
        return -1;
    }
    std::vector<TqGePnt2d> ring;
    for (const TqGePnt2d& p : polygon) {
        // Repeated neighbouring points, and a last point equal to the first, would give edges of
        // no length. Fewer than three points left over bound no area.
        if (ring.empty() || !p.IsEqual(ring.back(), TqGe::kPointTol)) {
            ring.push_back(p);
        }
    }
    if (ring.size() > 1 && ring.back().IsEqual(ring.front(), TqGe::kPointTol)) {
        ring.pop_back();
    }
    if (ring.size() < 3) {
        return -1;
    }
    std::vector<double> cuts;
    if (!BorderParameters(*curve, ring, cuts)) {
        return -1;
    }
    const std::vector<Interval> pieces = ClassifyPieces(*curve, cuts, polygon);
    if (pieces.size() == 1) {
        return pieces.front().inside ? 1 : 0;
    }
    // All pieces are built before the first is handed over, so a failure leaves the caller's lists
    // as they were.
    std::vector<std::pair<std::unique_ptr<TqGeEntity2d>, bool>> made;
    for (const Interval& piece : pieces) {
        std::unique_ptr<TqGeEntity2d> entityPiece = SafePiece(*curve, piece.from, piece.to);
        if (entityPiece == nullptr) {
            return -1;
        }
        made.emplace_back(std::move(entityPiece), piece.inside);
    }
    for (auto& [piece, isInside] : made) {
        if (isInside) {
            inside.Add(std::move(piece));
        } else if (outside != nullptr) {
            outside->Add(std::move(piece));
        }
    }
    return 2;
}

}  // namespace

// Keeps just the inner pieces; the return value still tells whether outer ones existed.
int TqGeometryTool::TrimCurve(const TqGeEntity2d& curve, const TqArrayOfGePnt2d& polygon,
                              TqArrayOfGeEntity2d& inside) {
    return TrimByPolygon(curve, polygon, inside, nullptr);
}

int TqGeometryTool::TrimCurve(const TqGeEntity2d& curve, const TqArrayOfGePnt2d& polygon,
                              TqArrayOfGeEntity2d& inside, TqArrayOfGeEntity2d& outside) {
    return TrimByPolygon(curve, polygon, inside, &outside);
}

// Cuts the curve at t1 and t2, in either order. On a closed curve this leaves two parts, and tMid
// selects the one that contains it. Returns null for parameters that are not finite and when no
// piece can be built.
std::unique_ptr<TqGeEntity2d> TqGeometryTool::TrimCurve(const TqGeEntity2d& curve, double t1,
                                                        double t2, double tMid) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    if (c == nullptr || !std::isfinite(t1) || !std::isfinite(t2) || !std::isfinite(tMid)) {
        return nullptr;
    }
    const double first = c->FirstParameter();
    const double last = c->LastParameter();
    if (c->IsPeriodic()) {
        const double period = c->Period();
        const double a = TqCurveParam::AdjustParameter(*c, t1);
        // b in (a, a + period]: equal parameters leave the whole turn.
        double b = t2 - period * std::floor((t2 - a) / period);
        if (b - a <= TqGe::kParamTol) {
            b += period;
        }
        // m is tMid moved into the turn that starts at a. With period 6.28, t1 = 5 and t2 = 1, a
        // is 5 and b is 7.28; tMid = 6 stays 6 and selects [5, 7.28], while tMid = 3 becomes 9.28
        // and selects [7.28, 11.28].
        const double m = tMid - period * std::floor((tMid - a) / period);
        return m <= b + TqGe::kParamTol ? SafePiece(*c, a, b) : SafePiece(*c, b, a + period);
    }
    const double u1 = std::clamp(TqCurveParam::AdjustParameter(*c, t1), first, last);
    const double u2 = std::clamp(TqCurveParam::AdjustParameter(*c, t2), first, last);
    const double low = std::min(u1, u2);
    const double high = std::max(u1, u2);
    const double mid = TqCurveParam::AdjustParameter(*c, tMid);
    // With the range [0, 10], cuts at 2 and 7 and tMid = 9, the part across the start is wanted,
    // which is [7, 12]. An open curve has no such part, so tMid has no effect there.
    if (IsClosedCurve(*c) && (mid < low - TqGe::kParamTol || mid > high + TqGe::kParamTol)) {
        return SafePiece(*c, high, low + (last - first));
    }
    return SafePiece(*c, low, high);
}

// When p1 is greater than p2 on a closed curve, the stretch is taken to run from p1 across the
// start to p2. Otherwise the plain mean is returned, also for arcs, which IsCurvePeriodicClosed
// does not count as closed.
double TqGeometryTool::GetCurveMiddleParameter(const TqGeEntity2d& curve, double p1, double p2) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    if (c == nullptr || p1 <= p2 || !IsCurvePeriodicClosed(curve)) {
        return 0.5 * (p1 + p2);
    }
    const double span = RangeLength(*c);
    // With the range [0, 10], p1 = 8 and p2 = 4, the stretch ends at 14 and its middle is 11,
    // which is brought back to 1.
    double middle = 0.5 * (p1 + p2 + span);
    if (c->IsPeriodic()) {
        return TqCurveParam::AdjustParameter(*c, middle);
    }
    if (middle > c->LastParameter()) {
        middle -= span;
    }
    return middle;
}

// Returns 1 and the parameter of the nearest projection, or 0 with parameter left untouched when
// there is none.
int TqGeometryTool::GetCurveProjectionParameter(const TqGeEntity2d& curve, const TqGePnt2d& point,
                                                double& parameter) {
    const TqProjectPointOnCurve2d projection(point, curve);
    if (projection.NbPoints() == 0) {
        return 0;
    }
    parameter = projection.LowerDistanceParameter();
    return 1;
}

// Whole circles and ellipses count by their type, splines and polylines by their actual shape.
// Arcs, lines, rays and segments give false, even an arc that covers a full turn.
bool TqGeometryTool::IsCurvePeriodicClosed(const TqGeEntity2d& curve) {
    const TqGeCurveEnt2d* c = AsDoneCurve(curve);
    if (c == nullptr) {
        return false;
    }
    switch (c->GetEntityType()) {
        case kTqGeCircle:
        case kTqGeEllipse:
            return true;
        case kTqGeBSpline:
        case kTqGePolyline:
            return IsClosedCurve(*c);
        default:
            return false;
    }
}
