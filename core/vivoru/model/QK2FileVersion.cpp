/*
 * Packs a version into 32 bits with the major number in the high half, so that packed values order
 * by major first.
 */
#include "core/vivoru/model/QK2FileVersion.h"

QK2FileVersion::QK2FileVersion(const QString& fileString, std::uint32_t major, std::uint32_t minor)
    : m_fileString(fileString), m_major(major), m_minor(minor) {}

std::uint32_t QK2FileVersion::GetVersionNumber() const {
    return ((m_major & 0xFFFFu) << 16) | (m_minor & 0xFFFFu);
}

std::uint32_t QK2FileVersion::MakeFileVersion(std::uint16_t major, std::uint16_t minor) {
    return (std::uint32_t{major} << 16) + minor;
}
