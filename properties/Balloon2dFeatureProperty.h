#pragma once

#include "properties/PointListFeatureProperty.h"

namespace QK2Command {

// The rows of a balloon: its text (edited in the text dialog, never
// empty), its lead points as a point list, and the balloon setting.
class Balloon2dFeatureProperty : public PointListFeatureProperty<Balloon2dFeature> {
public:
    static constexpr std::uint16_t kIdText = 41;
    static constexpr std::uint16_t kIdPointCount = 42;
    static constexpr std::uint16_t kIdCurrentPoint = 43;
    static constexpr std::uint16_t kIdPointPosition = 44;
    static constexpr std::uint16_t kIdBalloonSetting = 45;

    Balloon2dFeatureProperty() : PointListFeatureProperty(kRowIds) {}
    Balloon2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : PointListFeatureProperty(kRowIds, document, featureId, layoutId) {}

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

private:
    static constexpr RowIds kRowIds{kIdPointCount, kIdCurrentPoint, kIdPointPosition};
};

}  // namespace QK2Command
