/*
 * Places one instance of a chosen component definition and previews it while the point is still
 * open. The definition comes from a source document that may differ from the target: Execute
 * copies it over and refers to the copy by the target's id, while DrawPreview binds the source's
 * members directly and adds nothing. OnBegin needs the rows of CreateParameters, since it gives
 * the component row the source's definition table. m_panelShown links OnBegin and Execute; it
 * records that this command opened the component bar and has to close it.
 */
#include "commands/shape/DrawComponent2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/DrawComponentParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "platform/LoadResString.h"

#include <map>

namespace QK2Command {

namespace {

enum PlaceItemId : int {
    kPlaceComponentItem = 0,
    kPlaceLayerItem = 1,
    kPlaceScaleItem = 2,
    kPlaceAngleItem = 3,
    kPlacePointItem = 4,
};

enum PlaceStringId : unsigned {
    kIdsPlaceComponent = 10715,
    kIdsPlaceComponentHelp = 10974,
    kIdsPlaceLayer = 10795,
    kIdsPlaceLayerHelp = 10975,
    kIdsPlaceLayerOptions = 10836,
    kIdsPlaceScale = 10706,
    kIdsPlaceScaleHelp = 10977,
    kIdsPlaceAngle = 10707,
    kIdsPlaceAngleHelp = 10978,
    kIdsPlacePoint = 10729,
    kIdsPlacePointHelp = 10979,
    kIdsPlaceIntoItself = 10980,
};

constexpr int kPlaceRefusedMilliseconds = 3000;
// The mode of the attribute dialog that edits placed components' values.
constexpr int kPlacedValuesMode = 2;

}  // namespace

// Falls back to the manager's own document when no component document is set; source and target
// are then the same object, which Execute tests for. Null without a manager or without either
// document.
Draw2dDocument* DrawComponent2dCommand::GetSourceDocument() const {
    const CommandManager* manager = GetManager();
    if (manager == nullptr) {
        return nullptr;
    }
    return manager->GetComponentDocument() != nullptr ? manager->GetComponentDocument()
                                                      : manager->GetDocument();
}

void DrawComponent2dCommand::CreateParameters() {
    DrawComponentParameterItem component;
    component.SetKeepMode(kKeepWhileRunning);
    AddSingleItemParameter(component, kPlaceComponentItem, kIdsPlaceComponent,
                           kIdsPlaceComponentHelp);
    ListParameterItem layer = ListParameterItem::MakeChoice(kIdsPlaceLayerOptions, 1, 0);
    AddSingleItemParameter(layer, kPlaceLayerItem, kIdsPlaceLayer, kIdsPlaceLayerHelp);
    ScaleParameterItem scale;
    // Execute asks for more input while a row is empty, so scale and angle start out filled, with
    // 1 by 1 and 0, and the user need not enter them.
    scale.SetValue(1.0, 1.0);
    scale.SetDefaultValue(1.0, 1.0);
    scale.SetKeepMode(kKeepWhileRunning);
    AddSingleItemParameter(scale, kPlaceScaleItem, kIdsPlaceScale, kIdsPlaceScaleHelp);
    AngleParameterItem angle;
    angle.SetValue(0.0);
    angle.SetDefaultValue(0.0);
    angle.SetKeepMode(kKeepWhileRunning);
    AddSingleItemParameter(angle, kPlaceAngleItem, kIdsPlaceAngle, kIdsPlaceAngleHelp);
    PointParameterItem point;
    AddSingleItemParameter(point, kPlacePointItem, kIdsPlacePoint, kIdsPlacePointHelp);
}

bool DrawComponent2dCommand::OnBegin() {
    m_panelShown = false;
    CommandManager* manager = GetManager();
    if (CommandNotifyTarget* target = manager != nullptr ? manager->GetNotifyTarget() : nullptr;
        target != nullptr && !target->IsComponentBarVisible()) {
        // Set only if the bar was hidden and could be shown, so a bar the user had open before is
        // not closed after the placement.
        m_panelShown = target->ShowComponentBar(true) != 0;
    }
    if (auto* component =
            dynamic_cast<DrawComponentParameterItem*>(FindItemById(kPlaceComponentItem))) {
        const Draw2dDocument* source = GetSourceDocument();
        // The table must be that of the source document, because Execute and the preview look up
        // the chosen id there. Without a source the item gets null.
        component->SetDefineTable(source != nullptr ? source->GetComponentDefineTable() : nullptr);
    }
    return true;
}

// Checks the component first, then the documents, then the remaining rows, and changes the target
// only after all of these have passed.
int DrawComponent2dCommand::Execute(int /*parameterIndex*/) {
    const auto* component =
        dynamic_cast<const DrawComponentParameterItem*>(FindItemById(kPlaceComponentItem));
    int chosen = -1;
    if (component == nullptr || component->IsEmpty() || !component->GetDefineId(chosen)) {
        return kExecuteMoreInput;
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    Draw2dDocument* source = GetSourceDocument();
    DrawingFeatureBase* drawing = manager != nullptr ? manager->GetActiveDrawingFeature() : nullptr;
    if (document == nullptr || source == nullptr || drawing == nullptr) {
        return kExecuteRejected;
    }
    // A definition must not end up inside itself. The test makes sense only while a definition is
    // being edited and the source is the same document, as ids from another document cannot be
    // compared. It stands before the check of the other rows, so a refused component is cleared
    // even while those are still empty.
    if (drawing->IsDrawComponentDefine() && source == document &&
        document->IsDrawComponentIncluding(drawing->GetDrawingID(), chosen) != 0) {
        manager->ClearParameterValue(FindParameterIndexByItemId(kPlaceComponentItem), false);
        manager->ShowStatusInformation(LoadResString(kIdsPlaceIntoItself),
                                       kPlaceRefusedMilliseconds);
        return kExecuteDoneRestart;
    }
    const auto* layerItem = dynamic_cast<const ListParameterItem*>(FindItemById(kPlaceLayerItem));
    const auto* scaleItem = dynamic_cast<const ScaleParameterItem*>(FindItemById(kPlaceScaleItem));
    const auto* angleItem = dynamic_cast<const AngleParameterItem*>(FindItemById(kPlaceAngleItem));
    const ParameterItemBase* pointItem = FindItemById(kPlacePointItem);
    int layer = 0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
    TqGePnt2d point;
    // The rows are looked up by item id, and both a missing item and an empty one lead to a
    // request for more input.
    if (layerItem == nullptr || scaleItem == nullptr || angleItem == nullptr ||
        pointItem == nullptr || layerItem->IsEmpty() || scaleItem->IsEmpty() ||
        angleItem->IsEmpty() || pointItem->IsEmpty() || !layerItem->GetSelectedIndex(layer) ||
        !scaleItem->GetValue(scaleX, scaleY) || !angleItem->GetValue(angle) ||
        !GetItemPoint(pointItem, point, 1)) {
        return kExecuteMoreInput;
    }

    DrawComponent2dFeature placed;
    // Each setter answers 0 for a value it does not accept, and the command then asks for input
    // again instead of placing the instance.
    if (placed.SetScale(scaleX, scaleY) == 0 || placed.SetAngle(angle) == 0 ||
        placed.SetOrigin(point) == 0) {
        return kExecuteMoreInput;
    }
    placed.SetColorNo(-1);
    placed.SetLineTypeNo(-1);
    placed.SetLineWidthNo(-1);
    // Choice 0 puts the instance on the target's current layer; the other choice leaves it without
    // a layer id of its own.
    if (layer == 0) {
        placed.SetLayerID(document->GetCurrentLayerID());
    } else {
        placed.SetLayerIDEmpty();
    }

    RecordId added = kNoRecord;
    {
        // The copied definition and its instance share one undo operation. The inner block ends
        // that operation before the component bar is touched.
        ScopedUndoOperation operation(*document);
        // From here on defineId, an id in the target document, replaces chosen, which is valid
        // only in the source.
        const RecordId defineId = document->AddDrawComponentDefine(*source, chosen);
        if (defineId != kNoRecord) {
            const DrawComponent2dFeatureDefine* define =
                document->GetComponentDefineTable()->GetComponentDefine(defineId);
            if (define != nullptr && define->GetAttribute().GetAttributeCount() > 0) {
                // The dialog works on a map of attribute sets; a single placement uses one entry
                // under key 0. Without a prompt that entry keeps the definition's own values.
                std::map<std::int32_t, FeatureAttribute> sets{{0, define->GetAttribute()}};
                if (define->IsAttributePrompt() != 0) {
                    CommandNotifyTarget* target = manager->GetNotifyTarget();
                    int prompt = 0;
                    // A result other than 1, or no target to show the dialog, gives up this
                    // placement before the instance is added.
                    if (target == nullptr || target->RunAttributeDialog(kPlacedValuesMode, document,
                                                                        sets, prompt) != 1) {
                        return kExecuteDoneRestart;
                    }
                }
                FeatureAttribute values = sets[0];
                // Runs from the last index down so that a removal does not shift entries still to
                // be visited. With blanks at 1 and 2, going upwards would remove 1, move the
                // second blank into its place and step over it.
                for (int i = values.GetAttributeCount() - 1; i >= 0; --i) {
                    if (values.GetAttributeValue(i).isEmpty()) {
                        values.RemoveAttribute(i);
                    }
                }
                // If every value was blank, the instance gets no attribute set at all.
                if (values.GetAttributeCount() > 0) {
                    placed.SetDrawComponentAttribute(values);
                }
            }
            placed.SetDrawComponentDefineID(defineId);
            added = document->AddFeature(&placed, drawing, 1);
        }
    }
    // Runs after a failed add as well as after a successful one. Clearing the flag makes later
    // placements in the same run leave the bar alone.
    if (m_panelShown) {
        if (CommandNotifyTarget* target = manager->GetNotifyTarget()) {
            target->ShowComponentBar(false);
        }
        m_panelShown = false;
    }
    return added != kNoRecord ? kExecuteDone : kExecuteRejected;
}

// Shows the instance as soon as a component and a point are available; a scale or angle that
// cannot be read falls back to 1 by 1 or 0 instead of hiding the preview.
void DrawComponent2dCommand::DrawPreview(const QPoint& /*client*/, const TqGePnt2d& /*world*/,
                                         const TqGePnt2d& /*local*/, unsigned /*keyFlags*/) {
    const auto* component =
        dynamic_cast<const DrawComponentParameterItem*>(FindItemById(kPlaceComponentItem));
    int chosen = -1;
    // A source that is not null also proves that there is a manager, which the unchecked
    // GetManager() call further down relies on.
    const Draw2dDocument* source = GetSourceDocument();
    if (component == nullptr || component->IsEmpty() || !component->GetDefineId(chosen) ||
        source == nullptr) {
        return;
    }
    PointParameterItem pointValue;
    TqGePnt2d point;
    if (!GetParameterValueById(kPlacePointItem, pointValue) ||
        !GetItemPoint(&pointValue, point, 1)) {
        return;
    }
    ScaleParameterItem scaleValue;
    double scaleX = 1.0;
    double scaleY = 1.0;
    if (!GetParameterValueById(kPlaceScaleItem, scaleValue) ||
        !scaleValue.GetValue(scaleX, scaleY)) {
        scaleX = scaleY = 1.0;
    }
    AngleParameterItem angleValue;
    double angle = 0.0;
    if (!GetParameterValueById(kPlaceAngleItem, angleValue) || !angleValue.GetValue(angle)) {
        angle = 0.0;
    }
    // The preview draws the source's members in place; nothing is added
    // anywhere until the point is given. The source's layers need not be
    // the bound document's: the preview shows on the current layer.
    const Draw2dDocument* bound = GetManager()->GetDocument();
    DrawComponent2dFeature preview;
    if (bound != nullptr) {
        preview.SetLayerID(bound->GetCurrentLayerID());
    }
    // The source's own id serves here, since the definition may not exist in the target yet; the
    // members bound next come from the same source.
    preview.SetDrawComponentDefineID(chosen);
    if (preview.BindMembers(source->GetDrawComponentMembers(chosen)) == 0 ||
        preview.SetScale(scaleX, scaleY) == 0 || preview.SetAngle(angle) == 0 ||
        preview.SetOrigin(point) == 0) {
        return;
    }
    DrawRubberbandFeature(preview);
}

}  // namespace QK2Command
