/*
 * Replaces picked features by the simpler parts they are made of. Execute goes through
 * ExecuteResolveStep, a free function that reads the pick, calls the given resolve function and
 * reports the result, so that another command can share it. ResolveFeatures chooses a
 * FeatureResolver routine for each feature, and the resolver hands every part to AddResolvedPart,
 * which puts it into the document. The original is deleted only when its routine reports success,
 * and all of this happens inside one undo operation.
 */
#include "commands/modify/Resolve2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFeatures = 10715,
    kIdsFeaturesHelp = 11126,
    kIdsResolved = 11127,
};

// Leads, balloons, hatches, dimensions, tolerances and components.
constexpr std::uint32_t kResolvableMask = 0x97EE000;

// Adds each part to the document (the user data) in the drawing it came
// from; arrow heads go on into their outline, virtual markers are dropped.
int AddResolvedPart(const DrawingFeatureBase* drawing, const Feature2dBase* part, void* userData) {
    // The cast is unchecked, so whoever passes this callback must pass a Draw2dDocument as user
    // data.
    auto* document = static_cast<Draw2dDocument*>(userData);
    if (part->GetFeatureType() == kFeatureArrow) {
        // The function passes itself on as the callback, so the parts of an arrow head go through
        // the same tests as the other parts.
        FeatureResolver::ResolveArrowFeature(drawing, static_cast<const Arrow2dFeature*>(part),
                                             &AddResolvedPart, userData);
        return 1;
    }
    if (part->GetFeatureType() == kFeaturePointMarker &&
        static_cast<const PointMarker2dFeature*>(part)->IsVirtual()) {
        return 1;
    }
    // The callback receives the drawing as const although adding needs it mutable; ResolveFeatures
    // starts from a non-const pointer, which makes the cast legal.
    document->AddFeature(part, const_cast<DrawingFeatureBase*>(drawing), 0);
    return 1;
}

}  // namespace

Resolve2dCommand::Resolve2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

void Resolve2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFeatureTypeMask(kResolvableMask);
    features.SetFromPreselection(true);
    features.SetEditableOnly(true);
    AddSingleItemParameter(features, kFeatures, kIdsFeatures, kIdsFeaturesHelp);
}

int ExecuteResolveStep(const CommandBase& command, ResolveStep resolve, unsigned messageId) {
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(command.GetCurrentItem(0));
    // An empty row asks for more input, while a filled one that yields no features is rejected
    // below.
    if (group == nullptr || group->IsEmpty()) {
        return kExecuteMoreInput;
    }
    Draw2dDocument* document =
        command.GetManager() != nullptr ? command.GetManager()->GetDocument() : nullptr;
    std::vector<FeatureLayout> picked;
    if (document == nullptr || !group->GetFeatures(picked) || picked.empty()) {
        return kExecuteRejected;
    }
    // When nothing was resolved the step restarts without showing a message.
    if (!resolve(*document, picked)) {
        return kExecuteDoneRestart;
    }
    // The number shown is the size of the pick.
    CommandManager::ShowMessageBox(LoadResString(messageId).arg(static_cast<int>(picked.size())),
                                   platform::mb::kIconWarning);
    return kExecuteDone;
}

int Resolve2dCommand::Execute(int /*parameterIndex*/) {
    return ExecuteResolveStep(*this, &ResolveFeatures, kIdsResolved);
}

bool Resolve2dCommand::ResolveFeatures(Draw2dDocument& document,
                                       const std::vector<FeatureLayout>& picked) {
    if (picked.empty()) {
        return false;
    }
    document.BeginUndoOperation();
    for (const FeatureLayout& each : picked) {
        const RecordId id = each.GetRecordID();
        const Feature2dBase* feature = document.GetFeature(id);
        DrawingFeatureBase* drawing = document.GetParentDrawingFeature(id);
        // A picked id may no longer lead to a feature or a drawing; it is skipped and the rest of
        // the pick goes on.
        if (feature == nullptr || drawing == nullptr) {
            continue;
        }
        int resolved = 0;
        // Compound features are tested first, so the hatch cast is reached only by a feature that
        // is not compound and has the hatch type.
        if (feature->IsCompound() != 0) {
            resolved = FeatureResolver::ResolveCompoundFeature(document, drawing, feature,
                                                               &AddResolvedPart, &document);
        } else if (feature->GetFeatureType() == kFeatureHatch) {
            resolved = FeatureResolver::ResolveHatchFeature(
                &document, drawing, static_cast<const Hatch2dFeature*>(feature), &AddResolvedPart,
                &document);
        } else {
            resolved =
                FeatureResolver::ResolveFeature(drawing, feature, &AddResolvedPart, &document);
        }
        // Deletion comes last because the resolver reads the feature while its parts are being
        // added. A result of 0 keeps the original in the drawing.
        if (resolved != 0) {
            document.DeleteFeature(id, 0);
        }
    }
    document.EndUndoOperation();
    // One update after the loop covers the whole pick.
    document.UpdateAllFeatures(1);
    return true;
}

int Resolve2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    static constexpr int kKinds[] = {
        kFeatureLead,
        kFeatureBalloon,
        kFeatureHatch,
        kFeatureLinearDimension,
        kFeatureRadiusDimension,
        kFeatureDiameterDimension,
        kFeatureAngularDimension,
        kFeatureArcDimension,
        kFeatureParallelDimension,
        kFeatureTolerance,
        kFeatureComponent,
    };
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    // One matching kind is enough, so a hatch selected together with other kinds gives 1; an empty
    // selection gives 0.
    return std::any_of(kinds.begin(), kinds.end(),
                       [](int kind) { return SelectionTests::IsKindOneOf(kind, kKinds); })
               ? 1
               : 0;
}

}  // namespace QK2Command
