/*
 * Packs a three-part version into one 64-bit number and carries the record through the document
 * stream, where Write and Read must keep the same order of fields.
 */
#include "core/vivoru/model/QK2ProductVersion.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

QK2ProductVersion::QK2ProductVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                                     ProductType type, const QString& text)
    : m_major(major), m_minor(minor), m_build(build), m_productType(type), m_text(text) {}

std::uint64_t QK2ProductVersion::GetProductVersion() const {
    // The casts drop the high bits: a build of 65537 counts as 1 here.
    return MakeProductVersion(static_cast<std::uint16_t>(m_major),
                              static_cast<std::uint16_t>(m_minor),
                              static_cast<std::uint16_t>(m_build));
}

std::uint64_t QK2ProductVersion::MakeProductVersion(std::uint16_t major, std::uint16_t minor,
                                                    std::uint16_t build) {
    // Widened before the shift, as an int is too narrow for 32 places: 4, 2, 1 gives 0x400020001.
    return (std::uint64_t{major} << 32) + (std::uint64_t{minor} << 16) + build;
}

void QK2ProductVersion::Write(DocumentWriter& writer) const {
    writer.WriteUInt32(m_major);
    writer.WriteUInt32(m_minor);
    writer.WriteUInt32(m_build);
    writer.WriteInt32(m_productType);
    writer.WriteString(m_text);
}

void QK2ProductVersion::Read(DocumentReader& reader) {
    // Filled apart, so an exception from the reader leaves this record unchanged.
    QK2ProductVersion version;
    version.m_major = reader.ReadUInt32();
    version.m_minor = reader.ReadUInt32();
    version.m_build = reader.ReadUInt32();
    version.m_productType = static_cast<ProductType>(reader.ReadInt32());
    version.m_text = reader.ReadString();
    *this = version;
}
