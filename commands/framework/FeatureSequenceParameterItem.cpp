#include "commands/framework/FeatureSequenceParameterItem.h"

#include "commands/framework/FeatureParameterItem.h"

#include <algorithm>

namespace QK2Command {

FeatureSequenceParameterItem::FeatureSequenceParameterItem()
    : ParameterItemBase(kItemFeatureSequence), m_featureTypeMask(kDefaultFeatureTypeMask) {}

bool FeatureSequenceParameterItem::AppendFeature(RecordId layoutId, RecordId recordId,
                                                 const TqGePnt2d& pickPoint) {
    m_features.emplace_back(recordId, layoutId, -1);
    m_pickPoints.Add(pickPoint);
    SetEmpty(false);
    return true;
}

bool FeatureSequenceParameterItem::SetFeatures(const std::vector<FeatureLayout>& features,
                                               const TqArrayOfGePnt2d& pickPoints) {
    if (static_cast<int>(features.size()) != pickPoints.Length()) {
        return false;
    }
    m_features = features;
    m_pickPoints = pickPoints;
    m_finished = false;
    SetEmpty(features.empty());
    return true;
}

bool FeatureSequenceParameterItem::GetFeatures(std::vector<FeatureLayout>& features) const {
    if (IsEmpty()) {
        return false;
    }
    features = m_features;
    return true;
}

bool FeatureSequenceParameterItem::GetPickPoints(TqArrayOfGePnt2d& pickPoints) const {
    if (IsEmpty()) {
        return false;
    }
    pickPoints = m_pickPoints;
    return true;
}

bool FeatureSequenceParameterItem::RemoveLastFeature() {
    if (IsEmpty() || m_features.empty()) {
        return false;
    }
    m_features.pop_back();
    m_pickPoints.Remove(m_pickPoints.Length() - 1);
    if (m_features.empty()) {
        SetEmpty(true);
    }
    return true;
}

bool FeatureSequenceParameterItem::ContainsFeature(RecordId recordId) const {
    return std::any_of(m_features.begin(), m_features.end(),
                       [recordId](const FeatureLayout& f) { return f.GetRecordID() == recordId; });
}

bool FeatureSequenceParameterItem::Clear() {
    if (!IsClearable()) {
        return false;
    }
    m_features.clear();
    m_pickPoints.Clear();
    m_finished = false;
    SetEmpty(true);
    return true;
}

bool FeatureSequenceParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* sequence = dynamic_cast<const FeatureSequenceParameterItem*>(&source);
    if (sequence == nullptr) {
        return false;
    }
    m_features = sequence->m_features;
    m_pickPoints = sequence->m_pickPoints;
    if (m_features.empty()) {
        m_finished = false;
        SetEmpty(true);
    } else {
        m_finished = sequence->m_finished;
        SetEmpty(false);
    }
    return true;
}

void FeatureSequenceParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* sequence = dynamic_cast<const FeatureSequenceParameterItem*>(&source)) {
        m_featureTypeMask = sequence->m_featureTypeMask;
        m_features = sequence->m_features;
        m_pickPoints = sequence->m_pickPoints;
        m_finished = sequence->m_finished;
        m_editableOnly = sequence->m_editableOnly;
    }
}

bool FeatureSequenceParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* sequence = dynamic_cast<const FeatureSequenceParameterItem*>(&other);
    return sequence != nullptr && m_finished == sequence->m_finished &&
           std::equal(m_features.begin(), m_features.end(), sequence->m_features.begin(),
                      sequence->m_features.end(),
                      [](const FeatureLayout& a, const FeatureLayout& b) {
                          return a.GetRecordID() == b.GetRecordID();
                      });
}

}  // namespace QK2Command
