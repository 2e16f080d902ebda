#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of a geometric tolerance frame: its text, its locate point and
// its setting (a dimension setting). The text row is bound to the document,
// so the property list opens the tolerance dialog for it.
class Tolerance2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdToleranceText = 117;
    static constexpr std::uint16_t kIdLocatePoint = 118;
    static constexpr std::uint16_t kIdToleranceSetting = 119;

    Tolerance2dFeatureProperty() = default;
    Tolerance2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
};

}  // namespace QK2Command
