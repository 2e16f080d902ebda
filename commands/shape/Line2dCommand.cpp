/*
 * Builds a line from a start point, an end point and an optional typed length and angle. Execute
 * and DrawPreview gather these inputs in their own ways, then share CreateLine, which picks the
 * construction that fits the values given. Execute works from the given items and tells the user
 * why a line was refused, while the preview works from live values and gives up silently. Both
 * points are required even when length and angle are typed.
 */
#include "commands/shape/Line2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsStartPoint = 10720,
    kIdsEndPoint = 10721,
    kIdsLength = 10714,
    kIdsAngle = 10707,
    kIdsStartPointHelp = 10448,
    kIdsEndPointHelp = 11049,
    kIdsLengthHelp = 10450,
    kIdsAngleHelp = 10447,
    kIdsSamePoints = 50011,
    kIdsLengthNotPositive = 50024,
    kIdsNoLength = 50028,
};

constexpr double kSamePointTolerance = 1e-7;

}  // namespace

void Line2dCommand::CreateParameters() {
    PointParameterItem start;
    // Start and end name each other as base point, so the link holds in both directions.
    start.SetBasePointItemId(kEndPoint);
    AddSingleItemParameter(start, kStartPoint, kIdsStartPoint, kIdsStartPointHelp);
    PointParameterItem end;
    end.SetBasePointItemId(kStartPoint);
    AddSingleItemParameter(end, kEndPoint, kIdsEndPoint, kIdsEndPointHelp);
    // Both may be left out: the row shows their names in parentheses.
    LengthParameterItem length;
    length.SetLabelInParentheses(true);
    AddSingleItemParameter(length, kLength, kIdsLength, kIdsLengthHelp);
    AngleParameterItem angle;
    angle.SetLabelInParentheses(true);
    AddSingleItemParameter(angle, kAngle, kIdsAngle, kIdsAngleHelp);
}

// A null pointer means that the value was not typed. This keeps a typed 0 apart from an empty row:
// 0 still goes to the length construction and can be refused there, instead of quietly giving the
// plain line between the two points.
std::unique_ptr<Line2dFeature> Line2dCommand::CreateLine(const TqGePnt2d& start,
                                                         const TqGePnt2d& end, const double* length,
                                                         const double* angle) {
    // The case with both values must be tested first, or the length test below would take it and
    // drop the angle.
    if (length != nullptr && angle != nullptr) {
        return FeatureCreator::CreateLineFeature(start, *length, *angle, end);
    }
    if (length != nullptr) {
        return FeatureCreator::CreateLineFeature(start, *length, end);
    }
    if (angle != nullptr) {
        return FeatureCreator::CreateAngledLineFeature(*angle, start, end);
    }
    return FeatureCreator::CreateLineFeature(start, end);
}

int Line2dCommand::Execute(int) {
    const ParameterItemBase* startItem = FindItemById(kStartPoint);
    if (startItem == nullptr || startItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    TqGePnt2d start;
    if (!GetItemPoint(startItem, start, 1)) {
        return kExecuteRejected;
    }
    // The casts rely on CreateParameters having put a length item and an angle item under these
    // ids; there is no check at run time. A missing item stays null and is tested below.
    const auto* lengthItem = static_cast<const DoubleParameterItem*>(FindItemById(kLength));
    const auto* angleItem = static_cast<const DoubleParameterItem*>(FindItemById(kAngle));
    const ParameterItemBase* endItem = FindItemById(kEndPoint);
    if (endItem == nullptr || endItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    TqGePnt2d end;
    if (!GetItemPoint(endItem, end, 1)) {
        return kExecuteRejected;
    }
    double length = 0.0;
    double angle = 0.0;
    const bool hasLength = lengthItem != nullptr && !lengthItem->IsEmpty();
    const bool hasAngle = angleItem != nullptr && !angleItem->IsEmpty();
    // An empty row is skipped, but a filled row whose value cannot be read rejects the step
    // instead of counting as not typed.
    if ((hasLength && !lengthItem->GetValue(length)) || (hasAngle && !angleItem->GetValue(angle))) {
        return kExecuteRejected;
    }
    std::unique_ptr<Line2dFeature> line =
        CreateLine(start, end, hasLength ? &length : nullptr, hasAngle ? &angle : nullptr);
    if (line == nullptr) {
        // The creator gives just a null line, so the reason is worked out here. A typed length of
        // -2 reports the length, coinciding points come next, and the remaining cases report that
        // the line has no length. The negated comparison also catches a length that is not a
        // number.
        if (hasLength && !(length > 0.0)) {
            return RefuseInput(kIdsLengthNotPositive);
        }
        return RefuseInput(start.IsEqual(end, kSamePointTolerance) ? kIdsSamePoints : kIdsNoLength);
    }
    return AddShapeFeature(std::move(line));
}

void Line2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    PointParameterItem startValue;
    // Index 0 is the start point, because CreateParameters adds that row first.
    if (!GetParameterValue(0, startValue)) {
        return;
    }
    TqGePnt2d start;
    if (!GetItemPoint(&startValue, start, 1)) {
        return;
    }
    LengthParameterItem lengthValue;
    AngleParameterItem angleValue;
    double length = 0.0;
    double angle = 0.0;
    // Unlike in Execute, a length or angle without a readable value counts as not typed here, so
    // the preview goes on with the remaining inputs.
    const bool hasLength =
        GetParameterValueById(kLength, lengthValue) && lengthValue.GetValue(length);
    const bool hasAngle = GetParameterValueById(kAngle, angleValue) && angleValue.GetValue(angle);
    PointParameterItem endValue;
    if (!GetParameterValueById(kEndPoint, endValue)) {
        return;
    }
    TqGePnt2d end;
    if (!GetItemPoint(&endValue, end, 1)) {
        return;
    }
    std::unique_ptr<Line2dFeature> line =
        CreateLine(start, end, hasLength ? &length : nullptr, hasAngle ? &angle : nullptr);
    if (line == nullptr) {
        return;
    }
    ApplyCurrentAttributes(*line);
    DrawRubberbandFeature(*line);
}

// The rows hold a single item, with no alternative to switch to.
bool Line2dCommand::CanChangeItem(int, int) {
    return false;
}

}  // namespace QK2Command
