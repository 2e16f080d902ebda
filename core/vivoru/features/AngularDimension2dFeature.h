#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"

// An angle between the rays from the centre through the start and the end
// point, measured counter-clockwise from the start ray, in (0, 360). The
// dimension arc has its own radius; projection lines run radially from
// the points to it.
class VIVORU_API AngularDimension2dFeature : public Dimension2dFeatureBase {
public:
    static constexpr double kMaxRadius = 1e15;

    AngularDimension2dFeature() : Dimension2dFeatureBase(kFeatureAngularDimension) {}
    AngularDimension2dFeature(const AngularDimension2dFeature&) = default;
    AngularDimension2dFeature& operator=(const AngularDimension2dFeature&) = default;

    const TqGePnt2d& GetCenterPoint() const { return m_centre; }
    double GetRadius() const { return m_radius; }
    const TqGePnt2d& GetStartPoint() const { return m_start; }
    const TqGePnt2d& GetEndPoint() const { return m_end; }
    // Each refuses a value that leaves a point at the centre (1e-7), both
    // rays the same (1e-12 rad) or a radius outside (0, 1e15).
    int SetCenterPoint(const TqGePnt2d& centre);
    int SetRadius(double radius);
    int SetStartPoint(const TqGePnt2d& point);
    int SetEndPoint(const TqGePnt2d& point);
    int SetGeometry(const TqGePnt2d& centre, double radius, const TqGePnt2d& start,
                    const TqGePnt2d& end);
    // Degrees of the rays.
    double GetStartAngle() const;
    double GetEndAngle() const;

    bool IsValidDimension() const override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;

protected:
    double ComputeMeasure() const override;
    QString FormatMeasure(double measured) const override;
    void LayoutKind(DimensionLayout& layout, const DimensionText::Block& block) const override;
    bool GetTrack(Track& track) const override;
    void GetDefinitionPoints(TqArrayOfGePnt2d& points) const override;
    bool IsGeometryEqual(const Dimension2dFeatureBase& other, double tolerance) const override;
    bool CopyGeometry(const Dimension2dFeatureBase& source) override;
    // A mirror swaps the points, so the same sector stays measured.
    bool TransformGeometry(const TqGeGTrsf2d& transform) override;
    void WriteGeometry(DocumentWriter& writer) const override;
    void ReadGeometry(DocumentReader& reader) override;

private:
    static bool IsValidGeometry(const TqGePnt2d& centre, double radius, const TqGePnt2d& start,
                                const TqGePnt2d& end);

    TqGePnt2d m_centre;
    double m_radius = 1.0;
    TqGePnt2d m_start{1.0, 0.0};
    TqGePnt2d m_end{0.0, 1.0};
};
