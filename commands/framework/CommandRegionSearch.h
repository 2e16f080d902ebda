#pragma once

#include <memory>

class Feature2dBase;
class Region2dFeature;
class TqGePnt2d;
class TqRegionSearcher;

namespace QK2Command {

class CommandBase;

// The closed region around a point of the active drawing (local
// coordinates), as the command's view shows the drawing: the search runs
// in world coordinates with the frame's progress display, which Esc
// cancels, and the region found comes back in local coordinates as a new
// region feature. TqRegionSearcher::kFound with region set, kCancelled, or
// kNoRegion (also without a view, or when the region does not take the map
// into the view's layout).
int SearchRegionAroundPoint(const CommandBase& command, TqRegionSearcher& searcher,
                            const TqGePnt2d& localPoint, std::unique_ptr<Feature2dBase>& region);

// The same search for one point with a searcher of its own over the
// command's document: the region, or null when there is none (also without
// a document), cancelled set when the user cancelled the search.
std::unique_ptr<Region2dFeature> SearchRegionAroundPoint(const CommandBase& command,
                                                         const TqGePnt2d& localPoint,
                                                         bool& cancelled);

}  // namespace QK2Command
