/*
 * Builds a curve parallel to a picked one and adds it to the active drawing. The command works
 * with a curve row, an offset row that holds either a distance or a through point, and a side
 * point row that exists only beside a distance. CanChangeItem adds or removes that last row when
 * the user switches the alternative. MakeOffset does the geometry for both Execute and
 * DrawPreview, and its result code tells Execute whether to wait, reject or end.
 */
#include "commands/modify/Offset2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsCurve = 10715,
    kIdsCurveHelp = 11080,
    kIdsDistance = 10758,
    kIdsDistanceHelp = 11081,
    kIdsThroughPoint = 10722,
    kIdsThroughPointHelp = 11082,
    kIdsSidePoint = 10726,
    kIdsSidePointHelp = 11083,
    kIdsCannotOffset = 50023,
};

// The curve kinds with the filter's group and component bits.
constexpr std::uint32_t kCurveMask = 0x1800DFE;

// Shared by CreateParameters and CanChangeItem, so the row comes back the same after the user has
// switched to the through point and returned to the distance.
std::unique_ptr<CommandParameter> SidePointParameter() {
    PointParameterItem side;
    return CommandBase::MakeSingleItemParameter(side, Offset2dCommand::kSidePoint, kIdsSidePoint,
                                                kIdsSidePointHelp);
}

}  // namespace

Offset2dCommand::Offset2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

int Offset2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 1, SelectionTests::kCurveKinds) ? 1 : 0;
}

void Offset2dCommand::CreateParameters() {
    FeatureParameterItem curve;
    curve.SetFeatureTypeMask(kCurveMask);
    curve.SetFromPreselection(true);
    curve.SetPickOption(true);
    AddParameterRow(MakeSingleItemParameter(curve, kCurve, kIdsCurve, kIdsCurveHelp));

    // One row with two alternatives. It has to stay at index 1 with the side point at index 2,
    // because CanChangeItem uses both numbers and MakeOffset reads the current alternative from
    // row 1.
    auto offset = std::make_unique<CommandParameter>();
    LengthParameterItem distance;
    distance.SetKeepMode(kKeepWhileRunning);
    AddAlternative(*offset, distance, kDistance, kIdsDistance, kIdsDistanceHelp);
    PointParameterItem through;
    AddAlternative(*offset, through, kThroughPoint, kIdsThroughPoint, kIdsThroughPointHelp);
    AddParameterRow(std::move(offset));

    AddParameterRow(SidePointParameter());
}

bool Offset2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (parameterIndex != 1 || GetParameter(1)->GetCurrentItemIndex() == alternative) {
        return false;
    }
    // The row still holds the alternative being left, as a switch to the same one was turned away
    // above. Leaving the distance therefore drops the side point at index 2; leaving the through
    // point appends it there again, behind the two remaining rows.
    if (GetCurrentItemId(1) == kDistance) {
        RemoveParameterRow(2);
    } else {
        AddParameterRow(SidePointParameter());
    }
    return true;
}

// Checks the inputs in turn and sets result to the reason for a null return: kExecuteMoreInput
// while an item is missing, kExecuteRejected for a curve that cannot be converted, kExecuteEnd
// when the creator yields no offset. The new feature is not added to the document here.
std::unique_ptr<Feature2dBase> Offset2dCommand::MakeOffset(bool live, int& result) const {
    result = kExecuteMoreInput;
    const auto* curveItem = dynamic_cast<const FeatureParameterItem*>(FindItemById(kCurve));
    FeatureLayout picked;
    if (curveItem == nullptr || !curveItem->GetFeature(picked)) {
        return nullptr;
    }
    const bool byDistance = GetCurrentItemId(1) == kDistance;
    // In a preview the point may come from the cursor; in Execute only a stored, filled item
    // counts. Copying into a local item lets both ways end in the same GetItemPoint call below.
    const auto read = [&](int id, PointParameterItem& point) {
        if (live) {
            return GetParameterValueById(id, point) && !point.IsEmpty();
        }
        const ParameterItemBase* item = FindItemById(id);
        if (item == nullptr || item->IsEmpty()) {
            return false;
        }
        point.Copy(*item);
        return true;
    };
    double distance = 0.0;
    PointParameterItem pointItem;
    TqGePnt2d point;
    if (byDistance) {
        // The distance is taken from its stored item even in a preview, so nothing is drawn until
        // that item has a value.
        const auto* distanceItem =
            dynamic_cast<const LengthParameterItem*>(FindItemById(kDistance));
        if (distanceItem == nullptr || distanceItem->IsEmpty() ||
            !distanceItem->GetValue(distance) || !read(kSidePoint, pointItem)) {
            return nullptr;
        }
    } else if (!read(kThroughPoint, pointItem)) {
        return nullptr;
    }
    if (!GetItemPoint(&pointItem, point, 1)) {
        return nullptr;
    }
    const std::unique_ptr<Feature2dBase> curve = ConvertPickedFeature(picked);
    if (curve == nullptr) {
        result = kExecuteRejected;
        return nullptr;
    }
    std::unique_ptr<Feature2dBase> offset =
        byDistance ? FeatureCreator::CreateOffsetFeature(curve.get(), distance, point)
                   : FeatureCreator::CreateOffsetFeature(curve.get(), point);
    if (offset == nullptr) {
        result = kExecuteEnd;
        return nullptr;
    }
    ApplyCurrentAttributes(*offset);
    result = kExecuteDone;
    return offset;
}

int Offset2dCommand::Execute(int /*parameterIndex*/) {
    int result = kExecuteMoreInput;
    std::unique_ptr<Feature2dBase> offset = MakeOffset(false, result);
    if (offset == nullptr) {
        if (result == kExecuteEnd) {
            // The command ends, so the reason stays in the status bar.
            RefuseInput(kIdsCannotOffset);
        }
        return result;
    }
    Draw2dDocument* document = GetManager()->GetDocument();
    document->BeginUndoOperation();
    const RecordId id =
        document->AddFeature(offset.get(), GetManager()->GetActiveDrawingFeature(), 1);
    document->EndUndoOperation();
    return id != kNoRecord ? kExecuteDone : kExecuteEnd;
}

void Offset2dCommand::DrawPreview(const QPoint& /*client*/, const TqGePnt2d& /*world*/,
                                  const TqGePnt2d& /*local*/, unsigned /*keyFlags*/) {
    int result = kExecuteMoreInput;
    if (std::unique_ptr<Feature2dBase> offset = MakeOffset(true, result)) {
        DrawRubberbandFeature(*offset);
    }
}

}  // namespace QK2Command
