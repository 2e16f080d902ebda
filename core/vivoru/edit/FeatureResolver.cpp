#include "core/vivoru/edit/FeatureResolver.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"

int FeatureResolver::ResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
                                    ResolveReceiver receiver, void* userData,
                                    const void* /*reserved1*/, const void* /*reserved2*/) {
    if (feature == nullptr || receiver == nullptr) {
        return 0;
    }
    switch (feature->GetFeatureType()) {
        case kFeatureText:
        case kFeatureArrow:
        case kFeatureLead:
        case kFeatureBalloon:
            return ResolveTextFamily(drawing, *feature, receiver, userData);
        case kFeatureLinearDimension:
        case kFeatureRadiusDimension:
        case kFeatureDiameterDimension:
        case kFeatureAngularDimension:
        case kFeatureArcDimension:
        case kFeatureParallelDimension:
        case kFeatureTolerance:
            return ResolveDimensionFamily(drawing, *feature, receiver, userData);
        case kFeatureHatch:
            return ResolveHatchFamily(drawing, *feature, receiver, userData);
        default:
            return 0;
    }
}
