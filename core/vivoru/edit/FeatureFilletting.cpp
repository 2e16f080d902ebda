/*
 * Rounds the corner of two picked curves: it finds the circle that touches both, trims the curves
 * to the touch points and builds the arc between them. FilletFeature wraps each feature in a
 * FeatureCorner, which answers for parameters, sides and trimming. Control then runs through
 * checks, corner search, choice of circle, trimming and arc direction. A Touch carries the chosen
 * point, parameter and kept side from the choice to the last two steps. Results and the refusal
 * reason live in members that are cleared at the start of a call and on a refusal.
 */
#include "core/vivoru/edit/FeatureFilletting.h"

#include "core/tqconvoc/TqTangentSolver2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/vivoru/edit/FeatureCorner.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/FeatureMath.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

using FeatureMath::Sign;

// The cross product is near 0 for opposite directions as well, so lines running against each other
// count as parallel.
bool AreParallelLines(const FeatureCorner& first, const FeatureCorner& second) {
    if (first.GetBasis().GetEntityType() != kTqGeLine ||
        second.GetBasis().GetEntityType() != kTqGeLine) {
        return false;
    }
    const TqGeVec2d a = static_cast<const TqGeLine2d&>(first.GetBasis()).GetDirection().Vec();
    const TqGeVec2d b = static_cast<const TqGeLine2d&>(second.GetBasis()).GetDirection().Vec();
    return std::fabs(a.Crossed(b)) <= TqGe::kAngleTol;
}

// A place on the fillet circle: its touch point on a curve, that point's
// parameter, and the side of it the curve keeps.
struct Touch {
    TqGePnt2d point;
    double parameter = 0.0;
    // 1 keeps the part at parameters above the touch, -1 the part below.
    int keep = 1;
};

// The side of touch the picked part of a curve lies on: the side of the
// corner the pick lies on when the curves meet, else the pick's side of the
// touch point.
int KeepSide(const FeatureCorner& curve, double touch, const std::optional<double>& corner) {
    const double pick = curve.GetPickParameter();
    // With the corner at 0, the touch at 5 and the pick at 2, the side is 1: the part beyond 5 is
    // kept although the pick lies on the piece the fillet cuts off.
    int side = corner.has_value() ? Sign(pick - *corner) : 0;
    if (side == 0) {
        side = Sign(pick - touch);
    }
    return side != 0 ? side : 1;
}

// Whether the counter-clockwise way round centre continues the curve's kept
// part through touch: the arc leaves the touch point against the direction
// the kept part runs from it.
bool RunsCounterClockwise(const TqGePnt2d& centre, const Touch& touch, const TqGeVec2d& kept) {
    const TqGeVec2d radial = touch.point - centre;
    // The radius turned a quarter left is the counter-clockwise travel at the touch. For centre
    // (0,0) and touch (1,0) it is (0,1); a kept part running along (0,-1) gives -1, so the arc
    // goes counter-clockwise.
    const TqGeVec2d counterClockwise(-radial.Y(), radial.X());
    return counterClockwise.Dot(kept) < 0.0;
}

double AngleDegrees(const TqGePnt2d& centre, const TqGePnt2d& point) {
    return TqGe::CorrectAngle(std::atan2(point.Y() - centre.Y(), point.X() - centre.X()) *
                              TqGe::kRadToDeg);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the classes
// its unique_ptr members delete.
FeatureFilletting::FeatureFilletting() = default;
FeatureFilletting::~FeatureFilletting() = default;

void FeatureFilletting::Clear() {
    m_fillet.reset();
    m_trimmed1.reset();
    m_trimmed2.reset();
    m_delete1 = false;
    m_delete2 = false;
    m_refusal = kRefusedNone;
}

int FeatureFilletting::FilletFeature(const Feature2dBase* feature1, const TqGePnt2d& pick1,
                                     const Feature2dBase* feature2, const TqGePnt2d& pick2,
                                     double radius, int trimMode) {
    Clear();
    // Clear also resets the reason, so the reason is stored after it. Trimmed forms made before a
    // later step fails are dropped here too.
    const auto refuse = [this](Refusal why) {
        Clear();
        m_refusal = why;
        return 0;
    };
    if (feature1 == nullptr || feature2 == nullptr) {
        return refuse(kRefusedCurve);
    }
    // NaN would pass the comparison with 0, hence the separate test for a finite radius.
    if (!std::isfinite(radius) || radius < 0.0 || trimMode < kTrimBoth || trimMode > kTrimNone) {
        return refuse(kRefusedValue);
    }
    FeatureCorner first;
    FeatureCorner second;
    if (!first.Init(*feature1, pick1) || !second.Init(*feature2, pick2)) {
        return refuse(kRefusedCurve);
    }
    if (AreParallelLines(first, second)) {
        return refuse(kRefusedParallel);
    }
    const std::optional<TqGePnt2d> corner = FeatureCorner::FindCorner(first, second);
    // Both corner parameters are set or neither is; the radius 0 branch dereferences them on the
    // strength of that.
    std::optional<double> corner1;
    std::optional<double> corner2;
    if (corner.has_value()) {
        corner1 = first.GetParameter(*corner);
        corner2 = second.GetParameter(*corner);
    }

    Touch touch1;
    Touch touch2;
    TqGePnt2d centre;
    if (radius == 0.0) {
        if (!corner.has_value()) {
            return refuse(kRefusedNoCorner);
        }
        // Touch and corner are the same point here, so no corner is passed and the pick's side of
        // the touch decides.
        touch1 = {*corner, *corner1, KeepSide(first, *corner1, std::nullopt)};
        touch2 = {*corner, *corner2, KeepSide(second, *corner2, std::nullopt)};
    } else {
        // The centre lies on the side of each curve where the other's pick is.
        const int side1 = first.GetSide(pick2);
        // A side of 0 puts no condition on the centre for that curve.
        const int side2 = second.GetSide(pick1);
        // Infinity doubles as the mark that no circle was accepted.
        double best = std::numeric_limits<double>::infinity();
        for (const TqTangentSolver2d::TangentCircle& circle :
             TqTangentSolver2d::TangentCircles(first.GetBasis(), second.GetBasis(), radius)) {
            if ((side1 != 0 && first.GetSide(circle.centre) != side1) ||
                (side2 != 0 && second.GetSide(circle.centre) != side2)) {
                continue;
            }
            const double t1 = first.GetParameter(circle.touch1);
            const double t2 = second.GetParameter(circle.touch2);
            const Touch candidate1{circle.touch1, t1, KeepSide(first, t1, corner1)};
            const Touch candidate2{circle.touch2, t2, KeepSide(second, t2, corner2)};
            // Where the curves meet, the touch points lie on the picked side
            // of the corner.
            if ((corner1.has_value() && first.IsTrimmable() &&
                 (t1 - *corner1) * candidate1.keep < -TqGe::kParamTol) ||
                (corner2.has_value() && second.IsTrimmable() &&
                 (t2 - *corner2) * candidate2.keep < -TqGe::kParamTol)) {
                // With the corner at 0 and keep 1, a touch at -5 gives -5 and the circle is
                // skipped. The tolerance admits a touch at the corner itself.
                continue;
            }
            const double score = circle.touch1.Distance(pick1) + circle.touch2.Distance(pick2);
            if (score < best) {
                best = score;
                touch1 = candidate1;
                touch2 = candidate2;
                centre = circle.centre;
            }
        }
        if (!std::isfinite(best)) {
            return refuse(kRefusedNoArc);
        }
    }

    // A curve that cannot be trimmed counts as success and leaves its output null.
    const auto trim = [](const FeatureCorner& curve, const Touch& touch,
                         std::unique_ptr<Feature2dBase>& out, bool& vanished) {
        if (!curve.IsTrimmable()) {
            return true;
        }
        const FeatureCorner::TrimResult result = curve.Trim(touch.parameter, touch.keep, out);
        vanished = result == FeatureCorner::kVanished;
        return result != FeatureCorner::kRefused;
    };
    if (((trimMode == kTrimBoth || trimMode == kTrimFirst) &&
         !trim(first, touch1, m_trimmed1, m_delete1)) ||
        ((trimMode == kTrimBoth || trimMode == kTrimSecond) &&
         !trim(second, touch2, m_trimmed2, m_delete2))) {
        return refuse(kRefusedTooLarge);
    }
    // The centre was not set for radius 0, so nothing below may run.
    if (radius == 0.0) {
        return 1;
    }

    // The curve direction times keep points from the touch into the kept part. The arc leaves the
    // first curve but arrives at the second, so the answer is reversed when the second decides.
    bool counterClockwise = false;
    if (first.IsTrimmable()) {
        counterClockwise = RunsCounterClockwise(centre, touch1,
                                                first.GetDirection(touch1.parameter) * touch1.keep);
    } else if (second.IsTrimmable()) {
        // The arc runs into the second curve's kept part.
        counterClockwise = !RunsCounterClockwise(
            centre, touch2, second.GetDirection(touch2.parameter) * touch2.keep);
    } else {
        // Between closed curves, the shorter way.
        const double sweep = TqGe::CorrectAngle(AngleDegrees(centre, touch2.point) -
                                                AngleDegrees(centre, touch1.point));
        // Touch angles of 20 and 350 degrees give a sweep of 330, so the arc runs clockwise
        // through the other 30.
        counterClockwise = sweep <= 180.0;
    }
    // The arc runs from the first touch to the second. It reaches m_fillet only after every setter
    // has succeeded.
    auto fillet = std::make_unique<Arc2dFeature>();
    if (fillet->SetCenterPoint(centre) == 0 || fillet->SetRadius(radius) == 0 ||
        fillet->SetDirection(counterClockwise ? kArcCounterClockwise : kArcClockwise) == 0 ||
        fillet->SetAngle(AngleDegrees(centre, touch1.point), AngleDegrees(centre, touch2.point)) ==
            0) {
        return refuse(kRefusedNoArc);
    }
    m_fillet = std::move(fillet);
    return 1;
}
