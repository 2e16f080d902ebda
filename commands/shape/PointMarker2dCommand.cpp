/*
 * Places a point marker at the position held in the command's single row. Execute and DrawPreview
 * both pass their point to CreateMarker, which finishes the marker through PointMarkerFinish
 * before it splits into drawing or adding, so the preview has the same setting, size and layer as
 * the marker that is added.
 */
#include "commands/shape/PointMarker2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/shape/PointMarkerFinish.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsPosition = 10729,
    kIdsPositionHelp = 10507,
};

}  // namespace

void PointMarker2dCommand::CreateParameters() {
    PointParameterItem position;
    AddSingleItemParameter(position, kPosition, kIdsPosition, kIdsPositionHelp);
}

bool PointMarker2dCommand::CreateMarker(const TqGePnt2d& point, bool preview) {
    PointMarker2dFeature plain;
    if (plain.SetPoint(point) == 0) {
        return false;
    }
    const std::unique_ptr<PointMarker2dFeature> marker = PointMarkerFinish::Finish(*this, plain);
    if (marker == nullptr) {
        return false;
    }
    if (preview) {
        return DrawRubberbandFeature(*marker) != 0;
    }
    // Needs no null check: Finish has returned a marker, which it does only when the manager has a
    // document.
    Draw2dDocument* document = GetManager()->GetDocument();
    document->BeginUndoOperation();
    const RecordId id =
        document->AddFeature(marker.get(), GetManager()->GetActiveDrawingFeature(), 1);
    // The operation is closed before the id is looked at, so a refused marker does not leave it
    // open.
    document->EndUndoOperation();
    return id != kNoRecord;
}

int PointMarker2dCommand::Execute(int) {
    TqGePnt2d point;
    const ParameterItemBase* item = GetCurrentItem(0);
    if (item == nullptr || item->IsEmpty() || !GetItemPoint(item, point, 1)) {
        return kExecuteMoreInput;
    }
    // A marker not made still clears the point: the next one is asked for.
    return CreateMarker(point, false) ? kExecuteDone : kExecuteDoneRestart;
}

void PointMarker2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                       unsigned) {
    PointParameterItem value;
    TqGePnt2d point;
    // Without a readable position nothing is drawn, and the result of the drawing is not needed.
    if (GetParameterValueById(kPosition, value) && GetItemPoint(&value, point, 1)) {
        CreateMarker(point, true);
    }
}

}  // namespace QK2Command
