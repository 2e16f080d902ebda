/*
 * Hands a dash pattern out into a fixed array, and replaces number, name and segments together
 * once the number and the lengths have passed their checks.
 */
#include "core/vivoru/tables/LineTypeFeature.h"

#include <algorithm>
#include <cmath>

std::int16_t LineTypeFeature::GetLineTypeSegment(
    std::array<double, kMaxSegmentCount>& segments) const {
    // The copy fits because SetLineType admits at most kMaxSegmentCount segments. Array elements
    // past the returned count keep what the caller had in them.
    std::copy(m_segments.begin(), m_segments.end(), segments.begin());
    return static_cast<std::int16_t>(m_segments.size());
}

int LineTypeFeature::SetLineType(std::int16_t number, const QString& name,
                                 const std::vector<double>& segments) {
    if (!IsValidLineTypeNo(number) || !IsValidSegments(segments)) {
        return 0;
    }
    m_number = number;
    m_name = name;
    m_segments = segments;
    return 1;
}

bool LineTypeFeature::IsValidSegments(const std::vector<double>& segments) {
    if (segments.size() > kMaxSegmentCount) {
        return false;
    }
    // A zero-length dash would vanish and a zero-length gap would turn the
    // pattern solid.
    return std::all_of(segments.begin(), segments.end(),
                       [](double length) { return std::isfinite(length) && length > 0.0; });
}
