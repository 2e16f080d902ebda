#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"

// The geometry the radius and diameter kinds share: a start and an end
// point, which must stay finite and apart, measured by their distance.
class VIVORU_API TwoPointDimension2dFeature : public Dimension2dFeatureBase {
public:
    const TqGePnt2d& GetStartPoint() const { return m_start; }
    const TqGePnt2d& GetEndPoint() const { return m_end; }
    // Refuse points within 1e-7 of the other one or not finite.
    int SetStartPoint(const TqGePnt2d& point) { return SetPoint(point, m_end); }
    int SetEndPoint(const TqGePnt2d& point) { return SetPoint(m_start, point); }
    int SetPoint(const TqGePnt2d& start, const TqGePnt2d& end);

    bool IsValidDimension() const override;

protected:
    explicit TwoPointDimension2dFeature(FeatureType kind) : Dimension2dFeatureBase(kind) {}
    TwoPointDimension2dFeature(const TwoPointDimension2dFeature&) = default;
    TwoPointDimension2dFeature& operator=(const TwoPointDimension2dFeature&) = default;

    double ComputeMeasure() const override { return m_start.Distance(m_end); }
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
