/*
 * Turns a set of picked features into editable settings and back, going through setting objects
 * chosen by kind. ReadPicks collects the document, view, dialog target and feature list that the
 * later steps take as arguments. Gather copies each feature at paper size, reads its setting from
 * the copy and merges it into one slot per kind; RunDialog then needs those slots filled, since
 * they decide the start page and which style sets go along. WriteSetting and LayOutAgain work on a
 * single feature and report failure by returning false. Nothing is kept between calls: all state
 * lives in the caller's Picks and FeatureSettingEdit.
 */
#include "commands/modify/PickedFeatureSettings.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/modify/DocumentDialogTargets.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/view/Draw2dView.h"

#include <cmath>

namespace QK2Command {

namespace {

// The range test relies on the dimension kinds being numbered without a foreign kind between
// kFeatureLinearDimension and kFeatureParallelDimension. LayOutAgain tests the same range, so a
// dimension kind added outside it has to be handled in both places.
bool IsDimensionOrToleranceKind(int kind) {
    return (kind >= kFeatureLinearDimension && kind <= kFeatureParallelDimension) ||
           kind == kFeatureTolerance;
}

// The x scale of the part layout a feature lies in on the paper a view
// shows; 1 elsewhere.
double PaperScaleOfLayout(const Draw2dView* view, RecordId layoutId) {
    // These defaults stand when there is no view, when the view shows something other than a
    // paper, or when the layout id is not found on it, so callers get 1 and need no separate case
    // for features outside a layout.
    double scaleX = 1.0;
    double scaleY = 1.0;
    const DrawingFeatureBase* drawing = view != nullptr ? view->GetDrawingFeature() : nullptr;
    if (drawing != nullptr && drawing->IsPaperFeature()) {
        if (const PartDrawingLayout* layout = drawing->GetPartLayoutByID(layoutId)) {
            // Both factors are fetched but only x is passed on, so a layout with different x and y
            // scales is treated as if it were scaled evenly by x.
            layout->GetScale(scaleX, scaleY);
        }
    }
    return scaleX;
}

}  // namespace

// The pointers in picks are filled before they are tested, so after a rejection some may be set
// and others null; use them only after kExecuteDone.
int PickedFeatureSettings::ReadPicks(const CommandBase& command, int index, Picks& picks) {
    GetDocumentDialogTargets(command, picks.document, picks.target);
    picks.view = command.GetManager() != nullptr ? command.GetManager()->GetView() : nullptr;
    if (picks.view == nullptr || picks.document == nullptr || picks.target == nullptr) {
        return kExecuteRejected;
    }
    // The cast gives null when the parameter at index holds another type of item, which is
    // answered like an empty group: more input is needed.
    const auto* group =
        dynamic_cast<const FeatureGroupParameterItem*>(command.GetCurrentItem(index));
    picks.features.clear();
    if (group == nullptr || group->IsEmpty() || !group->GetFeatures(picks.features)) {
        return kExecuteMoreInput;
    }
    // A group that is not empty and reads successfully can still yield no features; that is a
    // rejection, not a request for more input.
    return picks.features.empty() ? kExecuteRejected : kExecuteDone;
}

// Works from the feature's current values, so it belongs after WriteSetting. A tolerance frame is
// outside the dimension range and returns true without a new layout, even though its setting may
// be a dimension setting.
bool PickedFeatureSettings::LayOutAgain(Feature2dBase& feature) {
    const int kind = feature.GetFeatureType();
    if (kind == kFeatureLead) {
        return FeatureCreator::UpdateLeadFeature(static_cast<Lead2dFeature*>(&feature), nullptr) !=
               0;
    }
    if (kind >= kFeatureLinearDimension && kind <= kFeatureParallelDimension) {
        return FeatureCreator::UpdateDimensionFeature(&feature, nullptr, 0, 1.0, 1.0);
    }
    return true;
}

// The tolerance argument matters only for kFeatureTolerance. Kinds without a case of their own,
// such as plain geometry, end up as general settings.
FeatureSettingKind PickedFeatureSettings::SettingKindOf(int featureKind,
                                                        ToleranceSetting tolerance) {
    switch (featureKind) {
        case kFeaturePointMarker:
            return kSettingKindPointMarker;
        case kFeatureText:
            return kSettingKindText;
        case kFeatureLead:
            return kSettingKindLead;
        case kFeatureBalloon:
            return kSettingKindBalloon;
        case kFeatureHatch:
            return kSettingKindHatch;
        case kFeatureImage:
            return kSettingKindImage;
        case kFeatureTolerance:
            return tolerance == ToleranceSetting::kDimension ? kSettingKindDimension
                                                             : kSettingKindGeneral;
        // Tolerance frames have been dealt with by their own case, so here the dimension range
        // alone decides between the two results.
        default:
            return IsDimensionOrToleranceKind(featureKind) ? kSettingKindDimension
                                                           : kSettingKindGeneral;
    }
}

// The class made for a kind must be the one ReadSetting and WriteSetting cast to for that kind. A
// new kind therefore needs a case in all three, and an entry in FeatureSettingEdit::kKinds if
// Gather is to pick it up.
std::unique_ptr<FeatureSettingBase> PickedFeatureSettings::NewSetting(FeatureSettingKind kind) {
    switch (kind) {
        case kSettingKindGeneral:
            return std::make_unique<GeneralFeatureSetting>();
        case kSettingKindPointMarker:
            return std::make_unique<PointMarkerSetting>();
        case kSettingKindText:
            return std::make_unique<TextSetting>();
        case kSettingKindLead:
            return std::make_unique<LeadSetting>();
        case kSettingKindBalloon:
            return std::make_unique<BalloonSetting>();
        case kSettingKindHatch:
            return std::make_unique<HatchSetting>();
        case kSettingKindDimension:
            return std::make_unique<DimensionSetting>();
        case kSettingKindImage:
            return std::make_unique<ImageSetting>();
        default:
            return nullptr;
    }
}

bool PickedFeatureSettings::ReadSetting(const Feature2dBase& feature, FeatureSettingBase& out) {
    // The kind reported by out selects the static_cast, with no check at run time; a setting
    // reporting a kind that does not match its class would be undefined behaviour.
    switch (out.GetSettingKind()) {
        case kSettingKindGeneral:
            return FeatureSettingConverter::GetFeatureBaseSettingFromFeature(
                       &feature, static_cast<GeneralFeatureSetting&>(out)) != 0;
        case kSettingKindPointMarker:
            return FeatureSettingConverter::GetPointMarkerSettingFromFeature(
                       &feature, static_cast<PointMarkerSetting&>(out)) != 0;
        case kSettingKindText:
            return FeatureSettingConverter::GetTextSettingFromFeature(
                       &feature, static_cast<TextSetting&>(out)) != 0;
        case kSettingKindLead:
            return FeatureSettingConverter::GetLeadSettingFromFeature(
                       &feature, static_cast<LeadSetting&>(out)) != 0;
        case kSettingKindBalloon:
            return FeatureSettingConverter::GetBalloonSettingFromFeature(
                       &feature, static_cast<BalloonSetting&>(out)) != 0;
        case kSettingKindHatch:
            return FeatureSettingConverter::GetHatchSettingFromFeature(
                       &feature, static_cast<HatchSetting&>(out)) != 0;
        case kSettingKindDimension:
            return FeatureSettingConverter::GetDimensionSettingFromFeature(
                       &feature, static_cast<DimensionSetting*>(&out)) != 0;
        case kSettingKindImage:
            return FeatureSettingConverter::GetImageSettingFromFeature(
                       &feature, static_cast<ImageSetting&>(out)) != 0;
        default:
            return false;
    }
}

bool PickedFeatureSettings::WriteSetting(Feature2dBase& feature,
                                         const FeatureSettingBase& setting) {
    // The setting's kind chooses the converter, not the feature's. That lets a tolerance frame
    // take either a dimension or a general setting, depending on what the caller passes.
    switch (setting.GetSettingKind()) {
        case kSettingKindGeneral:
            return FeatureSettingConverter::SetFeatureBaseSettingToFeature(
                       &feature, static_cast<const GeneralFeatureSetting&>(setting)) != 0;
        case kSettingKindPointMarker:
            return FeatureSettingConverter::SetPointMarkerSettingToFeature(
                       &feature, static_cast<const PointMarkerSetting&>(setting)) != 0;
        case kSettingKindText:
            return FeatureSettingConverter::SetTextSettingToFeature(
                       &feature, static_cast<const TextSetting&>(setting)) != 0;
        case kSettingKindLead:
            return FeatureSettingConverter::SetLeadSettingToFeature(
                       &feature, static_cast<const LeadSetting&>(setting)) != 0;
        case kSettingKindBalloon:
            return FeatureSettingConverter::SetBalloonSettingToFeature(
                       &feature, static_cast<const BalloonSetting&>(setting)) != 0;
        case kSettingKindHatch:
            return FeatureSettingConverter::SetHatchSettingToFeature(
                       &feature, static_cast<const HatchSetting&>(setting)) != 0;
        case kSettingKindDimension:
            return FeatureSettingConverter::SetDimensionSettingToFeature(
                       &feature, static_cast<const DimensionSetting*>(&setting)) != 0;
        case kSettingKindImage:
            return FeatureSettingConverter::SetImageSettingToFeature(
                       &feature, static_cast<const ImageSetting&>(setting)) != 0;
        default:
            return false;
    }
}

// The index returned is shared by kKinds, settings and styles in FeatureSettingEdit, so the three
// arrays must keep the same order.
int PickedFeatureSettings::EditIndexOf(int settingKind) {
    for (int i = 0; i < FeatureSettingEdit::kKindCount; ++i) {
        if (FeatureSettingEdit::kKinds[i] == settingKind) {
            return i;
        }
    }
    return -1;
}

std::unique_ptr<Feature2dBase> PickedFeatureSettings::PaperSizeCopy(const Draw2dView* view,
                                                                    const Feature2dBase& feature,
                                                                    RecordId layoutId, bool toPaper,
                                                                    bool textsBySize) {
    const double scale = PaperScaleOfLayout(view, layoutId);
    constexpr double kScaleTolerance = 1e-10;
    // Rejects NaN, infinity, zero and negative scales before the division below, which keeps 1 /
    // scale finite.
    if (!std::isfinite(scale) || scale <= kScaleTolerance) {
        return nullptr;
    }
    if (std::fabs(scale - 1.0) <= kScaleTolerance) {
        return feature.CopyObject(kCopyAll);
    }
    // For a layout at 1 : 2 the scale is 0.5: the factor is 0.5 towards the paper and 1 / 0.5 = 2
    // on the way back, so the two directions cancel out. Both calls must use the same view and
    // layout id for that to hold.
    const double factor = toPaper ? scale : 1.0 / scale;
    if (textsBySize && feature.GetFeatureType() == kFeatureText) {
        std::unique_ptr<Feature2dBase> copy = feature.CopyObject(kCopyAll);
        static_cast<Text2dFeature&>(*copy).ScaleSize(factor, 0);
        return copy;
    }
    return TransformFeature::Transformed(feature, TqGePnt2d::kOrigin, 1.0, 1.0, factor, 0.0,
                                         TqGePnt2d::kOrigin);
}

// Existing entries in edit.settings are merged with rather than replaced, so start with empty
// slots. With no readable feature the result is 0 and commonLayer is left untouched.
int PickedFeatureSettings::Gather(const Draw2dView* view, const Draw2dDocument& document,
                                  const std::vector<FeatureLayout>& picked, bool textsBySize,
                                  FeatureSettingEdit& edit, RecordId* commonLayer) {
    int read = 0;
    for (const FeatureLayout& one : picked) {
        const Feature2dBase* feature = document.GetFeature(one.GetRecordID());
        const std::unique_ptr<Feature2dBase> copy =
            feature != nullptr ? PaperSizeCopy(view, *feature, one.GetLayoutID(), true, textsBySize)
                               : nullptr;
        if (copy == nullptr) {
            continue;
        }
        // For layers 4, 4, 7, 4 the value goes 4, 4, -1, -1: once it is -1, a later layer 4
        // differs from it again and cannot bring the common layer back.
        if (commonLayer != nullptr) {
            if (read == 0) {
                *commonLayer = copy->GetLayerID();
            } else if (*commonLayer != copy->GetLayerID()) {
                *commonLayer = -1;
            }
        }
        // Counted before the setting is read, so a feature whose setting cannot be read still
        // counts and still takes part in the common layer. A result above 0 does not promise that
        // any slot is filled.
        ++read;
        const int index = EditIndexOf(SettingKindOf(copy->GetFeatureType()));
        std::unique_ptr<FeatureSettingBase> setting =
            index >= 0 ? NewSetting(FeatureSettingEdit::kKinds[index]) : nullptr;
        // A null setting also covers index -1, so the array accesses below only see a valid index.
        if (setting == nullptr || !ReadSetting(*copy, *setting)) {
            continue;
        }
        if (edit.settings[index] == nullptr) {
            edit.settings[index] = std::move(setting);
        } else {
            // The first setting of a kind is stored as it is; each later one narrows it to the
            // values they share. Two texts and a lead thus give one merged text setting and one
            // lead setting.
            edit.settings[index]->SettingAndSetting(setting.get());
        }
    }
    return read;
}

int PickedFeatureSettings::StartPageKind(const FeatureSettingEdit& edit, int lastPageKind) {
    // One setting of another kind is enough to start on page 0, whatever page was shown last.
    for (int i = 0; i < FeatureSettingEdit::kKindCount; ++i) {
        if (edit.settings[i] != nullptr && FeatureSettingEdit::kKinds[i] != kSettingKindDimension) {
            return 0;
        }
    }
    constexpr int kFirstDimensionPage = 5;
    constexpr int kLastDimensionPage = 10;
    // Both ends count: with only dimension settings, a last page of 7 is kept, while 3 or 11 gives
    // 0.
    return lastPageKind >= kFirstDimensionPage && lastPageKind <= kLastDimensionPage ? lastPageKind
                                                                                     : 0;
}

int PickedFeatureSettings::RunDialog(CommandNotifyTarget& target, Draw2dDocument& document,
                                     RecordId layerId, FeatureSettingEdit& edit) {
    edit.selectedFeatureMode = true;
    edit.layerId = layerId;
    // Reads edit.settings, so they must be complete before this call.
    edit.startPageKind = StartPageKind(edit, target.GetLastSettingPageKind());
    for (int i = 0; i < FeatureSettingEdit::kKindCount; ++i) {
        const FeatureSettingStylesBase* styles =
            edit.settings[i] != nullptr
                ? document.GetFeatureSettingStyles(FeatureSettingEdit::kKinds[i])
                : nullptr;
        // Kinds without a setting get null here, which also clears styles left in edit from
        // earlier use. The others get a copy owned by edit.
        edit.styles[i] = styles != nullptr ? styles->CopyObject() : nullptr;
        if (edit.styles[i] != nullptr) {
            // The name is cleared on the copy, so the document's own style set keeps its current
            // style.
            edit.styles[i]->SetCurrentSettingStyleName(QString());
        }
    }
    return target.RunFeatureSettingDialog(&document, edit);
}

}  // namespace QK2Command
