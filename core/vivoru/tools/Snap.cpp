/*
 * Finds the point that a cursor position snaps to among fed curves, loose points and virtual
 * curves such as extensions or an angular direction. Features and points are added first, along
 * with the optional origin; UpdateSnapPoint then gathers candidates within the aperture from three
 * collectors, picks the best by rank, distance and kind, and stores it in the result members.
 * BuildResultCurves finally derives helper lines from the winner, which can feed a later search as
 * virtual curves. The mask of snap kinds is shared by all these steps: it decides what is
 * collected and which helper lines are made.
 */
#include "core/vivoru/tools/Snap.h"

#include "core/tqconvoc/TqCurveParam.h"
#include "core/tqconvoc/TqInterCurveCurve2d.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/tqge/TqGeLine2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/tqge/TqGeRay2d.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
using TqGe::kPi;
// Candidates closer than this in distance are a tie (the lower bit wins).
constexpr double kTie = 1e-9;
// The callback is asked after this many pieces of work.
constexpr int kCheckEvery = 16;

// Rank is compared before distance, so a lower rank wins even when it is farther from the cursor:
// an end point 5 away beats a nearest point 1 away, as long as both are within the aperture.
enum Rank : int {
    kRankPoint = 0,
    kRankVirtualCrossing = 1,
    kRankVirtualCurve = 2,
    kRankNearest = 3,
};

bool IsFinite(double value) {
    return std::isfinite(value);
}

TqGeDir2d DirectionAt(double degrees) {
    const double radians = degrees * kRadiansPerDegree;
    return TqGeDir2d(std::cos(radians), std::sin(radians));
}

// Whether a parameter of the basis curve lies on a trimmed arc.
bool OnArc(const TqGeCurveEnt2d& arc, double parameter) {
    // The parameter is fitted to the arc before the comparison, and the slack of 1e-12 keeps a
    // quadrant that falls exactly on an arc's end from being lost to rounding.
    const double adjusted = TqCurveParam::AdjustParameter(arc, parameter);
    return adjusted >= arc.FirstParameter() - 1e-12 && adjusted <= arc.LastParameter() + 1e-12;
}

}  // namespace

// Owns one fed curve. Candidates refer to it by its index in m_curves, so the order of that list
// must not change during a search.
struct Snap::Curve {
    std::unique_ptr<TqGeCurveEnt2d> curve;
};

// One possible snap. kind is a set of bits, since a crossing of two virtual curves carries the
// kinds of both; it is 0 for a point that lies on the angular direction alone, which angular then
// marks. sources holds borrowed pointers that are copied only for the winner.
struct Snap::Candidate {
    TqGePnt2d point;
    std::uint32_t kind = 0;
    int rank = kRankPoint;
    double distance = 0.0;
    bool angular = false;
    double angle = 0.0;
    // The fed curve the point lies on, and its parameter there (end points).
    int curve = -1;
    double parameter = 0.0;
    // The virtual curves the point lies on.
    std::vector<const TqGeEntity2d*> sources;
};

Snap::Snap() = default;

// Defined here, where Curve is a complete type, because destroying the owned curves needs its
// definition.
Snap::~Snap() = default;

// Sorts a feature into one of two stores: a marker or a feature without geometry adds
// characteristic points, and a usable curve goes to m_curves.
void Snap::AddFeature(const Feature2dBase& feature) {
    if (feature.GetFeatureType() == kFeaturePointMarker) {
        m_characteristic.push_back(static_cast<const PointMarker2dFeature&>(feature).GetPoint());
        return;
    }
    std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(&feature);
    if (entity == nullptr) {
        // No curve (texts, arrow heads, annotations fed as members): their
        // characteristic points.
        TqArrayOfGePnt2d points;
        feature.GetFeaturePoints(points);
        AddTextFeature(points);
        return;
    }
    // Geometry that is no curve, or that failed to build, adds nothing at all; the characteristic
    // points are not used as a fallback here.
    if (!entity->IsCurveEntity() || !entity->IsDone()) {
        return;
    }
    auto curve = std::make_unique<Curve>();
    // The downcast relies on the IsCurveEntity check above. release hands over ownership, so the
    // entity is deleted once, by the new Curve.
    curve->curve.reset(static_cast<TqGeCurveEnt2d*>(entity.release()));
    m_curves.push_back(std::move(curve));
}

void Snap::AddTextFeature(const TqArrayOfGePnt2d& points) {
    m_characteristic.insert(m_characteristic.end(), points.begin(), points.end());
}

void Snap::AddImageFeature(const TqArrayOfGePnt2d& points) {
    AddTextFeature(points);
}

// Stores points of kind 2 only and returns 0 for others. The search offers them as end points
// without a curve, so they never produce extension or perpendicular lines.
int Snap::AddPoint(int kind, const TqGePnt2d& point) {
    if (kind != 2) {
        return 0;
    }
    m_remembered.push_back(point);
    return 1;
}

// The angle, in degrees, turns the horizontal and vertical result lines and is the zero direction
// of angular snapping. An angle that is not finite counts as 0.
void Snap::SetSnapOrigin(const TqGePnt2d& base, double angle) {
    m_hasOrigin = true;
    m_origin = base;
    m_originAngle = IsFinite(angle) ? angle : 0.0;
}

// Runs at the start of each search, so that a search that finds nothing leaves no point or helper
// curves from the one before.
void Snap::ClearResult() {
    m_resultKind = 0;
    m_resultAngular = false;
    m_resultAngle = 0.0;
    m_resultPoint = TqGePnt2d();
    m_resultHorzVert.DeleteAllEntities();
    m_resultExtended.DeleteAllEntities();
    m_resultPerpendicular.DeleteAllEntities();
    m_sourceCurves.DeleteAllEntities();
}

// Collects the candidates of the best rank. False means only that the callback asked to stop;
// finding nothing still returns true.
bool Snap::CollectPointKinds(const TqGePnt2d& point, double aperture, std::vector<Candidate>& out,
                             const ContinueCallback& keepGoing) const {
    // The single gate for this method: a point passes when its kind is in the mask, its
    // coordinates are finite and it lies within the aperture, limit included.
    const auto offer = [&](const TqGePnt2d& at, std::uint32_t kind, int curve, double parameter) {
        if ((m_mask & kind) == 0 || !IsFinite(at.X()) || !IsFinite(at.Y())) {
            return;
        }
        const double distance = at.Distance(point);
        if (distance <= aperture) {
            Candidate candidate;
            candidate.point = at;
            candidate.kind = kind;
            candidate.distance = distance;
            candidate.curve = curve;
            candidate.parameter = parameter;
            out.push_back(std::move(candidate));
        }
    };
    for (const TqGePnt2d& remembered : m_remembered) {
        offer(remembered, kEndPoint, -1, 0.0);
    }
    for (const TqGePnt2d& at : m_characteristic) {
        offer(at, kCharacteristic, -1, 0.0);
    }
    for (int index = 0; index < static_cast<int>(m_curves.size()); ++index) {
        if (!keepGoing()) {
            return false;
        }
        const TqGeCurveEnt2d& curve = *m_curves[static_cast<std::size_t>(index)]->curve;
        const int type = curve.GetEntityType();
        const double first = curve.FirstParameter();
        const double last = curve.LastParameter();
        // End points and vertices.
        if (type == kTqGePolyline) {
            const TqArrayOfGePnt2d& vertices = static_cast<const TqGePolyline2d&>(curve).GetPoints();
            // Length run so far, used as the parameter on the polyline. Vertices (0,0), (4,0),
            // (4,2) give end points at 0, 4 and 6 and mid points at 2 and 5.
            double along = 0.0;
            for (int i = 0; i < vertices.Length(); ++i) {
                if (i > 0) {
                    const double length = vertices[i - 1].Distance(vertices[i]);
                    offer(TqGePnt2d((vertices[i - 1].X() + vertices[i].X()) / 2.0,
                                    (vertices[i - 1].Y() + vertices[i].Y()) / 2.0),
                          kMidPoint, index, along + length / 2.0);
                    along += length;
                }
                offer(vertices[i], kEndPoint, index, along);
            }
        } else if (type == kTqGeRay) {
            offer(curve.StartPoint(), kEndPoint, index, first);
        } else if (curve.IsBounded() && !curve.IsClosed()) {
            offer(curve.StartPoint(), kEndPoint, index, first);
            offer(curve.EndPoint(), kEndPoint, index, last);
        }
        // Mid points of the other bounded open curves, halfway along.
        if (type != kTqGePolyline && curve.IsBounded() && !curve.IsClosed()) {
            double parameter = 0.0;
            TqGePnt2d middle;
            // On segments and circular arcs the middle parameter is also the middle of the length.
            // Elsewhere equal parameter steps need not cover equal lengths, so half the length is
            // measured from the start.
            if (type == kTqGeLineSeg || type == kTqGeArc) {
                parameter = (first + last) / 2.0;
                middle = curve.Value(parameter);
                offer(middle, kMidPoint, index, parameter);
            } else if (TqCurveParam::GetLengthParameter(curve, TqCurveParam::GetCurveLength(curve) / 2.0,
                                                        first, parameter, middle) != 0) {
                offer(middle, kMidPoint, index, parameter);
            }
        }
        // Centres and quadrants of circles and ellipses.
        if (type == kTqGeCircle || type == kTqGeArc || type == kTqGeEllipse || type == kTqGeEllipseArc) {
            const std::unique_ptr<TqGeCurveEnt2d> basis = curve.GetBasisCurve();
            const TqGePnt2d centre = type == kTqGeCircle || type == kTqGeArc
                                         ? static_cast<const TqGeCircle2d&>(*basis).GetCenter()
                                         : static_cast<const TqGeEllipse2d&>(*basis).GetCenter();
            // An arc offers its centre however short it is. The parameter 0.0 is a filler, since
            // only end points have theirs read later.
            offer(centre, kCenter, index, 0.0);
            if ((m_mask & kQuadrant) != 0) {
                // Quadrants lie at the axis ends of the basis curve's own
                // frame; for a circle that frame is the world's.
                for (int quarter = 0; quarter < 4; ++quarter) {
                    const double parameter = quarter * kPi / 2.0;
                    if (type == kTqGeArc || type == kTqGeEllipseArc) {
                        // A trimmed arc keeps just the quadrants it covers: one running from 0 to
                        // 2 radians has those at 0 and 1.571, not those at 3.142 and 4.712.
                        if (!OnArc(curve, parameter)) {
                            continue;
                        }
                    }
                    offer(basis->Value(parameter), kQuadrant, index, parameter);
                }
            }
        }
        // Division points, equally spaced along the curve.
        if ((m_mask & kDivision) != 0 && m_divisions >= 2 && curve.IsBounded()) {
            const double length = TqCurveParam::GetCurveLength(curve);
            // An open curve leaves out its ends: length 8 in 4 divisions gives points at 2, 4 and
            // 6. A closed curve also needs its start as a division point, hence 0.
            const int from = curve.IsClosed() ? 0 : 1;
            for (int i = from; i < m_divisions && length > 0.0; ++i) {
                double parameter = 0.0;
                TqGePnt2d at;
                if (TqCurveParam::GetLengthParameter(curve, length * i / m_divisions, first, parameter,
                                                     at) != 0) {
                    offer(at, kDivision, index, parameter);
                }
            }
        }
        // Feet of the perpendiculars and tangent points from the origin.
        if (m_hasOrigin && (m_mask & kPerpendicular) != 0) {
            // A curve can have several feet, for instance on both sides of a circle, and each is
            // offered, not just the one closest to the origin.
            const TqProjectPointOnCurve2d feet(m_origin, curve);
            for (int i = 0; i < feet.NbPoints(); ++i) {
                offer(feet.Point(i), kPerpendicular, index, feet.Parameter(i));
            }
        }
        if (m_hasOrigin && (m_mask & kTangent) != 0 && (type == kTqGeCircle || type == kTqGeArc)) {
            const std::unique_ptr<TqGeCurveEnt2d> basis = curve.GetBasisCurve();
            const auto& circle = static_cast<const TqGeCircle2d&>(*basis);
            const double d = circle.GetCenter().Distance(m_origin);
            const double r = circle.GetRadius();
            // From inside or on the circle there is no pair of tangents; the check also keeps r /
            // d below 1 for acos.
            if (d > r + TqGe::kPointTol) {
                const double towards = std::atan2(m_origin.Y() - circle.GetCenter().Y(),
                                                  m_origin.X() - circle.GetCenter().X());
                // Centre, tangent point and origin form a right triangle, so the angle at the
                // centre has cosine r / d. With r = 5 and d = 10 it is 60 degrees to either side
                // of the direction towards the origin.
                const double spread = std::acos(r / d);
                for (const double side : {-1.0, 1.0}) {
                    const TqGePnt2d at = TqGeCircle2d::GetAnglePoint(circle.GetCenter(), r, towards + side * spread);
                    // The tangent point is computed on the full circle; projecting it back onto
                    // the curve drops one that lies outside the arc.
                    const TqProjectPointOnCurve2d on(at, curve);
                    if (on.NbPoints() > 0 && on.LowerDistance() <= TqGe::kPointTol) {
                        offer(at, kTangent, index, on.LowerDistanceParameter());
                    }
                }
            }
        }
    }
    // Intersections among the fed curves.
    if ((m_mask & kIntersection) != 0) {
        // Each pair is met once, as b starts after a. The work grows with the square of the number
        // of curves, so the callback is consulted for every pair.
        for (std::size_t a = 0; a < m_curves.size(); ++a) {
            for (std::size_t b = a + 1; b < m_curves.size(); ++b) {
                if (!keepGoing()) {
                    return false;
                }
                const TqInterCurveCurve2d crossing(*m_curves[a]->curve, *m_curves[b]->curve);
                for (int i = 0; i < crossing.NbPoints(); ++i) {
                    offer(crossing.GetPoint(i), kIntersection, -1, 0.0);
                }
            }
        }
    }
    return true;
}

// Collects points on the virtual curves: where they cross each other or a fed curve, and the place
// on each nearest the cursor. Returns false only when stopped, and true when there are no virtual
// curves.
bool Snap::CollectVirtual(const TqGePnt2d& point, double aperture, std::vector<Candidate>& out,
                          const ContinueCallback& keepGoing) const {
    struct Virtual {
        const TqGeEntity2d* curve;
        std::uint32_t kind;  // 0 for the angular direction
    };
    std::vector<Virtual> virtuals;
    // Keeps bare pointers into the lists, so these must stay alive and unchanged until
    // BuildResultCurves has copied the winner's sources.
    const auto take = [&](const TqArrayOfGeEntity2d* curves, std::uint32_t kind) {
        if (curves == nullptr || (m_mask & kind) == 0) {
            return;
        }
        for (int i = 0; i < curves->Length(); ++i) {
            if ((*curves)[i] != nullptr && (*curves)[i]->IsCurveEntity()) {
                virtuals.push_back({(*curves)[i], kind});
            }
        }
    };
    take(m_horzVert, kHorzVert);
    take(m_extended, kExtension);
    take(m_perpendicular, kPerpendicularLine);

    // The angular direction nearest the cursor, as a ray from the origin.
    std::unique_ptr<TqGeRay2d> ray;
    double rayAngle = 0.0;
    // A cursor on the origin has no direction, and a step near zero would break the division by
    // m_angularAngle below.
    if (m_hasOrigin && m_angularAngle > 1e-9 && IsFinite(m_angularAngle) &&
        point.Distance(m_origin) > TqGe::kPointTol) {
        const double cursor =
            std::atan2(point.Y() - m_origin.Y(), point.X() - m_origin.X()) / kRadiansPerDegree -
            m_originAngle;
        double best = 0.0;
        double bestOff = 1e300;
        const auto consider = [&](double direction) {
            // remainder wraps the difference into -180 to 180, so a cursor at 350 is 10 degrees
            // off direction 0, not 350.
            const double off = std::abs(std::remainder(cursor - direction, 360.0));
            if (off < bestOff) {
                bestOff = off;
                best = direction;
            }
        };
        // Mode 2 offers the angle and its quarter turns, so 30 gives 30, 120, 210 and 300. Other
        // modes take the nearest multiple: with step 15, a cursor at 52 rounds to 45.
        if (m_angularMode == 2) {
            for (int quarter = 0; quarter < 4; ++quarter) {
                consider(m_angularAngle + 90.0 * quarter);
            }
        } else {
            consider(std::round(cursor / m_angularAngle) * m_angularAngle);
        }
        // Kept relative to the origin's angle, and reported that way in the result; the origin's
        // angle is added only to place the ray.
        rayAngle = TqGe::CorrectAngle(best);
        ray = std::make_unique<TqGeRay2d>(m_origin, DirectionAt(rayAngle + m_originAngle));
        virtuals.push_back({ray.get(), 0});
    }
    if (virtuals.empty()) {
        return true;
    }
    const auto offer = [&](const TqGePnt2d& at, int rank, const std::vector<const Virtual*>& on) {
        const double distance = at.Distance(point);
        if (distance > aperture || !IsFinite(distance)) {
            return;
        }
        Candidate candidate;
        candidate.point = at;
        candidate.rank = rank;
        candidate.distance = distance;
        for (const Virtual* curve : on) {
            candidate.kind |= curve->kind;
            if (curve->kind == 0) {
                candidate.angular = true;
                candidate.angle = rayAngle;
            } else {
                // The ray is never listed as a source, because it is destroyed when this method
                // returns; its angle is kept instead.
                candidate.sources.push_back(curve->curve);
            }
        }
        out.push_back(std::move(candidate));
    };
    for (std::size_t a = 0; a < virtuals.size(); ++a) {
        const Virtual& first = virtuals[a];
        // Crossings with the other virtual curves and with the fed curves.
        for (std::size_t b = a + 1; b < virtuals.size(); ++b) {
            if (!keepGoing()) {
                return false;
            }
            const TqInterCurveCurve2d crossing(*first.curve, *virtuals[b].curve);
            for (int i = 0; i < crossing.NbPoints(); ++i) {
                offer(crossing.GetPoint(i), kRankVirtualCrossing, {&first, &virtuals[b]});
            }
        }
        for (const std::unique_ptr<Curve>& fed : m_curves) {
            if (!keepGoing()) {
                return false;
            }
            const TqInterCurveCurve2d crossing(*first.curve, *fed->curve);
            for (int i = 0; i < crossing.NbPoints(); ++i) {
                // offer reports nothing back, so the size shows whether the crossing was accepted.
                // Without this check, back() could be an unrelated candidate and receive the
                // intersection bit.
                const std::size_t before = out.size();
                offer(crossing.GetPoint(i), kRankVirtualCrossing, {&first});
                if (out.size() > before && first.kind == 0 && (m_mask & kIntersection) != 0) {
                    // The angular direction meets a curve: an intersection.
                    out.back().kind |= kIntersection;
                }
            }
        }
        // The point of the curve itself nearest the cursor.
        const TqProjectPointOnCurve2d foot(point, *first.curve);
        if (foot.NbPoints() > 0) {
            offer(foot.LowerDistancePoint(), kRankVirtualCurve, {&first});
        }
    }
    return true;
}

// The fallback kind: its rank places it behind all other candidates, so it wins only when nothing
// else is within the aperture.
void Snap::CollectNearest(const TqGePnt2d& point, double aperture, std::vector<Candidate>& out) const {
    if ((m_mask & kNearest) == 0) {
        return;
    }
    for (int index = 0; index < static_cast<int>(m_curves.size()); ++index) {
        const TqProjectPointOnCurve2d foot(point, *m_curves[static_cast<std::size_t>(index)]->curve);
        if (foot.NbPoints() == 0 || foot.LowerDistance() > aperture) {
            continue;
        }
        Candidate candidate;
        candidate.point = foot.LowerDistancePoint();
        candidate.kind = kNearest;
        candidate.rank = kRankNearest;
        candidate.distance = foot.LowerDistance();
        candidate.curve = index;
        candidate.parameter = foot.LowerDistanceParameter();
        out.push_back(std::move(candidate));
    }
}

// Derives the helper curves that go with the winning snap. Relies on ClearResult having emptied
// the lists, as it only adds to them.
void Snap::BuildResultCurves(const Candidate& best) {
    if (best.rank == kRankPoint && (m_mask & kHorzVert) != 0) {
        m_resultHorzVert.Add(std::make_unique<TqGeLine2d>(best.point, DirectionAt(m_originAngle)));
        m_resultHorzVert.Add(std::make_unique<TqGeLine2d>(best.point, DirectionAt(m_originAngle + 90.0)));
    }
    // The index check excludes remembered points, which are end points with curve -1.
    if ((best.kind & kEndPoint) != 0 && best.curve >= 0) {
        const TqGeCurveEnt2d& curve = *m_curves[static_cast<std::size_t>(best.curve)]->curve;
        const int type = curve.GetEntityType();
        if ((m_mask & kExtension) != 0) {
            if (type == kTqGePolyline) {
                // The segments that meet at the vertex, each extended.
                const TqArrayOfGePnt2d& vertices = static_cast<const TqGePolyline2d&>(curve).GetPoints();
                for (int i = 1; i < vertices.Length(); ++i) {
                    // Touching is tested by position, not by index, so an inner corner yields two
                    // lines, an open end one, and coinciding first and last vertices both end
                    // segments. Segments shorter than the tolerance give no usable direction and
                    // are skipped.
                    const bool touches = vertices[i].IsEqual(best.point, TqGe::kPointTol) ||
                                         vertices[i - 1].IsEqual(best.point, TqGe::kPointTol);
                    if (touches && vertices[i].Distance(vertices[i - 1]) > TqGe::kPointTol) {
                        m_resultExtended.Add(std::make_unique<TqGeLine2d>(vertices[i - 1], vertices[i]));
                    }
                }
            } else if (type != kTqGeBSpline) {
                // A segment or ray continues as its line, an arc as its circle.
                m_resultExtended.Add(curve.GetBasisCurve());
            }
        }
        if ((m_mask & kPerpendicularLine) != 0) {
            // Turning the tangent by 90 degrees gives the normal: (3, 4) becomes (-4, 3). A
            // vanishing tangent has no direction, so no line is added.
            const TqGeVec2d tangent = curve.D1(best.parameter);
            if (std::hypot(tangent.X(), tangent.Y()) > TqGe::Resolution()) {
                m_resultPerpendicular.Add(
                    std::make_unique<TqGeLine2d>(best.point, TqGeDir2d(-tangent.Y(), tangent.X())));
            }
        }
    }
    if ((best.kind & kVirtualKinds) != 0) {
        // Copies are stored, so the result does not depend on the lifetime of the virtual curves
        // it came from.
        for (const TqGeEntity2d* source : best.sources) {
            m_sourceCurves.Add(source->Copy());
        }
    }
}

// Returns 1 with the result members filled, or 0 with them cleared when the input is unusable, the
// callback stops the search or nothing is in reach.
int Snap::UpdateSnapPoint(const TqGePnt2d& point, double aperture,
                          const ContinueCallback& continueCallback) {
    ClearResult();
    // The negated comparison also rejects a NaN aperture. Zero is allowed and accepts exact hits
    // only.
    if (!(aperture >= 0.0) || !IsFinite(aperture) || !IsFinite(point.X()) || !IsFinite(point.Y())) {
        return 0;
    }
    int work = 0;
    bool stopped = false;
    // Asks the callback at every 16th call, since asking each time could cost more than the work
    // itself. Once stopped it stays stopped, and without a callback it never stops.
    const ContinueCallback keepGoing = [&]() {
        if (!stopped && continueCallback && (++work % kCheckEvery) == 0 && continueCallback() == 0) {
            stopped = true;
        }
        return stopped ? 0 : 1;
    };
    std::vector<Candidate> candidates;
    // A stop discards even the candidates found so far, because a better one might not have been
    // reached.
    if (!CollectPointKinds(point, aperture, candidates, keepGoing) ||
        !CollectVirtual(point, aperture, candidates, keepGoing)) {
        return 0;
    }
    CollectNearest(point, aperture, candidates);
    if (candidates.empty()) {
        return 0;
    }
    // Orders by rank, then by distance, then by kind. Distances within kTie count as equal, so
    // rounding noise does not decide between kinds at the same spot.
    const auto better = [](const Candidate& a, const Candidate& b) {
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        if (std::abs(a.distance - b.distance) > kTie) {
            return a.distance < b.distance;
        }
        // The lower bit wins; a plain angular snap (kind 0) comes last.
        const std::uint32_t ka = a.kind & -a.kind;
        // Isolates the lowest set bit through unsigned wraparound: kind 12 (binary 1100) gives 4,
        // and kind 0 stays 0.
        const std::uint32_t kb = b.kind & -b.kind;
        return ka != 0 && (kb == 0 || ka < kb);
    };
    // Among full equals min_element returns the first, so the order of collection decides. The
    // reference stays valid because candidates is not changed any more.
    const Candidate& best = *std::min_element(candidates.begin(), candidates.end(), better);
    m_resultKind = best.kind;
    m_resultAngular = best.angular;
    m_resultAngle = best.angle;
    m_resultPoint = best.point;
    BuildResultCurves(best);
    return 1;
}
