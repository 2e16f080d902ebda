/*
 * Draws a set of parallel lines on both sides of a path. A point just left of the path fixes which
 * side is which, and each line is then an offset of the path itself, with positive distances to
 * the left and negative ones to the right. The result lists the path first, unless it is hidden,
 * then the left lines and then the right ones, each side from the inside out.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/edit/FeatureOffsetting.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <cmath>

namespace {

constexpr double kSmallestMultiLineSpacing = 1e-7;

// A point just left of the path's start piece, seen along its direction of
// travel: the side the first lines go to. False for a path without a curve.
bool LeftSidePoint(const Feature2dBase& path, TqGePnt2d& side) {
    TqGePnt2d at;
    TqGeVec2d along;
    if (path.GetFeatureType() == kFeaturePolyline) {
        // The middle of the first segment, nearest to the point.
        const TqArrayOfGePnt2d& points =
            static_cast<const Polyline2dFeature&>(path).GetPointArray();
        if (points.Length() < 2) {
            return false;
        }
        at = points[0].CenterPoint(points[1]);
        along = points[1] - points[0];
    } else {
        const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(&path);
        const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
        if (curve == nullptr || !curve->IsDone()) {
            return false;
        }
        // The middle keeps clear of the ends. An unbounded curve has no middle, so parameter 0 is
        // used, or the curve's start if that lies later.
        const double u = curve->IsBounded()
                             ? 0.5 * (curve->FirstParameter() + curve->LastParameter())
                             : std::max(curve->FirstParameter(), 0.0);
        at = curve->Value(u);
        along = curve->D1(u);
    }
    const double length = along.Magnitude();
    // A path that starts with a repeated vertex has no direction here and is refused, as the
    // division below needs a length.
    if (!(length > 0.0) || !std::isfinite(length)) {
        return false;
    }
    // Close enough that the nearest piece of the path is the one measured.
    constexpr double kSideStep = 1e-4;
    side =
        TqGePnt2d(at.X() - along.Y() / length * kSideStep, at.Y() + along.X() / length * kSideStep);
    return true;
}

}  // namespace

std::unique_ptr<Feature2dList> FeatureCreator::CreateMultiLineFeature(const Feature2dBase* path,
                                                                      int count1, int count2,
                                                                      double spacing1,
                                                                      double spacing2,
                                                                      int hidePath) {
    // A side without lines may carry any spacing, as it is not used.
    const auto validSide = [](int count, double spacing) {
        return count >= 0 && count <= kMaxMultiLineCount &&
               (count == 0 || (std::isfinite(spacing) && spacing >= kSmallestMultiLineSpacing));
    };
    TqGePnt2d left;
    if (path == nullptr || !validSide(count1, spacing1) || !validSide(count2, spacing2) ||
        count1 + count2 == 0 || !LeftSidePoint(*path, left)) {
        return nullptr;
    }
    auto lines = std::make_unique<Feature2dList>();
    if (hidePath == 0) {
        lines->AddFeature(path->CopyObject());
    }
    // Counts what is in the list before any offset, 0 or 1, so that a lone copy of the path is not
    // taken for a result.
    const int made = lines->GetFeatureSize();
    // A negative distance moves away from the side point: to the right.
    for (int k = 1; k <= count1; ++k) {
        if (std::unique_ptr<Feature2dBase> line =
                FeatureOffsetting::OffsetFeature(path, k * spacing1, left)) {
            lines->AddFeature(std::move(line));
        }
    }
    for (int k = 1; k <= count2; ++k) {
        if (std::unique_ptr<Feature2dBase> line =
                FeatureOffsetting::OffsetFeature(path, -k * spacing2, left)) {
            lines->AddFeature(std::move(line));
        }
    }
    if (lines->GetFeatureSize() == made) {
        return nullptr;
    }
    return lines;
}
