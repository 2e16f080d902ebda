#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// One line type: a number, a name and its dash pattern as segment lengths in
// millimetres, read dash, gap, dash, gap ...; no segments is a solid line.
class VIVORU_API LineTypeFeature {
public:
    static constexpr int kMaxSegmentCount = 10;
    // Never a line type number: the "unset" marker of pickers and settings.
    static constexpr std::int16_t kUnsetLineTypeNo = 0x7FFF;

    LineTypeFeature() = default;

    std::int16_t GetLineTypeNo() const { return m_number; }
    const QString& GetLineTypeName() const { return m_name; }
    const std::vector<double>& GetSegments() const { return m_segments; }
    int GetSegmentCount() const { return static_cast<int>(m_segments.size()); }
    bool IsSolid() const { return m_segments.empty(); }
    // Copies the segments to the front of segments and answers their count.
    std::int16_t GetLineTypeSegment(std::array<double, kMaxSegmentCount>& segments) const;

    // Sets all three, or answers 0 and keeps the old values: for a negative
    // number or 0x7FFF, more than ten segments, or a segment length that is
    // not a finite positive number.
    int SetLineType(std::int16_t number, const QString& name, const std::vector<double>& segments);
    static bool IsValidLineTypeNo(int number) { return number >= 0 && number < kUnsetLineTypeNo; }
    static bool IsValidSegments(const std::vector<double>& segments);

    bool operator==(const LineTypeFeature& other) const = default;

private:
    std::int16_t m_number = 0;
    QString m_name;
    std::vector<double> m_segments;
};
