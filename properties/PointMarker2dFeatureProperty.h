#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of a point marker: its position and its marker setting (the
// size as it appears on the paper the marker is seen on).
class PointMarker2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdPosition = 9;
    static constexpr std::uint16_t kIdMarkerSetting = 10;

    PointMarker2dFeatureProperty() = default;
    PointMarker2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
};

}  // namespace QK2Command
