/*
 * Defines the four input rows of an ellipse and turns them into values for FeatureCreator.
 * AddParameters sets up the rows, ReadValues fetches each through ReadValue, and Values::Create
 * builds the feature. A radius or rotation is kept in the form it was given, as a point or a
 * number, with its kind beside it; Number converts it when a plain figure is needed. For previews,
 * SetPreviewRotation must run between ReadValues and Create.
 */
#include "commands/shape/EllipseInput.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Ellipse2dFeature.h"

namespace QK2Command::EllipseInput {

namespace {

enum EllipseStringId : unsigned {
    kIdsCentre = 10719,
    kIdsCentreHelp = 10998,
    kIdsFirstRadiusPoint = 10736,
    kIdsFirstRadiusPointHelp = 10999,
    kIdsFirstRadius = 10752,
    kIdsFirstRadiusHelp = 11000,
    kIdsSecondRadiusPoint = 10737,
    kIdsSecondRadiusPointHelp = 11001,
    kIdsSecondRadius = 10753,
    kIdsSecondRadiusHelp = 11002,
    kIdsRotationPoint = 10738,
    kIdsRotationPointHelp = 11003,
    kIdsRotationAngle = 10774,
    kIdsRotationAngleHelp = 11004,
};

// Adds a row that takes either a point or a number. The number item comes by its base type, so the
// same code serves lengths and angles. Its id is pointId + 1: kFirstRadiusPoint (1) is followed by
// kFirstRadius (2). A negative basePointItem means that the point has no base.
void AddPointOrNumber(CommandBase& command, DoubleParameterItem& number, int pointId,
                      unsigned pointName, unsigned pointHelp, unsigned numberName,
                      unsigned numberHelp, int basePointItem) {
    auto parameter = std::make_unique<CommandParameter>();
    PointParameterItem point;
    if (basePointItem >= 0) {
        point.SetBasePointItemId(basePointItem);
    }
    CommandBase::AddAlternative(*parameter, point, pointId, pointName, pointHelp);
    CommandBase::AddAlternative(*parameter, number, pointId + 1, numberName, numberHelp);
    command.AddParameter(parameter);
}

}  // namespace

// The order of the calls fixes the row indices, which must agree with ParameterIndex.
void AddParameters(CommandBase& command) {
    PointParameterItem centre;
    command.AddSingleItemParameter(centre, kCentre, kIdsCentre, kIdsCentreHelp);
    // The radius points have no base point: only their distance counts.
    LengthParameterItem first;
    AddPointOrNumber(command, first, kFirstRadiusPoint, kIdsFirstRadiusPoint,
                     kIdsFirstRadiusPointHelp, kIdsFirstRadius, kIdsFirstRadiusHelp, -1);
    LengthParameterItem second;
    AddPointOrNumber(command, second, kSecondRadiusPoint, kIdsSecondRadiusPoint,
                     kIdsSecondRadiusPointHelp, kIdsSecondRadius, kIdsSecondRadiusHelp, -1);
    AngleParameterItem rotation;
    AddPointOrNumber(command, rotation, kRotationPoint, kIdsRotationPoint, kIdsRotationPointHelp,
                     kIdsRotationAngle, kIdsRotationAngleHelp, kCentre);
}

bool ReadValue(const CommandBase& command, int index, int& kind,
               FeatureCreator::EllipseValue& value) {
    switch (command.GetCurrentItemType(index)) {
        case kItemPoint: {
            PointParameterItem item;
            TqGePnt2d point;
            if (!command.GetParameterValue(index, item) || !command.GetItemPoint(&item, point, 1)) {
                return false;
            }
            kind = FeatureCreator::kEllipseValuePoint;
            value = point;
            return true;
        }
        case kItemLength:
        case kItemAngle: {
            LengthParameterItem length;
            AngleParameterItem angle;
            // GetParameterValue needs an item of the row's own type, so both are created and the
            // reference selects the one that fits. Reading then goes through the shared base type.
            DoubleParameterItem& item = command.GetCurrentItemType(index) == kItemLength
                                            ? static_cast<DoubleParameterItem&>(length)
                                            : static_cast<DoubleParameterItem&>(angle);
            double number = 0.0;
            if (!command.GetParameterValue(index, item) || !item.GetValue(number)) {
                return false;
            }
            kind = FeatureCreator::kEllipseValueNumber;
            value = number;
            return true;
        }
        default:
            return false;
    }
}

// With the centre at (0, 0), a radius point at (3, 4) gives 5, and a rotation point at (0, 2)
// gives 90. Typed numbers are returned unchanged.
double Values::Number(int i) const {
    if (const auto* point = std::get_if<TqGePnt2d>(&values[i])) {
        if (i < 2) {
            return centre.Distance(*point);
        }
        // A point on the centre has no direction, so 0 is returned without asking for an angle.
        return RotationOnCentre() ? 0.0 : TqGeometryTool::GetAngleFromXAxis(centre, *point);
    }
    // ReadValue stores either a point or a double, so after a successful read this holds a double.
    return std::get<double>(values[i]);
}

// Compares within the point tolerance, not exactly. A typed angle is never on the centre, so the
// answer is false for it.
bool Values::RotationOnCentre() const {
    const auto* point = std::get_if<TqGePnt2d>(&values[2]);
    return point != nullptr && point->IsEqual(centre, TqGe::kPointTol);
}

// Passes each value on with its kind, so the two arrays must always be changed together. The
// result can be null, which callers test.
std::unique_ptr<Ellipse2dFeature> Values::Create() const {
    return FeatureCreator::CreateEllipseFeature(centre, kinds[0], values[0], kinds[1], values[1],
                                                kinds[2], values[2]);
}

// Stops at the first row without a value, so on false ellipse may be partly filled and must not be
// used.
bool ReadValues(const CommandBase& command, Values& ellipse) {
    FeatureCreator::EllipseValue centre;
    int kind = 0;
    if (!ReadValue(command, kCentreParameter, kind, centre)) {
        return false;
    }
    // The centre row has a point as its only alternative, so a successful read can only have
    // stored a point.
    ellipse.centre = std::get<TqGePnt2d>(centre);
    for (int i = 0; i < 3; ++i) {
        if (!ReadValue(command, kFirstRadiusParameter + i, ellipse.kinds[i], ellipse.values[i])) {
            return false;
        }
    }
    return true;
}

bool SetPreviewRotation(const CommandBase& command, Values& ellipse) {
    // Taken before kinds and values are overwritten below, because Number reads the point from
    // them.
    double rotation = ellipse.Number(2);
    if (ellipse.kinds[2] == FeatureCreator::kEllipseValuePoint) {
        if (ellipse.RotationOnCentre()) {
            return false;
        }
        // The second axis stands 90 degrees ahead of the first. With the cursor at 120 degrees and
        // the rotation still open, the first axis is turned to 30, the second points to 120, and
        // its length is the cursor's distance, so the outline meets the cursor.
        if (command.GetCurrentItemId(kSecondRadiusParameter) == kSecondRadiusPoint &&
            command.IsParameterEmpty(kSecondRadiusParameter)) {
            rotation -= 90.0;
        }
    }
    // Kind and value change together, so that Create takes the adjusted angle and not the original
    // point.
    ellipse.kinds[2] = FeatureCreator::kEllipseValueNumber;
    ellipse.values[2] = rotation;
    return true;
}

}  // namespace QK2Command::EllipseInput
