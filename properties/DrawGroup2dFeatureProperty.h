#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of a group: the shared rows and its member count (read only).
class DrawGroup2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdMemberCount = 84;

    DrawGroup2dFeatureProperty() = default;
    DrawGroup2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
};

}  // namespace QK2Command
