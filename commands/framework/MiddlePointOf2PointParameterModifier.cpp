/*
 * Computes the midpoint of two points and writes it to a target item. CreateParameters registers
 * both inputs under the ids used for reading them back. CalculateValue and DrawTemporary follow
 * the live points, the latter with a rubber line between them; Execute accepts only given points.
 */
#include "commands/framework/MiddlePointOf2PointParameterModifier.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsName = 10856,
    kIdsFirstPoint = 10720,
    kIdsSecondPoint = 10721,
};

enum ItemId : std::uint16_t {
    kFirstPoint = 0,
    kSecondPoint = 1,
};

// Averages each coordinate: (0, 0) and (4, 6) give (2, 3).
TqGePnt2d Middle(const TqGePnt2d& p1, const TqGePnt2d& p2) {
    return TqGePnt2d((p1.X() + p2.X()) / 2.0, (p1.Y() + p2.Y()) / 2.0);
}

}  // namespace

MiddlePointOf2PointParameterModifier::MiddlePointOf2PointParameterModifier(CommandManager* manager,
                                                                           CommandBase* command,
                                                                           int ownerIndex)
    : PointParameterModifierBase(manager, command, ownerIndex, kModifierMiddlePointOf2Point,
                                 kIdsName) {}

void MiddlePointOf2PointParameterModifier::CreateParameters() {
    AddPointItem(kFirstPoint, kIdsFirstPoint, kSecondPoint);
    AddPointItem(kSecondPoint, kIdsSecondPoint, kFirstPoint);
}

bool MiddlePointOf2PointParameterModifier::CalculateValue(ParameterItemBase& target) {
    TqGePnt2d p1;
    TqGePnt2d p2;
    // WritePoint returns a modifier code, not a bool, so it must be compared with kModifierDone.
    return GetLivePoints(kFirstPoint, kSecondPoint, p1, p2) &&
           WritePoint(target, Middle(p1, p2)) == kModifierDone;
}

int MiddlePointOf2PointParameterModifier::Execute(int, ParameterItemBase& target) {
    TqGePnt2d p1;
    TqGePnt2d p2;
    // If either point is not given, nothing is written to the target and the result asks for more
    // input.
    if (!GetGivenPoint(kFirstPoint, p1) || !GetGivenPoint(kSecondPoint, p2)) {
        return kModifierMoreInput;
    }
    return WritePoint(target, Middle(p1, p2));
}

void MiddlePointOf2PointParameterModifier::DrawTemporary(const QPoint&, const TqGePnt2d&,
                                                         const TqGePnt2d&, unsigned) {
    TqGePnt2d p1;
    TqGePnt2d p2;
    if (GetLivePoints(kFirstPoint, kSecondPoint, p1, p2)) {
        DrawLocalRubberLine(p1, p2);
    }
}

}  // namespace QK2Command
