#pragma once

#include "properties/ShapeFeaturePropertyBase.h"

namespace QK2Command {

// The rows of a B-spline curve: its degree and control point count (read
// only), the control point the user works on and its position.
class BSplineCurve2dFeatureProperty : public ShapeFeaturePropertyBase {
public:
    static constexpr std::uint16_t kIdDegree = 24;
    static constexpr std::uint16_t kIdPointCount = 25;
    static constexpr std::uint16_t kIdCurrentPoint = 26;
    static constexpr std::uint16_t kIdPointPosition = 27;

    BSplineCurve2dFeatureProperty() = default;
    BSplineCurve2dFeatureProperty(Draw2dDocument* document, RecordId featureId, RecordId layoutId)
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
