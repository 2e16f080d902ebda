/*
 * Maps clipboard format names to MIME types, tells whether clipboard data can be pasted and reads
 * a picture from it. ImageFormats lists the offered image types that Qt can decode, PNG first;
 * CanPaste takes a non-empty list as a yes, and ReadImage tries the entries in that order.
 */
#include "platform/ClipboardFormats.h"

#include "platform/LoadResString.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

namespace platform {

namespace {

// The format names of the two products' native data: the same in every
// language, so that programs of both languages exchange drawings.
constexpr unsigned kIdsNativeFormat = 10052;
constexpr unsigned kIdsOlderNativeFormat = 10041;

}  // namespace

QString ClipboardFormats::MimeType(const QString& registeredName) {
    // Lower case and hyphens make the name usable in a MIME type: "Embed Source" ends up as
    // "embed-source".
    QString name = registeredName.trimmed().toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("application/x-kestrad-") + name;
}

QString ClipboardFormats::ObjectDescriptor() {
    return MimeType(QStringLiteral("Object Descriptor"));
}

QString ClipboardFormats::EmbedSource() {
    return MimeType(QStringLiteral("Embed Source"));
}

QString ClipboardFormats::EmbeddedObject() {
    return MimeType(QStringLiteral("Embedded Object"));
}

QString ClipboardFormats::Native() {
    return MimeType(LoadResString(kIdsNativeFormat));
}

QString ClipboardFormats::OlderNative() {
    return MimeType(LoadResString(kIdsOlderNativeFormat));
}

bool ClipboardFormats::CanPaste(const QMimeData* data) {
    if (data == nullptr) {
        return false;
    }
    if (data->hasText() || data->hasImage() || !ImageFormats(data).isEmpty()) {
        return true;
    }
    for (const QString& format : {Native(), OlderNative(), EmbedSource(), EmbeddedObject()}) {
        if (data->hasFormat(format)) {
            return true;
        }
    }
    return false;
}

QStringList ClipboardFormats::ImageFormats(const QMimeData* data) {
    QStringList formats;
    if (data == nullptr) {
        return formats;
    }
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& format : data->formats()) {
        if (format.startsWith(QLatin1String("image/")) && readable.contains(format.toLatin1())) {
            formats.append(format);
        }
    }
    // removeAll returns how many entries it took out, so PNG is put in front only when it was
    // offered: JPEG, PNG becomes PNG, JPEG.
    if (formats.removeAll(Png()) > 0) {
        formats.prepend(Png());
    }
    return formats;
}

QImage ClipboardFormats::ReadImage(const QMimeData* data) {
    for (const QString& format : ImageFormats(data)) {
        QByteArray bytes = data->data(format);
        // The buffer refers to bytes rather than copying it, so bytes must outlive both the buffer
        // and the reader.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Applies the orientation stored with the picture, such as a photo's EXIF rotation, which
        // the reader otherwise ignores.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        // Bytes that do not decode give a null image, and the next format gets its turn.
        if (!image.isNull()) {
            return image;
        }
    }
    // Reached when no listed format could be decoded. Null data also arrives here, since
    // ImageFormats answers it with an empty list, hence the test.
    if (data != nullptr && data->hasImage()) {
        return qvariant_cast<QImage>(data->imageData());
    }
    return QImage();
}

}  // namespace platform
