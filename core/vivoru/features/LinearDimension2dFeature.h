#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"

// A linear dimension (horizontal, vertical or at any angle). The first foot
// lies projection length L from the start point along the projection angle
// q; the dimension line runs through it at the dimension angle s, and the
// second foot is where the line through the end point along q crosses it.
// The measured value is the distance between the feet.
class VIVORU_API LinearDimension2dFeature : public Dimension2dFeatureBase {
public:
    static constexpr double kMaxLength = 1e15;

    LinearDimension2dFeature() : Dimension2dFeatureBase(kFeatureLinearDimension) {}
    LinearDimension2dFeature(const LinearDimension2dFeature&) = default;
    LinearDimension2dFeature& operator=(const LinearDimension2dFeature&) = default;

    void GetPoint(TqGePnt2d& start, TqGePnt2d& end) const;
    const TqGePnt2d& GetStartPoint() const { return m_start; }
    const TqGePnt2d& GetEndPoint() const { return m_end; }
    // Refuses ends within 1e-7 of each other or not finite; keeps L, q and s.
    int SetPoint(const TqGePnt2d& start, const TqGePnt2d& end);
    double GetProjectionLength() const { return m_projectionLength; }
    // 0 <= length < 1e15.
    int SetProjectionLength(double length);
    double GetProjectionAngle() const { return m_projectionAngle; }
    // Refuses an angle that is not finite or parallel to the dimension angle.
    int SetProjectionAngle(double degrees);
    double GetDimensionAngle() const { return m_dimensionAngle; }
    // Refuses an angle that is not finite or parallel to the projection angle.
    int SetDimensionAngle(double degrees);
    // All five at once, as the setters would take them in some order.
    int SetGeometry(const TqGePnt2d& start, const TqGePnt2d& end, double projectionLength,
                    double projectionAngle, double dimensionAngle);

    // The feet: on the dimension line, for the start and the end point.
    TqGePnt2d GetFirstFoot() const;
    TqGePnt2d GetSecondFoot() const;

    bool IsValidDimension() const override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;

protected:
    explicit LinearDimension2dFeature(FeatureType kind) : Dimension2dFeatureBase(kind) {}

    double ComputeMeasure() const override;
    void LayoutKind(DimensionLayout& layout, const DimensionText::Block& block) const override;
    bool GetTrack(Track& track) const override;
    void GetDefinitionPoints(TqArrayOfGePnt2d& points) const override;
    bool IsGeometryEqual(const Dimension2dFeatureBase& other, double tolerance) const override;
    bool CopyGeometry(const Dimension2dFeatureBase& source) override;
    bool TransformGeometry(const TqGeGTrsf2d& transform) override;
    void WriteGeometry(DocumentWriter& writer) const override;
    void ReadGeometry(DocumentReader& reader) override;

    static bool IsValidGeometry(const TqGePnt2d& start, const TqGePnt2d& end,
                                double projectionLength, double projectionAngle,
                                double dimensionAngle);

private:
    TqGePnt2d m_start;
    TqGePnt2d m_end{1.0, 0.0};
    double m_projectionLength = 0.0;
    double m_projectionAngle = 90.0;
    double m_dimensionAngle = 0.0;
};
