/*
 * Converts between colour index numbers and packed 0xRRGGBB values. Both directions read one
 * 256-entry table that is computed on first use and constant afterwards: nine fixed colours, 240
 * computed from hue, saturation and value, then six greys. ToRgb is a bounds-checked lookup, while
 * Nearest scans the whole table for the smallest weighted distance.
 */
#include "core/converters/dxf/AciColor.h"

#include <array>
#include <cmath>

namespace {

std::uint32_t Pack(int red, int green, int blue) {
    return (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
           static_cast<std::uint32_t>(blue);
}

// Indexes 10..249 run through 24 hues of 15 degrees; within a hue the even
// indexes are saturated and the odd ones half saturated, at five values.
std::uint32_t HueColor(int index) {
    // One value serves two neighbouring steps, the saturated and the half saturated one. Index 33
    // gives hue 2 and step 3, so value 204, low 102 and 30 degrees; halfway through sector 0
    // rising is 153, and the colour is (204, 153, 102).
    static constexpr std::array<double, 5> kValues = {255.0, 204.0, 153.0, 127.0, 76.0};
    const int hue = (index - 10) / 10;
    const int step = (index - 10) % 10;
    const double value = kValues[static_cast<std::size_t>(step / 2)];
    const double saturation = step % 2 == 0 ? 1.0 : 0.5;
    const double low = value * (1.0 - saturation);
    const double degrees = hue * 15.0;
    const int sector = static_cast<int>(degrees / 60.0);
    const double fraction = degrees / 60.0 - sector;
    const double rising = low + (value - low) * fraction;
    const double falling = value - (value - low) * fraction;
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    switch (sector) {
        case 0:
            r = value;
            g = rising;
            b = low;
            break;
        case 1:
            r = falling;
            g = value;
            b = low;
            break;
        case 2:
            r = low;
            g = value;
            b = rising;
            break;
        case 3:
            r = low;
            g = falling;
            b = value;
            break;
        case 4:
            r = rising;
            g = low;
            b = value;
            break;
        // Only sector 5 arrives here, since the last hue, 23, lies at 345 degrees.
        default:
            r = value;
            g = low;
            b = falling;
            break;
    }
    // Channels can end in a half, such as 63.5 for value 127 at half saturation, which lround
    // takes up to 64.
    return Pack(static_cast<int>(std::lround(r)), static_cast<int>(std::lround(g)),
                static_cast<int>(std::lround(b)));
}

const std::array<std::uint32_t, 256>& Palette() {
    // Built once, on the first call. Entry 0 keeps the value 0 and is no colour of its own; both
    // callers start at index 1.
    static const std::array<std::uint32_t, 256> palette = [] {
        std::array<std::uint32_t, 256> colors{};
        colors[1] = Pack(255, 0, 0);
        colors[2] = Pack(255, 255, 0);
        colors[3] = Pack(0, 255, 0);
        colors[4] = Pack(0, 255, 255);
        colors[5] = Pack(0, 0, 255);
        colors[6] = Pack(255, 0, 255);
        colors[7] = Pack(255, 255, 255);
        colors[8] = Pack(128, 128, 128);
        colors[9] = Pack(192, 192, 192);
        for (int index = 10; index < 250; ++index) {
            colors[static_cast<std::size_t>(index)] = HueColor(index);
        }
        static constexpr std::array<int, 6> kGreys = {51, 91, 132, 173, 214, 255};
        for (int i = 0; i < 6; ++i) {
            colors[static_cast<std::size_t>(250 + i)] = Pack(kGreys[i], kGreys[i], kGreys[i]);
        }
        return colors;
    }();
    return palette;
}

int Red(std::uint32_t rgb) {
    return static_cast<int>((rgb >> 16) & 0xFF);
}
int Green(std::uint32_t rgb) {
    return static_cast<int>((rgb >> 8) & 0xFF);
}
int Blue(std::uint32_t rgb) {
    return static_cast<int>(rgb & 0xFF);
}

bool IsGrey(std::uint32_t rgb) {
    return Red(rgb) == Green(rgb) && Green(rgb) == Blue(rgb);
}

}  // namespace

std::uint32_t AciColor::ToRgb(int index) {
    return index >= 1 && index <= 255 ? Palette()[static_cast<std::size_t>(index)] : 0;
}

int AciColor::Nearest(std::uint32_t rgb) {
    const bool grey = IsGrey(rgb);
    int best = kForeground;
    long bestDistance = -1;
    for (int index = 1; index <= 255; ++index) {
        const std::uint32_t candidate = Palette()[static_cast<std::size_t>(index)];
        // A grey is compared with greys only and a colour with colours only. The greys are 7, 8, 9
        // and 250 to 255, so black gives 250, the darkest of them.
        if (grey != IsGrey(candidate)) {
            continue;
        }
        const long dr = Red(candidate) - Red(rgb);
        const long dg = Green(candidate) - Green(rgb);
        const long db = Blue(candidate) - Blue(rgb);
        // Weighted as the eye weighs the channels.
        const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // The negative start value lets the first candidate in. The strict comparison keeps the
        // lowest index on a tie: white is both 7 and 255 and gives 7, pure red is both 1 and 10
        // and gives 1.
        if (bestDistance < 0 || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}
