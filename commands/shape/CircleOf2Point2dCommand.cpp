#include "commands/shape/CircleOf2Point2dCommand.h"

namespace QK2Command {

bool CircleOf2Point2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
