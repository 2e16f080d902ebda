/*
 * Declares the adapter for an angular dimension's own rows, which fills an item from the dimension
 * or applies an item to a copy of it, one row id per call.
 */
#pragma once

#include "properties/Dimension2dFeaturePropertyBase.h"

namespace QK2Command {

// The rows of an angular dimension: vertex, radius, start and end point.
class AngularDimension2dFeatureProperty : public Dimension2dFeaturePropertyBase {
public:
    // The switches in the read and write methods choose by id alone, so each id must stay distinct
    // from the others this adapter lists, inherited ones included.
    static constexpr std::uint16_t kIdCenterPoint = 64;
    static constexpr std::uint16_t kIdRadius = 65;
    static constexpr std::uint16_t kIdStartPoint = 66;
    static constexpr std::uint16_t kIdEndPoint = 67;

    AngularDimension2dFeatureProperty() = default;
    AngularDimension2dFeatureProperty(Draw2dDocument* document, RecordId featureId,
                                      RecordId layoutId)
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
