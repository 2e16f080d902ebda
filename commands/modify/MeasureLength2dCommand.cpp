#include "commands/modify/MeasureLength2dCommand.h"

#include "commands/framework/SelectionTests.h"

namespace QK2Command {

bool MeasureLength2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int MeasureLength2dCommand::IsValidSelection(const QString& /*identifier*/,
                                             Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 1, SelectionTests::kBoundedCurveKinds) ? 1
                                                                                                : 0;
}

}  // namespace QK2Command
