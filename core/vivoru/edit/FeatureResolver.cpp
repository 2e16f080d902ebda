#include "core/vivoru/edit/FeatureResolver.h"

#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/FeatureType.h"

namespace {

// The members in place, nested compounds resolved in turn.
int ResolveCompound(const DrawingFeatureBase* drawing, const Feature2dBase& compound,
                    FeatureResolver::ResolveReceiver receiver, void* userData) {
    if (compound.GetFeatureType() == kFeatureComponent &&
        static_cast<const DrawComponent2dFeature&>(compound).GetMembers() == nullptr) {
        return 0;
    }
    int delivered = 0;
    const bool complete = DrawComponent2dFeature::VisitCompoundMembers(
        compound, [&](const Feature2dBase& member, const TqGeGTrsf2d& map, double sizeScale,
                      const DrawComponentOverrides& overrides) {
            const std::unique_ptr<Feature2dBase> placed =
                DrawComponent2dFeature::PlaceMember(member, map, sizeScale, overrides);
            if (placed == nullptr) {
                return true;
            }
            ++delivered;
            return receiver(drawing, placed.get(), userData) != 0;
        });
    return complete && delivered > 0 ? 1 : 0;
}

}  // namespace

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
        case kFeatureComponent:
        case kFeatureGroup:
            return ResolveCompound(drawing, *feature, receiver, userData);
        default:
            return 0;
    }
}
