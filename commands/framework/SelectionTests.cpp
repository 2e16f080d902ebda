/*
 * Answers questions about a document's current selection, from the kinds of the selected features
 * to the way each group was picked. GetFeatureKind turns a record into a kind and serves both the
 * whole-selection tests and the group test. The functions keep no state and read the selection
 * manager anew on each call. A missing document or selection manager gives an empty list or false.
 */
#include "commands/framework/SelectionTests.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"

#include <algorithm>

namespace QK2Command::SelectionTests {

bool IsKindOneOf(int kind, std::span<const int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

int GetFeatureKind(const Draw2dDocument& document, const FeatureRecord& record) {
    const Feature2dBase* feature = document.GetFeature(record);
    return feature != nullptr ? feature->GetFeatureType() : kFeatureNone;
}

std::vector<int> GetSelectedFeatureKinds(const Draw2dDocument* document) {
    std::vector<int> kinds;
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr) {
        return kinds;
    }
    std::vector<FeatureLayout> features;
    selection->GetSelectedFeatureList(features);
    kinds.reserve(features.size());
    for (const FeatureLayout& layout : features) {
        kinds.push_back(GetFeatureKind(*document, layout.GetFeatureRecord()));
    }
    return kinds;
}

// Features that resolve to kFeatureNone are passed over, so they never count as outside. With
// kLineKinds, a line and a circle give true, a line alone gives false, and an empty selection
// gives false.
bool HasSelectedKindOutside(const Draw2dDocument* document, std::span<const int> kinds) {
    const std::vector<int> selected = GetSelectedFeatureKinds(document);
    return std::any_of(selected.begin(), selected.end(), [kinds](int kind) {
        return kind != kFeatureNone && !IsKindOneOf(kind, kinds);
    });
}

bool IsSinglePointPickOf(const Draw2dDocument* document, int groupCount,
                         std::span<const int> kinds) {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    // A count of zero or less is refused, since the loop below would otherwise run no test and
    // report true. Three groups when two are asked for also fail here.
    if (selection == nullptr || groupCount <= 0 ||
        selection->GetSelectionGroupCount() != groupCount) {
        return false;
    }
    for (int group = 0; group < groupCount; ++group) {
        const std::vector<FeatureRecord>& members = selection->GetSelectionGroupMembers(group);
        // The empty check must stay ahead of front(), which needs at least one member. Later
        // members of a group aren't looked at. The document can't be null here, because selection
        // came from it.
        if (selection->GetSelectionGroupSelectShapeMode(group) != SelectionManager::kShapePoint ||
            members.empty() || !IsKindOneOf(GetFeatureKind(*document, members.front()), kinds)) {
            return false;
        }
    }
    return true;
}

// On false, feature and pickPoint keep what the caller had in them.
bool GetGroupFirstFeature(const SelectionManager& selection, int index, FeatureLayout& feature,
                          TqGePnt2d& pickPoint) {
    if (index < 0 || index >= selection.GetSelectionGroupCount()) {
        return false;
    }
    const std::vector<FeatureRecord>& members = selection.GetSelectionGroupMembers(index);
    if (members.empty()) {
        return false;
    }
    // A group lists only records; the layout comes from the map of selected features, looked up by
    // record.
    const SelectedFeatureMap& selected = selection.GetSelectedFeatureMap();
    const auto found = selected.find(members.front());
    if (found == selected.end()) {
        return false;
    }
    feature = found->second;
    const TqArrayOfGePnt2d& points = selection.GetSelectionGroupPointList(index);
    // A group without points still succeeds and gives a default-constructed point.
    pickPoint = points.Length() > 0 ? points[0] : TqGePnt2d();
    return true;
}

}  // namespace QK2Command::SelectionTests
