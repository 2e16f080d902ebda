#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of a hatch: the point, scale and angle its user pattern is laid
// from (only a user-pattern hatch has them to edit; others show 1 and 0),
// and the hatch setting (pattern, colours).
class Hatch2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdPatternPoint = 46;
    static constexpr std::uint16_t kIdPatternScale = 47;
    static constexpr std::uint16_t kIdPatternAngle = 48;
    static constexpr std::uint16_t kIdHatchSetting = 49;

    Hatch2dFeatureProperty() = default;
    Hatch2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
};

}  // namespace QK2Command
