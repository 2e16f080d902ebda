#include "commands/framework/FeatureListParameterItem.h"

#include "commands/framework/FeatureParameterItem.h"

#include <stdexcept>

namespace QK2Command {

FeatureListParameterItem::FeatureListParameterItem()
    : ParameterItemBase(kItemFeatureList), m_featureTypeMask(kDefaultFeatureTypeMask) {}

int FeatureListParameterItem::IndexOf(RecordId recordId) const {
    for (int i = 0; i < GetFeatureCount(); ++i) {
        if (m_features[i].GetRecordID() == recordId) {
            return i;
        }
    }
    return -1;
}

bool FeatureListParameterItem::TogglePick(RecordId layoutId, RecordId recordId,
                                          const TqGePnt2d& pickPoint) {
    const int index = IndexOf(recordId);
    if (index >= 0) {
        m_features.erase(m_features.begin() + index);
        m_pickPoints.Remove(index);
        if (m_features.empty()) {
            SetEmpty(true);
            m_finished = false;
        }
        return true;
    }
    m_features.emplace_back(recordId, layoutId, -1);
    m_pickPoints.Add(pickPoint);
    SetEmpty(false);
    return true;
}

bool FeatureListParameterItem::RemoveAt(int index) {
    if (index < 0 || index >= GetFeatureCount()) {
        throw std::out_of_range("FeatureListParameterItem::RemoveAt");
    }
    m_features.erase(m_features.begin() + index);
    m_pickPoints.Remove(index);
    m_finished = false;
    if (m_features.empty()) {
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
    ids.reserve(m_features.size());
    for (const FeatureLayout& feature : m_features) {
        ids.push_back(feature.GetRecordID());
    }
    return true;
}

bool FeatureListParameterItem::Clear() {
    if (!IsClearable()) {
        return false;
    }
    m_features.clear();
    m_pickPoints.Clear();
    m_finished = false;
    SetEmpty(true);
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
    m_features = list->m_features;
    m_pickPoints = list->m_pickPoints;
    if (m_features.empty()) {
        m_finished = false;
        SetEmpty(true);
    } else {
        m_finished = list->m_finished;
        SetEmpty(false);
    }
    return true;
}

void FeatureListParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* list = dynamic_cast<const FeatureListParameterItem*>(&source)) {
        m_featureTypeMask = list->m_featureTypeMask;
        m_features = list->m_features;
        m_pickPoints = list->m_pickPoints;
        m_finished = list->m_finished;
        m_editableOnly = list->m_editableOnly;
    }
}

bool FeatureListParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* list = dynamic_cast<const FeatureListParameterItem*>(&other);
    return list != nullptr && m_finished == list->m_finished && m_features == list->m_features;
}

}  // namespace QK2Command
