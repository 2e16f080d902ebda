/*
 * Creates B-spline features, either straight from control points and a degree or by interpolating
 * a curve through given points and converting it to a feature.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqconvoc/TqBSplineMaker2d.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"

std::unique_ptr<BSplineCurve2dFeature> FeatureCreator::CreateBSplineCurveFeatureByControlPoints(
    const TqArrayOfGePnt2d& points, int degree, bool closed) {
    // Two points are enough for an open spline, while a closed one needs three.
    if (points.Length() < (closed ? 3 : 2)) {
        return nullptr;
    }
    auto spline = std::make_unique<BSplineCurve2dFeature>();
    if (spline->SetPointArray(points) == 0 || spline->SetDegree(degree) == 0) {
        return nullptr;
    }
    spline->SetClosed(closed);
    return spline;
}

std::unique_ptr<BSplineCurve2dFeature> FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(
    const TqArrayOfGePnt2d& points, bool closed) {
    const std::unique_ptr<TqGeBSplineCurve2d> curve = TqBSplineMaker2d::Interpolate(points, closed);
    if (curve == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Feature2dBase> feature = ConvertGeom2dToFeature::Convert(*curve);
    // The conversion returns a general feature, so its kind is checked before it is handed out.
    auto* spline = dynamic_cast<BSplineCurve2dFeature*>(feature.get());
    if (spline == nullptr) {
        return nullptr;
    }
    // Releasing after the check means that a feature of another kind is still deleted by its
    // owner.
    feature.release();
    return std::unique_ptr<BSplineCurve2dFeature>(spline);
}
