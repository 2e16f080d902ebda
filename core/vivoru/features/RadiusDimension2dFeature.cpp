#include "core/vivoru/features/RadiusDimension2dFeature.h"

bool RadiusDimension2dFeature::GetTrack(Track& track) const {
    if (!IsValidDimension()) {
        return false;
    }
    track.start = GetEndPoint();
    track.length = GetStartPoint().Distance(GetEndPoint());
    track.direction = (GetStartPoint() - GetEndPoint()) * (1.0 / track.length);
    return true;
}

void RadiusDimension2dFeature::LayoutKind(DimensionLayout& layout,
                                          const DimensionText::Block& block) const {
    Track track;
    if (GetTrack(track)) {
        LayoutTrack(layout, track, kArrowAt2, block);
    }
}

std::unique_ptr<Feature2dBase> RadiusDimension2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<RadiusDimension2dFeature>();
    copy->Copy(this, flags);
    return copy;
}
