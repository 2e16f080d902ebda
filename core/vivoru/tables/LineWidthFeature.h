#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <cstdint>

// One line width: a number and its width in millimetres.
class VIVORU_API LineWidthFeature {
public:
    LineWidthFeature() = default;
    LineWidthFeature(std::int16_t number, double width) : m_number(number), m_width(width) {}

    std::int16_t GetLineWidthNo() const { return m_number; }
    void SetLineWidthNo(std::int16_t number) { m_number = number; }
    double GetLineWidth() const { return m_width; }
    // Refuses (answers 0, keeps the old width) a width that is not finite
    // and strictly between 0 and 1e15.
    int SetLineWidth(double width);
    static bool IsValidLineWidth(double width);

    bool operator==(const LineWidthFeature& other) const = default;

private:
    std::int16_t m_number = 0;
    double m_width = 0.0;
};
