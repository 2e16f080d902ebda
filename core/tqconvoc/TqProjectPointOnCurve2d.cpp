/*
 * Finds the feet of a point on a curve, the places where the line from the point meets the curve
 * at a right angle, and keeps them sorted with the nearest first. Init clears the list, computes
 * the feet by curve type and sorts them; the accessors then read the list. Lines, segments and
 * polyline edges share one projection, circles and arcs work with the polar angle, and other
 * curves go to Open CASCADE. The ends of a bounded curve are not feet in themselves, so Init can
 * succeed and still leave the list empty.
 */
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"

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

#include <Geom2dAPI_ProjectPointOnCurve.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// A foot this close to a bounded curve's end still counts as on the curve.
constexpr double kEndTolerance = TqGe::kPointTol;

}  // namespace

// The answer of Init is not kept: a failed computation and a point without a foot both leave an
// empty list.
TqProjectPointOnCurve2d::TqProjectPointOnCurve2d(const TqGePnt2d& point,
                                                 const TqGeEntity2d& curve) {
    Init(point, curve);
}

void TqProjectPointOnCurve2d::AddFoot(const TqGePnt2d& point, double parameter, double distance) {
    // Neighbouring polyline edges meet in one vertex.
    for (const Foot& foot : m_feet) {
        // Compares places, not parameters. The start and end of a closed polyline give one foot,
        // which keeps the parameter that was added first.
        if (foot.point.IsEqual(point, TqGe::kPointTol)) {
            return;
        }
    }
    m_feet.push_back({point, parameter, distance});
}

bool TqProjectPointOnCurve2d::Init(const TqGePnt2d& point, const TqGeEntity2d& curve) {
    // Cleared before any check, so a failed call leaves no feet from an earlier one.
    m_feet.clear();
    const auto* c = dynamic_cast<const TqGeCurveEnt2d*>(&curve);
    if (c == nullptr || !c->IsDone()) {
        return false;
    }

    // The foot on the line origin + u direction (direction unit), when u lies in [first, last].
    const auto projectOnLine = [&](const TqGePnt2d& origin, const TqGeVec2d& direction,
                                   double first, double last) {
        // With a unit direction the dot product is the distance along the line. For origin (0, 0),
        // direction (1, 0) and point (3, 4), u is 3, the foot (3, 0) and the distance 4.
        const double u = TqGeVec2d(origin, point).Dot(direction);
        if (u < first - kEndTolerance || u > last + kEndTolerance) {
            return;
        }
        // A u that overshoots an end within the tolerance is moved onto that end, so reported
        // parameters stay inside [first, last].
        const double clamped = std::clamp(u, first, last);
        const TqGePnt2d foot = origin + direction * clamped;
        AddFoot(foot, clamped, foot.Distance(point));
    };

    switch (c->GetEntityType()) {
        case kTqGeLine:
        case kTqGeRay: {
            const auto& line = dynamic_cast<const TqGeLine2d&>(*c);
            projectOnLine(line.GetLocation(), line.GetDirection().Vec(), c->FirstParameter(),
                          c->LastParameter());
            break;
        }
        case kTqGeLineSeg: {
            const auto& segment = dynamic_cast<const TqGeLineSeg2d&>(*c);
            // Scaled to unit length, as projectOnLine requires; its parameter is then the distance
            // from the start point.
            const TqGeVec2d direction = TqGeVec2d(segment.GetStartPoint(), segment.GetEndPoint()) *
                                        (1.0 / segment.Length());
            projectOnLine(segment.GetStartPoint(), direction, 0.0, segment.Length());
            break;
        }
        case kTqGePolyline: {
            const auto& polyline = dynamic_cast<const TqGePolyline2d&>(*c);
            const TqArrayOfGePnt2d& points = polyline.GetPoints();
            const std::vector<double>& parameters = polyline.GetVertexParameters();
            for (int i = 0; i + 1 < points.Length(); ++i) {
                const double from = parameters[static_cast<size_t>(i)];
                const double to = parameters[static_cast<size_t>(i) + 1];
                // Skips an edge without parameter length, which would divide by zero below.
                if (to > from) {
                    const TqGeVec2d direction =
                        TqGeVec2d(points[i], points[i + 1]) * (1.0 / (to - from));
                    // The origin is moved back by the edge's first parameter, so that u comes out
                    // as the polyline's own parameter. For an edge from (5, 0) to (5, 3) with
                    // parameters 5 to 8, the origin becomes (5, -5); the point (7, 1) then gives u
                    // = 6 and the foot (5, 1). The direction is a unit vector only if the vertex
                    // parameters measure length.
                    projectOnLine(points[i] - direction * from, direction, from, to);
                }
            }
            break;
        }
        case kTqGeCircle:
        case kTqGeArc: {
            const TqGeCircle2d& circle = c->GetEntityType() == kTqGeCircle
                                             ? dynamic_cast<const TqGeCircle2d&>(*c)
                                             : dynamic_cast<const TqGeArc2d&>(*c).GetCircle();
            const TqGeVec2d radial(circle.GetCenter(), point);
            const double distance = radial.Magnitude();
            // From the centre every point of the circle is a foot: none is chosen.
            if (distance <= TqGe::kPointTol) {
                // Leaves the switch, so Init still answers true, with no feet.
                break;
            }
            const double angle = std::atan2(radial.Y(), radial.X());
            const double r = circle.GetRadius();
            // The end tolerance is a length; divided by the radius it becomes an angle.
            const double slack = kEndTolerance / r;
            // The line through the centre and the point meets the circle twice, on the near and
            // the far side. For radius 2 around the origin and the point (3, 0), the feet are (2,
            // 0) at distance 1 and (-2, 0) at distance 5.
            for (const double a : {angle, angle + TqGe::kPi}) {
                // On a clockwise circle the parameter grows against the polar angle, hence the
                // sign.
                const double u = circle.GetSense() != 0 ? a : -a;
                double adjusted = 0.0;
                // The ceil lifts u by whole turns to the first value not below the arc's start
                // less the slack; without that slack, an angle just before the start would jump a
                // turn ahead and be lost. On an arc from 5 to 7, u = 0.5 becomes 6.783 and counts,
                // while 1.5 becomes 7.783 and is skipped.
                if (c->GetEntityType() == kTqGeArc) {
                    // Within the slack of an end the parameter is clamped to it.
                    const double shifted =
                        u +
                        TqGe::kTwoPi * std::ceil((c->FirstParameter() - slack - u) / TqGe::kTwoPi);
                    if (shifted > c->LastParameter() + slack) {
                        continue;
                    }
                    adjusted = std::clamp(shifted, c->FirstParameter(), c->LastParameter());
                } else {
                    adjusted = TqCurveParam::AdjustParameter(*c, u);
                }
                // Evaluated at the adjusted parameter, so that point, parameter and distance
                // describe the same place even after clamping.
                const TqGePnt2d foot = c->Value(adjusted);
                AddFoot(foot, adjusted, foot.Distance(point));
            }
            break;
        }
        default: {
            const Handle(Geom2d_Curve) occ = TqOcConv::ConvertToOcCurve(*c);
            if (occ.IsNull()) {
                return false;
            }
            const bool projected = CallGuarded(
                [&] {
                    // The converted curve keeps the entity's parametrisation, so the parameters
                    // found on it can be used for the entity. Open CASCADE counts its solutions
                    // from 1.
                    Geom2dAPI_ProjectPointOnCurve projector(TqOcConv::TqToOcPnt2d(point), occ);
                    for (int i = 1; i <= projector.NbPoints(); ++i) {
                        const double u = TqCurveParam::AdjustParameter(*c, projector.Parameter(i));
                        AddFoot(TqOcConv::OcToTqPnt2d(projector.Point(i)), u,
                                projector.Distance(i));
                    }
                    return true;
                },
                false);
            if (!projected) {
                // An exception may come after some feet were added; a partial list must not
                // outlive the failure.
                m_feet.clear();
                return false;
            }
            break;
        }
    }
    // The LowerDistance methods rely on the nearest foot being in front. Equal distances, as from
    // the centre of an ellipse to both ends of its minor axis, are ordered by parameter.
    std::stable_sort(m_feet.begin(), m_feet.end(), [](const Foot& a, const Foot& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.parameter < b.parameter;
    });
    return true;
}

const TqProjectPointOnCurve2d::Foot& TqProjectPointOnCurve2d::FootAt(int index) const {
    // Negative values are refused before the cast to size_t, which would turn them into huge
    // indices.
    if (index < 0 || index >= NbPoints()) {
        throw std::out_of_range("TqProjectPointOnCurve2d: no foot at this index");
    }
    return m_feet[static_cast<size_t>(index)];
}

const TqGePnt2d& TqProjectPointOnCurve2d::Point(int index) const {
    return FootAt(index).point;
}

double TqProjectPointOnCurve2d::Parameter(int index) const {
    return FootAt(index).parameter;
}

double TqProjectPointOnCurve2d::Distance(int index) const {
    return FootAt(index).distance;
}

// Zero can also be the parameter of a real foot; the negative value of LowerDistance is what tells
// an empty list apart.
double TqProjectPointOnCurve2d::LowerDistanceParameter() const {
    return m_feet.empty() ? 0.0 : m_feet.front().parameter;
}

TqGePnt2d TqProjectPointOnCurve2d::LowerDistancePoint() const {
    return m_feet.empty() ? TqGePnt2d() : m_feet.front().point;
}

double TqProjectPointOnCurve2d::LowerDistance() const {
    // No distance is negative, so -1 cannot be mistaken for a result.
    return m_feet.empty() ? -1.0 : m_feet.front().distance;
}
