#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <cstdint>

// One family of parallel lines of a line hatch pattern: the lines through the
// base point and its copies every spacing across the direction, in pattern
// millimetres, drawn with the item's colour, line type and width numbers
// (0: the hatch's layer). Every setter answers 0 and keeps the old value for
// a value out of range.
class VIVORU_API LineHatchPatternLineItem {
public:
    static constexpr double kCoordinateLimit = 1e15;
    static constexpr double kSpaceLimit = 1e15;
    // Below this spacing (times the pattern scale) a family is drawn as the one
    // line through its base point: spacing 0 is a valid entry, and a tiny one
    // would ask for endless lines.
    static constexpr double kSingleLineSpace = 1e-9;

    LineHatchPatternLineItem() = default;

    std::int16_t GetColorNo() const { return m_colorNo; }
    std::int16_t GetLineTypeNo() const { return m_lineTypeNo; }
    std::int16_t GetLineWidthNo() const { return m_lineWidthNo; }
    const TqGePnt2d& GetPoint() const { return m_point; }
    // Degrees, 0..360.
    double GetAngle() const { return m_angle; }
    double GetSpace() const { return m_space; }

    // Numbers as on features: colour up to 256, any line type but 0x7FFF,
    // width up to 15.
    int SetColorNo(std::int16_t number);
    int SetLineTypeNo(std::int16_t number);
    int SetLineWidthNo(std::int16_t number);
    // Both coordinates strictly between -1e15 and 1e15.
    int SetPoint(const TqGePnt2d& point);
    // 0 to 360, both ends allowed.
    int SetAngle(double angle);
    // 0 (one line) up to below 1e15.
    int SetSpace(double space);

    // The family is the one line through the base point at this pattern scale.
    bool IsSingleLine(double patternScale = 1.0) const;

    bool IsEqual(const LineHatchPatternLineItem& other, double tolerance = 1e-7) const;
    bool operator==(const LineHatchPatternLineItem& other) const { return IsEqual(other, 0.0); }

private:
    std::int16_t m_colorNo = 0;
    std::int16_t m_lineTypeNo = 1;
    std::int16_t m_lineWidthNo = 0;
    TqGePnt2d m_point;
    double m_angle = 45.0;
    double m_space = 2.0;
};
