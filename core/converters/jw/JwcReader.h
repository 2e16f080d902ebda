#pragma once

#include "core/converters/jw/JwwData.h"
#include "core/converters/jw/JwwReader.h"
#include "core/converters/jw/RaRIZuduExport.h"

#include <QByteArray>

// Reads a drawing of Jw_cad for MS-DOS (JWC) from memory into the same
// content a JWW gives, so one builder makes documents of both.
//
// The file: four text lines of 200 bytes (the signature; the counts and
// drawing settings as comma-separated numbers; more settings; the DOS
// addresses of the string pool), then fixed tables (temporary points, text
// styles, the layer groups' scales, the layer states), then the lines,
// arcs and texts, the texts' strings, the points and the layer and group
// names. Coordinates are single precision in sheet units (the sheet's width
// is 518 of them) from the sheet's lower left corner; sizes of the texts
// come from ten text styles.
//
// The file is outside input: the counts are checked against the bytes
// before anything is made, and a file that breaks off or contradicts itself
// is refused whole.
class RARIZUDU_API JwcReader {
public:
    static JwwReader::Result Read(const QByteArray& bytes, Jww::File& file);
};
