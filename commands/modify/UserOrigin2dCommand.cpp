/*
 * Takes one point and makes it the user origin of the active drawing. Execute reads the point and
 * wraps SetUserOrigin in an undo operation; SetUserOrigin finds the drawing, stores the point and
 * updates the features.
 */
#include "commands/modify/UserOrigin2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsOrigin = 11147,
    kIdsOriginHelp = 11148,
};

}  // namespace

void UserOrigin2dCommand::CreateParameters() {
    PointParameterItem origin;
    AddSingleItemParameter(origin, kOrigin, kIdsOrigin, kIdsOriginHelp);
}

// Opens no undo operation of its own, so a direct caller has to bracket the call as Execute does.
int UserOrigin2dCommand::SetUserOrigin(const TqGePnt2d& point, int /*flag*/) {
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    const DrawingFeatureBase* drawing =
        document != nullptr ? document->GetActiveDrawingFeature() : nullptr;
    if (drawing == nullptr) {
        return 0;
    }
    document->SetDrawingUserOrigin(drawing->GetDrawingID(), point, 0);
    document->UpdateAllFeatures(1);
    return 1;
}

int UserOrigin2dCommand::Execute(int /*parameterIndex*/) {
    const auto* item = dynamic_cast<const PointParameterItem*>(GetCurrentItem(0));
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    TqGePnt2d point;
    if (item == nullptr || document == nullptr || !item->GetValue(point)) {
        return kExecuteMoreInput;
    }
    document->BeginUndoOperation();
    const int set = SetUserOrigin(point, 1);
    // Closed before the result is looked at, so the operation also ends when no drawing was
    // active.
    document->EndUndoOperation();
    return set != 0 ? kExecuteDone : kExecuteRejected;
}

}  // namespace QK2Command
