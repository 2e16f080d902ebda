#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

// A full ellipse: its major axis turned by the angle (degrees, [0, 360))
// from the +x axis. A new ellipse is the unit circle about the origin.
class VIVORU_API Ellipse2dFeature : public Feature2dBase {
public:
    Ellipse2dFeature() : Feature2dBase(kFeatureEllipse) {}
    Ellipse2dFeature(const Ellipse2dFeature&) = default;
    Ellipse2dFeature& operator=(const Ellipse2dFeature&) = default;

    const TqGePnt2d& GetCenterPoint() const { return m_centre; }
    void GetCenterPoint(TqGePnt2d& centre) const { centre = m_centre; }
    // Refuses a point that is not finite.
    int SetCenterPoint(const TqGePnt2d& centre);
    double GetMajorRadius() const { return m_majorRadius; }
    double GetMinorRadius() const { return m_minorRadius; }
    // Each refuses radii outside 0 < r < 1e15.
    int SetMajorRadius(double radius);
    int SetMinorRadius(double radius);
    // Both radii in either order: the larger becomes the major radius (the
    // property rows pass the edited radius first). Refuses when either is
    // out of range.
    int SetRadius(double radius1, double radius2);
    double GetAngle() const { return m_angle; }
    // Stores the angle normalised; refuses an angle that is not finite.
    int SetAngle(double degrees);
    // The point at an eccentric angle in degrees from the major axis.
    TqGePnt2d GetPoint(double degrees) const;

    // kCopyGeometry takes the centre, radii and angle of an ellipse, or the
    // centre and radius of a circle (angle 0).
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The tight box.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The centre.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Similarity maps only; any other map answers false, unchanged.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;

private:
    TqGePnt2d m_centre;
    double m_majorRadius = 1.0;
    double m_minorRadius = 1.0;
    double m_angle = 0.0;
};
