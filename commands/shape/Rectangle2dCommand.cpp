/*
 * Builds a rectangle as a polyline in one of two modes, chosen by the alternative current in row
 * 0. Corner mode has two rows and size mode has five, and CanChangeItem swaps the rows after row 0
 * when the mode changes, so the Execute helpers find the items they look for. Execute lets the
 * helper of the current mode check the input and build the shape, then passes it to
 * AddShapeFeature. DrawPreview uses the same creators with the values known so far, and draws
 * nothing until a full set is there.
 */
#include "commands/shape/Rectangle2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/LoadResString.h"

#include <cmath>

namespace QK2Command {

namespace {

// The first two are refusal texts for RefuseInput, and kIdsReferenceOptions fills the reference
// list; the others are item names and help texts.
enum StringId : unsigned {
    kIdsNoArea = 50029,
    kIdsLengthNotPositive = 50024,
    kIdsFirstCorner = 10739,
    kIdsFirstCornerHelp = 11111,
    kIdsFirstLength = 10759,
    kIdsFirstLengthHelp = 11112,
    kIdsOppositeCorner = 10740,
    kIdsOppositeCornerHelp = 11113,
    kIdsSecondLength = 10760,
    kIdsSecondLengthHelp = 11114,
    kIdsAngle = 10707,
    kIdsAngleHelp = 11115,
    kIdsReference = 10741,
    kIdsReferenceHelp = 11116,
    kIdsReferenceOptions = 10838,
    kIdsPlacementPoint = 10729,
    kIdsPlacementPointHelp = 10507,
};

constexpr double kPointTolerance = 1e-7;
// The centre of the rectangle.
constexpr int kDefaultReference = 4;
// Rows in size mode: first length, second length, angle, reference and placement point.
// CanChangeItem counts down from this number, so it must change together with AddSizeParameters.
constexpr int kSizeModeParameterCount = 5;

// Serves lengths and angles alike through their common base; a null item or one of another kind
// fails the cast and gives false.
bool GetNumber(const ParameterItemBase* item, double& value) {
    const auto* number = dynamic_cast<const DoubleParameterItem*>(item);
    return number != nullptr && number->GetValue(value);
}

bool GetPoint(const ParameterItemBase* item, TqGePnt2d& point) {
    const auto* value = dynamic_cast<const PointParameterItem*>(item);
    return value != nullptr && value->GetValue(point);
}

// Corners that share an x or a y span no rectangle.
bool SpanRectangle(const TqGePnt2d& corner1, const TqGePnt2d& corner2) {
    // Both differences must exceed the tolerance: (0,0) and (10,5) pass, while (0,0) and (10,0)
    // fail on y.
    return std::fabs(corner2.X() - corner1.X()) > kPointTolerance &&
           std::fabs(corner2.Y() - corner1.Y()) > kPointTolerance;
}

}  // namespace

void Rectangle2dCommand::CreateParameters() {
    // Row 0 carries the first input of both modes as alternatives. The corner row added at the end
    // belongs to the corner alternative, which comes first.
    PointParameterItem corner;
    auto first =
        MakeSingleItemParameter(corner, kFirstCorner, kIdsFirstCorner, kIdsFirstCornerHelp);
    LengthParameterItem length;
    length.SetKeepMode(kKeepWhileRunning);
    length.SetId(kFirstLength);
    length.SetName(kIdsFirstLength);
    length.SetDescription(LoadResString(kIdsFirstLengthHelp));
    first->AddItem(&length);
    AddParameterRow(std::move(first));
    AddCornerParameter();
}

void Rectangle2dCommand::AddCornerParameter() {
    PointParameterItem corner;
    AddParameterRow(MakeSingleItemParameter(corner, kOppositeCorner, kIdsOppositeCorner,
                                            kIdsOppositeCornerHelp));
}

void Rectangle2dCommand::AddSizeParameters() {
    LengthParameterItem length;
    length.SetKeepMode(kKeepWhileRunning);
    AddParameterRow(
        MakeSingleItemParameter(length, kSecondLength, kIdsSecondLength, kIdsSecondLengthHelp));
    AngleParameterItem angle;
    angle.SetKeepMode(kKeepWhileRunning);
    // Gives the angle a value from the start, since ExecuteBySize goes on asking for input while
    // one of these rows has none.
    angle.SetDefaultValue(0.0);
    angle.SetValue(0.0);
    AddParameterRow(MakeSingleItemParameter(angle, kAngle, kIdsAngle, kIdsAngleHelp));
    ListParameterItem reference;
    reference.SetOptionsFromResource(kIdsReferenceOptions);
    reference.SetSelectedIndex(kDefaultReference);
    reference.SetDefaultIndex(kDefaultReference);
    // ExecuteBySize can't build without a selected index, so the list must not be emptied.
    reference.SetClearable(false);
    reference.SetKeepMode(kKeepAlways);
    AddParameterRow(
        MakeSingleItemParameter(reference, kReference, kIdsReference, kIdsReferenceHelp));
    PointParameterItem point;
    AddParameterRow(MakeSingleItemParameter(point, kPlacementPoint, kIdsPlacementPoint,
                                            kIdsPlacementPointHelp));
}

bool Rectangle2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    // In size mode this is the reference list, where a new choice changes no other row. Apart from
    // it, only row 0 has alternatives to switch.
    if (parameterIndex == 3) {
        return true;
    }
    if (parameterIndex != 0 || GetParameterCount() == 0) {
        return false;
    }
    CommandParameter* mode = GetParameter(0);
    if (alternative < 0 || alternative >= mode->GetItemCount() ||
        alternative == mode->GetCurrentItemIndex()) {
        return false;
    }
    const int wanted = mode->GetItem(alternative)->GetId();
    // Row 0 still has its old alternative current at this point, so the pair of ids tells the
    // direction of the change. Corner mode has only row 1 to remove.
    if (wanted == kFirstLength && GetCurrentItemId(0) == kFirstCorner) {
        RemoveParameterRow(1);
        AddSizeParameters();
    } else if (wanted == kFirstCorner && GetCurrentItemId(0) == kFirstLength) {
        // Goes from row 4 down to row 1, because removing a lower row first would shift the ones
        // still to be removed. Row 0 stays, as it holds the choice.
        for (int index = kSizeModeParameterCount - 1; index >= 1; --index) {
            RemoveParameterRow(index);
        }
        AddCornerParameter();
    }
    return true;
}

// Fills rectangle only on the way to kExecuteDone; while a corner is lacking it asks for more
// input.
int Rectangle2dCommand::ExecuteByCorners(std::unique_ptr<Polyline2dFeature>& rectangle) const {
    const ParameterItemBase* firstItem = FindItemById(kFirstCorner);
    const ParameterItemBase* oppositeItem = FindItemById(kOppositeCorner);
    TqGePnt2d first;
    TqGePnt2d opposite;
    if (!GetItemPoint(firstItem, first, 1) || !GetItemPoint(oppositeItem, opposite, 1)) {
        return kExecuteMoreInput;
    }
    // A corner level with the first is refused like a coincident one, so
    // the first corner stays for another try.
    if (first.IsEqual(opposite, kPointTolerance) || !SpanRectangle(first, opposite)) {
        return RefuseInput(kIdsNoArea);
    }
    rectangle = FeatureCreator::CreatePolylineFeature(first, opposite);
    return kExecuteDone;
}

// Checks the lengths in row order and before the later rows are needed, so a length of 0 or -5 can
// be refused as soon as it is entered instead of after the placement point.
int Rectangle2dCommand::ExecuteBySize(std::unique_ptr<Polyline2dFeature>& rectangle) const {
    const ParameterItemBase* firstItem = FindItemById(kFirstLength);
    double first = 0.0;
    if (firstItem == nullptr || firstItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    if (!GetNumber(firstItem, first)) {
        return kExecuteRejected;
    }
    // Written as a negated comparison so that NaN is refused too; first <= 0.0 would let it
    // through.
    if (!(first > 0.0)) {
        return RefuseInput(kIdsLengthNotPositive);
    }
    const ParameterItemBase* secondItem = GetParameterCount() > 1 ? GetCurrentItem(1) : nullptr;
    double second = 0.0;
    if (secondItem == nullptr || secondItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    if (!GetNumber(secondItem, second)) {
        return kExecuteRejected;
    }
    if (!(second > 0.0)) {
        return RefuseInput(kIdsLengthNotPositive);
    }
    double angle = 0.0;
    int reference = -1;
    TqGePnt2d point;
    const auto* list = dynamic_cast<const ListParameterItem*>(FindItemById(kReference));
    if (!GetNumber(FindItemById(kAngle), angle) || list == nullptr ||
        !list->GetSelectedIndex(reference) || !GetPoint(FindItemById(kPlacementPoint), point)) {
        return kExecuteMoreInput;
    }
    rectangle =
        FeatureCreator::CreateRectanglePolylineFeature(first, second, angle, reference, point);
    return kExecuteDone;
}

int Rectangle2dCommand::Execute(int) {
    if (GetParameterCount() == 0) {
        return kExecuteDoneRestart;
    }
    std::unique_ptr<Polyline2dFeature> rectangle;
    int result = kExecuteDoneRestart;
    switch (GetCurrentItemId(0)) {
        case kFirstCorner:
            result = ExecuteByCorners(rectangle);
            break;
        case kFirstLength:
            result = ExecuteBySize(rectangle);
            break;
        default:
            break;
    }
    // Refusals and requests for more input go straight back. kExecuteDone from a helper means only
    // that the input was accepted, and AddShapeFeature gives the final answer.
    if (result != kExecuteDone) {
        return result;
    }
    return AddShapeFeature(std::move(rectangle), kExecuteDoneRestart);
}

void Rectangle2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    if (GetParameterCount() == 0) {
        return;
    }
    std::unique_ptr<Polyline2dFeature> rectangle;
    if (GetCurrentItemId(0) == kFirstCorner) {
        PointParameterItem firstValue;
        PointParameterItem oppositeValue;
        TqGePnt2d first;
        TqGePnt2d opposite;
        if (!GetParameterValueById(kFirstCorner, firstValue) || !firstValue.GetValue(first) ||
            !GetParameterValueById(kOppositeCorner, oppositeValue) ||
            !oppositeValue.GetValue(opposite) || first.IsEqual(opposite, kPointTolerance)) {
            return;
        }
        rectangle = FeatureCreator::CreatePolylineFeature(first, opposite);
    } else if (GetCurrentItemId(0) == kFirstLength) {
        LengthParameterItem firstValue;
        LengthParameterItem secondValue;
        AngleParameterItem angleValue;
        ListParameterItem referenceValue;
        PointParameterItem pointValue;
        double first = 0.0;
        double second = 0.0;
        double angle = 0.0;
        int reference = -1;
        TqGePnt2d point;
        // The chain stops at the first value that is lacking, so the creator is called only with
        // all five set.
        if (!GetParameterValueById(kFirstLength, firstValue) || !firstValue.GetValue(first) ||
            !GetParameterValueById(kSecondLength, secondValue) || !secondValue.GetValue(second) ||
            !GetParameterValueById(kAngle, angleValue) || !angleValue.GetValue(angle) ||
            !GetParameterValueById(kReference, referenceValue) ||
            !referenceValue.GetSelectedIndex(reference) ||
            !GetParameterValueById(kPlacementPoint, pointValue) || !pointValue.GetValue(point)) {
            return;
        }
        rectangle =
            FeatureCreator::CreateRectanglePolylineFeature(first, second, angle, reference, point);
    }
    // Still null when row 0 has neither alternative current, and also when a creator returned
    // nothing.
    if (rectangle == nullptr) {
        return;
    }
    ApplyCurrentAttributes(*rectangle);
    DrawRubberbandFeature(*rectangle);
}

}  // namespace QK2Command
