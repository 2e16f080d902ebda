/*
 * Measures the angle at a vertex between two further points and writes it into the parameter item
 * the modifier feeds. CalculateValue gives the running value from the live points, Execute the
 * final one from the given points, and both refuse coinciding points through AnyCoincide.
 * DrawTemporary shows the two legs from the vertex.
 */
#include "commands/framework/AngleOf3PointParameterModifier.h"

#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/tools/MeasureTool.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsName = 10852,
    kIdsVertex = 10719,
    kIdsFirstPoint = 10720,
    kIdsSecondPoint = 10721,
};

enum ItemId : std::uint16_t {
    kVertex = 0,
    kFirstPoint = 1,
    kSecondPoint = 2,
};

// Two of the three points on one spot leave the angle open.
bool AnyCoincide(const TqGePnt2d& vertex, const TqGePnt2d& p1, const TqGePnt2d& p2) {
    // All three pairs are tested, so two end points on one spot are refused as well, although both
    // legs then have a direction.
    return vertex.IsEqual(p1, kPointItemTolerance) || vertex.IsEqual(p2, kPointItemTolerance) ||
           p1.IsEqual(p2, kPointItemTolerance);
}

}  // namespace

AngleOf3PointParameterModifier::AngleOf3PointParameterModifier(CommandManager* manager,
                                                               CommandBase* command, int ownerIndex)
    : AngleParameterModifierBase(manager, command, ownerIndex, kModifierAngleOf3Point, kIdsName) {}

void AngleOf3PointParameterModifier::CreateParameters() {
    // The vertex has no base point of its own and serves as the base point of the other two.
    AddPointItem(kVertex, kIdsVertex, kNoBasePointItem);
    AddPointItem(kFirstPoint, kIdsFirstPoint, kVertex);
    AddPointItem(kSecondPoint, kIdsSecondPoint, kVertex);
}

bool AngleOf3PointParameterModifier::CalculateValue(ParameterItemBase& target) {
    TqGePnt2d vertex;
    TqGePnt2d p1;
    TqGePnt2d p2;
    // The live points come in pairs, so the vertex is fetched twice, once with each end point.
    if (!GetLivePoints(kVertex, kFirstPoint, vertex, p1) ||
        !GetLivePoints(kVertex, kSecondPoint, vertex, p2) || AnyCoincide(vertex, p1, p2)) {
        return false;
    }
    return WriteNumber(target, ZeroIfTiny(MeasureTool::GetAngle(vertex, p1, p2)));
}

// Points still to be given ask for more input; points that are all given but coincide end as not
// convertible, because waiting for more would not help.
int AngleOf3PointParameterModifier::Execute(int, ParameterItemBase& target) {
    TqGePnt2d vertex;
    TqGePnt2d p1;
    TqGePnt2d p2;
    if (!GetGivenPoint(kVertex, vertex) || !GetGivenPoint(kFirstPoint, p1) ||
        !GetGivenPoint(kSecondPoint, p2)) {
        return kModifierMoreInput;
    }
    if (AnyCoincide(vertex, p1, p2)) {
        return kModifierNotConvertible;
    }
    return WriteNumber(target, ZeroIfTiny(MeasureTool::GetAngle(vertex, p1, p2)))
               ? kModifierDone
               : kModifierNotConvertible;
}

// The legs are drawn independently, so one of them can appear while the points of the other are
// not available yet.
void AngleOf3PointParameterModifier::DrawTemporary(const QPoint&, const TqGePnt2d&,
                                                   const TqGePnt2d&, unsigned) {
    TqGePnt2d vertex;
    TqGePnt2d point;
    if (GetLivePoints(kVertex, kFirstPoint, vertex, point)) {
        DrawLocalRubberLine(vertex, point);
    }
    if (GetLivePoints(kVertex, kSecondPoint, vertex, point)) {
        DrawLocalRubberLine(vertex, point);
    }
}

}  // namespace QK2Command
