#pragma once

#include "core/converters/jw/JwwData.h"
#include "core/converters/jw/RaRIZuduExport.h"

#include <QByteArray>

// Reads a JWW file from memory. The file is outside input: every count and
// length is checked against the bytes that remain before anything is
// allocated for it, nesting is bounded, and a file that breaks off or
// contradicts itself is refused whole.
class RARIZUDU_API JwwReader {
public:
    enum class Result { Done, NotJww, Damaged };

    static Result Read(const QByteArray& bytes, Jww::File& file);
    // A JWS figure file: its own signature and the version, then the
    // entities and block definitions as a JWW holds them, without the
    // drawing's header (file keeps its default groups).
    static Result ReadFigure(const QByteArray& bytes, Jww::File& file);
};
