#pragma once

#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

// An endless line through a point along a unit direction. A new one is the
// x axis.
class VIVORU_API InfiniteLine2dFeature : public Feature2dBase {
public:
    InfiniteLine2dFeature() : Feature2dBase(kFeatureInfiniteLine) {}
    InfiniteLine2dFeature(const TqGePnt2d& point, const TqGeDir2d& direction);
    InfiniteLine2dFeature(const InfiniteLine2dFeature&) = default;
    InfiniteLine2dFeature& operator=(const InfiniteLine2dFeature&) = default;

    const TqGePnt2d& GetPoint() const { return m_point; }
    // Refuses a point that is not finite.
    int SetPoint(const TqGePnt2d& point);
    const TqGeDir2d& GetDirection() const { return m_direction; }
    // Refuses a direction that is not finite.
    int SetDirection(const TqGeDir2d& direction);
    // Takes the vector's direction; refuses a vector shorter than
    // TqGe::Resolution() (no direction) or not finite.
    int SetDirection(const TqGeVec2d& vector);

    // kCopyGeometry takes the point and direction of another line of this kind.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // Reaches TqGe::kInfinite along the direction both ways.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The point the line is given by.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Maps the point and the direction; false (unchanged) when the map leaves
    // no direction.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;

private:
    TqGePnt2d m_point;
    TqGeDir2d m_direction;
};
