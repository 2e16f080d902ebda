/*
 * Keeps picked features in the order they were picked, each with the point where it was picked.
 * Features and points are parallel lists, so every insertion and removal has to touch both at the
 * same index. Picking a feature again takes it out. The finished mark belongs to the picks and is
 * reset by removals, and the emptiness flag follows the list as it gains its first or loses its
 * last feature.
 */
#include "commands/framework/FeatureListParameterItem.h"

#include "commands/framework/FeatureParameterItem.h"

#include <stdexcept>

namespace QK2Command {

FeatureListParameterItem::FeatureListParameterItem()
    : ParameterItemBase(kItemFeatureList), m_featureTypeMask(kDefaultFeatureTypeMask) {}

// Compares the record id alone; layout and key word do not count. The search is linear and gives
// -1 when nothing matches.
int FeatureListParameterItem::IndexOf(RecordId recordId) const {
    for (int i = 0; i < GetFeatureCount(); ++i) {
        if (m_picks.features[i].GetRecordID() == recordId) {
            return i;
        }
    }
    return -1;
}

// Picks of 7, 9 and 7 again leave only 9. Here the finished mark is reset only when the last
// feature goes, while RemoveAt resets it at each removal.
bool FeatureListParameterItem::TogglePick(RecordId layoutId, RecordId recordId,
                                          const TqGePnt2d& pickPoint) {
    const int index = IndexOf(recordId);
    if (index >= 0) {
        m_picks.features.erase(m_picks.features.begin() + index);
        m_picks.pickPoints.Remove(index);
        if (m_picks.features.empty()) {
            SetEmpty(true);
            m_picks.finished = false;
        }
        return true;
    }
    // Key word -1 stands for the whole feature, so parts of one are not told apart here.
    m_picks.features.emplace_back(recordId, layoutId, -1);
    m_picks.pickPoints.Add(pickPoint);
    SetEmpty(false);
    return true;
}

bool FeatureListParameterItem::RemoveAt(int index) {
    // A bad index throws instead of returning false; RemoveFeature therefore checks its search
    // result before calling.
    if (index < 0 || index >= GetFeatureCount()) {
        throw std::out_of_range("FeatureListParameterItem::RemoveAt");
    }
    m_picks.features.erase(m_picks.features.begin() + index);
    m_picks.pickPoints.Remove(index);
    m_picks.finished = false;
    if (m_picks.features.empty()) {
        SetEmpty(true);
    }
    return true;
}

bool FeatureListParameterItem::RemoveFeature(RecordId recordId) {
    const int index = IndexOf(recordId);
    return index >= 0 && RemoveAt(index);
}

bool FeatureListParameterItem::ContainsFeature(RecordId recordId) const {
    return IndexOf(recordId) >= 0;
}

bool FeatureListParameterItem::GetFeatureIds(std::vector<RecordId>& ids) const {
    ids.clear();
    if (IsEmpty()) {
        return false;
    }
    ids.reserve(m_picks.features.size());
    for (const FeatureLayout& feature : m_picks.features) {
        ids.push_back(feature.GetRecordID());
    }
    return true;
}

bool FeatureListParameterItem::Clear() {
    m_picks.Clear();
    // The picks are cleared in either case, but an item that is not clearable keeps its flag.
    if (IsClearable()) {
        SetEmpty(true);
    }
    return true;
}

bool FeatureListParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* list = dynamic_cast<const FeatureListParameterItem*>(&source);
    if (list == nullptr) {
        return false;
    }
    // The answer of TakeValue decides whether this item counts as empty afterwards.
    SetEmpty(!m_picks.TakeValue(list->m_picks));
    return true;
}

void FeatureListParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* list = dynamic_cast<const FeatureListParameterItem*>(&source)) {
        // The type mask and the editable setting travel only with Copy; SetValueFrom leaves them
        // alone.
        m_featureTypeMask = list->m_featureTypeMask;
        m_picks = list->m_picks;
        m_editableOnly = list->m_editableOnly;
    }
}

bool FeatureListParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* list = dynamic_cast<const FeatureListParameterItem*>(&other);
    // Order counts, so 7, 9 is not equal to 9, 7, and a finished list differs from an unfinished
    // one. Pick points are not compared.
    return list != nullptr && m_picks.finished == list->m_picks.finished &&
           m_picks.features == list->m_picks.features;
}

}  // namespace QK2Command
