#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>

namespace testsupport {

// Colours as the documents store them (COLORREF: red in the low byte).
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;

// The bounding box of the pixels within area (the whole image when null)
// that pass the test; null when none does.
inline QRect InkBox(const QImage& image, const std::function<bool(QRgb)>& ink,
                    QRect area = QRect()) {
    area = area.isNull() ? image.rect() : area & image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (ink(image.pixel(x, y))) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

}  // namespace testsupport
