#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;

// What a view draws over its picture for a moment: rubber bands, previews,
// marquees, snap marks, the cursor, texts. Primitives are kept in client
// (logical) pixels, so a change costs a repaint of their bounds only.
class VIVORU_API OverlayList {
public:
    void Clear() { m_items.clear(); }
    bool IsEmpty() const { return m_items.empty(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }

    // smoothAsText: smoothed also where the painting painter smooths text
    // (glyphs), whatever antialias says.
    void AddPath(const QPainterPath& path, const QPen& pen, const QBrush& brush = Qt::NoBrush,
                 bool antialias = false, bool smoothAsText = false);
    // Text with its top-left corner at topLeft, on a filled box when
    // background is valid.
    void AddText(const QPointF& topLeft, const QString& text, const QFont& font,
                 const QColor& color, const QColor& background);

    // The client pixels the primitives touch (pen widths included).
    QRect GetBounds() const;
    void Paint(QPainter& painter) const;

    bool operator==(const OverlayList& other) const;

private:
    struct Item {
        QPainterPath path;
        QPen pen;
        QBrush brush;
        bool antialias = false;
        bool smoothAsText = false;
        QString text;
        QPointF topLeft;
        QFont font;
        QColor background;

        bool operator==(const Item& other) const;
    };
    static QRectF ItemBounds(const Item& item);

    std::vector<Item> m_items;
};
