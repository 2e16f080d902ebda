/*
 * Stores picked features as a new component definition and, if asked, puts an instance of it in
 * their place. Execute runs its checks and conversions first and opens the undo operation only
 * afterwards, so input refused by a check leaves the document unchanged. The base point ties the
 * steps together: the features are moved so that it becomes the definition's origin, and the
 * instance is placed at that same point, which brings the shapes back to where they were. Finally
 * the component bar, if there is one, selects the new definition.
 */
#include "commands/shape/DrawComponentRegisterCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"

namespace QK2Command {

namespace {

// These ids do not follow the row order: the rows run features, replace, base point, name, which
// is 0, 3, 1, 2. Items must therefore be found by id and not by row index.
enum RegisterItemId : int {
    kRegisterFeaturesItem = 0,
    kRegisterBasePointItem = 1,
    kRegisterNameItem = 2,
    kRegisterReplaceItem = 3,
};

enum RegisterStringId : unsigned {
    kIdsRegisterFeatures = 10715,
    kIdsRegisterFeaturesHelp = 10981,
    kIdsRegisterReplace = 10982,
    kIdsRegisterReplaceHelp = 10983,
    kIdsRegisterReplaceOptions = 10984,
    kIdsRegisterBasePoint = 10728,
    kIdsRegisterBasePointHelp = 10985,
    kIdsRegisterName = 10710,
    kIdsRegisterNameHelp = 10986,
    kIdsRegisterNameTaken = 10987,
    kIdsRegisterNoGroups = 10988,
    kIdsRegisterNoImages = 10989,
    kIdsRegisterLayoutsDiffer = 10990,
};

// Every kind but groups, drawing layouts and the kinds without a bit.
constexpr std::uint32_t kRegisterKindMask = 0xE97FFFFF;
constexpr unsigned kRegisterWarningStyle = 0x30;

}  // namespace

DrawComponentRegisterCommand::DrawComponentRegisterCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

void DrawComponentRegisterCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFeatureTypeMask(kRegisterKindMask);
    // Lets features selected before the command starts fill this row.
    features.SetFromPreselection(true);
    AddSingleItemParameter(features, kRegisterFeaturesItem, kIdsRegisterFeatures,
                           kIdsRegisterFeaturesHelp);
    ListParameterItem replace = ListParameterItem::MakeChoice(kIdsRegisterReplaceOptions, 0, 0);
    AddSingleItemParameter(replace, kRegisterReplaceItem, kIdsRegisterReplace,
                           kIdsRegisterReplaceHelp);
    PointParameterItem base;
    AddSingleItemParameter(base, kRegisterBasePointItem, kIdsRegisterBasePoint,
                           kIdsRegisterBasePointHelp);
    TextParameterItem name;
    AddSingleItemParameter(name, kRegisterNameItem, kIdsRegisterName, kIdsRegisterNameHelp);
}

int DrawComponentRegisterCommand::Execute(int /*parameterIndex*/) {
    const auto* picked =
        dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kRegisterFeaturesItem));
    const auto* baseItem =
        dynamic_cast<const PointParameterItem*>(FindItemById(kRegisterBasePointItem));
    const auto* nameItem = dynamic_cast<const TextParameterItem*>(FindItemById(kRegisterNameItem));
    const auto* replaceItem =
        dynamic_cast<const ListParameterItem*>(FindItemById(kRegisterReplaceItem));
    // All four items must exist and hold a value before anything is read from them.
    if (picked == nullptr || baseItem == nullptr || nameItem == nullptr || replaceItem == nullptr ||
        picked->IsEmpty() || baseItem->IsEmpty() || nameItem->IsEmpty() || replaceItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    int replace = 0;
    if (!replaceItem->GetSelectedIndex(replace)) {
        return kExecuteMoreInput;
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    if (document == nullptr || view == nullptr) {
        return kExecuteRejected;
    }
    QString name;
    if (!nameItem->GetText(name)) {
        return kExecuteRejected;
    }
    // The name is checked before the features are read, so a name already in the table is reported
    // first and nothing has been built by then.
    if (document->GetComponentDefineTable()->IsComponentNameExists(name)) {
        CommandManager::ShowMessageBox(LoadResString(kIdsRegisterNameTaken).arg(name),
                                       kRegisterWarningStyle);
        return kExecuteRejected;
    }
    std::vector<FeatureLayout> features;
    TqGePnt2d base;
    if (!picked->GetFeatures(features) || features.empty() || !baseItem->GetValue(base)) {
        return kExecuteRejected;
    }
    // Groups and images are refused here by their kind in the document, whatever the row's mask
    // let through. The first one found ends the attempt with its own message.
    for (const FeatureLayout& feature : features) {
        const int kind = document->GetFeatureType(feature.GetRecordID());
        if (kind == kFeatureGroup || kind == kFeatureImage) {
            CommandManager::ShowMessageBox(
                LoadResString(kind == kFeatureGroup ? kIdsRegisterNoGroups : kIdsRegisterNoImages),
                kRegisterWarningStyle);
            return kExecuteDoneRestart;
        }
    }
    // The first feature's layout is the reference for the rest. One base point is converted for
    // the whole set further down, which works only if all features share a layout.
    const RecordId layoutId = features.front().GetLayoutID();
    for (const FeatureLayout& feature : features) {
        if (feature.GetLayoutID() != layoutId) {
            CommandManager::ShowMessageBox(LoadResString(kIdsRegisterLayoutsDiffer),
                                           kRegisterWarningStyle);
            return kExecuteDoneRestart;
        }
    }

    // The base point in the features' own coordinates.
    DrawingFeatureBase* drawing = document->GetParentDrawingFeature(features.front().GetRecordID());
    if (drawing == nullptr) {
        return kExecuteRejected;
    }
    // The point was given in the coordinates of the active drawing, while the features may belong
    // to another one. It goes through world coordinates into those of the features' parent drawing
    // and layout.
    TqGePnt2d world;
    view->ConvertPointLocalToWorld(manager->GetActiveDrawingFeature(), view->GetActiveLayout(),
                                   base, world);
    TqGePnt2d origin;
    view->ConvertPointWorldToLocal(drawing, view->GetPartLayoutByID(layoutId), world, origin);

    // Moves the base point to the origin: with a base point of (30, 20), a feature point at (35,
    // 20) is stored as (5, 0).
    const TransformFeature move(origin, TqGePnt2d::kOrigin);
    DrawComponent2dFeatureDefine definition;
    for (const FeatureLayout& feature : features) {
        // Works on transformed copies, so the picked features themselves stay as they are while
        // the definition is being built.
        const Feature2dBase* source = document->GetFeature(feature.GetRecordID());
        if (source == nullptr) {
            continue;
        }
        if (const std::unique_ptr<Feature2dBase> moved = move.Transformed(*source)) {
            definition.AddComponentFeature(*moved);
        }
    }
    // A name the definition does not accept is rejected while the document is still untouched.
    if (definition.SetComponentName(name) == 0) {
        return kExecuteRejected;
    }

    // Storing the definition, deleting the originals and adding the instance form one undo step.
    ScopedUndoOperation operation(*document);
    const RecordId defineId = document->AddDrawComponentDefine(definition);
    // Leaving here keeps the originals, since they are deleted only once the definition has been
    // stored.
    if (defineId == kNoRecord) {
        return kExecuteDoneRestart;
    }
    // Choice 0 swaps the originals for an instance; with the other choice they stay and only the
    // definition is added.
    if (replace == 0) {
        for (const FeatureLayout& feature : features) {
            document->DeleteFeature(feature.GetRecordID(), 1);
        }
        DrawComponent2dFeature instance;
        instance.SetDrawComponentDefineID(defineId);
        instance.SetScale(1.0, 1.0);
        instance.SetAngle(0.0);
        // The same point that was moved to the origin above: with (30, 20), the stored (5, 0)
        // shows at (35, 20) again, given the scale of 1 and the angle of 0.
        instance.SetOrigin(origin);
        instance.SetColorNo(-1);
        instance.SetLineTypeNo(-1);
        instance.SetLineWidthNo(-1);
        instance.SetLayerIDEmpty();
        // The instance goes into the features' parent drawing, which need not be the active one;
        // origin is expressed in that drawing's coordinates.
        document->AddFeature(&instance, drawing, 1);
    }
    // The bar is opened before the selection is made in it, and this command does not close it
    // again. Without a notify target the registration still counts as done.
    if (CommandNotifyTarget* target = manager->GetNotifyTarget()) {
        if (!target->IsComponentBarVisible()) {
            target->ShowComponentBar(true);
        }
        target->SelectComponentInBar(document, defineId);
    }
    return kExecuteDone;
}

}  // namespace QK2Command
