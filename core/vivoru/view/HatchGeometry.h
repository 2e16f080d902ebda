#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGePnt2d.h"

#include <cstddef>
#include <vector>

class Hatch2dFeature;
class LineHatchPattern;
class ShapeHatchPattern;

// Where a user pattern's lines and tiles lie, shared by the renderer and
// the resolver. Pattern space maps to the hatch's local coordinates by
// translate(hatch point) * rotate(pattern angle) * scale(pattern scale).
namespace HatchGeometry {

// The pattern-to-local map of a user pattern hatch (the identity for others).
TqGeGTrsf2d GetPatternToLocal(const Hatch2dFeature& hatch);

struct PatternLine {
    TqGePnt2d start;
    TqGePnt2d end;
    int item = 0;
};

// The lines of every family that cross box (local), each cut to the box's
// reach; a family whose spacing (mapped) is below the line item's single-line
// spacing is its one line. False, lines partly filled, when there would be
// more than cap.
bool GetPatternLines(const LineHatchPattern& pattern, const TqGeGTrsf2d& patternToLocal,
                     const TqGeBndBox2d& box, std::size_t cap, std::vector<PatternLine>& lines);
// The smallest spacing of the families (mapped; 0 when a family is one
// line, which never gets dense).
double GetSmallestLineSpace(const LineHatchPattern& pattern, const TqGeGTrsf2d& patternToLocal);

// The tile copies whose box meets box (local): each a map from pattern space
// to local (patternToLocal after the lattice offset). False when there would
// be more than cap, or the tile has no features.
bool GetPatternTiles(const ShapeHatchPattern& pattern, const TqGeGTrsf2d& patternToLocal,
                     const TqGeBndBox2d& box, std::size_t cap, std::vector<TqGeGTrsf2d>& tiles);
// The shorter lattice step (mapped).
double GetSmallestTileStep(const ShapeHatchPattern& pattern, const TqGeGTrsf2d& patternToLocal);

}  // namespace HatchGeometry
