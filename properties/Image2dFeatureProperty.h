#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of an image: base point, its alignment, width, height, angle
// and its contrast and brightness setting.
class Image2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdPosition = 73;
    static constexpr std::uint16_t kIdAlignment = 74;
    static constexpr std::uint16_t kIdWidth = 75;
    static constexpr std::uint16_t kIdHeight = 76;
    static constexpr std::uint16_t kIdAngle = 77;
    static constexpr std::uint16_t kIdImageSetting = 78;

    Image2dFeatureProperty() = default;
    Image2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
};

}  // namespace QK2Command
