/*
 * Adjusts picked features in world coordinates and writes the results back in the coordinates of
 * their own drawings. Three rows hold the input: features, method, and a third whose item depends
 * on the method, so a change of method rebuilds that row. Execute returns kExecuteMoreInput until
 * the rows are filled; then it collects one AdjustWork per feature to adjust, reads the third row,
 * and computes and stores each result inside one undo operation. IsValidSelection and
 * TakePreselection check a selection made beforehand, and the latter turns it into the groups
 * Execute reads.
 */
#include "commands/modify/Adjust2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/edit/FeatureAdjustment.h"
#include "core/vivoru/edit/IntersectFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"

#include <vector>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsAdjustFeatures = 10715,
    kIdsAdjustFeaturesHelp = 10441,
    kIdsAdjustMethod = 10718,
    kIdsAdjustMethodHelp = 10442,
    kIdsAdjustMethods = 10840,
    kIdsAdjustBoundary = 10782,
    kIdsAdjustBoundaryHelp = 10443,
    kIdsAdjustTarget = 10717,
    kIdsAdjustTargetHelp = 10444,
    kIdsAdjustLength = 10714,
    kIdsAdjustByLengthHelp = 10445,
    kIdsAdjustToLengthHelp = 10446,
};

// Lines, polylines, arcs and elliptic arcs.
constexpr std::uint32_t kAdjustableMask = 0x56;
// Lines to B-splines, endless lines and rays, groups and components.
constexpr std::uint32_t kAdjustBoundaryMask = 0x1800DFE;
// Index of the row that changes with the method. Rows 0 (features) and 1 (method) stay in place
// before it, and it must remain the last row, because FitMethodInput replaces it by removing and
// appending.
constexpr int kAdjustInputRow = 2;

// One feature to adjust: its record, its copy in world coordinates, where
// it was picked (world) and the layout it was picked through.
struct AdjustWork {
    RecordId id = kNoRecord;
    RecordId layoutId = kNoRecord;
    std::unique_ptr<Feature2dBase> world;
    TqGePnt2d pick;
};

// Builds the third row for a method. The item id tells OnBegin which kind of row is present, but
// both length methods use kLength and differ just in their help text. Any other value gets the
// boundary row.
std::unique_ptr<CommandParameter> MakeAdjustInputRow(int method) {
    switch (method) {
        case Adjust2dCommand::kToPoint: {
            PointParameterItem target;
            return CommandBase::MakeSingleItemParameter(target, Adjust2dCommand::kTarget,
                                                        kIdsAdjustTarget, kIdsAdjustTargetHelp);
        }
        case Adjust2dCommand::kByLength:
        case Adjust2dCommand::kToLength: {
            LengthParameterItem length;
            length.SetHistoryEnabled(true);
            return CommandBase::MakeSingleItemParameter(
                length, Adjust2dCommand::kLength, kIdsAdjustLength,
                method == Adjust2dCommand::kByLength ? kIdsAdjustByLengthHelp
                                                     : kIdsAdjustToLengthHelp);
        }
        default: {
            FeatureParameterItem boundary;
            boundary.SetFeatureTypeMask(kAdjustBoundaryMask);
            // The boundary is read and never stored back, so a feature that may not be edited can
            // still serve as one, unlike the features in row 0.
            boundary.SetEditableOnly(false);
            boundary.SetPickOption(true);
            return CommandBase::MakeSingleItemParameter(boundary, Adjust2dCommand::kBoundary,
                                                        kIdsAdjustBoundary, kIdsAdjustBoundaryHelp);
        }
    }
}

}  // namespace

Adjust2dCommand::Adjust2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

void Adjust2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFeatureTypeMask(kAdjustableMask);
    features.SetFromPreselection(true);
    features.SetEditableOnly(true);
    // The same three shape modes are tested in TakePreselection and IsValidSelection; a mode added
    // here has to be added there too.
    features.SetShapeModeMask(SelectionManager::kShapePoint | SelectionManager::kShapeLine |
                              SelectionManager::kShapePolyline);
    AddParameterRow(
        MakeSingleItemParameter(features, kFeatures, kIdsAdjustFeatures, kIdsAdjustFeaturesHelp));
    ListParameterItem method;
    method.SetOptionsFromResource(kIdsAdjustMethods);
    method.SetDefaultIndex(kToBoundary);
    method.SetSelectedIndex(kToBoundary);
    // The chosen method is kept, so a later start can find a method other than kToBoundary beside
    // a third row made for something else; OnBegin settles that.
    method.SetKeepMode(kKeepAlways);
    method.SetClearable(false);
    AddParameterRow(
        MakeSingleItemParameter(method, kMethod, kIdsAdjustMethod, kIdsAdjustMethodHelp));
    AddParameterRow(MakeAdjustInputRow(kToBoundary));
}

// Gives -1 when the method item can't be found. FitMethodInput ignores that value, and Execute
// answers it with kExecuteMoreInput through its default case.
int Adjust2dCommand::GetMethod() const {
    const auto* list = dynamic_cast<const ListParameterItem*>(FindItemById(kMethod));
    return list != nullptr ? list->GetSelectedIndex() : -1;
}

// Replaces the third row without comparing it to the old one, so a value already entered there is
// dropped. A method outside kToBoundary to kToLength leaves the rows as they are.
void Adjust2dCommand::FitMethodInput(int method) {
    if (method < kToBoundary || method > kToLength) {
        return;
    }
    // The old row has to go first: appending while it is still there would put the new one at
    // index 3, where Execute does not look.
    if (GetParameterCount() > kAdjustInputRow) {
        RemoveParameterRow(kAdjustInputRow);
    }
    AddParameterRow(MakeAdjustInputRow(method));
}

bool Adjust2dCommand::OnBegin() {
    // The remembered method brings its input row.
    const int wanted = GetMethod() == kToBoundary ? kBoundary
                       : GetMethod() == kToPoint  ? kTarget
                                                  : kLength;
    // A matching boundary or point row is left alone. The length row is rebuilt even when its id
    // matches, since kLength alone can't tell whether it was made for kByLength or kToLength, and
    // the help text would otherwise be the wrong one.
    if (GetParameterCount() <= kAdjustInputRow || GetCurrentItemId(kAdjustInputRow) != wanted ||
        wanted == kLength) {
        FitMethodInput(GetMethod());
    }
    return true;
}

// Copies each selection group into the feature item with its shape mode and pick points, so
// Execute can treat preselected features like picked ones. It returns false at the first group or
// feature that does not fit, and it is stricter than IsValidSelection: each member must also be
// editable and present in the selected feature map.
bool Adjust2dCommand::TakePreselection(Draw2dDocument* document) {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    auto* item = dynamic_cast<FeatureGroupParameterItem*>(GetCurrentItem(0));
    if (selection == nullptr || item == nullptr || selection->GetSelectionGroupCount() == 0) {
        return false;
    }
    const SelectedFeatureMap& selected = selection->GetSelectedFeatureMap();
    for (int group = 0; group < selection->GetSelectionGroupCount(); ++group) {
        const int mode = selection->GetSelectionGroupSelectShapeMode(group);
        if (mode != SelectionManager::kShapePoint && mode != SelectionManager::kShapeLine &&
            mode != SelectionManager::kShapePolyline) {
            return false;
        }
        std::vector<FeatureLayout> features;
        for (const FeatureRecord& member : selection->GetSelectionGroupMembers(group)) {
            const auto found = selected.find(member);
            const int kind = SelectionTests::GetFeatureKind(*document, member);
            if (found == selected.end() ||
                (kind != kFeatureLine && kind != kFeaturePolyline && kind != kFeatureArc &&
                 kind != kFeatureEllipseArc) ||
                document->IsFeatureEditable(member.GetRecordID()) == 0) {
                return false;
            }
            // The map's value is used rather than the member itself because it is a FeatureLayout,
            // and Execute needs the layout to convert the feature to world coordinates. The end()
            // test above has to come before this access.
            features.push_back(found->second);
        }
        item->AddFeatures(features, kGroupPickAdd, mode,
                          selection->GetSelectionGroupPointList(group));
    }
    return true;
}

int Adjust2dCommand::Execute(int parameterIndex) {
    // A change of method only swaps the input row; nothing is adjusted until that new row has been
    // filled, even if the features are already there.
    if (GetCurrentItemId(parameterIndex) == kMethod) {
        FitMethodInput(GetMethod());
        return kExecuteMoreInput;
    }
    for (int row = 0; row <= kAdjustInputRow; ++row) {
        if (row >= GetParameterCount() || IsParameterEmpty(row)) {
            return kExecuteMoreInput;
        }
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(GetCurrentItem(0));
    if (document == nullptr || view == nullptr || group == nullptr || group->GetGroupCount() == 0) {
        return kExecuteMoreInput;
    }
    // Converts through the feature's own parent drawing and the layout it was picked in, so
    // features from different drawings can be compared and adjusted in one common space. Gives
    // null when the record no longer exists; the callers below reject the input then.
    const auto toWorld = [&](RecordId id, RecordId layoutId) -> std::unique_ptr<Feature2dBase> {
        const Feature2dBase* feature = document->GetFeature(id);
        if (feature == nullptr) {
            return nullptr;
        }
        return view->ConvertFeatureLocalToWorld(document->GetParentDrawingFeature(id),
                                                view->GetPartLayoutByID(layoutId), *feature, 0);
    };

    std::vector<AdjustWork> work;
    for (int g = 0; g < group->GetGroupCount(); ++g) {
        std::vector<FeatureLayout> features;
        int pickKind = 0;
        TqArrayOfGePnt2d points;
        if (!group->GetGroup(g, features, pickKind, points)) {
            return kExecuteMoreInput;
        }
        if (features.empty()) {
            return kExecuteRejected;
        }
        // A click adjusts one feature, so just the first of the group is taken, with the first
        // stored point as its pick.
        if (pickKind == SelectionManager::kShapePoint) {
            AdjustWork one{features[0].GetRecordID(), features[0].GetLayoutID(),
                           toWorld(features[0].GetRecordID(), features[0].GetLayoutID()),
                           points.Length() > 0 ? points[0] : TqGePnt2d()};
            if (one.world == nullptr) {
                return kExecuteRejected;
            }
            work.push_back(std::move(one));
        } else if (pickKind == SelectionManager::kShapeLine && points.Length() >= 2) {
            for (const FeatureLayout& feature : features) {
                AdjustWork one{feature.GetRecordID(), feature.GetLayoutID(),
                               toWorld(feature.GetRecordID(), feature.GetLayoutID()), TqGePnt2d()};
                if (one.world == nullptr) {
                    return kExecuteRejected;
                }
                // The pick is where the line from points[0] to points[1] meets the feature. A
                // feature it misses is skipped without failing the others, and one it meets
                // several times uses intersection 0. With three features of which two are crossed,
                // two entries go into work.
                const IntersectFeature crossing(one.world.get(), points[0], points[1]);
                if (crossing.GetIntersectionPointsCount() == 0) {
                    continue;
                }
                one.pick = crossing.GetIntersectionPoint(0);
                work.push_back(std::move(one));
            }
        }
    }

    const int method = GetMethod();
    std::unique_ptr<Feature2dBase> boundary;
    TqGePnt2d boundaryPick;
    TqGePnt2d target;
    double length = 0.0;
    switch (method) {
        case kToBoundary: {
            const auto* item =
                dynamic_cast<const FeatureParameterItem*>(GetCurrentItem(kAdjustInputRow));
            FeatureLayout picked;
            if (item == nullptr || !item->GetFeatureAndPickPoint(picked, boundaryPick)) {
                return kExecuteMoreInput;
            }
            // A feature can't be its own boundary. Just the record ids are compared, so the same
            // feature picked through another layout is refused as well, and one match rejects the
            // whole input, not merely that feature.
            for (const AdjustWork& one : work) {
                if (one.id == picked.GetRecordID()) {
                    return kExecuteRejected;
                }
            }
            boundary = toWorld(picked.GetRecordID(), picked.GetLayoutID());
            if (boundary == nullptr) {
                return kExecuteRejected;
            }
            break;
        }
        case kToPoint: {
            const auto* item =
                dynamic_cast<const PointParameterItem*>(GetCurrentItem(kAdjustInputRow));
            TqGePnt2d local;
            if (item == nullptr || !item->GetValue(local)) {
                return kExecuteMoreInput;
            }
            // The point item holds local coordinates, while the features in work are already in
            // world coordinates; mixing the two would adjust to the wrong place.
            manager->ConvertPointLocalToWorld(local, target);
            break;
        }
        case kByLength:
        case kToLength: {
            const auto* item =
                dynamic_cast<const LengthParameterItem*>(GetCurrentItem(kAdjustInputRow));
            if (item == nullptr || !item->GetValue(length)) {
                return kExecuteMoreInput;
            }
            // The length is converted once, by the active drawing and layout and not by those of
            // each feature, so all picked features get the same world length.
            length = view->ConvertLengthLocalToWorld(document->GetActiveDrawingFeature(),
                                                     view->GetActiveLayout(), length);
            break;
        }
        default:
            return kExecuteMoreInput;
    }

    int stored = 0;
    // Everything that can refuse the input has been dealt with above. From here to
    // EndUndoOperation there must be no return, or the undo operation would stay open.
    document->BeginUndoOperation();
    for (const AdjustWork& one : work) {
        std::unique_ptr<Feature2dBase> adjusted;
        switch (method) {
            case kToBoundary:
                adjusted = FeatureAdjustment::AdjustFeature(one.world.get(), one.pick,
                                                            boundary.get(), boundaryPick);
                break;
            case kToPoint:
                adjusted = FeatureAdjustment::AdjustFeature(one.world.get(), one.pick, target);
                break;
            default:
                // The last argument is all that separates the two length methods here: 1 for
                // kByLength, 0 for kToLength.
                adjusted = FeatureAdjustment::AdjustFeature(one.world.get(), one.pick, length,
                                                            method == kByLength ? 1 : 0);
                break;
        }
        // The original is fetched from the document again because work holds just its world copy.
        // A feature that could not be adjusted is skipped and the rest go on: if one of three
        // fails, the other two are stored and the command still returns kExecuteDone.
        const Feature2dBase* original = document->GetFeature(one.id);
        if (adjusted == nullptr || original == nullptr) {
            continue;
        }
        // Done before the conversion back, so that the local feature made from this one, which is
        // what gets stored, starts from the original's base data.
        adjusted->CopyBase(original);
        const std::unique_ptr<Feature2dBase> local =
            view->ConvertFeatureWorldToLocal(document->GetParentDrawingFeature(one.id),
                                             view->GetPartLayoutByID(one.layoutId), *adjusted, 0);
        if (local != nullptr && document->UpdateFeature(one.id, local.get(), 0, 3)) {
            ++stored;
        }
    }
    // Runs inside the undo operation and just when something was stored; with nothing stored the
    // document is left as it was and the input is rejected.
    if (stored > 0) {
        document->UpdateAllFeatures(1);
    }
    document->EndUndoOperation();
    return stored > 0 ? kExecuteDone : kExecuteRejected;
}

// Checks shape modes and feature kinds but not whether the features can be edited, so a selection
// can pass here and still be turned down by TakePreselection.
int Adjust2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr || selection->GetSelectionGroupCount() == 0) {
        return 0;
    }
    static constexpr int kModes[] = {SelectionManager::kShapePoint, SelectionManager::kShapeLine,
                                     SelectionManager::kShapePolyline};
    static constexpr int kKinds[] = {kFeatureLine, kFeaturePolyline, kFeatureArc,
                                     kFeatureEllipseArc};
    for (int group = 0; group < selection->GetSelectionGroupCount(); ++group) {
        if (!SelectionTests::IsKindOneOf(selection->GetSelectionGroupSelectShapeMode(group),
                                         kModes)) {
            return 0;
        }
        for (const FeatureRecord& member : selection->GetSelectionGroupMembers(group)) {
            if (!SelectionTests::IsKindOneOf(SelectionTests::GetFeatureKind(*document, member),
                                             kKinds)) {
                return 0;
            }
        }
    }
    return 1;
}

}  // namespace QK2Command
