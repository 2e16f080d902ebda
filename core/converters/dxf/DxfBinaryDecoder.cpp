/*
 * Rewrites binary DXF as the ASCII form, a line with the group code followed by a line with its
 * value. ToText checks the sentinel, works out how wide the codes are, then reads group after
 * group; the code alone decides how many bytes the value takes and how it is printed. A group
 * reaches the output only once its value has been read whole, so a file that is cut off yields the
 * groups before the cut. Data without the sentinel yields an empty array.
 */
#include "core/converters/dxf/DxfBinaryDecoder.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and a zero byte
constexpr qsizetype kSentinelSize = sizeof kBinarySentinel;       // with that zero

enum class BinaryValue { kText, kReal, kInt16, kInt32, kInt64, kFlag, kChunk };

// The form of a code's value in binary DXF.
BinaryValue BinaryValueOf(int code) {
    // Both ends of a range count. Whatever no range names is read as zero-terminated text, so a
    // code missing here would make the reader lose its place in the bytes that follow.
    const auto in = [code](int low, int high) { return code >= low && code <= high; };
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) {
        return BinaryValue::kReal;
    }
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) ||
        in(1060, 1070)) {
        return BinaryValue::kInt16;
    }
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071) {
        return BinaryValue::kInt32;
    }
    if (in(160, 169)) {
        return BinaryValue::kInt64;
    }
    if (in(290, 299)) {
        return BinaryValue::kFlag;
    }
    if (in(310, 319) || code == 1004) {
        return BinaryValue::kChunk;
    }
    return BinaryValue::kText;
}

// Puts the value together from its lowest byte up, so the result doesn't depend on the byte order
// of the machine. The caller must have checked that sizeof(Number) bytes are there.
template <typename Number>
Number LittleEndian(const char* bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        // Without the unsigned char step a byte above 0x7F would be sign-extended and set all the
        // higher bits.
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    // A double takes over the bit pattern unchanged. Integers go through the unsigned type of
    // their own width to get their sign back: bytes FE FF read as int16 make 65534, then -2.
    if constexpr (sizeof(Number) == 8 && !std::is_integral_v<Number>) {
        Number real;
        std::memcpy(&real, &value, sizeof real);
        return real;
    } else {
        return static_cast<Number>(static_cast<std::make_unsigned_t<Number>>(value));
    }
}

template <typename Number>
void AppendNumber(QByteArray& out, Number number) {
    char digits[40];
    // to_chars ignores the locale, so the decimal sign is a point, and it writes the shortest
    // digits that read back as the same double.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, error == std::errc() ? static_cast<qsizetype>(end - digits) : 0);
}

}  // namespace

namespace dxfbinary {

bool IsBinaryDxf(const QByteArray& data) {
    // The size test comes first because memcmp reads the full sentinel length, its closing zero
    // included.
    return data.size() >= kSentinelSize &&
           std::memcmp(data.constData(), kBinarySentinel, kSentinelSize) == 0;
}

QByteArray ToText(const QByteArray& data) {
    QByteArray out;
    if (!IsBinaryDxf(data)) {
        return out;
    }
    const char* bytes = data.constData();
    const qsizetype size = data.size();
    qsizetype pos = kSentinelSize;
    // The first group is 0 SECTION: a one-byte code is followed by the
    // name at once, a two-byte code by its zero high byte first.
    const bool wideCodes = pos + 1 < size && bytes[pos] == 0 && bytes[pos + 1] == 0;
    out.reserve(size * 2);
    // Compares with what is left instead of adding to pos; pos never passes size, so the
    // difference can't be negative.
    const auto have = [&](qsizetype count) { return count <= size - pos; };
    while (pos < size) {
        int code = 0;
        if (wideCodes) {
            if (!have(2)) {
                break;
            }
            code = LittleEndian<std::uint16_t>(bytes + pos);
            pos += 2;
        } else {
            code = static_cast<unsigned char>(bytes[pos++]);
            // In the one-byte form 255 is an escape: the real code follows in two bytes, which is
            // how codes such as 1071 fit in.
            if (code == 255) {
                if (!have(2)) {
                    break;
                }
                code = LittleEndian<std::uint16_t>(bytes + pos);
                pos += 2;
            }
        }
        // No group code lies above 1071, so the position can't be trusted from here on; the groups
        // converted so far are kept.
        if (code > 1071) {
            break;
        }
        QByteArray value;
        switch (BinaryValueOf(code)) {
            case BinaryValue::kText: {
                const char* end = static_cast<const char*>(std::memchr(bytes + pos, 0, size - pos));
                if (end == nullptr) {
                    // Moving pos to the end makes continue leave the while loop. A break would
                    // leave only the switch and append the code with an empty value.
                    pos = size;
                    continue;  // cut off
                }
                value = QByteArray(bytes + pos, end - (bytes + pos));
                // A line break inside the text would end the value line early and shift every code
                // and value after it.
                value.replace('\r', ' ').replace('\n', ' ');
                // Steps over the closing zero too.
                pos = end - bytes + 1;
                break;
            }
            case BinaryValue::kReal:
                if (!have(8)) {
                    pos = size;
                    continue;
                }
                AppendNumber(value, LittleEndian<double>(bytes + pos));
                pos += 8;
                break;
            case BinaryValue::kInt16:
                if (!have(2)) {
                    pos = size;
                    continue;
                }
                AppendNumber(value, LittleEndian<std::int16_t>(bytes + pos));
                pos += 2;
                break;
            case BinaryValue::kInt32:
                if (!have(4)) {
                    pos = size;
                    continue;
                }
                AppendNumber(value, LittleEndian<std::int32_t>(bytes + pos));
                pos += 4;
                break;
            case BinaryValue::kInt64:
                if (!have(8)) {
                    pos = size;
                    continue;
                }
                AppendNumber(value, LittleEndian<std::int64_t>(bytes + pos));
                pos += 8;
                break;
            case BinaryValue::kFlag:
                if (!have(1)) {
                    pos = size;
                    continue;
                }
                value = bytes[pos] != 0 ? "1" : "0";
                pos += 1;
                break;
            case BinaryValue::kChunk: {
                // A length byte, 0 to 255, comes before the data; -1 stands for the length byte
                // itself being cut off. Bytes 02 AB 0F become the text AB0F.
                const qsizetype length = have(1) ? static_cast<unsigned char>(bytes[pos]) : -1;
                if (length < 0 || !have(1 + length)) {
                    pos = size;
                    continue;
                }
                value = QByteArray(bytes + pos + 1, length).toHex().toUpper();
                pos += 1 + length;
                break;
            }
        }
        AppendNumber(out, code);
        out.append('\n').append(value).append('\n');
    }
    return out;
}

}  // namespace dxfbinary
