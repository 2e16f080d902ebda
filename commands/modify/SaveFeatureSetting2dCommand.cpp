/*
 * Turns what the picked features have set into the document's current settings, once the user has
 * confirmed it in a dialog. Execute gathers the settings per kind, lays them over copies of the
 * document's current ones, lets the dialog edit those copies and stores them within one undo
 * operation. The gathered set is kept beside the edited one, because a kind absent from it is
 * passed over both before and after the dialog.
 */
#include "commands/modify/SaveFeatureSetting2dCommand.h"

#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "commands/modify/FeatureSettingCommand.h"
#include "commands/modify/PickedFeatureSettings.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

namespace {

constexpr unsigned kIdsSaveSettingFeatures = 10715;
// Every kind with a setting of its own but images.
constexpr std::uint32_t kSaveSettingMask = 0x87EEFFF;

// The document's current setting of a kind, the general one made of its
// current colour, line type and line width.
std::unique_ptr<FeatureSettingBase> CurrentSettingOf(const Draw2dDocument& document,
                                                     FeatureSettingKind kind) {
    if (kind == kSettingKindGeneral) {
        return FeatureSettingCommand::CurrentGeneralSetting(document);
    }
    // A copy, or a new setting where the document has none, so the dialog's edits stay away from
    // the document's own object.
    const FeatureSettingBase* current = document.GetFeatureSetting(kind);
    return current != nullptr ? current->CopyObject() : PickedFeatureSettings::NewSetting(kind);
}

}  // namespace

SaveFeatureSetting2dCommand::SaveFeatureSetting2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

void SaveFeatureSetting2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFeatureTypeMask(kSaveSettingMask);
    features.SetFromPreselection(true);
    AddSingleItemParameter(features, kFeatures, kIdsSaveSettingFeatures, 0);
}

int SaveFeatureSetting2dCommand::Execute(int) {
    PickedFeatureSettings::Picks picks;
    // ReadPicks reports in Execute's own codes: kExecuteDone means the picks are complete, and
    // other codes go straight back to the caller.
    if (const int read = PickedFeatureSettings::ReadPicks(*this, 0, picks); read != kExecuteDone) {
        return read;
    }
    Draw2dDocument* document = picks.document;
    CommandNotifyTarget* target = picks.target;
    FeatureSettingEdit gathered;
    PickedFeatureSettings::Gather(picks.view, *document, picks.features, false, gathered, nullptr);
    FeatureSettingEdit edit;
    edit.startPageKind =
        PickedFeatureSettings::StartPageKind(gathered, target->GetLastSettingPageKind());
    for (int i = 0; i < FeatureSettingEdit::kKindCount; ++i) {
        if (gathered.settings[i] == nullptr) {
            continue;
        }
        const FeatureSettingKind kind = FeatureSettingEdit::kKinds[i];
        // The picked values over the current ones, where the picks agree.
        edit.settings[i] = CurrentSettingOf(*document, kind);
        edit.settings[i]->SetOnlyDefValue(gathered.settings[i].get());
        if (const FeatureSettingStylesBase* styles = document->GetFeatureSettingStyles(kind)) {
            edit.styles[i] = styles->CopyObject();
            // Cleared so that a name found after the dialog can come from the user's choice alone.
            // If the old name stayed, the loop below would take it for a fresh choice and skip
            // storing the edited values.
            edit.styles[i]->SetCurrentSettingStyleName(QString());
        }
    }
    const int answer = target->RunFeatureSettingDialog(document, edit);
    // Two answers accept; others leave before the undo operation begins, so no setting is stored.
    if (answer != platform::kIdOk && answer != FeatureSettingEdit::kAnswerOkThenHatchPatterns) {
        return kExecuteEnd;
    }
    document->BeginUndoOperation();
    for (int i = 0; i < FeatureSettingEdit::kKindCount; ++i) {
        // A kind the dialog could not edit is left as the document has it.
        const FeatureSettingBase* edited = edit.settings[i].get();
        if (gathered.settings[i] == nullptr || edited == nullptr) {
            continue;
        }
        const FeatureSettingStylesBase* styles = edit.styles[i].get();
        // A named style chosen as current stays the current setting's source.
        if (styles == nullptr || styles->GetCurrentSettingStyleName().isEmpty()) {
            // The general setting is made up from the document's current values in
            // CurrentSettingOf, so it goes back through the matching call instead of
            // SetFeatureSetting.
            if (FeatureSettingEdit::kKinds[i] == kSettingKindGeneral) {
                FeatureSettingCommand::StoreCurrentGeneralSetting(
                    *document, static_cast<const GeneralFeatureSetting&>(*edited));
            } else {
                document->SetFeatureSetting(*edited);
            }
        }
        // Written even when the setting was skipped above, since this is how a chosen style name
        // reaches the document.
        if (styles != nullptr) {
            document->SetFeatureSettingStyles(*styles);
        }
    }
    document->EndUndoOperation();
    // Posted once the undo operation is closed, so the follow-up command does not begin inside it.
    if (answer == FeatureSettingEdit::kAnswerOkThenHatchPatterns) {
        target->PostCommand(FeatureSettingEdit::kCustomHatchCommandId);
    }
    return kExecuteDone;
}

// One such feature is enough: a text selected together with an image passes, an image alone does
// not.
int SaveFeatureSetting2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                  Draw2dDocument* document) {
    static constexpr int kWithoutSettings[] = {kFeatureGroup, kFeatureComponent, kFeatureImage,
                                               kFeatureOleObject};
    return SelectionTests::HasSelectedKindOutside(document, kWithoutSettings) ? 1 : 0;
}

}  // namespace QK2Command
