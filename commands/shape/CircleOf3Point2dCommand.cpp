#include "commands/shape/CircleOf3Point2dCommand.h"

namespace QK2Command {

bool CircleOf3Point2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
