#include "commands/annotation/DiameterDimension2dCommand.h"

#include "commands/framework/SelectionTests.h"

namespace QK2Command {

bool DiameterDimension2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int DiameterDimension2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                 Draw2dDocument* document) {
    static constexpr int kKinds[] = {kFeatureCircle, kFeatureArc};
    return SelectionTests::IsSinglePointPickOf(document, 1, kKinds) ? 1 : 0;
}

}  // namespace QK2Command
