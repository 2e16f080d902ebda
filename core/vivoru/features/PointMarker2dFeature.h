#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

// A point marker: a symbol of one of ten types drawn at a point, with a size
// in drawing units and a rotation in degrees. Virtual markers are helpers of
// compound features (the ends of leads and dimensions) and are dropped when
// those are resolved into plain features.
class VIVORU_API PointMarker2dFeature : public Feature2dBase {
public:
    static constexpr int kMarkerTypeCount = 10;

    // Type 2 is a dot of one pixel whatever the size.
    static constexpr int kDotMarkerType = 2;

    PointMarker2dFeature() : Feature2dBase(kFeaturePointMarker) {}
    explicit PointMarker2dFeature(const TqGePnt2d& point);
    PointMarker2dFeature(const PointMarker2dFeature&) = default;
    PointMarker2dFeature& operator=(const PointMarker2dFeature&) = default;

    const TqGePnt2d& GetPoint() const { return m_point; }
    // Refuses a point that is not finite.
    int SetPoint(const TqGePnt2d& point);
    int GetMarkerType() const { return m_markerType; }
    // Refuses types outside 0..9.
    int SetMarkerType(int type);
    double GetSize() const { return m_size; }
    // Refuses sizes that are not above 0 or not finite.
    int SetSize(double size);
    // Degrees in [0, 360).
    double GetAngle() const { return m_angle; }
    // Refuses an angle that is not finite.
    int SetAngle(double degrees);
    bool IsVirtual() const { return m_virtual; }
    void SetVirtual(bool isVirtual) { m_virtual = isVirtual; }

    // kCopyGeometry takes the point, type, size, angle and virtual flag of
    // another point marker.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The box of the point: the symbol's extent depends on the view.
    bool GetBox(TqGeBndBox2d& box) const override;
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Maps the point, turns the symbol with the map and scales its size by
    // sizeScale.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    // The distance to the marker's point.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    TqGePnt2d m_point;
    int m_markerType = 0;
    double m_size = 1.0;
    double m_angle = 0.0;
    bool m_virtual = false;
};
