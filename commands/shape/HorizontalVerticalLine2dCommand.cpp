#include "commands/shape/HorizontalVerticalLine2dCommand.h"

namespace QK2Command {

bool HorizontalVerticalLine2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
