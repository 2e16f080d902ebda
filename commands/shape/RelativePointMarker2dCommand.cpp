/*
 * Places a point marker at a position given from a base point: by x and y offsets, by a distance
 * toward another point, or by a distance and an angle. The base, the first value and the second
 * value take three rows. The choice in row 1 decides what row 2 must hold, and CanChangeItem
 * replaces row 2 to match, which CurrentMode relies on when it names the mode. Execute and
 * DrawPreview collect the values in their own ways but both build through CreateMarker, so the
 * preview and the stored marker agree.
 */
#include "commands/shape/RelativePointMarker2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/shape/PointMarkerFinish.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsBasePoint = 10728,
    kIdsBasePointHelp = 10505,
    kIdsOffsetX = 10769,
    kIdsOffsetXHelp = 11121,
    kIdsDistance = 10714,
    kIdsDistanceHelp = 11122,
    kIdsOffsetY = 10770,
    kIdsOffsetYHelp = 11123,
    kIdsDirectionPoint = 10726,
    kIdsDirectionPointHelp = 11124,
    kIdsAngle = 10707,
    kIdsAngleHelp = 11125,
};

using Self = RelativePointMarker2dCommand;

std::unique_ptr<CommandParameter> OffsetYParameter() {
    LengthParameterItem offset;
    return CommandBase::MakeSingleItemParameter(offset, Self::kOffsetY, kIdsOffsetY,
                                                kIdsOffsetYHelp);
}

// The point comes before the angle, and CanChangeItem links the base point to kDirectionPoint
// right after adding this row, so the order and that link belong together.
std::unique_ptr<CommandParameter> DirectionParameter() {
    auto direction = std::make_unique<CommandParameter>();
    PointParameterItem toward;
    toward.SetBasePointItemId(Self::kBasePoint);
    CommandBase::AddAlternative(*direction, toward, Self::kDirectionPoint, kIdsDirectionPoint,
                                kIdsDirectionPointHelp);
    AngleParameterItem angle;
    CommandBase::AddAlternative(*direction, angle, Self::kAngle, kIdsAngle, kIdsAngleHelp);
    return direction;
}

}  // namespace

void RelativePointMarker2dCommand::CreateParameters() {
    PointParameterItem base;
    AddSingleItemParameter(base, kBasePoint, kIdsBasePoint, kIdsBasePointHelp);
    auto first = std::make_unique<CommandParameter>();
    LengthParameterItem offset;
    AddAlternative(*first, offset, kOffsetX, kIdsOffsetX, kIdsOffsetXHelp);
    LengthParameterItem distance;
    AddAlternative(*first, distance, kDistance, kIdsDistance, kIdsDistanceHelp);
    AddParameterRow(std::move(first));
    AddParameterRow(OffsetYParameter());
}

// Sets which item the base point itself takes as its base point. The link makes sense only while
// the direction point is in use, so a change of alternative sets or drops it.
void RelativePointMarker2dCommand::SetBasePointFollower(std::uint16_t id) {
    if (ParameterItemBase* base = FindItemById(kBasePoint)) {
        base->SetBasePointItemId(id);
    }
}

bool RelativePointMarker2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (parameterIndex < 0 || parameterIndex >= GetParameterCount()) {
        return false;
    }
    const CommandParameter* parameter = GetParameter(parameterIndex);
    const ParameterItemBase* target = parameter->GetItem(alternative);
    if (target == nullptr || alternative == parameter->GetCurrentItemIndex()) {
        return false;
    }
    // Branches on the item id alone, since each id occurs in only one row.
    switch (target->GetId()) {
        case kDistance:
            // Row 2 is the last row, so the row added next takes over its index.
            RemoveParameterRow(2);
            AddParameterRow(DirectionParameter());
            SetBasePointFollower(kDirectionPoint);
            break;
        case kOffsetX:
            RemoveParameterRow(2);
            AddParameterRow(OffsetYParameter());
            SetBasePointFollower(kNoBasePointItem);
            break;
        case kAngle:
            SetBasePointFollower(kNoBasePointItem);
            break;
        case kDirectionPoint:
            SetBasePointFollower(kDirectionPoint);
            break;
        default:
            break;
    }
    return true;
}

// Needs three rows, which both callers check first. With the x offset current in row 1 there is no
// need to look at row 2; otherwise anything but the angle counts as the direction point.
int RelativePointMarker2dCommand::CurrentMode() const {
    if (GetCurrentItemId(1) == kOffsetX) {
        return kOffsets;
    }
    return GetCurrentItemId(2) == kAngle ? kDistanceAngle : kDistanceToward;
}

// The meaning of first and second depends on mode: x and y offset, or distance and angle. With
// kDistanceToward only first and toward count, and the other modes ignore toward. Returns null
// when no marker could be made.
std::unique_ptr<PointMarker2dFeature> RelativePointMarker2dCommand::CreateMarker(
    const TqGePnt2d& base, int mode, double first, double second, const TqGePnt2d& toward) const {
    std::unique_ptr<PointMarker2dFeature> marker;
    switch (mode) {
        case kOffsets:
            marker = std::make_unique<PointMarker2dFeature>();
            // Base (10,5) with offsets 3 and -2 gives (13,3). A result of 0 from SetPoint means
            // the point was not taken.
            if (marker->SetPoint(TqGePnt2d(base.X() + first, base.Y() + second)) == 0) {
                return nullptr;
            }
            break;
        case kDistanceAngle:
            marker = FeatureCreator::CreateRelativePointMarkerFeature(base, first, second);
            break;
        case kDistanceToward:
            marker = FeatureCreator::CreateRelativePointMarkerFeature(base, first, toward);
            break;
        default:
            return nullptr;
    }
    return marker != nullptr ? PointMarkerFinish::Finish(*this, *marker) : nullptr;
}

int RelativePointMarker2dCommand::Execute(int) {
    if (GetParameterCount() < 3 || IsParameterEmpty(0) || IsParameterEmpty(1) ||
        IsParameterEmpty(2)) {
        return kExecuteMoreInput;
    }
    TqGePnt2d base;
    double first = 0.0;
    double second = 0.0;
    TqGePnt2d toward;
    const auto* firstItem = dynamic_cast<const DoubleParameterItem*>(GetCurrentItem(1));
    if (!GetItemPoint(GetCurrentItem(0), base, 1) || firstItem == nullptr ||
        !firstItem->GetValue(first)) {
        return kExecuteMoreInput;
    }
    const ParameterItemBase* secondItem = GetCurrentItem(2);
    // Only one of toward and second is filled; the other keeps its initial value, which
    // CreateMarker doesn't use in that mode.
    if (secondItem->GetId() == kDirectionPoint) {
        if (!GetItemPoint(secondItem, toward, 1)) {
            return kExecuteMoreInput;
        }
    } else {
        const auto* value = dynamic_cast<const DoubleParameterItem*>(secondItem);
        if (value == nullptr || !value->GetValue(second)) {
            return kExecuteMoreInput;
        }
    }
    const std::unique_ptr<PointMarker2dFeature> marker =
        CreateMarker(base, CurrentMode(), first, second, toward);
    Draw2dDocument* document = GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    // Leaves before the undo operation is opened, so no begin is left without its end.
    if (marker == nullptr || document == nullptr) {
        return kExecuteDoneRestart;
    }
    document->BeginUndoOperation();
    const RecordId id =
        document->AddFeature(marker.get(), GetManager()->GetActiveDrawingFeature(), 1);
    document->EndUndoOperation();
    return id != kNoRecord ? kExecuteDone : kExecuteDoneRestart;
}

void RelativePointMarker2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                               unsigned) {
    if (GetParameterCount() < 3) {
        return;
    }
    PointParameterItem baseValue;
    // One length item serves the x offset and the distance, as both alternatives of row 1 are
    // lengths.
    LengthParameterItem firstValue;
    TqGePnt2d base;
    double first = 0.0;
    if (!GetParameterValue(0, baseValue) || !GetItemPoint(&baseValue, base, 1) ||
        !GetParameterValue(1, firstValue) || !firstValue.GetValue(first)) {
        return;
    }
    // The mode must be known before row 2 is read, because the local item has to be of the kind
    // that row holds: point, angle or length.
    const int mode = CurrentMode();
    double second = 0.0;
    TqGePnt2d toward;
    if (mode == kDistanceToward) {
        PointParameterItem towardValue;
        if (!GetParameterValue(2, towardValue) || !GetItemPoint(&towardValue, toward, 1)) {
            return;
        }
    } else if (mode == kDistanceAngle) {
        AngleParameterItem angle;
        if (!GetParameterValue(2, angle) || !angle.GetValue(second)) {
            return;
        }
    } else {
        LengthParameterItem offset;
        if (!GetParameterValue(2, offset) || !offset.GetValue(second)) {
            return;
        }
    }
    if (const std::unique_ptr<PointMarker2dFeature> marker =
            CreateMarker(base, mode, first, second, toward)) {
        DrawRubberbandFeature(*marker);
    }
}

}  // namespace QK2Command
