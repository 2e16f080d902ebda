#include "commands/annotation/AngularDimension2dCommand.h"

#include "commands/framework/SelectionTests.h"

namespace QK2Command {

bool AngularDimension2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int AngularDimension2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                Draw2dDocument* document) {
    static constexpr int kArcKinds[] = {kFeatureArc};
    static constexpr int kLineKinds[] = {kFeatureLine, kFeaturePolyline, kFeatureInfiniteLine,
                                         kFeatureSemiInfiniteLine};
    return SelectionTests::IsSinglePointPickOf(document, 1, kArcKinds) ||
                   SelectionTests::IsSinglePointPickOf(document, 2, kLineKinds)
               ? 1
               : 0;
}

}  // namespace QK2Command
