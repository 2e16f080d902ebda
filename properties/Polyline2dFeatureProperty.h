#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of a polyline: the vertex count, the vertex the user works on
// (chosen in a list; choosing changes nothing in the document) and its
// position.
class Polyline2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdVertexCount = 13;
    static constexpr std::uint16_t kIdCurrentVertex = 14;
    static constexpr std::uint16_t kIdVertexPosition = 15;

    Polyline2dFeatureProperty() = default;
    Polyline2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
        : ShapeFeaturePropertyBase(document, featureId, layoutId) {}

    // The vertex (control point) the position row shows and edits.
    int GetCurrentPointIndex() const { return m_currentIndex; }

    bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) override;
    // Also the current point index.
    void Copy(const FeaturePropertyBase* other) override;
    void BuildPropertyIdList() override;
    bool SetProperty(std::uint16_t id, const ParameterItemBase* item) override;
    std::unique_ptr<FeaturePropertyBase> Clone() const override;

private:
    int m_currentIndex = 0;
};

}  // namespace QK2Command
