/*
 * Gets a length from one picked feature: CreateParameters adds the item that takes the pick, and
 * CalculateValue and Execute pass its index to the shared measuring code.
 */
#include "commands/framework/FeatureLengthParameterModifier.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsName = 10850,
    kIdsFeature = 10715,
};

// Creation and measuring share this index, so a change here moves both together.
constexpr std::uint16_t kFeature = 0;
// The kinds that have a length.
constexpr std::uint32_t kMeasurableKinds = 0x180007E;

}  // namespace

FeatureLengthParameterModifier::FeatureLengthParameterModifier(CommandManager* manager,
                                                               CommandBase* command, int ownerIndex)
    : LengthParameterModifierBase(manager, command, ownerIndex, kModifierFeatureLength, kIdsName) {}

void FeatureLengthParameterModifier::CreateParameters() {
    AddFeatureItem(kFeature, kIdsFeature, kMeasurableKinds);
}

bool FeatureLengthParameterModifier::CalculateValue(ParameterItemBase& target) {
    // False asks for the length; the angle modifier makes the same call with true.
    return CalculateFeatureMeasure(kFeature, false, target);
}

int FeatureLengthParameterModifier::Execute(int, ParameterItemBase& target) {
    return ExecuteFeatureMeasure(kFeature, false, target);
}

}  // namespace QK2Command
