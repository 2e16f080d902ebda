#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <array>
#include <cstdint>

class QBrush;
class QColor;
class QThreadPool;

// The program-wide drawing services: the worker threads that render views.
// Init at start-up, OnIdle when the program is idle, Dispose at exit (it
// waits for the running renders). A pool is made on first use when Init was
// not called (tests, tools).
class VIVORU_API GraphicManager {
public:
    static int Init();
    // graphicsMode is the user's option. 0.
    static int OnIdle(int graphicsMode);
    static void Dispose();

    static GraphicManager& GetInstance();
    QThreadPool& GetThreadPool();

    // The standard hatch patterns 0..52, 8 x 8 bitmaps named after the
    // hatch styles of the classic graphics library (horizontal, vertical,
    // the diagonals, crosses, the percent screens and the textures); row 0
    // first, the leftmost pixel in the highest bit. std::out_of_range
    // outside 0..52.
    static const std::array<std::uint8_t, 8>& GetStandardPatternBits(int index);
    // An 8 x 8 texture brush of the pattern: fore where its bits are set,
    // back elsewhere, each with its alpha.
    static QBrush ConvertToGdiPlusHatchStyle(int index, const QColor& fore, const QColor& back);

private:
    GraphicManager() = default;
    QThreadPool* m_pool = nullptr;
};
