/*
 * Keeps a chain of picks in two parallel arrays, features and pick points, where the same index
 * means the same pick. Every change here touches both arrays together and then brings the empty
 * flag in line. The getters copy a whole array out and refuse while the item is empty.
 * SetValueFrom takes only the picks and the finished flag, whereas Copy also takes the type mask
 * and the editable-only setting.
 */
#include "commands/framework/FeatureSequenceParameterItem.h"

#include "commands/framework/FeatureParameterItem.h"

#include <algorithm>

namespace QK2Command {

FeatureSequenceParameterItem::FeatureSequenceParameterItem()
    : ParameterItemBase(kItemFeatureSequence), m_featureTypeMask(kDefaultFeatureTypeMask) {}

bool FeatureSequenceParameterItem::AppendFeature(RecordId layoutId, RecordId recordId,
                                                 const TqGePnt2d& pickPoint) {
    // The constructor takes the record id before the layout id, the reverse of this method's
    // parameters.
    m_picks.features.emplace_back(recordId, layoutId, -1);
    m_picks.pickPoints.Add(pickPoint);
    SetEmpty(false);
    return true;
}

bool FeatureSequenceParameterItem::SetFeatures(const std::vector<FeatureLayout>& features,
                                               const TqArrayOfGePnt2d& pickPoints) {
    // The check comes before any assignment, so three features with two points are refused and the
    // old picks survive.
    if (static_cast<int>(features.size()) != pickPoints.Length()) {
        return false;
    }
    m_picks.features = features;
    m_picks.pickPoints = pickPoints;
    m_picks.finished = false;
    // Two empty arrays are accepted and make the item empty, whether or not it is clearable.
    SetEmpty(features.empty());
    return true;
}

bool FeatureSequenceParameterItem::GetFeatures(std::vector<FeatureLayout>& features) const {
    if (IsEmpty()) {
        return false;
    }
    features = m_picks.features;
    return true;
}

bool FeatureSequenceParameterItem::GetPickPoints(TqArrayOfGePnt2d& pickPoints) const {
    if (IsEmpty()) {
        return false;
    }
    pickPoints = m_picks.pickPoints;
    return true;
}

bool FeatureSequenceParameterItem::RemoveLastFeature() {
    if (IsEmpty() || m_picks.features.empty()) {
        return false;
    }
    m_picks.features.pop_back();
    // The point at the last index belongs to the feature just popped; leaving it would shift the
    // pairing of later picks.
    m_picks.pickPoints.Remove(m_picks.pickPoints.Length() - 1);
    if (m_picks.features.empty()) {
        SetEmpty(true);
    }
    return true;
}

// Only the record id is compared, so a feature matches whatever its sub id is.
bool FeatureSequenceParameterItem::ContainsFeature(RecordId recordId) const {
    return std::any_of(m_picks.features.begin(), m_picks.features.end(),
                       [recordId](const FeatureLayout& f) { return f.GetRecordID() == recordId; });
}

bool FeatureSequenceParameterItem::Clear() {
    m_picks.Clear();
    if (IsClearable()) {
        SetEmpty(true);
    }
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
    // TakeValue tells whether any feature arrived. A source that is not flagged empty but has no
    // features therefore leaves this item empty and unfinished.
    SetEmpty(!m_picks.TakeValue(sequence->m_picks));
    return true;
}

void FeatureSequenceParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* sequence = dynamic_cast<const FeatureSequenceParameterItem*>(&source)) {
        m_featureTypeMask = sequence->m_featureTypeMask;
        // The finished flag is taken as it stands here, without the test for features that
        // TakeValue makes.
        m_picks = sequence->m_picks;
        m_editableOnly = sequence->m_editableOnly;
    }
}

bool FeatureSequenceParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* sequence = dynamic_cast<const FeatureSequenceParameterItem*>(&other);
    return sequence != nullptr && m_picks.finished == sequence->m_picks.finished &&
           std::equal(m_picks.features.begin(), m_picks.features.end(),
                      sequence->m_picks.features.begin(), sequence->m_picks.features.end(),
                      [](const FeatureLayout& a, const FeatureLayout& b) {
                          return a.GetRecordID() == b.GetRecordID();
                      });
}

}  // namespace QK2Command
