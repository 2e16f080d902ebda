#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

// The pickable frame of a part layout, one per layout among the paper's
// records. It holds only the layout id: the frame's shape comes from the
// layout and the drawing it shows, which the document knows, so the feature
// has no box or points of its own and a transform leaves it as it is.
class VIVORU_API DrawingLayout2dFeature : public Feature2dBase {
public:
    DrawingLayout2dFeature() : Feature2dBase(kFeatureDrawingLayout) {}
    explicit DrawingLayout2dFeature(RecordId layoutId)
        : Feature2dBase(kFeatureDrawingLayout), m_layoutId(layoutId) {}
    DrawingLayout2dFeature(const DrawingLayout2dFeature&) = default;
    DrawingLayout2dFeature& operator=(const DrawingLayout2dFeature&) = default;

    RecordId GetLayoutID() const { return m_layoutId; }
    void SetLayoutID(RecordId id) { m_layoutId = id; }

    // kCopyGeometry takes the layout id of another frame.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    bool GetBox(TqGeBndBox2d& box) const override;
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    RecordId m_layoutId = kNoRecord;
};
