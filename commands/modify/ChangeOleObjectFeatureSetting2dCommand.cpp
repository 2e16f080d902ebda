/*
 * Edits the setting that the picked embedded objects have in common. The pick is made and read by
 * the static helpers of ChangeImageFeatureSetting2dCommand, and FeatureSettingConverter carries
 * values from feature to setting and back. Execute merges the settings, runs the dialog on the
 * result and applies it to copies of the objects within one undo operation.
 */
#include "commands/modify/ChangeOleObjectFeatureSetting2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/SelectionTests.h"
#include "commands/modify/ChangeImageFeatureSetting2dCommand.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/OleObjectSetting.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

namespace {

enum OleObjectSettingCommandStringId : unsigned {
    kIdsPickObjectsHelp = 51321,
};

// The feature type bit of embedded objects in a feature group's mask.
constexpr std::uint32_t kOleObjectFeatureMask = 0x4000000;

}  // namespace

ChangeOleObjectFeatureSetting2dCommand::ChangeOleObjectFeatureSetting2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

void ChangeOleObjectFeatureSetting2dCommand::CreateParameters() {
    ChangeImageFeatureSetting2dCommand::AddFeaturePickParameter(*this, kOleObjectFeatureMask,
                                                                kIdsPickObjectsHelp);
}

int ChangeOleObjectFeatureSetting2dCommand::Execute(int) {
    std::vector<FeatureLayout> picked;
    Draw2dDocument* document = nullptr;
    // Any result but kExecuteDone is passed on as this step's answer; after kExecuteDone the
    // document, and with it the manager used below, is known to exist.
    if (const int read =
            ChangeImageFeatureSetting2dCommand::ReadPickedFeatures(*this, picked, document);
        read != kExecuteDone) {
        return read;
    }
    CommandManager* manager = GetManager();
    // What all picked objects share; the rest shows empty.
    OleObjectSetting common;
    bool first = true;
    for (const FeatureLayout& one : picked) {
        OleObjectSetting setting;
        // A result of 0 means that no setting was read, so the feature takes no part in the merge.
        // If that happens for the whole pick, first stays true and the step is rejected.
        if (FeatureSettingConverter::GetOleObjectSettingFromFeature(
                document->GetFeature(one.GetRecordID()), setting) == 0) {
            continue;
        }
        if (first) {
            common = setting;
            first = false;
        } else {
            common &= setting;
        }
    }
    if (first) {
        return kExecuteRejected;
    }
    // The dialog gets the current layer only for a single picked object; for several it gets
    // kNoRecord.
    const RecordId layerId = picked.size() == 1 ? document->GetCurrentLayerID() : kNoRecord;
    if (manager->RunOleObjectSettingDialog(common, document, layerId) != platform::kIdOk) {
        return kExecuteDone;
    }
    bool changed = false;
    document->BeginUndoOperation();
    for (const FeatureLayout& one : picked) {
        const Feature2dBase* object = document->GetFeature(one.GetRecordID());
        if (object == nullptr || object->GetFeatureType() != kFeatureOleObject) {
            continue;
        }
        auto copy = object->CopyObject(3);
        // The tests run in this order so that the document is touched last: the setting must have
        // been applied to the copy, and the copy must differ from the object. If one of two
        // objects already matches the common setting, only the other is updated.
        if (FeatureSettingConverter::SetOleObjectSettingToFeature(copy.get(), common) == 1 &&
            !copy->IsEqual(*object) &&
            document->UpdateFeature(one.GetRecordID(), copy.get(), 0, 3)) {
            changed = true;
        }
    }
    // The operation is closed before the refresh, and it is closed whether or not an object
    // changed.
    document->EndUndoOperation();
    if (changed) {
        document->UpdateAllFeatures(1);
    }
    return kExecuteDone;
}

int ChangeOleObjectFeatureSetting2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                             Draw2dDocument* document) {
    // The selection counts as valid as soon as it holds one embedded object, whatever else is
    // selected.
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    return std::find(kinds.begin(), kinds.end(), kFeatureOleObject) != kinds.end() ? 1 : 0;
}

}  // namespace QK2Command
