/*
 * Reads and writes one hatch pattern, as a record inside a document or as a file of its own. The
 * fields common to both kinds are handled here, and WriteContent and ReadContent of the concrete
 * class deal with the rest. The kind number leads the record because Read must pick the class to
 * construct before it can call ReadContent. The two file functions wrap the same record in a magic
 * and a version and leave the id out.
 */
#include "core/vivoru/tables/HatchPatternBase.h"

#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"

HatchPatternBase::~HatchPatternBase() = default;

// The length is counted in QString's UTF-16 units, so a character outside the basic plane uses two
// of the 256.
bool HatchPatternBase::IsValidPatternName(const QString& name) {
    return !name.isEmpty() && name.size() <= kMaxNameLength;
}

int HatchPatternBase::SetPatternName(const QString& name) {
    if (!IsValidPatternName(name)) {
        return 0;
    }
    m_name = name;
    return 1;
}

void HatchPatternBase::Write(DocumentWriter& writer, bool withId) const {
    writer.WriteUInt16(static_cast<std::uint16_t>(m_kind));
    if (withId) {
        writer.WriteInt32(m_id);
    }
    writer.WriteString(m_name);
    WriteContent(writer);
}

std::unique_ptr<HatchPatternBase> HatchPatternBase::Read(DocumentReader& reader, bool withId) {
    const int kind = reader.ReadUInt16();
    std::unique_ptr<HatchPatternBase> pattern;
    if (kind == kPatternKindLine) {
        pattern = std::make_unique<LineHatchPattern>();
    } else if (kind == kPatternKindShape) {
        pattern = std::make_unique<ShapeHatchPattern>();
    } else {
        // Fail has to leave by throwing, as pattern is still null here and is dereferenced below.
        reader.Fail();
    }
    if (withId) {
        const RecordId id = reader.ReadInt32();
        reader.Require(id > 0);
        pattern->SetPatternID(id);
    }
    reader.Require(pattern->SetPatternName(reader.ReadString()) == 1);
    pattern->ReadContent(reader);
    return pattern;
}

namespace {

constexpr char kPatternFileMagic[4] = {'V', 'M', 'C', 'H'};

}  // namespace

QByteArray HatchPatternBase::WritePatternFile(const HatchPatternBase& pattern) {
    DocumentWriter writer;
    writer.WriteRaw(QByteArray(kPatternFileMagic, sizeof kPatternFileMagic));
    writer.WriteUInt32(kPatternFileVersion);
    pattern.Write(writer, false);
    return writer.TakeData();
}

std::unique_ptr<HatchPatternBase> HatchPatternBase::ReadPatternFile(const QByteArray& data) {
    try {
        DocumentReader reader(data);
        for (const char expected : kPatternFileMagic) {
            reader.Require(reader.ReadUInt8() == static_cast<std::uint8_t>(expected));
        }
        reader.Require(reader.ReadUInt32() == kPatternFileVersion);
        // With no stored id the pattern keeps kNoRecord; it needs an id above 0 before
        // HatchPatternTable accepts it.
        std::unique_ptr<HatchPatternBase> pattern = Read(reader, false);
        reader.ExpectEnd();
        return pattern;
    } catch (const CQK2ArchiveException&) {
        return nullptr;
    }
}
