#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Conic2dFeature.h"

// The ellipse the elliptic kinds lie on: a centre, two radii and the angle
// (degrees, [0, 360)) the major axis is turned by from the +x axis. A new
// one is the unit circle about the origin. Which kinds a copy may take from
// is left to each kind.
class VIVORU_API EllipseBase2dFeature : public Conic2dFeature {
public:
    double GetMajorRadius() const { return m_majorRadius; }
    double GetMinorRadius() const { return m_minorRadius; }
    // Each refuses radii outside 0 < r < 1e15.
    int SetMajorRadius(double radius);
    int SetMinorRadius(double radius);
    // Both radii in either order: the larger becomes the major radius (the
    // property rows pass the edited radius first). Refuses when either is
    // out of range.
    int SetRadius(double radius1, double radius2);
    // The rotation of the major axis.
    double GetAngle() const { return m_angle; }
    // Stores the rotation normalised; refuses an angle that is not finite.
    int SetAngle(double degrees);
    // The point at an eccentric angle in degrees from the major axis.
    TqGePnt2d GetPoint(double degrees) const;

protected:
    explicit EllipseBase2dFeature(FeatureType kind) : Conic2dFeature(kind) {}
    EllipseBase2dFeature(const EllipseBase2dFeature&) = default;
    EllipseBase2dFeature& operator=(const EllipseBase2dFeature&) = default;

    // The unit vector along the major axis.
    TqGeVec2d GetMajorAxis() const;
    // Takes the centre, radii and rotation.
    void CopyEllipse(const EllipseBase2dFeature& other);
    // Becomes the circle: both radii the radius, rotation 0.
    void CopyCircle(const TqGePnt2d& centre, double radius);
    bool IsEllipseEqual(const EllipseBase2dFeature& other, double tolerance) const;
    // Centre, radii and rotation in the document stream.
    void WriteEllipse(DocumentWriter& writer) const;
    void ReadEllipse(DocumentReader& reader);
    // Maps the centre, radii and rotation by any regular affine map (an
    // ellipse stays an ellipse). The point at eccentric angle t lands at
    // t + angleShift, or at -(t + angleShift) when the map mirrors. False
    // (unchanged) for a singular map or radii mapped out of range.
    bool TransformEllipse(const TqGeGTrsf2d& transform, double& angleShift, bool& mirrored);

private:
    double m_majorRadius = 1.0;
    double m_minorRadius = 1.0;
    double m_angle = 0.0;
};
