/*
 * Gives the half line its polymorphic copy and its bounding box, the box coming from a temporary
 * ray built on the stored point and direction.
 */
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"

#include "core/tqge/TqGeRay2d.h"

std::unique_ptr<Feature2dBase> SemiInfiniteLine2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<SemiInfiniteLine2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool SemiInfiniteLine2dFeature::GetBox(TqGeBndBox2d& box) const {
    box = TqGeRay2d(GetPoint(), GetDirection()).GetBox();
    return !box.IsVoid();
}
