/*
 * Tests a feature kind against a bit mask, with mask 0 passing everything only in the member test.
 */
#include "core/vivoru/selection/SelectionFeatureFilter.h"

#include "core/vivoru/features/FeatureType.h"

int SelectionFeatureFilter::IsFeatureSelectable(int kind) const {
    return m_mask == 0 ? 1 : FilterFeature(kind, m_mask);
}

int SelectionFeatureFilter::FilterFeature(int kind, std::uint32_t mask) {
    return IsKindInMask(kind, mask) ? 1 : 0;
}
