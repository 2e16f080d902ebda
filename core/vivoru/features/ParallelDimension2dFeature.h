#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"

// A linear dimension along the line through its two points: the dimension
// angle is the direction start -> end and the projection angle stands at
// right angles to it, on the side of the dimension line.
class VIVORU_API ParallelDimension2dFeature : public LinearDimension2dFeature {
public:
    ParallelDimension2dFeature() : LinearDimension2dFeature(kFeatureParallelDimension) {}
    ParallelDimension2dFeature(const ParallelDimension2dFeature&) = default;
    ParallelDimension2dFeature& operator=(const ParallelDimension2dFeature&) = default;

    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;

protected:
    // Keeps the dimension line parallel to the points under any map.
    bool TransformGeometry(const TqGeGTrsf2d& transform) override;
};
