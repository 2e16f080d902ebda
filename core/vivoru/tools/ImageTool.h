#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Raster pictures for image features, previews and the program's own bitmap
// files, on QImage and Qt's image plugins. Everything is static; a failure
// gives false or a null image and leaves the arguments as they were.
class VIVORU_API ImageTool {
public:
    // AdjustImageColor takes percentages; these leave the picture as it is
    // (ImageSetting's neutral 0.5 shown as percent).
    static constexpr int kNeutralBrightness = 50;
    static constexpr int kNeutralContrast = 50;

    ImageTool() = delete;

    // Qt refuses to decode pictures above 128 MB, which a scan of a drawing
    // sheet passes; this raises the limit for the whole program to
    // kPictureMemoryLimitMb (still refusing absurd sizes a damaged or
    // hostile header claims). Every decoder of the core calls it.
    static constexpr int kPictureMemoryLimitMb = 2048;
    static void AllowLargePictures();

    // Whether `path` is a picture Qt can read, judged by its content (a PNG
    // named .jpg is accepted, a text named .png is not). Only the header is
    // read, so a damaged body is found when the picture is loaded.
    static bool IsSupportedImageType(const QString& path);
    // The picture of a file; null when it cannot be read.
    static QImage LoadBitmap(const QString& path);
    // Writes `image` in `format` ("png", "bmp", "jpg", "tif", ...; empty: from
    // the path's extension). The file is replaced only once the new one is
    // complete, so a failed save keeps the previous file; an existing
    // read-only file is refused.
    static bool SaveImageFile(const QImage& image, const QString& path,
                              const QByteArray& format = QByteArray());

    // An independent copy with the same format, colour table and resolution;
    // null for a null image.
    static QImage CloneImage(const QImage& image);
    // The size in pixels.
    static bool GetImageSize(const QImage& image, float& width, float& height);
    // Dots per inch, as stored with the picture (96 for pictures made in code).
    static bool GetImageResolution(const QImage& image, float& dpiX, float& dpiY);

    // Changes `image` in place, keeping its format and alpha. Contrast c
    // scales the colour channels about mid-grey by c / (100 - c): 0 gives
    // flat grey, 50 the picture as it is, 100 a black and white threshold.
    // Brightness b then shifts them by (b - 50) / 50 of full scale: 0 gives
    // black, 100 white. Both 0..100; a value outside, or a null image, gives
    // false.
    static bool AdjustImageColor(QImage& image, int brightness, int contrast);
};
