#pragma once

#include <QString>

class QMimeData;

// The clipboard formats the program registers, as MIME types: each
// registered name becomes "application/x-kestrad-" and the name in lower case
// with hyphens for its spaces.
class ClipboardFormats {
public:
    static QString MimeType(const QString& registeredName);

    static QString ObjectDescriptor();
    static QString EmbedSource();
    static QString EmbeddedObject();
    // The program's own drawing data, and that of the older product.
    static QString Native();
    static QString OlderNative();

    // Whether the data holds something a paste can take: native data of either
    // product, an embedded drawing, text or a picture.
    static bool CanPaste(const QMimeData* data);
};
