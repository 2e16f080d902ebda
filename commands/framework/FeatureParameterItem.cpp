/*
 * Keeps one picked feature with its pick point and gives them out only while the base class's
 * empty flag is off. SetFeature stores both and turns the flag off; the getters test it first and
 * leave their output argument untouched when it is on. SetValueFrom carries over just the value,
 * whereas Copy also takes the type mask and the pick flags.
 */
#include "commands/framework/FeatureParameterItem.h"

#include "core/vivoru/selection/SelectionFeatureFilter.h"

namespace QK2Command {

bool FeatureParameterItem::SetFeature(const FeatureLayout& feature, const TqGePnt2d& pickPoint) {
    m_feature = feature;
    m_pickPoint = pickPoint;
    SetEmpty(false);
    return true;
}

bool FeatureParameterItem::GetFeature(FeatureLayout& feature) const {
    if (IsEmpty()) {
        return false;
    }
    feature = m_feature;
    return true;
}

bool FeatureParameterItem::GetFeatureAndPickPoint(FeatureLayout& feature,
                                                  TqGePnt2d& pickPoint) const {
    if (IsEmpty()) {
        return false;
    }
    feature = m_feature;
    pickPoint = m_pickPoint;
    return true;
}

bool FeatureParameterItem::GetFeatureRecord(FeatureRecord& record) const {
    if (IsEmpty()) {
        return false;
    }
    record = m_feature.GetFeatureRecord();
    return true;
}

bool FeatureParameterItem::GetPickPoint(TqGePnt2d& pickPoint) const {
    if (IsEmpty()) {
        return false;
    }
    pickPoint = m_pickPoint;
    return true;
}

bool FeatureParameterItem::HoldsFeature(const FeatureRecord& record) const {
    return !IsEmpty() && m_feature.GetFeatureRecord() == record;
}

// SetFeature does not apply the mask, so a caller that wants it enforced asks here before storing
// a pick.
bool FeatureParameterItem::IsFeatureTypeAccepted(int kind) const {
    return SelectionFeatureFilter::FilterFeature(kind, m_featureTypeMask) != 0;
}

bool FeatureParameterItem::Clear() {
    m_feature = FeatureLayout();
    m_pickPoint = TqGePnt2d();
    // An item that is not clearable keeps its flag as it was, even though the feature and the
    // point are now default-constructed.
    if (IsClearable()) {
        SetEmpty(true);
    }
    return true;
}

bool FeatureParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* feature = dynamic_cast<const FeatureParameterItem*>(&source);
    // A source of another type is refused with this item unchanged, unless it was empty, which
    // already counted as a clear above.
    if (feature == nullptr) {
        return false;
    }
    return SetFeature(feature->m_feature, feature->m_pickPoint);
}

void FeatureParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* feature = dynamic_cast<const FeatureParameterItem*>(&source)) {
        m_feature = feature->m_feature;
        m_pickPoint = feature->m_pickPoint;
        m_featureTypeMask = feature->m_featureTypeMask;
        m_fromPreselection = feature->m_fromPreselection;
        m_editableOnly = feature->m_editableOnly;
        m_pickOption = feature->m_pickOption;
    }
}

bool FeatureParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    // When emptiness alone settles the comparison the answer is in equal; otherwise the records
    // decide.
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* feature = dynamic_cast<const FeatureParameterItem*>(&other);
    return feature != nullptr &&
           m_feature.GetFeatureRecord() == feature->m_feature.GetFeatureRecord();
}

}  // namespace QK2Command
