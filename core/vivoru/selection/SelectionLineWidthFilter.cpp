/*
 * Stores width numbers as bits of one word, with NumberBit as the shared mapping for reading and
 * changing them.
 */
#include "core/vivoru/selection/SelectionLineWidthFilter.h"

std::uint32_t SelectionLineWidthFilter::NumberBit(std::int16_t number) {
    if (number == -1) {
        return kDirectWidthBit;
    }
    if (number >= 0 && number <= 15) {
        return std::uint32_t{1} << number;
    }
    // No bit: GetLineWidthFilter then answers 0 and SetLineWidthFilter refuses. For comparison,
    // number 3 gives 0x8 and -1 gives 0x10000.
    return 0;
}

int SelectionLineWidthFilter::GetLineWidthFilter(std::int16_t number) const {
    return (m_word & NumberBit(number)) != 0 ? 1 : 0;
}

int SelectionLineWidthFilter::SetLineWidthFilter(std::int16_t number, int flag) {
    const std::uint32_t bit = NumberBit(number);
    if (bit == 0) {
        return 0;
    }
    if (flag != 0) {
        m_word |= bit;
    } else {
        m_word &= ~bit;
    }
    return 1;
}

int SelectionLineWidthFilter::IsFeatureSelectable(std::int16_t number) const {
    return m_word == 0 || GetLineWidthFilter(number) ? 1 : 0;
}
