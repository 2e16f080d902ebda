#pragma once

#include <initializer_list>

namespace QK2Command {

class ParameterItemBase;

// Shared parts of the commands whose drag preview is built from a typed scale
// and angle: whether a value about to replace an item's current one changes
// the preview, which must then be built anew.
namespace DragInputs {

// current and item are scale items; an empty one reads as (1, 1).
bool IsScaleChanged(const ParameterItemBase& current, const ParameterItemBase& item);
// current and item are angle (double) items; an empty one reads as 1.
bool IsAngleChanged(const ParameterItemBase& current, const ParameterItemBase& item);
// Whether item, about to replace current (the same id), changes the drag: a
// different value of one of valueIds, or changed factors of the scale item
// scaleId or the angle item angleId (-1: the command has none).
bool IsDragInputChanged(const ParameterItemBase& current, const ParameterItemBase& item,
                        std::initializer_list<int> valueIds, int scaleId, int angleId);

}  // namespace DragInputs

}  // namespace QK2Command
