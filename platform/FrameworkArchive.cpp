/*
 * Writes and reads 32-bit integers and length-prefixed strings on a stream owned by the caller.
 * The error state is shared with that stream: each read starts with IsOk(), so after the first
 * failure the later ones return false without consuming data. Reads fill the caller's variable
 * only on success.
 */
#include "platform/FrameworkArchive.h"

#include <QDataStream>

namespace platform {

namespace {

// No string we store comes near this; a larger length is a damaged blob.
constexpr quint32 kMaxStringLength = 1u << 24;

}  // namespace

FrameworkArchive::FrameworkArchive(QDataStream& stream, Mode mode)
    : m_stream(stream), m_mode(mode) {
    // The setting stays on the stream after the archive is gone.
    m_stream.setByteOrder(QDataStream::LittleEndian);
}

bool FrameworkArchive::IsOk() const {
    return !m_failed && m_stream.status() == QDataStream::Ok;
}

void FrameworkArchive::Fail() {
    // Kept apart from the stream's status, so that resetting the stream does not revive the
    // archive.
    m_failed = true;
    if (m_stream.status() == QDataStream::Ok) {
        m_stream.setStatus(QDataStream::ReadCorruptData);
    }
}

void FrameworkArchive::WriteInt32(qint32 value) {
    m_stream << value;
}

bool FrameworkArchive::ReadInt32(qint32& value) {
    if (!IsOk()) {
        return false;
    }
    // Read into a local, because QDataStream stores 0 in its target when the data runs out.
    qint32 read = 0;
    m_stream >> read;
    if (!IsOk()) {
        return false;
    }
    value = read;
    return true;
}

void FrameworkArchive::WriteString(const QString& text) {
    // Little-endian order turns 0xFFFE into FE FF. The text "AB" becomes FF FE FF 02 41 00 42 00.
    m_stream << quint8(0xFF) << quint16(0xFFFE);
    const auto length = static_cast<quint32>(text.size());
    if (length < 0xFF) {
        m_stream << quint8(length);
    } else if (length < 0xFFFE) {
        // 300 characters give FF 2C 01. A length of 0xFFFE must take the 32-bit form, since that
        // word is the marker.
        m_stream << quint8(0xFF) << quint16(length);
    } else {
        m_stream << quint8(0xFF) << quint16(0xFFFF) << length;
    }
    for (const QChar c : text) {
        m_stream << quint16(c.unicode());
    }
}

bool FrameworkArchive::ReadLength(quint32& length, bool& unicode) {
    unicode = false;
    quint8 byteLength = 0;
    m_stream >> byteLength;
    // A read past the end leaves 0 here, so it ends in this branch with IsOk() false.
    if (byteLength < 0xFF) {
        length = byteLength;
        return IsOk();
    }
    quint16 wordLength = 0;
    m_stream >> wordLength;
    if (wordLength == 0xFFFE) {
        // The Unicode marker; the real length follows in the same forms.
        unicode = true;
        m_stream >> byteLength;
        if (byteLength < 0xFF) {
            length = byteLength;
            return IsOk();
        }
        m_stream >> wordLength;
    }
    if (wordLength < 0xFFFF) {
        length = wordLength;
        return IsOk();
    }
    m_stream >> length;
    return IsOk();
}

bool FrameworkArchive::ReadString(QString& text) {
    if (!IsOk()) {
        return false;
    }
    quint32 length = 0;
    bool unicode = false;
    // Checked before reserve(), so that a damaged length cannot ask for a huge allocation.
    if (!ReadLength(length, unicode) || length > kMaxStringLength) {
        Fail();
        return false;
    }
    QString read;
    read.reserve(static_cast<qsizetype>(length));
    // The IsOk() test stops the loop as soon as the stream runs short of the announced length.
    for (quint32 i = 0; i < length && IsOk(); ++i) {
        if (unicode) {
            quint16 unit = 0;
            m_stream >> unit;
            read.append(QChar(unit));
        } else {
            quint8 unit = 0;
            m_stream >> unit;
            read.append(QChar::fromLatin1(static_cast<char>(unit)));
        }
    }
    if (!IsOk()) {
        return false;
    }
    text = read;
    return true;
}

}  // namespace platform
