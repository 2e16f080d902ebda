#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

#include <memory>
#include <vector>

// An ordered list that owns its features; entries are never null. Indexed
// access outside [0, GetFeatureSize()) throws std::out_of_range. Copies clone
// every feature.
class VIVORU_API Feature2dList {
public:
    Feature2dList() = default;
    Feature2dList(const Feature2dList& other);
    Feature2dList(Feature2dList&& other) noexcept = default;
    Feature2dList& operator=(const Feature2dList& other);
    Feature2dList& operator=(Feature2dList&& other) noexcept;
    virtual ~Feature2dList();

    int GetFeatureSize() const { return static_cast<int>(m_features.size()); }
    bool IsEmpty() const { return m_features.empty(); }
    const Feature2dBase* GetFeature(int index) const;
    Feature2dBase* GetFeature(int index);
    const Feature2dBase* operator[](int index) const { return GetFeature(index); }
    Feature2dBase* operator[](int index) { return GetFeature(index); }

    // copy 0: the list takes ownership of feature; otherwise it stores a clone
    // and the caller keeps feature. Returns the new index, -1 for null.
    int AddFeature(Feature2dBase* feature, int copy);
    int AddFeature(std::unique_ptr<Feature2dBase> feature);
    // Frees the feature.
    void RemoveFeature(int index);
    // Hands the feature to the caller and drops its entry.
    std::unique_ptr<Feature2dBase> DetachFeature(int index);
    void RemoveAllFeatures();
    // Stores a clone of feature in place of entry index and frees the old one;
    // answers 0 (list unchanged) for a null feature, else 1.
    int SetFeature(int index, const Feature2dBase* feature);

protected:
    void CheckIndex(int index) const;
    // Keep data a derived list holds per entry in step with the entries.
    virtual void OnFeatureAppended() {}
    virtual void OnFeatureRemoved(int /*index*/) {}
    virtual void OnAllFeaturesRemoved() {}

private:
    std::vector<std::unique_ptr<Feature2dBase>> m_features;
};
