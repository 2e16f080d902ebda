#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"

// A radius: from the centre (end point) to the point on the curve (start
// point), where its one arrow sits. "R" goes before the value when the
// setting adds it.
class VIVORU_API RadiusDimension2dFeature : public Dimension2dFeatureBase {
public:
    RadiusDimension2dFeature() : Dimension2dFeatureBase(kFeatureRadiusDimension) {}
    RadiusDimension2dFeature(const RadiusDimension2dFeature&) = default;
    RadiusDimension2dFeature& operator=(const RadiusDimension2dFeature&) = default;

    const TqGePnt2d& GetStartPoint() const { return m_start; }
    const TqGePnt2d& GetEndPoint() const { return m_end; }
    // Refuse points within 1e-7 of the other one or not finite.
    int SetStartPoint(const TqGePnt2d& point) { return SetPoint(point, m_end); }
    int SetEndPoint(const TqGePnt2d& point) { return SetPoint(m_start, point); }
    int SetPoint(const TqGePnt2d& start, const TqGePnt2d& end);

    bool IsValidDimension() const override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;

protected:
    double ComputeMeasure() const override { return m_start.Distance(m_end); }
    void LayoutKind(DimensionLayout& layout, const DimensionText::Block& block) const override;
    bool GetTrack(Track& track) const override;
    void GetDefinitionPoints(TqArrayOfGePnt2d& points) const override;
    bool IsGeometryEqual(const Dimension2dFeatureBase& other, double tolerance) const override;
    bool CopyGeometry(const Dimension2dFeatureBase& source) override;
    bool TransformGeometry(const TqGeGTrsf2d& transform) override;
    void WriteGeometry(DocumentWriter& writer) const override;
    void ReadGeometry(DocumentReader& reader) override;

private:
    TqGePnt2d m_start{1.0, 0.0};
    TqGePnt2d m_end;
};
