#include "commands/modify/MeasureAngle2dCommand.h"

#include "commands/framework/SelectionTests.h"

namespace QK2Command {

bool MeasureAngle2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int MeasureAngle2dCommand::IsValidSelection(const QString& /*identifier*/,
                                            Draw2dDocument* document) {
    static constexpr int kKinds[] = {kFeatureLine, kFeaturePolyline,     kFeatureArc,
                                     kFeatureText, kFeatureInfiniteLine, kFeatureSemiInfiniteLine};
    return SelectionTests::IsSinglePointPickOf(document, 1, kKinds) ||
                   SelectionTests::IsSinglePointPickOf(document, 2, kKinds)
               ? 1
               : 0;
}

}  // namespace QK2Command
