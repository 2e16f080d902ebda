#pragma once

// Painters of one colour, line type or line width item, as the pickers'
// lists and the property list's value cells show them: a number column
// ("n:"), a sample (swatch, dash pattern, stroke) and the entry's name or
// width. Number 0 is the layer entry: a fixed label and, in parentheses,
// the entry the layer has (given as the entry). Each painter leaves the
// painter as it found it.

#include <QColor>
#include <QRect>
#include <QString>

class ColorFeature;
class LineTypeFeature;
class LineWidthFeature;
class QPainter;

struct ItemPaintOptions {
    // The text and sample colour; the caller fills the background.
    QColor textColor = Qt::black;
    bool disabled = false;
    bool showNumber = true;
    bool showName = true;
};

// number -1 draws the swatch alone (a colour of its own); colours above
// 16 show no name.
void DrawColorItem(QPainter& painter, const QRect& rect, int number, const ColorFeature* color,
                   const ItemPaintOptions& options);
void DrawLineTypeItem(QPainter& painter, const QRect& rect, int number,
                      const LineTypeFeature* lineType, const ItemPaintOptions& options);
void DrawLineWidthItem(QPainter& painter, const QRect& rect, int number,
                       const LineWidthFeature* lineWidth, const ItemPaintOptions& options);
// The samples alone, in the colour given.
void DrawColorSwatch(QPainter& painter, const QRect& rect, const QColor& color, bool disabled);
void DrawLineTypeSample(QPainter& painter, const QRect& rect, const QColor& color,
                        const LineTypeFeature* lineType);
void DrawLineWidthSample(QPainter& painter, const QRect& rect, const QColor& color,
                         const LineWidthFeature* lineWidth);
// The label of a table's layer entry ("By Layer" and the layer's entry).
QString ColorItemText(int number, const ColorFeature* color);
QString LineTypeItemText(int number, const LineTypeFeature* lineType);
QString LineWidthItemText(int number, const LineWidthFeature* lineWidth);
