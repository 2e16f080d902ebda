#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/Conic2dFeature.h"

// An arc of a circle from the start angle to the end angle (degrees from the
// +x axis, in [0, 360)) in its direction. A new arc is the quarter of the
// unit circle from 0° to 90°, counter-clockwise.
class VIVORU_API Arc2dFeature : public Conic2dFeature, public ArcSweep {
public:
    Arc2dFeature() : Conic2dFeature(kFeatureArc) {}
    Arc2dFeature(const Arc2dFeature&) = default;
    Arc2dFeature& operator=(const Arc2dFeature&) = default;

    double GetRadius() const { return m_radius; }
    // Refuses radii outside 0 < r < 1e15.
    int SetRadius(double radius) { return StoreRadius(m_radius, radius); }
    // Both angles at once; also refuses angles that are equal once normalised
    // (an arc needs a sweep).
    int SetAngle(double startDegrees, double endDegrees) {
        return SetSweepAngles(startDegrees, endDegrees);
    }
    TqGePnt2d GetStartPoint() const;
    TqGePnt2d GetEndPoint() const;

    // kCopyGeometry takes the centre, radius, angles and direction of another
    // arc.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The tight box of the arc.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The centre, the start point and the end point.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Similarity maps only, as for circles; a mirror reverses the direction.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    TqGePnt2d GetPolarPoint(double degrees) const;

    double m_radius = 1.0;
};
