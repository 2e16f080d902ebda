/*
 * Turns a kind code into an empty feature object of the matching class. Create is one switch over
 * the FeatureType codes: it default-constructs the class and hands sole ownership to the caller
 * through a base pointer. No data is read here; the caller fills the object afterwards, for
 * instance through its virtual Read. A further kind needs both its include and its case in this
 * place.
 */
#include "core/vivoru/features/FeatureFactory.h"

#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/DrawingLayout2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/ParallelDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/Tolerance2dFeature.h"

// The parameter is a plain int, so it may hold a number that is no enumerator, such as 8. Calls
// share no state, and each successful one makes a new object.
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
        case kFeatureText:
            return std::make_unique<Text2dFeature>();
        case kFeatureArrow:
            return std::make_unique<Arrow2dFeature>();
        case kFeatureLead:
            return std::make_unique<Lead2dFeature>();
        case kFeatureBalloon:
            return std::make_unique<Balloon2dFeature>();
        // A new hatch has the standard type and no outer region, so its IsValidRegion answers 0
        // until a region is set or read.
        case kFeatureHatch:
            return std::make_unique<Hatch2dFeature>();
        case kFeatureDrawingLayout:
            return std::make_unique<DrawingLayout2dFeature>();
        case kFeatureLinearDimension:
            return std::make_unique<LinearDimension2dFeature>();
        case kFeatureRadiusDimension:
            return std::make_unique<RadiusDimension2dFeature>();
        case kFeatureDiameterDimension:
            return std::make_unique<DiameterDimension2dFeature>();
        case kFeatureAngularDimension:
            return std::make_unique<AngularDimension2dFeature>();
        case kFeatureArcDimension:
            return std::make_unique<ArcDimension2dFeature>();
        case kFeatureParallelDimension:
            return std::make_unique<ParallelDimension2dFeature>();
        case kFeatureTolerance:
            return std::make_unique<Tolerance2dFeature>();
        // The group, component, image, OLE object and region codes have enumerators but no case,
        // so they end here just as 0 does. Callers have to test for null. As the switch runs on an
        // int, the compiler does not report an enumerator that lacks a case.
        default:
            return nullptr;
    }
}
