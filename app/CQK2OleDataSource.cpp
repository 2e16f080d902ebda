/*
 * Offers one server item to the clipboard in several formats and renders each on its first
 * request. Every query goes through formats(), which also fetches the text, and retrieveData keeps
 * each result in m_rendered. CreateRenderedCopy runs the same path for all formats at once, so it
 * must be called before ClearItem.
 */
#include "app/CQK2OleDataSource.h"

#include "app/CQK2SrvrItem.h"
#include "platform/ClipboardFormats.h"

#include <QImage>

namespace {

using platform::ClipboardFormats;

// Qt's own picture format: a program of this toolkit asks for the picture
// as an image, and the desktop's clipboard offers it in every image format.
const QString kQtImage = QStringLiteral("application/x-qt-image");

}  // namespace

CQK2OleDataSource::CQK2OleDataSource(CQK2SrvrItem* item) : m_item(item) {}

// The cached renderings stay in place but are no longer reachable, since formats and retrieveData
// test m_item first.
void CQK2OleDataSource::ClearItem() {
    m_item = nullptr;
}

QStringList CQK2OleDataSource::formats() const {
    if (m_item == nullptr) {
        return {};
    }
    QStringList list = {ClipboardFormats::Native(), ClipboardFormats::Png(), kQtImage,
                        ClipboardFormats::Svg()};
    // Text is offered only if the item has some, so it must be rendered before the list can be
    // given; the flag makes an empty result count as known too.
    if (!m_textKnown) {
        m_text = m_item->RenderText();
        m_textKnown = true;
    }
    if (!m_text.isEmpty()) {
        list.append(ClipboardFormats::Text());
    }
    return list;
}

bool CQK2OleDataSource::hasFormat(const QString& mimeType) const {
    return formats().contains(mimeType);
}

QVariant CQK2OleDataSource::retrieveData(const QString& mimeType, QMetaType) const {
    // The formats() call also fills m_text, which the text branch below relies on.
    if (m_item == nullptr || !formats().contains(mimeType)) {
        return QVariant();
    }
    if (const auto found = m_rendered.constFind(mimeType); found != m_rendered.constEnd()) {
        return *found;
    }
    QVariant value;
    if (mimeType == ClipboardFormats::Native()) {
        value = m_item->RenderNativeData();
    } else if (mimeType == ClipboardFormats::Png()) {
        value = m_item->RenderPng();
    } else if (mimeType == kQtImage) {
        value = m_item->RenderDib();
    } else if (mimeType == ClipboardFormats::Svg()) {
        value = m_item->RenderMetafile();
    } else if (mimeType == ClipboardFormats::Text()) {
        value = m_text;
    }
    m_rendered.insert(mimeType, value);
    return value;
}

// The caller owns the returned object.
QMimeData* CQK2OleDataSource::CreateRenderedCopy() const {
    auto* copy = new QMimeData;
    for (const QString& format : formats()) {
        const QVariant value = retrieveData(format, QMetaType());
        // Qt hands out images from this format as a QImage variant, so it goes through
        // setImageData and not through the byte arrays used for the others.
        if (format == kQtImage) {
            copy->setImageData(value);
        } else if (format == ClipboardFormats::Text()) {
            copy->setText(value.toString());
        } else {
            copy->setData(format, value.toByteArray());
        }
    }
    return copy;
}
