#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QString>

#include <cstdint>

// What the document learnt of the file it last read: the file's identifying
// string, the version of the product that wrote it, the archive format
// version, and the product it requires.
class VIVORU_API QK2FileVersion {
public:
    QK2FileVersion() = default;
    QK2FileVersion(const QString& fileString, std::uint32_t major, std::uint32_t minor);

    QString GetFileString() const { return m_fileString; }
    void SetFileString(const QString& text) { m_fileString = text; }
    std::uint32_t GetMajorVersion() const { return m_major; }
    void SetMajorVersion(std::uint32_t major) { m_major = major; }
    std::uint32_t GetMinorVersion() const { return m_minor; }
    void SetMinorVersion(std::uint32_t minor) { m_minor = minor; }
    std::uint32_t GetBuildNumber() const { return m_build; }
    void SetBuildNumber(std::uint32_t build) { m_build = build; }
    std::uint32_t GetFormatVersion() const { return m_formatVersion; }
    void SetFormatVersion(std::uint32_t version) { m_formatVersion = version; }
    QString GetRequiredProductName() const { return m_requiredProductName; }
    void SetRequiredProductName(const QString& name) { m_requiredProductName = name; }

    // (major & 0xFFFF) << 16 | (minor & 0xFFFF): 4.32 is 0x40020.
    std::uint32_t GetVersionNumber() const;
    // Back to the state of a document that read no file.
    void Clear() { *this = QK2FileVersion(); }

    // major * 2^16 + minor.
    static std::uint32_t MakeFileVersion(std::uint16_t major, std::uint16_t minor);

    bool operator==(const QK2FileVersion&) const = default;

private:
    QString m_fileString;
    std::uint32_t m_major = 0;
    std::uint32_t m_minor = 0;
    std::uint32_t m_build = 0;
    std::uint32_t m_formatVersion = 0;
    QString m_requiredProductName;
};
