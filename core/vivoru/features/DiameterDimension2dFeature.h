#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/TwoPointDimension2dFeature.h"

// A diameter between two opposite points, with an arrow at each; "φ" goes
// before the value when the setting adds it. The end point need not lie on
// the circle (the half form of a large circle).
class VIVORU_API DiameterDimension2dFeature : public TwoPointDimension2dFeature {
public:
    DiameterDimension2dFeature() : TwoPointDimension2dFeature(kFeatureDiameterDimension) {}
    DiameterDimension2dFeature(const DiameterDimension2dFeature&) = default;
    DiameterDimension2dFeature& operator=(const DiameterDimension2dFeature&) = default;

    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;

protected:
    void LayoutKind(DimensionLayout& layout, const DimensionText::Block& block) const override;
    bool GetTrack(Track& track) const override;
    void GetDefinitionPoints(TqArrayOfGePnt2d& points) const override;
};
