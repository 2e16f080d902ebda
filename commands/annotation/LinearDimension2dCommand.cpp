#include "commands/annotation/LinearDimension2dCommand.h"

#include "commands/framework/SelectionTests.h"

namespace QK2Command {

bool LinearDimension2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int LinearDimension2dCommand::IsValidSelection(const QString& /*identifier*/,
                                               Draw2dDocument* document) {
    static constexpr int kKinds[] = {kFeatureLine, kFeaturePolyline, kFeatureCircle};
    return SelectionTests::IsSinglePointPickOf(document, 1, kKinds) ? 1 : 0;
}

}  // namespace QK2Command
