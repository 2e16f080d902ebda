#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Feature2dBase.h"

#include <memory>
#include <vector>

// A group (kind 70): copies of features that pick, move and draw as one. The
// members are values of the group, in the group's own (the drawing's)
// coordinates and in the order they were added. Layer id 0 leaves the
// members on their own layers; colour, line type and line width numbers -1
// leave the members' own (the defaults). Members may be groups and placed
// components; the document binds the components' definitions when it stores
// the group.
class VIVORU_API DrawGroup2dFeature : public Feature2dBase {
public:
    DrawGroup2dFeature();
    DrawGroup2dFeature(const DrawGroup2dFeature&) = default;
    DrawGroup2dFeature& operator=(const DrawGroup2dFeature&) = default;
    ~DrawGroup2dFeature() override;

    // copy 1 stores a clone (the caller keeps feature); 0 takes ownership.
    // The new index; -1 (copy 0 frees it) for a null feature and for kinds a
    // group cannot hold (drawing layouts, regions).
    int AddFeature(const Feature2dBase* feature, int copy = 1);
    int AddFeature(std::unique_ptr<Feature2dBase> feature);
    int GetFeatureCount() const { return static_cast<int>(m_members->features.size()); }
    // Out of range throws std::out_of_range.
    const Feature2dBase* GetFeature(int index) const;
    // What the group stands for, shared with its copies (never changed in place).
    const std::shared_ptr<const DrawComponentMembers>& GetMembers() const { return m_members; }

    // The members as they come out of the group when it is taken apart, in
    // order: full copies without record ids; a group on a layer (id not 0)
    // puts every member on that layer.
    std::vector<std::unique_ptr<Feature2dBase>> GetUngroupedFeatures() const;

    // Binds the placed components among the members (nested groups too) to
    // the document's definitions; false when one places a definition the
    // document does not hold.
    bool BindComponents(const Draw2dDocument& document);

    int IsCompound() const override { return 1; }
    // The members with the group's overrides, nested compounds resolved.
    bool ResolveMembers(const Draw2dDocument& document,
                        ResolvedFeature2dList& members) const override;
    // kCopyGeometry takes the members of another group.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    bool GetBox(TqGeBndBox2d& box) const override;
    // The members' points, in member order.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Every member or none: a map a member cannot take turns it into the kind
    // that can (a circle scaled unevenly becomes an ellipse); false, the
    // group unchanged, when even that fails.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    // The nearest member within tolerance.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

    int OnBeforeAddRecord(Draw2dDocument* document) override;
    int OnBeforeUpdateRecord(Draw2dDocument* document, DrawingFeatureBase* drawing, RecordId id,
                             const Feature2dBase* oldFeature, int flag) override;

private:
    void SetMembers(std::vector<std::shared_ptr<const Feature2dBase>> features);

    std::shared_ptr<const DrawComponentMembers> m_members;
};
