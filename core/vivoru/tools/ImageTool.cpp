/*
 * Reads, writes, measures and recolours raster pictures through Qt's image readers and writers.
 * Checking and loading a file both raise Qt's process-wide allocation limit first, which is the
 * one state the functions share. Saving writes to a temporary file that takes the target's place
 * at the final commit. Colour adjustment works out one 256-entry table and sends either the
 * palette or each pixel through it.
 */
#include "core/vivoru/tools/ImageTool.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Metres in one inch, so it turns dots per metre into dots per inch: 3780 * 0.0254 = 96.012.
constexpr double kInchesPerMetre = 0.0254;

using ColorTable = std::array<quint8, 256>;

ColorTable MakeColorTable(int brightness, int contrast) {
    // Contrast 100 would divide by zero; a factor of 255 already maps every
    // level but mid-grey to 0 or 255.
    const double factor = contrast >= 100 ? 255.0 : contrast / (100.0 - contrast);
    const double offset =
        (brightness - ImageTool::kNeutralBrightness) * 255.0 / ImageTool::kNeutralBrightness;
    ColorTable table{};
    for (int level = 0; level < 256; ++level) {
        // Contrast pivots on 127.5 before brightness shifts the result. Brightness 75, contrast 50
        // give factor 1 and offset 63.75, so level 100 becomes 163.75, stored as 164. Brightness
        // 50, contrast 75 give factor 3, so level 100 becomes 45 and level 200 reaches 345,
        // clamped to 255.
        const double value = (level - 127.5) * factor + 127.5 + offset;
        table[level] = quint8(std::lround(std::clamp(value, 0.0, 255.0)));
    }
    return table;
}

QRgb Apply(const ColorTable& table, QRgb color) {
    return qRgba(table[qRed(color)], table[qGreen(color)], table[qBlue(color)], qAlpha(color));
}

}  // namespace

void ImageTool::AllowLargePictures() {
    // Only ever raises the limit, so a higher one set elsewhere stays.
    if (QImageReader::allocationLimit() < kPictureMemoryLimitMb) {
        QImageReader::setAllocationLimit(kPictureMemoryLimitMb);
    }
}

bool ImageTool::IsSupportedImageType(const QString& path) {
    AllowLargePictures();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return false;
    }
    QImageReader reader(path);
    if (!reader.canRead()) {
        return false;
    }
    const QSize size = reader.size();
    // Some formats don't report a size from the header; they pass here, while a reported zero
    // width or height is refused.
    return !size.isValid() || !size.isEmpty();
}

QImage ImageTool::LoadBitmap(const QString& path) {
    if (path.isEmpty()) {
        return QImage();
    }
    AllowLargePictures();
    QImageReader reader(path);
    return reader.read();
}

bool ImageTool::SaveImageFile(const QImage& image, const QString& path, const QByteArray& format) {
    if (image.isNull() || path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    const QByteArray kind =
        format.isEmpty() ? info.suffix().toLower().toLatin1() : format.toLower();
    // Checked before the target is opened. Qt lists its formats in lower case, hence the lowering
    // above: "plan.PNG" gives "png".
    if (kind.isEmpty() || !QImageWriter::supportedImageFormats().contains(kind)) {
        return false;
    }
    // QSaveFile renames over the target, which would replace a read-only file.
    if (info.exists() && (!info.isFile() || !info.isWritable())) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QImageWriter writer(&file, kind);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QImage ImageTool::CloneImage(const QImage& image) {
    // A plain QImage assignment would share the pixels until one side is written; copy() separates
    // them at once.
    return image.isNull() ? QImage() : image.copy();
}

bool ImageTool::GetImageSize(const QImage& image, float& width, float& height) {
    if (image.isNull()) {
        return false;
    }
    width = float(image.width());
    height = float(image.height());
    return true;
}

bool ImageTool::GetImageResolution(const QImage& image, float& dpiX, float& dpiY) {
    if (image.isNull() || image.dotsPerMeterX() <= 0 || image.dotsPerMeterY() <= 0) {
        return false;
    }
    dpiX = float(image.dotsPerMeterX() * kInchesPerMetre);
    dpiY = float(image.dotsPerMeterY() * kInchesPerMetre);
    return true;
}

bool ImageTool::AdjustImageColor(QImage& image, int brightness, int contrast) {
    if (image.isNull() || brightness < 0 || brightness > 100 || contrast < 0 || contrast > 100) {
        return false;
    }
    if (brightness == kNeutralBrightness && contrast == kNeutralContrast) {
        return true;
    }
    const ColorTable table = MakeColorTable(brightness, contrast);
    if (image.colorCount() > 0) {
        // Indexed pictures change their palette and keep their pixels.
        QList<QRgb> colors = image.colorTable();
        for (QRgb& color : colors) {
            color = Apply(table, color);
        }
        image.setColorTable(colors);
        return true;
    }
    // The table works on straight (not premultiplied) 8-bit channels.
    const QImage::Format original = image.format();
    const QImage::Format working =
        image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // Pixels are read as 32-bit QRgb below, so other layouts are converted first and restored
    // afterwards.
    if (original != working) {
        image.convertTo(working);
    }
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = Apply(table, line[x]);
        }
    }
    if (original != working) {
        image.convertTo(original);
    }
    // A failed conversion shows only as a null image.
    return !image.isNull();
}
