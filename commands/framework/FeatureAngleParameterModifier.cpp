/*
 * Gets an angle from one picked feature: CreateParameters adds the item that takes the pick, and
 * CalculateValue and Execute pass its index to the shared measuring code.
 */
#include "commands/framework/FeatureAngleParameterModifier.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsName = 10853,
    kIdsFeature = 10715,
};

// The three methods below must use the same index, or the measuring would look at another item
// than the one created.
constexpr std::uint16_t kFeature = 0;
// The kinds that have a direction.
constexpr std::uint32_t kMeasurableKinds = 0x1800E16;

}  // namespace

FeatureAngleParameterModifier::FeatureAngleParameterModifier(CommandManager* manager,
                                                             CommandBase* command, int ownerIndex)
    : AngleParameterModifierBase(manager, command, ownerIndex, kModifierFeatureAngle, kIdsName) {}

void FeatureAngleParameterModifier::CreateParameters() {
    AddFeatureItem(kFeature, kIdsFeature, kMeasurableKinds);
}

bool FeatureAngleParameterModifier::CalculateValue(ParameterItemBase& target) {
    // True asks for the angle; the length modifier makes the same call with false.
    return CalculateFeatureMeasure(kFeature, true, target);
}

int FeatureAngleParameterModifier::Execute(int, ParameterItemBase& target) {
    return ExecuteFeatureMeasure(kFeature, true, target);
}

}  // namespace QK2Command
