#include "commands/shape/Polygon2dCommand.h"

namespace QK2Command {

bool Polygon2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
