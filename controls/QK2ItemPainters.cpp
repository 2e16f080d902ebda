/*
 * Paints the rows of picker lists: line types, line widths, colors, arrow heads and tolerance
 * symbols, each into a rectangle the caller gives. Every item function starts with BeginItem,
 * which saves the painter and picks the colors for the row's state, and must restore the painter
 * on each way out, through EndItem or directly. Line items are laid out from left to right as
 * number, sample and label, but the label is settled first and the sample drawn last, because the
 * label may move the sample's right edge. Arrow and tolerance shapes take their size from the row
 * height.
 */
#include "controls/QK2ItemPainters.h"

#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeature.h"
#include "platform/LoadResString.h"
#include "platform/RectEdges.h"
#include "platform/SystemColors.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

using platform::SysColor;

// The layer entries' labels, the measuring text of the line type label's
// fit test, the arrow label of kind 0, the fallback font families and the
// first tolerance name.
constexpr unsigned kIdsLayerColorLabel = 10373;
constexpr unsigned kIdsLayerLineTypeLabel = 10393;
constexpr unsigned kIdsLineTypeLabelFit = 10394;
constexpr unsigned kIdsLayerLineWidthLabel = 10395;
constexpr unsigned kIdsArrowFontFamily = 10396;
constexpr unsigned kIdsArrowNone = 10397;
constexpr unsigned kIdsToleranceFontFamily = 11519;
constexpr unsigned kIdsFirstToleranceName = 11521;

// A color, line type or line width item with this number shows its background and focus frame but
// no content.
constexpr int kNoItemNumber = 0x7FFF;
constexpr int kItemGap = 5;
// Counted from the right edge of the number column, gap included: beside a number a line type
// sample first gets 95 - 5 = 90 pixels and a line width sample 35. The label may shorten or widen
// it afterwards.
constexpr int kLineTypeSampleMax = 95;
constexpr int kLineWidthSampleMax = 40;
// Serves two rules: line types above 15 show no number, and the separator is drawn at the bottom
// of item 15.
constexpr int kLastNumberedLineType = 15;
// Unlike the line types, the widths have their separator at the top of this item, so it falls
// between 9 and 10.
constexpr int kLineWidthSeparatorNumber = 10;
constexpr int kLastNamedColor = 16;
constexpr int kLastArrowKind = 13;
constexpr int kLastToleranceKind = 14;
constexpr double kMillimetresPerInchOfSamples = 25.4;

// A null palette means the application's own, so callers without a widget still get colors that
// match the program.
QPalette PaletteOf(const QPalette* palette) {
    return palette != nullptr ? *palette : QGuiApplication::palette();
}

constexpr int kItemTextFlags = Qt::AlignVCenter | Qt::TextSingleLine;

// One line of text with an ellipsis where it does not fit.
void DrawItemText(QPainter& painter, const QRect& rect, const QString& text,
                  int horizontal = Qt::AlignLeft) {
    // In a narrow item the number or sample can use up the row, which leaves the text a rectangle
    // without width.
    if (rect.width() <= 0 || text.isEmpty()) {
        return;
    }
    const QFontMetrics metrics(painter.font());
    // A text measured to fit exactly is not cut by the ellipsis's own
    // rounding.
    painter.drawText(rect, kItemTextFlags | horizontal,
                     metrics.horizontalAdvance(text) <= rect.width()
                         ? text
                         : metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

// Measures with the painter's current font, so it gives the right width once BeginItem has
// selected the item's font.
int TextWidth(const QPainter& painter, const QString& text) {
    return QFontMetrics(painter.font()).horizontalAdvance(text);
}

void DrawFocusFrame(QPainter& painter, const QRect& rect, const QColor& color) {
    QPen pen(color, 0, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // drawRect puts its right and bottom lines one pixel beyond the rectangle's size; the cut of 1
    // keeps the frame inside the row.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

// Saves the painter, selects the font and fills the background when asked.
ItemStateColors BeginItem(QPainter& painter, const QFont* font, const QRect& rect, bool selected,
                          bool focused, bool disabled, bool fill, const QPalette* palette) {
    // Matched by the restore in EndItem, or by the direct one in the arrow and tolerance items. A
    // return between the two would leave the font, pen and brush changed for the next row.
    painter.save();
    if (font != nullptr) {
        painter.setFont(*font);
    }
    const ItemStateColors colors = GetItemStateColors(selected, focused, disabled, palette);
    if (fill) {
        painter.fillRect(rect, colors.background);
    }
    // Text is drawn with the pen, so this sets the color of the labels that follow.
    painter.setPen(colors.text);
    painter.setBrush(Qt::NoBrush);
    return colors;
}

void EndItem(QPainter& painter, const QRect& rect, bool focused, bool drawFocusRect,
             const QColor& text) {
    // The frame comes after all content so that it lies on top, and before the restore because it
    // changes pen and brush.
    if (focused && drawFocusRect) {
        DrawFocusFrame(painter, rect, text);
    }
    painter.restore();
}

// Where the number column, sample and label of a line item lie.
struct LineItemLayout {
    // Without a number, numberRight is the item's left edge. Equal sample edges mean there is no
    // sample, which the item functions test before drawing one.
    int numberRight = 0;
    bool numberDrawn = false;
    int sampleLeft = 0;
    int sampleRight = 0;

    // Where the name or width text begins: after the sample, or after the
    // number column when there is no sample.
    int TextStart() const {
        // With a sample ending at 60 the text begins at 65. With neither number nor sample it
        // begins at the item's left edge, without a gap.
        return sampleRight + (numberDrawn || sampleRight > sampleLeft ? kItemGap : 0);
    }
    // The sample's room in the item; empty when it has none.
    QRect SampleRect(const QRect& item) const {
        return RectLtrb(sampleLeft, item.top(), sampleRight, BottomOf(item));
    }
};

// The line between a table's standard entries and the rest of the list.
void DrawSeparatorLine(QPainter& painter, const LineItemPaintInfo& info, int y,
                       const QColor& text) {
    painter.setPen(platform::GetSysColor(SysColor::kBtnShadow, PaletteOf(info.palette)));
    painter.drawLine(info.rect.left(), y, info.rect.right(), y);
    // The pen goes back to the text color, since the number and label are drawn after the
    // separator.
    painter.setPen(text);
}

// The number column and sample of a line type or width item (label is the
// name or width the item shows). Returns the layout.
LineItemLayout LayOutLineItem(QPainter& painter, const LineItemPaintInfo& info,
                              const QString& numberText, const QString& label, bool hasEntry,
                              int sampleMax) {
    const QRect& rect = info.rect;
    // The column is measured with eights rather than the item's own digits, so it does not shift
    // with the number shown. List rows reserve two digits even for 1 to 9, which keeps the samples
    // of a list in line.
    const QString measure =
        info.number < 10 && !info.listMode ? QStringLiteral("8:") : QStringLiteral("88:");
    const int measureWidth = TextWidth(painter, measure);
    LineItemLayout layout;
    layout.numberRight = rect.left();
    // An item with an empty label gets neither number nor sample, so a missing name or width
    // leaves the row blank here.
    if (info.showNumber && !numberText.isEmpty() && !label.isEmpty()) {
        layout.numberRight = std::min(RightOf(rect), rect.left() + measureWidth);
        layout.numberDrawn = true;
        DrawItemText(painter, RectLtrb(rect.left(), rect.top(), layout.numberRight, BottomOf(rect)),
                     numberText, info.listMode ? Qt::AlignRight : Qt::AlignLeft);
    }
    layout.sampleLeft = layout.numberRight;
    layout.sampleRight = layout.numberRight;
    if (info.showSample && hasEntry && !label.isEmpty()) {
        layout.sampleLeft = layout.numberRight + kItemGap;
        // Without a number the width of the missing column is added, so the sample ends at the
        // same place either way. With the item starting at 0, a column of 20 and sampleMax 40, a
        // numbered row has its sample from 25 to 60 and a row without number from 5 to 60. The
        // right end stays a gap inside the item.
        layout.sampleRight =
            std::min(RightOf(rect) - kItemGap,
                     layout.numberRight + sampleMax + (layout.numberDrawn ? 0 : measureWidth));
    }
    return layout;
}

// The layer entry's label when it would not fit after the sample: the
// sample gives way. True when that was the case.
bool FitLayerLabel(QPainter& painter, const QRect& rect, LineItemLayout& layout,
                   const QString& layerLabel) {
    const int width = TextWidth(painter, layerLabel);
    // When the label fits, nothing is drawn and the layout is untouched; the caller then draws the
    // label itself.
    if (layout.sampleRight + kItemGap + width <= RightOf(rect)) {
        return false;
    }
    // For an item ending at 200 and a label 120 wide, the sample is cut back to 73 and the label
    // starts at 78, which leaves it 122 pixels. A label too wide even for that reduces the sample
    // to nothing and is shortened by DrawItemText.
    layout.sampleRight = std::max(layout.sampleLeft, RightOf(rect) - width - 7);
    DrawItemText(painter,
                 RectLtrb(layout.sampleRight + kItemGap, rect.top(), RightOf(rect), BottomOf(rect)),
                 layerLabel);
    return true;
}

QString WithEntry(const QString& label, const QString& entry) {
    return label + QStringLiteral(" (") + entry + QLatin1Char(')');
}

QColor SwatchColorOf(const ColorFeature& color) {
    return ColorFeature::ToQColor(color.GetColorRef());
}

// The pen and brush of the arrow and tolerance glyphs.
void BeginGlyphs(QPainter& painter, const QColor& color) {
    // The brush starts as the glyph color, so shapes come out filled unless a kind clears the
    // brush first. The caller's restore undoes all three settings.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(color, 0));
    painter.setBrush(color);
}

// The caller's font is used at its own size. The fallback is scaled to the row, 16 pixels for a
// height of 20, and held to at least 1 because Qt takes no pixel size of 0.
QFont GlyphFont(const QFont* font, unsigned fallbackFamily, double height) {
    if (font != nullptr) {
        return *font;
    }
    QFont fallback(LoadResString(fallbackFamily));
    fallback.setPixelSize(std::max(1, static_cast<int>(height * 0.8)));
    fallback.setWeight(QFont::Normal);
    return fallback;
}

// A short text from x, vertically centred in the item, in a box as wide as
// the text; the width drawn.
double DrawGlyphText(QPainter& painter, const QRectF& item, double x, const QString& text) {
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(text);
    painter.drawText(QRectF(x, item.top(), width + 1.0, item.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    // The spare unit of the box is left out of the result, which DrawArrowItem uses to place the
    // start of its line after the number.
    return width;
}

void DrawClosedPolygon(QPainter& painter, const QPolygonF& polygon, bool filled) {
    // The brush set here stays on the painter after the call. An empty QBrush paints nothing, so
    // the polygon is then an outline.
    painter.setBrush(filled ? QBrush(painter.pen().color()) : QBrush());
    painter.drawPolygon(polygon);
}

// A line ending in a filled arrow head at to.
void DrawArrowLine(QPainter& painter, const QPointF& from, const QPointF& to, double size) {
    painter.drawLine(from, to);
    const QPointF direction = to - from;
    const double length = std::hypot(direction.x(), direction.y());
    // A line without length has no direction, and the division below would be by zero.
    if (length <= 0.0) {
        return;
    }
    // From (0, 0) to (10, 0) with size 4, unit is (1, 0), normal (0, 1) and base (6, 0), which
    // gives a head with its corners at (6, 2) and (6, -2) and its point at the line's end.
    const QPointF unit = direction / length;
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = to - unit * size;
    DrawClosedPolygon(
        painter, QPolygonF({to, base + normal * (size / 2), base - normal * (size / 2)}), true);
}

}  // namespace

ItemStateColors GetItemStateColors(bool selected, bool focused, bool disabled,
                                   const QPalette* palette) {
    const QPalette colors = PaletteOf(palette);
    // Selection with focus comes first, so a disabled row in that state still gets the highlight
    // colors rather than gray text.
    if (selected && focused) {
        return {platform::GetSysColor(SysColor::kHighlightText, colors),
                platform::GetSysColor(SysColor::kHighlight, colors)};
    }
    const QColor text =
        platform::GetSysColor(disabled ? SysColor::kGrayText : SysColor::kWindowText, colors);
    // A row selected without focus keeps the normal text color and is marked by the button face
    // alone; a disabled row shares that background with gray text.
    const bool face = selected || disabled;
    return {text, platform::GetSysColor(face ? SysColor::kBtnFace : SysColor::kWindow, colors)};
}

void DrawLineTypeSample(QPainter& painter, const QColor& color, const QRect& rect,
                        const LineTypeFeature* lineType) {
    if (rect.width() <= 0) {
        return;
    }
    painter.save();
    // Dashes and gaps are set in whole pixels below; smoothing would blur their ends.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 0));
    const int y = rect.top() + rect.height() / 2;
    const int left = rect.left();
    const int right = RightOf(rect);
    const std::vector<double> segments =
        lineType != nullptr ? lineType->GetSegments() : std::vector<double>();
    double total = 0.0;
    for (const double segment : segments) {
        total += segment;
    }
    // A null type, a type without segments and a pattern whose lengths add up to nothing are all
    // drawn as a continuous line. The last case would also divide by zero further down.
    if (segments.empty() || total <= 0.0) {
        painter.drawLine(left, y, right - 1, y);
        painter.restore();
        return;
    }
    // At least two whole patterns, scaled so that they span the sample.
    const double dpi = painter.device() != nullptr ? painter.device()->logicalDpiX() : 96.0;
    const double widthMm = rect.width() / dpi * kMillimetresPerInchOfSamples;
    const double half = total / 2.0;
    // At 96 dpi a sample of 96 pixels is 25.4 mm. A pattern of 10 mm has half = 5, so 25.4 / 5 is
    // cut to 5 repeats, and scale is 25.4 / 50 = 0.508: five patterns of 5.08 mm fill the sample
    // exactly. Long patterns are held to 2 repeats and shrink further.
    const int repeats = static_cast<int>(std::max(widthMm / half, 2.0));
    const double scale = widthMm / (half * 2.0 * repeats);
    // position adds up in unrounded millimetres and is turned into pixels at each use, so rounding
    // errors do not build up along the line.
    auto pixelAt = [&](double millimetres) {
        return left + static_cast<int>(millimetres * dpi / kMillimetresPerInchOfSamples);
    };
    double position = 0.0;
    int x = left;
    bool first = true;
    // The first dash is drawn at half length, which leaves the other half for the end of the
    // sample. The one pass beyond repeats draws it, cut off at the right edge.
    for (int pass = 0; pass <= repeats; ++pass) {
        for (std::size_t i = 0; i < segments.size(); i += 2) {
            if (x >= right) {
                break;
            }
            position += segments[i] * scale * (first ? 0.5 : 1.0);
            first = false;
            // A dash is at least one pixel long, however small the scale, and does not pass the
            // sample's right edge.
            const int end = std::min(right, std::max(x + 1, pixelAt(position)));
            painter.drawLine(x, y, end - 1, y);
            // Segments alternate between dash and gap. With an odd count the last dash has no gap
            // of its own, and 0 is taken for it.
            position += (i + 1 < segments.size() ? segments[i + 1] : 0.0) * scale;
            // At least two blank pixels follow a dash, as a scaled gap could otherwise round to
            // nothing and join the dashes into a solid line.
            x = std::max(pixelAt(position), end + 2);
        }
    }
    painter.restore();
}

void DrawLineWidthSample(QPainter& painter, const QColor& color, const QRect& rect,
                         const LineWidthFeature* lineWidth) {
    if (rect.width() <= 0) {
        return;
    }
    const double dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 96.0;
    const double width = lineWidth != nullptr ? lineWidth->GetLineWidth() : 0.0;
    // The stroke is drawn at 1.8 times its true width, which makes thin widths easier to tell
    // apart: at 96 dpi, 0.50 mm gives 3.4, cut to 3 rows. The cap of height less 2 keeps wide
    // strokes within the row.
    const int stroke = std::min(static_cast<int>(dpi * width * 1.8 / kMillimetresPerInchOfSamples),
                                rect.height() - 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int y = rect.top() + rect.height() / 2;
    // A flat-ended stroke of that many rows, the middle row on y; 0 or less
    // is a hairline.
    const int rows = std::max(1, stroke);
    painter.fillRect(QRect(rect.left(), y - rows / 2, rect.width(), rows), color);
    painter.restore();
}

void DrawColorSwatch(QPainter& painter, const QRect& rect, const QColor& color, bool disabled) {
    // DrawColorItem passes a left edge 5 pixels after the number column, so with the 2 taken back
    // here the box begins 3 pixels after it.
    const QRect swatch =
        RectLtrb(rect.left() - 2, rect.top() + 3, RightOf(rect) - 1, BottomOf(rect) - 2);
    if (swatch.width() <= 0 || swatch.height() <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    QColor fill = color;
    // On a disabled item the row's background shows through the fill, which pales the color. Any
    // alpha the color had is replaced.
    fill.setAlpha(disabled ? 100 : 255);
    // One pixel in on each side, so that the fill does not cover the black border.
    painter.fillRect(swatch.adjusted(1, 1, -1, -1), fill);
    painter.restore();
}

void DrawLineTypeItem(const LineItemPaintInfo& info) {
    QPainter& painter = *info.painter;
    const QRect& rect = info.rect;
    const ItemStateColors colors = BeginItem(painter, info.font, rect, info.selected, info.focused,
                                             info.disabled, info.fillBackground, info.palette);
    if (info.separator && info.number == kLastNumberedLineType) {
        DrawSeparatorLine(painter, info, rect.bottom(), colors.text);
    }
    if (info.number != kNoItemNumber) {
        const QString name =
            info.lineType != nullptr ? info.lineType->GetLineTypeName() : QString();
        // Item 0 and the items above 15 get no number text, which makes LayOutLineItem give the
        // number's space to the sample.
        const QString numberText = info.number >= 1 && info.number <= kLastNumberedLineType
                                       ? QStringLiteral("%1:").arg(info.number)
                                       : QString();
        LineItemLayout layout = LayOutLineItem(painter, info, numberText, name,
                                               info.lineType != nullptr, kLineTypeSampleMax);
        if (info.showText) {
            // Read before the label is placed, since the steps below may move the sample's right
            // edge that this is counted from.
            const int textStart = layout.TextStart();
            const QString layerLabel = LoadResString(kIdsLayerLineTypeLabel);
            const int fitWidth = TextWidth(painter, LoadResString(kIdsLineTypeLabelFit));
            // FitLayerLabel draws the label when it returns true, so the test for number 0 must
            // come first to keep other items from getting the layer label.
            if (info.number == 0 && FitLayerLabel(painter, rect, layout, layerLabel)) {
                // The layer label is drawn; the sample gave way.
            } else if (textStart + kItemGap + fitWidth <= RightOf(rect)) {
                const QString label = info.number != 0 ? name
                                      : name.isEmpty() ? layerLabel
                                                       : WithEntry(layerLabel, name);
                int labelLeft = textStart;
                if (info.textColumnWidth > 0 &&
                    textStart + info.textColumnWidth < RightOf(rect) - kItemGap) {
                    // Moves the label into a column at the right and lets the sample grow up to
                    // it. With the item ending at 300 and a column of 100, the label starts at 195
                    // and the sample ends at 190.
                    labelLeft = RightOf(rect) - info.textColumnWidth - kItemGap;
                    layout.sampleRight = labelLeft - kItemGap;
                }
                DrawItemText(painter,
                             RectLtrb(labelLeft, rect.top(), RightOf(rect), BottomOf(rect)), label);
            } else if (layout.sampleRight > layout.sampleLeft) {
                // No room for a name: the sample takes the rest of the row instead.
                layout.sampleRight = RightOf(rect) - kItemGap;
            }
        }
        // Drawn last, because the sample's right edge is final only after the label has been
        // placed.
        if (info.showSample && info.lineType != nullptr && layout.sampleRight > layout.sampleLeft) {
            DrawLineTypeSample(painter, colors.text, layout.SampleRect(rect), info.lineType);
        }
    }
    EndItem(painter, rect, info.focused, info.drawFocusRect, colors.text);
}

void DrawLineWidthItem(const LineItemPaintInfo& info) {
    QPainter& painter = *info.painter;
    const QRect& rect = info.rect;
    const ItemStateColors colors = BeginItem(painter, info.font, rect, info.selected, info.focused,
                                             info.disabled, info.fillBackground, info.palette);
    if (info.separator && info.number == kLineWidthSeparatorNumber) {
        DrawSeparatorLine(painter, info, rect.top(), colors.text);
    }
    if (info.number != kNoItemNumber) {
        const QString widthText = info.lineWidth != nullptr
                                      ? QString::number(info.lineWidth->GetLineWidth(), 'f', 2)
                                      : QString();
        // Unlike line types, widths show their number however high it is; 0 is the layer entry and
        // has none.
        const QString numberText =
            info.number != 0 ? QStringLiteral("%1:").arg(info.number) : QString();
        LineItemLayout layout = LayOutLineItem(painter, info, numberText, widthText,
                                               info.lineWidth != nullptr, kLineWidthSampleMax);
        const int textStart = layout.TextStart();
        const QString layerLabel = LoadResString(kIdsLayerLineWidthLabel);
        // For item 0 a true result means that FitLayerLabel has already drawn the label; the order
        // of the test keeps it from running for other items.
        if (info.number != 0 || !FitLayerLabel(painter, rect, layout, layerLabel)) {
            // A layer width of 0 is left out, so the entry then shows the layer label alone
            // instead of adding "(0.00)".
            const bool withWidth = info.lineWidth != nullptr && info.lineWidth->GetLineWidth() > 0;
            const QString label = info.number != 0 ? widthText
                                  : withWidth      ? WithEntry(layerLabel, widthText)
                                                   : layerLabel;
            // showText governs the unit here; the width itself is drawn either way.
            const bool showUnit = info.showText && info.number != 0 && !label.isEmpty();
            const QString unit = QStringLiteral("mm");
            const int unitWidth = showUnit ? TextWidth(painter, unit) : 0;
            int labelLeft = textStart;
            if (info.textColumnWidth > 0 &&
                textStart + unitWidth + info.textColumnWidth < RightOf(rect) - kItemGap) {
                // With the item ending at 200, a unit 18 wide and a column of 30, the width text
                // starts at 147 and the sample ends at 142. A text that fills the column puts the
                // unit at 147 + 30 + 5 = 182, so it ends exactly at 200.
                labelLeft = RightOf(rect) - unitWidth - info.textColumnWidth - kItemGap;
                layout.sampleRight = labelLeft - kItemGap;
            }
            DrawItemText(painter, RectLtrb(labelLeft, rect.top(), RightOf(rect), BottomOf(rect)),
                         label);
            if (showUnit) {
                const int unitLeft = labelLeft + TextWidth(painter, label) + kItemGap;
                DrawItemText(painter, RectLtrb(unitLeft, rect.top(), RightOf(rect), BottomOf(rect)),
                             unit);
            }
        }
        if (info.showSample && info.lineWidth != nullptr &&
            layout.sampleRight > layout.sampleLeft) {
            DrawLineWidthSample(painter, colors.text, layout.SampleRect(rect), info.lineWidth);
        }
    }
    EndItem(painter, rect, info.focused, info.drawFocusRect, colors.text);
}

void DrawColorItem(const ColorItemPaintInfo& info) {
    QPainter& painter = *info.painter;
    const QRect& rect = info.rect;
    const ItemStateColors colors = BeginItem(painter, info.font, rect, info.selected, info.focused,
                                             info.disabled, info.fillBackground, info.palette);
    if (info.number != kNoItemNumber) {
        int numberRight = rect.left();
        bool numberDrawn = false;
        // 0 is the layer entry, and both it and -1 go without a number. An item of -1 has no name
        // either, just its swatch.
        if (info.showNumber && info.number != 0 && info.number != -1) {
            // The column grows with the digits of this item's number, so swatches of 9, 10 and 100
            // begin at different places.
            const QString measure = info.number < 10    ? QStringLiteral("8:")
                                    : info.number < 100 ? QStringLiteral("88:")
                                                        : QStringLiteral("888:");
            numberRight = std::min(RightOf(rect), rect.left() + TextWidth(painter, measure));
            numberDrawn = true;
            DrawItemText(painter, RectLtrb(rect.left(), rect.top(), numberRight, BottomOf(rect)),
                         QStringLiteral("%1:").arg(info.number));
        }
        QString name;
        if (info.showName && info.number <= kLastNamedColor && info.number != -1) {
            const QString colorName =
                info.color != nullptr ? info.color->GetColorName() : QString();
            if (info.number == 0) {
                const QString label = LoadResString(kIdsLayerColorLabel);
                name = colorName.isEmpty() ? label : WithEntry(label, colorName);
            } else {
                name = colorName;
            }
        }
        int nameLeft = RightOf(rect);
        if (!name.isEmpty()) {
            // With a color the name stands at the right end of the row, though never closer than a
            // gap to the number, and is shortened if that leaves too little room. Without a color
            // there is no swatch to make room for, so the name follows the number.
            nameLeft = info.color != nullptr ? std::max(RightOf(rect) - TextWidth(painter, name),
                                                        numberRight + kItemGap)
                                             : numberRight + (numberDrawn ? kItemGap : 0);
            DrawItemText(painter, RectLtrb(nameLeft, rect.top(), RightOf(rect), BottomOf(rect)),
                         name);
        }
        if (info.color != nullptr) {
            // The swatch fills the space between number and name. With a number column ending at
            // 12, a row ending at 120 and a name 40 wide, the name starts at 80 and the swatch is
            // given 17 to 75. Without a name it runs to a gap before the row's end.
            const int swatchRight = std::max(
                rect.left(), name.isEmpty() ? RightOf(rect) - kItemGap : nameLeft - kItemGap);
            DrawColorSwatch(
                painter, RectLtrb(numberRight + kItemGap, rect.top(), swatchRight, BottomOf(rect)),
                SwatchColorOf(*info.color), info.disabled);
        }
    }
    EndItem(painter, rect, info.focused, info.drawFocusRect, colors.text);
}

// Item 0 is passed over, as it is shown with the layer label and not by its name alone. A null
// table, or one with no other entries, gives 0, the value for which DrawLineTypeItem uses no text
// column.
int GetLineTypeNameMaxWidth(const QFont& font, const LineTypeFeatureTable* table) {
    if (table == nullptr) {
        return 0;
    }
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int i = 0; i < table->GetLineTypeSize(); ++i) {
        const LineTypeFeature& lineType = table->GetAt(i);
        if (lineType.GetLineTypeNo() != 0) {
            widest = std::max(widest, metrics.horizontalAdvance(lineType.GetLineTypeName()));
        }
    }
    return widest;
}

void DrawArrowItem(QPainter& painter, const QFont* font, const QRect& rect, int kind, bool selected,
                   bool disabled, bool showNumber, bool fillBackground, const QPalette* palette) {
    // selected is passed as focused too, so a selected row gets the full highlight colors. No font
    // is passed, because GlyphFont chooses one below.
    const ItemStateColors colors =
        BeginItem(painter, nullptr, rect, selected, selected, disabled, fillBackground, palette);
    const QRectF item(rect);
    const double x = item.left();
    const double height = item.height();
    const double l = 0.8 * height;
    painter.setFont(GlyphFont(font, kIdsArrowFontFamily, height));
    if (kind == 0) {
        DrawGlyphText(painter, item, x + 2, LoadResString(kIdsArrowNone).left(7));
        painter.restore();
        return;
    }
    double numberWidth = 0.0;
    if (showNumber) {
        // Three characters hold the longest number with a shape, "13:", in full.
        numberWidth = DrawGlyphText(painter, item, x + 2, QStringLiteral("%1:").arg(kind).left(3));
    }
    // Kinds above the last one keep their number, if asked for, but get no line or shape.
    if (kind > kLastArrowKind) {
        painter.restore();
        return;
    }
    BeginGlyphs(painter, colors.text);
    const double yc = item.top() + height / 2;
    const QPointF start(showNumber ? x + 2 + 2 + numberWidth : x + 2, yc);
    // For a row 100 wide and 20 high at the origin, l is 16 and the tip lies at 89. The triangle
    // runs from 73 to 89, and the box centred on the tip from 81 to 97, which leaves 3 free at the
    // right.
    const QPointF tip(item.right() - 3 - l / 2, yc);
    const QPolygonF triangle(
        {QPointF(tip.x() - l, yc - l / 3), tip, QPointF(tip.x() - l, yc + l / 3)});
    // The triangle turned round: its point faces the line and its wide side stands at the tip.
    const QPolygonF reversed(
        {QPointF(tip.x() - l, yc), QPointF(tip.x(), yc - l / 2), QPointF(tip.x(), yc + l / 2)});
    const QRectF box(tip.x() - l / 2, yc - l / 2, l, l);
    auto lineTo = [&](double endX) { painter.drawLine(start, QPointF(endX, yc)); };
    // Where the line stops is part of the shape. Kinds 1 and 11 draw the same outline triangle,
    // but the line of 1 ends at its base and that of 11 runs on to the tip; kinds 3 and 4 differ
    // in the same way with a circle.
    switch (kind) {
        case 1:
            lineTo(tip.x() - l);
            DrawClosedPolygon(painter, triangle, false);
            break;
        case 2:
            lineTo(tip.x() - l / 2);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            break;
        case 3:
            lineTo(tip.x() - l / 2);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box);
            break;
        case 4:
            lineTo(tip.x());
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box);
            break;
        case 5:
            lineTo(tip.x() - l / 2);
            // The brush set by BeginGlyphs is still active, so this box is filled, unlike that of
            // kind 2. The circle of kind 7 differs from that of 4 likewise.
            painter.drawRect(box);
            break;
        case 6:
            lineTo(tip.x());
            DrawClosedPolygon(painter, triangle, true);
            break;
        case 7:
            lineTo(tip.x());
            painter.drawEllipse(box);
            break;
        case 8:
            // Two quarter arcs meeting at the tip; the angles turn the other
            // way round than on screen.
            lineTo(tip.x());
            painter.setBrush(Qt::NoBrush);
            // Qt counts in sixteenths of a degree. The first arc runs from the tip up to the top
            // of its box, the second from the tip down to the bottom of its own, which together
            // make one S-shaped curve.
            painter.drawArc(QRectF(tip.x(), yc - l / 2, l, l), -180 * 16, -90 * 16);
            painter.drawArc(QRectF(tip.x() - l, yc - l / 2, l, l), 0, -90 * 16);
            break;
        case 9:
            lineTo(tip.x());
            // Points 0 and 2 are the triangle's back corners and point 1 is the tip, so this draws
            // an open arrow head.
            painter.drawLine(triangle[0], tip);
            painter.drawLine(triangle[2], tip);
            break;
        case 10:
            lineTo(tip.x());
            painter.drawLine(QPointF(tip.x() + l / 2, yc - l / 2),
                             QPointF(tip.x() - l / 2, yc + l / 2));
            break;
        case 11:
            lineTo(tip.x());
            DrawClosedPolygon(painter, triangle, false);
            break;
        case 12:
            lineTo(tip.x() - l);
            DrawClosedPolygon(painter, reversed, true);
            break;
        // Kind 13, the outline form of 12.
        default:
            lineTo(tip.x() - l);
            DrawClosedPolygon(painter, reversed, false);
            break;
    }
    painter.restore();
}

void DrawToleranceItem(QPainter& painter, const QFont* font, const QRect& rect, int kind,
                       bool selected, bool disabled, bool fillBackground, const QPalette* palette) {
    const ItemStateColors colors =
        BeginItem(painter, nullptr, rect, selected, selected, disabled, fillBackground, palette);
    const QRectF item(rect);
    const double height = item.height();
    const double l = 0.8 * height;
    painter.setFont(GlyphFont(font, kIdsToleranceFontFamily, height));
    if (kind >= 0 && kind <= kLastToleranceKind) {
        // The names must have consecutive string ids in the order of the kinds. The text starts 4
        // pixels after the symbol, whose box covers left + 4 to left + 4 + l.
        DrawGlyphText(painter, item, item.left() + l + 8,
                      LoadResString(kIdsFirstToleranceName + static_cast<unsigned>(kind)).left(19));
    }
    // Kind 0 has a name but no symbol; a kind outside the range shows neither.
    if (kind < 1 || kind > kLastToleranceKind) {
        painter.restore();
        return;
    }
    BeginGlyphs(painter, colors.text);
    painter.setBrush(Qt::NoBrush);
    const double x0 = item.left() + 4;
    const double x1 = x0 + l;
    // The square symbol box is 0.8 of the row height with a tenth free above and below: in a row
    // 20 high it runs from 2 to 18.
    const double top = item.top() + height / 10;
    const double bottom = top + l;
    const double xc = x0 + l / 2;
    const double yc = top + l / 2;
    const QRectF box(x0, top, l, l);
    auto line = [&](double ax, double ay, double bx, double by) {
        painter.drawLine(QPointF(ax, ay), QPointF(bx, by));
    };
    auto centredCircle = [&](double diameter) {
        painter.drawEllipse(QPointF(xc, yc), diameter / 2, diameter / 2);
    };
    // Heads scale with the symbol, 4.8 for l = 16, but stay at 3 or more so that they can still be
    // made out in low rows.
    const double arrowSize = std::max(3.0, 0.3 * l);
    switch (kind) {
        case 1:
            line(x0, yc, x1, yc);
            break;
        case 2:
            painter.drawPolygon(
                QPolygonF({QPointF(x0, bottom - 0.1 * l), QPointF(x0 + 0.3 * l, top + 0.1 * l),
                           QPointF(x1, top + 0.1 * l), QPointF(x0 + 0.7 * l, bottom - 0.1 * l)}));
            break;
        case 3:
            painter.drawEllipse(box);
            break;
        case 4:
            centredCircle(0.4 * l);
            line(x0, bottom, xc, top);
            line(xc, bottom, x1, top);
            break;
        case 5:
        case 6:
            // The upper half of a circle.
            painter.drawArc(QRectF(x0, top + 0.2 * l, l, l), 0, 180 * 16);
            // The arc's box is moved down by 0.2 of l, so the arc ends at yc + 0.2 * l. Kind 6
            // closes it with a line at that height.
            if (kind == 6) {
                line(x0, yc + 0.2 * l, x1, yc + 0.2 * l);
            }
            break;
        // The same two slanted lines as kind 4, without the circle.
        case 7:
            line(x0, bottom, xc, top);
            line(xc, bottom, x1, top);
            break;
        case 8:
            line(x0, bottom, x1, bottom);
            line(xc, top, xc, bottom);
            break;
        case 9:
            line(x0, bottom, x1, bottom);
            line(x0, bottom, x1, top);
            break;
        case 10:
            centredCircle(0.6 * l);
            line(x0, yc, x1, yc);
            line(xc, top, xc, bottom);
            break;
        case 11:
            centredCircle(0.6 * l);
            centredCircle(l);
            break;
        case 12:
            line(x0, yc, x1, yc);
            line(x0 + 0.2 * l, top + 0.2 * l, x0 + 0.8 * l, top + 0.2 * l);
            line(x0 + 0.2 * l, bottom - 0.2 * l, x0 + 0.8 * l, bottom - 0.2 * l);
            break;
        case 13:
            DrawArrowLine(painter, QPointF(x0 + 0.2 * l, bottom), QPointF(x0 + 0.8 * l, top),
                          arrowSize);
            break;
        // Kind 14: two slanted arrows rising from a common base line, which is drawn first.
        default:
            line(xc, bottom, x0, bottom);
            DrawArrowLine(painter, QPointF(x0, bottom), QPointF(xc, top), arrowSize);
            DrawArrowLine(painter, QPointF(xc, bottom), QPointF(x1, top), arrowSize);
            break;
    }
    painter.restore();
}
