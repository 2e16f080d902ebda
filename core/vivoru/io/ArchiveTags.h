#pragma once

#include <cstdint>

// Four-character tags of the document stream, stored as little-endian
// 32-bit words so that the bytes read as the characters in a hex dump.
namespace ArchiveTags {

constexpr std::uint32_t MakeTag(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

constexpr std::uint32_t kMagic = MakeTag("VVRD");
constexpr std::uint32_t kDocumentValues = MakeTag("DOCV");
constexpr std::uint32_t kTables = MakeTag("TABL");
constexpr std::uint32_t kHatchPatterns = MakeTag("HATP");
constexpr std::uint32_t kLayers = MakeTag("LAYR");
constexpr std::uint32_t kSettings = MakeTag("SETT");
constexpr std::uint32_t kComponents = MakeTag("COMP");
constexpr std::uint32_t kDrawings = MakeTag("DRAW");
constexpr std::uint32_t kViews = MakeTag("VIEW");
constexpr std::uint32_t kSelectionFilter = MakeTag("SELF");
constexpr std::uint32_t kPlot = MakeTag("PLOT");
constexpr std::uint32_t kEnd = MakeTag("END_");

// The format this code writes; 0 passed to SaveToArchive means this one.
constexpr std::uint32_t kCurrentFormatVersion = 3;

}  // namespace ArchiveTags
