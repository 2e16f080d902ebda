/*
 * Edits the settings of the picked features in one dialog and writes back only the setting kinds
 * whose values changed. The command's identifier selects the feature types that may be picked.
 * Execute gathers one setting per kind, keeps a copy for comparison and runs the dialog. Each
 * affected feature is then copied at paper size, given the new setting, converted back, laid out
 * again and stored, all between one begin and end of an undo operation.
 */
#include "commands/modify/ChangeFeatureSetting2dCommand.h"

#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/modify/PickedFeatureSettings.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/MessageBox.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QK2Command {

namespace {

constexpr unsigned kIdsChangeSettingFeatures = 10715;

struct ChangeSettingIdentifier {
    const char* identifier;
    unsigned descriptionId;
    std::uint32_t mask;
};
// The first mask is the union of the other seven: 0xDFE, 0x1 and 0x200 give 0xFFF, 0x2000, 0x4000
// and 0x8000 bring it to 0xEFFF, and 0x87E0000 completes 0x87EEFFF. A bit added to a later row
// must be added to the first as well if that command is to go on covering them all.
constexpr std::array<ChangeSettingIdentifier, 8> kChangeSettingIdentifiers = {{
    {"Talwick.Edit.ChangeShapeSetting", 10491, 0x87EEFFF},
    {"Talwick.Edit.ChangeBasicShapeSetting", 10492, 0xDFE},
    {"Talwick.Edit.ChangePointMarkerSetting", 10493, 0x1},
    {"Talwick.Edit.ChangeTextSetting", 10494, 0x200},
    {"Talwick.Edit.ChangeLeadSetting", 10495, 0x2000},
    {"Talwick.Edit.ChangeBalloonSetting", 10496, 0x4000},
    {"Talwick.Edit.ChangeDimensionSetting", 10497, 0x87E0000},
    {"Talwick.Edit.ChangeHatchSetting", 0, 0x8000},
}};

}  // namespace

ChangeFeatureSetting2dCommand::ChangeFeatureSetting2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

void ChangeFeatureSetting2dCommand::CreateParameters() {
    for (const ChangeSettingIdentifier& entry : kChangeSettingIdentifiers) {
        // The first matching row supplies the mask and help text, and the loop ends there. An
        // identifier that is not in the table gets no parameter.
        if (GetIdentifier() != QLatin1String(entry.identifier)) {
            continue;
        }
        FeatureGroupParameterItem features;
        features.SetFeatureTypeMask(entry.mask);
        features.SetFromPreselection(true);
        features.SetEditableOnly(true);
        AddSingleItemParameter(features, kFeatures, kIdsChangeSettingFeatures, entry.descriptionId);
        return;
    }
}

int ChangeFeatureSetting2dCommand::Execute(int) {
    PickedFeatureSettings::Picks picks;
    if (const int read = PickedFeatureSettings::ReadPicks(*this, 0, picks); read != kExecuteDone) {
        return read;
    }
    // Sizes seen through a layout scaled unevenly have no one value to edit.
    if (!HasUniformPartScale(kFeatures)) {
        return kExecuteRejected;
    }
    Draw2dDocument* document = picks.document;
    const Draw2dView* view = picks.view;
    FeatureSettingEdit edit;
    RecordId layerId = -1;
    PickedFeatureSettings::Gather(view, *document, picks.features, true, edit, &layerId);
    // The settings have to be copied, not shared: the dialog works on edit, and a shared object
    // would compare equal to itself and hide each change. Kinds that were not gathered stay null.
    FeatureSettingEdit gathered;
    for (int i = 0; i < FeatureSettingEdit::kKindCount; ++i) {
        if (edit.settings[i] != nullptr) {
            gathered.settings[i] = edit.settings[i]->CopyObject();
        }
    }
    const int answer = PickedFeatureSettings::RunDialog(*picks.target, *document, layerId, edit);
    if (answer != platform::kIdOk && answer != FeatureSettingEdit::kAnswerOkThenHatchPatterns) {
        return kExecuteDoneRestart;
    }
    // Only the kinds whose values the user changed are written, so a
    // feature of an untouched kind keeps its own values.
    std::array<bool, FeatureSettingEdit::kKindCount> changed{};
    // A kind counts as changed only if it is present before and after the dialog and the two
    // differ. If line settings were edited and text settings were not, the picked texts are
    // skipped below.
    for (int i = 0; i < FeatureSettingEdit::kKindCount; ++i) {
        changed[i] = gathered.settings[i] != nullptr && edit.settings[i] != nullptr &&
                     !gathered.settings[i]->IsEqual(*edit.settings[i]);
    }
    bool updated = false;
    // The loop leaves a feature with continue and never returns, so EndUndoOperation is reached.
    // An early return added inside would leave the operation open.
    document->BeginUndoOperation();
    for (const FeatureLayout& one : picks.features) {
        const Feature2dBase* feature = document->GetFeature(one.GetRecordID());
        if (feature == nullptr) {
            continue;
        }
        const int index = PickedFeatureSettings::EditIndexOf(
            PickedFeatureSettings::SettingKindOf(feature->GetFeatureType()));
        if (index < 0 || !changed[index]) {
            continue;
        }
        // The setting is written while the copy is at paper size. The second PaperSizeCopy, with
        // the same view and layout but the direction flag false, must follow before the copy is
        // stored.
        const std::unique_ptr<Feature2dBase> copy =
            PickedFeatureSettings::PaperSizeCopy(view, *feature, one.GetLayoutID(), true, true);
        if (copy == nullptr || !PickedFeatureSettings::WriteSetting(*copy, *edit.settings[index])) {
            continue;
        }
        const std::unique_ptr<Feature2dBase> back =
            PickedFeatureSettings::PaperSizeCopy(view, *copy, one.GetLayoutID(), false, true);
        // The order matters: the feature is laid out with its new setting before UpdateFeature
        // receives it, and a failed layout leaves the document's feature as it was.
        if (back != nullptr && PickedFeatureSettings::LayOutAgain(*back) &&
            document->UpdateFeature(one.GetRecordID(), back.get(), 0, 3)) {
            updated = true;
        }
    }
    document->EndUndoOperation();
    if (updated) {
        document->UpdateAllFeatures(1);
    }
    // The follow-up command is posted after the undo operation has ended, and also when no feature
    // was updated.
    if (answer == FeatureSettingEdit::kAnswerOkThenHatchPatterns) {
        picks.target->PostCommand(FeatureSettingEdit::kCustomHatchCommandId);
    }
    return kExecuteDone;
}

}  // namespace QK2Command
