/*
 * Turns the text bytes of a DXF file into QStrings. The version and code page given at
 * construction settle whether Decode reads UTF-8 or converts through iconv; it then resolves the
 * \U+ and \M+ escapes. StripMText and ReplaceSpecials are separate steps for text that is already
 * decoded. Bad input raises no error: it ends up as Latin-1, as replacement characters or as the
 * unchanged text.
 */
#include "core/converters/dxf/DxfTextDecoder.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace {

// "AC1021" and later name AutoCAD 2007 and later.
bool IsUtf8Version(const QByteArray& version) {
    // "AC1018" gives 1018 and so the code page, "AC1021" gives UTF-8. Anything that is not "AC"
    // and a number also means the code page.
    if (!version.startsWith("AC")) {
        return false;
    }
    bool ok = false;
    const int number = version.mid(2).toInt(&ok);
    return ok && number >= 1021;
}

// "ANSI_932" -> "CP932"; unknown pages read as Windows Western.
QByteArray IconvName(const QByteArray& codePage) {
    // Case and surrounding blanks do not matter. The rest after the prefix must be a number
    // throughout: "dos437" gives CP437, "ANSI_932X" falls back to CP1252.
    const QByteArray upper = codePage.trimmed().toUpper();
    for (const char* prefix : {"ANSI_", "DOS"}) {
        if (upper.startsWith(prefix)) {
            bool ok = false;
            const int number = upper.mid(static_cast<qsizetype>(qstrlen(prefix))).toInt(&ok);
            if (ok && number > 0) {
                return "CP" + QByteArray::number(number);
            }
        }
    }
    return "CP1252";
}

// The code pages of the \M+n escapes.
const char* MifCodePage(QChar digit) {
    switch (digit.unicode()) {
        case '1':
            return "CP932";
        case '2':
            return "CP950";
        case '3':
            return "CP949";
        case '4':
            return "JOHAB";
        case '5':
            return "CP936";
        default:
            // The caller then leaves the escape in the text as it stands.
            return nullptr;
    }
}

// Gives -1 when fewer than count characters are left or they are not a hexadecimal number, so
// callers need only test for a positive value.
int HexValue(const QString& text, qsizetype from, qsizetype count) {
    if (from + count > text.size()) {
        return -1;
    }
    bool ok = false;
    const int value = text.mid(from, count).toInt(&ok, 16);
    return ok ? value : -1;
}

}  // namespace

DxfTextDecoder::DxfTextDecoder(const QByteArray& acadVersion, const QByteArray& codePage)
    : m_utf8(IsUtf8Version(acadVersion)), m_codePage(IconvName(codePage)) {}

DxfTextDecoder::~DxfTextDecoder() = default;

QString DxfTextDecoder::Decode(const std::string& bytes) const {
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QString text =
        m_utf8 ? QString::fromUtf8(raw) : DecodeCodePage(raw, m_codePage.constData());
    // Escapes are looked for after the conversion because the second byte of a CP932 character can
    // be 0x5C, which in the raw bytes would pass for a backslash.
    return DecodeEscapes(text);
}

QString DxfTextDecoder::DecodeCodePage(const QByteArray& bytes, const char* codePage) {
    // Plain ASCII, the empty string included, needs no converter.
    bool ascii = true;
    for (char c : bytes) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) {
        return QString::fromLatin1(bytes);
    }
    // UTF-16LE is the memory layout of QChar on little-endian machines and comes without a byte
    // order mark, so the output can be appended directly.
    iconv_t converter = iconv_open("UTF-16LE", codePage);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return QString::fromLatin1(bytes);
    }
    QString result;
    std::vector<char> buffer(static_cast<std::size_t>(bytes.size()) * 4 + 16);
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t status = iconv(converter, &in, &inLeft, &out, &outLeft);
        const std::size_t written = buffer.size() - outLeft;
        // Whatever was converted before an error is kept.
        result += QString(reinterpret_cast<const QChar*>(buffer.data()),
                          static_cast<qsizetype>(written / 2));
        if (status == static_cast<std::size_t>(-1)) {
            // The output buffer is full; iconv has already moved the input on, so the next round
            // continues from there.
            if (errno == E2BIG) {
                continue;
            }
            // A byte the page does not know, or a character cut at the end.
            result += QChar::ReplacementCharacter;
            ++in;
            --inLeft;
            // Resets the converter's state, so the skipped byte does not affect the characters
            // after it.
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return result;
}

QString DxfTextDecoder::DecodeEscapes(const QString& text) {
    if (!text.contains(QLatin1Char('\\'))) {
        return text;
    }
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 2 < text.size() &&
            text[i + 2] == QLatin1Char('+')) {
            const QChar kind = text[i + 1].toUpper();
            if (kind == QLatin1Char('U')) {
                const int code = HexValue(text, i + 3, 4);
                // Zero is refused as well, so no null character gets into the text.
                if (code > 0) {
                    result += QChar(static_cast<char16_t>(code));
                    // "\U+00B0" has seven characters: six are skipped here and the seventh by the
                    // loop. A surrogate pair written as two escapes joins up in the result.
                    i += 6;
                    continue;
                }
            } else if (kind == QLatin1Char('M') && i + 3 < text.size()) {
                const char* page = MifCodePage(text[i + 3]);
                const int code = HexValue(text, i + 4, 4);
                if (page != nullptr && code > 0) {
                    QByteArray pair;
                    // "\M+182A0" selects CP932 by its 1 and converts the bytes 0x82 0xA0 to one
                    // hiragana letter.
                    pair += static_cast<char>(code >> 8);
                    pair += static_cast<char>(code & 0xFF);
                    result += DecodeCodePage(pair, page);
                    i += 7;
                    continue;
                }
            }
        }
        result += text[i];
    }
    return result;
}

// Needs text whose escapes are already resolved: here the backslash of "\U+00B0" would be dropped
// as an unknown code and "U+00B0" left behind.
QString DxfTextDecoder::StripMText(const QString& text) {
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        // Bare braces only group formatting; escaped ones arrive through the backslash branch and
        // are kept.
        if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
            continue;
        }
        if (c != QLatin1Char('\\') || i + 1 >= size) {
            result += c;
            continue;
        }
        const QChar code = text[++i];
        switch (code.unicode()) {
            case 'P':
            case 'N':
            case 'X':
                result += QLatin1Char('\n');
                break;
            case '~':
                result += QLatin1Char(' ');
                break;
            case 'L':
            case 'l':
            case 'O':
            case 'o':
            case 'K':
            case 'k':
                break;
            case 'S': {
                // Stacked text up to ';': "1^2", "1/2", "1#2" read as "1/2".
                ++i;
                while (i < size && text[i] != QLatin1Char(';')) {
                    const QChar part = text[i++];
                    result += part == QLatin1Char('^') || part == QLatin1Char('#')
                                  ? QLatin1Char('/')
                                  : part;
                }
                break;
            }
            // "\H2.5;Text" leaves "Text": the scan stops on the semicolon and the outer loop steps
            // over it. Without a semicolon the rest of the text is dropped.
            case 'A':
            case 'C':
            case 'c':
            case 'F':
            case 'f':
            case 'H':
            case 'h':
            case 'Q':
            case 'q':
            case 'T':
            case 't':
            case 'W':
            case 'w':
            case 'p':
                // Codes with a value up to ';'.
                while (i < size && text[i] != QLatin1Char(';')) {
                    ++i;
                }
                break;
            default:
                result += code;  // \\, \{, \} and unknown codes: the character
                break;
        }
    }
    return result;
}

QString DxfTextDecoder::ReplaceSpecials(const QString& text) {
    if (!text.contains(QLatin1String("%%"))) {
        return text;
    }
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        // A code needs a character after the two percent signs, so "%%" at the very end stays as
        // it is.
        if (text[i] != QLatin1Char('%') || i + 2 >= size || text[i + 1] != QLatin1Char('%')) {
            result += text[i];
            continue;
        }
        const QChar code = text[i + 2].toLower();
        // Exactly three decimal digits give a character code: "%%065" becomes "A".
        if (code.isDigit() && i + 4 < size && text[i + 3].isDigit() && text[i + 4].isDigit()) {
            result += QChar(static_cast<char16_t>(text.mid(i + 2, 3).toInt()));
            i += 4;
            continue;
        }
        switch (code.unicode()) {
            case 'd':
                result += QChar(0x00B0);
                break;
            case 'p':
                result += QChar(0x00B1);
                break;
            case 'c':
                result += QChar(0x00D8);
                break;
            case '%':
                result += QLatin1Char('%');
                break;
            // These switch line decorations on and off and leave nothing in plain text.
            case 'u':
            case 'o':
            case 'k':
                break;
            default:
                // Copied from the source and not from the lowered code, so an unknown code keeps
                // its case.
                result += text.mid(i, 3);
                break;
        }
        i += 2;
    }
    return result;
}
