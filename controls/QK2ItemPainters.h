#pragma once

// Painters of one item of an owner-drawn list, combo or property cell: a
// line type, a line width, a colour, an arrow-head kind or a geometric
// tolerance symbol. Each draws into the painter inside the rectangle it is
// given, in the colours of the item's state, and leaves the painter as it
// found it. Number 0 of the three tables is the layer entry: a fixed label
// and, in parentheses, the entry the layer has (given as the entry).

#include <QColor>
#include <QRect>

class ColorFeature;
class LineTypeFeature;
class LineTypeFeatureTable;
class LineWidthFeature;
class QFont;
class QPainter;
class QPalette;

// What a line type or line width item shows. DrawLineTypeItem reads
// lineType, DrawLineWidthItem lineWidth.
struct LineItemPaintInfo {
    QPainter* painter = nullptr;
    // Null keeps the painter's font.
    const QFont* font = nullptr;
    QRect rect;
    // 0x7FFF draws nothing but the focus rectangle; 0 is the layer entry.
    int number = 0;
    const LineTypeFeature* lineType = nullptr;
    const LineWidthFeature* lineWidth = nullptr;
    bool selected = false;
    bool disabled = false;
    // The selection is highlighted only while the item has the focus too.
    bool focused = false;
    bool showNumber = true;
    bool showSample = true;
    // Line types: the name; line widths: "mm" after the width.
    bool showText = true;
    bool fillBackground = true;
    bool drawFocusRect = false;
    // A line under line type 15, over line width 10.
    bool separator = false;
    // Set while a combo's list is dropped: numbers right-aligned in a column
    // as wide as "88:".
    bool listMode = false;
    // Width of a right-aligned name or value column; 0 lets it follow the
    // sample.
    int textColumnWidth = 0;
    // Null: the application's.
    const QPalette* palette = nullptr;
};

struct ColorItemPaintInfo {
    QPainter* painter = nullptr;
    const QFont* font = nullptr;
    QRect rect;
    // 0x7FFF draws nothing but the focus rectangle, 0 is the layer entry,
    // -1 draws the swatch alone (a colour of the picker's own).
    int number = 0;
    const ColorFeature* color = nullptr;
    bool selected = false;
    bool disabled = false;
    bool focused = false;
    bool showNumber = true;
    // Colours above 16 show no name.
    bool showName = true;
    bool fillBackground = true;
    bool drawFocusRect = false;
    const QPalette* palette = nullptr;
};

// The text and background colours of an item in that state.
struct ItemStateColors {
    QColor text;
    QColor background;
};
ItemStateColors GetItemStateColors(bool selected, bool focused, bool disabled,
                                   const QPalette* palette = nullptr);

void DrawLineTypeItem(const LineItemPaintInfo& info);
void DrawLineWidthItem(const LineItemPaintInfo& info);
void DrawColorItem(const ColorItemPaintInfo& info);
// The widest name of the table's line types but entry 0, in that font; 0
// for an empty table.
int GetLineTypeNameMaxWidth(const QFont& font, const LineTypeFeatureTable* table);

// Arrow kinds 0 to 13 (0 a label only; above 13 the number only) and
// tolerance symbols 0 to 14, anti-aliased. A null font takes the fallback
// family of the string table at 0.8 of the item height.
void DrawArrowItem(QPainter& painter, const QFont* font, const QRect& rect, int kind, bool selected,
                   bool disabled, bool showNumber, bool fillBackground,
                   const QPalette* palette = nullptr);
void DrawToleranceItem(QPainter& painter, const QFont* font, const QRect& rect, int kind,
                       bool selected, bool disabled, bool fillBackground,
                       const QPalette* palette = nullptr);

// The samples alone, in the colour given.
void DrawLineTypeSample(QPainter& painter, const QColor& color, const QRect& rect,
                        const LineTypeFeature* lineType);
void DrawLineWidthSample(QPainter& painter, const QColor& color, const QRect& rect,
                         const LineWidthFeature* lineWidth);
void DrawColorSwatch(QPainter& painter, const QRect& rect, const QColor& color, bool disabled);
