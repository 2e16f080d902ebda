/*
 * Builds closed regions and hatches from picked chains of features or from a polygon. A chain is
 * converted to curves, a joint is found between each pair of neighbours, every curve is trimmed
 * between its two joints, and the pieces are gathered into one region that must pass its
 * connection test. A hatch takes such a region as its outer border, then gets its islands through
 * the same chain code, then its settings, and is tested last. Pick points decide which crossing
 * and which part of a curve is meant. Failure is reported by a null pointer, or by 0 when islands
 * are added to an existing hatch.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// One chain feature as a curve. The entity owns the object and curve is only a typed view into it,
// so curve is valid just as long as entity is held.
struct Member {
    std::unique_ptr<TqGeEntity2d> entity;
    const TqGeCurveEnt2d* curve = nullptr;
    TqGePnt2d pick;
};

// Where two neighbours of a chain meet, with the parameter on each.
struct Joint {
    TqGePnt2d point;
    double onFirst = 0.0;
    double onSecond = 0.0;
};

// Neighbours whose ends meet join there; others at the crossing nearest to
// both pick points. A point already taken on the first member (its other
// joint) is passed over, so two members bounding a lens get both corners.
bool FindJoint(const Member& first, const Member& second, const TqGePnt2d* taken, Joint& joint) {
    std::vector<Joint> candidates;
    // The order of the ends sets the preference: the end of the first member against the start of
    // the second is tried before the reversed combinations, so a chain drawn head to tail joins
    // that way.
    const double firstEnds[] = {first.curve->LastParameter(), first.curve->FirstParameter()};
    const double secondEnds[] = {second.curve->FirstParameter(), second.curve->LastParameter()};
    for (const double a : firstEnds) {
        for (const double b : secondEnds) {
            const TqGePnt2d p = first.curve->Value(a);
            if (p.IsEqual(second.curve->Value(b), TqGe::kPointTol)) {
                candidates.push_back({p, a, b});
            }
        }
    }
    // Compares by point and not by parameter, because the taken joint was measured on another pair
    // of curves.
    const auto notTaken = [taken](const Joint& candidate) {
        return taken == nullptr || !candidate.point.IsEqual(*taken, TqGe::kPointTol);
    };
    for (const Joint& candidate : candidates) {
        if (notTaken(candidate)) {
            joint = candidate;
            return true;
        }
    }
    // Reached only when no free pair of ends meets, so a shared end wins even over a crossing that
    // lies nearer to the picks.
    const TqInterCurveCurve2d crossings(*first.entity, *second.entity);
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    for (int i = 0; i < crossings.NbPoints(); ++i) {
        const Joint candidate{crossings.GetPoint(i), crossings.GetParameter1(i),
                              crossings.GetParameter2(i)};
        const double distance =
            candidate.point.Distance(first.pick) + candidate.point.Distance(second.pick);
        // The strict comparison keeps the first of equally near crossings. A pick point that is
        // not a number makes the distance fail this test, and then no crossing is accepted.
        if (notTaken(candidate) && distance < best) {
            best = distance;
            joint = candidate;
            found = true;
        }
    }
    return found;
}

// A point without a projection on the piece counts as infinitely far, so such a piece loses
// against one that can be measured.
double DistanceTo(const TqGeEntity2d& piece, const TqGePnt2d& point) {
    const TqProjectPointOnCurve2d projection(point, piece);
    return projection.NbPoints() > 0 ? projection.LowerDistance()
                                     : std::numeric_limits<double>::infinity();
}

// The piece of the member between parameters a and b nearest to its pick
// point: of the two pieces of a closed curve, of the one piece otherwise.
std::unique_ptr<TqGeEntity2d> TrimBetween(const Member& member, double a, double b) {
    const TqGeEntity2d& curve = *member.entity;
    // On a closed curve two points bound two pieces, one running from a to b and one from b to a.
    // On a circle with joints at 0 and 90 degrees these are the quarter and the three-quarter arc,
    // and the pick point tells which is meant.
    if (TqGeometryTool::IsCurvePeriodicClosed(curve)) {
        std::unique_ptr<TqGeEntity2d> one = TqGeometryTool::TrimCurve(
            curve, a, b, TqGeometryTool::GetCurveMiddleParameter(curve, a, b));
        std::unique_ptr<TqGeEntity2d> other = TqGeometryTool::TrimCurve(
            curve, b, a, TqGeometryTool::GetCurveMiddleParameter(curve, b, a));
        // When the first trim failed, the other piece is returned even if it is null too. At equal
        // distance the piece from a to b stays.
        if (one == nullptr ||
            (other != nullptr && DistanceTo(*other, member.pick) < DistanceTo(*one, member.pick))) {
            return other;
        }
        return one;
    }
    // An open curve has one piece between the joints, and the chain may run against the curve's
    // own direction, so the parameters are sorted first. Joints at 7 and 2 give the piece from 2
    // to 7, with 4.5 as the parameter inside it.
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    return TqGeometryTool::TrimCurve(curve, low, high, (low + high) / 2.0);
}

// Tests a clone in a throwaway region, so the caller's feature is left alone and the closing rule
// stays that of the region itself.
bool IsClosedAlone(const Feature2dBase& feature) {
    Region2dFeature region;
    return region.AddFeature(feature.Clone()) >= 0 && region.IsValidConnection() != 0;
}

// Turns corner points into a closed polyline region. Repeated neighbours are dropped, so A, A, B,
// C, A is first reduced to A, B, C and then closed again as A, B, C, A. Fewer than three distinct
// corners, or a point that is not finite, give null.
std::unique_ptr<Region2dFeature> RegionFromPolygon(const TqArrayOfGePnt2d& points) {
    TqArrayOfGePnt2d closed;
    for (const TqGePnt2d& point : points) {
        if (!point.IsFinite()) {
            return nullptr;
        }
        if (closed.IsEmpty() || !closed.Last().IsEqual(point, TqGe::kPointTol)) {
            closed.Add(point);
        }
    }
    // A loop rather than a single test, since more than one trailing point can lie within
    // tolerance of the first.
    while (closed.Length() > 1 && closed.Last().IsEqual(closed.First(), TqGe::kPointTol)) {
        closed.Remove(closed.Length() - 1);
    }
    if (closed.Length() < 3) {
        return nullptr;
    }
    closed.Add(closed.First());
    auto polyline = std::make_unique<Polyline2dFeature>();
    if (polyline->SetPointArray(closed) == 0) {
        return nullptr;
    }
    auto region = std::make_unique<Region2dFeature>();
    region->AddFeature(std::move(polyline));
    return region->IsValidConnection() != 0 ? std::move(region) : nullptr;
}

// Shared last steps of both hatch builders. The islands go in before the validity test, so the
// test sees the complete hatch. A null setting leaves the hatch as it is, while a setting that is
// refused discards it.
std::unique_ptr<Hatch2dFeature> FinishHatch(std::unique_ptr<Hatch2dFeature> hatch,
                                            const Feature2dList* innerLists,
                                            const TqArrayOfGePnt2d* innerPickPoints, int innerCount,
                                            const HatchSetting* setting) {
    if (innerLists != nullptr && innerPickPoints != nullptr && innerCount > 0) {
        // The result is not used: an island that cannot be built is left out and does not stop the
        // hatch.
        FeatureCreator::CreateHatchFeature(*hatch, innerLists, innerPickPoints, innerCount);
    }
    if (setting != nullptr &&
        FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), *setting) == 0) {
        return nullptr;
    }
    return hatch->IsValidRegion() != 0 ? std::move(hatch) : nullptr;
}

}  // namespace

// Needs one pick point per feature, in the same order. For two circles crossing at P and Q, the
// first joint is the crossing nearer to both picks, say P, the second is Q because P is taken, and
// each circle is cut to the arc nearest its pick.
std::unique_ptr<Region2dFeature> FeatureCreator::CreateRegionFromChain(
    const Feature2dList& chain, const TqArrayOfGePnt2d& pickPoints) {
    const int count = chain.GetFeatureSize();
    if (count == 0 || pickPoints.Length() != count) {
        return nullptr;
    }
    // A single feature has no neighbour to be joined to, so it must be closed by itself. It is
    // used whole and its pick point plays no part.
    if (count == 1) {
        if (!IsClosedAlone(*chain.GetFeature(0))) {
            return nullptr;
        }
        auto region = std::make_unique<Region2dFeature>();
        region->AddFeature(chain.GetFeature(0)->Clone());
        return region;
    }
    std::vector<Member> members(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Member& member = members[static_cast<std::size_t>(i)];
        member.entity = ConvertFeatureToGeom2d::Convert(chain.GetFeature(i));
        member.curve = dynamic_cast<const TqGeCurveEnt2d*>(member.entity.get());
        member.pick = pickPoints[i];
        // Joints are looked for at the first and last parameter, so a curve without bounds cannot
        // be a member.
        if (member.curve == nullptr || !member.curve->IsDone() || !member.curve->IsBounded()) {
            return nullptr;
        }
    }
    // joints[i] joins member i to member i + 1 (the last to the first).
    std::vector<Joint> joints(static_cast<std::size_t>(count));
    // Runs in chain order, as each search needs the point found just before it.
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const std::size_t next = static_cast<std::size_t>((i + 1) % count);
        // Each member's two joints must differ: the one before it is known
        // (for the last joint, the first member's is).
        const TqGePnt2d* taken = i > 0 ? &joints[at - 1].point : nullptr;
        if (!FindJoint(members[at], members[next], taken, joints[at])) {
            return nullptr;
        }
        // With three or more members, only this test compares the two joints of the first member.
        // If they coincided, nothing would be left of it between them.
        if (i == count - 1 && joints[at].point.IsEqual(joints[0].point, TqGe::kPointTol)) {
            return nullptr;
        }
    }
    auto region = std::make_unique<Region2dFeature>();
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const std::size_t before = static_cast<std::size_t>((i + count - 1) % count);
        // Member i is the second partner in the joint before it and the first partner in its own,
        // hence onSecond from one and onFirst from the other. For member 0 of 3 the joint before
        // is number 2.
        const std::unique_ptr<TqGeEntity2d> piece =
            TrimBetween(members[at], joints[before].onSecond, joints[at].onFirst);
        std::unique_ptr<Feature2dBase> feature =
            piece != nullptr ? ConvertGeom2dToFeature::Convert(*piece) : nullptr;
        if (feature == nullptr) {
            return nullptr;
        }
        feature->CopyBase(chain.GetFeature(i));
        // Must follow CopyBase, so that the piece ends up with no record whatever was copied from
        // its source.
        feature->SetRecordID(kNoRecord);
        if (region->AddFeature(std::move(feature)) < 0) {
            return nullptr;
        }
    }
    return region->IsValidConnection() != 0 ? std::move(region) : nullptr;
}

std::unique_ptr<Hatch2dFeature> FeatureCreator::CreateHatchFeature(
    const TqArrayOfGePnt2d& polygon, const Feature2dList* innerLists,
    const TqArrayOfGePnt2d* innerPickPoints, int innerCount, const HatchSetting* setting) {
    const std::unique_ptr<Region2dFeature> region = RegionFromPolygon(polygon);
    auto hatch = std::make_unique<Hatch2dFeature>();
    if (region == nullptr || hatch->SetOuterRegion(*region) == 0) {
        return nullptr;
    }
    // The region exists only if the polygon had at least three points, so First has something to
    // return.
    hatch->SetPoint(polygon.First());
    return FinishHatch(std::move(hatch), innerLists, innerPickPoints, innerCount, setting);
}

std::unique_ptr<Hatch2dFeature> FeatureCreator::CreateHatchFeature(
    const Feature2dList& outer, const TqArrayOfGePnt2d& outerPickPoints,
    const Feature2dList* innerLists, const TqArrayOfGePnt2d* innerPickPoints, int innerCount,
    const HatchSetting* setting) {
    const std::unique_ptr<Region2dFeature> region = CreateRegionFromChain(outer, outerPickPoints);
    auto hatch = std::make_unique<Hatch2dFeature>();
    if (region == nullptr || hatch->SetOuterRegion(*region) == 0) {
        return nullptr;
    }
    hatch->SetPoint(outerPickPoints.First());
    return FinishHatch(std::move(hatch), innerLists, innerPickPoints, innerCount, setting);
}

// Each list with the pick points at the same index makes one island. Lists that give no region, or
// that the hatch refuses, are skipped, and 1 means that at least one was added.
int FeatureCreator::CreateHatchFeature(Hatch2dFeature& hatch, const Feature2dList* lists,
                                       const TqArrayOfGePnt2d* pickPoints, int count) {
    if (lists == nullptr || pickPoints == nullptr) {
        return 0;
    }
    int added = 0;
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<Region2dFeature> island =
            CreateRegionFromChain(lists[i], pickPoints[i]);
        if (island != nullptr && hatch.AddInnerRegions(*island) != 0) {
            ++added;
        }
    }
    return added > 0 ? 1 : 0;
}
