#include "commands/modify/ChangeOleObjectFeatureSetting2dCommand.h"

#include "commands/framework/SelectionTests.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

bool ChangeOleObjectFeatureSetting2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int ChangeOleObjectFeatureSetting2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                             Draw2dDocument* document) {
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    return std::find(kinds.begin(), kinds.end(), kFeatureOleObject) != kinds.end() ? 1 : 0;
}

}  // namespace QK2Command
