#include "commands/shape/Polyline2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsPoints = 10708,
    kIdsPointsHelp = 11106,
};

// Offered to the snap, so that the polyline can be closed on its start.
constexpr int kTemporaryPointKind = 2;

}  // namespace

void Polyline2dCommand::CreateParameters() {
    PointArrayParameterItem points;
    // Relative input and the rubber band start from the last point.
    points.SetBasePointItemId(kPoints);
    AddSingleItemParameter(points, kPoints, kIdsPoints, kIdsPointsHelp);
}

int Polyline2dCommand::Execute(int) {
    ClearTemporaryPoints();
    auto* item = dynamic_cast<PointArrayParameterItem*>(GetCurrentItem(0));
    if (item == nullptr || item->IsEmpty()) {
        return kExecuteMoreInput;
    }
    TqArrayOfGePnt2d points;
    if (!item->GetPoints(points)) {
        return kExecuteMoreInput;
    }
    if (!item->IsFinished()) {
        for (const TqGePnt2d& point : points) {
            AddTemporaryPoint(kTemporaryPointKind, point);
        }
        return kExecuteMoreInput;
    }
    // A refused end leaves the sequence open, so the next click goes on
    // from its last point and the rubber band keeps following the cursor.
    if (points.Length() < 2) {
        item->SetFinished(false);
        return kExecuteMoreInput;
    }
    Polyline2dFeature polyline;
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    if (polyline.SetPointArray(points) == 0 || document == nullptr) {
        item->SetFinished(false);
        return kExecuteRejected;
    }
    ApplyCurrentAttributes(polyline);
    document->BeginUndoOperation();
    const RecordId id = document->AddFeature(&polyline, GetManager()->GetActiveDrawingFeature(), 1);
    document->EndUndoOperation();
    if (id == kNoRecord) {
        item->SetFinished(false);
        return kExecuteRejected;
    }
    return kExecuteDone;
}

void Polyline2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    PointArrayParameterItem value;
    TqArrayOfGePnt2d points;
    if (!GetParameterValue(0, value) || value.IsEmpty() || !value.GetPoints(points) ||
        points.IsEmpty()) {
        return;
    }
    Polyline2dFeature polyline;
    if (polyline.SetPointArray(points) == 0) {
        return;
    }
    ApplyCurrentAttributes(polyline);
    DrawRubberbandFeature(polyline);
}

}  // namespace QK2Command
