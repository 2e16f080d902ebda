/*
 * Moves one end of a line, arc, elliptic arc or polyline and returns the result as a new feature.
 * The public forms differ mainly in the function that proposes parameters for the new end.
 * AdjustEnd checks the kind and sends polylines through AdjustPolylineEnd, which cuts the job down
 * to one line segment. AdjustCurveEnd then picks the end, asks for the candidates and takes the
 * first that passes its range test and that FeatureCorner can trim to. Parameters refer to the
 * whole curve under the feature, so a new end may lie beyond the drawn part.
 */
#include "core/vivoru/edit/FeatureAdjustment.h"

#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeEntity2d.h"
#include "core/vivoru/edit/FeatureCorner.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

bool IsAdjustableKind(const Feature2dBase& feature) {
    const int kind = feature.GetFeatureType();
    return kind == kFeatureLine || kind == kFeaturePolyline || kind == kFeatureArc ||
           kind == kFeatureEllipseArc;
}

// The whole curves a boundary stands for: lines, arcs and elliptic arcs
// drawn out, other curves as they are; a component by its members.
std::vector<std::unique_ptr<TqGeEntity2d>> BoundaryCurves(const Feature2dBase& boundary) {
    std::vector<std::unique_ptr<TqGeEntity2d>> curves;
    const auto add = [&curves](const Feature2dBase& feature) {
        std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(&feature);
        auto* curve = dynamic_cast<TqGeCurveEnt2d*>(entity.get());
        // What does not convert to a finished curve adds nothing, so a boundary without usable
        // curves ends in an empty list, no candidates and a null result.
        if (curve == nullptr || !curve->IsDone()) {
            return;
        }
        const int type = curve->GetEntityType();
        if (type == kTqGeLineSeg || type == kTqGeRay || type == kTqGeArc ||
            type == kTqGeEllipseArc) {
            // A bounded curve is replaced by the whole one it lies on, so that crossings past its
            // drawn ends count. If no basis comes back, the bounded curve itself is used.
            if (std::unique_ptr<TqGeCurveEnt2d> basis = curve->GetBasisCurve()) {
                curves.push_back(std::move(basis));
                return;
            }
        }
        curves.push_back(std::move(entity));
    };
    if (boundary.GetFeatureType() == kFeatureComponent) {
        static_cast<const DrawComponent2dFeature&>(boundary).VisitMembers(
            [&add](const Feature2dBase& member, const TqGeGTrsf2d& map, double sizeScale,
                   const DrawComponentOverrides& overrides) {
                if (const std::unique_ptr<Feature2dBase> placed =
                        DrawComponent2dFeature::PlaceMember(member, map, sizeScale, overrides)) {
                    add(*placed);
                }
                return true;
            });
    } else {
        add(boundary);
    }
    return curves;
}

// Chooses the new place of the moving end as a parameter of the whole
// curve; the candidates are tried in the order given.
using EndCandidates = std::function<std::vector<double>(const FeatureCorner& corner, bool highEnd)>;

// A line, arc or elliptic arc with its end nearest to pick moved to the
// first candidate that leaves a curve.
std::unique_ptr<Feature2dBase> AdjustCurveEnd(const Feature2dBase& feature, const TqGePnt2d& pick,
                                              const EndCandidates& candidates) {
    FeatureCorner corner;
    if (!corner.Init(feature, pick) || !corner.IsTrimmable()) {
        return nullptr;
    }
    const double first = corner.GetCurve().FirstParameter();
    const double last = corner.GetCurve().LastParameter();
    // The middle parameter separates the ends: on a range from 0 to 10 a pick at 7 moves the high
    // end, while 3 or exactly 5 moves the low one.
    const bool highEnd = corner.GetPickParameter() > 0.5 * (first + last);
    for (const double parameter : candidates(corner, highEnd)) {
        // The far end must stay on its side.
        if (!std::isfinite(parameter) || (highEnd && parameter <= first) ||
            (!highEnd && parameter >= last)) {
            continue;
        }
        std::unique_ptr<Feature2dBase> adjusted;
        if (corner.Trim(parameter, highEnd ? -1 : 1, adjusted) == FeatureCorner::kTrimmed &&
            adjusted != nullptr) {
            return adjusted;
        }
    }
    return nullptr;
}

// A polyline through its end segment: the segment as a line, adjusted at
// the polyline's end, and that end vertex moved. The pick decides the end
// by the length along the polyline.
std::unique_ptr<Feature2dBase> AdjustPolylineEnd(const Polyline2dFeature& polyline,
                                                 const TqGePnt2d& pick,
                                                 const EndCandidates& candidates) {
    TqArrayOfGePnt2d points = polyline.GetPointArray();
    const int n = points.Length();
    if (n < 2) {
        return nullptr;
    }
    // Where along the polyline the pick's nearest foot lies.
    double before = 0.0;
    double total = 0.0;
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 1; i < n; ++i) {
        const TqGePnt2d& a = points[i - 1];
        const TqGePnt2d& b = points[i];
        const double length = a.Distance(b);
        double t = 0.0;
        // Two equal neighbouring vertices have length 0; t then stays 0 and the division by the
        // squared length is avoided.
        if (length > 0.0) {
            t = std::clamp(
                ((pick.X() - a.X()) * (b.X() - a.X()) + (pick.Y() - a.Y()) * (b.Y() - a.Y())) /
                    (length * length),
                0.0, 1.0);
        }
        const TqGePnt2d foot(a.X() + t * (b.X() - a.X()), a.Y() + t * (b.Y() - a.Y()));
        // For vertices (0,0), (10,0), (10,4) and a pick at (8,1), the first foot (8,0) is 1 away
        // and the second, (10,1), is 2 away, so before is 8 of a total of 14 and the last vertex
        // moves. On a tie the earlier segment stays.
        if (foot.Distance(pick) < nearest) {
            nearest = foot.Distance(pick);
            before = total + t * length;
        }
        total += length;
    }
    const bool atEnd = before > 0.5 * total;
    const int fixed = atEnd ? n - 2 : 1;
    const int moving = atEnd ? n - 1 : 0;
    Line2dFeature segment;
    if (segment.SetPoint(points[fixed], points[moving]) == 0) {
        return nullptr;
    }
    // The moving vertex itself serves as the pick here, so AdjustCurveEnd chooses that end even if
    // the caller's pick lay nearer the fixed vertex or on another segment.
    const std::unique_ptr<Feature2dBase> adjusted =
        AdjustCurveEnd(segment, points[moving], candidates);
    if (adjusted == nullptr || adjusted->GetFeatureType() != kFeatureLine) {
        return nullptr;
    }
    const auto& line = static_cast<const Line2dFeature&>(*adjusted);
    // The fixed vertex stays where it is; the moved one is the other end.
    const TqGePnt2d moved = line.GetStartPoint().IsEqual(points[fixed], 1e-9)
                                ? line.GetEndPoint()
                                : line.GetStartPoint();
    points.ChangeAt(moving) = moved;
    std::unique_ptr<Feature2dBase> result = polyline.CopyObject();
    if (static_cast<Polyline2dFeature&>(*result).SetPointArray(points) == 0) {
        return nullptr;
    }
    return result;
}

std::unique_ptr<Feature2dBase> AdjustEnd(const Feature2dBase* feature, const TqGePnt2d& pick,
                                         const EndCandidates& candidates) {
    if (feature == nullptr || !IsAdjustableKind(*feature)) {
        return nullptr;
    }
    if (feature->GetFeatureType() == kFeaturePolyline) {
        return AdjustPolylineEnd(static_cast<const Polyline2dFeature&>(*feature), pick, candidates);
    }
    return AdjustCurveEnd(*feature, pick, candidates);
}

// The parameter `length` on from the moving end (outwards when positive).
double ParameterBeyondEnd(const FeatureCorner& corner, bool highEnd, double length) {
    const double end =
        highEnd ? corner.GetCurve().LastParameter() : corner.GetCurve().FirstParameter();
    double parameter = end;
    TqGePnt2d point;
    // The sign turns with the end, as outwards means falling parameters at the low end. Where the
    // parameter counts length, a range from 0 to 10 and a length of 3 give 13 at the high end and
    // -3 at the low one.
    if (TqCurveParam::GetLengthParameter(corner.GetBasis(), highEnd ? length : -length, end,
                                         parameter, point) == 0) {
        return std::nan("");
    }
    return parameter;
}

}  // namespace

std::unique_ptr<Feature2dBase> FeatureAdjustment::AdjustFeature(const Feature2dBase* feature,
                                                                const TqGePnt2d& pick,
                                                                const Feature2dBase* boundary,
                                                                const TqGePnt2d& boundaryPick) {
    if (boundary == nullptr || boundary == feature) {
        return nullptr;
    }
    // Built once and captured by reference; the lambda runs inside the AdjustEnd call, while the
    // list is still alive.
    const std::vector<std::unique_ptr<TqGeEntity2d>> curves = BoundaryCurves(*boundary);
    return AdjustEnd(feature, pick, [&](const FeatureCorner& corner, bool) {
        std::vector<std::pair<double, double>> found;  // distance to the pick, parameter
        for (const std::unique_ptr<TqGeEntity2d>& curve : curves) {
            const TqInterCurveCurve2d crossing(corner.GetBasis(), *curve);
            for (int i = 0; i < crossing.NbPoints(); ++i) {
                const TqGePnt2d& point = crossing.GetPoint(i);
                found.emplace_back(point.Distance(boundaryPick), corner.GetParameter(point));
            }
        }
        // Pairs sort by distance first, so with crossings 2 and 5 away from the boundary's pick
        // the nearer is tried first, and the farther is the fallback if the nearer would pass the
        // far end.
        std::sort(found.begin(), found.end());
        std::vector<double> parameters;
        for (const auto& [distance, parameter] : found) {
            parameters.push_back(parameter);
        }
        return parameters;
    });
}

std::unique_ptr<Feature2dBase> FeatureAdjustment::AdjustFeature(const Feature2dBase* feature,
                                                                const TqGePnt2d& pick,
                                                                const TqGePnt2d& target) {
    return AdjustEnd(feature, pick, [&](const FeatureCorner& corner, bool) {
        // There is one candidate and so no fallback: a target whose parameter lies past the far
        // end gives null.
        return std::vector<double>{corner.GetParameter(target)};
    });
}

std::unique_ptr<Feature2dBase> FeatureAdjustment::AdjustFeature(const Feature2dBase* feature,
                                                                const TqGePnt2d& pick,
                                                                double length, int extendBy) {
    if (feature == nullptr || !std::isfinite(length)) {
        return nullptr;
    }
    double change = length;
    if (extendBy == 0) {
        const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(feature);
        if (curve == nullptr || !(length > 0.0)) {
            return nullptr;
        }
        // A feature 20 long asked for 30 gets a change of 10, and asked for 12 gets -8. A polyline
        // counts with its whole length, but just its end segment gives way: segments of 10 and 5
        // asked for 8 need -7, which at the end of the 5 passes the fixed vertex and gives null.
        change = length - TqCurveParam::GetCurveLength(*curve);
    }
    return AdjustEnd(feature, pick, [change](const FeatureCorner& corner, bool highEnd) {
        return std::vector<double>{ParameterBeyondEnd(corner, highEnd, change)};
    });
}
