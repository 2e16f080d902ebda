#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Feature2dBase.h"

// An arc of an ellipse between two eccentric angles (degrees from the major
// axis, [0, 360)) in its direction (kArcCounterClockwise, kArcClockwise). A
// new elliptic arc is the quarter of the unit circle from 0° to 90°,
// counter-clockwise.
class VIVORU_API EllipseArc2dFeature : public Feature2dBase {
public:
    EllipseArc2dFeature() : Feature2dBase(kFeatureEllipseArc) {}
    EllipseArc2dFeature(const EllipseArc2dFeature&) = default;
    EllipseArc2dFeature& operator=(const EllipseArc2dFeature&) = default;

    const TqGePnt2d& GetCenterPoint() const { return m_centre; }
    void GetCenterPoint(TqGePnt2d& centre) const { centre = m_centre; }
    // Refuses a point that is not finite.
    int SetCenterPoint(const TqGePnt2d& centre);
    double GetMajorRadius() const { return m_majorRadius; }
    double GetMinorRadius() const { return m_minorRadius; }
    // Each refuses radii outside 0 < r < 1e15.
    int SetMajorRadius(double radius);
    int SetMinorRadius(double radius);
    // As Ellipse2dFeature::SetRadius: the larger becomes the major radius.
    int SetRadius(double radius1, double radius2);
    // The rotation of the major axis.
    double GetAngle() const { return m_angle; }
    // Stores the rotation normalised; refuses an angle that is not finite.
    int SetAngle(double degrees);
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    // Store the angle normalised; refuse an angle that is not finite.
    int SetStartAngle(double degrees);
    int SetEndAngle(double degrees);
    // Both angles at once; also refuses angles that are equal once normalised.
    int SetStartEndAngle(double startDegrees, double endDegrees);
    int GetDirection() const { return m_direction; }
    // Refuses anything but kArcCounterClockwise and kArcClockwise.
    int SetDirection(int direction);
    TqGePnt2d GetStartPoint() const;
    TqGePnt2d GetEndPoint() const;
    // The point at an eccentric angle in degrees from the major axis.
    TqGePnt2d GetPoint(double degrees) const;

    // kCopyGeometry takes all the geometry of an elliptic arc, or of an arc
    // its centre, its radius for both radii, rotation 0, and its angles and
    // direction.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The tight box of the arc.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The centre, the start point and the end point.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Similarity maps only; a mirror reverses the direction.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;

private:
    TqGePnt2d m_centre;
    double m_majorRadius = 1.0;
    double m_minorRadius = 1.0;
    double m_angle = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 90.0;
    int m_direction = kArcCounterClockwise;
};
