#include "commands/modify/Offset2dCommand.h"

#include "commands/framework/SelectionTests.h"

namespace QK2Command {

bool Offset2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int Offset2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 1, SelectionTests::kCurveKinds) ? 1 : 0;
}

}  // namespace QK2Command
