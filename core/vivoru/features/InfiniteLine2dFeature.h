#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/PointDirectionLine2dFeature.h"

// An endless line through a point along a unit direction. A new one is the
// x axis.
class VIVORU_API InfiniteLine2dFeature : public PointDirectionLine2dFeature {
public:
    InfiniteLine2dFeature() : PointDirectionLine2dFeature(kFeatureInfiniteLine) {}
    InfiniteLine2dFeature(const TqGePnt2d& point, const TqGeDir2d& direction)
        : PointDirectionLine2dFeature(kFeatureInfiniteLine, point, direction) {}
    InfiniteLine2dFeature(const InfiniteLine2dFeature&) = default;
    InfiniteLine2dFeature& operator=(const InfiniteLine2dFeature&) = default;

    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    // Reaches TqGe::kInfinite along the direction both ways.
    bool GetBox(TqGeBndBox2d& box) const override;
};
