/*
 * Finds circles and arcs tangent to features and makes them the solver's candidates. Each find
 * runs the same path: CurvesToTouch reduces a feature to plain curves, SolveOver calls
 * TqTangentCircleSolver2d for every combination of them and merges repeated circles, and AsCircles
 * or AddArcsOf turns the solutions into curves. TakeCandidates then replaces m_curves, also with
 * an empty list, so a find that fails leaves no candidates of an earlier one behind. The arc finds
 * differ from the circle finds in using the touch points that come with each solution.
 */
#include "core/vivoru/create/FeatureConstrainedCircle.h"

#include "core/tqconvoc/TqTangentCircleSolver2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/vivoru/features/Conic2dFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using SolvedCircle = TqTangentCircleSolver2d::Circle;
using TouchCurves = std::vector<std::unique_ptr<TqGeEntity2d>>;
using CandidateCurves = std::vector<std::unique_ptr<TqGeCurveEnt2d>>;

// Circles found from two pieces of a feature (the segments either side of a
// polyline's vertex) are one.
constexpr double kSameTangentCircle = 1e-6;

// The curves a feature is touched on: the whole curve a piece is cut from,
// the segments of a polyline; none for kinds without a curve.
TouchCurves CurvesToTouch(const Feature2dBase* feature) {
    TouchCurves curves;
    if (feature == nullptr) {
        return curves;
    }
    // Polylines are taken apart before any conversion because they are touched on their segments
    // only; the segments are not widened to their basis lines as trimmed curves are below.
    if (feature->GetFeatureType() == kFeaturePolyline) {
        const TqArrayOfGePnt2d& points =
            static_cast<const Polyline2dFeature*>(feature)->GetPointArray();
        // Written as i + 1 < Length so that a polyline of no points or one point yields no
        // segment. A segment that is not done is skipped and the others still count.
        for (int i = 0; i + 1 < points.Length(); ++i) {
            auto segment = std::make_unique<TqGeLineSeg2d>(points[i], points[i + 1]);
            if (segment->IsDone()) {
                curves.push_back(std::move(segment));
            }
        }
        return curves;
    }
    std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(feature);
    const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
    if (curve == nullptr || !curve->IsDone()) {
        return curves;
    }
    // Widening to the basis curve is what lets a circle touch a line or an arc beyond its ends.
    // Rays are asked for by type in addition to the trimmed kinds.
    if (curve->IsTrimmedCurveEntType() || curve->GetEntityType() == kTqGeRay) {
        curves.push_back(curve->GetBasisCurve());
    } else {
        // curve points into entity, so this move comes after its last use.
        curves.push_back(std::move(entity));
    }
    return curves;
}

// Solves once for every combination of the features' curves; the circles
// found, each once.
std::vector<SolvedCircle> SolveOver(
    std::initializer_list<const Feature2dBase*> features,
    const std::function<std::vector<SolvedCircle>(const std::vector<const TqGeEntity2d*>&)>&
        solve) {
    std::vector<TouchCurves> curves;
    for (const Feature2dBase* feature : features) {
        curves.push_back(CurvesToTouch(feature));
        // One feature without curves rules out any solution. Leaving here also ensures that each
        // list has an entry 0 for the loop below to start on.
        if (curves.back().empty()) {
            return {};
        }
    }
    std::vector<SolvedCircle> found;
    std::vector<size_t> at(curves.size(), 0);
    std::vector<const TqGeEntity2d*> chosen(curves.size(), nullptr);
    for (;;) {
        for (size_t i = 0; i < curves.size(); ++i) {
            // Plain pointers into curves, which owns the geometry until SolveOver returns;
            // chosen[i] always belongs to the i-th feature, and the callers' lambdas rely on that
            // order.
            chosen[i] = curves[i][at[i]].get();
        }
        for (SolvedCircle& circle : solve(chosen)) {
            // Centre and radius must both match, since concentric circles are different solutions.
            // The first one found is kept together with its touch points; those of a later
            // duplicate are dropped, which decides where the arcs built from it begin and end.
            const bool known = std::any_of(found.begin(), found.end(), [&](const auto& kept) {
                return kept.centre.IsEqual(circle.centre, kSameTangentCircle) &&
                       std::fabs(kept.radius - circle.radius) <= kSameTangentCircle;
            });
            if (!known) {
                found.push_back(std::move(circle));
            }
        }
        // Counts like an odometer with the first feature turning fastest: lists of 2 and 3 curves
        // give (0,0), (1,0), (0,1), (1,1), (0,2), (1,2). A carry past the last place means every
        // combination is done. The number of solves is the product of the list sizes, so three
        // polylines of 100 segments take a million.
        size_t k = 0;
        while (k < at.size() && ++at[k] == curves[k].size()) {
            at[k++] = 0;
        }
        if (k == at.size()) {
            return found;
        }
    }
}

CandidateCurves AsCircles(const std::vector<SolvedCircle>& circles) {
    CandidateCurves curves;
    for (const SolvedCircle& circle : circles) {
        // Most finds get their radius from the solver and not from the caller, so it is checked
        // here; an invalid one drops that circle and keeps the rest, in the solver's order.
        if (Conic2dFeature::IsValidRadius(circle.radius)) {
            curves.push_back(std::make_unique<TqGeCircle2d>(circle.centre, circle.radius));
        }
    }
    return curves;
}

double PolarAngleAbout(const TqGePnt2d& centre, const TqGePnt2d& point) {
    return std::atan2(point.Y() - centre.Y(), point.X() - centre.X());
}

// The arcs of the circle from start to end: the way through via, or both
// ways (counter-clockwise first) without it or when it lies on an end.
void AddArcsOf(const SolvedCircle& circle, const TqGePnt2d& start, const TqGePnt2d* via,
               const TqGePnt2d& end, CandidateCurves& curves) {
    // With both ends on one point there is no arc to tell from a full turn, so the circle adds
    // nothing.
    if (start.IsEqual(end, TqGe::kPointTol) || !Conic2dFeature::IsValidRadius(circle.radius)) {
        return;
    }
    const double from = PolarAngleAbout(circle.centre, start);
    const double to = PolarAngleAbout(circle.centre, end);
    std::vector<int> senses = {1, 0};
    // A via point on one of the ends lies on both ways round and cannot choose between them, so
    // both senses stay.
    if (via != nullptr && !via->IsEqual(start, TqGe::kPointTol) &&
        !via->IsEqual(end, TqGe::kPointTol)) {
        // Both angles are measured counter-clockwise from the start. With the end at 90 degrees, a
        // via at 45 comes before it and gives sense 1; a via at 135 comes after it, so only the
        // clockwise way passes through it and the sense is 0.
        const double toVia = TqGe::CorrectRadian(PolarAngleAbout(circle.centre, *via) - from);
        const double toEnd = TqGe::CorrectRadian(to - from);
        senses = {toVia < toEnd ? 1 : 0};
    }
    for (const int sense : senses) {
        auto arc = std::make_unique<TqGeArc2d>(circle.centre, circle.radius, from, to, sense);
        if (arc->IsDone()) {
            curves.push_back(std::move(arc));
        }
    }
}

using TangentCircleSolver = TqTangentCircleSolver2d;

}  // namespace

// Takes over the curves and frees the former candidates, so pointers handed out by
// GetConstrainedCurve end here as well.
int FeatureConstrainedCircle::TakeCandidates(CandidateCurves curves) {
    m_curves = std::move(curves);
    return m_curves.empty() ? 0 : 1;
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* feature,
                                                    const TqGePnt2d& centre) {
    // The lambda runs once per curve of the feature, so a polyline can give circles from several
    // segments. With one feature listed, curves has the single entry 0.
    return TakeCandidates(AsCircles(SolveOver({feature}, [&](const auto& curves) {
        return TangentCircleSolver::AboutCentre(*curves[0], centre);
    })));
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* feature,
                                                    const TqGePnt2d& first,
                                                    const TqGePnt2d& second) {
    return TakeCandidates(AsCircles(SolveOver({feature}, [&](const auto& curves) {
        return TangentCircleSolver::ThroughTwoPoints(*curves[0], first, second);
    })));
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* feature,
                                                    const TqGePnt2d& point, double radius) {
    if (!Conic2dFeature::IsValidRadius(radius)) {
        // Goes through TakeCandidates instead of returning 0 directly, so the candidates of the
        // previous find are cleared here too.
        return TakeCandidates({});
    }
    return TakeCandidates(AsCircles(SolveOver({feature}, [&](const auto& curves) {
        return TangentCircleSolver::ThroughPoint(*curves[0], point, radius);
    })));
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* first,
                                                    const Feature2dBase* second,
                                                    const TqGePnt2d& point) {
    // The same feature may fill both places: SolveOver then pairs its curves with each other,
    // which gives circles touching two segments of one polyline.
    return TakeCandidates(AsCircles(SolveOver({first, second}, [&](const auto& curves) {
        return TangentCircleSolver::TwoCurvesThroughPoint(*curves[0], *curves[1], point);
    })));
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* first,
                                                    const Feature2dBase* second, double radius) {
    if (!Conic2dFeature::IsValidRadius(radius)) {
        return TakeCandidates({});
    }
    return TakeCandidates(AsCircles(SolveOver({first, second}, [&](const auto& curves) {
        return TangentCircleSolver::TwoCurves(*curves[0], *curves[1], radius);
    })));
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* first,
                                                    const Feature2dBase* second,
                                                    const Feature2dBase* third) {
    return TakeCandidates(AsCircles(SolveOver({first, second, third}, [&](const auto& curves) {
        return TangentCircleSolver::ThreeCurves(*curves[0], *curves[1], *curves[2]);
    })));
}

int FeatureConstrainedCircle::FindConstrainedArc(const Feature2dBase* feature,
                                                 const TqGePnt2d& first, const TqGePnt2d& second) {
    CandidateCurves arcs;
    for (const SolvedCircle& circle : SolveOver({feature}, [&](const auto& curves) {
             return TangentCircleSolver::ThroughTwoPoints(*curves[0], first, second);
         })) {
        // The touch point is the via, so a circle gives one arc, the way from first to second that
        // meets the feature. It gives both arcs when the touch falls on first or second.
        AddArcsOf(circle, first, &circle.touches[0], second, arcs);
    }
    return TakeCandidates(std::move(arcs));
}

int FeatureConstrainedCircle::FindConstrainedArc(const Feature2dBase* feature,
                                                 const TqGePnt2d& point, double radius) {
    CandidateCurves arcs;
    // An invalid radius skips the solver but still reaches TakeCandidates, which clears the old
    // candidates and returns 0.
    if (Conic2dFeature::IsValidRadius(radius)) {
        for (const SolvedCircle& circle : SolveOver({feature}, [&](const auto& curves) {
                 return TangentCircleSolver::ThroughPoint(*curves[0], point, radius);
             })) {
            // Without a via nothing prefers one way round, so each circle offers two arcs for the
            // caller to choose from, unless the touch coincides with the point.
            AddArcsOf(circle, circle.touches[0], nullptr, point, arcs);
        }
    }
    return TakeCandidates(std::move(arcs));
}

int FeatureConstrainedCircle::FindConstrainedArc(const Feature2dBase* first,
                                                 const Feature2dBase* second,
                                                 const TqGePnt2d& point) {
    CandidateCurves arcs;
    for (const SolvedCircle& circle : SolveOver({first, second}, [&](const auto& curves) {
             return TangentCircleSolver::TwoCurvesThroughPoint(*curves[0], *curves[1], point);
         })) {
        // The arc runs from the touch on first to the touch on second, so swapping the features
        // reverses it. The given point only decides which way round is taken.
        AddArcsOf(circle, circle.touches[0], &point, circle.touches[1], arcs);
    }
    return TakeCandidates(std::move(arcs));
}

int FeatureConstrainedCircle::FindConstrainedArc(const Feature2dBase* first,
                                                 const Feature2dBase* second, double radius) {
    CandidateCurves arcs;
    if (Conic2dFeature::IsValidRadius(radius)) {
        for (const SolvedCircle& circle : SolveOver({first, second}, [&](const auto& curves) {
                 return TangentCircleSolver::TwoCurves(*curves[0], *curves[1], radius);
             })) {
            // No point is given to steer by, so both ways between the two touches become
            // candidates, counter-clockwise first.
            AddArcsOf(circle, circle.touches[0], nullptr, circle.touches[1], arcs);
        }
    }
    return TakeCandidates(std::move(arcs));
}

int FeatureConstrainedCircle::FindConstrainedArc(const Feature2dBase* first,
                                                 const Feature2dBase* second,
                                                 const Feature2dBase* third) {
    CandidateCurves arcs;
    for (const SolvedCircle& circle : SolveOver({first, second, third}, [&](const auto& curves) {
             return TangentCircleSolver::ThreeCurves(*curves[0], *curves[1], *curves[2]);
         })) {
        // The order of the features matters here: the second one's touch is the via, so giving the
        // same three in another order can select other parts of the same circles.
        AddArcsOf(circle, circle.touches[0], &circle.touches[1], circle.touches[2], arcs);
    }
    return TakeCandidates(std::move(arcs));
}
