#include "commands/modify/Fillet2dCommand.h"

#include "commands/framework/SelectionTests.h"

namespace QK2Command {

bool Fillet2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int Fillet2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 2, SelectionTests::kCurveKinds) ? 1 : 0;
}

}  // namespace QK2Command
