#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/EllipseBase2dFeature.h"

// An arc of an ellipse between two eccentric angles (degrees from the major
// axis, [0, 360)) in its direction (kArcCounterClockwise, kArcClockwise). A
// new elliptic arc is the quarter of the unit circle from 0° to 90°,
// counter-clockwise.
class VIVORU_API EllipseArc2dFeature : public EllipseBase2dFeature, public ArcSweep {
public:
    EllipseArc2dFeature() : EllipseBase2dFeature(kFeatureEllipseArc) {}
    EllipseArc2dFeature(const EllipseArc2dFeature&) = default;
    EllipseArc2dFeature& operator=(const EllipseArc2dFeature&) = default;

    // Both angles at once; also refuses angles that are equal once normalised.
    int SetStartEndAngle(double startDegrees, double endDegrees) {
        return SetSweepAngles(startDegrees, endDegrees);
    }
    TqGePnt2d GetStartPoint() const { return GetPoint(GetStartAngle()); }
    TqGePnt2d GetEndPoint() const { return GetPoint(GetEndAngle()); }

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
    // Any regular affine map, the ends following their points; a mirror
    // reverses the direction. A singular map, or radii mapped out of range,
    // answers false, unchanged.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;
};
