/*
 * Builds the MIME type names under which clipboard data is offered and looked up, and tells
 * whether given data can be pasted. Every format name passes through MimeType, so writer and
 * reader agree on the spelling.
 */
#include "app/ClipboardFormats.h"

#include "platform/LoadResString.h"

#include <QMimeData>

namespace {

// The format names of the two products' native data: the same in every
// language, so that programs of both languages exchange drawings.
constexpr unsigned kIdsNativeFormat = 10052;
constexpr unsigned kIdsOlderNativeFormat = 10041;

}  // namespace

// Lower case, trimmed ends and hyphens for spaces make one spelling: "Embed Source" ends up as
// "embed-source" after the prefix.
QString ClipboardFormats::MimeType(const QString& registeredName) {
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

// Null data gives false. Plain text or a picture is enough; otherwise one of the four own formats
// must be present. Only the presence of a format is tested, not its content.
bool ClipboardFormats::CanPaste(const QMimeData* data) {
    if (data == nullptr) {
        return false;
    }
    if (data->hasText() || data->hasImage()) {
        return true;
    }
    for (const QString& format : {Native(), OlderNative(), EmbedSource(), EmbeddedObject()}) {
        if (data->hasFormat(format)) {
            return true;
        }
    }
    return false;
}
