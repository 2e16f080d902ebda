#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <cstdint>

// The feature-kind part of a selection filter: a mask of KindBit values,
// 0 = no restriction.
class VIVORU_API SelectionFeatureFilter {
public:
    SelectionFeatureFilter() = default;
    explicit SelectionFeatureFilter(std::uint32_t mask) : m_mask(mask) {}

    std::uint32_t GetFeatureFilter() const { return m_mask; }
    void SetFeatureFilter(std::uint32_t mask) { m_mask = mask; }
    int IsFilterEmpty() const { return m_mask == 0 ? 1 : 0; }

    // 1 for every kind while the mask is 0, else FilterFeature.
    int IsFeatureSelectable(int kind) const;

    // The raw mask test the command items use: mask 0 lets nothing through,
    // and a kind without a bit passes only the all-ones mask.
    static int FilterFeature(int kind, std::uint32_t mask);

    bool operator==(const SelectionFeatureFilter&) const = default;

private:
    std::uint32_t m_mask = 0;
};
