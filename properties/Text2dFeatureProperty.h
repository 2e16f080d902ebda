#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of a text: its string (edited in the text dialog), insertion
// point, angle and text setting, the setting's sizes as the text appears on
// the paper it is seen on.
class Text2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdString = 30;
    static constexpr std::uint16_t kIdPosition = 31;
    static constexpr std::uint16_t kIdAngle = 32;
    static constexpr std::uint16_t kIdTextSetting = 33;

    Text2dFeatureProperty() = default;
    Text2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
};

}  // namespace QK2Command
