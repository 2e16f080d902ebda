#include "core/vivoru/selection/SelectionFilter.h"

#include "core/vivoru/features/Feature2dBase.h"

namespace {

// The feature's own number, or for a by-layer number also the layer's.
template <typename SubFilter>
bool AcceptsNumber(const SubFilter& filter, std::int16_t number, std::int16_t layerNumber) {
    if (filter.IsFeatureSelectable(number)) {
        return true;
    }
    return number == 0 && layerNumber != -1 && filter.IsFeatureSelectable(layerNumber);
}

}  // namespace

int SelectionFilter::IsFilterEmpty() const {
    return m_featureFilter.IsFilterEmpty() && m_layerFilter.IsFilterEmpty() &&
                   m_drawingFilter.IsFilterEmpty() && m_colorFilter.IsFilterEmpty() &&
                   m_lineTypeFilter.IsFilterEmpty() && m_lineWidthFilter.IsFilterEmpty() &&
                   m_attributeFilter.IsFilterEmpty()
               ? 1
               : 0;
}

int SelectionFilter::IsLayerNumberUsed() const {
    return m_mode != 0 && (!m_colorFilter.IsFilterEmpty() || !m_lineTypeFilter.IsFilterEmpty() ||
                           !m_lineWidthFilter.IsFilterEmpty())
               ? 1
               : 0;
}

int SelectionFilter::IsFeatureSelectable(const Feature2dBase& feature,
                                         const SelectionFilterContext& context) const {
    if (m_mode == 0) {
        return 1;
    }
    const FeatureAttribute* attributes =
        context.attributes != nullptr ? context.attributes : feature.GetAttribute();
    // Any negative colour number is the direct colour, which the filter holds as -1.
    const std::int16_t colorNo = feature.GetColorNo() < 0 ? std::int16_t{-1} : feature.GetColorNo();
    const bool selectable =
        m_featureFilter.IsFeatureSelectable(feature.GetFeatureType()) &&
        m_layerFilter.IsFeatureSelectable(feature.GetLayerID()) &&
        m_drawingFilter.IsFeatureSelectable(context.drawingId) &&
        AcceptsNumber(m_colorFilter, colorNo, context.layerColorNo) &&
        AcceptsNumber(m_lineTypeFilter, feature.GetLineTypeNo(), context.layerLineTypeNo) &&
        AcceptsNumber(m_lineWidthFilter, feature.GetLineWidthNo(), context.layerLineWidthNo) &&
        m_attributeFilter.IsFeatureSelectable(attributes);
    return selectable ? 1 : 0;
}
