#include "core/tqconvoc/TqOffsetCurve2d.h"

#include "core/tqconvoc/TqOcConv.h"
#include "core/tqconvoc/TqOccGuard.h"
#include "core/tqge/TqGeCurveEnt2d.h"

#include <Geom2dConvert_ApproxCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <GeomAbs_Shape.hxx>

#include <cmath>

namespace {

// Spline features hold at most cubic curves; cubic spans are joined with
// continuous tangents (C1): a C2 join would need degree 5.
constexpr int kMaxDegree = 3;
// Enough spans for a large ellipse at 1e-6.
constexpr int kMaxSegments = 2000;
// Bounds this far out belong to unbounded lines, which have no spline form.
constexpr double kNoSplineBound = 1e99;

}  // namespace

std::unique_ptr<TqGeEntity2d> TqOffsetCurve2d::Offset(const TqGeEntity2d& curve, double distance,
                                                      double tolerance) {
    const auto* entity = dynamic_cast<const TqGeCurveEnt2d*>(&curve);
    if (entity == nullptr || !entity->IsDone() || !std::isfinite(distance) ||
        !std::isfinite(tolerance) || !(tolerance > 0.0) ||
        std::fabs(entity->FirstParameter()) >= kNoSplineBound ||
        std::fabs(entity->LastParameter()) >= kNoSplineBound) {
        return nullptr;
    }
    if (distance == 0.0) {
        return curve.Copy();
    }
    return CallGuarded(
        [&]() -> std::unique_ptr<TqGeEntity2d> {
            const Handle(Geom2d_Curve) basis = TqOcConv::ConvertToOcCurve(*entity);
            if (basis.IsNull()) {
                return nullptr;
            }
            // Open CASCADE offsets to the right of the travel.
            const Handle(Geom2d_OffsetCurve) offset = new Geom2d_OffsetCurve(basis, -distance);
            const Geom2dConvert_ApproxCurve approximation(offset, tolerance, GeomAbs_C1,
                                                          kMaxSegments, kMaxDegree);
            if (!approximation.HasResult() || approximation.MaxError() > tolerance) {
                return nullptr;
            }
            std::unique_ptr<TqGeEntity2d> result =
                TqOcConv::ConvertToTqCurve(approximation.Curve());
            return result != nullptr && result->IsDone() ? std::move(result) : nullptr;
        },
        nullptr);
}
