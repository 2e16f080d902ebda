#include "commands/modify/Resolve2dCommand.h"

#include "commands/framework/SelectionTests.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

bool Resolve2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int Resolve2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    static constexpr int kKinds[] = {
        kFeatureLead,
        kFeatureBalloon,
        kFeatureHatch,
        kFeatureLinearDimension,
        kFeatureRadiusDimension,
        kFeatureDiameterDimension,
        kFeatureAngularDimension,
        kFeatureArcDimension,
        kFeatureParallelDimension,
        kFeatureTolerance,
        kFeatureComponent,
    };
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    return std::any_of(kinds.begin(), kinds.end(),
                       [](int kind) { return SelectionTests::IsKindOneOf(kind, kKinds); })
               ? 1
               : 0;
}

}  // namespace QK2Command
