/*
 * Derives an angle from the direction between two picked points and writes it into the parameter
 * item the modifier feeds. CalculateValue and DrawTemporary use the live points for the running
 * value and the rubber line, while Execute waits for both points to be given and then reports
 * whether the value could be written.
 */
#include "commands/framework/AngleOf2PointParameterModifier.h"

#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/tools/MeasureTool.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsName = 10851,
    kIdsFirstPoint = 10720,
    kIdsSecondPoint = 10721,
};

enum ItemId : std::uint16_t {
    kFirstPoint = 0,
    kSecondPoint = 1,
};

}  // namespace

AngleOf2PointParameterModifier::AngleOf2PointParameterModifier(CommandManager* manager,
                                                               CommandBase* command, int ownerIndex)
    : AngleParameterModifierBase(manager, command, ownerIndex, kModifierAngleOf2Point, kIdsName) {}

void AngleOf2PointParameterModifier::CreateParameters() {
    // Each point names the other as its base point, so either of them can be given first.
    AddPointItem(kFirstPoint, kIdsFirstPoint, kSecondPoint);
    AddPointItem(kSecondPoint, kIdsSecondPoint, kFirstPoint);
}

// Returns false, leaving the target unwritten, when a live point is lacking or the two lie within
// kPointItemTolerance of each other.
bool AngleOf2PointParameterModifier::CalculateValue(ParameterItemBase& target) {
    TqGePnt2d p1;
    TqGePnt2d p2;
    // Coinciding points have no direction.
    return GetLivePoints(kFirstPoint, kSecondPoint, p1, p2) &&
           !p1.IsEqual(p2, kPointItemTolerance) &&
           WriteNumber(target, ZeroIfTiny(MeasureTool::GetAngle(p1, p2)));
}

// The order of the arguments matters: the angle is taken from the first point to the second, and
// swapping them would reverse the direction.
int AngleOf2PointParameterModifier::Execute(int, ParameterItemBase& target) {
    TqGePnt2d p1;
    TqGePnt2d p2;
    if (!GetGivenPoint(kFirstPoint, p1) || !GetGivenPoint(kSecondPoint, p2)) {
        return kModifierMoreInput;
    }
    return WriteNumber(target, ZeroIfTiny(MeasureTool::GetAngle(p1, p2))) ? kModifierDone
                                                                          : kModifierNotConvertible;
}

void AngleOf2PointParameterModifier::DrawTemporary(const QPoint&, const TqGePnt2d&,
                                                   const TqGePnt2d&, unsigned) {
    TqGePnt2d p1;
    TqGePnt2d p2;
    if (GetLivePoints(kFirstPoint, kSecondPoint, p1, p2)) {
        DrawLocalRubberLine(p1, p2);
    }
}

}  // namespace QK2Command
