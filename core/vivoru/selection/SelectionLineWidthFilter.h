#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <cstdint>

// The line width part of a selection filter. Width numbers are few (0..15),
// so the filter is one word: bit n holds number n, and kDirectWidthBit the
// direct width (number -1). Word 0 = no restriction.
class VIVORU_API SelectionLineWidthFilter {
public:
    static constexpr std::uint32_t kDirectWidthBit = 0x10000;

    SelectionLineWidthFilter() = default;
    explicit SelectionLineWidthFilter(std::uint32_t word) : m_word(word) {}

    // 1 when the number is held; 0 for numbers the word cannot hold.
    int GetLineWidthFilter(std::int16_t number) const;
    // flag non-zero adds the number, 0 removes it. Answers 0, changing
    // nothing, for a number outside -1..15.
    int SetLineWidthFilter(std::int16_t number, int flag);
    std::uint32_t GetLineWidthFilterWord() const { return m_word; }
    void SetLineWidthFilterWord(std::uint32_t word) { m_word = word; }
    void ClearAllLineWidthFilters() { m_word = 0; }
    int IsFilterEmpty() const { return m_word == 0 ? 1 : 0; }

    // 1 when the filter is empty or holds the number.
    int IsFeatureSelectable(std::int16_t number) const;

    bool operator==(const SelectionLineWidthFilter&) const = default;

private:
    static std::uint32_t NumberBit(std::int16_t number);

    std::uint32_t m_word = 0;
};
