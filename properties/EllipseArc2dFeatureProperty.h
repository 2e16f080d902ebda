#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of an elliptic arc: those of the ellipse, then start and end
// angle and direction.
class EllipseArc2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdCenter = 16;
    static constexpr std::uint16_t kIdMajorRadius = 21;
    static constexpr std::uint16_t kIdMinorRadius = 22;
    static constexpr std::uint16_t kIdAngle = 23;
    static constexpr std::uint16_t kIdStartAngle = 18;
    static constexpr std::uint16_t kIdEndAngle = 19;
    static constexpr std::uint16_t kIdDirection = 20;

    EllipseArc2dFeatureProperty() = default;
    EllipseArc2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;
};

}  // namespace QK2Command
