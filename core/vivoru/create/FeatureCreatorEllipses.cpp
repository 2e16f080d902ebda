/*
 * Builds ellipses and elliptical arcs from numbers, points or crossing features. Radii and
 * rotation are first brought to plain numbers, from which a single function makes the ellipse. The
 * ends of an arc are brought to eccentric angles on the given ellipse, because polar angles differ
 * from them wherever the radii differ and the direction is off the axes. Angles are passed around
 * in degrees and turned to radians only for sines and cosines. An end or value that cannot be
 * worked out, or a setter that answers 0, gives null.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"

#include <cmath>

namespace {

// The value of a radius or a rotation of its kind: a number as it stands,
// a point as its distance from the centre (radius) or direction (degrees).
bool EllipseValueOf(const TqGePnt2d& centre, int kind, const FeatureCreator::EllipseValue& value,
                    bool rotation, double& result) {
    // The number is handed on unchecked. CreateEllipseFeature tests a rotation for finiteness and
    // leaves the radii to SetRadius.
    if (kind == FeatureCreator::kEllipseValueNumber) {
        const double* number = std::get_if<double>(&value);
        if (number == nullptr) {
            return false;
        }
        result = *number;
        return true;
    }
    const TqGePnt2d* point = std::get_if<TqGePnt2d>(&value);
    if (kind != FeatureCreator::kEllipseValuePoint || point == nullptr || !point->IsFinite()) {
        return false;
    }
    // A point on the centre is not refused as a radius here but passed on as about 0; as a
    // rotation it fails below, having no direction.
    if (!rotation) {
        result = centre.Distance(*point);
        return true;
    }
    if (point->IsEqual(centre, TqGe::kPointTol)) {
        return false;
    }
    result = std::atan2(point->Y() - centre.Y(), point->X() - centre.X()) * TqGe::kRadToDeg;
    return true;
}

// The eccentric angle (degrees) where the ray from the ellipse's centre
// toward point meets it; false for a point on the centre.
bool EccentricAngleToward(const EllipseBase2dFeature& ellipse, const TqGePnt2d& point,
                          double& degrees) {
    const TqGePnt2d& centre = ellipse.GetCenterPoint();
    if (!point.IsFinite() || point.IsEqual(centre, TqGe::kPointTol)) {
        return false;
    }
    const double turn = ellipse.GetAngle() * TqGe::kDegToRad;
    const double dx = point.X() - centre.X();
    const double dy = point.Y() - centre.Y();
    // Turning the offset back by the ellipse's rotation gives its parts along the major axis (u)
    // and the minor axis (v).
    const double u = dx * std::cos(turn) + dy * std::sin(turn);
    const double v = -dx * std::sin(turn) + dy * std::cos(turn);
    // Dividing by the radii maps the ellipse to a unit circle, where the eccentric angle is the
    // polar one. With radii 4 and 2, no rotation and an offset of (3, 3), this is atan2(1.5,
    // 0.75), about 63.4 degrees instead of 45. The point's distance cancels out, so it need not
    // lie on the ellipse. Both radii must be above zero.
    degrees =
        std::atan2(v / ellipse.GetMinorRadius(), u / ellipse.GetMajorRadius()) * TqGe::kRadToDeg;
    return true;
}

}  // namespace

std::unique_ptr<Ellipse2dFeature> FeatureCreator::CreateEllipseFeature(const TqGePnt2d& centre,
                                                                       double firstRadius,
                                                                       double secondRadius,
                                                                       double degrees) {
    if (!centre.IsFinite() || !std::isfinite(degrees)) {
        return nullptr;
    }
    // The feature turns its major axis: where the second radius is the
    // larger, that axis lies square to the rotation.
    auto ellipse = std::make_unique<Ellipse2dFeature>();
    // Radii 2 and 5 with a rotation of 30 put the major axis at 120. Equal radii keep the rotation
    // as given. The sum is not folded here, so 300 goes in as 390.
    const bool firstIsMajor = firstRadius >= secondRadius;
    if (ellipse->SetCenterPoint(centre) == 0 ||
        ellipse->SetRadius(firstRadius, secondRadius) == 0 ||
        ellipse->SetAngle(firstIsMajor ? degrees : degrees + 90.0) == 0) {
        return nullptr;
    }
    return ellipse;
}

// Each input may be a number or a point independently of the others. A radius point counts only by
// its distance, so it need not lie on the axis it sizes: from centre (0, 0), the point (3, 4)
// gives 5.
std::unique_ptr<Ellipse2dFeature> FeatureCreator::CreateEllipseFeature(
    const TqGePnt2d& centre, int firstKind, const EllipseValue& first, int secondKind,
    const EllipseValue& second, int rotationKind, const EllipseValue& rotation) {
    double firstRadius = 0.0;
    double secondRadius = 0.0;
    double degrees = 0.0;
    if (!centre.IsFinite() || !EllipseValueOf(centre, firstKind, first, false, firstRadius) ||
        !EllipseValueOf(centre, secondKind, second, false, secondRadius) ||
        !EllipseValueOf(centre, rotationKind, rotation, true, degrees)) {
        return nullptr;
    }
    return CreateEllipseFeature(centre, firstRadius, secondRadius, degrees);
}

std::unique_ptr<EllipseArc2dFeature> FeatureCreator::CreateEllipseArcFeature(
    const Ellipse2dFeature* ellipse, int startKind, const ArcEndValue& startValue,
    const TqGePnt2d& startPick, int endKind, const ArcEndValue& endValue, const TqGePnt2d& endPick,
    int direction) {
    if (ellipse == nullptr) {
        return nullptr;
    }
    const TqGePnt2d& centre = ellipse->GetCenterPoint();
    const auto endAngle = [&](int kind, const ArcEndValue& value, const TqGePnt2d& pick,
                              double& degrees) {
        switch (kind) {
            case kArcEndAngle: {
                const double* angle = std::get_if<double>(&value);
                if (angle == nullptr || !std::isfinite(*angle)) {
                    return false;
                }
                // The angle is a direction from the centre, measured from the x axis and not from
                // the major axis, so it goes through a point one unit away. On an ellipse turned
                // by 30, an angle of 30 gives the eccentric angle 0.
                const double radians = *angle * TqGe::kDegToRad;
                return EccentricAngleToward(
                    *ellipse,
                    TqGePnt2d(centre.X() + std::cos(radians), centre.Y() + std::sin(radians)),
                    degrees);
            }
            case kArcEndPoint: {
                const TqGePnt2d* point = std::get_if<TqGePnt2d>(&value);
                return point != nullptr && EccentricAngleToward(*ellipse, *point, degrees);
            }
            // The pick matters only for this kind: it chooses among several crossings. The curve
            // is built with the ellipse's own rotation, so that the crossing found lies on the
            // ellipse as drawn.
            case kArcEndFeature: {
                const Feature2dBase* const* feature = std::get_if<const Feature2dBase*>(&value);
                const double turn = ellipse->GetAngle() * TqGe::kDegToRad;
                const TqGeEllipse2d curve(centre, TqGeVec2d(std::cos(turn), std::sin(turn)),
                                          ellipse->GetMajorRadius(), ellipse->GetMinorRadius());
                TqGePnt2d crossing;
                return feature != nullptr &&
                       FindNearestCrossing(curve, *feature, pick, nullptr, crossing) &&
                       EccentricAngleToward(*ellipse, crossing, degrees);
            }
            default:
                return false;
        }
    };
    double start = 0.0;
    double end = 0.0;
    // Both ends must resolve before an arc is built, and the two may be of different kinds.
    if (!endAngle(startKind, startValue, startPick, start) ||
        !endAngle(endKind, endValue, endPick, end)) {
        return nullptr;
    }
    // The radii go in as major and minor together with the major axis angle, so no quarter turn is
    // needed as in CreateEllipseFeature. The start and end angles are eccentric and hold only for
    // this same ratio of radii and this rotation.
    auto arc = std::make_unique<EllipseArc2dFeature>();
    if (arc->SetCenterPoint(centre) == 0 ||
        arc->SetRadius(ellipse->GetMajorRadius(), ellipse->GetMinorRadius()) == 0 ||
        arc->SetAngle(ellipse->GetAngle()) == 0 || arc->SetDirection(direction) == 0 ||
        arc->SetStartEndAngle(start, end) == 0) {
        return nullptr;
    }
    return arc;
}
