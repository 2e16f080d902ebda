#include "commands/modify/TextEdit2dCommand.h"

#include "commands/framework/SelectionTests.h"

#include <vector>

namespace QK2Command {

bool TextEdit2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int TextEdit2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    static constexpr int kKinds[] = {kFeatureText, kFeatureLead, kFeatureBalloon};
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    return kinds.size() == 1 && SelectionTests::IsKindOneOf(kinds.front(), kKinds) ? 1 : 0;
}

}  // namespace QK2Command
