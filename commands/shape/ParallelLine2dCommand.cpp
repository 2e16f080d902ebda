#include "commands/shape/ParallelLine2dCommand.h"

#include "commands/framework/SelectionTests.h"

namespace QK2Command {

bool ParallelLine2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int ParallelLine2dCommand::IsValidSelection(const QString& /*identifier*/,
                                            Draw2dDocument* document) {
    static constexpr int kKinds[] = {kFeatureLine, kFeaturePolyline,     kFeatureCircle,
                                     kFeatureArc,  kFeatureInfiniteLine, kFeatureSemiInfiniteLine};
    return SelectionTests::IsSinglePointPickOf(document, 1, kKinds) ? 1 : 0;
}

}  // namespace QK2Command
