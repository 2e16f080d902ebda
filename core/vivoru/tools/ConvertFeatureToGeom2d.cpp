/*
 * Turns a drawing feature into a new TqGe geometry object that the caller owns. Convert chooses
 * the geometry class by the feature's type number, changes arc angles from degrees to radians and
 * passes the direction of arcs in TqGe's sense; B-spline curves go on to ConvertBSplineCurve. The
 * result is null for a null feature, for a type without a case and for a B-spline feature that
 * yields no curve, so callers must test it.
 */
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <cmath>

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
#include "core/tqge/TqGeVec2d.h"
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

// TqGe's sense: 1 counter-clockwise.
int Sense(const ArcSweep& arc) { return arc.GetDirection() == kArcCounterClockwise ? 1 : 0; }

// A unit vector along the major axis, which is why the radii are passed separately: 30 degrees
// gives about (0.866, 0.5).
TqGeVec2d MajorAxis(const EllipseBase2dFeature& ellipse) {
    const double radians = ellipse.GetAngle() * TqGe::kDegToRad;
    return TqGeVec2d(std::cos(radians), std::sin(radians));
}

}  // namespace

std::unique_ptr<TqGeEntity2d> ConvertFeatureToGeom2d::Convert(const Feature2dBase* feature) {
    if (feature == nullptr) {
        return nullptr;
    }
    // The casts below are unchecked, so each case relies on the type number matching the object's
    // real class.
    switch (feature->GetFeatureType()) {
        case kFeatureLine: {
            const auto& line = static_cast<const Line2dFeature&>(*feature);
            return std::make_unique<TqGeLineSeg2d>(line.GetStartPoint(), line.GetEndPoint());
        }
        case kFeaturePolyline:
            return std::make_unique<TqGePolyline2d>(static_cast<const Polyline2dFeature&>(*feature).GetPointArray());
        case kFeatureCircle: {
            const auto& circle = static_cast<const Circle2dFeature&>(*feature);
            // The 1 is the counter-clockwise value that Sense also uses; full circles and full
            // ellipses are both built with it.
            return std::make_unique<TqGeCircle2d>(circle.GetCenterPoint(), circle.GetRadius(), 1);
        }
        case kFeatureArc: {
            const auto& arc = static_cast<const Arc2dFeature&>(*feature);
            // Start and end keep their order for clockwise arcs too, as the sense alone carries
            // the direction. A start of 90 degrees is passed as about 1.5708.
            return std::make_unique<TqGeArc2d>(arc.GetCenterPoint(), arc.GetRadius(),
                                               arc.GetStartAngle() * TqGe::kDegToRad,
                                               arc.GetEndAngle() * TqGe::kDegToRad, Sense(arc));
        }
        case kFeatureEllipse: {
            const auto& ellipse = static_cast<const Ellipse2dFeature&>(*feature);
            return std::make_unique<TqGeEllipse2d>(ellipse.GetCenterPoint(), MajorAxis(ellipse),
                                                   ellipse.GetMajorRadius(), ellipse.GetMinorRadius(), 1);
        }
        case kFeatureEllipseArc: {
            const auto& arc = static_cast<const EllipseArc2dFeature&>(*feature);
            // The tilt of the ellipse goes into the axis only and is not added to the start and
            // end angles. With a tilt of 30 and a start of 90 degrees, the start is still passed
            // as about 1.5708.
            return std::make_unique<TqGeEllipseArc2d>(arc.GetCenterPoint(), MajorAxis(arc), arc.GetMajorRadius(),
                                                      arc.GetMinorRadius(), arc.GetStartAngle() * TqGe::kDegToRad,
                                                      arc.GetEndAngle() * TqGe::kDegToRad, Sense(arc));
        }
        case kFeatureBSplineCurve:
            return ConvertBSplineCurve(static_cast<const BSplineCurve2dFeature&>(*feature));
        case kFeatureInfiniteLine: {
            const auto& line = static_cast<const InfiniteLine2dFeature&>(*feature);
            return std::make_unique<TqGeLine2d>(line.GetPoint(), line.GetDirection());
        }
        case kFeatureSemiInfiniteLine: {
            const auto& ray = static_cast<const SemiInfiniteLine2dFeature&>(*feature);
            return std::make_unique<TqGeRay2d>(ray.GetPoint(), ray.GetDirection());
        }
        default:
            // Point markers end here, for example, although ShapeHatchPattern admits them to its
            // tiles.
            return nullptr;
    }
}

std::unique_ptr<TqGeBSplineCurve2d> ConvertFeatureToGeom2d::ConvertBSplineCurve(const BSplineCurve2dFeature& feature) {
    auto curve = std::make_unique<TqGeBSplineCurve2d>();
    // GetCurve fills the empty curve and tells whether it could; if not, the object is freed on
    // return. The std::move is needed because the conditional would otherwise have to copy the
    // unique_ptr, which does not compile.
    return feature.GetCurve(*curve) ? std::move(curve) : nullptr;
}
