#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/Circle2dFeature.h"

#include <algorithm>
#include <cmath>

namespace {

using TqGe::kPointTol;

std::unique_ptr<Circle2dFeature> MakeCircle(const TqGePnt2d& centre, double radius) {
    auto circle = std::make_unique<Circle2dFeature>();
    if (circle->SetCenterPoint(centre) == 0 || circle->SetRadius(radius) == 0) {
        return nullptr;
    }
    return circle;
}

// The polar angle of point seen from centre, in degrees.
double AngleFrom(const TqGePnt2d& centre, const TqGePnt2d& point) {
    return std::atan2(point.Y() - centre.Y(), point.X() - centre.X()) * TqGe::kRadToDeg;
}

// The circle through three points. cross > 0 when they run counter-clockwise.
// False when two coincide or all three lie within 1e-7 of one line (the
// triangle's least height), where no circle, or only an absurdly large one,
// passes through them.
bool CircleThrough(const TqGePnt2d& first, const TqGePnt2d& second, const TqGePnt2d& third,
                   TqGePnt2d& centre, double& radius, double& cross) {
    if (!first.IsFinite() || !second.IsFinite() || !third.IsFinite()) {
        return false;
    }
    const TqGeVec2d b = second - first;
    const TqGeVec2d c = third - first;
    const double longest = std::max({b.Magnitude(), c.Magnitude(), second.Distance(third)});
    cross = b.Crossed(c);
    if (first.IsEqual(second, kPointTol) || first.IsEqual(third, kPointTol) ||
        second.IsEqual(third, kPointTol) || std::fabs(cross) / longest <= kPointTol) {
        return false;
    }
    // Relative to the first point, which keeps far-off coordinates accurate.
    const double b2 = b.SquareMagnitude();
    const double c2 = c.SquareMagnitude();
    const TqGeVec2d toCentre((c.Y() * b2 - b.Y() * c2) / (2.0 * cross),
                             (b.X() * c2 - c.X() * b2) / (2.0 * cross));
    centre = first + toCentre;
    radius = toCentre.Magnitude();
    return Conic2dFeature::IsValidRadius(radius) && centre.IsFinite();
}

}  // namespace

std::unique_ptr<Circle2dFeature> FeatureCreator::CreateCircleFeature(const TqGePnt2d& centre,
                                                                     const TqGePnt2d& point) {
    if (!centre.IsFinite() || !point.IsFinite() || centre.IsEqual(point, kPointTol)) {
        return nullptr;
    }
    return MakeCircle(centre, centre.Distance(point));
}

std::unique_ptr<Circle2dFeature> FeatureCreator::CreateCircleFeature(const TqGePnt2d& centre,
                                                                     double radius) {
    return MakeCircle(centre, radius);
}

std::unique_ptr<Circle2dFeature> FeatureCreator::CreateCircleFeature(const TqGePnt2d& first,
                                                                     const TqGePnt2d& second,
                                                                     const TqGePnt2d& third) {
    TqGePnt2d centre;
    double radius = 0.0;
    double cross = 0.0;
    if (!CircleThrough(first, second, third, centre, radius, cross)) {
        return nullptr;
    }
    return MakeCircle(centre, radius);
}

std::unique_ptr<Arc2dFeature> FeatureCreator::CreateArcFeature(const TqGePnt2d& first,
                                                               const TqGePnt2d& second,
                                                               const TqGePnt2d& third) {
    TqGePnt2d centre;
    double radius = 0.0;
    double cross = 0.0;
    if (!CircleThrough(first, second, third, centre, radius, cross)) {
        return nullptr;
    }
    // Counter-clockwise points: the way from the first to the third through
    // the second runs counter-clockwise too.
    auto arc = std::make_unique<Arc2dFeature>();
    if (arc->SetCenterPoint(centre) == 0 || arc->SetRadius(radius) == 0 ||
        arc->SetDirection(cross > 0.0 ? kArcCounterClockwise : kArcClockwise) == 0 ||
        arc->SetAngle(AngleFrom(centre, first), AngleFrom(centre, third)) == 0) {
        return nullptr;
    }
    return arc;
}

namespace {

// The angle (degrees) an angle or point end names on the circle; false when
// the value does not fit its kind or names no angle.
bool ArcEndAngle(const Circle2dFeature& circle, int kind, const FeatureCreator::ArcEndValue& value,
                 double& degrees) {
    if (kind == FeatureCreator::kArcEndAngle) {
        const double* angle = std::get_if<double>(&value);
        if (angle == nullptr || !std::isfinite(*angle)) {
            return false;
        }
        degrees = *angle;
        return true;
    }
    if (kind == FeatureCreator::kArcEndPoint) {
        const TqGePnt2d* point = std::get_if<TqGePnt2d>(&value);
        const TqGePnt2d& centre = circle.GetCenterPoint();
        if (point == nullptr || !point->IsFinite() || point->IsEqual(centre, kPointTol)) {
            return false;
        }
        degrees = AngleFrom(centre, *point);
        return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Arc2dFeature> FeatureCreator::CreateArcFeature(
    const Circle2dFeature* circle, int startKind, const ArcEndValue& startValue,
    const TqGePnt2d& startPick, int endKind, const ArcEndValue& endValue, const TqGePnt2d& endPick,
    int direction) {
    if (circle == nullptr) {
        return nullptr;
    }
    // A feature end is the point where the feature crosses the circle.
    const auto endAngle = [circle](int kind, const ArcEndValue& value, const TqGePnt2d& pick,
                                   double& degrees) {
        if (kind != kArcEndFeature) {
            return ArcEndAngle(*circle, kind, value, degrees);
        }
        const Feature2dBase* const* feature = std::get_if<const Feature2dBase*>(&value);
        const TqGeCircle2d curve(circle->GetCenterPoint(), circle->GetRadius());
        TqGePnt2d crossing;
        return feature != nullptr &&
               FindNearestCrossing(curve, *feature, pick, nullptr, crossing) &&
               ArcEndAngle(*circle, kArcEndPoint, crossing, degrees);
    };
    double start = 0.0;
    double end = 0.0;
    if (!endAngle(startKind, startValue, startPick, start) ||
        !endAngle(endKind, endValue, endPick, end)) {
        return nullptr;
    }
    // The arc refuses a direction other than the two and ends that coincide.
    auto arc = std::make_unique<Arc2dFeature>();
    if (arc->SetCenterPoint(circle->GetCenterPoint()) == 0 ||
        arc->SetRadius(circle->GetRadius()) == 0 || arc->SetDirection(direction) == 0 ||
        arc->SetAngle(start, end) == 0) {
        return nullptr;
    }
    return arc;
}
