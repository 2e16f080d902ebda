/*
 * Stretches a feature by cloning it, moving those of its defining points that lie in the area, and
 * setting them back on the clone; a setter that refuses the new points makes the result null.
 * StretchMap holds the rule for which points move and how far. Arcs and elliptic arcs cannot be
 * set point by point, so they are refitted from their ends and a middle point. A hatch sends each
 * boundary member back through StretchFeature and builds its regions again. The feature passed in
 * is never changed.
 */
#include "core/vivoru/edit/FeatureStretching.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/TwoPointDimension2dFeature.h"

#include "core/tqge/TqGeGTrsf2d.h"

#include <cmath>
#include <optional>

namespace {

// Moves a point by target minus base when the area holds it. With base (10,10) and target (13,8)
// the shift is (3,-2), so (1,1) becomes (4,-1) if inside and stays (1,1) if not. Only a reference
// to the area is kept, so the map must not outlive it.
class StretchMap {
public:
    StretchMap(const TqArrayOfGePnt2d& area, const TqGePnt2d& base, const TqGePnt2d& target)
        : m_area(area), m_dx(target.X() - base.X()), m_dy(target.Y() - base.Y()) {}

    bool IsInside(const TqGePnt2d& point) const {
        return TqGeometryTool::JudgePointInPolygon(m_area, point) != 0;
    }
    TqGePnt2d Map(const TqGePnt2d& point) const {
        return IsInside(point) ? TqGePnt2d(point.X() + m_dx, point.Y() + m_dy) : point;
    }
    // Keeps the number and order of the points, so the result can replace the original array
    // directly.
    TqArrayOfGePnt2d Map(const TqArrayOfGePnt2d& points) const {
        TqArrayOfGePnt2d mapped;
        for (int i = 0; i < points.Length(); ++i) {
            mapped.Add(Map(points.GetAt(i)));
        }
        return mapped;
    }

private:
    const TqArrayOfGePnt2d& m_area;
    double m_dx;
    double m_dy;
};

// Null when the clone is not of the wanted kind. Ownership is released only after that check, so a
// clone of the wrong kind is still freed by its own pointer.
template <typename Kind>
std::unique_ptr<Kind> CloneAs(const Feature2dBase& feature) {
    std::unique_ptr<Feature2dBase> copy = feature.Clone();
    if (dynamic_cast<Kind*>(copy.get()) == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<Kind>(static_cast<Kind*>(copy.release()));
}

// A dimension measured between two points: they and the value text move
// when the area holds them.
template <typename Kind>
std::unique_ptr<Feature2dBase> StretchTwoPointDimension(const Feature2dBase& feature,
                                                        const StretchMap& map) {
    auto dimension = CloneAs<Kind>(feature);
    // The tests run left to right: the null check protects the setters, and the text point is read
    // from the clone only after its ends have been set.
    if (dimension == nullptr ||
        dimension->SetPoint(map.Map(dimension->GetStartPoint()),
                            map.Map(dimension->GetEndPoint())) == 0 ||
        dimension->SetValueTextPoint(map.Map(dimension->GetValueTextPoint())) == 0) {
        return nullptr;
    }
    return dimension;
}

// The angle halfway along a sweep from start to end in the given direction.
double MiddleAngle(double startDegrees, double endDegrees, int direction) {
    double sweep = endDegrees - startDegrees;
    if (direction == kArcClockwise) {
        // Clockwise sweeps are made negative and brought within one turn. From 10 to 350 the
        // difference is 340, so the sweep is -20 and the middle 0; from 90 to 0 it is -90 and the
        // middle 45.
        sweep = -std::fmod(360.0 - sweep, 360.0);
        // Equal angles mean a full turn, not an empty arc; the other branch does the same by
        // turning 0 into 360.
        if (sweep == 0.0) {
            sweep = -360.0;
        }
    } else if (sweep <= 0.0) {
        // From 350 to 10 the difference is -340, so the sweep becomes 20 and the middle 360. The
        // result may reach or pass 360, which does no harm to a sine or cosine.
        sweep += 360.0;
    }
    return startDegrees + sweep / 2.0;
}

// Rebuilds the arc through its mapped start, middle and end. The middle moves too when the area
// holds it, so an arc with all three points inside is shifted without changing shape.
std::unique_ptr<Feature2dBase> StretchArc(const Arc2dFeature& arc, const StretchMap& map) {
    const double middleAngle =
        MiddleAngle(arc.GetStartAngle(), arc.GetEndAngle(), arc.GetDirection()) * TqGe::kDegToRad;
    const TqGePnt2d& centre = arc.GetCenterPoint();
    const TqGePnt2d middle(centre.X() + arc.GetRadius() * std::cos(middleAngle),
                           centre.Y() + arc.GetRadius() * std::sin(middleAngle));
    std::unique_ptr<Arc2dFeature> stretched = FeatureCreator::CreateArcFeature(
        map.Map(arc.GetStartPoint()), map.Map(middle), map.Map(arc.GetEndPoint()));
    if (stretched == nullptr) {
        return nullptr;
    }
    // The creator returns a new arc that knows only the three points, so base values and
    // attributes are carried over by hand.
    stretched->CopyBase(&arc);
    stretched->CopyAttribute(&arc);
    return stretched;
}

// The affine map that takes the arc's ends where the area moves them and
// keeps its middle: the image of an ellipse is an ellipse, so the arc stays
// an elliptic arc through the moved ends and the kept middle.
std::unique_ptr<Feature2dBase> StretchEllipseArc(const EllipseArc2dFeature& arc,
                                                 const StretchMap& map) {
    const TqGePnt2d start = arc.GetStartPoint();
    const TqGePnt2d end = arc.GetEndPoint();
    const TqGePnt2d middle =
        arc.GetPoint(MiddleAngle(arc.GetStartAngle(), arc.GetEndAngle(), arc.GetDirection()));
    const TqGePnt2d movedStart = map.Map(start);
    const TqGePnt2d movedEnd = map.Map(end);
    // Both ends are taken relative to the middle, u for the start and v for the end. Two
    // independent vectors and their images are enough to fix the linear part of the map.
    const double ux = start.X() - middle.X();
    const double uy = start.Y() - middle.Y();
    const double vx = end.X() - middle.X();
    const double vy = end.Y() - middle.Y();
    // Zero when u and v are parallel. The limit below scales with their squared lengths, so the
    // test does not depend on the size of the drawing, and it must come before the divisions.
    const double determinant = ux * vy - vx * uy;
    // Ends and middle on one line: a whole-ellipse sweep, no map to fit.
    if (std::abs(determinant) <= 1e-12 * (ux * ux + uy * uy + vx * vx + vy * vy)) {
        return nullptr;
    }
    const double mux = movedStart.X() - middle.X();
    const double muy = movedStart.Y() - middle.Y();
    const double mvx = movedEnd.X() - middle.X();
    const double mvy = movedEnd.Y() - middle.Y();
    // Solves A u = mu and A v = mv by inverting the matrix with columns u and v. With u (2,0), v
    // (0,1) and the start moved by (1,0), mu is (3,0) and the determinant 2: a11 is 1.5, a22 is 1
    // and the other two are 0.
    const double a11 = (mux * vy - mvx * uy) / determinant;
    const double a12 = (mvx * ux - mux * vx) / determinant;
    const double a21 = (muy * vy - mvy * uy) / determinant;
    const double a22 = (mvy * ux - muy * vx) / determinant;
    // The offset is the middle minus A times the middle, which pins the middle in place.
    // Continuing the example with the middle at (4,0), the x offset is 4 - 6 = -2, and the start
    // (6,0) goes to 9 - 2 = 7.
    const TqGeGTrsf2d fit(a11, a12, middle.X() - a11 * middle.X() - a12 * middle.Y(), a21, a22,
                          middle.Y() - a21 * middle.X() - a22 * middle.Y());
    auto stretched = CloneAs<EllipseArc2dFeature>(arc);
    if (stretched == nullptr || !stretched->Transform(fit)) {
        return nullptr;
    }
    return stretched;
}

// A boundary with each member stretched; a member of a kind that does not
// stretch moves when it lies wholly in the area and stays otherwise. Null
// when a member's stretch fails.
std::optional<Region2dFeature> StretchRegion(const Region2dFeature& region,
                                             const TqArrayOfGePnt2d& area, const TqGePnt2d& base,
                                             const TqGePnt2d& target) {
    // Copied and then emptied, so that whatever else the region holds is kept while its members
    // are added again in their old order.
    Region2dFeature stretched = region;
    stretched.RemoveAllFeatures();
    for (int i = 0; i < region.GetFeatureCount(); ++i) {
        const Feature2dBase* member = region.GetFeature(i);
        std::unique_ptr<Feature2dBase> moved =
            FeatureStretching::StretchFeature(*member, area, base, target);
        // A null can mean a kind that does not stretch or a stretch that failed. These four kinds
        // do stretch, so for them it is a failure; any other kind, including an elliptic arc that
        // could not be fitted, goes on to be moved whole or left alone.
        if (moved == nullptr && (member->GetFeatureType() == kFeatureLine ||
                                 member->GetFeatureType() == kFeaturePolyline ||
                                 member->GetFeatureType() == kFeatureArc ||
                                 member->GetFeatureType() == kFeatureBSplineCurve)) {
            return std::nullopt;
        }
        if (moved == nullptr) {
            moved = member->Clone();
            TqArrayOfGePnt2d points;
            member->GetFeaturePoints(points);
            // A member that reports no points counts as outside and stays where it is. The loop
            // ends at the first point outside the area.
            bool inside = points.Length() > 0;
            for (int k = 0; k < points.Length() && inside; ++k) {
                inside = TqGeometryTool::JudgePointInPolygon(area, points.GetAt(k)) != 0;
            }
            if (inside) {
                TqGeGTrsf2d move;
                move.SetTranslation(base, target);
                if (!moved->Transform(move)) {
                    return std::nullopt;
                }
            }
        }
        stretched.AddFeature(std::move(moved));
    }
    return stretched;
}

// All or nothing: one region that cannot be stretched or is not accepted makes the whole hatch
// null.
std::unique_ptr<Feature2dBase> StretchHatch(const Hatch2dFeature& hatch,
                                            const TqArrayOfGePnt2d& area, const TqGePnt2d& base,
                                            const TqGePnt2d& target) {
    auto stretched = CloneAs<Hatch2dFeature>(hatch);
    const Region2dFeature* outer = hatch.GetOuterRegion();
    if (stretched == nullptr || outer == nullptr) {
        return nullptr;
    }
    std::optional<Region2dFeature> newOuter = StretchRegion(*outer, area, base, target);
    if (!newOuter.has_value() || stretched->SetOuterRegion(*newOuter) == 0) {
        return nullptr;
    }
    // The clone still has the old islands; without this they would remain beside the stretched
    // ones.
    stretched->RemoveAllInnerRegions();
    for (int i = 0; i < hatch.GetInnerRegionCount(); ++i) {
        std::optional<Region2dFeature> inner =
            StretchRegion(*hatch.GetInnerRegion(i), area, base, target);
        if (!inner.has_value() || stretched->AddInnerRegions(*inner) == 0) {
            return nullptr;
        }
    }
    return stretched;
}

}  // namespace

// The new feature belongs to the caller. The type code picks the branch, and where a branch uses
// CloneAs the class is checked again before any setter is called.
std::unique_ptr<Feature2dBase> FeatureStretching::StretchFeature(const Feature2dBase& feature,
                                                                 const TqArrayOfGePnt2d& area,
                                                                 const TqGePnt2d& base,
                                                                 const TqGePnt2d& target) {
    const StretchMap map(area, base, target);
    switch (feature.GetFeatureType()) {
        case kFeatureLine: {
            auto line = CloneAs<Line2dFeature>(feature);
            if (line == nullptr ||
                line->SetPoint(map.Map(line->GetStartPoint()), map.Map(line->GetEndPoint())) == 0) {
                return nullptr;
            }
            return line;
        }
        case kFeaturePolyline: {
            auto polyline = CloneAs<Polyline2dFeature>(feature);
            if (polyline == nullptr ||
                polyline->SetPointArray(map.Map(polyline->GetPointArray())) == 0) {
                return nullptr;
            }
            return polyline;
        }
        case kFeatureBSplineCurve: {
            auto spline = CloneAs<BSplineCurve2dFeature>(feature);
            if (spline == nullptr || spline->SetPointArray(map.Map(spline->GetPointArray())) == 0) {
                return nullptr;
            }
            return spline;
        }
        case kFeatureSemiInfiniteLine: {
            auto ray = CloneAs<SemiInfiniteLine2dFeature>(feature);
            // Only the start point is mapped; everything else about the ray stays as cloned.
            if (ray == nullptr || ray->SetPoint(map.Map(ray->GetPoint())) == 0) {
                return nullptr;
            }
            return ray;
        }
        case kFeatureArc:
            return StretchArc(static_cast<const Arc2dFeature&>(feature), map);
        case kFeatureEllipseArc:
            return StretchEllipseArc(static_cast<const EllipseArc2dFeature&>(feature), map);
        case kFeatureLead: {
            auto lead = CloneAs<Lead2dFeature>(feature);
            // The text point is tested on its own, so the text can stay put while points of the
            // lead move, and the other way round.
            if (lead == nullptr || lead->SetPointArray(map.Map(lead->GetPointArray())) == 0 ||
                lead->SetTextPoint(map.Map(lead->GetTextPoint())) == 0) {
                return nullptr;
            }
            return lead;
        }
        case kFeatureBalloon: {
            auto balloon = CloneAs<Balloon2dFeature>(feature);
            if (balloon == nullptr ||
                balloon->SetLeadPointArray(map.Map(balloon->GetLeadPointArray())) == 0) {
                return nullptr;
            }
            return balloon;
        }
        // Linear and parallel dimensions share one class, as do radius and diameter dimensions, so
        // two instances of the template cover four kinds.
        case kFeatureLinearDimension:
        case kFeatureParallelDimension:
            return StretchTwoPointDimension<LinearDimension2dFeature>(feature, map);
        case kFeatureRadiusDimension:
        case kFeatureDiameterDimension:
            return StretchTwoPointDimension<TwoPointDimension2dFeature>(feature, map);
        case kFeatureHatch:
            // Takes the area and the two points instead of the map, because StretchRegion calls
            // StretchFeature again for each member and that builds its own map.
            return StretchHatch(static_cast<const Hatch2dFeature&>(feature), area, base, target);
        case kFeatureImage: {
            auto image = CloneAs<Image2dFeature>(feature);
            // The image has a single mapped point, its placement, so it moves as a whole or not at
            // all.
            if (image == nullptr || image->SetPoint(map.Map(image->GetPoint())) == 0) {
                return nullptr;
            }
            return image;
        }
        // Null tells the caller that this kind does not stretch; StretchRegion relies on it to try
        // a plain move instead.
        default:
            return nullptr;
    }
}
