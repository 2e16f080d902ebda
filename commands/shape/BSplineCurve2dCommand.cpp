/*
 * Builds a B-spline from a growing sequence of points, as control points or as points to pass
 * through, depending on the command's identifier. Execute waits until the sequence is marked
 * finished, then adds the curve or reopens the sequence if the curve is refused. DrawPreview does
 * not wait for that mark and falls back to straight lines while no curve can be shown. Both go
 * through ReadClosure and CreateCurve, so they agree on closure and construction.
 */
#include "commands/shape/BSplineCurve2dCommand.h"

#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"

namespace QK2Command {

namespace {

enum BSplineStringId : unsigned {
    kIdsClosure = 10822,
    kIdsClosureHelp = 10479,
    kIdsClosureOptions = 10843,
    kIdsPoints = 10708,
    kIdsPointsHelp = 10480,
    // "Too few points for this curve: an open curve needs 2, a closed one 3."
    kIdsTooFewSplinePoints = 50905,
};

constexpr int kClosureParameter = 0;
constexpr int kPointsParameter = 1;
constexpr int kSplineDegree = 3;

// The fewest points a curve of the option takes; other options make no test.
int FewestSplinePoints(int option) {
    // Two points thus do for an open curve but are refused for a closed one.
    if (option == BSplineCurve2dCommand::kOpen) {
        return 2;
    }
    return option == BSplineCurve2dCommand::kClosed ? 3 : 0;
}

}  // namespace

void BSplineCurve2dCommand::CreateParameters() {
    ListParameterItem closure;
    closure.SetOptionsFromResource(kIdsClosureOptions);
    closure.SetSelectedIndex(kOpen);
    closure.SetDefaultIndex(kOpen);
    // The list starts on kOpen and cannot be cleared, so a choice is normally at hand before the
    // first point.
    closure.SetClearable(false);
    closure.SetKeepMode(kKeepAlways);
    AddSingleItemParameter(closure, kClosure, kIdsClosure, kIdsClosureHelp);
    PointArrayParameterItem points;
    AddSingleItemParameter(points, kPoints, kIdsPoints, kIdsPointsHelp);
}

// Every other identifier means interpolation, so renaming the command's identifier would silently
// change the curve.
bool BSplineCurve2dCommand::ByControlPoints() const {
    return GetIdentifier() == QStringLiteral("Talwick.Shape.BSplineCurve");
}

bool BSplineCurve2dCommand::ReadClosure(int& option) const {
    const auto* list = dynamic_cast<const ListParameterItem*>(GetCurrentItem(kClosureParameter));
    if (list == nullptr || list->IsEmpty()) {
        return false;
    }
    // The option is overwritten even when the index is negative and the answer false, so callers
    // must not use it then.
    option = list->GetSelectedIndex();
    return option >= 0;
}

std::unique_ptr<BSplineCurve2dFeature> BSplineCurve2dCommand::CreateCurve(
    const TqArrayOfGePnt2d& points, bool closed) const {
    // The degree applies to control points alone; the interpolating creator is given none.
    return ByControlPoints()
               ? FeatureCreator::CreateBSplineCurveFeatureByControlPoints(points, kSplineDegree,
                                                                          closed)
               : FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(points, closed);
}

int BSplineCurve2dCommand::Execute(int) {
    int option = kOpen;
    if (!ReadClosure(option)) {
        return kExecuteMoreInput;
    }
    // The item itself is needed rather than a copy, since a refusal below has to reopen it.
    auto* item = dynamic_cast<PointArrayParameterItem*>(GetCurrentItem(kPointsParameter));
    TqArrayOfGePnt2d points;
    // Points alone are not enough: without the finished test the curve would be added while the
    // user is still placing points.
    if (item == nullptr || item->IsEmpty() || !item->IsFinished() || !item->GetPoints(points)) {
        return kExecuteMoreInput;
    }
    // A refused curve leaves the sequence open, so that the user can go on
    // adding points.
    if (points.Length() < FewestSplinePoints(option)) {
        item->SetFinished(false);
        return RefuseInput(kIdsTooFewSplinePoints);
    }
    std::unique_ptr<BSplineCurve2dFeature> curve = CreateCurve(points, option == kClosed);
    // Enough points can still be refused by the creator, and the sequence is reopened here as
    // well.
    if (curve == nullptr) {
        item->SetFinished(false);
        return kExecuteRejected;
    }
    return AddShapeFeature(std::move(curve));
}

void BSplineCurve2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                        unsigned) {
    int option = kOpen;
    PointArrayParameterItem value;
    TqArrayOfGePnt2d points;
    if (!ReadClosure(option) || !GetParameterValue(kPointsParameter, value) || value.IsEmpty() ||
        !value.GetPoints(points) || points.IsEmpty()) {
        return;
    }
    // Until the curve can be made (and for control points until there are
    // four), the points are shown joined by straight lines.
    const int count = points.Length();
    // With three points, an open curve by control points fails the second test and shows as lines,
    // while a closed one, or an open one through its points, is tried as a curve.
    const bool asCurve =
        count >= FewestSplinePoints(option) && !(ByControlPoints() && option == kOpen && count < 4);
    if (asCurve) {
        // If the creator refuses, control falls through to the polyline, so the user still sees
        // the points.
        if (std::unique_ptr<BSplineCurve2dFeature> curve = CreateCurve(points, option == kClosed)) {
            ApplyCurrentAttributes(*curve);
            DrawRubberbandFeature(*curve);
            return;
        }
    }
    Polyline2dFeature polyline;
    // An answer of 0 means that the polyline did not take the points, and nothing is drawn.
    if (polyline.SetPointArray(points) != 0) {
        ApplyCurrentAttributes(polyline);
        DrawRubberbandFeature(polyline);
    }
}

}  // namespace QK2Command
