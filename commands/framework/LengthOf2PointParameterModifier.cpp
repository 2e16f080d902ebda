/*
 * Computes the distance between two points and writes it to a target item. CreateParameters sets
 * up the two point items under the ids that the other methods read them by. CalculateValue and
 * DrawTemporary work on live points, while Execute insists on given ones before it reports a
 * finished value.
 */
#include "commands/framework/LengthOf2PointParameterModifier.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsName = 10849,
    kIdsFirstPoint = 10720,
    kIdsSecondPoint = 10721,
};

enum ItemId : std::uint16_t {
    kFirstPoint = 0,
    kSecondPoint = 1,
};

}  // namespace

LengthOf2PointParameterModifier::LengthOf2PointParameterModifier(CommandManager* manager,
                                                                 CommandBase* command,
                                                                 int ownerIndex)
    : LengthParameterModifierBase(manager, command, ownerIndex, kModifierLengthOf2Point, kIdsName) {
}

void LengthOf2PointParameterModifier::CreateParameters() {
    AddPointItem(kFirstPoint, kIdsFirstPoint, kSecondPoint);
    AddPointItem(kSecondPoint, kIdsSecondPoint, kFirstPoint);
}

bool LengthOf2PointParameterModifier::CalculateValue(ParameterItemBase& target) {
    TqGePnt2d p1;
    TqGePnt2d p2;
    // The && means nothing is written to the target while the points are not available.
    return GetLivePoints(kFirstPoint, kSecondPoint, p1, p2) &&
           WriteNumber(target, ZeroIfTiny(p1.Distance(p2)));
}

// Asks for more input until both points are given, then writes the distance: (0, 0) and (3, 4)
// give 5. If WriteNumber fails, the result is kModifierNotConvertible.
int LengthOf2PointParameterModifier::Execute(int, ParameterItemBase& target) {
    TqGePnt2d p1;
    TqGePnt2d p2;
    if (!GetGivenPoint(kFirstPoint, p1) || !GetGivenPoint(kSecondPoint, p2)) {
        return kModifierMoreInput;
    }
    return WriteNumber(target, ZeroIfTiny(p1.Distance(p2))) ? kModifierDone
                                                            : kModifierNotConvertible;
}

void LengthOf2PointParameterModifier::DrawTemporary(const QPoint&, const TqGePnt2d&,
                                                    const TqGePnt2d&, unsigned) {
    TqGePnt2d p1;
    TqGePnt2d p2;
    if (GetLivePoints(kFirstPoint, kSecondPoint, p1, p2)) {
        DrawLocalRubberLine(p1, p2);
    }
}

}  // namespace QK2Command
