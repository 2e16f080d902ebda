#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of a component: its definition's name (read only), origin,
// scale and angle (kept as typed).
class DrawComponent2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdComponentName = 85;
    static constexpr std::uint16_t kIdOrigin = 86;
    static constexpr std::uint16_t kIdScale = 87;
    static constexpr std::uint16_t kIdAngle = 88;

    DrawComponent2dFeatureProperty() = default;
    DrawComponent2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
};

}  // namespace QK2Command
