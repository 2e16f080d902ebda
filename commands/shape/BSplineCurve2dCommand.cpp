#include "commands/shape/BSplineCurve2dCommand.h"

namespace QK2Command {

bool BSplineCurve2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
