#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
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

    const QByteArray& GetData() const { return m_data; }
    QByteArray TakeData() { return std::move(m_data); }
    // Empties the data (keeping its memory for what follows); no section
    // may be open.
    void Reset();

    void WriteUInt8(std::uint8_t value);
    void WriteInt8(std::int8_t value) { WriteUInt8(static_cast<std::uint8_t>(value)); }
    void WriteBool(bool value) { WriteUInt8(value ? 1 : 0); }
    void WriteUInt16(std::uint16_t value);
    void WriteInt16(std::int16_t value) { WriteUInt16(static_cast<std::uint16_t>(value)); }
    void WriteUInt32(std::uint32_t value);
    void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }
    void WriteUInt64(std::uint64_t value);
    void WriteInt64(std::int64_t value) { WriteUInt64(static_cast<std::uint64_t>(value)); }
    void WriteDouble(double value);
    void WriteFloat(float value);
    // A count or length before a run of elements.
    void WriteCount(std::size_t count);
    void WriteString(const QString& text);
    void WriteBytes(const QByteArray& bytes);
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

private:
    void Append(const void* bytes, std::size_t size);

    QByteArray m_data;
    std::vector<qsizetype> m_openSections;
};
