#include "core/vivoru/features/Feature2dList.h"

#include <stdexcept>
#include <utility>

Feature2dList::Feature2dList(const Feature2dList& other) {
    // No hooks here: a derived part is not built yet and copies its own data.
    m_features.reserve(other.m_features.size());
    for (const auto& feature : other.m_features) {
        m_features.push_back(feature->Clone());
    }
}

Feature2dList& Feature2dList::operator=(const Feature2dList& other) {
    if (this == &other) {
        return *this;
    }
    // Clone first, so a failing clone leaves this list as it was.
    std::vector<std::unique_ptr<Feature2dBase>> clones;
    clones.reserve(other.m_features.size());
    for (const auto& feature : other.m_features) {
        clones.push_back(feature->Clone());
    }
    m_features = std::move(clones);
    // Through the hooks, so a derived list assigned as a base stays aligned.
    OnAllFeaturesRemoved();
    for (std::size_t i = 0; i < m_features.size(); ++i) {
        OnFeatureAppended();
    }
    return *this;
}

Feature2dList& Feature2dList::operator=(Feature2dList&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    m_features = std::move(other.m_features);
    other.m_features.clear();
    other.OnAllFeaturesRemoved();
    OnAllFeaturesRemoved();
    for (std::size_t i = 0; i < m_features.size(); ++i) {
        OnFeatureAppended();
    }
    return *this;
}

Feature2dList::~Feature2dList() = default;

void Feature2dList::CheckIndex(int index) const {
    if (index < 0 || index >= GetFeatureSize()) {
        throw std::out_of_range("Feature2dList: feature index out of range");
    }
}

const Feature2dBase* Feature2dList::GetFeature(int index) const {
    CheckIndex(index);
    return m_features[index].get();
}

Feature2dBase* Feature2dList::GetFeature(int index) {
    CheckIndex(index);
    return m_features[index].get();
}

int Feature2dList::AddFeature(Feature2dBase* feature, int copy) {
    if (feature == nullptr) {
        return -1;
    }
    return AddFeature(copy == 0 ? std::unique_ptr<Feature2dBase>(feature) : feature->Clone());
}

int Feature2dList::AddFeature(std::unique_ptr<Feature2dBase> feature) {
    if (feature == nullptr) {
        return -1;
    }
    m_features.push_back(std::move(feature));
    OnFeatureAppended();
    return GetFeatureSize() - 1;
}

void Feature2dList::RemoveFeature(int index) {
    DetachFeature(index);
}

std::unique_ptr<Feature2dBase> Feature2dList::DetachFeature(int index) {
    CheckIndex(index);
    std::unique_ptr<Feature2dBase> feature = std::move(m_features[index]);
    m_features.erase(m_features.begin() + index);
    OnFeatureRemoved(index);
    return feature;
}

void Feature2dList::RemoveAllFeatures() {
    m_features.clear();
    OnAllFeaturesRemoved();
}

int Feature2dList::SetFeature(int index, const Feature2dBase* feature) {
    CheckIndex(index);
    if (feature == nullptr) {
        return 0;
    }
    // Clone before the old entry goes: feature may be that entry.
    m_features[index] = feature->Clone();
    return 1;
}
