#pragma once

#include <QRect>

// Rectangles given by their edges, right and bottom exclusive, the way
// owner-drawn controls measure their geometry.
inline QRect RectLtrb(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}
inline int RightOf(const QRect& rect) {
    return rect.left() + rect.width();
}
inline int BottomOf(const QRect& rect) {
    return rect.top() + rect.height();
}
