#include "commands/modify/SaveFeatureSetting2dCommand.h"

#include "commands/framework/SelectionTests.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

bool SaveFeatureSetting2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int SaveFeatureSetting2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                  Draw2dDocument* document) {
    static constexpr int kWithoutSettings[] = {kFeatureGroup, kFeatureComponent, kFeatureImage,
                                               kFeatureOleObject};
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    return std::any_of(kinds.begin(), kinds.end(),
                       [](int kind) {
                           return kind != kFeatureNone &&
                                  !SelectionTests::IsKindOneOf(kind, kWithoutSettings);
                       })
               ? 1
               : 0;
}

}  // namespace QK2Command
