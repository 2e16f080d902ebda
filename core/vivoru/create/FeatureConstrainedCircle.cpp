/*
 * Builds the circles and arcs of a given radius through two points and picks among the candidates
 * by distance. FindCentres does the geometry for both finds; the circle find puts one curve on
 * each centre, the arc find two. The results stay in m_curves, which the tangent finds fill as
 * well, so GetNearestConstrained and GetConstrainedCurve serve whichever find ran last.
 */
#include "core/vivoru/create/FeatureConstrainedCircle.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/Conic2dFeature.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using TqGe::kPointTol;

// The centres of the circles of the radius through both points, the one left
// of the way from first to second first; false for input no circle can be
// built from.
bool FindCentres(const TqGePnt2d& first, const TqGePnt2d& second, double radius,
                 std::vector<TqGePnt2d>& centres) {
    centres.clear();
    // Coincident points must stop here: their distance is a divisor further down.
    if (!first.IsFinite() || !second.IsFinite() || first.IsEqual(second, kPointTol) ||
        !Conic2dFeature::IsValidRadius(radius)) {
        return false;
    }
    const double distance = first.Distance(second);
    const TqGePnt2d middle = first.CenterPoint(second);
    // Too far apart is valid input without a solution, so centres stays empty and the callers
    // return 0 from their empty candidate list.
    if (distance > 2.0 * radius + kPointTol) {
        return true;
    }
    if (distance >= 2.0 * radius - kPointTol) {
        // A diameter apart: both centres fall on the midpoint.
        centres.push_back(middle);
        return true;
    }
    const double half = 0.5 * distance;
    // The centres lie on the perpendicular through the midpoint. For (0, 0), (6, 0) and radius 5,
    // half is 3 and height is sqrt(2 * 8) = 4, giving (3, 4), then (3, -4). The near-diameter case
    // returned above, so the root's argument is positive.
    const double height = std::sqrt((radius - half) * (radius + half));
    const TqGeVec2d along = (second - first).Multiplied(1.0 / distance);
    const TqGeVec2d left(-along.Y() * height, along.X() * height);
    centres.push_back(middle + left);
    centres.push_back(middle - left);
    return true;
}

double PolarAngle(const TqGePnt2d& centre, const TqGePnt2d& point) {
    return std::atan2(point.Y() - centre.Y(), point.X() - centre.X());
}

// From point to the nearest point of the curve.
double DistanceTo(const TqGeCurveEnt2d& curve, const TqGePnt2d& point) {
    if (curve.GetEntityType() == kTqGeCircle) {
        const auto& circle = static_cast<const TqGeCircle2d&>(curve);
        return std::fabs(circle.GetCenter().Distance(point) - circle.GetRadius());
    }
    const auto& arc = static_cast<const TqGeArc2d&>(curve);
    const TqGePnt2d& centre = arc.GetCenter();
    // How far round from the start, in the arc's own direction.
    const double turned = PolarAngle(centre, point) - arc.GetStartAngle();
    // Negated for a clockwise arc, so the offset grows along the arc's own direction: from a start
    // angle of 0, a point at -0.5 rad is 0.5 along.
    const double offset = TqGe::CorrectRadian(arc.GetSense() != 0 ? turned : -turned);
    if (offset <= arc.GetSweepAngle()) {
        return std::fabs(centre.Distance(point) - arc.GetRadius());
    }
    return std::min(point.Distance(arc.Value(arc.FirstParameter())),
                    point.Distance(arc.Value(arc.LastParameter())));
}

}  // namespace

// Defined here, where TqGeCurveEnt2d is a complete type; the header only declares it, and
// destroying the unique_ptr elements needs the whole type.
FeatureConstrainedCircle::FeatureConstrainedCircle() = default;
FeatureConstrainedCircle::~FeatureConstrainedCircle() = default;

int FeatureConstrainedCircle::FindConstrainedCircle(const TqGePnt2d& first, const TqGePnt2d& second,
                                                    double radius) {
    // Frees the former candidates even if this find fails, so pointers from GetConstrainedCurve do
    // not outlive the next find.
    m_curves.clear();
    std::vector<TqGePnt2d> centres;
    if (!FindCentres(first, second, radius, centres)) {
        return 0;
    }
    for (const TqGePnt2d& centre : centres) {
        auto circle = std::make_unique<TqGeCircle2d>(centre, radius);
        if (circle->IsDone()) {
            m_curves.push_back(std::move(circle));
        }
    }
    return m_curves.empty() ? 0 : 1;
}

int FeatureConstrainedCircle::FindConstrainedArc(const TqGePnt2d& first, const TqGePnt2d& second,
                                                 double radius) {
    m_curves.clear();
    std::vector<TqGePnt2d> centres;
    if (!FindCentres(first, second, radius, centres)) {
        return 0;
    }
    for (const TqGePnt2d& centre : centres) {
        const double start = PolarAngle(centre, first);
        const double end = PolarAngle(centre, second);
        // Which sense is the short way depends on the side of the centre. In the 6-apart, radius 5
        // case the order is short, long for the left centre, then long, short for the right one.
        for (const int sense : {1, 0}) {
            auto arc = std::make_unique<TqGeArc2d>(centre, radius, start, end, sense);
            if (arc->IsDone()) {
                m_curves.push_back(std::move(arc));
            }
        }
    }
    return m_curves.empty() ? 0 : 1;
}

int FeatureConstrainedCircle::GetNearestConstrained(const TqGePnt2d& point) const {
    if (!point.IsFinite()) {
        return -1;
    }
    int nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < GetConstrainedCount(); ++i) {
        const double distance = DistanceTo(*m_curves[static_cast<std::size_t>(i)], point);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

const TqGeCurveEnt2d* FeatureConstrainedCircle::GetConstrainedCurve(int index) const {
    if (index < 0 || index >= GetConstrainedCount()) {
        return nullptr;
    }
    return m_curves[static_cast<std::size_t>(index)].get();
}
