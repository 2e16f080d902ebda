#pragma once

#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

// The geometry of the lines given by a point and a unit direction (endless
// lines and half lines). The kinds differ only in their extent, so each keeps
// its own box and object copy. A new one lies along the positive x axis.
class VIVORU_API PointDirectionLine2dFeature : public Feature2dBase {
public:
    const TqGePnt2d& GetPoint() const { return m_point; }
    // Refuses a point that is not finite.
    int SetPoint(const TqGePnt2d& point);
    const TqGeDir2d& GetDirection() const { return m_direction; }
    // Refuses a direction that is not finite.
    int SetDirection(const TqGeDir2d& direction);
    // Takes the vector's direction; refuses a vector shorter than
    // TqGe::Resolution() (no direction) or not finite.
    int SetDirection(const TqGeVec2d& vector);

    // kCopyGeometry takes the point and direction of another line of the same
    // kind only: an endless line never takes a half line's geometry or the
    // other way round.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The point the line is given by (a half line's start point).
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Maps the point and the direction; false (unchanged) when the map leaves
    // no direction.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

protected:
    explicit PointDirectionLine2dFeature(FeatureType kind) : Feature2dBase(kind) {}
    PointDirectionLine2dFeature(FeatureType kind, const TqGePnt2d& point,
                                const TqGeDir2d& direction);
    PointDirectionLine2dFeature(const PointDirectionLine2dFeature&) = default;
    PointDirectionLine2dFeature& operator=(const PointDirectionLine2dFeature&) = default;

private:
    TqGePnt2d m_point;
    TqGeDir2d m_direction;
};
