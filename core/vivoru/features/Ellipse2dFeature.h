#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/EllipseBase2dFeature.h"

// A full ellipse: its major axis turned by the angle (degrees, [0, 360))
// from the +x axis. A new ellipse is the unit circle about the origin.
class VIVORU_API Ellipse2dFeature : public EllipseBase2dFeature {
public:
    Ellipse2dFeature() : EllipseBase2dFeature(kFeatureEllipse) {}
    Ellipse2dFeature(const Ellipse2dFeature&) = default;
    Ellipse2dFeature& operator=(const Ellipse2dFeature&) = default;

    // kCopyGeometry takes the centre, radii and angle of an ellipse, or the
    // centre and radius of a circle (angle 0).
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The tight box.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The centre.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Any regular affine map; a singular one, or radii mapped out of range,
    // answers false, unchanged.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;
};
