#include "commands/modify/MeasureCoordinates2dCommand.h"

namespace QK2Command {

bool MeasureCoordinates2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
