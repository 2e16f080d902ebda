/*
 * Fits a B-spline through points in two stages: it first thins the list, refusing non-finite
 * points and dropping repeats, then lets Open CASCADE interpolate inside CallGuarded and converts
 * the result. Refused input or an interpolation that is not done gives null.
 */
#include "core/tqconvoc/TqBSplineMaker2d.h"

#include "core/tqconvoc/TqOcConv.h"
#include "core/tqconvoc/TqOccGuard.h"

#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>

namespace {

constexpr double kSamePoint = 1e-7;

}  // namespace

std::unique_ptr<TqGeBSplineCurve2d> TqBSplineMaker2d::Interpolate(const TqArrayOfGePnt2d& points,
                                                                  bool closed) {
    TqArrayOfGePnt2d kept;
    for (int i = 0; i < points.Length(); ++i) {
        if (!points[i].IsFinite()) {
            return nullptr;
        }
        // Measured from the last kept point, not the last input: x = 0, 0.6e-7, 1.2e-7 keeps the
        // first and third.
        if (kept.Length() == 0 || !kept.Last().IsEqual(points[i], kSamePoint)) {
            kept.Add(points[i]);
        }
    }
    // A periodic curve returns to its start by itself, so a repeated end point would add a span
    // without length.
    if (closed && kept.Length() > 1 && kept.Last().IsEqual(kept[0], kSamePoint)) {
        kept.Remove(kept.Length() - 1);
    }
    if (kept.Length() < (closed ? 3 : 2)) {
        return nullptr;
    }
    return CallGuarded(
        [&]() -> std::unique_ptr<TqGeBSplineCurve2d> {
            Handle(TColgp_HArray1OfPnt2d) poles = new TColgp_HArray1OfPnt2d(1, kept.Length());
            for (int i = 0; i < kept.Length(); ++i) {
                poles->SetValue(i + 1, TqOcConv::TqToOcPnt2d(kept[i]));
            }
            Geom2dAPI_Interpolate interpolate(poles, closed, kSamePoint);
            interpolate.Perform();
            if (!interpolate.IsDone()) {
                return nullptr;
            }
            std::unique_ptr<TqGeEntity2d> curve = TqOcConv::ConvertToTqCurve(interpolate.Curve());
            auto* spline = dynamic_cast<TqGeBSplineCurve2d*>(curve.get());
            if (spline == nullptr) {
                return nullptr;
            }
            // Released only once the cast has succeeded, so until then curve still frees the
            // entity.
            curve.release();
            return std::unique_ptr<TqGeBSplineCurve2d>(spline);
        },
        nullptr);
}
