// Curve collection: the view's line-like features as simple pieces.

#include "core/tqge/TqGe.h"
#include "geomtool/RgnSearch.h"
#include "geomtool/RgnSearchCurves.h"

#include "core/tqconvoc/TqOcConv.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/tqge/TqGeLineSeg2d.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/view/Draw2dView.h"

#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <IntRes2d_IntersectionPoint.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using TqGe::kPi;
// Piece boxes carry this gap, so boxes of pieces that touch overlap.
constexpr double kBoxGap = 2e-7;
// The spatial query looks a little wider than the pieces' gaps reach.
constexpr double kQueryMargin = 1e-6;

// Gate used twice: CollectFeature asks before converting a feature, and MakeCurvePieces asks in
// its default case. A kind listed here without a case of its own in MakeCurvePieces is converted
// whole into a single, unsplit piece.
bool IsLineLikeKind(int kind) {
    switch (kind) {
        case kFeatureLine:
        case kFeaturePolyline:
        case kFeatureCircle:
        case kFeatureArc:
        case kFeatureEllipse:
        case kFeatureEllipseArc:
        case kFeatureBSplineCurve:
        case kFeatureInfiniteLine:
        case kFeatureSemiInfiniteLine:
            return true;
        default:
            return false;
    }
}

Handle(Geom2d_Curve) ToOcCurve(const TqGeCurveEnt2d& curve) {
    return TqOcConv::ConvertToOcCurve(curve);
}

// A B-spline cut at its self-crossings; closed pieces halved.
void SplitSpline(const Handle(Geom2d_Curve) & curve, std::vector<Handle(Geom2d_Curve)>& pieces) {
    const double tp = RgnSearch::kParameterTolerance;
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    std::vector<Handle(Geom2d_Curve)> cut;
    // Given a single curve, the intersector looks for that curve's crossings with itself; 1e-9 is
    // the tolerance.
    Geom2dAPI_InterCurveCurve self(curve, 1e-9);
    if (self.NbPoints() == 0) {
        cut.push_back(curve);
    } else {
        std::vector<double> parameters;
        for (int i = 1; i <= self.NbPoints(); ++i) {
            const IntRes2d_IntersectionPoint& point = self.Intersector().Point(i);
            parameters.push_back(point.ParamOnFirst());
            parameters.push_back(point.ParamOnSecond());
        }
        std::sort(parameters.begin(), parameters.end());
        // The curve's own ends join the list unless a crossing already sits there. Without them
        // the stretches before the first and after the last crossing would be lost.
        if (parameters.front() - first > tp) {
            parameters.insert(parameters.begin(), first);
        }
        if (last - parameters.back() > tp) {
            parameters.push_back(last);
        }
        for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
            const double u = parameters[i];
            const double v = parameters[i + 1];
            // Several branches through one point give equal parameters. Those empty intervals are
            // skipped, because a trimmed curve cannot have equal ends.
            if (v - u <= tp) {
                continue;
            }
            // The interval is the whole curve when the only crossing found is the closed spline
            // meeting itself at its ends, so a copy does and no trim is needed.
            if (std::abs(u - first) <= tp && std::abs(v - last) <= tp) {
                cut.push_back(rgnsearch::CopyCurve(curve));
            } else {
                cut.push_back(rgnsearch::Trim(curve, u, v));
            }
        }
    }
    for (const Handle(Geom2d_Curve) & piece : cut) {
        if (RgnSearch::IsClosedCurve(piece) != 0) {
            const double a = piece->FirstParameter();
            const double b = piece->LastParameter();
            // A closed piece starts and ends at the same point. Halving gives both parts distinct
            // ends, which the tracer needs since it tells a piece's start from its end by
            // distance.
            const double middle = (a + b) * 0.5;
            pieces.push_back(rgnsearch::Trim(piece, a, middle));
            pieces.push_back(rgnsearch::Trim(piece, middle, b));
        } else {
            pieces.push_back(piece);
        }
    }
}

}  // namespace

// Only remembers where to look. No piece is built here; GetCurvesNear builds them on demand during
// the search. Positions handed out earlier become invalid.
void RgnSearch::CollectCurves(const Draw2dView* view, int selectionDisplayStateMode) {
    ClearCurves();
    m_view = view;
    m_mode = selectionDisplayStateMode;
}

// Both containers must be emptied together, since m_collected holds index ranges into m_curves.
void RgnSearch::ClearCurves() {
    m_curves.clear();
    m_collected.clear();
}

// Returns the positions in m_curves of the pieces of every feature the selector picks for the box,
// converting a feature the first time it is met. A whole feature is returned even if only one of
// its pieces is near, so callers still compare piece boxes. The call may lengthen m_curves, but
// existing positions stay valid because pieces are only appended.
void RgnSearch::GetCurvesNear(const TqGeBndBox2d& box, std::vector<Position>& positions) {
    positions.clear();
    if (m_view == nullptr || m_view->GetDrawDocument() == nullptr || box.IsVoid()) {
        return;
    }
    const Clock::time_point started = Clock::now();
    TqGeBndBox2d area = box;
    area.Enlarge(area.GetGap() + kQueryMargin);
    FeatureSelector selector(m_view->GetDrawDocument());
    selector.SetDisplayStateSelectable(m_mode);
    selector.PickByBox(*m_view, area);
    for (const FeatureLayout& object : selector.GetAllSelectedObjects()) {
        const FeatureKey key{object.GetRecordID(), object.GetLayoutID()};
        auto found = m_collected.find(key);
        // A feature that yields no piece is remembered too, with count 0, so it is not converted
        // again on the next query.
        if (found == m_collected.end()) {
            // The first position is read before CollectFeature appends. With 12 pieces already in
            // the list and a circle adding two, the range is first 12, count 2, giving positions
            // 12 and 13.
            const Position first = GetCurveCount();
            CollectFeature(key.recordId, key.layoutId);
            found = m_collected.emplace(key, PieceRange{first, GetCurveCount() - first}).first;
        }
        for (int i = 0; i < found->second.count; ++i) {
            positions.push_back(found->second.first + i);
        }
    }
    // Ascending positions make the result independent of the selector's order; the stable sorts
    // further on fall back on this order for ties.
    std::sort(positions.begin(), positions.end());
    // Collection time is kept apart so that RunSearch can subtract it from the phase that
    // triggered it.
    m_times.collection += Clock::now() - started;
}

// Brings one feature into world coordinates, splits it and appends the pieces. A missing feature,
// a kind that is not line-like or a failed conversion adds nothing, while record id 0 throws,
// which Search turns into a result of 0.
void RgnSearch::CollectFeature(RecordId recordId, RecordId layoutId) {
    if (recordId == 0) {
        throw std::out_of_range("record id 0");
    }
    const Feature2dBase* feature =
        m_document != nullptr ? m_document->GetFeature(recordId) : nullptr;
    if (feature == nullptr || !IsLineLikeKind(feature->GetFeatureType())) {
        return;
    }
    const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(recordId);
    const std::unique_ptr<Feature2dBase> world = m_view->ConvertFeatureLocalToWorld(
        drawing, m_view->GetPartLayoutByID(layoutId), *feature, 0);
    if (world == nullptr) {
        return;
    }
    for (const Handle(Geom2d_Curve) & piece : MakeCurvePieces(*world)) {
        AppendPiece(recordId, layoutId, piece);
    }
}

void RgnSearch::AppendPiece(RecordId recordId, RecordId layoutId,
                            const Handle(Geom2d_Curve) & curve) {
    if (curve.IsNull()) {
        return;
    }
    auto info = std::make_unique<CurveInfo>();
    info->recordId = recordId;
    info->layoutId = layoutId;
    info->curve = curve;
    GetCurveBox(info->box, curve);
    // Taken before the push, so the stored position equals the piece's index in m_curves.
    info->position = GetCurveCount();
    m_curves.push_back(std::move(info));
}

// Circles, ellipses and closed splines are cut so that their pieces have two distinct ends.
// BuildRegion later joins arcs that belong together. Null curves from failed conversions are
// removed at the end, so callers get usable handles only.
std::vector<Handle(Geom2d_Curve)> RgnSearch::MakeCurvePieces(const Feature2dBase& world) {
    std::vector<Handle(Geom2d_Curve)> pieces;
    switch (world.GetFeatureType()) {
        case kFeaturePolyline: {
            // A closed polyline repeats its first vertex; no closing segment is added.
            const TqArrayOfGePnt2d& points =
                static_cast<const Polyline2dFeature&>(world).GetPointArray();
            // Four vertices give three segments; none or one gives no piece.
            for (int i = 1; i < points.Length(); ++i) {
                pieces.push_back(ToOcCurve(TqGeLineSeg2d(points[i - 1], points[i])));
            }
            break;
        }
        case kFeatureCircle: {
            const auto& circle = static_cast<const Circle2dFeature&>(world);
            TqGeArc2d half(circle.GetCenterPoint(), circle.GetRadius(), 0.0, kPi, 1);
            pieces.push_back(ToOcCurve(half));
            half.SetAngle(kPi, 2.0 * kPi);
            pieces.push_back(ToOcCurve(half));
            break;
        }
        case kFeatureEllipse: {
            const auto& ellipse = static_cast<const Ellipse2dFeature&>(world);
            // The feature's angle is in degrees, while the axis is a vector as long as the major
            // radius. With 90 degrees and a major radius of 2 the axis is (0, 2), up to rounding.
            const double angle = ellipse.GetAngle() * kPi / 180.0;
            const double major = ellipse.GetMajorRadius();
            const TqGeVec2d axis(major * std::cos(angle), major * std::sin(angle));
            TqGeEllipseArc2d half(ellipse.GetCenterPoint(), axis, major, ellipse.GetMinorRadius(),
                                  0.0, kPi, 1);
            pieces.push_back(ToOcCurve(half));
            half.SetAngle(kPi, 2.0 * kPi);
            pieces.push_back(ToOcCurve(half));
            break;
        }
        case kFeatureBSplineCurve: {
            const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(&world);
            if (entity != nullptr) {
                const Handle(Geom2d_Curve) curve = TqOcConv::ConvertToOcCurve(*entity);
                if (!curve.IsNull()) {
                    SplitSpline(curve, pieces);
                }
            }
            break;
        }
        default: {
            if (!IsLineLikeKind(world.GetFeatureType())) {
                break;
            }
            const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(&world);
            if (entity != nullptr) {
                pieces.push_back(TqOcConv::ConvertToOcCurve(*entity));
            }
            break;
        }
    }
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const Handle(Geom2d_Curve) & c) { return c.IsNull(); }),
                 pieces.end());
    return pieces;
}

// The box stays void for a null curve or when no bounds are found. The bounds are computed with
// tolerance 0, so the gap set at the end is the only widening. It also gives the flat box of an
// axis-parallel line some thickness. An infinite line gets a box that is open along its direction,
// which FindNearCurves uses for its rays.
void RgnSearch::GetCurveBox(TqGeBndBox2d& box, const Handle(Geom2d_Curve) & curve) {
    box.SetVoid();
    if (curve.IsNull()) {
        return;
    }
    Bnd_Box2d bounds;
    BndLib_Add2dCurve::Add(Geom2dAdaptor_Curve(curve), 0.0, bounds);
    if (bounds.IsVoid()) {
        return;
    }
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    bounds.Get(xmin, ymin, xmax, ymax);
    box.Update(xmin, ymin, xmax, ymax);
    box.SetGap(kBoxGap);
}
