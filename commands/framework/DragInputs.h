#pragma once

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

}  // namespace DragInputs

}  // namespace QK2Command
