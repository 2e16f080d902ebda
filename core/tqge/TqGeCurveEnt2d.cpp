/*
 * Supplies what the curve kinds share by default: closedness judged from the end points, a basis
 * curve that is a copy of the curve itself, and a three-point comparison. Everything here works
 * through the virtual range, Value and Copy of the concrete curve.
 */
#include "core/tqge/TqGeCurveEnt2d.h"

#include "core/tqge/TqGe.h"

bool TqGeCurveEnt2d::IsClosed() const {
    return IsDone() && IsBounded() && StartPoint().IsEqual(EndPoint(), TqGe::kPointTol);
}

std::unique_ptr<TqGeCurveEnt2d> TqGeCurveEnt2d::GetBasisCurve() const {
    return CopyCurve();
}

std::unique_ptr<TqGeCurveEnt2d> TqGeCurveEnt2d::CopyCurve() const {
    std::unique_ptr<TqGeEntity2d> copy = Copy();
    // The cast is unchecked and relies on Copy of a curve returning a curve; release passes
    // ownership on without a second owner.
    return std::unique_ptr<TqGeCurveEnt2d>(static_cast<TqGeCurveEnt2d*>(copy.release()));
}

bool TqGeCurveEnt2d::IsSameTrace(const TqGeCurveEnt2d& other, double tolerance) const {
    // The middle is needed because a full turn and a tiny arc can both have ends that coincide
    // within the tolerance.
    const double middle = 0.5 * (FirstParameter() + LastParameter());
    const double otherMiddle = 0.5 * (other.FirstParameter() + other.LastParameter());
    return StartPoint().IsEqual(other.StartPoint(), tolerance) &&
           EndPoint().IsEqual(other.EndPoint(), tolerance) &&
           Value(middle).IsEqual(other.Value(otherMiddle), tolerance);
}
