#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QString>

#include <cstdint>

class DocumentReader;
class DocumentWriter;

// The product edition a version record names. The program itself is 1.
enum ProductType : std::int32_t {
    kProductTypeNone = 0,
    kProductTypeMeridel = 1,
};

// The version of the program that wrote a file (stored in each file, shown
// in the About box).
class VIVORU_API QK2ProductVersion {
public:
    QK2ProductVersion() = default;
    QK2ProductVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                      ProductType type, const QString& text = QString());

    std::uint32_t GetMajorVersion() const { return m_major; }
    void SetMajorVersion(std::uint32_t major) { m_major = major; }
    std::uint32_t GetMinorVersion() const { return m_minor; }
    void SetMinorVersion(std::uint32_t minor) { m_minor = minor; }
    std::uint32_t GetBuildNumber() const { return m_build; }
    void SetBuildNumber(std::uint32_t build) { m_build = build; }
    ProductType GetProductType() const { return m_productType; }
    void SetProductType(ProductType type) { m_productType = type; }
    QString GetVersionString() const { return m_text; }
    void SetVersionString(const QString& text) { m_text = text; }

    // This record's MakeProductVersion (the low 16 bits of each number).
    std::uint64_t GetProductVersion() const;

    // major * 2^32 + minor * 2^16 + build, so versions compare as numbers.
    static std::uint64_t MakeProductVersion(std::uint16_t major, std::uint16_t minor,
                                            std::uint16_t build);

    // Every value in the document stream; editions this program does not know
    // are kept as they stand.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    bool operator==(const QK2ProductVersion&) const = default;

private:
    std::uint32_t m_major = 0;
    std::uint32_t m_minor = 0;
    std::uint32_t m_build = 0;
    ProductType m_productType = kProductTypeNone;
    QString m_text;
};
