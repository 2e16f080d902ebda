/*
 * Computes a point by adding an x and a y offset to a base point. CreateParameters sets up the
 * three inputs, and both calculation methods read them back by the same ids and hand the sum to
 * WritePoint. CalculateValue reports success as a bool, while Execute answers with a modifier
 * status that can ask for more input.
 */
#include "commands/framework/RelativePointParameterModifier.h"

#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsName = 10855,
    kIdsBasePoint = 10728,
    kIdsOffsetX = 10769,
    kIdsOffsetY = 10770,
};

enum ItemId : std::uint16_t {
    kBasePoint = 0,
    kOffsetX = 1,
    kOffsetY = 2,
};

}  // namespace

RelativePointParameterModifier::RelativePointParameterModifier(CommandManager* manager,
                                                               CommandBase* command, int ownerIndex)
    : PointParameterModifierBase(manager, command, ownerIndex, kModifierRelativePoint, kIdsName) {}

void RelativePointParameterModifier::CreateParameters() {
    AddPointItem(kBasePoint, kIdsBasePoint, kNoBasePointItem);
    // CalculateValue and Execute cast the items at these two ids to LengthParameterItem without a
    // check, so the type and ids used here must match theirs.
    for (const auto& [id, nameId] : {std::pair{kOffsetX, kIdsOffsetX}, {kOffsetY, kIdsOffsetY}}) {
        LengthParameterItem offset;
        offset.SetId(id);
        offset.SetName(nameId);
        offset.SetHistoryEnabled(true);
        AddItem(offset);
    }
}

// Fails without writing target unless the base point and both offsets hold values. Base (10, 20)
// with offsets 5 and -3 gives (15, 17).
bool RelativePointParameterModifier::CalculateValue(ParameterItemBase& target) {
    PointParameterItem base;
    TqGePnt2d point;
    double dx = 0.0;
    double dy = 0.0;
    if (!GetItemValue(kBasePoint, base) || !base.GetValue(point) ||
        !static_cast<const LengthParameterItem*>(GetItemAt(kOffsetX))->GetValue(dx) ||
        !static_cast<const LengthParameterItem*>(GetItemAt(kOffsetY))->GetValue(dy)) {
        return false;
    }
    return WritePoint(target, TqGePnt2d(point.X() + dx, point.Y() + dy)) == kModifierDone;
}

// The index is ignored: each call reads all three inputs again and returns kModifierMoreInput
// until every one is there.
int RelativePointParameterModifier::Execute(int, ParameterItemBase& target) {
    TqGePnt2d point;
    double dx = 0.0;
    double dy = 0.0;
    if (!GetGivenPoint(kBasePoint, point) ||
        !static_cast<const LengthParameterItem*>(GetItemAt(kOffsetX))->GetValue(dx) ||
        !static_cast<const LengthParameterItem*>(GetItemAt(kOffsetY))->GetValue(dy)) {
        return kModifierMoreInput;
    }
    return WritePoint(target, TqGePnt2d(point.X() + dx, point.Y() + dy));
}

}  // namespace QK2Command
