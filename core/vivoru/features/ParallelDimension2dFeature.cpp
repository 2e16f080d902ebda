#include "core/vivoru/features/ParallelDimension2dFeature.h"

#include "core/tqge/TqGe.h"

#include <cmath>

std::unique_ptr<Feature2dBase> ParallelDimension2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<ParallelDimension2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool ParallelDimension2dFeature::TransformGeometry(const TqGeGTrsf2d& transform) {
    const TqGePnt2d start = transform.Transform(GetStartPoint());
    const TqGePnt2d end = transform.Transform(GetEndPoint());
    const TqGePnt2d foot = transform.Transform(GetFirstFoot());
    if (!start.IsFinite() || !end.IsFinite() || start.IsEqual(end, TqGe::kPointTol)) {
        return false;
    }
    const TqGeVec2d along = (end - start).Normalized();
    const double side = along.Crossed(foot - start);
    const double s = TqGe::CorrectAngle(std::atan2(along.Y(), along.X()) * TqGe::kRadToDeg);
    const double q = TqGe::CorrectAngle(s + (side >= 0.0 ? 90.0 : -90.0));
    if (!IsValidGeometry(start, end, std::fabs(side), q, s)) {
        return false;
    }
    return SetGeometry(start, end, std::fabs(side), q, s) == 1;
}
