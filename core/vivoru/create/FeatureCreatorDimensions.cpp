/*
 * Builds dimension features from points, angles and a setting, and edits existing ones in place.
 * The linear, radius, diameter, angular and arc creators each set their own definition and leave
 * the rest to Finish, which gives null when a step is refused; the tolerance frame is put together
 * separately. The update functions check a change on a clone before they touch the caller's
 * dimension, and answer false when it is refused. The linear ones work out a new projection or
 * dimension angle from the dimension as it stands and then go through SetLinear. Angles are in
 * degrees.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/ParallelDimension2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Tolerance2dFeature.h"

#include <cmath>
#include <optional>

namespace {

using FeatureMath::AngleOf;
using FeatureMath::DirOf;

// The horizontal position that keeps the value beside where it was dragged.
constexpr int kHorizonBesideTextPoint = 7;

// What every creator does: the geometry, the setting and its numbers, the
// value text fields, the placement. setGeometry sets the definition and answers 0 when it makes
// none. The dimension is laid out once at the end, unless the value is placed beside the text point
// the previous layout left (free mode 0, horizon 7): then each step lays it out as it always has.
template <typename Dim, typename SetGeometry>
std::unique_ptr<Dim> Finish(std::unique_ptr<Dim> dim, const SetGeometry& setGeometry,
                            std::uint8_t manualText, const QString& text, std::uint8_t freeMode,
                            const TqGePnt2d& textPoint, const DimensionSetting* setting,
                            int creationFlag, int posAngleFlag) {
    // The flag below is written to this copy, so the caller's setting stays as it was. A null
    // setting stands for a default-constructed one.
    DimensionSetting own = setting != nullptr ? *setting : DimensionSetting();
    if (posAngleFlag == 1) {
        own.SetPosAngle(1);
    }
    // Merged serves only to read the horizon position that will be in force, the feature's own
    // values overlaid with those of the setting. What gets stored further down is own, not merged.
    DimensionSetting merged = dim->GetDimensionSetting();
    merged.SetOnlyDefValue(&own);
    std::optional<Dimension2dFeatureBase::LayoutBatch> once;
    // Free mode 0 with horizon 7 leaves the batch empty, so the steps lay out one by one. Free
    // mode 1 with horizon 7, or mode 0 with another horizon, opens it.
    if (freeMode != 0 || merged.GetHorizonPos() != kHorizonBesideTextPoint) {
        once.emplace(*dim);
    }
    // The definition has to go in first, because the validity test that ends this condition judges
    // it. Free modes 0, 1 and 2 pass. On a return from here the batch is destroyed before the
    // dimension it refers to, since locals go before parameters.
    if (setGeometry(*dim) == 0 || freeMode > 2 || !textPoint.IsFinite() ||
        !dim->IsValidDimension()) {
        return nullptr;
    }
    dim->SetDimensionSetting(own);
    dim->SetColorNo(own.GetColorNo());
    dim->SetLineTypeNo(own.GetLineTypeNo());
    dim->SetLineWidthNo(own.GetLineWidthNo());
    // The text after the mode: an empty typed text stays empty.
    dim->SetValueTextManualMode(manualText);
    if (dim->SetValueText(text) == 0) {
        return nullptr;
    }
    dim->SetValueTextPosFreeMode(freeMode);
    dim->SetValueTextPoint(textPoint);
    // Placement comes after the text, the free mode and the text point, so that it works from
    // their final values.
    if (creationFlag == 1) {
        dim->ApplyAutomaticPlacement();
    }
    // Ending the batch here lets the one layout happen before the dimension is handed over.
    // Without an open batch this does nothing.
    once.reset();
    return dim;
}

// The side of the dimension line a linear dimension's projection angle
// points to, from the dimension angle: +1 to the left, -1 to the right.
double SideOf(const LinearDimension2dFeature& dim) {
    // With the dimension angle at 0, a projection angle of 90 gives a cross product of 1 and so
    // +1, while 270 gives -1. A cross product of exactly 0 counts as left.
    return DirOf(dim.GetDimensionAngle()).Crossed(DirOf(dim.GetProjectionAngle())) >= 0.0 ? 1.0
                                                                                          : -1.0;
}

// Where the line from point along projectionAngle meets the dimension line
// of dim: the signed distance; false when they do not cross.
bool DistanceToDimensionLine(const LinearDimension2dFeature& dim, const TqGePnt2d& point,
                             double projectionAngle, double& distance) {
    // Solves point + distance * dq = foot + k * ds by crossing both sides with ds, which removes
    // k. From (0, 0) at 90 degrees to a horizontal line through (0, 5), cross is -1 and the
    // numerator -5, so the distance is 5. A negative distance means that the dimension line lies
    // behind the point.
    const TqGeVec2d dq = DirOf(projectionAngle);
    const TqGeVec2d ds = DirOf(dim.GetDimensionAngle());
    const double cross = dq.Crossed(ds);
    // For unit directions the cross product is the sine of the angle between them, so nearly
    // parallel lines are turned away before the division.
    if (std::fabs(cross) <= std::sin(TqGe::kAngleTol)) {
        return false;
    }
    distance = (dim.GetFirstFoot() - point).Crossed(ds) / cross;
    return std::isfinite(distance);
}

// Gives dim the new geometry only after a clone has accepted it and passed the validity test.
// Without the trial, a definition that SetGeometry takes but IsValidDimension refuses would stay
// in dim.
bool SetLinear(LinearDimension2dFeature* dim, const TqGePnt2d& start, const TqGePnt2d& end,
               double length, double q, double s) {
    auto trial = dim->Clone();
    auto* line = static_cast<LinearDimension2dFeature*>(trial.get());
    if (line->SetGeometry(start, end, length, q, s) == 0 || !line->IsValidDimension()) {
        return false;
    }
    return dim->SetGeometry(start, end, length, q, s) == 1;
}

}  // namespace

// The parallel flag picks the class and changes nothing else here: the same points, length and
// angles go to SetGeometry. Unlike the radius, diameter, angular and arc creators, which pass a
// fixed 1, this one lets the caller decide on automatic placement.
std::unique_ptr<LinearDimension2dFeature> FeatureCreator::CreateLinearDimensionFeature(
    const TqGePnt2d& p1, const TqGePnt2d& p2, double projectionLength, double projectionAngle,
    double dimensionAngle, std::uint8_t manualText, const QString& text, std::uint8_t freeMode,
    const TqGePnt2d& textPoint, int parallelFlag, const DimensionSetting* setting, int creationFlag,
    int posAngleFlag) {
    std::unique_ptr<LinearDimension2dFeature> dim;
    if (parallelFlag == 1) {
        dim = std::make_unique<ParallelDimension2dFeature>();
    } else {
        dim = std::make_unique<LinearDimension2dFeature>();
    }
    const auto geometry = [&](LinearDimension2dFeature& d) {
        return d.SetGeometry(p1, p2, projectionLength, projectionAngle, dimensionAngle);
    };
    return Finish(std::move(dim), geometry, manualText, text, freeMode, textPoint, setting,
                  creationFlag, posAngleFlag);
}

// Automatic placement is requested on every call, yet textPoint must still be finite, because
// Finish tests it in either case.
std::unique_ptr<RadiusDimension2dFeature> FeatureCreator::CreateRadiusDimensionFeature(
    const TqGePnt2d& pointOnCurve, const TqGePnt2d& centre, std::uint8_t manualText,
    const QString& text, std::uint8_t freeMode, const TqGePnt2d& textPoint,
    const DimensionSetting* setting, int posAngleFlag) {
    const auto geometry = [&](RadiusDimension2dFeature& d) {
        return d.SetPoint(pointOnCurve, centre);
    };
    return Finish(std::make_unique<RadiusDimension2dFeature>(), geometry, manualText, text,
                  freeMode, textPoint, setting, 1, posAngleFlag);
}

std::unique_ptr<DiameterDimension2dFeature> FeatureCreator::CreateDiameterDimensionFeature(
    const TqGePnt2d& first, const TqGePnt2d& opposite, std::uint8_t manualText, const QString& text,
    std::uint8_t freeMode, const TqGePnt2d& textPoint, const DimensionSetting* setting,
    int posAngleFlag) {
    const auto geometry = [&](DiameterDimension2dFeature& d) {
        return d.SetPoint(first, opposite);
    };
    return Finish(std::make_unique<DiameterDimension2dFeature>(), geometry, manualText, text,
                  freeMode, textPoint, setting, 1, posAngleFlag);
}

std::unique_ptr<AngularDimension2dFeature> FeatureCreator::CreateAngularDimensionFeature(
    const TqGePnt2d& vertex, const TqGePnt2d& first, const TqGePnt2d& second, double radius,
    std::uint8_t manualText, const QString& text, std::uint8_t freeMode, const TqGePnt2d& textPoint,
    const DimensionSetting* setting, int posAngleFlag) {
    // SetGeometry takes the radius ahead of the two points, unlike the parameter list above.
    const auto geometry = [&](AngularDimension2dFeature& d) {
        return d.SetGeometry(vertex, radius, first, second);
    };
    return Finish(std::make_unique<AngularDimension2dFeature>(), geometry, manualText, text,
                  freeMode, textPoint, setting, 1, posAngleFlag);
}

std::unique_ptr<ArcDimension2dFeature> FeatureCreator::CreateArcDimensionFeature(
    const TqGePnt2d& centre, double radius, double startAngle, double endAngle,
    double projectionLength, std::uint8_t manualText, const QString& text, std::uint8_t freeMode,
    const TqGePnt2d& textPoint, const DimensionSetting* setting, int posAngleFlag) {
    const auto geometry = [&](ArcDimension2dFeature& d) {
        return d.SetGeometry(centre, radius, startAngle, endAngle, projectionLength);
    };
    return Finish(std::make_unique<ArcDimension2dFeature>(), geometry, manualText, text, freeMode,
                  textPoint, setting, 1, posAngleFlag);
}

// The setting's colour, line type and line width are used only without a base feature; with one,
// CopyBase takes their place. The dimension setting itself is stored in both cases, and a null one
// is replaced by the default.
std::unique_ptr<Tolerance2dFeature> FeatureCreator::CreateToleranceFeature(
    const Feature2dBase* base, const QString& text, const TqGePnt2d& point,
    const DimensionSetting* setting) {
    if (text.isEmpty() || !point.IsFinite()) {
        return nullptr;
    }
    auto frame = std::make_unique<Tolerance2dFeature>();
    const DimensionSetting own = setting != nullptr ? *setting : DimensionSetting();
    if (base != nullptr) {
        frame->CopyBase(base);
    } else {
        frame->SetColorNo(own.GetColorNo());
        frame->SetLineTypeNo(own.GetLineTypeNo());
        frame->SetLineWidthNo(own.GetLineWidthNo());
    }
    frame->SetDimensionSetting(own);
    if (frame->SetText(text) == 0 || frame->SetToleranceLocatePoint(point) == 0) {
        return nullptr;
    }
    return frame;
}

// Edits a clone and copies it back whole at the end, so a false return leaves the dimension as it
// was. The scale comes after the setting and therefore also acts on the sizes the setting has just
// brought in.
bool FeatureCreator::UpdateDimensionFeature(Feature2dBase* dimension,
                                            const DimensionSetting* setting, int creationFlag,
                                            double scaleX, double scaleY) {
    // The kind test has to precede the static_cast below, which checks nothing at run time.
    if (dimension == nullptr ||
        !Dimension2dFeatureBase::IsDimensionKind(dimension->GetFeatureType())) {
        return false;
    }
    auto* dim = static_cast<Dimension2dFeatureBase*>(dimension);
    auto trial = dim->Clone();
    auto* work = static_cast<Dimension2dFeatureBase*>(trial.get());
    // Only the setting's defined numbers reach the feature: numbers changed
    // on the feature itself stay when the setting leaves them unset.
    if (setting != nullptr &&
        FeatureSettingConverter::SetDimensionSettingToFeature(work, setting) == 0) {
        return false;
    }
    // Only an even, positive scale other than 1 resizes the setting. Factors 2 and 2 double it,
    // while 2 and 3, or a factor that is not finite, skip this step without failing the update.
    if (std::isfinite(scaleX) && std::isfinite(scaleY) && scaleX > 0.0 &&
        std::fabs(scaleX - scaleY) <= TqGe::kScaleTol &&
        std::fabs(scaleX - 1.0) > TqGe::kScaleTol) {
        DimensionSetting scaled = work->GetDimensionSetting();
        scaled.ScaleSize(scaleX);
        work->SetDimensionSetting(scaled);
    }
    if (!work->IsValidDimension()) {
        return false;
    }
    if (creationFlag == 1) {
        work->ApplyAutomaticPlacement();
    }
    dim->Copy(work, kCopyAll);
    return true;
}

// Moves the start point while the dimension line stays where it is, so the projection length is
// measured afresh from the new start.
bool FeatureCreator::UpdateLinearDimensionFeatureByStartPoint(LinearDimension2dFeature* dim,
                                                              const TqGePnt2d& start) {
    if (dim == nullptr || !start.IsFinite()) {
        return false;
    }
    double distance = 0.0;
    if (!DistanceToDimensionLine(*dim, start, dim->GetProjectionAngle(), distance)) {
        return false;
    }
    // With the dimension line at y = 5 and a projection angle of 90, a start at (0, 8) gives a
    // distance of -3. The angle then becomes 270 and the length 3, which keeps the length positive
    // and the foot on the line.
    const double q = dim->GetProjectionAngle() + (distance < 0.0 ? 180.0 : 0.0);
    return SetLinear(dim, start, dim->GetEndPoint(), std::fabs(distance), q,
                     dim->GetDimensionAngle());
}

// Start point and dimension line stay. The length must follow the new projection angle, since a
// slanted projection is longer: from (0, 0) to a line at y = 5 it is 5 at 90 degrees and about
// 7.07 at 45.
bool FeatureCreator::UpdateLinearDimensionFeature(LinearDimension2dFeature* dim,
                                                  const TqGePnt2d& end, double projectionAngle) {
    if (dim == nullptr || !end.IsFinite() || !std::isfinite(projectionAngle)) {
        return false;
    }
    double distance = 0.0;
    if (!DistanceToDimensionLine(*dim, dim->GetStartPoint(), projectionAngle, distance)) {
        return false;
    }
    const double q = projectionAngle + (distance < 0.0 ? 180.0 : 0.0);
    return SetLinear(dim, dim->GetStartPoint(), end, std::fabs(distance), q,
                     dim->GetDimensionAngle());
}

// Here the dimension line follows the measured points, with the projection square to it at the old
// length. Take (0, 0) to (10, 0) projected at 90: moving the end to (0, 10) gives a dimension
// angle of 90 and a projection angle of 180.
bool FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(LinearDimension2dFeature* dim,
                                                                     const TqGePnt2d& point,
                                                                     int isStart) {
    if (dim == nullptr || !point.IsFinite()) {
        return false;
    }
    const TqGePnt2d start = isStart != 0 ? point : dim->GetStartPoint();
    const TqGePnt2d end = isStart != 0 ? dim->GetEndPoint() : point;
    // Coinciding points have no direction to take the dimension angle from.
    if (start.IsEqual(end, TqGe::kPointTol)) {
        return false;
    }
    const double s = AngleOf(end - start);
    // SideOf reads dim before SetLinear changes it, so the dimension line stays on its old side of
    // the points.
    return SetLinear(dim, start, end, dim->GetProjectionLength(), s + 90.0 * SideOf(*dim), s);
}

// Turns the dimension about its start point. The end point is moved too, to the old distance along
// the new angle: (0, 0) to (10, 0) turned to 90 ends at (0, 10).
bool FeatureCreator::UpdateParallelDimensionFeatureByDimensionAngle(LinearDimension2dFeature* dim,
                                                                    double angle) {
    if (dim == nullptr || !std::isfinite(angle)) {
        return false;
    }
    const TqGePnt2d start = dim->GetStartPoint();
    const TqGePnt2d end = start + DirOf(angle) * start.Distance(dim->GetEndPoint());
    return SetLinear(dim, start, end, dim->GetProjectionLength(), angle + 90.0 * SideOf(*dim),
                     angle);
}
