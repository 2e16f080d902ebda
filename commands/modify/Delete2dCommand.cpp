#include "commands/modify/Delete2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFeatures = 10715,
    kIdsFeaturesHelp = 10693,
};

}  // namespace

Delete2dCommand::Delete2dCommand() {
    // Started on a selection it deletes that and ends; started on nothing it
    // keeps deleting picks.
    SetEndMode(kEndModeEndAfterPreselection);
}

void Delete2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFromPreselection(true);
    // Features of locked layers and drawings stay.
    features.SetEditableOnly(true);
    AddSingleItemParameter(features, kFeatures, kIdsFeatures, kIdsFeaturesHelp);
}

int Delete2dCommand::Execute(int) {
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(GetCurrentItem(0));
    if (group == nullptr || group->IsEmpty()) {
        return kExecuteMoreInput;
    }
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    std::vector<FeatureLayout> features;
    if (document == nullptr || !group->GetFeatures(features)) {
        return kExecuteRejected;
    }
    // In record order the undo step keeps runs of ids, not a change a
    // feature.
    std::sort(features.begin(), features.end(), FeatureLayoutKeyLess());
    document->BeginUndoOperation();
    for (const FeatureLayout& feature : features) {
        document->DeleteFeature(feature.GetRecordID(), 0);
    }
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return kExecuteDone;
}

}  // namespace QK2Command
