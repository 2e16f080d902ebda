#include "commands/modify/AroundCatcher2dCommand.h"

#include "commands/framework/SelectionTests.h"

namespace QK2Command {

bool AroundCatcher2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int AroundCatcher2dCommand::IsValidSelection(const QString& /*identifier*/,
                                             Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 1, SelectionTests::kLineKinds) ? 1 : 0;
}

}  // namespace QK2Command
