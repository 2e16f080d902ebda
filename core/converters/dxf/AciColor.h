#pragma once

#include "core/converters/dxf/RuRuvaRariExport.h"

#include <cstdint>

// The AutoCAD Color Index: the 255 indexed colours DXF files name by number.
// Values are 0xRRGGBB, as DXF true colours (code 420) are written.
class RURUVARARI_API AciColor {
public:
    AciColor() = delete;

    static constexpr int kByBlock = 0;
    static constexpr int kByLayer = 256;
    // Shown white on a dark background and black on a light one.
    static constexpr int kForeground = 7;

    // The value of index 1..255; 0 for any other index.
    static std::uint32_t ToRgb(int index);
    // The index whose colour lies nearest to rgb (0xRRGGBB). Greys map to the
    // grey indexes only, so black never turns into a dark red.
    static int Nearest(std::uint32_t rgb);
};
