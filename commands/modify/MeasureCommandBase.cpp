/*
 * Provides the steps that measuring commands share, from reading input to showing the result. The
 * methods that read for a measurement look an item up by id and answer with an execute code the
 * caller can return as it is: more input while the item is missing or empty, rejected when its
 * value cannot be used, done when the outputs are filled. Previews read through GetLivePoint
 * instead, and ReadSinglePick serves a pick that is already in the selection. ShowResult comes
 * last and adds the document's formats to the measured values.
 */
#include "commands/modify/MeasureCommandBase.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/MeasureResult.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/PointSequenceInput.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"

#include <cstdint>

namespace QK2Command {

namespace {

constexpr double kPointTolerance = 1e-7;

}  // namespace

bool MeasureCommandBase::IsReadyToMeasure(int parameterIndex) const {
    const CommandManager* manager = GetManager();
    return manager != nullptr && manager->GetView() != nullptr &&
           manager->GetDocument() != nullptr && !IsParameterEmpty(parameterIndex);
}

// Naming the current alternative gives false, and so does an index below 0 or past the last item.
// After a true answer the caller can pass alternative on to GetItem.
bool MeasureCommandBase::IsOtherAlternative(int parameterIndex, int alternative) const {
    const CommandParameter* parameter = GetParameter(parameterIndex);
    return alternative != parameter->GetCurrentItemIndex() && alternative >= 0 &&
           alternative < parameter->GetItemCount();
}

int MeasureCommandBase::ReadPoint(int id, TqGePnt2d& point) const {
    const auto* item = dynamic_cast<const PointParameterItem*>(FindItemById(id));
    if (item == nullptr || item->IsEmpty()) {
        return kExecuteMoreInput;
    }
    return item->GetValue(point) ? kExecuteDone : kExecuteRejected;
}

int MeasureCommandBase::ReadPickedFeature(int id, FeatureLayout& layout,
                                          std::unique_ptr<Feature2dBase>& local,
                                          TqGePnt2d& worldPick) const {
    const auto* item = dynamic_cast<const FeatureParameterItem*>(FindItemById(id));
    if (item == nullptr || item->IsEmpty()) {
        return kExecuteMoreInput;
    }
    if (!item->GetFeatureAndPickPoint(layout, worldPick)) {
        return kExecuteRejected;
    }
    // Measured as the active view's layout shows it.
    local = ConvertPickedFeature(layout);
    return local != nullptr ? kExecuteDone : kExecuteRejected;
}

FeatureParameterItem* MeasureCommandBase::ReadSinglePick(Draw2dDocument* document, int id,
                                                         FeatureLayout& feature,
                                                         TqGePnt2d& pickPoint) const {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    auto* item = dynamic_cast<FeatureParameterItem*>(FindItemById(id));
    // The mode of group 0 is asked for only once the group count is known to be 1, so the order of
    // these tests matters.
    if (selection == nullptr || item == nullptr || selection->GetSelectionGroupCount() != 1 ||
        selection->GetSelectionGroupSelectShapeMode(0) != SelectionManager::kShapePoint) {
        return nullptr;
    }
    // Read into locals first, so the caller's feature and pickPoint keep their values if the kind
    // is refused below.
    FeatureLayout picked;
    TqGePnt2d point;
    if (!SelectionTests::GetGroupFirstFeature(*selection, 0, picked, point)) {
        return nullptr;
    }
    const Feature2dBase* stored = document->GetFeature(picked.GetFeatureRecord());
    // A record the document cannot resolve is passed on as type -1, which leaves the decision to
    // the item's own test.
    if (!item->IsFeatureTypeAccepted(stored != nullptr ? stored->GetFeatureType() : -1)) {
        return nullptr;
    }
    feature = picked;
    pickPoint = point;
    return item;
}

bool MeasureCommandBase::GetLivePoint(int id, TqGePnt2d& point) const {
    PointParameterItem value;
    return GetParameterValueById(id, value) && value.GetValue(point);
}

std::unique_ptr<Line2dFeature> MeasureCommandBase::MakePreviewLine(int startId, int endId) const {
    TqGePnt2d start;
    TqGePnt2d end;
    if (!GetLivePoint(startId, start) || !GetLivePoint(endId, end) ||
        start.IsEqual(end, kPointTolerance)) {
        return nullptr;
    }
    std::unique_ptr<Line2dFeature> line = FeatureCreator::CreateLineFeature(start, end);
    if (line != nullptr) {
        PointSequenceInput::ApplyPreviewStyle(*this, *line);
    }
    return line;
}

// Takes the result by value, so filling in formats does not touch the caller's copy. Without a
// manager or document no dialog appears.
void MeasureCommandBase::ShowResult(MeasureResult result) const {
    const CommandManager* manager = GetManager();
    const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    // Only kAngle is singled out, so areas and coordinates take the length format and the distance
    // precision, just as lengths do.
    if (result.mode == MeasureResult::kAngle) {
        result.angleUnitFormat = document->GetAngleUnitFormatType();
        result.precision = static_cast<std::int16_t>(document->GetAnglePrecision());
    } else {
        result.lengthUnitFormat = document->GetLengthUnitFormatType();
        result.precision = static_cast<std::int16_t>(document->GetDistancePrecision());
    }
    manager->RunMeasureResultDialog(result);
}

}  // namespace QK2Command
