#include "commands/modify/Chamfer2dCommand.h"

#include "commands/framework/SelectionTests.h"

namespace QK2Command {

bool Chamfer2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int Chamfer2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 2, SelectionTests::kLineKinds) ? 1 : 0;
}

}  // namespace QK2Command
