#include "commands/annotation/ContinueLinearDimension2dCommand.h"

namespace QK2Command {

bool ContinueLinearDimension2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int ContinueLinearDimension2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                       Draw2dDocument* /*document*/) {
    return 0;
}

}  // namespace QK2Command
