/*
 * Turns an embedded file's bytes into the picture and millimetre size a drawing shows. Make finds
 * the MIME type from name and contents together and tries the one maker that fits it: SVG, PDF or
 * raster. A maker fills picture and size only once it has succeeded, so a failed try leaves
 * nothing behind and Make can go on to the icon. The size comes from the file's own units and not
 * from the pixels drawn, so the drawing resolution can change without resizing the object.
 */
#include "commands/framework/EmbeddedObjectPicture.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPainter>
#include <QSvgRenderer>

#ifdef KESTRAD_HAVE_POPPLER
#include <poppler-qt6.h>
#endif

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kScreenDpi = 96.0;
// Vector pictures and pages are drawn this large on their longer side:
// sharp on a printed sheet without holding a poster in memory.
constexpr int kVectorPictureSide = 2048;
constexpr double kPageDpi = 150.0;

// A resolution of zero or less counts as unknown and becomes 96 dpi. So 96 pixels without one give
// 25.4 mm, and 300 pixels at 11811 dots per metre (about 300 dpi) also give about 25.4 mm.
double PixelsToMm(int pixels, int dotsPerMeter) {
    const double dpi = dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : kScreenDpi;
    return pixels * kMmPerInch / dpi;
}

bool MakeRasterPicture(const QByteArray& bytes, EmbeddedObjectPicture& out) {
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        return false;
    }
    // Each axis uses its own resolution, which keeps the proportions of a scan whose pixels are
    // not square.
    out.widthMm = PixelsToMm(image.width(), image.dotsPerMeterX());
    out.heightMm = PixelsToMm(image.height(), image.dotsPerMeterY());
    out.picture = std::move(image);
    return true;
}

bool MakeSvgPicture(const QByteArray& bytes, EmbeddedObjectPicture& out) {
    QSvgRenderer renderer(bytes);
    const QSizeF size = renderer.defaultSize();
    // The size check also keeps the scale below from dividing by zero.
    if (!renderer.isValid() || size.isEmpty()) {
        return false;
    }
    // A default size of 200 x 100 gives a scale of 10.24 and an image of 2048 x 1024, while the
    // object still measures about 52.9 x 26.5 mm.
    const double scale = kVectorPictureSide / std::max(size.width(), size.height());
    // A very thin drawing would round to no pixels: 10000 x 1 scales to a height of 0.2, which is
    // raised to 1.
    QImage image(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be filled before anything is painted on
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // The painter has to let go of the image before the image is moved out.
    painter.end();
    out.widthMm = size.width() * kMmPerInch / kScreenDpi;
    out.heightMm = size.height() * kMmPerInch / kScreenDpi;
    out.picture = std::move(image);
    return true;
}

bool MakePdfPicture(const QByteArray& bytes, EmbeddedObjectPicture& out) {
#ifdef KESTRAD_HAVE_POPPLER
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    // A document that needs a password cannot be drawn, so it ends up with the icon.
    if (document == nullptr || document->isLocked() || document->numPages() < 1) {
        return false;
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (page == nullptr) {
        return false;
    }
    const QSizeF points = page->pageSizeF();
    if (points.isEmpty()) {
        return false;
    }
    // A huge page is drawn at less than the usual resolution.
    const double longer = std::max(points.width(), points.height()) / 72.0;
    // The cap holds the longer side to 4096 pixels and takes effect above about 27.3 inches: a 40
    // inch page is drawn at 102.4 dpi, an A4 page at the full 150.
    const double dpi = std::min(kPageDpi, 2.0 * kVectorPictureSide / longer);
    QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull()) {
        return false;
    }
    out.widthMm = points.width() * kMmPerInch / 72.0;
    out.heightMm = points.height() * kMmPerInch / 72.0;
    out.picture = std::move(image);
    return true;
#else
    (void)bytes;
    (void)out;
    return false;
#endif
}

void MakeIconPicture(const QMimeType& mime, const QString& fileName, EmbeddedObjectPicture& out) {
    constexpr int kIconSide = 64;
    constexpr int kWidth = 192;
    constexpr int kHeight = 112;
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(mime.genericIconName());
    }
    if (icon.isNull()) {
        // The program's own picture of an embedded object.
        icon = QIcon(QStringLiteral(":/icons/57856.svg"));
    }
    // Clear around the icon and its name: the drawing, or the object's
    // background when it has one, shows through.
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    icon.paint(&painter, QRect((kWidth - kIconSide) / 2, 8, kIconSide, kIconSide));
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // With these sizes the text box starts at y = 78 and is 30 high, so it ends 4 pixels above the
    // lower edge.
    const QRect text(4, 8 + kIconSide + 6, kWidth - 8, kHeight - kIconSide - 18);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                     QFontMetrics(font).elidedText(fileName, Qt::ElideMiddle, text.width()));
    painter.end();
    out.widthMm = kWidth * kMmPerInch / kScreenDpi;
    out.heightMm = kHeight * kMmPerInch / kScreenDpi;
    out.picture = std::move(image);
}

}  // namespace

EmbeddedObjectPicture EmbeddedObjectPicture::Make(const QByteArray& bytes,
                                                  const QString& fileName) {
    EmbeddedObjectPicture out;
    const QMimeType mime = QMimeDatabase().mimeTypeForFileNameAndData(fileName, bytes);
    out.mimeType = mime.name();
    bool made = false;
    // SVG has to be tested before the general image branch, because its type name starts with
    // "image/" too and it would be read as a raster.
    if (mime.inherits(QStringLiteral("image/svg+xml"))) {
        made = MakeSvgPicture(bytes, out);
    } else if (mime.inherits(QStringLiteral("application/pdf"))) {
        made = MakePdfPicture(bytes, out);
    } else if (mime.name().startsWith(QLatin1String("image/"))) {
        made = MakeRasterPicture(bytes, out);
    }
    if (!made) {
        // Only the last part of the path is shown; mimeType keeps the type found even when the
        // icon stands in.
        MakeIconPicture(mime, QFileInfo(fileName).fileName(), out);
    }
    return out;
}
