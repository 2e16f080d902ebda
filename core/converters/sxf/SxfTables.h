#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The fixed tables of SXF that reading and writing share.
namespace sxftables {

struct NamedColor {
    const char* name;
    std::uint32_t rgb;  // 0xRRGGBB
};

// The pre-defined colours, codes 1..16 in this order.
inline constexpr std::array<NamedColor, 16> kPredefinedColors = {{
    {"black", 0x000000},
    {"red", 0xFF0000},
    {"green", 0x00FF00},
    {"blue", 0x0000FF},
    {"yellow", 0xFFFF00},
    {"magenta", 0xFF00FF},
    {"cyan", 0x00FFFF},
    {"white", 0xFFFFFF},
    {"deeppink", 0xC00080},
    {"brown", 0xC08040},
    {"orange", 0xFF8000},
    {"lightgreen", 0x80C080},
    {"lightblue", 0x0080FF},
    {"lavender", 0x8040FF},
    {"lightgray", 0xC0C0C0},
    {"darkgray", 0x808080},
}};
inline constexpr int kFirstUserColorCode = 17;
inline constexpr int kMaxUserColors = 240;

// The pre-defined line types, codes 1..15, and the document's standard line
// type of the nearest pattern (continuous, dashed, dashed spaced, long dashed
// dotted, ... double-dashed triplicate-dotted).
inline constexpr std::array<std::int16_t, 15> kPredefinedLineTypeNos = {
    1, 2, 4, 6, 9, 14, 5, 8, 13, 7, 12, 10, 11, 3, 15,
};
// Their names, as the files give them.
inline constexpr std::array<const char*, 15> kPredefinedLineTypeNames = {
    "continuous",
    "dashed",
    "dashed spaced",
    "long dashed dotted",
    "long dashed double-dotted",
    "long dashed triplicate-dotted",
    "dotted",
    "chain",
    "chain double dash",
    "dashed dotted",
    "double-dashed dotted",
    "dashed double-dotted",
    "double-dashed double-dotted",
    "dashed triplicate-dotted",
    "double-dashed triplicate-dotted",
};
inline constexpr int kFirstUserLineTypeCode = 16;
inline constexpr int kMaxUserLineTypes = 17;

// The pre-defined widths 1..9 are the document's fixed widths 1..9
// (0.13 to 2.0 mm).
inline constexpr int kPredefinedWidthCount = 9;
inline constexpr std::array<double, kPredefinedWidthCount> kPredefinedWidths = {
    0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0,
};
inline constexpr int kMaxUserWidths = 7;

inline constexpr int kMaxLayers = 256;
inline constexpr int kMaxTextFonts = 1024;

// A line hatching has one to four families of lines.
inline constexpr int kMaxHatchFamilies = 4;

// Sheet types 0..4 are A0..A4, 9 a free size.
inline constexpr int kFreeSheetType = 9;
// The long and short sides of A0..A4 in millimetres.
inline constexpr std::array<std::array<double, 2>, 5> kIsoSheetSizes = {{
    {1189.0, 841.0},
    {841.0, 594.0},
    {594.0, 420.0},
    {420.0, 297.0},
    {297.0, 210.0},
}};

// The arrow codes 1..11 (blanked arrow, blanked box, blanked dot, dimension
// origin, filled box, filled arrow, filled dot, integral symbol, open arrow,
// slash, unfilled arrow) are the document's arrow types 1..11; its two
// wide triangles go out as the nearest, filled and unfilled arrows.
inline constexpr int kMaxArrowCode = 11;
inline constexpr int ArrowCodeOfType(int type) {
    return type == 12 ? 6 : (type == 13 ? 11 : (type >= 0 && type <= kMaxArrowCode ? type : 6));
}
// An arrow's scale is its size over this, in millimetres.
inline constexpr double kStandardArrowSize = 2.5;

// The pre-defined point markers, codes 1..7 (asterisk, circle, dot, plus,
// square, triangle, x), and the document's marker types (0 cross, 1 plus,
// 2 dot, 3 circle, 4 square, 5 triangle, 6 diamond, 7..9 the filled circle,
// square and triangle). The document has no asterisk: one comes in as a
// cross; the diamond and the filled shapes go out as the nearest outline.
inline constexpr int kMaxMarkerCode = 7;
inline constexpr std::array<int, kMaxMarkerCode> kMarkerTypeOfCode = {0, 3, 2, 1, 4, 5, 0};
inline constexpr std::array<int, 10> kMarkerCodeOfType = {7, 4, 3, 2, 5, 6, 5, 2, 5, 6};
// A code the exchange rules lack comes in as a plus.
inline constexpr int MarkerTypeOfCode(int code) {
    return code >= 1 && code <= kMaxMarkerCode
               ? kMarkerTypeOfCode[static_cast<std::size_t>(code - 1)]
               : 1;
}
inline constexpr int MarkerCodeOfType(int type) {
    return type >= 0 && type < static_cast<int>(kMarkerCodeOfType.size())
               ? kMarkerCodeOfType[static_cast<std::size_t>(type)]
               : 3;
}

// The document's text alignment (0..8) and the SXF base point (1..9) both
// run bottom row first, left to right: base point 1 is the bottom left.
inline constexpr int AlignmentOfBasePoint(int basePoint) {
    return basePoint - 1;
}
inline constexpr int BasePointOfAlignment(int alignment) {
    return alignment + 1;
}

}  // namespace sxftables
