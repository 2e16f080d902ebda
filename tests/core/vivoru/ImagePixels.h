#pragma once

// Where an image feature puts its pixels, as the image tests of the model and
// of the converters check it.

#include "core/vivoru/features/Image2dFeature.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

namespace imagepixels {

// Where a pixel's centre lies in the feature's coordinates.
inline TqGePnt2d PixelCentre(const Image2dFeature& image, double px, double py) {
    TqGePnt2d origin;
    TqGeVec2d right;
    TqGeVec2d down;
    EXPECT_TRUE(image.GetPixelFrame(origin, right, down));
    return origin + right * (px + 0.5) + down * (py + 0.5);
}

// The picture as the bytes of a file of that format.
inline QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace imagepixels
