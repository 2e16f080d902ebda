/*
 * Default answers for command targets: declining both calls lets the router try the next target.
 */
#include "platform/CommandTarget.h"

namespace platform {

CommandTarget::~CommandTarget() = default;

bool CommandTarget::OnCommand(CommandId) {
    return false;
}

bool CommandTarget::OnUpdateCommand(CommandUI&) {
    return false;
}

}  // namespace platform
