// Start curves: the pieces the axis rays from the pick point cross.

#include "geomtool/RgnSearch.h"

#include "core/tqconvoc/TqGeometryTool.h"

#include <GCE2d_MakeLine.hxx>
#include <Geom2d_Line.hxx>
#include <gp.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

// Returns 1 with the start curves, nearest first, 0 when some direction meets no piece, and -1
// when the pick lies on a piece. RunSearch takes both 0 and -1 as no region. Positions in the
// result index m_curves.
int RgnSearch::FindNearCurves(const gp_Pnt2d& pickPoint, std::vector<NearCurveInfo>& nearCurves) {
    nearCurves.clear();
    const GCE2d_MakeLine horizontalMaker(pickPoint, gp::DX2d());
    const GCE2d_MakeLine verticalMaker(pickPoint, gp::DY2d());
    if (!horizontalMaker.IsDone() || !verticalMaker.IsDone()) {
        return 0;
    }
    const Handle(Geom2d_Curve) horizontal = Handle(Geom2d_Line)(horizontalMaker.Value());
    const Handle(Geom2d_Curve) vertical = Handle(Geom2d_Line)(verticalMaker.Value());
    TqGeBndBox2d horizontalBox;
    TqGeBndBox2d verticalBox;
    GetCurveBox(horizontalBox, horizontal);
    GetCurveBox(verticalBox, vertical);

    // The pieces along both rays, in list order.
    std::vector<Position> candidates;
    std::vector<Position> alongVertical;
    GetCurvesNear(horizontalBox, candidates);
    GetCurvesNear(verticalBox, alongVertical);
    candidates.insert(candidates.end(), alongVertical.begin(), alongVertical.end());
    std::sort(candidates.begin(), candidates.end());
    // A piece near both rays is reported twice. One entry is enough, because the loop below tests
    // each candidate against both rays; a duplicate would inflate the crossing counts.
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    enum Direction { kRight, kLeft, kUp, kDown };
    std::array<std::vector<NearCurveInfo>, 4> found;
    TColgp_SequenceOfPnt2d points;
    for (const Position position : candidates) {
        const CurveInfo& info = *m_curves[position];
        for (const bool alongX : {true, false}) {
            const TqGeBndBox2d& rayBox = alongX ? horizontalBox : verticalBox;
            // A candidate may come from the other ray's query, so its box is compared with this
            // ray before the costlier intersection.
            if (TqGeometryTool::GetOverlapBox(rayBox, info.box) == 1) {
                continue;
            }
            IntersectCurves(alongX ? horizontal : vertical, info.curve, points, nullptr, nullptr,
                            1e-9);
            const double pick = alongX ? pickPoint.X() : pickPoint.Y();
            // A piece counts once per direction, with its nearest hit. With the pick at x = 0 and
            // hits at -4, 2 and 7, ahead is 2 and behind is -4, while 7 is dropped.
            std::optional<gp_Pnt2d> ahead;
            std::optional<gp_Pnt2d> behind;
            for (const gp_Pnt2d& point : points) {
                const double at = alongX ? point.X() : point.Y();
                const double delta = at - pick;
                // A pick on the curve lies on neither side of it, so no walking direction could be
                // chosen.
                if (std::abs(delta) < kPointTolerance) {
                    return -1;
                }
                const auto coordinate = [alongX](const gp_Pnt2d& p) {
                    return alongX ? p.X() : p.Y();
                };
                if (delta > 0.0) {
                    if (!ahead || at < coordinate(*ahead)) {
                        ahead = point;
                    }
                } else if (!behind || at > coordinate(*behind)) {
                    behind = point;
                }
            }
            const auto distance = [&](const gp_Pnt2d& p) {
                return std::abs(pick - (alongX ? p.X() : p.Y()));
            };
            if (ahead) {
                found[alongX ? kRight : kUp].push_back({position, distance(*ahead), *ahead});
            }
            if (behind) {
                found[alongX ? kLeft : kDown].push_back({position, distance(*behind), *behind});
            }
        }
    }
    // A closed boundary around the pick would be hit in all four directions, so one empty
    // direction settles that there is none.
    for (const auto& direction : found) {
        if (direction.empty()) {
            return 0;
        }
    }
    // The fewest crossings; ties go to right, then left, then up.
    int chosen = kDown;
    // Because equality also replaces the choice, the last direction tried wins a tie. With right
    // 2, left 1, up 1 and down 1, the choice moves from down to up to left and stays there, since
    // 2 is not at most 1.
    for (const int direction : {kUp, kLeft, kRight}) {
        if (found[direction].size() <= found[chosen].size()) {
            chosen = direction;
        }
    }
    std::vector<NearCurveInfo>& result = found[chosen];
    // Sorting comes before the cut below, so the nearest pieces survive. Stability keeps list
    // order for equal distances.
    std::stable_sort(
        result.begin(), result.end(),
        [](const NearCurveInfo& a, const NearCurveInfo& b) { return CompareNearCurves(a, b) < 0; });
    if (result.size() > static_cast<std::size_t>(kMaxStartCurves)) {
        result.resize(kMaxStartCurves);
    }
    nearCurves = std::move(result);
    return 1;
}

// Distances within the point tolerance tie, as happens when the ray passes through the joint of
// two pieces.
int RgnSearch::CompareNearCurves(const NearCurveInfo& a, const NearCurveInfo& b) {
    if (std::abs(a.distance - b.distance) <= kPointTolerance) {
        return 0;
    }
    return a.distance < b.distance ? -1 : 1;
}
