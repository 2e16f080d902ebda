/*
 * Copies the document's settings and styles into one edit object, runs the dialog on it and writes
 * the confirmed result back. Settings and styles sit in parallel arrays whose index follows
 * kKinds, and both the filling and the storing loop rely on that order. The general kind takes its
 * own path: its setting is built from the document's current colour, line type and line width and
 * goes back through their setters.
 */
#include "commands/modify/FeatureSettingCommand.h"

#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/FeatureSettingEdit.h"
#include "commands/modify/DocumentDialogTargets.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "platform/MessageBox.h"

namespace QK2Command {

// The dimension identifier covers pages 5 to 10 and returns the last page if it lies in that
// range, else 5: last page 7 gives 7, last page 3 or 11 gives 5. Other identifiers ignore the last
// page, and one that is not in the table gives 0.
int FeatureSettingCommand::StartPageKind(const QString& identifier, int lastPageKind) {
    struct IdentifierPage {
        const char* identifier;
        int pageKind;
    };
    static constexpr IdentifierPage kPages[] = {
        {"Talwick.Settings.BasicShapeSetting", 12}, {"Talwick.Settings.PointMarkerSetting", 1},
        {"Talwick.Settings.TextSetting", 2},        {"Talwick.Settings.LeadSetting", 3},
        {"Talwick.Settings.BalloonSetting", 4},     {"Talwick.Settings.HatchSetting", 11},
    };
    if (identifier == QLatin1String("Talwick.Settings.DimensionSetting")) {
        return lastPageKind >= 5 && lastPageKind <= 10 ? lastPageKind : 5;
    }
    for (const IdentifierPage& entry : kPages) {
        if (identifier == QLatin1String(entry.identifier)) {
            return entry.pageKind;
        }
    }
    return 0;
}

// The caller owns a new object, so edits to it reach the document only through
// StoreCurrentGeneralSetting.
std::unique_ptr<GeneralFeatureSetting> FeatureSettingCommand::CurrentGeneralSetting(
    const Draw2dDocument& document) {
    auto general = std::make_unique<GeneralFeatureSetting>();
    general->SetColorNo(document.GetCurrentColorNo());
    general->SetLineTypeNo(document.GetCurrentLineTypeNo());
    general->SetLineWidthNo(document.GetCurrentLineWidthNo());
    return general;
}

// Each value is compared on its own, so changing just the colour calls one setter. Execute calls
// this with its undo step already open.
void FeatureSettingCommand::StoreCurrentGeneralSetting(Draw2dDocument& document,
                                                       const GeneralFeatureSetting& setting) {
    if (setting.GetColorNo() != document.GetCurrentColorNo()) {
        document.SetCurrentColorNo(setting.GetColorNo());
    }
    if (setting.GetLineTypeNo() != document.GetCurrentLineTypeNo()) {
        document.SetCurrentLineTypeNo(setting.GetLineTypeNo());
    }
    if (setting.GetLineWidthNo() != document.GetCurrentLineWidthNo()) {
        document.SetCurrentLineWidthNo(setting.GetLineWidthNo());
    }
}

int FeatureSettingCommand::Execute(int) {
    Draw2dDocument* document = nullptr;
    CommandNotifyTarget* target = nullptr;
    if (!GetDocumentDialogTargets(*this, document, target)) {
        return kExecuteEnd;
    }
    FeatureSettingEdit edit;
    edit.startPageKind = StartPageKind(GetIdentifier(), target->GetLastSettingPageKind());
    for (int i = 0; i < FeatureSettingEdit::kKindCount; ++i) {
        const FeatureSettingKind kind = FeatureSettingEdit::kKinds[i];
        if (kind == kSettingKindGeneral) {
            edit.settings[i] = CurrentGeneralSetting(*document);
        } else if (const FeatureSettingBase* setting = document->GetFeatureSetting(kind)) {
            // The dialog gets a copy, so cancelling needs no restoring. A kind without a setting
            // in the document leaves its slot null, which the storing loop has to allow for.
            edit.settings[i] = setting->CopyObject();
        }
        // Tested apart from the chain above, so the general kind can have styles too.
        if (const FeatureSettingStylesBase* styles = document->GetFeatureSettingStyles(kind)) {
            edit.styles[i] = styles->CopyObject();
        }
    }
    const int answer = target->RunFeatureSettingDialog(document, edit);
    // Two answers confirm the edit; the second also starts another command once the values are
    // stored.
    if (answer != platform::kIdOk && answer != FeatureSettingEdit::kAnswerOkThenHatchPatterns) {
        return kExecuteEnd;
    }
    document->BeginUndoOperation();
    for (int i = 0; i < FeatureSettingEdit::kKindCount; ++i) {
        const FeatureSettingKind kind = FeatureSettingEdit::kKinds[i];
        const FeatureSettingStylesBase* styles = edit.styles[i].get();
        const FeatureSettingBase* edited = edit.settings[i].get();
        // A current style becomes the current setting, as choosing it from
        // the style menu does, so the next feature drawn takes it.
        if (const FeatureSettingBase* style =
                styles != nullptr ? styles->GetCurrentSettingStyle() : nullptr) {
            // The style wins over the setting edited in the same slot. The pointer is only
            // borrowed, so edit must stay alive until the setting is stored.
            edited = style;
        }
        // Null here means the kind has neither an edited setting nor a current style.
        if (edited == nullptr) {
            continue;
        }
        // The cast below needs the general slot, and any current style of that kind, to hold a
        // GeneralFeatureSetting. For other kinds a setting equal to the document's is skipped,
        // while one the document lacks is always stored.
        if (kind == kSettingKindGeneral) {
            StoreCurrentGeneralSetting(*document,
                                       static_cast<const GeneralFeatureSetting&>(*edited));
        } else if (const FeatureSettingBase* current = document->GetFeatureSetting(kind);
                   current == nullptr || !current->IsEqual(*edited)) {
            document->SetFeatureSetting(*edited);
        }
    }
    // Unlike the settings, styles are stored without a comparison.
    for (const auto& styles : edit.styles) {
        if (styles != nullptr) {
            document->SetFeatureSettingStyles(*styles);
        }
    }
    document->EndUndoOperation();
    // Posted after the undo step is closed, so the follow-up command does not become part of it.
    if (answer == FeatureSettingEdit::kAnswerOkThenHatchPatterns) {
        target->PostCommand(FeatureSettingEdit::kCustomHatchCommandId);
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
