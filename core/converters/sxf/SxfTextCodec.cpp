/*
 * Turns the bytes of a file's texts into QString and text back into bytes. ForFile picks the
 * encoding once from the whole file, and Decode then applies that choice to each byte string. Both
 * Shift-JIS directions run iconv in a loop that replaces what it cannot convert and resumes behind
 * it; they fall back to Latin-1 when no converter opens.
 */
#include "core/converters/sxf/SxfTextCodec.h"

#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>
#include <vector>

SxfTextCodec SxfTextCodec::ForFile(const QByteArray& data) {
    const bool ascii =
        std::all_of(data.cbegin(), data.cend(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        return SxfTextCodec(false);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder does its work only when its result becomes a QString, so this conversion must
    // come before hasError is asked.
    const QString text = decoder(data);
    return SxfTextCodec(!decoder.hasError());
}

QString SxfTextCodec::Decode(const QByteArray& bytes) const {
    if (m_utf8) {
        return QString::fromUtf8(bytes);
    }
    const bool ascii =
        std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (c & 0x80) == 0; });
    return ascii ? QString::fromLatin1(bytes) : DecodeShiftJis(bytes);
}

QString SxfTextCodec::DecodeShiftJis(const QByteArray& bytes) {
    iconv_t converter = iconv_open("UTF-16LE", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return QString::fromLatin1(bytes);
    }
    // Two bytes of UTF-16 per input byte suffice: no Shift-JIS byte gives
    // more than one UTF-16 unit.
    std::vector<char> output(static_cast<std::size_t>(bytes.size()) * 2 + 2);
    QByteArray input = bytes;
    char* in = input.data();
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    char* out = output.data();
    std::size_t outLeft = output.size();
    QString text;
    while (inLeft > 0) {
        const std::size_t status = iconv(converter, &in, &inLeft, &out, &outLeft);
        if (status != static_cast<std::size_t>(-1)) {
            break;
        }
        // An undecodable byte: flush what came before, mark it, go on.
        text += QString::fromUtf16(reinterpret_cast<const char16_t*>(output.data()),
                                   static_cast<qsizetype>((out - output.data()) / 2));
        text += QChar(QChar::ReplacementCharacter);
        // The text so far is already appended, so the buffer restarts here; otherwise the final
        // append would repeat it.
        out = output.data();
        outLeft = output.size();
        // Skips one byte only, so the byte after a bad lead byte is tried as a character of its
        // own.
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    text += QString::fromUtf16(reinterpret_cast<const char16_t*>(output.data()),
                               static_cast<qsizetype>((out - output.data()) / 2));
    iconv_close(converter);
    return text;
}

QByteArray SxfTextCodec::EncodeShiftJis(const QString& text) {
    iconv_t converter = iconv_open("CP932", "UTF-16LE");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return text.toLatin1();
    }
    // Shift-JIS takes at most two bytes for a UTF-16 unit.
    QByteArray input(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray output(text.size() * 2 + 2, '\0');
    char* in = input.data();
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    char* out = output.data();
    std::size_t outLeft = static_cast<std::size_t>(output.size());
    while (inLeft > 0) {
        // After a failure, out already stands behind the bytes converted so far, so the mark goes
        // right there without a flush.
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
            break;
        }
        if (inLeft < 2 || outLeft < 1) {
            break;
        }
        *out++ = '?';
        --outLeft;
        in += 2;
        inLeft -= 2;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    // Two units reserve 6 bytes; an "A" and one unmappable letter fill 2, and the rest is cut off.
    output.truncate(out - output.data());
    iconv_close(converter);
    return output;
}
