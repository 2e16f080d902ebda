#include "commands/shape/PolylineIndividual2dCommand.h"

namespace QK2Command {

bool PolylineIndividual2dCommand::OnBegin() {
    return ReportNotAvailable();
}

}  // namespace QK2Command
