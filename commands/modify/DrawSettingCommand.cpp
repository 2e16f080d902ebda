/*
 * Fills a dialog value struct from the document's values, lets the dialog edit it in place, then
 * merges the result over a full copy of those values and stores that copy. The document is written
 * only after OK; a missing document or target, or another answer, ends the command before the undo
 * step opens.
 */
#include "commands/modify/DrawSettingCommand.h"

#include "commands/framework/CommandNotifyTarget.h"
#include "commands/modify/DocumentDialogTargets.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/MessageBox.h"

namespace QK2Command {

namespace {

// Both limits are inclusive. Angle precision 7 is passed to the dialog for the other angle formats
// but not for format 1, whose limit is 6.
constexpr int kMaxDrawSettingPrecision = 8;
constexpr int kMaxDrawSettingDmsPrecision = 6;
constexpr int kAngleFormatDegreeMinuteSecond = 1;

// A mode the dialog left unselected keeps the document's.
int ChosenOrKept(int chosen, int kept) {
    // Zero is a real choice, so only a negative value counts as unselected: chosen 0 over kept 2
    // gives 0, chosen -1 over kept 2 gives 2.
    return chosen >= 0 ? chosen : kept;
}

}  // namespace

int DrawSettingCommand::Execute(int) {
    Draw2dDocument* document = nullptr;
    CommandNotifyTarget* target = nullptr;
    if (!GetDocumentDialogTargets(*this, document, target)) {
        return kExecuteEnd;
    }
    const DocumentValues current = document->GetDocumentValues();
    CommandNotifyTarget::DrawSettingValues values;
    values.paperLinePitchDisplayMode = current.paperLinePitchDisplayMode;
    values.paperLineWidthDisplayMode = current.paperLineWidthDisplayMode;
    values.partLinePitchDisplayMode = current.partLinePitchDisplayMode;
    values.partLineWidthDisplayMode = current.partLineWidthDisplayMode;
    values.lineCapMode = current.lineCapMode;
    values.lineJoinMode = current.lineJoinMode;
    values.lengthUnitFormat = current.lengthUnitFormat;
    values.angleUnitFormat = current.angleUnitFormat;
    // A precision the dialog cannot show opens as 0.
    if (current.distancePrecision >= 0 && current.distancePrecision <= kMaxDrawSettingPrecision) {
        values.distPrecision = current.distancePrecision;
    }
    // The limit follows the format the document has when the dialog opens, not one picked in it
    // later.
    const int maxAnglePrecision = current.angleUnitFormat == kAngleFormatDegreeMinuteSecond
                                      ? kMaxDrawSettingDmsPrecision
                                      : kMaxDrawSettingPrecision;
    if (current.anglePrecision >= 0 && current.anglePrecision <= maxAnglePrecision) {
        values.anglePrecision = current.anglePrecision;
    }
    if (target->RunDrawSettingDialog(values) != platform::kIdOk) {
        return kExecuteEnd;
    }
    // Starting from the current values carries along whatever is not assigned below.
    DocumentValues chosen = current;
    chosen.paperLinePitchDisplayMode =
        ChosenOrKept(values.paperLinePitchDisplayMode, current.paperLinePitchDisplayMode);
    chosen.paperLineWidthDisplayMode =
        ChosenOrKept(values.paperLineWidthDisplayMode, current.paperLineWidthDisplayMode);
    chosen.partLinePitchDisplayMode =
        ChosenOrKept(values.partLinePitchDisplayMode, current.partLinePitchDisplayMode);
    chosen.partLineWidthDisplayMode =
        ChosenOrKept(values.partLineWidthDisplayMode, current.partLineWidthDisplayMode);
    chosen.lineCapMode = ChosenOrKept(values.lineCapMode, current.lineCapMode);
    chosen.lineJoinMode = ChosenOrKept(values.lineJoinMode, current.lineJoinMode);
    chosen.lengthUnitFormat = ChosenOrKept(values.lengthUnitFormat, current.lengthUnitFormat);
    chosen.distancePrecision = ChosenOrKept(values.distPrecision, current.distancePrecision);
    chosen.angleUnitFormat = ChosenOrKept(values.angleUnitFormat, current.angleUnitFormat);
    chosen.anglePrecision = ChosenOrKept(values.anglePrecision, current.anglePrecision);
    // All values in one change: set one by one, a new angle format could be
    // refused against the old precision.
    document->BeginUndoOperation();
    document->SetDocumentValues(chosen);
    document->EndUndoOperation();
    // Nothing compares the chosen values with the current ones, so OK leads here even when the
    // user altered nothing.
    document->UpdateAllFeatures(1);
    return kExecuteEnd;
}

}  // namespace QK2Command
