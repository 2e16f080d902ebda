/*
 * Defines the virtual destructor of change records out of line, defaulted.
 */
#include "core/vivoru/model/NotifyInfoBase.h"

NotifyInfoBase::~NotifyInfoBase() = default;
