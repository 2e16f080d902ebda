/*
 * Reads the setting of one source feature and writes it into copies of the targets, which then
 * replace the stored features in one undo operation. Execute first checks both inputs and asks
 * again for what is missing. The setting travels at paper size: the source is converted before it
 * is read, and each target is converted back through its own layout before it is stored.
 * PickedFeatureSettings does the conversion, reading and writing; this command decides which
 * features take part.
 */
#include "commands/modify/CopyFeatureSetting2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "commands/modify/PickedFeatureSettings.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace QK2Command {

namespace {

enum CopySettingStringId : unsigned {
    kIdsCopySettingSource = 10805,
    kIdsCopySettingTargets = 10715,
    kIdsCopySettingSourceHelp = 10691,
    kIdsCopySettingTargetsHelp = 10692,
};
// Every kind with a setting, images included.
constexpr std::uint32_t kCopySettingMask = 0xA7EEFFF;

constexpr PickedFeatureSettings::ToleranceSetting kCopiedToleranceSetting =
    PickedFeatureSettings::ToleranceSetting::kGeneral;

}  // namespace

CopyFeatureSetting2dCommand::CopyFeatureSetting2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

// The first test is a range over the feature kinds, so it depends on their numeric order: a kind
// placed between the point marker and the B-spline curve counts as a basic shape too.
bool CopyFeatureSetting2dCommand::IsBasicShapeKind(int kind) {
    return (kind >= kFeaturePointMarker && kind <= kFeatureBSplineCurve) ||
           kind == kFeatureInfiniteLine || kind == kFeatureSemiInfiniteLine;
}

bool CopyFeatureSetting2dCommand::Fits(int sourceKind, int targetKind) {
    return sourceKind == targetKind ||
           (IsBasicShapeKind(sourceKind) && IsBasicShapeKind(targetKind));
}

int CopyFeatureSetting2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                  Draw2dDocument* document) {
    static constexpr int kWithoutSettings[] = {kFeatureGroup, kFeatureComponent, kFeatureOleObject};
    return SelectionTests::HasSelectedKindOutside(document, kWithoutSettings) ? 1 : 0;
}

// Execute reads the rows by position, source first and targets second. A preselection fills the
// targets, not the source, and the targets must be editable because they are rewritten while the
// source is just read.
void CopyFeatureSetting2dCommand::CreateParameters() {
    FeatureParameterItem source;
    source.SetFeatureTypeMask(kCopySettingMask);
    AddSingleItemParameter(source, kSource, kIdsCopySettingSource, kIdsCopySettingSourceHelp);
    FeatureGroupParameterItem targets;
    targets.SetFeatureTypeMask(kCopySettingMask);
    targets.SetFromPreselection(true);
    targets.SetEditableOnly(true);
    AddSingleItemParameter(targets, kTargets, kIdsCopySettingTargets, kIdsCopySettingTargetsHelp);
}

int CopyFeatureSetting2dCommand::Execute(int) {
    const auto* sourceItem = dynamic_cast<const FeatureParameterItem*>(GetCurrentItem(0));
    const auto* targetItem = dynamic_cast<const FeatureGroupParameterItem*>(GetCurrentItem(1));
    // The targets are checked before the source because a preselection can fill them while the
    // source is still open; a bad scale among them is then refused before the user picks a source.
    if (targetItem == nullptr || targetItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    if (!HasUniformPartScale(kTargets)) {
        return kExecuteRejected;
    }
    if (sourceItem == nullptr || sourceItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    if (!HasUniformPartScale(kSource)) {
        return kExecuteRejected;
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    std::vector<FeatureLayout> targets;
    FeatureLayout source;
    if (document == nullptr || !targetItem->GetFeatures(targets)) {
        return kExecuteMoreInput;
    }
    if (targets.empty()) {
        return kExecuteRejected;
    }
    if (!sourceItem->GetFeature(source)) {
        return kExecuteMoreInput;
    }
    const Feature2dBase* sourceFeature = document->GetFeature(source.GetRecordID());
    if (sourceFeature == nullptr) {
        return kExecuteMoreInput;
    }
    const int sourceKind = sourceFeature->GetFeatureType();
    const auto fitting = [&](const FeatureLayout& one) {
        const Feature2dBase* target = document->GetFeature(one.GetRecordID());
        return target != nullptr && Fits(sourceKind, target->GetFeatureType());
    };
    // With no fitting target the command starts over here, before an undo operation is opened.
    if (std::none_of(targets.begin(), targets.end(), fitting)) {
        return kExecuteDoneRestart;
    }
    const Draw2dView* view = manager->GetView();
    if (view == nullptr) {
        return kExecuteRejected;
    }
    const std::unique_ptr<Feature2dBase> sourceCopy = PickedFeatureSettings::PaperSizeCopy(
        view, *sourceFeature, source.GetLayoutID(), true, false);
    const FeatureSettingKind settingKind =
        PickedFeatureSettings::SettingKindOf(sourceKind, kCopiedToleranceSetting);
    std::unique_ptr<FeatureSettingBase> setting = PickedFeatureSettings::NewSetting(settingKind);
    if (sourceCopy == nullptr || setting == nullptr ||
        !PickedFeatureSettings::ReadSetting(*sourceCopy, *setting)) {
        return kExecuteRejected;
    }
    bool updated = false;
    document->BeginUndoOperation();
    for (const FeatureLayout& one : targets) {
        const Feature2dBase* target = document->GetFeature(one.GetRecordID());
        // Fitting kinds may still use different setting classes, and the setting object read from
        // the source belongs to one of them, so the setting kinds have to match as well. The
        // source may be among the targets and is passed over.
        if (one.GetRecordID() == source.GetRecordID() || target == nullptr ||
            !Fits(sourceKind, target->GetFeatureType()) ||
            PickedFeatureSettings::SettingKindOf(target->GetFeatureType(),
                                                 kCopiedToleranceSetting) != settingKind) {
            continue;
        }
        // The changes are made on a copy; if writing, scaling or laying out fails, the stored
        // target stays as it was and the loop goes on with the next one.
        const std::unique_ptr<Feature2dBase> copy = target->CopyObject(kCopyAll);
        if (!PickedFeatureSettings::WriteSetting(*copy, *setting)) {
            continue;
        }
        // The setting was read at paper size: back to the target's own.
        const std::unique_ptr<Feature2dBase> back =
            PickedFeatureSettings::PaperSizeCopy(view, *copy, one.GetLayoutID(), false, false);
        if (back == nullptr) {
            continue;
        }
        // The layout is redone before the feature is stored, and a stored change is what triggers
        // the refresh after the loop.
        if (PickedFeatureSettings::LayOutAgain(*back) &&
            document->UpdateFeature(one.GetRecordID(), back.get(), 0, 3)) {
            updated = true;
        }
    }
    document->EndUndoOperation();
    if (updated) {
        document->UpdateAllFeatures(1);
    }
    return kExecuteDone;
}

}  // namespace QK2Command
