#include "core/vivoru/features/FeatureFactory.h"

#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DrawingLayout2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"

std::unique_ptr<Feature2dBase> FeatureFactory::Create(int kind) {
    switch (kind) {
        case kFeaturePointMarker:
            return std::make_unique<PointMarker2dFeature>();
        case kFeatureLine:
            return std::make_unique<Line2dFeature>();
        case kFeaturePolyline:
            return std::make_unique<Polyline2dFeature>();
        case kFeatureCircle:
            return std::make_unique<Circle2dFeature>();
        case kFeatureArc:
            return std::make_unique<Arc2dFeature>();
        case kFeatureEllipse:
            return std::make_unique<Ellipse2dFeature>();
        case kFeatureEllipseArc:
            return std::make_unique<EllipseArc2dFeature>();
        case kFeatureBSplineCurve:
            return std::make_unique<BSplineCurve2dFeature>();
        case kFeatureInfiniteLine:
            return std::make_unique<InfiniteLine2dFeature>();
        case kFeatureSemiInfiniteLine:
            return std::make_unique<SemiInfiniteLine2dFeature>();
        case kFeatureHatch:
            return std::make_unique<Hatch2dFeature>();
        case kFeatureDrawingLayout:
            return std::make_unique<DrawingLayout2dFeature>();
        default:
            return nullptr;
    }
}
