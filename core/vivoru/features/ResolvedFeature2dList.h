#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/FeatureType.h"

#include <vector>

// The members a group, component or annotation resolves into, each with the
// kind of the feature it came from. Entries added through the plain list
// interface get the parent kind kFeatureNone.
class VIVORU_API ResolvedFeature2dList : public Feature2dList {
public:
    ResolvedFeature2dList() = default;
    ResolvedFeature2dList(const ResolvedFeature2dList& other) = default;
    ResolvedFeature2dList(ResolvedFeature2dList&& other) noexcept = default;
    ResolvedFeature2dList& operator=(const ResolvedFeature2dList& other);
    ResolvedFeature2dList& operator=(ResolvedFeature2dList&& other) noexcept;
    ~ResolvedFeature2dList() override;

    using Feature2dList::AddFeature;
    using Feature2dList::SetFeature;
    // As Feature2dList::AddFeature, recording parentKind for the new entry.
    int AddFeature(Feature2dBase* feature, int copy, FeatureType parentKind);
    int AddFeature(std::unique_ptr<Feature2dBase> feature, FeatureType parentKind);
    // As Feature2dList::SetFeature, also replacing the entry's parent kind;
    // the plain form keeps it.
    int SetFeature(int index, const Feature2dBase* feature, FeatureType parentKind);

    FeatureType GetParentFeatureType(int index) const;

protected:
    void OnFeatureAppended() override;
    void OnFeatureRemoved(int index) override;
    void OnAllFeaturesRemoved() override;

private:
    std::vector<FeatureType> m_parentKinds;
};
