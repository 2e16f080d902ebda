#include "core/vivoru/tools/NotifyProgressInfo.h"

// Out of line so that the class has one vtable, in ViVoru.
NotifyProgressInfo::~NotifyProgressInfo() = default;
