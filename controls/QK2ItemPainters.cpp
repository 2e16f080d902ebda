#include "controls/QK2ItemPainters.h"

#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineWidthFeature.h"
#include "platform/LoadResString.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// The layer entries' labels.
constexpr unsigned kIdsLayerColor = 10373;
constexpr unsigned kIdsLayerLineType = 10393;
constexpr unsigned kIdsLayerLineWidth = 10395;
constexpr int kGap = 5;
constexpr int kSampleWidth = 40;
constexpr int kMinSwatchWidth = 20;
constexpr double kMillimetresPerInch = 25.4;

QColor ColorOf(const ColorFeature& color) {
    const ColorRef ref = color.GetColorRef();
    return QColor(ColorFeature::GetRed(ref), ColorFeature::GetGreen(ref),
                  ColorFeature::GetBlue(ref));
}

// The number column: its text measured on "88:" (or "888:" for three digits).
int DrawNumber(QPainter& painter, const QRect& rect, int number, bool show) {
    if (!show || number <= 0) {
        return rect.left();
    }
    const QFontMetrics metrics(painter.font());
    const int width =
        metrics.horizontalAdvance(number >= 100 ? QStringLiteral("888:") : QStringLiteral("88:"));
    const QRect column(rect.left() + 2, rect.top(), width, rect.height());
    painter.drawText(column, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     QStringLiteral("%1:").arg(number));
    return column.right() + 1;
}

QString WidthText(const LineWidthFeature* lineWidth) {
    return lineWidth != nullptr
               ? QString::number(lineWidth->GetLineWidth(), 'f', 2) + QStringLiteral("mm")
               : QString();
}

}  // namespace

QString ColorItemText(int number, const ColorFeature* color) {
    const QString name = color != nullptr ? color->GetColorName() : QString();
    if (number == 0) {
        const QString label = LoadResString(kIdsLayerColor);
        return name.isEmpty() ? label : label + QStringLiteral(" (") + name + QLatin1Char(')');
    }
    return number <= 16 ? name : QString();
}

QString LineTypeItemText(int number, const LineTypeFeature* lineType) {
    const QString name = lineType != nullptr ? lineType->GetLineTypeName() : QString();
    if (number == 0) {
        const QString label = LoadResString(kIdsLayerLineType);
        return name.isEmpty() ? label : label + QStringLiteral(" (") + name + QLatin1Char(')');
    }
    return name;
}

QString LineWidthItemText(int number, const LineWidthFeature* lineWidth) {
    if (number == 0) {
        const QString label = LoadResString(kIdsLayerLineWidth);
        return lineWidth != nullptr && lineWidth->GetLineWidth() > 0.0
                   ? label + QStringLiteral(" (") + WidthText(lineWidth) + QLatin1Char(')')
                   : label;
    }
    return WidthText(lineWidth);
}

void DrawColorSwatch(QPainter& painter, const QRect& rect, const QColor& color, bool disabled) {
    const QRect swatch = rect.adjusted(0, 3, 0, -3);
    if (swatch.width() <= 2 || swatch.height() <= 2) {
        return;
    }
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    QColor fill = color;
    fill.setAlpha(disabled ? 100 : 255);
    painter.fillRect(swatch.adjusted(1, 1, -1, -1), fill);
    painter.restore();
}

void DrawLineTypeSample(QPainter& painter, const QRect& rect, const QColor& color,
                        const LineTypeFeature* lineType) {
    if (rect.width() <= 0) {
        return;
    }
    painter.save();
    painter.setPen(QPen(color, 0));
    const int y = rect.top() + rect.height() / 2;
    const std::vector<double> segments =
        lineType != nullptr ? lineType->GetSegments() : std::vector<double>();
    double total = 0.0;
    for (const double segment : segments) {
        total += std::abs(segment);
    }
    if (segments.empty() || total <= 0.0) {
        painter.drawLine(rect.left(), y, rect.right(), y);
        painter.restore();
        return;
    }
    // Whole patterns, at least two, scaled to span the sample.
    const double dpi = painter.device() != nullptr ? painter.device()->logicalDpiX() : 96.0;
    const double widthMm = rect.width() / dpi * kMillimetresPerInch;
    const int repeats = std::max(2, static_cast<int>(widthMm / total));
    const double scale = widthMm / (total * repeats);
    double position = 0.0;
    for (int pass = 0; pass < repeats; ++pass) {
        for (std::size_t i = 0; i + 1 <= segments.size(); i += 2) {
            const double start = position;
            position += std::abs(segments[i]) * scale;
            const int x0 = rect.left() + static_cast<int>(start * dpi / kMillimetresPerInch);
            const int x1 = std::min(
                rect.right(),
                std::max(x0 + 1,
                         rect.left() + static_cast<int>(position * dpi / kMillimetresPerInch)));
            painter.drawLine(x0, y, x1, y);
            if (i + 1 < segments.size()) {
                position += std::abs(segments[i + 1]) * scale;
            }
        }
    }
    painter.restore();
}

void DrawLineWidthSample(QPainter& painter, const QRect& rect, const QColor& color,
                         const LineWidthFeature* lineWidth) {
    if (rect.width() <= 0) {
        return;
    }
    const double dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 96.0;
    const double width = lineWidth != nullptr ? lineWidth->GetLineWidth() : 0.0;
    const int stroke = std::clamp(static_cast<int>(dpi * width * 1.8 / kMillimetresPerInch), 1,
                                  std::max(1, rect.height() - 2));
    painter.save();
    painter.fillRect(
        QRect(rect.left(), rect.top() + (rect.height() - stroke) / 2, rect.width(), stroke), color);
    painter.restore();
}

void DrawColorItem(QPainter& painter, const QRect& rect, int number, const ColorFeature* color,
                   const ItemPaintOptions& options) {
    painter.save();
    painter.setPen(options.textColor);
    int x = DrawNumber(painter, rect, number, options.showNumber);
    const QString name = options.showName ? ColorItemText(number, color) : QString();
    const QFontMetrics metrics(painter.font());
    int nameLeft = rect.right() + 1;
    if (!name.isEmpty()) {
        // A swatch keeps a width of its own; the name gives way.
        const int swatchRoom = color != nullptr ? kGap + kMinSwatchWidth : 0;
        nameLeft =
            std::max(x + kGap + swatchRoom, rect.right() + 1 - metrics.horizontalAdvance(name) - 2);
        painter.drawText(QRect(nameLeft, rect.top(), rect.right() + 1 - nameLeft, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(name, Qt::ElideRight, rect.right() + 1 - nameLeft));
    }
    if (color != nullptr) {
        x += kGap;
        const int right = name.isEmpty() ? rect.right() - kGap : nameLeft - kGap;
        if (right > x) {
            DrawColorSwatch(painter, QRect(x, rect.top(), right - x, rect.height()),
                            ColorOf(*color), options.disabled);
        }
    }
    painter.restore();
}

void DrawLineTypeItem(QPainter& painter, const QRect& rect, int number,
                      const LineTypeFeature* lineType, const ItemPaintOptions& options) {
    painter.save();
    painter.setPen(options.textColor);
    int x = DrawNumber(painter, rect, number, options.showNumber && number <= 15);
    if (lineType != nullptr) {
        // The sample leaves the name room in a narrow cell.
        const int sampleRight =
            std::min({rect.right() - kGap, x + kGap + 95, x + kGap + (rect.right() - x) / 3});
        DrawLineTypeSample(painter,
                           QRect(x + kGap, rect.top(), sampleRight - x - kGap, rect.height()),
                           options.textColor, lineType);
        x = sampleRight;
    }
    const QString name = options.showName ? LineTypeItemText(number, lineType) : QString();
    if (!name.isEmpty() && x + kGap < rect.right()) {
        const QRect text(x + kGap, rect.top(), rect.right() - x - kGap, rect.height());
        painter.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(painter.font()).elidedText(name, Qt::ElideRight, text.width()));
    }
    painter.restore();
}

void DrawLineWidthItem(QPainter& painter, const QRect& rect, int number,
                       const LineWidthFeature* lineWidth, const ItemPaintOptions& options) {
    painter.save();
    painter.setPen(options.textColor);
    int x = DrawNumber(painter, rect, number, options.showNumber);
    if (lineWidth != nullptr) {
        const int sampleRight = std::min(
            {rect.right() - kGap, x + kGap + kSampleWidth, x + kGap + (rect.right() - x) / 4});
        DrawLineWidthSample(painter,
                            QRect(x + kGap, rect.top(), sampleRight - x - kGap, rect.height()),
                            options.textColor, lineWidth);
        x = sampleRight;
    }
    const QString text = options.showName ? LineWidthItemText(number, lineWidth) : QString();
    if (!text.isEmpty() && x + kGap < rect.right()) {
        const QRect area(x + kGap, rect.top(), rect.right() - x - kGap, rect.height());
        painter.drawText(
            area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, area.width()));
    }
    painter.restore();
}
