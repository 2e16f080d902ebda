#pragma once

#include "commands/framework/FeatureSettingEdit.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <memory>
#include <vector>

class Draw2dDocument;
class Draw2dView;
class Feature2dBase;
class FeatureSettingBase;

namespace QK2Command {

class CommandBase;
class CommandNotifyTarget;

// The settings of picked features as the setting commands and the property
// rows read, edit and write them: which setting a kind has, the copies at
// the size they show on a paper, the settings the picks share, and the
// feature-setting dialog opened on them for the picked features.
class PickedFeatureSettings {
public:
    PickedFeatureSettings() = delete;

    // How a tolerance frame's setting is taken: changing it edits its
    // dimension setting, copying it passes on only its colour, line type and
    // line width.
    enum class ToleranceSetting { kDimension, kGeneral };

    // What a setting command works on: the picks of its feature group,
    // their document, the frame that shows the dialog and the active view.
    struct Picks {
        Draw2dDocument* document = nullptr;
        CommandNotifyTarget* target = nullptr;
        const Draw2dView* view = nullptr;
        std::vector<FeatureLayout> features;
    };
    // Reads them from the group item of the command's parameter at index:
    // kExecuteDone when there are picks; else what the command answers,
    // kExecuteRejected without a view or for an empty pick,
    // kExecuteMoreInput for an empty or unreadable item.
    static int ReadPicks(const CommandBase& command, int index, Picks& picks);
    // Lays a lead or a dimension whose setting changed out again; false
    // when the result is none. Other kinds need nothing.
    static bool LayOutAgain(Feature2dBase& feature);

    // The setting kind a feature kind is read and written as.
    static FeatureSettingKind SettingKindOf(
        int featureKind, ToleranceSetting tolerance = ToleranceSetting::kDimension);
    // An empty setting of a kind; null for a kind without a setting class.
    static std::unique_ptr<FeatureSettingBase> NewSetting(FeatureSettingKind kind);
    // Reads feature's setting of out's kind into out; false when the feature
    // has no setting of that kind.
    static bool ReadSetting(const Feature2dBase& feature, FeatureSettingBase& out);
    // Writes the defined values of setting onto feature; false, feature
    // unchanged, when it takes no setting of that kind or refuses a value.
    static bool WriteSetting(Feature2dBase& feature, const FeatureSettingBase& setting);
    // The place of a setting kind in FeatureSettingEdit; -1 for a kind the
    // dialog does not edit.
    static int EditIndexOf(int settingKind);

    // A copy of feature at the size it shows on the paper view shows
    // (toPaper), scaled by the x scale of the part layout it lies in, or
    // from that size back (not toPaper). Texts are scaled in their sizes
    // only when textsBySize, else transformed as every other kind. A plain
    // copy outside a paper view; null when the feature cannot take the
    // scaling.
    static std::unique_ptr<Feature2dBase> PaperSizeCopy(const Draw2dView* view,
                                                        const Feature2dBase& feature,
                                                        RecordId layoutId, bool toPaper,
                                                        bool textsBySize);

    // Gathers into edit.settings, by setting kind, the values the picked
    // features share at paper size; commonLayer (when given) becomes the
    // layer all of them lie on, -1 when they differ. Missing records are
    // skipped. The number of features read.
    static int Gather(const Draw2dView* view, const Draw2dDocument& document,
                      const std::vector<FeatureLayout>& picked, bool textsBySize,
                      FeatureSettingEdit& edit, RecordId* commonLayer);
    // The page the dialog starts on for settings: the last one shown when
    // only dimension settings are there and it was a dimension page, else 0.
    static int StartPageKind(const FeatureSettingEdit& edit, int lastPageKind);
    // Opens the dialog for picked features on edit's settings (null kinds
    // are not shown), with the document's style sets of those kinds and no
    // style current. The dialog's answer (platform::kIdOk, kIdCancel or the
    // hatch pattern answer); after an acceptance edit holds the edited
    // settings, null where the dialog could not edit a kind.
    static int RunDialog(CommandNotifyTarget& target, Draw2dDocument& document, RecordId layerId,
                         FeatureSettingEdit& edit);
};

}  // namespace QK2Command
