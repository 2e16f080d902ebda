#pragma once

#include "properties/PointListFeatureProperty.h"

namespace QK2Command {

// The rows of a polyline: the vertex count, the vertex the user works on
// (chosen in a list; choosing changes nothing in the document) and its
// position.
class Polyline2dFeatureProperty : public PointListFeatureProperty<Polyline2dFeature> {
public:
    static constexpr std::uint16_t kIdVertexCount = 13;
    static constexpr std::uint16_t kIdCurrentVertex = 14;
    static constexpr std::uint16_t kIdVertexPosition = 15;

    Polyline2dFeatureProperty() : PointListFeatureProperty(kRowIds) {}
    Polyline2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : PointListFeatureProperty(kRowIds, document, featureId, layoutId) {}

    void BuildPropertyIdList() override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

private:
    static constexpr RowIds kRowIds{kIdVertexCount, kIdCurrentVertex, kIdVertexPosition};
};

}  // namespace QK2Command
