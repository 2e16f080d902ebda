#pragma once

#include <QString>
#include <QStringList>

class QImage;
class QMimeData;

namespace platform {

// The clipboard formats the program registers, as MIME types: each
// registered name becomes "application/x-kestrad-" and the name in lower case
// with hyphens for its spaces. The standard formats are those of the desktop:
// plain text and pictures in Qt's image formats.
class ClipboardFormats {
public:
    static QString MimeType(const QString& registeredName);

    static QString ObjectDescriptor();
    static QString EmbedSource();
    static QString EmbeddedObject();
    // The program's own drawing data, and that of the older product.
    static QString Native();
    static QString OlderNative();

    static QString Text() { return QStringLiteral("text/plain"); }
    static QString Png() { return QStringLiteral("image/png"); }
    static QString Svg() { return QStringLiteral("image/svg+xml"); }

    // Whether the data holds something a paste can take: native data of either
    // product, an embedded drawing, text or a picture.
    static bool CanPaste(const QMimeData* data);
    // The picture formats of the data that Qt's image reader reads, PNG
    // first, then in the data's order.
    static QStringList ImageFormats(const QMimeData* data);
    // The picture of the data, read through Qt's image reader from the first
    // of those formats that holds one (Qt's own image of a picture copied in
    // this program otherwise); null when there is none.
    static QImage ReadImage(const QMimeData* data);
};

}  // namespace platform
