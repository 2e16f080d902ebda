#pragma once

#include "core/converters/jw/JwwData.h"
#include "core/converters/jw/RaRIZuduExport.h"

#include <QByteArray>

// Writes a JWW file of version 600 (the layout Jw_cad 6 and later read):
// the file's paper, layer groups and entities, every other setting at
// Jw_cad's defaults. Texts go out in Shift-JIS; a character it cannot hold
// becomes "?".
class RARIZUDU_API JwwWriter {
public:
    static constexpr std::uint32_t kVersion = 600;

    static QByteArray Write(const Jww::File& file);
};
