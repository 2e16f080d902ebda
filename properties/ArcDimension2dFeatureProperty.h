/*
 * Declares the adapter behind an arc length dimension's own rows, with a public part that lists
 * the ids and clones the adapter and a protected part that reads or changes one row at a time.
 */
#pragma once

#include "properties/Dimension2dFeaturePropertyBase.h"

namespace QK2Command {

// The rows of an arc length dimension: centre, radius, start and end
// angle and projection length.
class ArcDimension2dFeatureProperty : public Dimension2dFeaturePropertyBase {
public:
    // These ids start right after the angular dimension's 64 to 67 and run to 72, so no number
    // means two different rows across the two kinds.
    static constexpr std::uint16_t kIdCenterPoint = 68;
    static constexpr std::uint16_t kIdRadius = 69;
    static constexpr std::uint16_t kIdStartAngle = 70;
    static constexpr std::uint16_t kIdEndAngle = 71;
    static constexpr std::uint16_t kIdProjectionLength = 72;

    ArcDimension2dFeatureProperty() = default;
    ArcDimension2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : Dimension2dFeaturePropertyBase(document, featureId, layoutId) {}

    void BuildPropertyIdList() override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

protected:
    bool GetKindProperty(const Dimension2dFeatureBase& dimension, bool editable, std::uint16_t id,
                         ParameterItemBase* item, bool full) override;
    KindEdit SetKindProperty(Dimension2dFeatureBase& copy, std::uint16_t id,
                             const ParameterItemBase* item) override;
};

}  // namespace QK2Command
