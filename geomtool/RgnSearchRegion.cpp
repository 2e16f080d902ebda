// The loop test and the region built from an accepted loop.

#include "geomtool/RgnSearch.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqconvoc/TqOcConv.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"
#include "core/vivoru/view/Draw2dView.h"

#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Geom2dAdaptor_Curve.hxx>

#include <cmath>

namespace {

using TqGe::kPi;
// The loop is sampled so that its chords stay this close to it on screen.
constexpr double kSamplingPixels = 5.0;

double Radians(double degrees) {
    return TqGe::CorrectRadian(degrees * kPi / 180.0);
}

// Features carry degrees, but the tolerance applies to radians, hence the conversion before
// comparing.
bool SameAngle(double degreesA, double degreesB) {
    return std::abs(Radians(degreesA) - Radians(degreesB)) < RgnSearch::kAngleTolerance;
}

bool Near(double a, double b) {
    return std::abs(a - b) <= RgnSearch::kPointTolerance;
}

// e ends where l starts, on one circle or ellipse run the same way.
bool MeetsEndToStart(const ArcSweep& later, const ArcSweep& earlier) {
    return earlier.GetDirection() == later.GetDirection() &&
           SameAngle(earlier.GetEndAngle(), later.GetStartAngle());
}

// Asked only after MeetsEndToStart has held. Arcs 90 to 270 and 270 to 90 then make a full turn,
// since the later one ends at the earlier one's start.
bool ClosesTurn(const ArcSweep& later, const ArcSweep& earlier) {
    return SameAngle(later.GetEndAngle(), earlier.GetStartAngle());
}

}  // namespace

// Samples the loop into a polygon and tests the pick against it. A null view, an empty loop or a
// piece that cannot be sampled counts as not inside, which makes TraceBoundary abandon that loop.
int RgnSearch::IsPointInsideLoop(const Draw2dView* view, const gp_Pnt2d& pickPoint,
                                 const Handle(TColGeom2d_HSequenceOfCurve) & loop) {
    if (view == nullptr || loop.IsNull() || loop->IsEmpty()) {
        return 0;
    }
    // The sampling distance follows the zoom. If a pixel spans 0.1 world units, chords may deviate
    // by 0.5; zooming in makes the polygon finer.
    const double deflection = view->ConvertLengthClientToWorld(kSamplingPixels);
    TqArrayOfGePnt2d polygon;
    for (int i = 1; i <= loop->Length(); ++i) {
        const Handle(Geom2d_Curve)& curve = loop->Value(i);
        const Geom2dAdaptor_Curve adaptor(curve);
        const GCPnts_QuasiUniformDeflection sampler(adaptor, deflection, curve->Continuity());
        if (!sampler.IsDone()) {
            return 0;
        }
        // The sampler counts from 1 and includes both ends of a piece, so the joint between two
        // pieces enters the polygon twice.
        for (int k = 1; k <= sampler.NbPoints(); ++k) {
            polygon.Add(TqOcConv::OcToTqPnt2d(curve->Value(sampler.Parameter(k))));
        }
    }
    const int answer =
        TqGeometryTool::JudgePointInPolygon(polygon, TqOcConv::OcToTqPnt2d(pickPoint));
    // Either sign of 2 counts as inside; other answers do not.
    return answer == 2 || answer == -2 ? 1 : 0;
}

// Converts the loop piece by piece, joining arcs as it goes, and returns null if a piece cannot be
// converted, the region refuses a feature or the connection check fails. Two half circles become
// one circle: the second merges with the first, the first is dropped, and the list ends with a
// single feature.
std::unique_ptr<Region2dFeature> RgnSearch::BuildRegion(const Handle(TColGeom2d_HSequenceOfCurve) &
                                                        loop) {
    if (loop.IsNull() || loop->IsEmpty()) {
        return nullptr;
    }
    Feature2dList features;
    bool converted = true;
    const int count = loop->Length();
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<TqGeEntity2d> entity = TqOcConv::ConvertToTqCurve(loop->Value(i + 1));
        if (entity == nullptr) {
            converted = false;
            break;
        }
        std::unique_ptr<Feature2dBase> feature = ConvertGeom2dToFeature::Convert(*entity);
        if (feature == nullptr) {
            converted = false;
            break;
        }
        // Collection split circles and ellipses; pieces of one that meet
        // become one arc again, across the loop's seam too.
        bool dropLast = false;
        bool dropFirst = false;
        if (i > 0) {
            // The last feature may already be a merged one, so a run of three or more matching
            // arcs collapses into one.
            const int last = features.GetFeatureSize() - 1;
            if (auto merged = MergeArcFeatures(*feature, *features.GetFeature(last))) {
                feature = std::move(merged);
                dropLast = true;
            }
        }
        // The loop may begin in the middle of an arc. For arc, line, arc, where the last arc ends
        // at the first one's start, the two arcs are joined and the list becomes line, arc. At
        // least two stored features are required, otherwise the first would also be the last,
        // which may have just been merged above.
        if (i == count - 1 && features.GetFeatureSize() > 1) {
            if (auto merged = MergeArcFeatures(*features.GetFeature(0), *feature)) {
                feature = std::move(merged);
                dropFirst = true;
            }
        }
        // Removal waits until both merges are done, because they read features still in the list.
        // When both flags are set the list has at least two entries, so different ones go.
        if (dropLast) {
            features.RemoveFeature(features.GetFeatureSize() - 1);
        }
        if (dropFirst) {
            features.RemoveFeature(0);
        }
        features.AddFeature(std::move(feature));
    }
    if (features.IsEmpty()) {
        return nullptr;
    }
    auto region = std::make_unique<Region2dFeature>();
    for (int i = 0; i < features.GetFeatureSize(); ++i) {
        if (region->AddFeature(features.GetFeature(i), 1) == -1) {
            return nullptr;
        }
    }
    // A failed conversion leaves the loop early with a partial list, which is rejected here even
    // if its features connect.
    if (!converted || region->IsValidConnection() == 0) {
        return nullptr;
    }
    return region;
}

// Returns the joined feature, or null when the two must stay separate. The result runs from the
// start of earlier to the end of later, so swapping the arguments changes the answer. Neither
// input is altered.
std::unique_ptr<Feature2dBase> RgnSearch::MergeArcFeatures(const Feature2dBase& later,
                                                           const Feature2dBase& earlier) {
    if (later.GetFeatureType() != earlier.GetFeatureType()) {
        return nullptr;
    }
    if (later.GetFeatureType() == kFeatureArc) {
        const auto& l = static_cast<const Arc2dFeature&>(later);
        const auto& e = static_cast<const Arc2dFeature&>(earlier);
        if (!Near(l.GetRadius(), e.GetRadius()) ||
            l.GetCenterPoint().Distance(e.GetCenterPoint()) > kPointTolerance ||
            !MeetsEndToStart(l, e)) {
            return nullptr;
        }
        // A full turn becomes a circle, because an arc with equal start and end angles could not
        // be told from an empty one.
        if (ClosesTurn(l, e)) {
            return std::make_unique<Circle2dFeature>(e.GetCenterPoint(), e.GetRadius());
        }
        auto arc = std::make_unique<Arc2dFeature>();
        arc->SetCenterPoint(e.GetCenterPoint());
        arc->SetRadius(e.GetRadius());
        arc->SetDirection(e.GetDirection());
        arc->SetAngle(e.GetStartAngle(), l.GetEndAngle());
        return arc;
    }
    if (later.GetFeatureType() == kFeatureEllipseArc) {
        const auto& l = static_cast<const EllipseArc2dFeature&>(later);
        const auto& e = static_cast<const EllipseArc2dFeature&>(earlier);
        // Besides centre and direction, both radii and the tilt must agree, since ellipses of one
        // size and centre can still be turned differently.
        if (!Near(l.GetMajorRadius(), e.GetMajorRadius()) ||
            !Near(l.GetMinorRadius(), e.GetMinorRadius()) ||
            l.GetCenterPoint().Distance(e.GetCenterPoint()) > kPointTolerance ||
            std::abs(Radians(l.GetAngle()) - Radians(e.GetAngle())) > kAngleTolerance ||
            !MeetsEndToStart(l, e)) {
            return nullptr;
        }
        if (ClosesTurn(l, e)) {
            auto ellipse = std::make_unique<Ellipse2dFeature>();
            ellipse->SetCenterPoint(e.GetCenterPoint());
            ellipse->SetRadius(e.GetMajorRadius(), e.GetMinorRadius());
            ellipse->SetAngle(e.GetAngle());
            return ellipse;
        }
        auto arc = std::make_unique<EllipseArc2dFeature>();
        arc->SetCenterPoint(e.GetCenterPoint());
        arc->SetRadius(e.GetMajorRadius(), e.GetMinorRadius());
        arc->SetAngle(e.GetAngle());
        arc->SetDirection(e.GetDirection());
        arc->SetStartEndAngle(e.GetStartAngle(), l.GetEndAngle());
        return arc;
    }
    // Lines, splines and other kinds are not joined.
    return nullptr;
}
