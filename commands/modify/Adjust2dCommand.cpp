#include "commands/modify/Adjust2dCommand.h"

#include "commands/framework/SelectionTests.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"

namespace QK2Command {

bool Adjust2dCommand::OnBegin() {
    return ReportNotAvailable();
}

int Adjust2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr || selection->GetSelectionGroupCount() == 0) {
        return 0;
    }
    static constexpr int kModes[] = {SelectionManager::kShapePoint, SelectionManager::kShapeLine,
                                     SelectionManager::kShapePolyline};
    static constexpr int kKinds[] = {kFeatureLine, kFeaturePolyline, kFeatureArc,
                                     kFeatureEllipseArc};
    for (int group = 0; group < selection->GetSelectionGroupCount(); ++group) {
        if (!SelectionTests::IsKindOneOf(selection->GetSelectionGroupSelectShapeMode(group),
                                         kModes)) {
            return 0;
        }
        for (const FeatureRecord& member : selection->GetSelectionGroupMembers(group)) {
            if (!SelectionTests::IsKindOneOf(SelectionTests::GetFeatureKind(*document, member),
                                             kKinds)) {
                return 0;
            }
        }
    }
    return 1;
}

}  // namespace QK2Command
