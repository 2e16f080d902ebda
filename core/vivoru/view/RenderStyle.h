#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QColor>

#include <vector>

// Widths in millimetres on screen, where the device does not say: 96 dpi.
inline constexpr double kScreenPixelsPerMm = 96.0 / 25.4;

// COLORREF (0x00BBGGRR) to a Qt colour: 255 is red, 0xFF0000 blue.
inline QColor ColorRefToQColor(ColorRef color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// How one feature is drawn, resolved from its numbers, its layer and the
// document's tables: colour, width in millimetres and the dash pattern
// (millimetres, dash, gap, ...; empty for a solid line).
struct VIVORU_API RenderStyle {
    QColor color = Qt::black;
    double widthMm = 0.0;
    std::vector<double> dashMm;

    bool operator==(const RenderStyle& other) const {
        return color == other.color && widthMm == other.widthMm && dashMm == other.dashMm;
    }
};
