/*
 * Draws connected lines one at a time, storing each as its own feature with its own undo step.
 * Execute needs a start and an end point, and after a stored line it writes the end into the start
 * item and empties the end item, so the next line needs only one new point. Picking the chain's
 * end again finishes the command, and a line that can't be stored empties both points. DrawPreview
 * builds the same line from the current parameter values without touching the document.
 */
#include "commands/shape/PolylineIndividual2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsStartPoint = 10720,
    kIdsEndPoint = 10721,
    kIdsStartPointHelp = 10448,
    kIdsEndPointHelp = 11049,
};

constexpr double kPointTolerance = 1e-7;

}  // namespace

void PolylineIndividual2dCommand::CreateParameters() {
    // Both points stay after a step: the command itself moves the end of
    // the last line into the start.
    PointParameterItem start;
    start.SetKeepMode(kKeepWhileRunning);
    // The two points name each other as base point, so whichever is being entered can be taken
    // relative to the other.
    start.SetBasePointItemId(kEndPoint);
    AddSingleItemParameter(start, kStartPoint, kIdsStartPoint, kIdsStartPointHelp);
    PointParameterItem end;
    end.SetKeepMode(kKeepWhileRunning);
    end.SetBasePointItemId(kStartPoint);
    AddSingleItemParameter(end, kEndPoint, kIdsEndPoint, kIdsEndPointHelp);
}

void PolylineIndividual2dCommand::RefreshRowOfItem(int itemId) {
    const int index = FindParameterIndexByItemId(itemId);
    // A negative index or an absent manager leaves nothing to redraw.
    if (GetManager() != nullptr && index >= 0) {
        GetManager()->RefreshParameterRow(this, index, true);
    }
}

void PolylineIndividual2dCommand::ClearPoint(int itemId) {
    if (ParameterItemBase* item = FindItemById(itemId)) {
        item->Clear();
    }
    RefreshRowOfItem(itemId);
}

int PolylineIndividual2dCommand::Execute(int) {
    auto* startItem = dynamic_cast<PointParameterItem*>(FindItemById(kStartPoint));
    const ParameterItemBase* endItem = FindItemById(kEndPoint);
    TqGePnt2d start;
    TqGePnt2d end;
    if (!GetItemPoint(startItem, start, 1) || !GetItemPoint(endItem, end, 1)) {
        return kExecuteMoreInput;
    }
    // The end of the chain picked again: the user is done.
    if (start.IsEqual(end, kPointTolerance)) {
        return kExecuteEnd;
    }
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    // Stays kNoRecord when the line can't be built or there is no document, so these cases share
    // the rejection below with a failed AddFeature.
    RecordId id = kNoRecord;
    if (std::unique_ptr<Line2dFeature> line = FeatureCreator::CreateLineFeature(start, end);
        line != nullptr && document != nullptr) {
        ApplyCurrentAttributes(*line);
        document->BeginUndoOperation();
        id = document->AddFeature(line.get(), GetManager()->GetActiveDrawingFeature(), 1);
        document->EndUndoOperation();
    }
    if (id == kNoRecord) {
        // The chain is broken: the next line starts afresh.
        ClearPoint(kStartPoint);
        ClearPoint(kEndPoint);
        return kExecuteRejected;
    }
    // After a line from (0,0) to (10,0) the start becomes (10,0) and the end is empty; picking
    // (10,0) again is then caught by the tolerance test above.
    startItem->SetValue(end);
    RefreshRowOfItem(kStartPoint);
    ClearPoint(kEndPoint);
    return kExecuteDone;
}

void PolylineIndividual2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                              unsigned) {
    PointParameterItem startValue;
    PointParameterItem endValue;
    TqGePnt2d start;
    TqGePnt2d end;
    if (!GetParameterValueById(kStartPoint, startValue) || !startValue.GetValue(start) ||
        !GetParameterValueById(kEndPoint, endValue) || !endValue.GetValue(end)) {
        return;
    }
    std::unique_ptr<Line2dFeature> line = FeatureCreator::CreateLineFeature(start, end);
    if (line == nullptr) {
        return;
    }
    ApplyCurrentAttributes(*line);
    DrawRubberbandFeature(*line);
}

}  // namespace QK2Command
