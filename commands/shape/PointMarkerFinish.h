#pragma once

#include <memory>

class Feature2dList;
class PointMarker2dFeature;

namespace QK2Command {

class CommandBase;

// What the point marker commands share: a new marker takes the document's
// point marker setting, keeps its size on the paper when it is placed
// through a scaled part layout, and takes the current layer.
namespace PointMarkerFinish {

// A finished copy of marker; null without a document, without an active
// view to read the layout scale from, or when the copy cannot be made.
std::unique_ptr<PointMarker2dFeature> Finish(const CommandBase& command,
                                             const PointMarker2dFeature& marker);
// Finishes every marker of the list in place; false (the list partly
// finished) when one fails.
bool FinishAll(const CommandBase& command, Feature2dList& markers);
// Adds every marker of the list to the active drawing in one undo
// operation; how many the document took.
int AddAll(const CommandBase& command, const Feature2dList& markers);

}  // namespace PointMarkerFinish

}  // namespace QK2Command
