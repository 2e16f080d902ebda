/*
 * Formats DXF groups as text in one memory buffer and hands that buffer to the file in blocks of
 * about a megabyte. A group is a code line followed by a value line; reals and strings look at the
 * buffer's size afterwards and write it out at the limit, while integers and hex values wait for
 * the next of those or for the commit. A failed open or a short write sets m_failed, which stays
 * set and makes the final commit return false.
 */
#include "core/converters/dxf/DxfFileWriter.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

// The base class opens a stream of its own; it gets the null device, and every
// group comes through the overrides below.
DxfFileWriter::DxfFileWriter(const QString& path, DL_Codes::version version)
    : DL_WriterA("/dev/null", version), m_file(path) {
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_failed = true;
    }
    // The extra 4096 bytes hold what is appended past the limit before the next check, usually
    // without a reallocation.
    m_buffer.reserve(kBlockSize + 4096);
}

// Without a commit, QSaveFile drops the partial file.
DxfFileWriter::~DxfFileWriter() = default;

bool DxfFileWriter::Commit() {
    if (!m_file.isOpen()) {
        return false;
    }
    WriteOut();
    // cancelWriting makes the commit below drop the temporary file, so the old target stays as it
    // was.
    if (m_failed) {
        m_file.cancelWriting();
    }
    return m_file.commit() && !m_failed;
}

void DxfFileWriter::WriteOut() const {
    if (!m_buffer.empty() && m_file.isOpen() &&
        m_file.write(m_buffer.data(), static_cast<qint64>(m_buffer.size())) !=
            static_cast<qint64>(m_buffer.size())) {
        m_failed = true;
    }
    m_buffer.clear();
}

void DxfFileWriter::WriteCode(int gc) const {
    // Codes right-aligned in three places, as dxflib writes them.
    if (gc >= 0 && gc < 10) {
        m_buffer += "  ";
    } else if (gc >= 10 && gc < 100) {
        m_buffer += ' ';
    }
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof text, gc);
    m_buffer.append(text, end);
    m_buffer += '\n';
}

void DxfFileWriter::dxfReal(int gc, double value) const {
    char text[400];
    char* end = nullptr;
    if (version == DL_Codes::AC1009_MIN) {
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
    } else {
        // With no precision given, to_chars writes the shortest digits that read back as the same
        // double; even the longest fixed form fits in 400 bytes.
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    }
    char* dot = static_cast<char*>(std::memchr(text, '.', static_cast<std::size_t>(end - text)));
    if (dot == nullptr) {
        *end++ = '.';
        *end++ = '0';
    } else {
        // At least one decimal, no trailing zeros.
        while (end > dot + 2 && end[-1] == '0') {
            --end;
        }
    }
    WriteCode(gc);
    m_buffer.append(text, end);
    m_buffer += '\n';
    if (m_buffer.size() >= kBlockSize) {
        WriteOut();
    }
}

void DxfFileWriter::dxfInt(int gc, int value) const {
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    WriteCode(gc);
    m_buffer.append(text, end);
    m_buffer += '\n';
}

void DxfFileWriter::dxfHex(int gc, int value) const {
    char text[16];
    // A negative value is written as its 32-bit pattern: -1 becomes FFFFFFFF.
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, static_cast<unsigned int>(value), 16);
    for (char* c = text; c < end; ++c) {
        if (*c >= 'a' && *c <= 'f') {
            *c = static_cast<char>(*c - 'a' + 'A');
        }
    }
    WriteCode(gc);
    m_buffer.append(text, end);
    m_buffer += '\n';
}

void DxfFileWriter::dxfString(int gc, const char* value) const {
    if (gc == 8 && m_paperSpace) {
        dxfInt(67, 1);
    }
    WriteCode(gc);
    m_buffer += value != nullptr ? value : "";
    m_buffer += '\n';
    if (m_buffer.size() >= kBlockSize) {
        WriteOut();
    }
}

void DxfFileWriter::dxfString(int gc, const std::string& value) const {
    dxfString(gc, value.c_str());
}
