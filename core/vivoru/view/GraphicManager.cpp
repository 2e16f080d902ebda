#include "core/vivoru/view/GraphicManager.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <stdexcept>

namespace {

// Worker threads that have had nothing to do this long end.
constexpr int kIdleThreadExpiryMs = 30000;

}  // namespace

GraphicManager& GraphicManager::GetInstance() {
    static GraphicManager instance;
    return instance;
}

QThreadPool& GraphicManager::GetThreadPool() {
    if (m_pool == nullptr) {
        m_pool = new QThreadPool;
        // One core is left to the UI thread, so the picture a zoom or pan
        // shows at once is painted while the workers render the new one.
        m_pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        m_pool->setExpiryTimeout(kIdleThreadExpiryMs);
    }
    return *m_pool;
}

int GraphicManager::Init() {
    GetInstance().GetThreadPool();
    return 1;
}

int GraphicManager::OnIdle(int) {
    // Nothing is cached between renders; idle worker threads end by
    // themselves after kIdleThreadExpiryMs.
    return 0;
}

void GraphicManager::Dispose() {
    GraphicManager& manager = GetInstance();
    if (manager.m_pool != nullptr) {
        manager.m_pool->clear();
        manager.m_pool->waitForDone();
        delete manager.m_pool;
        manager.m_pool = nullptr;
    }
}

namespace {

using PatternBits = std::array<std::uint8_t, 8>;
constexpr int kStandardPatternCount = 53;

template <typename Rule>
constexpr PatternBits FromRule(Rule rule) {
    PatternBits bits{};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (rule(row, column)) {
                bits[row] = static_cast<std::uint8_t>(bits[row] | (0x80 >> column));
            }
        }
    }
    return bits;
}

// The ordered-dither threshold of a pixel, 0..63: screens of any share of
// pixels that grow one into the next and spread evenly.
constexpr int Threshold(int row, int column) {
    int value = 0;
    for (int bit = 0; bit < 3; ++bit) {
        const int r = (row >> bit) & 1;
        const int c = (column >> bit) & 1;
        value |= (((r ^ c) << 1) | r) << (2 * (2 - bit));
    }
    return value;
}

constexpr PatternBits Screen(int pixels) {
    return FromRule([pixels](int r, int c) { return Threshold(r, c) >= 64 - pixels; });
}

constexpr int Mod(int value, int divisor) {
    return ((value % divisor) + divisor) % divisor;
}

constexpr std::array<PatternBits, kStandardPatternCount> MakeStandardPatterns() {
    return {{
        FromRule([](int r, int) { return r == 0; }),                  // Horizontal
        FromRule([](int, int c) { return c == 0; }),                  // Vertical
        FromRule([](int r, int c) { return c == r; }),                // ForwardDiagonal
        FromRule([](int r, int c) { return c == 7 - r; }),            // BackwardDiagonal
        FromRule([](int r, int c) { return r == 0 || c == 0; }),      // Cross
        FromRule([](int r, int c) { return c == r || c == 7 - r; }),  // DiagonalCross
        Screen(3),
        Screen(6),
        Screen(13),
        Screen(16),
        Screen(19),
        Screen(26),  // 05 .. 40 %
        Screen(32),
        Screen(38),
        Screen(45),
        Screen(48),
        Screen(51),
        Screen(58),                                                 // 50 .. 90 %
        FromRule([](int r, int c) { return Mod(c - r, 4) == 0; }),  // LightDownwardDiagonal
        FromRule([](int r, int c) { return Mod(c + r, 4) == 0; }),  // LightUpwardDiagonal
        FromRule([](int r, int c) { return Mod(c - r, 4) < 2; }),   // DarkDownwardDiagonal
        FromRule([](int r, int c) { return Mod(c + r, 4) < 2; }),   // DarkUpwardDiagonal
        FromRule([](int r, int c) { return Mod(c - r, 8) < 3; }),   // WideDownwardDiagonal
        FromRule([](int r, int c) { return Mod(c + r, 8) < 3; }),   // WideUpwardDiagonal
        FromRule([](int, int c) { return c % 4 == 0; }),            // LightVertical
        FromRule([](int r, int) { return r % 4 == 0; }),            // LightHorizontal
        FromRule([](int, int c) { return c % 2 == 0; }),            // NarrowVertical
        FromRule([](int r, int) { return r % 2 == 0; }),            // NarrowHorizontal
        FromRule([](int, int c) { return c % 4 < 2; }),             // DarkVertical
        FromRule([](int r, int) { return r % 4 < 2; }),             // DarkHorizontal
        FromRule([](int r, int c) { return r < 4 && Mod(c - r, 4) == 0; }),  // DashedDownward..
        FromRule([](int r, int c) { return r < 4 && Mod(c + r, 4) == 3; }),  // DashedUpward..
        FromRule([](int r, int c) { return (r == 0 && c < 4) || (r == 4 && c >= 4); }),
        FromRule([](int r, int c) { return (c == 0 && r < 4) || (c == 4 && r >= 4); }),
        PatternBits{0x80, 0x04, 0x40, 0x02, 0x20, 0x01, 0x10, 0x08},      // SmallConfetti
        PatternBits{0xC0, 0xC0, 0x0C, 0x0C, 0x03, 0x03, 0x30, 0x30},      // LargeConfetti
        PatternBits{0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18},      // ZigZag
        PatternBits{0x18, 0x24, 0xC3, 0x00, 0x18, 0x24, 0xC3, 0x00},      // Wave
        PatternBits{0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81},      // DiagonalBrick
        PatternBits{0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},      // HorizontalBrick
        PatternBits{0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51},      // Weave
        PatternBits{0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0},      // Plaid
        PatternBits{0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01},      // Divot
        PatternBits{0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00},      // DottedGrid
        PatternBits{0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00},      // DottedDiamond
        PatternBits{0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01},      // Shingle
        PatternBits{0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99},      // Trellis
        PatternBits{0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8},      // Sphere
        FromRule([](int r, int c) { return r % 4 == 0 || c % 4 == 0; }),  // SmallGrid
        FromRule([](int r, int c) { return (r + c) % 2 == 0; }),          // SmallCheckerBoard
        FromRule([](int r, int c) { return (r / 4 + c / 4) % 2 == 0; }),  // LargeCheckerBoard
        PatternBits{0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41, 0x80},      // OutlinedDiamond
        PatternBits{0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00},      // SolidDiamond
    }};
}

constexpr std::array<PatternBits, kStandardPatternCount> kStandardPatterns = MakeStandardPatterns();

}  // namespace

const std::array<std::uint8_t, 8>& GraphicManager::GetStandardPatternBits(int index) {
    if (index < 0 || index >= kStandardPatternCount) {
        throw std::out_of_range("GraphicManager: standard pattern index out of range");
    }
    return kStandardPatterns[static_cast<std::size_t>(index)];
}

QBrush GraphicManager::ConvertToGdiPlusHatchStyle(int index, const QColor& fore,
                                                  const QColor& back) {
    const PatternBits& bits = GetStandardPatternBits(index);
    QImage texture(8, 8, QImage::Format_ARGB32_Premultiplied);
    const QRgb set = fore.rgba();
    const QRgb clear = back.rgba();
    for (int row = 0; row < 8; ++row) {
        auto* line = reinterpret_cast<QRgb*>(texture.scanLine(row));
        for (int column = 0; column < 8; ++column) {
            line[column] = qPremultiply((bits[row] & (0x80 >> column)) != 0 ? set : clear);
        }
    }
    return QBrush(texture);
}
