#include "commands/shape/DrawGroup2dCommand.h"

#include "commands/framework/SelectionTests.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

bool DrawGroup2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int DrawGroup2dCommand::IsValidSelection(const QString& identifier, Draw2dDocument* document) {
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    if (kinds.empty()) {
        return 0;
    }
    if (identifier == QLatin1String("Talwick.Edit.Group")) {
        return kinds.size() == 1 && kinds.front() == kFeatureGroup ? 0 : 1;
    }
    if (identifier == QLatin1String("Talwick.Edit.UnGroup")) {
        return std::all_of(kinds.begin(), kinds.end(),
                           [](int kind) { return kind == kFeatureGroup; })
                   ? 1
                   : 0;
    }
    return 0;
}

}  // namespace QK2Command
