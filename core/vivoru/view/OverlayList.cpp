#include "core/vivoru/view/OverlayList.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Padding around a text box, in pixels.
constexpr double kTextPadding = 2.0;

}  // namespace

void OverlayList::AddPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                          bool antialias, bool smoothAsText) {
    Item item;
    item.path = path;
    item.pen = pen;
    item.brush = brush;
    item.antialias = antialias;
    item.smoothAsText = smoothAsText;
    m_items.push_back(std::move(item));
}

void OverlayList::AddText(const QPointF& topLeft, const QString& text, const QFont& font,
                          const QColor& color, const QColor& background) {
    Item item;
    item.text = text;
    item.topLeft = topLeft;
    item.font = font;
    item.pen = QPen(color);
    item.background = background;
    m_items.push_back(std::move(item));
}

QRectF OverlayList::ItemBounds(const Item& item) {
    if (!item.text.isEmpty()) {
        const QFontMetricsF metrics(item.font);
        return QRectF(item.topLeft, metrics.size(0, item.text))
            .adjusted(-kTextPadding, -kTextPadding, kTextPadding, kTextPadding);
    }
    const double pad = std::max(1.0, item.pen.widthF()) / 2.0 + 1.0;
    return item.path.controlPointRect().adjusted(-pad, -pad, pad, pad);
}

QRect OverlayList::GetBounds() const {
    QRectF bounds;
    for (const Item& item : m_items) {
        bounds = bounds.united(ItemBounds(item));
    }
    return bounds.toAlignedRect();
}

void OverlayList::Paint(QPainter& painter) const {
    for (const Item& item : m_items) {
        painter.save();
        if (!item.text.isEmpty()) {
            painter.setFont(item.font);
            const QRectF box = ItemBounds(item);
            if (item.background.isValid()) {
                painter.fillRect(box, item.background);
            }
            painter.setPen(item.pen);
            painter.drawText(box.adjusted(kTextPadding, kTextPadding, -kTextPadding, -kTextPadding),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.text);
        } else {
            painter.setRenderHint(
                QPainter::Antialiasing,
                item.antialias ||
                    (item.smoothAsText && painter.testRenderHint(QPainter::TextAntialiasing)));
            painter.setPen(item.pen);
            painter.setBrush(item.brush);
            painter.drawPath(item.path);
        }
        painter.restore();
    }
}

bool OverlayList::Item::operator==(const Item& other) const {
    return path == other.path && pen == other.pen && brush == other.brush &&
           antialias == other.antialias && smoothAsText == other.smoothAsText &&
           text == other.text && topLeft == other.topLeft && font == other.font &&
           background == other.background;
}

bool OverlayList::operator==(const OverlayList& other) const {
    return m_items == other.m_items;
}
