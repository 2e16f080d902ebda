/*
 * Works out what a trim leaves of drawing curves, either around a picked point or outside a closed
 * polygon, and only reads the document. Both entry points empty the earlier outcome, gather
 * candidate curves with a box pick, turn features into parametric geometry and turn the surviving
 * pieces back into features. For a picked point, crossings become parameters on the curve, which
 * are sorted and thinned, compared with the pick's parameter and used to cut out one piece. The
 * polygon form leaves the cutting to TqGeometryTool and can also report whole curves as deleted.
 * Results are stored only once every piece of a curve has converted.
 */
#include "core/vivoru/edit/FeatureTrimming.h"

#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqArrayOfGeEntity2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"
#include "core/vivoru/view/Draw2dView.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace {

// The curve kinds: lines, polylines, circles, arcs, ellipses, elliptic arcs,
// B-splines, infinite and semi-infinite lines.
constexpr std::uint32_t kCurveMask = 0xDFE;

// The plain difference is tested first, so the comparison that needs the curve runs only for
// parameters further apart than kParamTol.
bool SameCut(const TqGeCurveEnt2d& curve, double u, double v) {
    return std::abs(v - u) <= TqGe::kParamTol ||
           TqCurveParam::IsSameParameter(curve, u, v, TqGe::kPointTol);
}

// The curve's own cut parameters, ascending and distinct; on an open curve
// without those at its ends, which cut nothing.
std::vector<double> DistinctCuts(const TqGeCurveEnt2d& curve, std::vector<double> cuts) {
    // The loop below compares each cut only with the last one kept, and RemovePiece runs a binary
    // search on the result, so both depend on this order.
    std::sort(cuts.begin(), cuts.end());
    const bool open = !curve.IsPeriodic() && !curve.IsClosed();
    std::vector<double> distinct;
    for (const double u : cuts) {
        // A cut at an end would make RemovePiece ask for a piece of no length. On an open curve
        // over [0, 10], the cuts 0, 4, 4, 10 come out as just 4.
        if (open && (SameCut(curve, u, curve.FirstParameter()) ||
                     SameCut(curve, u, curve.LastParameter()))) {
            continue;
        }
        if (distinct.empty() || !SameCut(curve, distinct.back(), u)) {
            distinct.push_back(u);
        }
    }
    // Round the seam of a closed curve, the last cut may be the first.
    if (!open && distinct.size() > 1 && SameCut(curve, distinct.back(), distinct.front())) {
        // These two parameters lie almost a whole period apart, so it is the point comparison in
        // SameCut that matches them. The size check above keeps a single cut from being compared
        // with itself and lost.
        distinct.pop_back();
    }
    return distinct;
}

// The parameter of the curve's point nearest to point: its nearest foot, or
// the nearer end when it has none there.
double PickParameter(const TqGeCurveEnt2d& curve, const TqGePnt2d& point) {
    const TqProjectPointOnCurve2d projection(point, curve);
    if (projection.NbPoints() > 0) {
        // The cuts went through the same AdjustParameter call, so the pick and the cuts can be
        // compared as plain numbers.
        return TqCurveParam::AdjustParameter(curve, projection.LowerDistanceParameter());
    }
    // A point beyond the ends of an open curve may have no perpendicular foot on it. At equal
    // distances the start wins.
    return curve.StartPoint().Distance(point) <= curve.EndPoint().Distance(point)
               ? curve.FirstParameter()
               : curve.LastParameter();
}

// The pieces that remain of curve when the piece around parameter pick,
// between the cuts next to it, is removed. False when nothing is removed.
bool RemovePiece(const TqGeCurveEnt2d& curve, const std::vector<double>& cuts, double pick,
                 std::vector<std::unique_ptr<TqGeEntity2d>>& pieces) {
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    // Finds the first cut strictly above the pick, so a pick exactly on a cut belongs to the piece
    // that follows it. With cuts 2, 5, 8 and pick 6 this is 8, and the piece from 5 to 8 goes.
    const auto upperIt = std::upper_bound(cuts.begin(), cuts.end(), pick);
    const bool open = !curve.IsPeriodic() && !curve.IsClosed();
    if (open) {
        // Without a cut the piece around the pick would be the whole curve; that counts as nothing
        // removed, not as a deletion.
        if (cuts.empty()) {
            return false;
        }
        // A pick before the first cut leaves nothing on this side: on [0, 10] with cuts 2, 5, 8
        // and pick 1, only 2 to 10 remains. A pick after the last cut likewise skips the second
        // block.
        if (upperIt != cuts.begin()) {
            const double lower = *(upperIt - 1);
            pieces.push_back(TqGeometryTool::TrimCurve(curve, first, lower, 0.5 * (first + lower)));
        }
        if (upperIt != cuts.end()) {
            pieces.push_back(
                TqGeometryTool::TrimCurve(curve, *upperIt, last, 0.5 * (*upperIt + last)));
        }
    } else {
        // A single cut leaves a closed curve in one piece that starts and ends at that cut, so
        // there is nothing to separate.
        if (cuts.size() < 2) {
            return false;
        }
        // With cuts 1 and 3 on a circle and pick 5, the search ends past the last cut; the piece
        // from 1 to 3 stays, with 2 as its middle.
        if (upperIt == cuts.begin() || upperIt == cuts.end()) {
            // The pick lies on the piece across the seam: the rest runs from
            // the first cut to the last.
            pieces.push_back(TqGeometryTool::TrimCurve(curve, cuts.front(), cuts.back(),
                                                       0.5 * (cuts.front() + cuts.back())));
        } else {
            // What remains starts at the upper cut, passes the seam and ends at the lower one.
            // With cuts 1, 3, 5 and pick 2 it runs from 3 round to 1; the plain average, 2, would
            // lie in the removed piece, hence the helper for the middle.
            const double lower = *(upperIt - 1);
            const double upper = *upperIt;
            pieces.push_back(TqGeometryTool::TrimCurve(
                curve, upper, lower, TqGeometryTool::GetCurveMiddleParameter(curve, upper, lower)));
        }
    }
    // AddPieces dereferences each entry, so trims that gave no curve must be gone before it runs.
    // The result can therefore hold fewer pieces than were requested.
    std::erase(pieces, nullptr);
    return true;
}

// Converts the geometry pieces into features; false when one has no feature
// form.
bool AddPieces(std::vector<std::unique_ptr<TqGeEntity2d>>& pieces, Feature2dList& out) {
    for (const std::unique_ptr<TqGeEntity2d>& piece : pieces) {
        std::unique_ptr<Feature2dBase> feature = ConvertGeom2dToFeature::Convert(*piece);
        // Features added before a failure stay in out. TrimFeature then drops the Trimmed that
        // holds them, so a partial result is not reported.
        if (feature == nullptr) {
            return false;
        }
        out.AddFeature(std::move(feature));
    }
    return true;
}

}  // namespace

void FeatureTrimming::Clear() {
    m_deleted.clear();
    m_trimmed.clear();
}

RecordId FeatureTrimming::GetDeletedFeature(int index) const {
    // The range is checked while index is still signed; after the cast a negative value would
    // become a huge one.
    if (index < 0 || index >= GetDeletedFeatureCount()) {
        throw std::out_of_range("FeatureTrimming: deleted feature index");
    }
    return m_deleted[static_cast<size_t>(index)];
}

RecordId FeatureTrimming::GetTrimmedFeature(int index) const {
    if (index < 0 || index >= GetTrimmedFeatureCount()) {
        throw std::out_of_range("FeatureTrimming: trimmed feature index");
    }
    return m_trimmed[static_cast<size_t>(index)].id;
}

// The pointer leads into an element of m_trimmed, so it must not be used after the next
// TrimFeature call, which clears that vector.
const Feature2dList* FeatureTrimming::GetTrimmedResult(int index) const {
    if (index < 0 || index >= GetTrimmedFeatureCount()) {
        throw std::out_of_range("FeatureTrimming: trimmed feature index");
    }
    return &m_trimmed[static_cast<size_t>(index)].pieces;
}

int FeatureTrimming::TrimFeature(Draw2dDocument* document, const Draw2dView* view,
                                 const PartDrawingLayout* layout, const Feature2dBase* feature,
                                 const TqGePnt2d& point, int displayState) {
    // Clearing comes before the argument checks, so each return of 0 below leaves both result
    // lists empty.
    Clear();
    if (document == nullptr || view == nullptr || feature == nullptr || !point.IsFinite()) {
        return 0;
    }
    const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(feature);
    // The cast of a null entity gives null too, so one test covers a failed conversion and an
    // entity that is not a curve. curve only borrows from entity, which has to outlive it.
    const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
    if (curve == nullptr || !curve->IsDone()) {
        return 0;
    }
    const RecordId id = feature->GetRecordID();
    const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(id);

    // The cutters are the curves whose boxes meet the feature's, as the view
    // shows them.
    TqGeBndBox2d localBox;
    if (!feature->GetBox(localBox)) {
        return 0;
    }
    // The margin lets curves that merely touch the border of the feature's box take part as
    // cutters.
    localBox.Enlarge(TqGe::kPointTol);
    TqGeBndBox2d worldBox;
    view->ConvertBoxLocalToWorld(drawing, layout, localBox, worldBox);
    FeatureSelector selector(document);
    selector.SetFeatureFilter(kCurveMask);
    selector.SetDisplayStateSelectable(displayState);
    selector.PickByBox(*view, worldBox);

    std::vector<double> cuts;
    for (const FeatureLayout& candidate : selector.GetAllSelectedObjects()) {
        // Compared by record, so the feature does not act as its own cutter through another layout
        // either. Its crossings with itself are added after this loop.
        if (candidate.GetRecordID() == id) {
            continue;
        }
        const Feature2dBase* cutter = document->GetFeature(candidate.GetRecordID());
        if (cutter == nullptr) {
            continue;
        }
        const PartDrawingLayout* cutterLayout = view->GetPartLayoutByID(candidate.GetLayoutID());
        std::unique_ptr<Feature2dBase> moved;
        if (cutterLayout != layout) {
            // Seen through another layout: into the feature's coordinates.
            std::unique_ptr<Feature2dBase> world = view->ConvertFeatureLocalToWorld(
                document->GetParentDrawingFeature(candidate.GetRecordID()), cutterLayout, *cutter,
                0);
            moved = world != nullptr ? view->ConvertFeatureWorldToLocal(drawing, layout, *world, 0)
                                     : nullptr;
            if (moved == nullptr) {
                continue;
            }
            // moved owns the converted cutter and lives until the end of this pass, which is as
            // long as the pointer is used.
            cutter = moved.get();
        }
        const std::unique_ptr<TqGeEntity2d> cutterCurve = ConvertFeatureToGeom2d::Convert(cutter);
        if (cutterCurve == nullptr) {
            continue;
        }
        // The trimmed curve is passed first, so GetParameter1 gives positions on it and not on the
        // cutter.
        const TqInterCurveCurve2d crossing(*curve, *cutterCurve);
        for (int i = 0; i < crossing.NbPoints(); ++i) {
            cuts.push_back(TqCurveParam::AdjustParameter(*curve, crossing.GetParameter1(i)));
        }
    }
    TqInterCurveCurve2d self;
    if (self.InitSelf(*curve)) {
        for (int i = 0; i < self.NbPoints(); ++i) {
            // One self-crossing lies at two parameters of the same curve and both are cuts. For a
            // loop that crosses itself at 2 and 7 on [0, 10], a pick at 4 removes the loop and
            // keeps 0 to 2 and 7 to 10.
            cuts.push_back(TqCurveParam::AdjustParameter(*curve, self.GetParameter1(i)));
            cuts.push_back(TqCurveParam::AdjustParameter(*curve, self.GetParameter2(i)));
        }
    }

    std::vector<std::unique_ptr<TqGeEntity2d>> pieces;
    if (!RemovePiece(*curve, DistinctCuts(*curve, std::move(cuts)), PickParameter(*curve, point),
                     pieces)) {
        return 0;
    }
    Trimmed trimmed;
    trimmed.id = id;
    if (!AddPieces(pieces, trimmed.pieces)) {
        return 0;
    }
    m_trimmed.push_back(std::move(trimmed));
    return 1;
}

int FeatureTrimming::TrimFeature(Draw2dDocument* document, const Draw2dView* view,
                                 const TqArrayOfGePnt2d& worldPolygon) {
    Clear();
    // Fewer than three points enclose no area.
    if (document == nullptr || view == nullptr || worldPolygon.Length() < 3) {
        return 0;
    }
    TqGeBndBox2d worldBox;
    for (const TqGePnt2d& p : worldPolygon) {
        if (!p.IsFinite()) {
            return 0;
        }
        // The box only preselects candidates; the polygon itself decides in TrimCurve below.
        worldBox.Add(p);
    }
    FeatureSelector selector(document);
    selector.SetFeatureFilter(kCurveMask);
    selector.SetDisplayStateSelectable(0);
    selector.PickByBox(*view, worldBox);

    // The polygon in the coordinates of each layout a candidate is seen
    // through.
    std::map<RecordId, TqArrayOfGePnt2d> localPolygons;
    std::unordered_set<RecordId> seen;
    for (const FeatureLayout& candidate : selector.GetAllSelectedObjects()) {
        const RecordId id = candidate.GetRecordID();
        const Feature2dBase* feature = document->GetFeature(id);
        // The null test runs first, so only records found in the document enter seen. A record
        // stays in it even when it gives no curve, and is not tried again through a second layout.
        if (feature == nullptr || !seen.insert(id).second) {
            continue;
        }
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(id);
        auto polygon = localPolygons.find(candidate.GetLayoutID());
        // The polygon is converted once for each layout id and then reused, since many candidates
        // may share a layout.
        if (polygon == localPolygons.end()) {
            const PartDrawingLayout* layout = view->GetPartLayoutByID(candidate.GetLayoutID());
            TqArrayOfGePnt2d local;
            for (const TqGePnt2d& p : worldPolygon) {
                TqGePnt2d converted;
                view->ConvertPointWorldToLocal(drawing, layout, p, converted);
                local.Add(converted);
            }
            polygon = localPolygons.emplace(candidate.GetLayoutID(), std::move(local)).first;
        }
        const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(feature);
        if (curve == nullptr) {
            continue;
        }
        TqArrayOfGeEntity2d inside;
        TqArrayOfGeEntity2d outside;
        const int placed = TqGeometryTool::TrimCurve(*curve, polygon->second, inside, outside);
        // 1 is handled as a curve wholly inside and 2 as one that was cut; with other answers the
        // curve appears in neither list.
        if (placed == 1) {
            m_deleted.push_back(id);
        } else if (placed == 2) {
            Trimmed trimmed;
            trimmed.id = id;
            bool converted = true;
            // The loop stops at the first piece that has no feature form, and the whole entry is
            // then dropped, so the curve is left as it was instead of losing that piece.
            for (int i = 0; i < outside.Length() && converted; ++i) {
                std::unique_ptr<Feature2dBase> piece = ConvertGeom2dToFeature::Convert(*outside[i]);
                converted = piece != nullptr;
                trimmed.pieces.AddFeature(std::move(piece));
            }
            if (converted) {
                m_trimmed.push_back(std::move(trimmed));
            }
        }
    }
    // The condition is the whole conjunction, so 0 is returned only when both lists are empty.
    return m_deleted.empty() && m_trimmed.empty() ? 0 : 1;
}
