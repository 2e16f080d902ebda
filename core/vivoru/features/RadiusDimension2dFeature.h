#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/TwoPointDimension2dFeature.h"

// A radius: from the centre (end point) to the point on the curve (start
// point), where its one arrow sits. "R" goes before the value when the
// setting adds it.
class VIVORU_API RadiusDimension2dFeature : public TwoPointDimension2dFeature {
public:
    RadiusDimension2dFeature() : TwoPointDimension2dFeature(kFeatureRadiusDimension) {}
    RadiusDimension2dFeature(const RadiusDimension2dFeature&) = default;
    RadiusDimension2dFeature& operator=(const RadiusDimension2dFeature&) = default;

    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;

protected:
    void LayoutKind(DimensionLayout& layout, const DimensionText::Block& block) const override;
    bool GetTrack(Track& track) const override;
};
