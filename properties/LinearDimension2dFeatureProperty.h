#pragma once

#include "properties/Dimension2dFeaturePropertyBase.h"

namespace QK2Command {

// The rows of a linear or parallel dimension: its two points, the
// projection length and angle and the dimension angle. A moved point or a
// turned angle rebuilds the dimension the way its kind is drawn.
class LinearDimension2dFeatureProperty : public Dimension2dFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdStartPoint = 55;
    static constexpr std::uint16_t kIdEndPoint = 56;
    static constexpr std::uint16_t kIdProjectionLength = 57;
    static constexpr std::uint16_t kIdProjectionAngle = 58;
    static constexpr std::uint16_t kIdDimensionAngle = 59;

    LinearDimension2dFeatureProperty() = default;
    LinearDimension2dFeatureProperty(Draw2dDocument* document, RecordId featureId,
                                     RecordId layoutId)
        : Dimension2dFeaturePropertyBase(document, featureId, layoutId) {}

    void BuildPropertyIdList() override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

protected:
    bool GetKindProperty(const Dimension2dFeatureBase& dimension, bool editable, std::uint16_t id,
                         ParameterItemBase* item, bool full) override;
    KindEdit SetKindProperty(Dimension2dFeatureBase& copy, std::uint16_t id,
                             const ParameterItemBase* item) override;
};

}  // namespace QK2Command
