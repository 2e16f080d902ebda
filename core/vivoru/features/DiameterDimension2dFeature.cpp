/*
 * Lays out a diameter as a straight track from the start point to the end point, with an arrow
 * allowed at both ends. LayoutKind draws through the shared track layout, and an invalid dimension
 * yields no track.
 */
#include "core/vivoru/features/DiameterDimension2dFeature.h"

bool DiameterDimension2dFeature::GetTrack(Track& track) const {
    if (!IsValidDimension()) {
        return false;
    }
    track.start = GetStartPoint();
    track.length = GetStartPoint().Distance(GetEndPoint());
    // Dividing by the length needs distinct points, so the validity check must come first.
    track.direction = (GetEndPoint() - GetStartPoint()) * (1.0 / track.length);
    return true;
}

void DiameterDimension2dFeature::LayoutKind(DimensionLayout& layout,
                                            const DimensionText::Block& block) const {
    Track track;
    if (GetTrack(track)) {
        LayoutTrack(layout, track, kArrowAt1 | kArrowAt2, block);
    }
}

void DiameterDimension2dFeature::GetDefinitionPoints(TqArrayOfGePnt2d& points) const {
    TwoPointDimension2dFeature::GetDefinitionPoints(points);
    // The midpoint follows the two base points.
    points.Add(GetStartPoint().CenterPoint(GetEndPoint()));
}

std::unique_ptr<Feature2dBase> DiameterDimension2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<DiameterDimension2dFeature>();
    copy->Copy(this, flags);
    return copy;
}
