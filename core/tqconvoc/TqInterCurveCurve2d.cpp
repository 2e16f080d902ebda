/*
 * Finds the points where two 2D curves meet, or where one curve meets itself, with the parameters
 * of each hit. Curves are broken into line, circle and other pieces; pairs of lines and circles
 * are solved in closed form, and pairs with an other piece go to Open CASCADE. The solvers append
 * to one list of candidates, which is then sorted and stripped of repeats into m_points. A stretch
 * along which two pieces overlap is not reported as a point, while a mere touch is. Init or
 * InitSelf has to run before the getters are of use, and each run discards the results of the
 * previous one.
 */
#include "core/tqconvoc/TqInterCurveCurve2d.h"

#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqOcConv.h"
#include "core/tqconvoc/TqOccGuard.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/tqge/TqGePolyline2d.h"

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <IntRes2d_IntersectionSegment.hxx>
#include <gp_Dir2d.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// A hit as a solver finds it, before repeats are removed. u1 belongs to the first curve and u2 to
// the second; in a self-intersection both belong to the same curve.
struct Candidate {
    TqGePnt2d point;
    double u1 = 0.0;
    double u2 = 0.0;
};

// A curve, or one edge of a polyline, in the form its closed-form
// intersections need. Line pieces run as origin + u direction with u the
// entity's own parameter (the origin of a polyline edge is set back by the
// edge's start parameter); circle pieces are at angle sense·u.
struct Piece {
    // A kOther piece carries only its entity and range. Its origin, direction and radius are not
    // set, so it must not reach the closed-form solvers.
    enum Kind { kLine, kCircle, kOther } kind = kOther;
    TqGePnt2d origin;
    TqGeVec2d direction;
    double radius = 0.0;
    int sense = 1;
    // On a full turn any angle lies on the piece, so no range check is made.
    bool fullTurn = false;
    double first = 0.0;
    double last = 0.0;
    const TqGeCurveEnt2d* entity = nullptr;
};

// Gives one piece per curve, except for a polyline, which gives one for each edge that has a
// length. A polyline without such edges gives an empty list and so no hits, which is not a
// failure. The pieces point to the curve, so it must outlive them.
std::vector<Piece> MakePieces(const TqGeCurveEnt2d& curve) {
    Piece piece;
    piece.entity = &curve;
    piece.first = curve.FirstParameter();
    piece.last = curve.LastParameter();
    switch (curve.GetEntityType()) {
        case kTqGeLine:
        case kTqGeRay: {
            // A ray is handled as a line here; the difference lies only in first and last.
            const auto& line = dynamic_cast<const TqGeLine2d&>(curve);
            piece.kind = Piece::kLine;
            piece.origin = line.GetLocation();
            piece.direction = line.GetDirection().Vec();
            return {piece};
        }
        case kTqGeLineSeg: {
            const auto& segment = dynamic_cast<const TqGeLineSeg2d&>(curve);
            piece.kind = Piece::kLine;
            piece.origin = segment.GetStartPoint();
            // Scaled to unit length, so that a dot product with the direction yields a distance
            // along the line. The solvers count on this.
            piece.direction = TqGeVec2d(segment.GetStartPoint(), segment.GetEndPoint()) *
                              (1.0 / segment.Length());
            return {piece};
        }
        case kTqGePolyline: {
            const auto& polyline = dynamic_cast<const TqGePolyline2d&>(curve);
            const TqArrayOfGePnt2d& points = polyline.GetPoints();
            const std::vector<double>& parameters = polyline.GetVertexParameters();
            std::vector<Piece> edges;
            for (int i = 0; i + 1 < points.Length(); ++i) {
                const double from = parameters[static_cast<size_t>(i)];
                const double to = parameters[static_cast<size_t>(i) + 1];
                // An edge of no length has no direction and would divide by zero below.
                if (!(to > from)) {
                    continue;
                }
                piece.kind = Piece::kLine;
                piece.direction = TqGeVec2d(points[i], points[i + 1]) * (1.0 / (to - from));
                // Setting the origin back lets the polyline's own parameter be used unchanged. An
                // edge from (10, 0) to (10, 5) with parameters 10 to 15 has direction (0, 1) and
                // origin (10, -10), so u = 12 gives (10, 2).
                piece.origin = points[i] - piece.direction * from;
                piece.first = from;
                piece.last = to;
                edges.push_back(piece);
            }
            return edges;
        }
        case kTqGeCircle:
        case kTqGeArc: {
            const TqGeCircle2d& circle = curve.GetEntityType() == kTqGeCircle
                                             ? dynamic_cast<const TqGeCircle2d&>(curve)
                                             : dynamic_cast<const TqGeArc2d&>(curve).GetCircle();
            piece.kind = Piece::kCircle;
            piece.origin = circle.GetCenter();
            piece.radius = circle.GetRadius();
            piece.sense = circle.GetSense();
            piece.fullTurn = curve.GetEntityType() == kTqGeCircle;
            return {piece};
        }
        default:
            return {piece};
    }
}

// The parameter of a line piece point, when it lies within the range.
bool LineParameter(const Piece& line, double u, double tolerance, double& out) {
    // A small overshoot counts as a hit but is then clamped, so the result never leaves the range.
    // With the range [0, 10] and tolerance 0.01, 10.005 becomes 10 and 10.02 is rejected.
    if (u < line.first - tolerance || u > line.last + tolerance) {
        return false;
    }
    out = std::clamp(u, line.first, line.last);
    return true;
}

// The parameter of the circle piece's point at an angle, when it lies on the
// piece; arc parameters are moved into the arc's range.
bool CircleParameter(const Piece& circle, double angle, double tolerance, double& out) {
    double u = circle.sense != 0 ? angle : -angle;
    if (circle.fullTurn) {
        u -= TqGe::kTwoPi * std::floor(u / TqGe::kTwoPi);
        // For a tiny negative u the sum above can round to exactly one full turn, which is the
        // same place as 0.
        out = u >= TqGe::kTwoPi ? 0.0 : u;
        return true;
    }
    // The tolerance is a length; divided by the radius it becomes an angle.
    const double slack = tolerance / circle.radius;
    // Moves u by whole turns to the lowest value not below the arc's start, less the slack. For an
    // arc over [6, 7], the angle 0.5 becomes 6.78 and is accepted, while 1 becomes 7.28 and is
    // rejected.
    u += TqGe::kTwoPi * std::ceil((circle.first - slack - u) / TqGe::kTwoPi);
    if (u > circle.last + slack) {
        return false;
    }
    out = std::clamp(u, circle.first, circle.last);
    return true;
}

// The result lies between -pi and pi, whatever range the piece has; CircleParameter moves it to
// where it belongs.
double AngleOn(const Piece& circle, const TqGePnt2d& point) {
    return std::atan2(point.Y() - circle.origin.Y(), point.X() - circle.origin.X());
}

// Finds only the position along the piece and does not check how far the point is from it, so
// callers must pass a point already known to lie on the line or circle. Anything that is not a
// line is treated as a circle.
bool PieceParameter(const Piece& piece, const TqGePnt2d& point, double tolerance, double& out) {
    if (piece.kind == Piece::kLine) {
        return LineParameter(piece, (point - piece.origin).Dot(piece.direction), tolerance, out);
    }
    return CircleParameter(piece, AngleOn(piece, point), tolerance, out);
}

// The solvers work on whole lines and circles; this keeps a point only if it falls within the
// range of both pieces.
void AddIfOnBoth(const Piece& a, const Piece& b, const TqGePnt2d& point, double tolerance,
                 std::vector<Candidate>& hits) {
    Candidate hit{point, 0.0, 0.0};
    if (PieceParameter(a, point, tolerance, hit.u1) &&
        PieceParameter(b, point, tolerance, hit.u2)) {
        hits.push_back(hit);
    }
}

TqGePnt2d LinePoint(const Piece& line, double u) {
    return line.origin + line.direction * u;
}

// The reverse of CircleParameter: with sense 0 the angle is the negative of the parameter.
TqGePnt2d CirclePoint(const Piece& circle, double u) {
    const double angle = circle.sense != 0 ? u : -u;
    return circle.origin + TqGeVec2d(std::cos(angle), std::sin(angle)) * circle.radius;
}

// Collinear pieces share a point only where their ranges merely touch.
void TouchLineLine(const Piece& a, const Piece& b, double tolerance, std::vector<Candidate>& hits) {
    // Both ends of b are expressed in a's parameter. b may run the opposite way, hence the min and
    // max below.
    const double b1 = (LinePoint(b, b.first) - a.origin).Dot(a.direction);
    const double b2 = (LinePoint(b, b.last) - a.origin).Dot(a.direction);
    const double low = std::max(a.first, std::min(b1, b2));
    const double high = std::min(a.last, std::max(b1, b2));
    // If a covers [0, 10] and b covers [10, 15], low and high are both 10 and the touch is
    // reported. If b covers [5, 15], they share a length of 5 and no point stands out. A negative
    // difference is a gap.
    if (high - low > tolerance || high - low < -tolerance) {
        return;
    }
    AddIfOnBoth(a, b, LinePoint(a, 0.5 * (low + high)), tolerance, hits);
}

void IntersectLineLine(const Piece& a, const Piece& b, const TqGeTol& tol,
                       std::vector<Candidate>& hits) {
    const double tolerance = tol.GetPointTol();
    // Both directions have unit length, so the cross product is the sine of the angle between them
    // and can be compared with the angle tolerance.
    const double cross = a.direction.Crossed(b.direction);
    const TqGeVec2d w(a.origin, b.origin);
    if (std::abs(cross) <= tol.GetAngleTol()) {
        // For parallel lines this is the distance between them; only lines that coincide can still
        // touch end to end.
        if (std::abs(w.Crossed(a.direction)) <= tolerance) {
            TouchLineLine(a, b, tolerance, hits);
        }
        return;
    }
    Candidate hit;
    // Crossing the equation of the two lines with one direction removes that line's unknown. With
    // a from (0, 0) along (1, 0) and b from (3, -2) along (0, 1), w is (3, -2) and cross is 1, so
    // a's parameter is 3, b's is 2 and the point is (3, 0).
    if (LineParameter(a, w.Crossed(b.direction) / cross, tolerance, hit.u1) &&
        LineParameter(b, w.Crossed(a.direction) / cross, tolerance, hit.u2)) {
        hit.point = LinePoint(a, hit.u1);
        hits.push_back(hit);
    }
}

void IntersectLineCircle(const Piece& line, const Piece& circle, const TqGeTol& tol,
                         std::vector<Candidate>& hits) {
    const double tolerance = tol.GetPointTol();
    const TqGeVec2d w(line.origin, circle.origin);
    // The line parameter nearest to the centre; crossings lie symmetrically on either side of it.
    const double foot = w.Dot(line.direction);
    const double distance = std::abs(w.Crossed(line.direction));
    const double r = circle.radius;
    if (distance > r + tolerance) {
        return;
    }
    std::vector<double> parameters;
    // Near tangency two crossings would nearly coincide, and beyond it the root below would be
    // negative, so the foot stands for both.
    if (std::abs(distance - r) <= tolerance) {
        parameters.push_back(foot);
    } else {
        // At this point distance is less than r by more than the tolerance, so the root is real.
        // The factored form loses less precision than a difference of squares. With r = 5 and
        // distance 3, half is 4.
        const double half = std::sqrt((r - distance) * (r + distance));
        parameters.push_back(foot - half);
        parameters.push_back(foot + half);
    }
    for (const double u : parameters) {
        Candidate hit;
        if (LineParameter(line, u, tolerance, hit.u1)) {
            hit.point = LinePoint(line, hit.u1);
            // The angle comes from the clamped line point, so both parameters describe the same
            // place.
            if (CircleParameter(circle, AngleOn(circle, hit.point), tolerance, hit.u2)) {
                hits.push_back(hit);
            }
        }
    }
}

// Length of the common part of two angle intervals [s, s + sweep] (radians).
double AngleOverlap(double start1, double sweep1, double start2, double sweep2) {
    const double offset = TqGe::CorrectRadian(start2 - start1);
    double overlap = 0.0;
    // The second interval is also tried one turn earlier, because it may run over the start of the
    // first. With starts 0 and 6 and sweeps of 1 each, the shift 6 gives nothing, but -0.28 covers
    // [-0.28, 0.72] and so overlaps by 0.72.
    for (const double shift : {offset, offset - TqGe::kTwoPi}) {
        overlap += std::max(0.0, std::min(sweep1, shift + sweep2) - std::max(0.0, shift));
    }
    return overlap;
}

// The counter-clockwise angle interval a circle piece covers.
void AngleInterval(const Piece& circle, double& start, double& sweep) {
    sweep = circle.fullTurn ? TqGe::kTwoPi : circle.last - circle.first;
    // With sense 0 the angles run downwards, so the interval starts at the negated last parameter:
    // [1, 2] covers the angles from -2 to -1.
    start = circle.sense != 0 ? circle.first : -circle.last;
}

// Arcs of one circle share a point only where they merely touch at their ends.
void TouchCircleCircle(const Piece& a, const Piece& b, double tolerance,
                       std::vector<Candidate>& hits) {
    double start1 = 0.0;
    double sweep1 = 0.0;
    double start2 = 0.0;
    double sweep2 = 0.0;
    AngleInterval(a, start1, sweep1);
    AngleInterval(b, start2, sweep2);
    // Multiplied by the radius, the shared angle becomes an arc length that can be compared with
    // the tolerance.
    if (AngleOverlap(start1, sweep1, start2, sweep2) * a.radius > tolerance) {
        return;
    }
    // Two arcs can touch at both ends at once, as two half circles do, so all four end points are
    // tried. The repeats this produces are removed later in Init.
    for (const Piece* piece : {&a, &b}) {
        for (const double u : {piece->first, piece->last}) {
            AddIfOnBoth(a, b, CirclePoint(*piece, u), tolerance, hits);
        }
    }
}

void IntersectCircleCircle(const Piece& a, const Piece& b, const TqGeTol& tol,
                           std::vector<Candidate>& hits) {
    const double tolerance = tol.GetPointTol();
    const TqGeVec2d w(a.origin, b.origin);
    const double d = w.Magnitude();
    const double r1 = a.radius;
    const double r2 = b.radius;
    // Circles with one centre either coincide or never meet. Leaving here also keeps the division
    // by d below away from zero.
    if (d <= tolerance) {
        if (std::abs(r1 - r2) <= tolerance) {
            TouchCircleCircle(a, b, tolerance, hits);
        }
        return;
    }
    // The circles are too far apart, or one lies inside the other without reaching it.
    if (d > r1 + r2 + tolerance || d < std::abs(r1 - r2) - tolerance) {
        return;
    }
    const TqGeVec2d axis = w * (1.0 / d);
    if (std::abs(d - (r1 + r2)) <= tolerance || std::abs(d - std::abs(r1 - r2)) <= tolerance) {
        // Tangent: halfway between the two circles' nearest points on the centre line.
        const double side1 = (std::abs(d - (r1 + r2)) <= tolerance || r1 >= r2) ? 1.0 : -1.0;
        const double side2 = std::abs(d - (r1 + r2)) <= tolerance ? -1.0 : side1;
        const TqGePnt2d p1 = a.origin + axis * (side1 * r1);
        const TqGePnt2d p2 = b.origin + axis * (side2 * r2);
        AddIfOnBoth(a, b, p1.CenterPoint(p2), tolerance, hits);
        return;
    }
    // Distance from a's centre to the chord through both crossings. With both radii 5 and d = 8,
    // along is 4 and half is 3, so the crossings lie 3 to either side of the centre line. The max
    // below absorbs a slightly negative value caused by rounding.
    const double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    const double half = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const TqGePnt2d middle = a.origin + axis * along;
    const TqGeVec2d normal(-axis.Y(), axis.X());
    AddIfOnBoth(a, b, middle + normal * half, tolerance, hits);
    AddIfOnBoth(a, b, middle - normal * half, tolerance, hits);
}

// A line piece as an Open CASCADE curve, cut down to the part that can reach
// the other curve's box: an unbounded line at ±1e100 would cost the
// intersector its precision. Null when the line misses the box.
Handle(Geom2d_Curve) ClippedLine(const Piece& line, const TqGeBndBox2d& box, double tolerance) {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    if (!box.Get(xmin, ymin, xmax, ymax)) {
        return Handle(Geom2d_Curve)();
    }
    double low = line.last;
    double high = line.first;
    for (const TqGePnt2d& corner : {TqGePnt2d(xmin, ymin), TqGePnt2d(xmax, ymin),
                                    TqGePnt2d(xmin, ymax), TqGePnt2d(xmax, ymax)}) {
        // The projections of the four corners onto the line bound the parameters at which it can
        // pass through the box. For an unbounded line whose corners project to between 2 and 6,
        // the clipped range is about [1, 7].
        const double u = (corner - line.origin).Dot(line.direction);
        low = std::min(low, u);
        high = std::max(high, u);
    }
    // The extra unit keeps a crossing at the edge of the box away from the ends of the clipped
    // curve.
    const double margin = 1.0 + tolerance;
    low = std::max(line.first, low - margin);
    high = std::min(line.last, high + margin);
    if (!(high > low)) {
        return Handle(Geom2d_Curve)();
    }
    // A Geom2d_Line is measured by distance from its origin and trimming keeps that measure, so
    // parameters found on this curve are already those of the piece.
    Handle(Geom2d_Line) basis = new Geom2d_Line(TqOcConv::TqToOcPnt2d(line.origin),
                                                gp_Dir2d(line.direction.X(), line.direction.Y()));
    return new Geom2d_TrimmedCurve(basis, low, high);
}

// Only lines need the other curve's box. At least one of the two pieces is of kind kOther here,
// and it is converted as a whole from its entity.
Handle(Geom2d_Curve) OcCurveOf(const Piece& piece, const Piece& other, double tolerance) {
    if (piece.kind == Piece::kLine) {
        return ClippedLine(piece, other.entity->GetBox(), tolerance);
    }
    return TqOcConv::ConvertToOcCurve(*piece.entity);
}

// Line parameters need no change; those of other curves are brought into the entity's own range.
double OcParameterOf(const Piece& piece, double u) {
    return piece.kind == Piece::kLine ? u : TqCurveParam::AdjustParameter(*piece.entity, u);
}

// Returns false when a curve cannot be converted or the intersector does not finish, which is
// different from finding no points.
bool IntersectWithOc(const Piece& a, const Piece& b, double tolerance,
                     std::vector<Candidate>& hits) {
    return CallGuarded(
        [&]() -> bool {
            const Handle(Geom2d_Curve) curve1 = OcCurveOf(a, b, tolerance);
            const Handle(Geom2d_Curve) curve2 = OcCurveOf(b, a, tolerance);
            if (curve1.IsNull() || curve2.IsNull()) {
                // Only a line that misses the other curve's box has no curve here.
                return (curve1.IsNull() && a.kind == Piece::kLine) ||
                       (curve2.IsNull() && b.kind == Piece::kLine);
            }
            const Geom2dAPI_InterCurveCurve inter(curve1, curve2, tolerance);
            const Geom2dInt_GInter& result = inter.Intersector();
            if (!result.IsDone()) {
                return false;
            }
            // Points and segments of the intersector are counted from 1.
            for (int i = 1; i <= result.NbPoints(); ++i) {
                const IntRes2d_IntersectionPoint& p = result.Point(i);
                hits.push_back({TqOcConv::OcToTqPnt2d(p.Value()),
                                OcParameterOf(a, p.ParamOnFirst()),
                                OcParameterOf(b, p.ParamOnSecond())});
            }
            // A stretch that shrinks to a point is a tangent contact.
            for (int i = 1; i <= result.NbSegments(); ++i) {
                const IntRes2d_IntersectionSegment& segment = result.Segment(i);
                // Without both ends the length of the stretch cannot be measured. Longer stretches
                // are left out as well, which matches how overlapping lines and arcs are treated.
                if (!segment.HasFirstPoint() || !segment.HasLastPoint()) {
                    continue;
                }
                const IntRes2d_IntersectionPoint& p = segment.FirstPoint();
                const IntRes2d_IntersectionPoint& q = segment.LastPoint();
                if (p.Value().Distance(q.Value()) <= tolerance) {
                    hits.push_back({TqOcConv::OcToTqPnt2d(p.Value()),
                                    OcParameterOf(a, p.ParamOnFirst()),
                                    OcParameterOf(b, p.ParamOnSecond())});
                }
            }
            return true;
        },
        false);
}

// Chooses the solver by the kinds of the two pieces. The closed-form solvers cannot fail, so false
// can come only from Open CASCADE.
bool IntersectPieces(const Piece& a, const Piece& b, const TqGeTol& tol,
                     std::vector<Candidate>& hits) {
    if (a.kind == Piece::kLine && b.kind == Piece::kLine) {
        IntersectLineLine(a, b, tol, hits);
        return true;
    }
    if (a.kind == Piece::kLine && b.kind == Piece::kCircle) {
        IntersectLineCircle(a, b, tol, hits);
        return true;
    }
    if (a.kind == Piece::kCircle && b.kind == Piece::kLine) {
        // The solver expects the line first. Its hits go to a list of their own, so that only
        // these have their parameters exchanged, and not those already in hits.
        std::vector<Candidate> swapped;
        IntersectLineCircle(b, a, tol, swapped);
        for (const Candidate& hit : swapped) {
            hits.push_back({hit.point, hit.u2, hit.u1});
        }
        return true;
    }
    if (a.kind == Piece::kCircle && b.kind == Piece::kCircle) {
        IntersectCircleCircle(a, b, tol, hits);
        return true;
    }
    return IntersectWithOc(a, b, tol.GetPointTol(), hits);
}

}  // namespace

// The return value of Init is dropped here; m_done keeps the outcome.
TqInterCurveCurve2d::TqInterCurveCurve2d(const TqGeEntity2d& curve1, const TqGeEntity2d& curve2,
                                         const TqGeTol& tolerance) {
    Init(curve1, curve2, tolerance);
}

// Returns false when either entity is not a finished curve or when any pair of pieces fails;
// m_points is then empty, with no partial result. Curves that simply do not meet give true and no
// points.
bool TqInterCurveCurve2d::Init(const TqGeEntity2d& curve1, const TqGeEntity2d& curve2,
                               const TqGeTol& tolerance) {
    m_points.clear();
    m_done = false;
    const auto* c1 = dynamic_cast<const TqGeCurveEnt2d*>(&curve1);
    const auto* c2 = dynamic_cast<const TqGeCurveEnt2d*>(&curve2);
    if (c1 == nullptr || c2 == nullptr || !c1->IsDone() || !c2->IsDone()) {
        return false;
    }
    std::vector<Candidate> hits;
    for (const Piece& a : MakePieces(*c1)) {
        for (const Piece& b : MakePieces(*c2)) {
            if (!IntersectPieces(a, b, tolerance, hits)) {
                return false;
            }
        }
    }
    // Results come out ascending along the first curve. The comparison is exact, because a
    // tolerance here would break the strict ordering that std::sort needs; tolerances come in
    // below.
    std::sort(hits.begin(), hits.end(), [](const Candidate& x, const Candidate& y) {
        return x.u1 != y.u1 ? x.u1 < y.u1 : x.u2 < y.u2;
    });
    // Tangent contacts and shared polyline vertices give the same point more
    // than once; a curve that passes a point twice keeps both.
    const double pointTol = tolerance.GetPointTol();
    for (const Candidate& hit : hits) {
        // All kept points are searched, not just the last one, because equal places can be far
        // apart in the sorted list, such as the two ends of a closed curve.
        const bool seen = std::any_of(m_points.begin(), m_points.end(), [&](const auto& kept) {
            return kept.point.IsEqual(hit.point, pointTol) &&
                   TqCurveParam::IsSameParameter(*c1, kept.parameter1, hit.u1, pointTol) &&
                   TqCurveParam::IsSameParameter(*c2, kept.parameter2, hit.u2, pointTol);
        });
        if (!seen) {
            m_points.push_back({hit.point, hit.u1, hit.u2});
        }
    }
    m_done = true;
    return true;
}

// Only polylines and splines are searched. Other curve types count as done with no points. In each
// result the first parameter is the earlier pass through the point and the second the later one.
bool TqInterCurveCurve2d::InitSelf(const TqGeEntity2d& curve, const TqGeTol& tolerance) {
    m_points.clear();
    m_done = false;
    const auto* c = dynamic_cast<const TqGeCurveEnt2d*>(&curve);
    if (c == nullptr || !c->IsDone()) {
        return false;
    }
    const double pointTol = tolerance.GetPointTol();
    double first = 0.0;
    double last = 0.0;
    TqCurveParam::FirstLastParameter(*c, first, last);
    std::vector<Candidate> hits;
    if (c->GetEntityType() == kTqGePolyline) {
        const std::vector<Piece> edges = MakePieces(*c);
        for (size_t i = 0; i < edges.size(); ++i) {
            // Starting at i + 1 takes each pair of edges once and never compares an edge with
            // itself.
            for (size_t j = i + 1; j < edges.size(); ++j) {
                if (!IntersectPieces(edges[i], edges[j], tolerance, hits)) {
                    return false;
                }
            }
        }
    } else if (c->GetEntityType() == kTqGeBSpline) {
        const bool done = CallGuarded(
            [&]() -> bool {
                const Handle(Geom2d_Curve) oc = TqOcConv::ConvertToOcCurve(*c);
                if (oc.IsNull()) {
                    return false;
                }
                // Given a single curve, the intersector looks for its crossings with itself.
                const Geom2dAPI_InterCurveCurve inter(oc, pointTol);
                const Geom2dInt_GInter& result = inter.Intersector();
                if (!result.IsDone()) {
                    return false;
                }
                for (int i = 1; i <= result.NbPoints(); ++i) {
                    const IntRes2d_IntersectionPoint& p = result.Point(i);
                    hits.push_back(
                        {TqOcConv::OcToTqPnt2d(p.Value()), p.ParamOnFirst(), p.ParamOnSecond()});
                }
                return true;
            },
            false);
        if (!done) {
            return false;
        }
    }
    // Gives each hit the earlier parameter first. The closing test below relies on this, as it
    // looks for the start in u1 and the end in u2.
    for (Candidate& hit : hits) {
        if (hit.u2 < hit.u1) {
            std::swap(hit.u1, hit.u2);
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Candidate& x, const Candidate& y) {
        return x.u1 != y.u1 ? x.u1 < y.u1 : x.u2 < y.u2;
    });
    const auto isEnd = [&](double u, double end) {
        return TqCurveParam::IsSameParameter(*c, u, end, pointTol);
    };
    for (const Candidate& hit : hits) {
        // Neighbouring edges meet at their shared vertex, and a closed curve
        // meets itself where it closes: neither is a crossing.
        if (TqCurveParam::IsSameParameter(*c, hit.u1, hit.u2, pointTol) ||
            (c->IsClosed() && isEnd(hit.u1, first) && isEnd(hit.u2, last))) {
            continue;
        }
        // A crossing through a vertex is found on both edges at the vertex.
        const bool seen = std::any_of(m_points.begin(), m_points.end(), [&](const auto& kept) {
            // Unlike in Init, the point alone decides. A place passed three times is therefore
            // stored once, with the lowest pair of parameters, because the hits are sorted.
            return kept.point.IsEqual(hit.point, pointTol);
        });
        if (!seen) {
            m_points.push_back({hit.point, hit.u1, hit.u2});
        }
    }
    m_done = true;
    return true;
}

// Indices start at 0. The getters go through this check, so a wrong index throws std::out_of_range
// instead of reading past the list.
const TqInterCurveCurve2d::Hit& TqInterCurveCurve2d::HitAt(int index) const {
    if (index < 0 || index >= NbPoints()) {
        throw std::out_of_range("TqInterCurveCurve2d: no intersection point at this index");
    }
    return m_points[static_cast<size_t>(index)];
}

// The reference points into m_points and does not outlive the next Init or InitSelf.
const TqGePnt2d& TqInterCurveCurve2d::GetPoint(int index) const {
    return HitAt(index).point;
}

double TqInterCurveCurve2d::GetParameter1(int index) const {
    return HitAt(index).parameter1;
}

// Parameter on the second curve, or, after InitSelf, that of the later pass on the same curve.
double TqInterCurveCurve2d::GetParameter2(int index) const {
    return HitAt(index).parameter2;
}
