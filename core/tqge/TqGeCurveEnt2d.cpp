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
    return std::unique_ptr<TqGeCurveEnt2d>(static_cast<TqGeCurveEnt2d*>(copy.release()));
}
