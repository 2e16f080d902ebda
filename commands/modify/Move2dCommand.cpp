/*
 * Scales, turns and shifts picked features about a base point, either in place or as new copies.
 * The identifier decides which parameter items are created, and Execute lets an item that does not
 * exist stand for its neutral value. Execute turns the inputs into world points and hands them to
 * TransformFeatures, which does the work for moves and copies alike. The preview runs on shared
 * drag data: ValidateItem clears it when an input changes, DrawPreview has PrepareDrag refill it
 * once it is empty, and Execute clears it after each step that ran.
 */
#include "commands/modify/Move2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/DragInputs.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/modify/TransformedFeatureFixUp.h"
#include "core/vivoru/edit/FeaturePool.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tools/Drag.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFeatures = 10715,
    kIdsFeaturesHelp = 10504,
    kIdsBasePoint = 10728,
    kIdsBasePointHelp = 10505,
    kIdsScale = 10706,
    kIdsScaleHelp = 11073,
    kIdsAngle = 10707,
    kIdsAngleHelp = 11074,
    kIdsTargetPoint = 10729,
    kIdsTargetPointHelp = 11075,
    // Execute fills the count of refused features into this text through arg().
    kIdsFeaturesRefused = 11900,
    kIdsNothingWouldMove = 50030,
};

// Everything but OLE objects: a turned object cannot be shown turned.
constexpr std::uint32_t kRotatableFeatureMask = 0xEBFFFFFFu;
// Distance within which target and base count as the same point. Execute applies it while both are
// still in local coordinates.
constexpr double kPointTolerance = 1e-7;
constexpr int kRefusedMessageMs = 5000;

// The part after the prefix has to match as a whole, so "Move" does not match an identifier that
// ends in "MoveRotate".
bool IsIdentifier(const QString& identifier, const char* name) {
    const QLatin1String prefix("Talwick.Edit.");
    return identifier.startsWith(prefix) &&
           QStringView(identifier).mid(prefix.size()) == QLatin1String(name);
}

// Since matching is exact, the lists below must name each combined variant. "Copy" alone would not
// cover "CopyScale".
bool IsOneOf(const QString& identifier, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (IsIdentifier(identifier, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

Move2dCommand::Move2dCommand() {
    // Started on a selection it transforms that and ends; started on nothing
    // it keeps asking for features.
    SetEndMode(kEndModeEndAfterPreselection);
}

// An identifier found in none of these lists behaves as a plain move with a target point, so a new
// variant has to be entered in each list that applies to it.
bool Move2dCommand::IsCopy() const {
    return IsOneOf(GetIdentifier(),
                   {"Copy", "CopyRotate", "CopyScale", "CopyScaleRotate", "CopyToLayer"});
}

// Decides both whether an angle is asked for and whether the features are limited to kinds that
// can be turned.
bool Move2dCommand::IsRotating() const {
    return IsOneOf(GetIdentifier(),
                   {"Rotate", "MoveRotate", "MoveScaleRotate", "CopyRotate", "CopyScaleRotate"});
}

bool Move2dCommand::IsScaling() const {
    return IsOneOf(GetIdentifier(),
                   {"Scale", "MoveScale", "MoveScaleRotate", "CopyScale", "CopyScaleRotate"});
}

// Without a target item Execute uses the base point as target, so the features are turned or
// scaled where they stand.
bool Move2dCommand::HasTarget() const {
    return !IsOneOf(GetIdentifier(), {"Rotate", "Scale"});
}

// No layer is asked for: the features go to the layer that is current in the document when the
// step runs.
bool Move2dCommand::IsToLayer() const {
    return IsOneOf(GetIdentifier(), {"MoveToLayer", "CopyToLayer"});
}

// Adds only the items the identifier needs. The other methods look items up by id and take a null
// result to mean that this variant does not use the value, so an id must not be reused for another
// item type.
void Move2dCommand::CreateParameters() {
    const bool copy = IsCopy();
    // Copies keep the picks and the base point, so every further target
    // places one more set.
    const int keep = copy ? kKeepWhileRunning : kKeepNone;
    FeatureGroupParameterItem features;
    features.SetFromPreselection(true);
    features.SetKeepMode(keep);
    // Copies may come from locked layers; moves change the features.
    features.SetEditableOnly(!copy);
    if (IsRotating()) {
        features.SetFeatureTypeMask(kRotatableFeatureMask);
    }
    AddSingleItemParameter(features, kFeatures, kIdsFeatures, kIdsFeaturesHelp);

    PointParameterItem base;
    base.SetKeepMode(keep);
    AddSingleItemParameter(base, kBasePoint, kIdsBasePoint, kIdsBasePointHelp);

    // Scale and angle stay for the next step even in a move, where the picks and the base point do
    // not.
    if (IsScaling()) {
        ScaleParameterItem scale;
        scale.SetKeepMode(kKeepWhileRunning);
        scale.SetHistoryEnabled(true);
        AddSingleItemParameter(scale, kScale, kIdsScale, kIdsScaleHelp);
    }
    if (IsRotating()) {
        AngleParameterItem angle;
        angle.SetKeepMode(kKeepWhileRunning);
        angle.SetHistoryEnabled(true);
        AddSingleItemParameter(angle, kAngle, kIdsAngle, kIdsAngleHelp);
    }
    if (HasTarget()) {
        PointParameterItem target;
        target.SetBasePointItemId(kBasePoint);
        AddSingleItemParameter(target, kTargetPoint, kIdsTargetPoint, kIdsTargetPointHelp);
    }
}

// Refuses nothing. It is used to compare the incoming value with the one the command still holds,
// and a change that matters to the preview empties the drag data so that the next DrawPreview
// builds it again.
bool Move2dCommand::ValidateItem(int, const ParameterItemBase& item) {
    const ParameterItemBase* current = FindItemById(item.GetId());
    if (current != nullptr && GetDrag() != nullptr &&
        DragInputs::IsDragInputChanged(*current, item, {kFeatures, kBasePoint}, kScale, kAngle)) {
        GetDrag()->ClearDragData();
    }
    return true;
}

// Asks for more input until each item that exists is filled, then reads the values, drops a move
// without effect, and runs the change. Until the conversion further down the points are in local
// coordinates.
int Move2dCommand::Execute(int) {
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kFeatures));
    const ParameterItemBase* baseItem = FindItemById(kBasePoint);
    // The static casts rely on CreateParameters, which puts only a scale item under kScale and an
    // angle item under kAngle. A missing item stays null through the cast.
    const auto* scaleItem = static_cast<const ScaleParameterItem*>(FindItemById(kScale));
    const auto* angleItem = static_cast<const DoubleParameterItem*>(FindItemById(kAngle));
    const ParameterItemBase* targetItem = FindItemById(kTargetPoint);
    // A missing item does not count as empty, otherwise a variant without scale, angle or target
    // could never run.
    const auto empty = [](const ParameterItemBase* item) {
        return item != nullptr && item->IsEmpty();
    };
    if (group == nullptr || group->IsEmpty() || baseItem == nullptr || baseItem->IsEmpty() ||
        empty(scaleItem) || empty(angleItem) || empty(targetItem)) {
        return kExecuteMoreInput;
    }
    std::vector<FeatureLayout> features;
    if (!group->GetFeatures(features) || features.empty()) {
        return kExecuteRejected;
    }
    TqGePnt2d base;
    // Neutral values for items the variant lacks. "Rotate" with 90 degrees thus runs with sx = 1,
    // sy = 1, angle = 90 and target equal to base.
    double sx = 1.0;
    double sy = 1.0;
    double angle = 0.0;
    if (!GetItemPoint(baseItem, base, 1) ||
        (scaleItem != nullptr && !scaleItem->GetValue(sx, sy)) ||
        (angleItem != nullptr && !angleItem->GetValue(angle))) {
        return kExecuteMoreInput;
    }
    TqGePnt2d target = base;
    if (targetItem != nullptr && !GetItemPoint(targetItem, target, 1)) {
        return kExecuteMoreInput;
    }
    CommandManager* manager = GetManager();
    if (manager == nullptr || manager->GetDocument() == nullptr) {
        return kExecuteRejected;
    }
    // A move that would leave everything where it is records nothing; the
    // user picks another target.
    const bool identity =
        target.IsEqual(base, kPointTolerance) && sx == 1.0 && sy == 1.0 && angle == 0.0;
    // A copy on the same spot still adds a feature, and a layer change still has an effect without
    // any shift, so both go on. Scale and angle are compared exactly: a value of 360 degrees is
    // not 0 and is carried out as a turn.
    if (identity && !IsCopy() && !IsToLayer()) {
        return RefuseInput(kIdsNothingWouldMove);
    }
    // MoveFeatures and CopyFeatures expect world points. The conversion comes after the comparison
    // above, which needs both points in the same system but not in this one.
    manager->ConvertPointLocalToWorld(target, target);
    manager->ConvertPointLocalToWorld(base, base);
    const Outcome outcome = IsCopy() ? CopyFeatures(features, base, sx, sy, angle, target)
                                     : MoveFeatures(features, base, sx, sy, angle, target);
    // After a move the drag data would still show the features as they were before, so it has to
    // be rebuilt for the next preview.
    if (GetDrag() != nullptr) {
        GetDrag()->ClearDragData();
    }
    if (outcome.refused > 0) {
        // The others are done in the same undo step; the user learns which
        // part was left.
        manager->ShowStatusInformation(LoadResString(kIdsFeaturesRefused).arg(outcome.refused),
                                       kRefusedMessageMs);
    }
    // One success is enough: 3 done and 1 refused gives kExecuteDone along with the message. If
    // all picked records have vanished, both counts are 0 and the step is rejected without a
    // message.
    return outcome.done > 0 ? kExecuteDone : kExecuteRejected;
}

// Whether features are moved or copied depends on which of these two is called, not on the
// identifier. The layer change, however, is still read from the identifier inside
// TransformFeatures.
Move2dCommand::Outcome Move2dCommand::MoveFeatures(const std::vector<FeatureLayout>& features,
                                                   const TqGePnt2d& base, double sx, double sy,
                                                   double degrees, const TqGePnt2d& target) {
    return TransformFeatures(features, base, sx, sy, degrees, target, false);
}

Move2dCommand::Outcome Move2dCommand::CopyFeatures(const std::vector<FeatureLayout>& features,
                                                   const TqGePnt2d& base, double sx, double sy,
                                                   double degrees, const TqGePnt2d& target) {
    return TransformFeatures(features, base, sx, sy, degrees, target, true);
}

// Transforms a working copy of each feature and hands it to the document only when every step has
// succeeded, so a refused feature keeps its stored form. All changes of one call share one undo
// operation.
Move2dCommand::Outcome Move2dCommand::TransformFeatures(const std::vector<FeatureLayout>& features,
                                                        const TqGePnt2d& base, double sx, double sy,
                                                        double degrees, const TqGePnt2d& target,
                                                        bool copy) {
    Outcome outcome;
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (document == nullptr) {
        return outcome;
    }
    const Draw2dView* view = manager->GetView();
    const bool toLayer = IsToLayer();
    const RecordId currentLayer = document->GetCurrentLayerID();

    // The transform and the layout data are kept from one pick to the next and rebuilt only when
    // the layout id changes. Picks with layouts 5, 5, 7 build it twice; 5, 7, 5 builds it three
    // times, with the same result.
    TransformFeature transform;
    bool transformValid = false;
    // Needed beside layoutId because the first pick may itself carry kNoRecord, which would look
    // like an unchanged layout and leave the transform unset.
    bool layoutKnown = false;
    RecordId layoutId = kNoRecord;
    const PartDrawingLayout* layout = nullptr;
    DrawingFeatureBase* layoutDrawing = nullptr;

    // The loop below leaves a feature with continue and never with return, so that
    // EndUndoOperation is reached in each case. Keep it so when adding checks.
    document->BeginUndoOperation();
    for (const FeatureLayout& picked : features) {
        const RecordId id = picked.GetRecordID();
        const Feature2dBase* source = document->GetFeature(id);
        if (source == nullptr) {
            continue;
        }
        if (!layoutKnown || picked.GetLayoutID() != layoutId) {
            // The points go into the coordinates of the layout the feature
            // was picked through; picked in its own drawing, those are the
            // view's own.
            layoutId = picked.GetLayoutID();
            layoutKnown = true;
            layout = view != nullptr ? view->GetPartLayoutByID(layoutId) : nullptr;
            layoutDrawing = layout != nullptr
                                ? document->ChangeDrawingFeature(layout->GetDrawingID())
                                : nullptr;
            // These stay equal to the world points when there is no view or no layout to convert
            // through.
            TqGePnt2d localBase = base;
            TqGePnt2d localTarget = target;
            if (view != nullptr && layout != nullptr) {
                view->ConvertPointWorldToLocal(layoutDrawing, layout, base, localBase);
                view->ConvertPointWorldToLocal(layoutDrawing, layout, target, localTarget);
            }
            // A result of 0 means no usable map. It holds for the whole run of picks with this
            // layout, and each of them is then counted as refused.
            transformValid =
                transform.SetTransform(localBase, sx, sy, sx, degrees, localTarget) != 0;
        }
        // The source belongs to the document and must not be changed directly, so the
        // transformation works on a copy of its own.
        std::unique_ptr<Feature2dBase> working =
            transformValid ? FeaturePool::CreateWorkingCopy(*source, sx, sy) : nullptr;
        if (working == nullptr || !transform.Transform(*working)) {
            ++outcome.refused;
            continue;
        }
        // A copy becomes a new record and takes its attributes from the source here. A move is
        // written back into its existing record.
        if (copy) {
            working->CopyAttribute(source);
        }
        // A lead, dimension or hatch the change leaves without a valid form
        // stays as it is (a move) or is not added (a copy).
        const bool fixed = TransformedFeatureFixUp::UpdateTransformed(*working);
        if (copy) {
            TransformedFeatureFixUp::KeepCopiedHatchPattern(*working, degrees, sx);
        }
        // Done after CopyAttribute and before storing, so the current layer wins over whatever
        // came from the source.
        if (toLayer) {
            working->SetLayerID(currentLayer);
        }
        bool stored = false;
        if (fixed && copy) {
            // A copy goes into the drawing shown by the layout it was picked through, or into the
            // parent drawing of its source when there is no such layout.
            DrawingFeatureBase* drawing =
                layoutDrawing != nullptr ? layoutDrawing : document->GetParentDrawingFeature(id);
            stored =
                drawing != nullptr && document->AddFeature(working.get(), drawing, 0) != kNoRecord;
        } else if (fixed) {
            stored = document->UpdateFeature(id, working.get(), 0, kCopyBase | kCopyGeometry);
        }
        // The conditional yields one of the two counters itself, so exactly one is raised. A
        // feature whose fix-up failed arrives here with stored still false and counts as refused.
        ++(stored ? outcome.done : outcome.refused);
    }
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return outcome;
}

// Clears first, so each early return leaves the drag without features rather than with old ones.
// The angle is left out because DrawPreview passes it with each drawing.
void Move2dCommand::PrepareDrag() {
    Drag* drag = GetDrag();
    CommandManager* manager = GetManager();
    if (drag == nullptr || manager == nullptr || manager->GetDocument() == nullptr) {
        return;
    }
    drag->ClearDragData();
    drag->ClearFeature();
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kFeatures));
    std::vector<FeatureLayout> features;
    if (group == nullptr || !group->GetFeatures(features)) {
        return;
    }
    TqGePnt2d base;
    if (!GetItemPoint(FindItemById(kBasePoint), base, 1)) {
        return;
    }
    manager->ConvertPointLocalToWorld(base, base);
    double sx = 1.0;
    double sy = 1.0;
    const auto* scaleItem = static_cast<const ScaleParameterItem*>(FindItemById(kScale));
    // An empty scale is accepted here, unlike in Execute: the preview then runs at scale 1 until
    // the user gives a value.
    if (scaleItem != nullptr && !scaleItem->IsEmpty() && !scaleItem->GetValue(sx, sy)) {
        return;
    }
    drag->SetOrigin(base);
    drag->SetScale(sx, sy);
    const Draw2dDocument* document = manager->GetDocument();
    const Draw2dView* view = manager->GetView();
    for (const FeatureLayout& picked : features) {
        drag->AddFeature(document->GetParentDrawingFeature(picked.GetRecordID()),
                         view != nullptr ? view->GetPartLayoutByID(picked.GetLayoutID()) : nullptr,
                         picked.GetRecordID());
    }
}

// Shows the features at the cursor or, for a pure rotation, turned in place about the base point.
// Nothing is drawn until both the features and the base point are given.
void Move2dCommand::DrawPreview(const QPoint&, const TqGePnt2d& world, const TqGePnt2d&, unsigned) {
    const bool rotateOnly = IsIdentifier(GetIdentifier(), "Rotate");
    CommandManager* manager = GetManager();
    const ParameterItemBase* group = FindItemById(kFeatures);
    const ParameterItemBase* baseItem = FindItemById(kBasePoint);
    // A scale about the base point has nothing to follow the cursor.
    if (IsIdentifier(GetIdentifier(), "Scale") || manager == nullptr || GetDrag() == nullptr ||
        group == nullptr || group->IsEmpty() || baseItem == nullptr || baseItem->IsEmpty()) {
        return;
    }
    TqGePnt2d base;
    if (rotateOnly) {
        if (!GetItemPoint(baseItem, base, 1)) {
            return;
        }
        manager->ConvertPointLocalToWorld(base, base);
    }
    // The data is built once and reused for further cursor movements. It is empty again only after
    // a changed input or a finished step.
    if (GetDrag()->IsEmptyDragData()) {
        PrepareDrag();
    }
    double angle = 0.0;
    // If no angle can be fetched the features are drawn unturned; if one is fetched but cannot be
    // read, nothing is drawn.
    if (IsRotating()) {
        AngleParameterItem angleValue;
        if (GetParameterValueById(kAngle, angleValue) && !angleValue.GetValue(angle)) {
            return;
        }
    }
    // The cursor stands in for the target until a target value is there. That value is local and
    // has to be converted, while the cursor position already comes in world coordinates.
    TqGePnt2d point = world;
    if (!rotateOnly) {
        PointParameterItem targetValue;
        if (GetParameterValueById(kTargetPoint, targetValue) && !targetValue.IsEmpty()) {
            if (!GetItemPoint(&targetValue, point, 1)) {
                return;
            }
            manager->ConvertPointLocalToWorld(point, point);
        }
    }
    GetDrag()->DrawDrag(manager->GetDocument(), manager->GetView(), rotateOnly ? base : point,
                        angle);
}

}  // namespace QK2Command
