/*
 * Cuts lines and polylines where a closed polygon crosses them and bridges neighbouring cuts along
 * the polygon. The polygon is first brought into the drawing's coordinates, then each editable
 * candidate is trimmed against it: outside pieces become new features, while inside pieces serve
 * just to show where the outline was crossed. Those crossings are sorted by their distance along
 * the outline, so the last step can pair each with the next and add a joining line. The document
 * is read and not written; a caller reads the outcome from the two member lists, which the next
 * run empties.
 */
#include "core/vivoru/edit/FeatureAroundCatcher.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqArrayOfGeEntity2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"
#include "core/vivoru/view/Draw2dView.h"

#include <algorithm>
#include <cmath>

namespace {

// Serves both as a length in drawing units and, in OutlinePosition, as slack on the unitless
// segment fraction t.
constexpr double kCatchPointTolerance = 1e-6;

// A cut on the outline: how far along the outline it lies, the point, and
// the feature it cuts.
struct OutlineCut {
    // Measured from the outline's first point, so sorting by it gives the order in which the cuts
    // are met on a walk round the outline.
    double along = 0.0;
    TqGePnt2d point;
    RecordId id = kNoRecord;
};

// The distance along the closed outline to the foot of point on it; false
// when the point is not on the outline.
bool OutlinePosition(const TqArrayOfGePnt2d& outline, const TqGePnt2d& point, double& along) {
    // Length of the segments already passed. With corners (0,0), (10,0), (10,10), the point (10,4)
    // fails on the first segment, then gives t = 0.4 on the second and along = 10 + 4 = 14.
    double start = 0.0;
    for (int i = 1; i < outline.Length(); ++i) {
        const TqGePnt2d& a = outline[i - 1];
        const TqGePnt2d& b = outline[i];
        const double length = a.Distance(b);
        // A repeated outline point makes a segment of length 0, which would divide by zero below.
        if (length > 0.0) {
            const double t =
                ((point.X() - a.X()) * (b.X() - a.X()) + (point.Y() - a.Y()) * (b.Y() - a.Y())) /
                (length * length);
            const TqGePnt2d foot(a.X() + t * (b.X() - a.X()), a.Y() + t * (b.Y() - a.Y()));
            if (t >= -kCatchPointTolerance && t <= 1.0 + kCatchPointTolerance &&
                foot.Distance(point) <= kCatchPointTolerance) {
                // The slack lets t fall just outside 0 to 1; clamping keeps the position within
                // this segment. The first matching segment wins, so the outline's starting point
                // gives 0 and not the perimeter.
                along = start + std::clamp(t, 0.0, 1.0) * length;
                return true;
            }
        }
        start += length;
    }
    return false;
}

// Whether a corner of the outline lies strictly between two positions
// (going forwards from `from`, round the end when to < from).
bool TurnsCornerBetween(const TqArrayOfGePnt2d& outline, double from, double to, double perimeter) {
    double at = 0.0;
    for (int i = 1; i < outline.Length(); ++i) {
        at += outline[i - 1].Distance(outline[i]);
        // The corner ending segment i - 1 (the last one is the first point).
        const double corner = i == outline.Length() - 1 ? 0.0 : at;
        // On a square of side 10 (perimeter 40), going from 35 to 5 spans 5 + 40 - 35 = 10. The
        // corner at 0 has offset -35 + 40 = 5, which is inside that span, so the stretch turns a
        // corner. From 14 to 16 no corner offset falls below 2.
        const double span = to >= from ? to - from : to + perimeter - from;
        double offset = corner - from;
        if (offset < 0.0) {
            offset += perimeter;
        }
        // A cut lying on a corner itself does not count as turning it, hence the tolerance at both
        // ends.
        if (offset > kCatchPointTolerance && offset < span - kCatchPointTolerance) {
            return true;
        }
    }
    return false;
}

}  // namespace

int FeatureAroundCatcher::AroundCatcherFeature(const Draw2dDocument* document,
                                               const Draw2dView* view,
                                               const TqArrayOfGePnt2d& worldPolygon) {
    // Emptied before the checks, so a return of 0 leaves no results of an earlier run behind.
    m_deleted.clear();
    m_result.RemoveAllFeatures();
    // A closed triangle already holds four points, as the first is repeated.
    if (document == nullptr || view == nullptr || worldPolygon.Length() < 4) {
        return 0;
    }
    const DrawingFeatureBase* drawing = document->GetActiveDrawingFeature();
    if (drawing == nullptr) {
        return 0;
    }
    // The drawing's own coordinates, as its records hold them.
    const PartDrawingLayout* layout = view->GetActiveLayout();
    // A copy, because the conversion below changes the points in place. Without a layout they are
    // used as given.
    TqArrayOfGePnt2d outline = worldPolygon;
    TqGeBndBox2d box;
    for (int i = 0; i < outline.Length(); ++i) {
        if (layout != nullptr) {
            layout->ConvertPointWorldToLocal(outline.ChangeAt(i));
        }
        box.Add(outline[i]);
    }
    double perimeter = 0.0;
    for (int i = 1; i < outline.Length(); ++i) {
        perimeter += outline[i - 1].Distance(outline[i]);
    }

    std::vector<OutlineCut> cuts;
    for (RecordId id = document->GetNextFeatureRecordID(drawing->GetDrawingID(), -1, 0);
         id != kNoRecord; id = document->GetNextFeatureRecordID(drawing->GetDrawingID(), id, 0)) {
        const Feature2dBase* feature = document->GetFeature(id);
        if (feature == nullptr ||
            (feature->GetFeatureType() != kFeatureLine &&
             feature->GetFeatureType() != kFeaturePolyline) ||
            document->IsFeatureEditable(id) == 0) {
            continue;
        }
        TqGeBndBox2d own;
        // The box test comes before the costlier conversion and trimming.
        if (!feature->GetBox(own) || TqGeometryTool::GetOverlapBox(own, box) == 1) {
            continue;
        }
        const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(feature);
        if (curve == nullptr) {
            continue;
        }
        TqArrayOfGeEntity2d inside;
        TqArrayOfGeEntity2d outside;
        // Only a result of 2 goes on to be cut; after any other the feature stays as it is.
        if (TqGeometryTool::TrimCurve(*curve, outline, inside, outside) != 2) {
            continue;
        }
        // Pieces are held here until all of them have converted. If one fails, the feature is left
        // whole: it is neither listed as deleted nor partly replaced.
        std::vector<std::unique_ptr<Feature2dBase>> pieces;
        bool converted = true;
        for (int i = 0; i < outside.Length() && converted; ++i) {
            std::unique_ptr<Feature2dBase> piece =
                ConvertGeom2dToFeature::Convert(*outside.GetAt(i));
            converted = piece != nullptr;
            if (piece != nullptr) {
                piece->CopyBase(feature);
                piece->CopyAttribute(feature);
                pieces.push_back(std::move(piece));
            }
        }
        if (!converted) {
            continue;
        }
        for (int i = 0; i < inside.Length(); ++i) {
            const auto* piece = dynamic_cast<const TqGeCurveEnt2d*>(inside.GetAt(i));
            if (piece == nullptr) {
                continue;
            }
            // An end of the feature that lies inside the polygon is an end of an inside piece too,
            // but it is not on the outline, so OutlinePosition drops it.
            for (const TqGePnt2d& end : {piece->StartPoint(), piece->EndPoint()}) {
                OutlineCut cut;
                cut.point = end;
                cut.id = id;
                if (OutlinePosition(outline, end, cut.along)) {
                    cuts.push_back(cut);
                }
            }
        }
        m_deleted.push_back(id);
        for (std::unique_ptr<Feature2dBase>& piece : pieces) {
            m_result.AddFeature(std::move(piece));
        }
    }

    // Join neighbouring cuts along the outline where it runs straight
    // between them.
    std::sort(cuts.begin(), cuts.end(),
              [](const OutlineCut& a, const OutlineCut& b) { return a.along < b.along; });
    const std::size_t n = cuts.size();
    // Two lines at y = 4 and y = 6 through a square from (0,0) to (10,10) give cuts at 14, 16, 34
    // and 36. The pairs 14-16 and 34-36 are joined; 16-34 and 36-14 turn corners and are not. A
    // single cut has no partner, hence n >= 2.
    for (std::size_t i = 0; n >= 2 && i < n; ++i) {
        const OutlineCut& from = cuts[i];
        // The modulo pairs the last cut with the first, across the outline's starting point.
        const OutlineCut& to = cuts[(i + 1) % n];
        // Features crossing the outline at the same point give equal cuts, which need no line
        // between them.
        if (from.point.IsEqual(to.point, kCatchPointTolerance) ||
            TurnsCornerBetween(outline, from.along, to.along, perimeter)) {
            continue;
        }
        auto jamb = std::make_unique<Line2dFeature>();
        if (jamb->SetPoint(from.point, to.point) == 0) {
            continue;
        }
        // The joining line takes its base values from the feature of the earlier cut; the id still
        // resolves because the document has not been changed.
        jamb->CopyBase(document->GetFeature(from.id));
        m_result.AddFeature(std::move(jamb));
    }
    return 1;
}
