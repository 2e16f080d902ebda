#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of an elliptic arc: those of the ellipse, then start and end
// angle and direction, under the ids the elliptic and arc kinds share.
class EllipseArc2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    EllipseArc2dFeatureProperty() = default;
    EllipseArc2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
};

}  // namespace QK2Command
