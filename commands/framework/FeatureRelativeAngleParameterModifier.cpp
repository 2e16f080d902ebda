/*
 * Produces an angle by measuring the direction of a picked feature and adding a typed offset.
 * CreateParameters sets up the two inputs, and both calculation paths read them back by the same
 * ids. CalculateValue gives a plain yes or no, while Execute reports which kind of result stopped
 * it.
 */
#include "commands/framework/FeatureRelativeAngleParameterModifier.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsName = 10854,
    kIdsFeature = 10715,
    kIdsAngle = 10707,
};

// These values are given to the items on creation and used again to fetch them, so both sides must
// keep using the same ones.
enum ItemId : std::uint16_t {
    kFeature = 0,
    kAngle = 1,
};

// The kinds that have a direction.
constexpr std::uint32_t kMeasurableKinds = 0x1800E16;

}  // namespace

FeatureRelativeAngleParameterModifier::FeatureRelativeAngleParameterModifier(
    CommandManager* manager, CommandBase* command, int ownerIndex)
    : AngleParameterModifierBase(manager, command, ownerIndex, kModifierFeatureRelativeAngle,
                                 kIdsName) {}

void FeatureRelativeAngleParameterModifier::CreateParameters() {
    AddFeatureItem(kFeature, kIdsFeature, kMeasurableKinds);
    // The offset is typed once and serves every pick while the modifier runs.
    AngleParameterItem angle;
    angle.SetId(kAngle);
    angle.SetName(kIdsAngle);
    angle.SetKeepMode(kKeepWhileRunning);
    angle.SetHistoryEnabled(true);
    AddItem(angle);
}

bool FeatureRelativeAngleParameterModifier::CalculateValue(ParameterItemBase& target) {
    FeatureParameterItem feature;
    double angle = 0.0;
    double offset = 0.0;
    const auto* offsetItem = static_cast<const AngleParameterItem*>(GetItemAt(kAngle));
    // The chain stops at the first failure, so target is written only once both inputs are there
    // and the feature could be measured. A direction of 0.5 with an offset of 0.25 writes 0.75.
    return offsetItem->GetValue(offset) && GetItemValue(kFeature, feature) &&
           MeasureFeature(feature, true, angle) == kModifierDone &&
           WriteNumber(target, angle + offset);
}

int FeatureRelativeAngleParameterModifier::Execute(int, ParameterItemBase& target) {
    double angle = 0.0;
    const int result = MeasureFeature(*GetItemAt(kFeature), true, angle);
    // The measuring result is passed on first, so a problem with the feature is reported before a
    // missing offset.
    if (result != kModifierDone) {
        return result;
    }
    double offset = 0.0;
    if (!static_cast<const AngleParameterItem*>(GetItemAt(kAngle))->GetValue(offset)) {
        return kModifierMoreInput;
    }
    return WriteNumber(target, angle + offset) ? kModifierDone : kModifierNotConvertible;
}

}  // namespace QK2Command
