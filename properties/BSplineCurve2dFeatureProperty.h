#pragma once

#include "properties/PointListFeatureProperty.h"

namespace QK2Command {

// The rows of a B-spline curve: its degree and control point count (read
// only), the control point the user works on and its position.
class BSplineCurve2dFeatureProperty : public PointListFeatureProperty<BSplineCurve2dFeature> {
public:
    static constexpr std::uint16_t kIdDegree = 24;
    static constexpr std::uint16_t kIdPointCount = 25;
    static constexpr std::uint16_t kIdCurrentPoint = 26;
    static constexpr std::uint16_t kIdPointPosition = 27;

    BSplineCurve2dFeatureProperty() : PointListFeatureProperty(kRowIds) {}
    BSplineCurve2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : PointListFeatureProperty(kRowIds, document, featureId, layoutId) {}

    // The degree row; the point list rows as every point list has them.
    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

private:
    static constexpr RowIds kRowIds{kIdPointCount, kIdCurrentPoint, kIdPointPosition};
};

}  // namespace QK2Command
