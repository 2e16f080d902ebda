/*
 * Keeps a vector of parent kinds in step with the base list, entry i of one belonging to entry i
 * of the other. The append, remove and clear hooks keep the lengths equal, so plain base calls
 * need no extra care, and the overloads that take a parent kind only overwrite a slot that already
 * exists.
 */
#include "core/vivoru/features/ResolvedFeature2dList.h"

#include <utility>

ResolvedFeature2dList& ResolvedFeature2dList::operator=(const ResolvedFeature2dList& other) {
    if (this != &other) {
        Feature2dList::operator=(other);
        m_parentKinds = other.m_parentKinds;
    }
    return *this;
}

ResolvedFeature2dList& ResolvedFeature2dList::operator=(ResolvedFeature2dList&& other) noexcept {
    if (this != &other) {
        // Taken first: the base move clears the source's kinds through its hook.
        std::vector<FeatureType> kinds = std::move(other.m_parentKinds);
        Feature2dList::operator=(std::move(other));
        m_parentKinds = std::move(kinds);
    }
    return *this;
}

ResolvedFeature2dList::~ResolvedFeature2dList() = default;

int ResolvedFeature2dList::AddFeature(Feature2dBase* feature, int copy, FeatureType parentKind) {
    const int index = Feature2dList::AddFeature(feature, copy);
    if (index >= 0) {
        // The append hook has to have pushed the slot by now, during the base call. A negative
        // index means nothing was added, so there is no slot to fill.
        m_parentKinds[index] = parentKind;
    }
    return index;
}

int ResolvedFeature2dList::AddFeature(std::unique_ptr<Feature2dBase> feature,
                                      FeatureType parentKind) {
    const int index = Feature2dList::AddFeature(std::move(feature));
    if (index >= 0) {
        m_parentKinds[index] = parentKind;
    }
    return index;
}

int ResolvedFeature2dList::SetFeature(int index, const Feature2dBase* feature,
                                      FeatureType parentKind) {
    const int result = Feature2dList::SetFeature(index, feature);
    if (result != 0) {
        m_parentKinds[index] = parentKind;
    }
    return result;
}

FeatureType ResolvedFeature2dList::GetParentFeatureType(int index) const {
    // Must come first, as the vector's operator[] does no range check.
    CheckIndex(index);
    return m_parentKinds[index];
}

void ResolvedFeature2dList::OnFeatureAppended() {
    m_parentKinds.push_back(kFeatureNone);
}

void ResolvedFeature2dList::OnFeatureRemoved(int index) {
    m_parentKinds.erase(m_parentKinds.begin() + index);
}

void ResolvedFeature2dList::OnAllFeaturesRemoved() {
    m_parentKinds.clear();
}
