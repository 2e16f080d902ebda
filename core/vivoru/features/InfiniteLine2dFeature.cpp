/*
 * Copies an endless line and bounds it by the box TqGeLine2d gives, answering false when that box
 * is void.
 */
#include "core/vivoru/features/InfiniteLine2dFeature.h"

#include "core/tqge/TqGeLine2d.h"

std::unique_ptr<Feature2dBase> InfiniteLine2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<InfiniteLine2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool InfiniteLine2dFeature::GetBox(TqGeBndBox2d& box) const {
    box = TqGeLine2d(GetPoint(), GetDirection()).GetBox();
    return !box.IsVoid();
}
