#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/PointDirectionLine2dFeature.h"

// A half line from its start point along a unit direction. A new one is the
// positive x axis.
class VIVORU_API SemiInfiniteLine2dFeature : public PointDirectionLine2dFeature {
public:
    SemiInfiniteLine2dFeature() : PointDirectionLine2dFeature(kFeatureSemiInfiniteLine) {}
    SemiInfiniteLine2dFeature(const TqGePnt2d& point, const TqGeDir2d& direction)
        : PointDirectionLine2dFeature(kFeatureSemiInfiniteLine, point, direction) {}
    SemiInfiniteLine2dFeature(const SemiInfiniteLine2dFeature&) = default;
    SemiInfiniteLine2dFeature& operator=(const SemiInfiniteLine2dFeature&) = default;

    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    // From the start point to TqGe::kInfinite along the direction.
    bool GetBox(TqGeBndBox2d& box) const override;
};
