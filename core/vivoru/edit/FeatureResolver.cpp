/*
 * Sends a feature to the code that breaks up its kind, and itself walks the members of compounds.
 * ResolveFeature goes by kind to the text, dimension and hatch handlers or to ResolveCompound,
 * which descends through nested compounds; ResolveCompoundFeature opens a component by one level
 * only. In both walks a member is placed by PlaceMember, handed to the receiver and destroyed
 * before the next one is made, and an answer of 0 from the receiver ends the walk with 0.
 */
#include "core/vivoru/edit/FeatureResolver.h"

#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <cmath>

namespace {

// The members in place, nested compounds resolved in turn.
int ResolveCompound(const DrawingFeatureBase* drawing, const Feature2dBase& compound,
                    FeatureResolver::ResolveReceiver receiver, void* userData) {
    // The kind is tested first because the cast holds only for a component; a group goes straight
    // on to the walk.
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
            // A member that cannot be placed is passed over without ending the walk, and it is not
            // counted as delivered.
            if (placed == nullptr) {
                return true;
            }
            ++delivered;
            return receiver(drawing, placed.get(), userData) != 0;
        });
    // The count matters when the walk runs to its end but no member could be placed: that gives 0,
    // since the receiver got nothing.
    return complete && delivered > 0 ? 1 : 0;
}

// A placed member is laid out again where its look depends on where it lies.
void RebuildPlacedMember(Feature2dBase& placed) {
    // The range test relies on the dimension kinds being numbered in one run from linear to
    // parallel; a dimension kind numbered outside it would keep the layout it had before the
    // placement.
    const int kind = placed.GetFeatureType();
    if (kind == kFeatureLead) {
        FeatureCreator::UpdateLeadFeature(static_cast<Lead2dFeature*>(&placed), nullptr);
    } else if (kind >= kFeatureLinearDimension && kind <= kFeatureParallelDimension) {
        FeatureCreator::UpdateDimensionFeature(&placed, nullptr, 0, 1.0, 1.0);
    }
}

// The definition's members placed one level down: nested components stay
// components.
int ResolveComponentOneLevel(const Draw2dDocument& document, const DrawingFeatureBase* drawing,
                             const DrawComponent2dFeature& component,
                             FeatureResolver::ResolveReceiver receiver, void* userData) {
    std::shared_ptr<const DrawComponentMembers> members = component.GetMembers();
    // Members already bound to the component win; the document is asked by definition number only
    // when there are none. The shared pointer keeps the list alive for the whole loop, whatever
    // the receiver does meanwhile.
    if (members == nullptr) {
        members = document.GetDrawComponentMembers(component.GetDrawComponentDefineID());
    }
    if (members == nullptr) {
        return 0;
    }
    const TqGeGTrsf2d map = component.GetTransform();
    // One size factor stands for the whole map: the root of its area factor, with the sign of a
    // mirror dropped. A scale of 2 by 2 has determinant 4 and gives 2, and so does a scale of 4 by
    // 1.
    const double sizeScale = std::sqrt(std::fabs(map.Determinant()));
    const DrawComponentOverrides overrides = DrawComponentOverrides::Of(component);
    for (const std::shared_ptr<const Feature2dBase>& member : members->features) {
        if (member == nullptr || (member->GetFeatureType() == kFeaturePointMarker &&
                                  static_cast<const PointMarker2dFeature&>(*member).IsVirtual())) {
            continue;
        }
        std::unique_ptr<Feature2dBase> placed =
            DrawComponent2dFeature::PlaceMember(*member, map, sizeScale, overrides);
        if (placed == nullptr) {
            continue;
        }
        // Has to come after the placement, which the new layout depends on, and before the
        // receiver, which may copy the part at once.
        RebuildPlacedMember(*placed);
        if (receiver(drawing, placed.get(), userData) == 0) {
            return 0;
        }
    }
    // Also reached when the list is empty or every member was skipped, so 1 here does not promise
    // that the receiver was called.
    return 1;
}

}  // namespace

int FeatureResolver::ResolveCompoundFeature(const Draw2dDocument& document,
                                            const DrawingFeatureBase* drawing,
                                            const Feature2dBase* compound, ResolveReceiver receiver,
                                            void* userData) {
    if (compound == nullptr || receiver == nullptr) {
        return 0;
    }
    switch (compound->GetFeatureType()) {
        case kFeatureComponent:
            return ResolveComponentOneLevel(document, drawing,
                                            static_cast<const DrawComponent2dFeature&>(*compound),
                                            receiver, userData);
        default:
            return 0;
    }
}

int FeatureResolver::ResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
                                    ResolveReceiver receiver, void* userData,
                                    const void* /*reserved1*/, const void* /*reserved2*/) {
    // The handlers below take the feature by reference and may call the receiver untested, so both
    // nulls have to be stopped here.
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
