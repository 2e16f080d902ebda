#pragma once

#include "commands/framework/ParameterItemBase.h"
#include "core/tqge/TqGePnt2d.h"

#include <memory>

namespace itemtest {

// A new item of type, set up the way a command would (list options, multi
// kinds) so that values can be moved between items of that type.
std::unique_ptr<QK2Command::ParameterItemBase> MakeItem(int type);
// Gives item one of two distinct values (variant 0 or 1).
void FillValue(QK2Command::ParameterItemBase& item, int variant);
// The point a point, point-sequence (its last) or multi item holds.
TqGePnt2d PointOf(const QK2Command::ParameterItemBase& item);

}  // namespace itemtest
