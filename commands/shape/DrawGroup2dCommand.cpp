/*
 * Turns a selection into one group, or takes groups apart again, depending on the identifier the
 * command runs under. CreateParameters offers different input rows for the two cases, and Execute
 * waits until they are filled, then reduces the picked features to record ids. The ids go to the
 * static GroupFeatures or UngroupFeatures, which work on the document alone and need no command
 * object. Both add the new features first and delete the old ones afterwards, inside one undo
 * operation. Execute reports the number of picked features on success.
 */
#include "commands/shape/DrawGroup2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/features/DrawGroup2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace QK2Command {

namespace {

// These ids are how Execute finds the rows again through FindItemById, so they must match the ones
// CreateParameters passes. The layer item exists only when grouping.
enum GroupItemId : int {
    kGroupLayerItem = 0,
    kGroupFeaturesItem = 1,
};

enum GroupStringId : unsigned {
    kIdsGroupFeatures = 10715,
    kIdsGroupLayer = 10795,
    kIdsGroupLayerOptions = 10837,
    kIdsGroupLayerHelp = 10991,
    kIdsGroupFeaturesHelp = 10992,
    kIdsUngroupFeaturesHelp = 10993,
    kIdsGroupDrawingsDiffer = 10994,
    kIdsGrouped = 10995,
    kIdsUngrouped = 10996,
};

// Every kind but the ones a group cannot hold (drawing layouts and the
// kinds without a bit).
constexpr std::uint32_t kGroupableKindMask = 0xE9FFFFFF;
// This bit is also set in kGroupableKindMask (0xE9FFFFFF & 0x800000 is not 0), so an existing
// group can become a member of a new one.
constexpr std::uint32_t kGroupKindMask = 0x800000;
constexpr unsigned kWarningStyle = 0x30;

}  // namespace

DrawGroup2dCommand::DrawGroup2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

// Any other identifier makes the command ungroup, since callers only test for this one.
bool DrawGroup2dCommand::IsGroupCommand() const {
    return GetIdentifier() == QLatin1String("Talwick.Edit.Group");
}

int DrawGroup2dCommand::IsValidSelection(const QString& identifier, Draw2dDocument* document) {
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    // This exit must stay ahead of the checks below: all_of is true for an empty list, so
    // ungrouping would otherwise be offered with nothing selected.
    if (kinds.empty()) {
        return 0;
    }
    if (identifier == QLatin1String("Talwick.Edit.Group")) {
        // A lone group is refused because wrapping it would add nothing. Two groups, or a group
        // and a line, give 1. GroupFeatures applies the same rule to its ids.
        return kinds.size() == 1 && kinds.front() == kFeatureGroup ? 0 : 1;
    }
    if (identifier == QLatin1String("Talwick.Edit.UnGroup")) {
        return std::all_of(kinds.begin(), kinds.end(),
                           [](int kind) { return kind == kFeatureGroup; })
                   ? 1
                   : 0;
    }
    return 0;
}

void DrawGroup2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFromPreselection(true);
    features.SetEditableOnly(true);
    if (IsGroupCommand()) {
        // The chosen index comes back in Execute, where 1 gives the group an empty layer id and
        // any other index the current layer.
        ListParameterItem layer = ListParameterItem::MakeChoice(kIdsGroupLayerOptions, 1, 1);
        AddSingleItemParameter(layer, kGroupLayerItem, kIdsGroupLayer, kIdsGroupLayerHelp);
        features.SetFeatureTypeMask(kGroupableKindMask);
        AddSingleItemParameter(features, kGroupFeaturesItem, kIdsGroupFeatures,
                               kIdsGroupFeaturesHelp);
    } else {
        features.SetFeatureTypeMask(kGroupKindMask);
        AddSingleItemParameter(features, kGroupFeaturesItem, kIdsGroupFeatures,
                               kIdsUngroupFeaturesHelp);
    }
}

int DrawGroup2dCommand::Execute(int /*parameterIndex*/) {
    const auto* picked =
        dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kGroupFeaturesItem));
    // Null when ungrouping, as CreateParameters adds no layer row then. The test below therefore
    // looks at it only for the group command, and the later use of layer is reached only by that
    // command.
    const auto* layer = dynamic_cast<const ListParameterItem*>(FindItemById(kGroupLayerItem));
    if (picked == nullptr || picked->IsEmpty() ||
        (IsGroupCommand() && (layer == nullptr || layer->IsEmpty()))) {
        return kExecuteMoreInput;
    }
    std::vector<FeatureLayout> features;
    if (!picked->GetFeatures(features) || features.empty()) {
        return kExecuteRejected;
    }
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    if (document == nullptr) {
        return kExecuteRejected;
    }
    // From here on the features are known by record id only, in the order they were picked. That
    // order becomes the order of the members.
    std::vector<RecordId> ids;
    ids.reserve(features.size());
    for (const FeatureLayout& feature : features) {
        ids.push_back(feature.GetRecordID());
    }
    // Counts the picked features, not the features that result: grouping three lines reports 3,
    // and so does dissolving three groups of any size.
    const QString count = QString::number(ids.size());
    if (!IsGroupCommand()) {
        if (!UngroupFeatures(*document, ids)) {
            return kExecuteDoneRestart;
        }
        CommandManager::ShowMessageBox(LoadResString(kIdsUngrouped).arg(count), kWarningStyle);
        return kExecuteDone;
    }
    int choice = -1;
    if (!layer->GetSelectedIndex(choice)) {
        return kExecuteMoreInput;
    }
    // The first feature's drawing is the reference for the rest. GroupFeatures makes the same
    // comparison but only returns false, so checking here is what lets the user read why the input
    // was refused.
    const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(ids.front());
    for (const RecordId id : ids) {
        if (document->GetParentDrawingFeature(id) != drawing) {
            CommandManager::ShowMessageBox(LoadResString(kIdsGroupDrawingsDiffer), kWarningStyle);
            return kExecuteDoneRestart;
        }
    }
    if (!GroupFeatures(*document, ids, choice == 1)) {
        return kExecuteDoneRestart;
    }
    CommandManager::ShowMessageBox(LoadResString(kIdsGrouped).arg(count), kWarningStyle);
    return kExecuteDone;
}

bool DrawGroup2dCommand::GroupFeatures(Draw2dDocument& document, const std::vector<RecordId>& ids,
                                       bool ownLayers) {
    if (ids.empty() || (ids.size() == 1 && document.GetFeatureType(ids.front()) == kFeatureGroup)) {
        return false;
    }
    // The new group goes into this drawing, so one is required, and a component definition is
    // refused as a target.
    DrawingFeatureBase* drawing = document.GetParentDrawingFeature(ids.front());
    if (drawing == nullptr || drawing->IsDrawComponentDefine()) {
        return false;
    }
    // The group is assembled completely before the document is touched. A missing feature, a
    // feature of another drawing or a negative answer from AddFeature can therefore leave at once
    // with nothing to take back.
    DrawGroup2dFeature group;
    for (const RecordId id : ids) {
        const Feature2dBase* feature = document.GetFeature(id);
        if (feature == nullptr || document.GetParentDrawingFeature(id) != drawing ||
            group.AddFeature(feature) < 0) {
            return false;
        }
    }
    group.SetColorNo(-1);
    group.SetLineTypeNo(-1);
    group.SetLineWidthNo(-1);
    if (ownLayers) {
        group.SetLayerIDEmpty();
    } else {
        group.SetLayerID(document.GetCurrentLayerID());
    }
    // Opened only after every check on the input has passed, so a refused selection never starts
    // an undo operation. It spans the insertion and the deletions, which must be undone together.
    ScopedUndoOperation operation(document);
    // The originals are still in place at this point. If the document refuses the group, returning
    // here keeps them; deleting first would lose them.
    if (document.AddFeature(&group, drawing, 1) == kNoRecord) {
        return false;
    }
    for (const RecordId id : ids) {
        document.DeleteFeature(id, 1);
    }
    return true;
}

bool DrawGroup2dCommand::UngroupFeatures(Draw2dDocument& document,
                                         const std::vector<RecordId>& ids) {
    if (ids.empty()) {
        return false;
    }
    // One operation around the whole loop makes a single undo bring back all the dissolved groups.
    ScopedUndoOperation operation(document);
    for (const RecordId id : ids) {
        const auto* group = dynamic_cast<const DrawGroup2dFeature*>(document.GetFeature(id));
        DrawingFeatureBase* drawing = document.GetParentDrawingFeature(id);
        // An id that is not a group, or has no drawing, is passed over without ending the loop, so
        // the remaining groups are still dissolved.
        if (group == nullptr || drawing == nullptr) {
            continue;
        }
        // The members go into the drawing that held the group. A group nested inside is added as a
        // group and not opened further by this loop.
        for (const std::unique_ptr<Feature2dBase>& member : group->GetUngroupedFeatures()) {
            document.AddFeature(member.get(), drawing, 1);
        }
        // Must come after the loop over the members, because group points to the feature this call
        // deletes.
        document.DeleteFeature(id, 1);
    }
    return true;
}

}  // namespace QK2Command
