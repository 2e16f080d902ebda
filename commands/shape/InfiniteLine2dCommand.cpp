/*
 * Turns two points into a construction line that starts at the first point or runs through it
 * without ends. Execute and DrawPreview both read the two points, derive the direction from them
 * and call CreateLine, which either draws the line as a rubberband or adds it to the document. The
 * command's identifier alone picks the kind of line, and no state is kept between calls.
 */
#include "commands/shape/InfiniteLine2dCommand.h"

#include "commands/framework/PointParameterItem.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsSamePoints = 50011,
    kIdsPoint = 10720,
    kIdsPointHelp = 11039,
    kIdsDirectionPoint = 10722,
    kIdsDirectionPointHelp = 11040,
};

enum ParameterIndex : int {
    kPointParameter = 0,
    kDirectionParameter = 1,
};

constexpr double kPointTolerance = 1e-7;

}  // namespace

void InfiniteLine2dCommand::CreateParameters() {
    PointParameterItem point;
    point.SetBasePointItemId(kDirectionPoint);
    AddSingleItemParameter(point, kPoint, kIdsPoint, kIdsPointHelp);
    PointParameterItem direction;
    direction.SetBasePointItemId(kPoint);
    AddSingleItemParameter(direction, kDirectionPoint, kIdsDirectionPoint, kIdsDirectionPointHelp);
}

// The test is for the infinite line, so an identifier other than that one gives a semi-infinite
// line.
bool InfiniteLine2dCommand::IsSemiInfinite() const {
    return GetIdentifier() != QStringLiteral("Talwick.Shape.InfiniteLine");
}

bool InfiniteLine2dCommand::CreateLine(const TqGePnt2d& point, const TqGeDir2d& direction,
                                       bool semiInfinite, bool previewOnly) {
    // Both kinds are held through their common base, so the point and direction are set in one
    // place for either.
    std::unique_ptr<PointDirectionLine2dFeature> line;
    if (semiInfinite) {
        line = std::make_unique<SemiInfiniteLine2dFeature>();
    } else {
        line = std::make_unique<InfiniteLine2dFeature>();
    }
    if (!line->SetPoint(point) || !line->SetDirection(direction)) {
        return false;
    }
    // The preview's line is drawn and then destroyed on return, without reaching the document.
    if (previewOnly) {
        ApplyCurrentAttributes(*line);
        return DrawRubberbandFeature(*line) != 0;
    }
    return AddShapeFeature(std::move(line)) == kExecuteDone;
}

int InfiniteLine2dCommand::Execute(int) {
    TqGePnt2d point;
    TqGePnt2d through;
    if (!GetItemPoint(GetCurrentItem(kPointParameter), point, 1) ||
        !GetItemPoint(GetCurrentItem(kDirectionParameter), through, 1)) {
        return kExecuteMoreInput;
    }
    // Coinciding points give a zero vector, which has no direction, so this test must come before
    // the direction is built. Points 5e-8 apart are refused, for instance.
    if (point.IsEqual(through, kPointTolerance)) {
        return RefuseInput(kIdsSamePoints);
    }
    // The vector runs from the first point to the second: (0,0) and (3,4) give the direction (0.6,
    // 0.8). The order matters for a semi-infinite line, since swapped points would make it run the
    // other way.
    const TqGeDir2d direction(TqGeVec2d(point, through));
    return CreateLine(point, direction, IsSemiInfinite(), false) ? kExecuteDone : kExecuteRejected;
}

void InfiniteLine2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                        unsigned) {
    // Both points are the cursor until the first is given: nothing to draw.
    PointParameterItem pointValue;
    PointParameterItem throughValue;
    TqGePnt2d point;
    TqGePnt2d through;
    if (!GetParameterValue(kPointParameter, pointValue) || !GetItemPoint(&pointValue, point, 1) ||
        !GetParameterValue(kDirectionParameter, throughValue) ||
        !GetItemPoint(&throughValue, through, 1) || point.IsEqual(through, kPointTolerance)) {
        return;
    }
    CreateLine(point, TqGeDir2d(TqGeVec2d(point, through)), IsSemiInfinite(), true);
}

}  // namespace QK2Command
