#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

// A full circle. A new circle is the unit circle about the origin.
class VIVORU_API Circle2dFeature : public Feature2dBase {
public:
    // Radii must lie strictly between 0 and this.
    static constexpr double kMaxRadius = 1e15;

    Circle2dFeature() : Feature2dBase(kFeatureCircle) {}
    Circle2dFeature(const TqGePnt2d& centre, double radius);
    Circle2dFeature(const Circle2dFeature&) = default;
    Circle2dFeature& operator=(const Circle2dFeature&) = default;

    const TqGePnt2d& GetCenterPoint() const { return m_centre; }
    void GetCenterPoint(TqGePnt2d& centre) const { centre = m_centre; }
    // Refuses a point that is not finite.
    int SetCenterPoint(const TqGePnt2d& centre);
    double GetRadius() const { return m_radius; }
    // Refuses radii outside 0 < r < 1e15.
    int SetRadius(double radius);
    // The point at an angle in degrees from the +x axis.
    TqGePnt2d GetPoint(double degrees) const;

    // kCopyGeometry takes the centre and radius of a circle or an arc.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    bool GetBox(TqGeBndBox2d& box) const override;
    // The centre.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Takes similarity maps only (rotation, mirror, uniform scale,
    // translation); any other map, or a radius scaled out of range, answers
    // false and leaves the circle unchanged.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;

    // Splits the linear part of a similarity map into its scale, the angle in
    // degrees the +x axis turns to and whether it mirrors; false for a map
    // that is not a similarity (uneven scale, shear, singular). The circular
    // and elliptic kinds share it.
    static bool DecomposeSimilarity(const TqGeGTrsf2d& transform, double& scale,
                                    double& rotationDegrees, bool& mirrored);
    static bool IsValidRadius(double radius) { return radius > 0.0 && radius < kMaxRadius; }

private:
    TqGePnt2d m_centre;
    double m_radius = 1.0;
};
