/*
 * Gives fillets and chamfers a common way to measure and trim a picked curve. Init turns the
 * feature into a curve and its whole basis curve and must succeed before the other methods are
 * used, as they follow the pointers it sets. Points are then turned into parameters on the basis,
 * FindCorner intersects two bases, and Trim builds a new feature between a given parameter and the
 * end that is kept. Working on the basis is what lets a corner lie beyond the drawn ends. The
 * source feature is held by pointer and must outlive the object.
 */
#include "core/vivoru/edit/FeatureCorner.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/tqge/TqGeRay2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"

#include <cmath>
#include <limits>

namespace {

// Parameters this far out belong to the unbounded ends of a line.
constexpr double kUnbounded = 1e100;

// Covers the bounded and unbounded straight kinds alike; on these, two different parameters do not
// come back to the same point.
bool IsStraight(const TqGeCurveEnt2d& curve) {
    const int type = curve.GetEntityType();
    return type == kTqGeLine || type == kTqGeRay || type == kTqGeLineSeg;
}

// The piece [low, high] of a whole curve, drawn out beyond the source
// curve's range where that is a line, a circle or an ellipse.
std::unique_ptr<TqGeEntity2d> MakePiece(const TqGeCurveEnt2d& curve, const TqGeCurveEnt2d& basis,
                                        double low, double high) {
    switch (basis.GetEntityType()) {
        case kTqGeLine: {
            const auto& line = static_cast<const TqGeLine2d&>(basis);
            // An unbounded end cannot be evaluated to a point, so the piece becomes a ray from its
            // finite end. When the low end is the open one, the ray starts at high and runs
            // against the line's direction.
            if (high >= kUnbounded) {
                return std::make_unique<TqGeRay2d>(line.Value(low), line.GetDirection());
            }
            if (low <= -kUnbounded) {
                return std::make_unique<TqGeRay2d>(line.Value(high),
                                                   line.GetDirection().Reversed());
            }
            return std::make_unique<TqGeLineSeg2d>(line.Value(low), line.Value(high));
        }
        case kTqGeCircle: {
            const auto& circle = static_cast<const TqGeCircle2d&>(basis);
            // A full turn or more would make the piece meet or overlap itself, so no arc is made.
            if (high - low >= TqGe::kTwoPi) {
                return nullptr;
            }
            // The angle is the parameter (sense 1) or its negative (sense 0).
            const double sign = circle.GetSense() != 0 ? 1.0 : -1.0;
            // With sense 0 the range 1 to 2 becomes the angles -1 to -2, so the arc still starts
            // at low and keeps its travel.
            return std::make_unique<TqGeArc2d>(circle.GetCenter(), circle.GetRadius(), sign * low,
                                               sign * high, circle.GetSense());
        }
        case kTqGeEllipse: {
            const auto& ellipse = static_cast<const TqGeEllipse2d&>(basis);
            if (high - low >= TqGe::kTwoPi) {
                return nullptr;
            }
            const double sign = ellipse.GetSense() != 0 ? 1.0 : -1.0;
            return std::make_unique<TqGeEllipseArc2d>(
                ellipse.GetCenter(), ellipse.GetMajorDirection().Vec(), ellipse.GetMajorRadius(),
                ellipse.GetMinorRadius(), sign * low, sign * high, ellipse.GetSense());
        }
        default: {
            // A spline ends where it ends.
            const double tolerance = TqGe::kParamTol;
            // A spline has no natural continuation past its ends, so a range reaching outside them
            // gives nothing, apart from rounding within the tolerance.
            if (low < curve.FirstParameter() - tolerance ||
                high > curve.LastParameter() + tolerance) {
                return nullptr;
            }
            return TqGeometryTool::TrimCurve(curve, low, high, 0.5 * (low + high));
        }
    }
}

}  // namespace

bool FeatureCorner::Init(const Feature2dBase& feature, const TqGePnt2d& pick) {
    m_source = &feature;
    m_pickPoint = pick;
    std::unique_ptr<TqGeEntity2d> entity;
    if (feature.GetFeatureType() == kFeaturePolyline) {
        // A copy, so the compression below leaves the polyline's own points alone.
        TqArrayOfGePnt2d points = static_cast<const Polyline2dFeature&>(feature).GetPointArray();
        points.Compress(TqGe::kPointTol, 0);
        const int segment = TqGeometryTool::GetNearestSegment(points, pick);
        // With a negative index entity stays empty, the cast below yields null and Init fails.
        if (segment >= 0) {
            entity = std::make_unique<TqGeLineSeg2d>(points[segment], points[segment + 1]);
        }
    } else {
        entity = ConvertFeatureToGeom2d::Convert(&feature);
    }
    auto* curve = dynamic_cast<TqGeCurveEnt2d*>(entity.get());
    if (curve == nullptr || !curve->IsDone() || !pick.IsFinite()) {
        return false;
    }
    // Ownership moves to m_curve only after the checks; until then entity frees the curve on an
    // early return.
    entity.release();
    m_curve.reset(curve);
    m_basis = m_curve->GetBasisCurve();
    if (m_basis == nullptr || !m_basis->IsDone()) {
        return false;
    }
    // Has to be set before GetParameter is called, which reads it to decide whether to shift the
    // parameter.
    m_trimmable = !m_curve->IsPeriodic() && !m_curve->IsClosed();
    m_pick = GetParameter(pick);
    return std::isfinite(m_pick);
}

double FeatureCorner::GetParameter(const TqGePnt2d& point) const {
    const TqProjectPointOnCurve2d projection(point, *m_basis);
    double parameter = 0.0;
    // A point can have no perpendicular foot on a curve with ends, hence the fallback.
    if (projection.NbPoints() > 0) {
        parameter = projection.LowerDistanceParameter();
    } else {
        // Beyond the ends of a spline: the nearer end.
        parameter = m_basis->StartPoint().Distance(point) <= m_basis->EndPoint().Distance(point)
                        ? m_basis->FirstParameter()
                        : m_basis->LastParameter();
    }
    if (m_basis->IsPeriodic() && m_trimmable) {
        const double period = m_basis->Period();
        const double middle = 0.5 * (m_curve->FirstParameter() + m_curve->LastParameter());
        // Shifts by whole periods into the window of one period centred on the curve's middle. For
        // an arc from 5 to 7 the window is about 2.86 to 9.14, so a raw 0.5 becomes 6.78 and is
        // seen to lie on the arc.
        parameter -= period * std::floor((parameter - (middle - 0.5 * period)) / period);
    }
    return parameter;
}

int FeatureCorner::GetSide(const TqGePnt2d& point) const {
    const double parameter = GetParameter(point);
    const TqGePnt2d foot = m_basis->Value(parameter);
    if (foot.Distance(point) <= TqGe::kPointTol) {
        return 0;
    }
    // Travel along (1,0) and a point offset by (0,2) from its foot give a cross product of 2, so
    // the point is on the left.
    const double cross = m_basis->D1(parameter).Crossed(point - foot);
    return cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
}

TqGeVec2d FeatureCorner::GetDirection(double parameter) const {
    const TqGeVec2d derivative = m_basis->D1(parameter);
    // Where the derivative vanishes there is no direction; callers get the zero vector instead of
    // a division by zero.
    return derivative.Magnitude() > TqGe::Resolution() ? derivative.Normalized() : TqGeVec2d(0, 0);
}

FeatureCorner::TrimResult FeatureCorner::Trim(double parameter, int keepSide,
                                              std::unique_ptr<Feature2dBase>& out) const {
    out.reset();
    if (!m_trimmable || !std::isfinite(parameter)) {
        return kRefused;
    }
    // For a curve from 0 to 10, parameter 12 with keepSide -1 gives 0 to 12, a lengthened curve.
    // With keepSide 1 it gives 12 to 10, which is refused below, and parameter 10 leaves nothing,
    // which is reported as vanished.
    double low = parameter;
    double high = m_curve->LastParameter();
    if (keepSide < 0) {
        low = m_curve->FirstParameter();
        high = parameter;
    }
    const bool bounded = std::fabs(low) < kUnbounded && std::fabs(high) < kUnbounded;
    // This test precedes the order check, since equal parameters would otherwise count as refused.
    // On a curved basis the ends also meet after a full turn, so the range must be short as well:
    // 0 to 6.283 on a circle is not an empty piece.
    if (bounded && m_basis->Value(low).IsEqual(m_basis->Value(high), TqGe::kPointTol) &&
        (IsStraight(*m_basis) || high - low < 1.0)) {
        return kVanished;
    }
    if (!(high > low)) {
        return kRefused;
    }
    const std::unique_ptr<TqGeEntity2d> piece = MakePiece(*m_curve, *m_basis, low, high);
    // Nothing is left in out unless the piece was both built and converted, so a refusal hands
    // back an empty pointer.
    out = piece != nullptr && piece->IsDone() ? ConvertGeom2dToFeature::Convert(*piece) : nullptr;
    if (out == nullptr) {
        return kRefused;
    }
    out->CopyBase(m_source);
    out->CopyAttribute(m_source);
    return kTrimmed;
}

std::optional<TqGePnt2d> FeatureCorner::FindCorner(const FeatureCorner& first,
                                                   const FeatureCorner& second) {
    // The whole curves are intersected, so the corner may lie off both drawn curves.
    const TqInterCurveCurve2d crossing(*first.m_basis, *second.m_basis);
    std::optional<TqGePnt2d> corner;
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < crossing.NbPoints(); ++i) {
        const TqGePnt2d& point = crossing.GetPoint(i);
        // A line y = 0 meets a circle of radius 5 about the origin at (5,0) and (-5,0). Picks at
        // (4,0) and (3,4) give sums of 5.47 and 17.94, so (5,0) is taken. On a tie the first
        // crossing found stays.
        const double distance =
            point.Distance(first.m_pickPoint) + point.Distance(second.m_pickPoint);
        if (distance < nearest) {
            nearest = distance;
            corner = point;
        }
    }
    return corner;
}
