#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Conic2dFeature.h"

// A full circle. A new circle is the unit circle about the origin.
class VIVORU_API Circle2dFeature : public Conic2dFeature {
public:
    Circle2dFeature() : Conic2dFeature(kFeatureCircle) {}
    Circle2dFeature(const TqGePnt2d& centre, double radius);
    Circle2dFeature(const Circle2dFeature&) = default;
    Circle2dFeature& operator=(const Circle2dFeature&) = default;

    double GetRadius() const { return m_radius; }
    // Refuses radii outside 0 < r < 1e15.
    int SetRadius(double radius) { return StoreRadius(m_radius, radius); }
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
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    double m_radius = 1.0;
};
