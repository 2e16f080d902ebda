#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"

// A closed chain of boundary curves. Not stored on its own: it lives inside
// hatches and layouts and is what the region search finds.
class VIVORU_API Region2dFeature : public Feature2dBase {
public:
    Region2dFeature() : Feature2dBase(kFeatureRegion) {}
    Region2dFeature(const Region2dFeature& other) = default;
    Region2dFeature& operator=(const Region2dFeature& other) = default;

    // copy 1 stores a clone (the caller keeps feature); 0 takes ownership.
    // The new index; -1, taking nothing (copy 0 frees the feature), for a
    // null feature and for kinds that bound no area: only lines, polylines,
    // circles, arcs, ellipses, elliptic arcs and B-spline curves do.
    int AddFeature(Feature2dBase* feature, int copy = 1);
    int AddFeature(std::unique_ptr<Feature2dBase> feature);
    // Out of range throws std::out_of_range.
    const Feature2dBase* GetFeature(int index) const { return m_features.GetFeature(index); }
    int GetFeatureCount() const { return m_features.GetFeatureSize(); }
    const Feature2dList& GetFeatureList() const { return m_features; }
    void RemoveAllFeatures() { m_features.RemoveAllFeatures(); }

    // 1 when the boundary is one closed chain: a single closed curve, or
    // bounded curves each starting where the one before ends (either way
    // round), the last ending where the first starts. 0 for an empty region,
    // a member that is no bounded curve, a gap, or a closed curve among others.
    int IsValidConnection() const;
    // The boundary as one polygon, members in chain order (each run the way
    // the chain goes), curves as chords deviating at most chordTolerance
    // from them (at most 4096 chords a member). False, with polygon empty,
    // for a region with a member that is no bounded curve; a region that is
    // no closed chain gives its members' points in order.
    bool GetPolygon(TqArrayOfGePnt2d& polygon, double chordTolerance) const;

    int IsDisplay() const { return m_display; }
    void SetDisplay(int display) { m_display = display != 0 ? 1 : 0; }

    int IsCompound() const override { return 1; }
    // kCopyGeometry takes the boundary and the display flag of another region.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    bool GetBox(TqGeBndBox2d& box) const override;
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // All boundary curves or none: a curve that refuses the map leaves the
    // whole region unchanged.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    // The nearest member's distance.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    Feature2dList m_features;
    int m_display = 1;
};
