/*
 * Computes the point markers that divide the stretch between two points, then adds them to the
 * drawing or shows them as a rubber band. Execute and DrawPreview gather the same inputs and pass
 * them to CreateMarkers as one mode and one double, so preview and result come from the same
 * calculation. They differ in where the inputs come from: Execute needs all three rows filled,
 * whereas the preview asks GetParameterValue for the points and the pitch and draws nothing while
 * one is unavailable.
 */
#include "commands/shape/DivisionPointMarker2dCommand.h"

#include "commands/framework/CommandParameter.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/shape/PointMarkerFinish.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Feature2dList.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsStartPoint = 10720,
    kIdsStartPointHelp = 10702,
    kIdsEndPoint = 10721,
    kIdsEndPointHelp = 10703,
    kIdsCount = 10806,
    kIdsCountHelp = 10704,
    kIdsPitch = 10771,
    kIdsPitchHelp = 10705,
};

}  // namespace

void DivisionPointMarker2dCommand::CreateParameters() {
    PointParameterItem start;
    AddSingleItemParameter(start, kStartPoint, kIdsStartPoint, kIdsStartPointHelp);
    PointParameterItem end;
    AddSingleItemParameter(end, kEndPoint, kIdsEndPoint, kIdsEndPointHelp);
    // Count and pitch are alternatives of one row, so there are three rows for four item ids, and
    // row 2 has to be asked which of the two is current.
    auto division = std::make_unique<CommandParameter>();
    IntegerParameterItem count;
    count.SetValue(0);
    count.SetDefaultValue(0);
    AddAlternative(*division, count, kCount, kIdsCount, kIdsCountHelp);
    LengthParameterItem pitch;
    AddAlternative(*division, pitch, kPitch, kIdsPitch, kIdsPitchHelp);
    AddParameterRow(std::move(division));
}

bool DivisionPointMarker2dCommand::CreateMarkers(const TqGePnt2d& start, const TqGePnt2d& end,
                                                 int mode, double value,
                                                 Feature2dList& markers) const {
    // Finishing runs only after the creator has succeeded; on false from either step the callers
    // leave the list unused.
    return FeatureCreator::CreateDivisionPointMarkerFeature(start, end, mode, value, markers) &&
           PointMarkerFinish::FinishAll(*this, markers);
}

int DivisionPointMarker2dCommand::Execute(int) {
    if (GetParameterCount() < 3 || IsParameterEmpty(0) || IsParameterEmpty(1) ||
        IsParameterEmpty(2)) {
        return kExecuteMoreInput;
    }
    TqGePnt2d start;
    TqGePnt2d end;
    if (!GetItemPoint(GetCurrentItem(0), start, 1) || !GetItemPoint(GetCurrentItem(1), end, 1)) {
        return kExecuteMoreInput;
    }
    int mode = FeatureCreator::kDivideByCount;
    double value = 0.0;
    const ParameterItemBase* division = GetCurrentItem(2);
    if (division->GetId() == kCount) {
        int count = 0;
        if (!static_cast<const IntegerParameterItem*>(division)->GetValue(count)) {
            return kExecuteMoreInput;
        }
        // The count travels as a double: 4 parts reach CreateMarkers as 4.0, with the mode still
        // kDivideByCount.
        value = count;
    } else {
        // The row has just two alternatives, so an id other than kCount means the pitch, and the
        // cast below rests on that.
        mode = FeatureCreator::kDivideByPitch;
        if (!static_cast<const DoubleParameterItem*>(division)->GetValue(value)) {
            return kExecuteMoreInput;
        }
    }
    Feature2dList markers;
    // Inputs that divide nothing end in kExecuteDoneRestart, the same result as when no marker
    // could be added.
    if (!CreateMarkers(start, end, mode, value, markers) || markers.IsEmpty()) {
        return kExecuteDoneRestart;
    }
    return PointMarkerFinish::AddAll(*this, markers) > 0 ? kExecuteDone : kExecuteDoneRestart;
}

void DivisionPointMarker2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                               unsigned) {
    if (GetParameterCount() < 3) {
        return;
    }
    PointParameterItem startValue;
    PointParameterItem endValue;
    TqGePnt2d start;
    TqGePnt2d end;
    if (!GetParameterValue(0, startValue) || !GetItemPoint(&startValue, start, 1) ||
        !GetParameterValue(1, endValue) || !GetItemPoint(&endValue, end, 1)) {
        return;
    }
    int mode = FeatureCreator::kDivideByCount;
    double value = 0.0;
    if (GetCurrentItemId(2) == kCount) {
        // Unlike the points and the pitch, the count is read from the row's own item, so the
        // preview needs a count that the item already holds.
        const auto* count = dynamic_cast<const IntegerParameterItem*>(GetCurrentItem(2));
        int parts = 0;
        if (count == nullptr || !count->GetValue(parts)) {
            return;
        }
        value = parts;
    } else {
        LengthParameterItem pitch;
        if (!GetParameterValue(2, pitch) || !pitch.GetValue(value)) {
            return;
        }
        mode = FeatureCreator::kDivideByPitch;
    }
    Feature2dList markers;
    if (CreateMarkers(start, end, mode, value, markers) && !markers.IsEmpty()) {
        DrawRubberbandFeatureList(markers);
    }
}

}  // namespace QK2Command
