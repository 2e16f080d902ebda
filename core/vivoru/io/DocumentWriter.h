#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

class Feature2dBase;
class FeatureAttribute;
class TqArrayOfGePnt2d;
class TqGeBndBox2d;
class TqGePnt2d;

// Builds the document stream in memory, little-endian. Sections are
// {quint32 tag, quint64 length, payload}; they nest, and a section's length
// is patched in when it ends. Strings are a quint32 UTF-16 unit count and the
// units; byte blocks a quint32 count and the bytes.
class VIVORU_API DocumentWriter {
public:
    DocumentWriter() = default;
    DocumentWriter(const DocumentWriter&) = delete;
    DocumentWriter& operator=(const DocumentWriter&) = delete;

    const QByteArray& GetData() const {
        Settle();
        return m_data;
    }
    QByteArray TakeData() {
        Settle();
        return std::move(m_data);
    }
    // The bytes written so far.
    qsizetype GetSize() const {
        return m_cursor != nullptr ? m_cursor - m_data.constData() : m_data.size();
    }
    // Empties the data (keeping its memory for what follows); no section
    // may be open.
    void Reset();

    // The fixed-size values are inline: a large drawing writes tens of
    // millions of them.
    void WriteUInt8(std::uint8_t value) { Append(&value, sizeof value); }
    void WriteInt8(std::int8_t value) { WriteUInt8(static_cast<std::uint8_t>(value)); }
    void WriteBool(bool value) { WriteUInt8(value ? 1 : 0); }
    void WriteUInt16(std::uint16_t value) { AppendLittleEndian(value); }
    void WriteInt16(std::int16_t value) { WriteUInt16(static_cast<std::uint16_t>(value)); }
    void WriteUInt32(std::uint32_t value) { AppendLittleEndian(value); }
    void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }
    void WriteUInt64(std::uint64_t value) { AppendLittleEndian(value); }
    void WriteInt64(std::int64_t value) { WriteUInt64(static_cast<std::uint64_t>(value)); }
    // A subnormal (a result of arithmetic, too close to 0 for the reader,
    // which keeps numbers of the model only) is written as a 0 of its sign.
    void WriteDouble(double value) {
        std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        if ((bits & 0x7FF0'0000'0000'0000u) == 0) {
            bits &= 0x8000'0000'0000'0000u;
        }
        WriteUInt64(bits);
    }
    void WriteFloat(float value) {
        std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        if ((bits & 0x7F80'0000u) == 0) {
            bits &= 0x8000'0000u;
        }
        WriteUInt32(bits);
    }
    // A count or length before a run of elements.
    void WriteCount(std::size_t count);
    void WriteString(const QString& text);
    void WriteBytes(const QByteArray& bytes);
    // The bytes as they are, without a count.
    void WriteRaw(const QByteArray& bytes) {
        Append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    void WritePoint(const TqGePnt2d& point);
    // Count, then the points.
    void WritePoints(const TqArrayOfGePnt2d& points);
    // Void flag, the corners without the gap, then the gap.
    void WriteBox(const TqGeBndBox2d& box);
    void WriteIds(const std::vector<RecordId>& ids);

    // Kind, base values, attributes, then the kind's own payload.
    void WriteFeature(const Feature2dBase& feature);
    // Presence flag, then the items (id, name, value, flag), the next item id
    // and the flag word.
    void WriteAttribute(const FeatureAttribute* attribute);

    void BeginSection(std::uint32_t tag);
    void EndSection();

    // Room for at least size more bytes, so that a long run of writes does not
    // grow the buffer piecemeal; the buffer otherwise grows by half its size.
    void Reserve(std::size_t size);

private:
    void Append(const void* bytes, std::size_t size) {
        // Also with no buffer yet: memcpy wants one even for nothing.
        if (static_cast<std::size_t>(m_end - m_cursor) <= size) {
            Reserve(size);
        }
        std::memcpy(m_cursor, bytes, size);
        m_cursor += size;
    }
    template <typename T>
    void AppendLittleEndian(T value) {
        const T le = qToLittleEndian(value);
        Append(&le, sizeof le);
    }
    // Cuts the buffer to what was written and drops the cursor: the data may
    // be shared from here on, so the next write takes the buffer anew.
    void Settle() const;

    // Written up to the cursor; the bytes up to m_end are room.
    mutable QByteArray m_data;
    mutable char* m_cursor = nullptr;
    mutable char* m_end = nullptr;
    std::vector<qsizetype> m_openSections;
};
