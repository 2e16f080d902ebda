#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of an embedded object: its lower-left corner, width, height and
// its setting (size, scales and background).
class OleObject2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdPosition = 79;
    static constexpr std::uint16_t kIdWidth = 80;
    static constexpr std::uint16_t kIdHeight = 81;
    static constexpr std::uint16_t kIdObjectSetting = 82;

    OleObject2dFeatureProperty() = default;
    OleObject2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
};

}  // namespace QK2Command
