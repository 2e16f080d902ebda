#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"

class Feature2dBase;
class TqGePnt2d;

namespace QK2Command {

class CommandBase;
class PointArrayParameterItem;

// What the commands share that take a path or a polygon as points entered
// one by one (measured paths and areas, hatch polygons): the reading of
// the finished sequence, the snap to the points entered so far, and the
// rubber band of the points with the cursor.
namespace PointSequenceInput {

// The points of a finished sequence: kExecuteDone. While the user is still
// entering them the points so far are offered to the snap, so that the
// path can end on one of them, and the answer is kExecuteMoreInput, as it
// is for an empty sequence.
int ReadFinishedPoints(CommandBase& command, const PointArrayParameterItem& sequence,
                       TqArrayOfGePnt2d& points);

// The look of these rubber bands, and of other previews built from entered
// points (a measured distance, the arms of an angle): colour 3, line type
// 1, line width 1, on the current layer when there is a document.
void ApplyPreviewStyle(const CommandBase& command, Feature2dBase& shape);

// The points of the sequence item id so far and the cursor after them, as
// one polyline in that look, closed back to the first point for a polygon;
// 0 (nothing drawn) while there are no points yet.
int DrawPreview(CommandBase& command, int itemId, const TqGePnt2d& cursor, bool closed);

}  // namespace PointSequenceInput

}  // namespace QK2Command
