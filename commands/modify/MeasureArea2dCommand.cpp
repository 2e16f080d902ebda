/*
 * Measures an area in one of three ways, chosen by the current alternative of the first parameter
 * row: a polygon of entered corners, a picked feature, or the region found around a point. Execute
 * hands over to the Measure method for that alternative, and ShowResult runs only when the method
 * answers kExecuteDone. A region's curves go through GetRegionPolygon, which joins them end to end
 * into one chain of points, with DivideFeatureCurve sampling the curved ones. The second row, the
 * division count, belongs to the region alternative, and CanChangeItem keeps the two in step. The
 * last count used is held outside the command object and outlives it.
 */
#include "commands/modify/MeasureArea2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/CommandRegionSearch.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/MeasureResult.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/PointSequenceInput.h"
#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/MeasureTool.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <vector>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsPoints = 10708,
    kIdsFeature = 10715,
    kIdsRegionPoint = 10747,
    kIdsPointsHelp = 10480,
    kIdsFeatureHelp = 11062,
    kIdsRegionPointHelp = 11063,
    kIdsPolygonCrosses = 11065,
    kIdsNoRegion = 11066,
    kIdsDivisionCount = 11067,
    kIdsDivisionCountHelp = 11068,
};

// Circles and ellipses; groups and components.
constexpr std::uint32_t kFeatureMask = 0x1800028;
// The gap within which two points count as one. It decides whether a polygon is already closed,
// whether two curves join, and whether a chain ends where it began.
constexpr double kPointTolerance = 1e-7;
constexpr int kAreaParameter = 0;
// This row is there only in region mode, so MeasureRegion looks the count up by its id and allows
// for its absence.
constexpr int kCountParameter = 1;

// Program state: the count the last region measurement took.
int s_lastDivisionCount = MeasureArea2dCommand::kDefaultDivisionCount;

bool IsDivisionCount(int count) {
    return count >= MeasureArea2dCommand::kMinDivisionCount &&
           count <= MeasureArea2dCommand::kMaxDivisionCount;
}

// The two ends of a curve a region chains through; false for a kind that
// does not chain (a closed curve bounds a region only on its own).
bool GetCurveEnds(const Feature2dBase& curve, TqGePnt2d& start, TqGePnt2d& end) {
    switch (curve.GetFeatureType()) {
        case kFeatureLine: {
            const auto& line = static_cast<const Line2dFeature&>(curve);
            start = line.GetStartPoint();
            end = line.GetEndPoint();
            return true;
        }
        case kFeaturePolyline: {
            const TqArrayOfGePnt2d& points =
                static_cast<const Polyline2dFeature&>(curve).GetPointArray();
            // First and Last need at least one point, so an empty polyline is reported as not
            // chaining.
            if (points.IsEmpty()) {
                return false;
            }
            start = points.First();
            end = points.Last();
            return true;
        }
        case kFeatureArc: {
            const auto& arc = static_cast<const Arc2dFeature&>(curve);
            start = arc.GetStartPoint();
            end = arc.GetEndPoint();
            return true;
        }
        case kFeatureEllipseArc: {
            const auto& arc = static_cast<const EllipseArc2dFeature&>(curve);
            start = arc.GetStartPoint();
            end = arc.GetEndPoint();
            return true;
        }
        case kFeatureBSplineCurve: {
            // Three steps are enough, as only the two ends are read. They come from the same
            // sampling that AppendFeaturePoints uses later, so both agree on where the curve ends.
            const TqArrayOfGePnt2d ends = MeasureArea2dCommand::DivideFeatureCurve(curve, 3);
            if (ends.IsEmpty()) {
                return false;
            }
            start = ends.First();
            end = ends.Last();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

int MeasureArea2dCommand::GetLastDivisionCount() {
    return s_lastDivisionCount;
}

// The row is built anew whenever the user changes to the region alternative, so the stored count
// is what carries the last measured value over from a row removed earlier.
std::unique_ptr<CommandParameter> MeasureArea2dCommand::MakeDivisionCountParameter() {
    IntegerParameterItem count;
    count.SetValue(s_lastDivisionCount);
    count.SetKeepMode(kKeepAlways);
    return MakeSingleItemParameter(count, kDivisionCount, kIdsDivisionCount, kIdsDivisionCountHelp);
}

// Builds only the area row. The region alternative must not be current at the start, since the
// count row is added on a change to it and MeasureRegion cannot finish without that row.
void MeasureArea2dCommand::CreateParameters() {
    auto area = std::make_unique<CommandParameter>();
    PointArrayParameterItem polygon;
    polygon.SetBasePointItemId(kPolygon);
    AddAlternative(*area, polygon, kPolygon, kIdsPoints, kIdsPointsHelp);
    FeatureParameterItem feature;
    feature.SetFeatureTypeMask(kFeatureMask);
    feature.SetPickOption(true);
    AddAlternative(*area, feature, kFeature, kIdsFeature, kIdsFeatureHelp);
    // A point inside a region must not jump onto its boundary.
    PointParameterItem point;
    point.SetCursorSnap(false);
    AddAlternative(*area, point, kRegionPoint, kIdsRegionPoint, kIdsRegionPointHelp);
    AddParameter(area);
}

// Besides answering, this adjusts the rows to the new alternative. It relies on the old
// alternative still being current during the call.
bool MeasureArea2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (!IsOtherAlternative(parameterIndex, alternative)) {
        return false;
    }
    if (parameterIndex != kAreaParameter) {
        return true;
    }
    // Polygon to region inserts the count row, region to feature removes it, and polygon to
    // feature leaves the rows alone. GetItem gets an index that IsOtherAlternative has already
    // found to be in range.
    const bool fromRegion = GetCurrentItemId(kAreaParameter) == kRegionPoint;
    const bool toRegion =
        GetParameter(kAreaParameter)->GetItem(alternative)->GetId() == kRegionPoint;
    if (fromRegion && !toRegion) {
        RemoveParameterRow(kCountParameter);
    } else if (!fromRegion && toRegion) {
        InsertParameterRow(kCountParameter, MakeDivisionCountParameter());
    }
    return true;
}

bool MeasureArea2dCommand::ValidateItem(int /*parameterIndex*/, const ParameterItemBase& item) {
    // An empty count passes here, and MeasureRegion tests for it again before measuring. With the
    // limits of 100 and 65535, 99 is refused and 100 is accepted.
    if (item.GetId() != kDivisionCount || item.IsEmpty()) {
        return true;
    }
    const auto* count = dynamic_cast<const IntegerParameterItem*>(&item);
    return count == nullptr || IsDivisionCount(count->GetValue());
}

// Expects the first corner repeated at the end, so n points make n - 1 edges. Neighbouring edges
// share a corner and are not compared. Four corners give five points and four edges, tested as the
// pairs 0-2, 0-3 and 1-3. The work grows with the square of the number of edges.
bool MeasureArea2dCommand::IsSelfIntersecting(const TqArrayOfGePnt2d& closed) {
    const int edges = closed.Length() - 1;
    TqGePnt2d meeting;
    for (int i = 0; i < edges - 1; ++i) {
        for (int j = i + 2; j < edges; ++j) {
            if (TqGeometryTool::GetIntersectionPointOnLineLine(closed[i], closed[i + 1], closed[j],
                                                               closed[j + 1], meeting) == 0) {
                continue;
            }
            // The first and the closing edge meet at the first corner.
            if (i == 0 && j == edges - 1 && meeting.IsEqual(closed[0], kPointTolerance)) {
                // In a triangle 0-2 is the only pair tested, so without this exception a plain
                // triangle would be reported as crossing itself.
                continue;
            }
            return true;
        }
    }
    return false;
}

int MeasureArea2dCommand::MeasurePolygon(double& area) {
    const auto* sequence =
        static_cast<const PointArrayParameterItem*>(GetCurrentItem(kAreaParameter));
    TqArrayOfGePnt2d points;
    // The corners entered so far snap, the first one to close the polygon
    // on.
    if (const int read = PointSequenceInput::ReadFinishedPoints(*this, *sequence, points);
        read != kExecuteDone) {
        return read;
    }
    // A polygon closed on its first corner by the user is closed already.
    if (points.Length() > 1 && points.Last().IsEqual(points.First(), kPointTolerance)) {
        // Left in, the repeated corner would count towards the three needed below. The input A, B,
        // A has three points but leaves two, so more input is asked for.
        points.Remove(points.Length() - 1);
    }
    if (points.Length() < 3) {
        return kExecuteMoreInput;
    }
    // The crossing test and the area calculation both receive the closed form, with the first
    // corner repeated.
    points.Add(points.First());
    if (IsSelfIntersecting(points)) {
        CommandManager::ShowMessageBox(LoadResString(kIdsPolygonCrosses),
                                       platform::mb::kIconWarning);
        return kExecuteDoneRestart;
    }
    area = MeasureTool::GetPolygonArea(points);
    return kExecuteDone;
}

int MeasureArea2dCommand::MeasureFeature(double& area) const {
    FeatureLayout picked;
    std::unique_ptr<Feature2dBase> local;
    TqGePnt2d pick;
    // The outputs picked and pick are required by the call but not used here. The area comes from
    // local, the copy converted for the active layout.
    if (const int read = ReadPickedFeature(kFeature, picked, local, pick); read != kExecuteDone) {
        return read;
    }
    area = MeasureTool::GetFeatureArea(local.get());
    return kExecuteDone;
}

int MeasureArea2dCommand::MeasureRegion(double& area) {
    auto* pick = static_cast<PointParameterItem*>(GetCurrentItem(kAreaParameter));
    const auto* count = dynamic_cast<const IntegerParameterItem*>(FindItemById(kDivisionCount));
    TqGePnt2d point;
    if (!pick->GetValue(point)) {
        return kExecuteRejected;
    }
    // Tested again although ValidateItem refuses counts out of range, because an empty item passes
    // there and the row itself may be missing.
    if (count == nullptr || count->IsEmpty() || !IsDivisionCount(count->GetValue())) {
        return kExecuteMoreInput;
    }
    // Stored before the search, so the count is remembered even when the search is cancelled or
    // finds nothing. The test above keeps values out of range from getting in.
    s_lastDivisionCount = count->GetValue();
    bool cancelled = false;
    const std::unique_ptr<Region2dFeature> region =
        SearchRegionAroundPoint(*this, point, cancelled);
    // Tested ahead of the null region, so a cancelled search ends without the no-region message.
    if (cancelled) {
        return kExecuteRejected;
    }
    if (region == nullptr) {
        CommandManager::ShowMessageBox(LoadResString(kIdsNoRegion), platform::mb::kIconWarning);
        return kExecuteDoneRestart;
    }
    area = GetRegionArea(*region, count->GetValue());
    return kExecuteDone;
}

int MeasureArea2dCommand::Execute(int /*parameterIndex*/) {
    if (!IsReadyToMeasure(kAreaParameter)) {
        return kExecuteMoreInput;
    }
    const int road = GetCurrentItemId(kAreaParameter);
    double area = 0.0;
    // This start value is the answer for an alternative the switch does not handle, which then
    // shows no result.
    int read = kExecuteMoreInput;
    switch (road) {
        case kPolygon:
            read = MeasurePolygon(area);
            break;
        case kFeature:
            read = MeasureFeature(area);
            break;
        case kRegionPoint:
            read = MeasureRegion(area);
            break;
        default:
            break;
    }
    if (read != kExecuteDone) {
        return read;
    }
    MeasureResult result;
    result.mode = MeasureResult::kArea;
    result.area = area;
    ShowResult(result);
    if (road == kRegionPoint) {
        // The next click measures the next region with the same count.
        GetCurrentItem(kAreaParameter)->Clear();
        // Only the point is cleared and its row refreshed. The count stays filled in, and
        // kExecuteMoreInput keeps the command waiting for another point.
        GetManager()->RefreshParameterRow(this, kAreaParameter, true);
        return kExecuteMoreInput;
    }
    return kExecuteDone;
}

double MeasureArea2dCommand::GetRegionArea(const Region2dFeature& region, int count) {
    // A lone circle or ellipse has no ends to chain, so GetRegionPolygon would return nothing for
    // it. Its area is taken directly instead.
    if (region.GetFeatureCount() == 1) {
        const int kind = region.GetFeature(0)->GetFeatureType();
        if (kind == kFeatureCircle || kind == kFeatureEllipse) {
            const double exact = MeasureTool::GetFeatureArea(region.GetFeature(0));
            // A zero falls through to the polygon, which also ends in 0 because circles and
            // ellipses do not chain.
            if (exact != 0.0) {
                return exact;
            }
        }
    }
    const TqArrayOfGePnt2d polygon = GetRegionPolygon(region, count);
    return polygon.IsEmpty() ? 0.0 : MeasureTool::GetPolygonArea(polygon);
}

// The chain starts at the first member's start point, and each pass attaches the first remaining
// curve that touches the chain's end. Members stored as AB, CD, BC, DA are therefore taken in the
// order AB, BC, CD, DA.
TqArrayOfGePnt2d MeasureArea2dCommand::GetRegionPolygon(const Region2dFeature& region, int count) {
    // The members not chained yet, in the region's order.
    std::vector<const Feature2dBase*> left;
    for (int i = 0; i < region.GetFeatureCount(); ++i) {
        left.push_back(region.GetFeature(i));
    }
    TqArrayOfGePnt2d chain;
    TqGePnt2d start;
    if (left.empty() || !GetFeatureStartPoint(*left.front(), start)) {
        return {};
    }
    chain.Add(start);
    while (!left.empty()) {
        // The predicate itself does the appending. This works because find_if stops at the first
        // true and AppendFeaturePoints leaves the chain untouched when it returns false, so a pass
        // adds at most one curve, and taken points to it.
        const auto taken = std::find_if(left.begin(), left.end(), [&](const Feature2dBase* curve) {
            return AppendFeaturePoints(*curve, chain, count);
        });
        if (taken == left.end()) {
            // The chain has not changed in this pass, so another one would fail in the same way
            // and the loop would not end.
            break;
        }
        left.erase(taken);
    }
    if (!chain.First().IsEqual(chain.Last(), kPointTolerance)) {
        return {};
    }
    // Every joint is in the chain twice, once from each curve, and the starting point repeats the
    // first curve's own start. Compress is given the same tolerance that was used for joining.
    chain.Compress(kPointTolerance, 0);
    return chain;
}

bool MeasureArea2dCommand::AppendFeaturePoints(const Feature2dBase& curve, TqArrayOfGePnt2d& chain,
                                               int count) {
    TqGePnt2d start;
    TqGePnt2d end;
    if (chain.IsEmpty() || !GetCurveEnds(curve, start, end)) {
        return false;
    }
    const TqGePnt2d last = chain.Last();
    // When both ends of the curve lie at the chain's end, the start wins.
    const bool atStart = last.IsEqual(start, kPointTolerance);
    if (!atStart && !last.IsEqual(end, kPointTolerance)) {
        return false;
    }
    TqArrayOfGePnt2d points;
    switch (curve.GetFeatureType()) {
        case kFeatureLine:
            points = {start, end};
            break;
        case kFeaturePolyline:
            points = static_cast<const Polyline2dFeature&>(curve).GetPointArray();
            break;
        default:
            points = DivideFeatureCurve(curve, count);
            if (points.IsEmpty()) {
                return false;
            }
            // Oriented by its own ends, whichever way the curve's parameter
            // runs.
            if (last.Distance(points.Last()) < last.Distance(points.First())) {
                // With the chain at (10, 0) and points running from (0, 0) to (10, 0), the
                // distance is 0 to the last point and 10 to the first, so the order is turned and
                // the chain goes on from (10, 0).
                points.Reverse();
            }
            chain.Append(points);
            return true;
    }
    // The chain met the curve at its end, so the points are turned to begin there.
    if (!atStart) {
        points.Reverse();
    }
    chain.Append(points);
    return true;
}

// Fails for the same curves as GetCurveEnds, so a region whose first member does not chain gives
// an empty polygon.
bool MeasureArea2dCommand::GetFeatureStartPoint(const Feature2dBase& curve, TqGePnt2d& point) {
    TqGePnt2d end;
    return GetCurveEnds(curve, point, end);
}

TqArrayOfGePnt2d MeasureArea2dCommand::DivideFeatureCurve(const Feature2dBase& curve, int count) {
    const std::unique_ptr<TqGeEntity2d> geometry = ConvertFeatureToGeom2d::Convert(&curve);
    double first = 0.0;
    double last = 0.0;
    if (geometry == nullptr || !geometry->IsCurveEntity() || !geometry->IsDone() ||
        !TqCurveParam::FirstLastParameter(*geometry, first, last)) {
        return {};
    }
    // Steps of the parameter, not of the length: the count of points is
    // the same for a tiny arc and a long one.
    const int steps = std::clamp(count, 1, kMaxDivisionCount);
    // The clamp makes steps at least 1, so the division is defined; its lower limit is not
    // kMinDivisionCount because GetCurveEnds asks for 3. A parameter range of 0 to 2 with a count
    // of 4 gives a step of 0.5: points at 0, 0.5, 1 and 1.5, then the end point.
    const double step = (last - first) / steps;
    TqArrayOfGePnt2d points;
    points.Reserve(steps + 1);
    for (int i = 0; i < steps; ++i) {
        points.Add(TqCurveParam::GetPointFromParameter(*geometry, first + i * step));
    }
    // Taken from the curve and not computed as first + steps * step, so rounding in that sum does
    // not shift the end that has to meet the next curve within the tolerance.
    points.Add(TqCurveParam::GetLastParamePoint(*geometry));
    return points;
}

void MeasureArea2dCommand::DrawPreview(const QPoint& /*client*/, const TqGePnt2d& /*world*/,
                                       const TqGePnt2d& local, unsigned /*keyFlags*/) {
    const Draw2dDocument* document =
        GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    // Only a polygon with something entered has a preview here. The parameter count is tested
    // before the current item is asked for, as that item is read from the first row.
    if (document == nullptr || GetParameterCount() == 0 ||
        GetCurrentItemId(kAreaParameter) != kPolygon || IsParameterEmpty(kAreaParameter)) {
        return;
    }
    PointSequenceInput::DrawPreview(*this, kPolygon, local, true);
}

}  // namespace QK2Command
