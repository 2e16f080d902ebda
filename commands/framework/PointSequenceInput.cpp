/*
 * Supports commands whose input is a run of points. During entry, ReadFinishedPoints publishes the
 * points so far as snap candidates and asks for more; once the sequence is finished it hands them
 * over. DrawPreview separately builds a throwaway polyline from the live points and the cursor,
 * styled by ApplyPreviewStyle.
 */
#include "commands/framework/PointSequenceInput.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <cstdint>

namespace QK2Command::PointSequenceInput {

namespace {

constexpr double kPointTolerance = 1e-7;
constexpr int kSnapCandidate = 2;
constexpr std::int16_t kPreviewColorNo = 3;
constexpr std::int16_t kPreviewLineTypeNo = 1;
constexpr std::int16_t kPreviewLineWidthNo = 1;

}  // namespace

int ReadFinishedPoints(CommandBase& command, const PointArrayParameterItem& sequence,
                       TqArrayOfGePnt2d& points) {
    // Cleared before any return, so candidates from the previous call neither pile up nor outlive
    // the finished input.
    command.ClearTemporaryPoints();
    if (!sequence.GetPoints(points)) {
        return kExecuteMoreInput;
    }
    if (!sequence.IsFinished()) {
        for (const TqGePnt2d& point : points) {
            command.AddTemporaryPoint(kSnapCandidate, point);
        }
        return kExecuteMoreInput;
    }
    // The number of points is not checked here; a command that needs a minimum has to test it.
    return kExecuteDone;
}

// Without a manager or a document the layer of the shape is left as it was.
void ApplyPreviewStyle(const CommandBase& command, Feature2dBase& shape) {
    shape.SetColorNo(kPreviewColorNo);
    shape.SetLineTypeNo(kPreviewLineTypeNo);
    shape.SetLineWidthNo(kPreviewLineWidthNo);
    const Draw2dDocument* document =
        command.GetManager() != nullptr ? command.GetManager()->GetDocument() : nullptr;
    if (document != nullptr) {
        shape.SetLayerID(document->GetCurrentLayerID());
    }
}

int DrawPreview(CommandBase& command, int itemId, const TqGePnt2d& cursor, bool closed) {
    PointArrayParameterItem live;
    TqArrayOfGePnt2d points;
    if (!command.GetParameterValueById(itemId, live) || !live.GetPoints(points) ||
        points.IsEmpty()) {
        return 0;
    }
    // A cursor resting on the last point would add a zero-length segment, so it is skipped.
    if (!points.Last().IsEqual(cursor, kPointTolerance)) {
        points.Add(cursor);
    }
    // Closing comes after the cursor is added: points A, B with cursor C give A, B, C, A.
    if (closed) {
        points.Add(points.First());
    }
    Polyline2dFeature path;
    if (!path.SetPointArray(points)) {
        return 0;
    }
    ApplyPreviewStyle(command, path);
    return command.DrawRubberbandFeature(path);
}

}  // namespace QK2Command::PointSequenceInput
