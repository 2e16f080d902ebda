#include "commands/modify/MeasureArea2dCommand.h"

namespace QK2Command {

bool MeasureArea2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
