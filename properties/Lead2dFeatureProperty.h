#pragma once

#include "properties/PointListFeatureProperty.h"

namespace QK2Command {

// The rows of a lead: its text (edited in the text dialog, may be empty),
// its points as a point list, where the text goes and its point, and the
// lead setting. Every change lays the lead out again.
class Lead2dFeatureProperty : public PointListFeatureProperty<Lead2dFeature> {
public:
    static constexpr std::uint16_t kIdText = 34;
    static constexpr std::uint16_t kIdPointCount = 35;
    static constexpr std::uint16_t kIdCurrentPoint = 36;
    static constexpr std::uint16_t kIdPointPosition = 37;
    static constexpr std::uint16_t kIdTextPlacement = 38;
    static constexpr std::uint16_t kIdTextPoint = 39;
    static constexpr std::uint16_t kIdLeadSetting = 40;

    Lead2dFeatureProperty() : PointListFeatureProperty(kRowIds) {}
    Lead2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : PointListFeatureProperty(kRowIds, document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

protected:
    bool LayOutMovedPoint(Lead2dFeature& copy) const override;

private:
    static constexpr RowIds kRowIds{kIdPointCount, kIdCurrentPoint, kIdPointPosition};
};

}  // namespace QK2Command
