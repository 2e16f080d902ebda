#include "commands/shape/Image2dCommand.h"

namespace QK2Command {

bool Image2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
