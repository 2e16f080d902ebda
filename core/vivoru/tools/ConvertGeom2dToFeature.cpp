/*
 * Turns a TqGe curve into the feature that draws it. The entity's type tag picks a case, which
 * downcasts, makes an empty feature and fills it through setters that return 1 when they accept a
 * value. The setters are joined by &&, so the first refusal stops the rest, and Done then hands
 * the feature over or drops it. Angles are multiplied by kRadToDeg on the way, since the geometry
 * holds radians and the features take degrees.
 */
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/tqge/TqGeRay2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"

namespace {

constexpr double kRadToDeg = 1.0 / TqGe::kDegToRad;

// A sense other than 1 counts as clockwise, not just 0.
int Direction(int sense) { return sense == 1 ? kArcCounterClockwise : kArcClockwise; }

// Owns the feature in both outcomes: when ok is false the parameter is destroyed on return, so a
// half-filled feature never reaches the caller. Callers compute ok in a statement of its own,
// because within one argument list the move could happen before the setters run.
template <typename T>
std::unique_ptr<Feature2dBase> Done(std::unique_ptr<T> feature, bool ok) {
    return ok ? std::unique_ptr<Feature2dBase>(std::move(feature)) : nullptr;
}

}  // namespace

std::unique_ptr<Feature2dBase> ConvertGeom2dToFeature::Convert(const TqGeEntity2d& entity) {
    // Tested before the type, so no case reads values from an entity that reports itself not done.
    if (!entity.IsDone()) {
        return nullptr;
    }
    // The static_casts below have no runtime check, so each tag must match the class its case
    // casts to.
    switch (entity.GetEntityType()) {
        case kTqGeLineSeg: {
            const auto& segment = static_cast<const TqGeLineSeg2d&>(entity);
            auto line = std::make_unique<Line2dFeature>();
            const bool ok = line->SetPoint(segment.GetStartPoint(), segment.GetEndPoint()) == 1;
            return Done(std::move(line), ok);
        }
        case kTqGePolyline: {
            auto polyline = std::make_unique<Polyline2dFeature>();
            const bool ok =
                polyline->SetPointArray(static_cast<const TqGePolyline2d&>(entity).GetPoints()) == 1;
            return Done(std::move(polyline), ok);
        }
        case kTqGeCircle: {
            const auto& source = static_cast<const TqGeCircle2d&>(entity);
            auto circle = std::make_unique<Circle2dFeature>();
            const bool ok = circle->SetCenterPoint(source.GetCenter()) == 1 && circle->SetRadius(source.GetRadius()) == 1;
            return Done(std::move(circle), ok);
        }
        case kTqGeArc: {
            const auto& source = static_cast<const TqGeArc2d&>(entity);
            auto arc = std::make_unique<Arc2dFeature>();
            // Each end is turned into degrees first and only then passed to CorrectAngle; a start
            // of pi/2 goes in as 90.
            const bool ok = arc->SetCenterPoint(source.GetCenter()) == 1 && arc->SetRadius(source.GetRadius()) == 1 &&
                            arc->SetDirection(Direction(source.GetSense())) == 1 &&
                            arc->SetAngle(TqGe::CorrectAngle(source.GetStartAngle() * kRadToDeg),
                                          TqGe::CorrectAngle(source.GetEndAngle() * kRadToDeg)) == 1;
            return Done(std::move(arc), ok);
        }
        case kTqGeEllipse: {
            const auto& source = static_cast<const TqGeEllipse2d&>(entity);
            auto ellipse = std::make_unique<Ellipse2dFeature>();
            // The tilt is the angle of the major axis from the x axis, so a major direction
            // pointing straight up gives 90.
            const bool ok = ellipse->SetCenterPoint(source.GetCenter()) == 1 &&
                            ellipse->SetRadius(source.GetMajorRadius(), source.GetMinorRadius()) == 1 &&
                            ellipse->SetAngle(source.GetMajorDirection().AngleFromXAxis() * kRadToDeg) == 1;
            return Done(std::move(ellipse), ok);
        }
        case kTqGeEllipseArc: {
            const auto& source = static_cast<const TqGeEllipseArc2d&>(entity);
            const TqGeEllipse2d& carrier = source.GetEllipse();
            auto arc = std::make_unique<EllipseArc2dFeature>();
            // Centre, radii and tilt come from the carrier ellipse, the sense and the two ends
            // from the arc itself.
            const bool ok = arc->SetCenterPoint(carrier.GetCenter()) == 1 &&
                            arc->SetRadius(carrier.GetMajorRadius(), carrier.GetMinorRadius()) == 1 &&
                            arc->SetAngle(carrier.GetMajorDirection().AngleFromXAxis() * kRadToDeg) == 1 &&
                            arc->SetDirection(Direction(source.GetSense())) == 1 &&
                            arc->SetStartEndAngle(TqGe::CorrectAngle(source.GetStartAngle() * kRadToDeg),
                                                  TqGe::CorrectAngle(source.GetEndAngle() * kRadToDeg)) == 1;
            return Done(std::move(arc), ok);
        }
        case kTqGeBSpline: {
            const auto& source = static_cast<const TqGeBSplineCurve2d&>(entity);
            // The feature is given poles, degree, closed flag and knots but no weights, so a
            // rational curve would come out with another shape.
            if (source.IsRational()) {
                return nullptr;
            }
            auto spline = std::make_unique<BSplineCurve2dFeature>();
            // The knots go in last, once the poles, degree and closed flag they belong to are set.
            // SetClosed is not tested: the comma expression yields true, so the chain goes on to
            // the knots.
            const bool ok = spline->SetPointArray(source.GetPoles()) == 1 &&
                            spline->SetDegree(source.GetDegree()) == 1 &&
                            (spline->SetClosed(source.IsPeriodic()), true) &&
                            spline->SetKnots(source.GetKnots(), source.GetMultiplicities()) == 1;
            return Done(std::move(spline), ok);
        }
        case kTqGeLine: {
            const auto& source = static_cast<const TqGeLine2d&>(entity);
            // Location and direction go straight into the constructor, so there is no setter
            // result to test and Done is not needed.
            return std::make_unique<InfiniteLine2dFeature>(source.GetLocation(), source.GetDirection());
        }
        case kTqGeRay: {
            const auto& source = static_cast<const TqGeRay2d&>(entity);
            auto ray = std::make_unique<SemiInfiniteLine2dFeature>();
            const bool ok = ray->SetPoint(source.GetLocation()) == 1 && ray->SetDirection(source.GetDirection()) == 1;
            return Done(std::move(ray), ok);
        }
        default:
            return nullptr;
    }
}
