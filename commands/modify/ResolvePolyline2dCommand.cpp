#include "commands/modify/ResolvePolyline2dCommand.h"

#include "commands/framework/SelectionTests.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

bool ResolvePolyline2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int ResolvePolyline2dCommand::IsValidSelection(const QString& /*identifier*/,
                                               Draw2dDocument* document) {
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    return !kinds.empty() && std::all_of(kinds.begin(), kinds.end(),
                                         [](int kind) { return kind == kFeaturePolyline; })
               ? 1
               : 0;
}

}  // namespace QK2Command
