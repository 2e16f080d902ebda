/*
 * Checks and stores the numbers, point, angle and spacing of one line family. Each setter either
 * stores the value and returns 1, or returns 0 and keeps the old one, so a caller can pass in
 * unverified input and test the result.
 */
#include "core/vivoru/tables/LineHatchPatternLineItem.h"

#include <cmath>

int LineHatchPatternLineItem::SetColorNo(std::int16_t number) {
    if (number > 256) {
        return 0;
    }
    m_colorNo = number;
    return 1;
}

int LineHatchPatternLineItem::SetLineTypeNo(std::int16_t number) {
    // This is the largest 16-bit value, so equality is enough and 32766 is the highest number
    // stored.
    if (number == 0x7FFF) {
        return 0;
    }
    m_lineTypeNo = number;
    return 1;
}

int LineHatchPatternLineItem::SetLineWidthNo(std::int16_t number) {
    if (number > 15) {
        return 0;
    }
    m_lineWidthNo = number;
    return 1;
}

int LineHatchPatternLineItem::SetPoint(const TqGePnt2d& point) {
    // NaN fails both comparisons.
    if (!(std::abs(point.X()) < kCoordinateLimit) || !(std::abs(point.Y()) < kCoordinateLimit)) {
        return 0;
    }
    m_point = point;
    return 1;
}

int LineHatchPatternLineItem::SetAngle(double angle) {
    // Both ends are accepted and 360 is not folded to 0, so IsEqual compares them as 360 apart.
    // NaN is refused.
    if (!(angle >= 0.0 && angle <= 360.0)) {
        return 0;
    }
    m_angle = angle;
    return 1;
}

int LineHatchPatternLineItem::SetSpace(double space) {
    if (!(space >= 0.0 && space < kSpaceLimit)) {
        return 0;
    }
    m_space = space;
    return 1;
}

bool LineHatchPatternLineItem::IsSingleLine(double patternScale) const {
    // The sign of the scale is ignored. Negating >= makes a NaN product count as a single line.
    return !(m_space * std::abs(patternScale) >= kSingleLineSpace);
}

bool LineHatchPatternLineItem::IsEqual(const LineHatchPatternLineItem& other,
                                       double tolerance) const {
    // Numbers must match exactly. X and Y are tested separately: with tolerance 1, (0,0) equals
    // (1,1).
    return m_colorNo == other.m_colorNo && m_lineTypeNo == other.m_lineTypeNo &&
           m_lineWidthNo == other.m_lineWidthNo &&
           std::abs(m_point.X() - other.m_point.X()) <= tolerance &&
           std::abs(m_point.Y() - other.m_point.Y()) <= tolerance &&
           std::abs(m_angle - other.m_angle) <= tolerance &&
           std::abs(m_space - other.m_space) <= tolerance;
}
