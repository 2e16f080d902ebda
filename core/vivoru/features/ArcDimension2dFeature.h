#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"

// The length of an arc of a circle (centre, radius) from the start to the
// end angle counter-clockwise. The dimension arc lies projection length D
// outside the arc (inside when D is negative); the projection lines are
// radial, or parallel to the arc's bisector, by the setting's arc mode.
class VIVORU_API ArcDimension2dFeature : public Dimension2dFeatureBase {
public:
    static constexpr double kMaxLength = 1e15;

    ArcDimension2dFeature() : Dimension2dFeatureBase(kFeatureArcDimension) {}
    ArcDimension2dFeature(const ArcDimension2dFeature&) = default;
    ArcDimension2dFeature& operator=(const ArcDimension2dFeature&) = default;

    const TqGePnt2d& GetCenterPoint() const { return m_centre; }
    double GetRadius() const { return m_radius; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    double GetProjectionLength() const { return m_projectionLength; }
    // Refuse values that are not finite, a radius outside (0, 1e15), equal
    // angles (1e-12 rad) and |D| >= 1e15.
    int SetCenterPoint(const TqGePnt2d& centre);
    int SetRadius(double radius);
    int SetStartAngle(double degrees);
    int SetEndAngle(double degrees);
    int SetProjectionLength(double length);
    int SetGeometry(const TqGePnt2d& centre, double radius, double startAngle, double endAngle,
                    double projectionLength);

    // Where the start side's projection line meets the circle of radius
    // distance about centre. Radial mode: along the start radius, always.
    // Parallel mode: along the bisector's direction from startOnArc; a
    // distance the line cannot reach is raised to the nearest it reaches;
    // false for a sweep of 180° or more.
    static bool CanProjectionLineParallel(const TqGePnt2d& centre, const TqGePnt2d& startOnArc,
                                          double radius, double& distance, double startAngle,
                                          double endAngle, int radialMode,
                                          double distanceMinusRadius, TqGePnt2d& out);

    bool IsValidDimension() const override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;

protected:
    double ComputeMeasure() const override;
    void LayoutKind(DimensionLayout& layout, const DimensionText::Block& block) const override;
    bool GetTrack(Track& track) const override;
    void GetDefinitionPoints(TqArrayOfGePnt2d& points) const override;
    bool IsGeometryEqual(const Dimension2dFeatureBase& other, double tolerance) const override;
    bool CopyGeometry(const Dimension2dFeatureBase& source) override;
    // A mirror swaps the angles, so the same arc stays measured.
    bool TransformGeometry(const TqGeGTrsf2d& transform) override;
    void WriteGeometry(DocumentWriter& writer) const override;
    void ReadGeometry(DocumentReader& reader) override;

private:
    static bool IsValidGeometry(const TqGePnt2d& centre, double radius, double startAngle,
                                double endAngle, double projectionLength);
    double GetSweep() const;

    TqGePnt2d m_centre;
    double m_radius = 1.0;
    double m_startAngle = 0.0;
    double m_endAngle = 90.0;
    double m_projectionLength = 0.0;
};
