#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <memory>

class Arc2dFeature;
class BSplineCurve2dFeature;
class Circle2dFeature;
class EllipseBase2dFeature;
class Feature2dBase;
class Line2dFeature;
class PointDirectionLine2dFeature;
class Polyline2dFeature;

// Curves moved square to themselves by a distance: toward the side of a
// point for a positive distance, away from it for a negative one. A straight
// curve keeps its direction and extent; a circular one keeps its centre, its
// angles and its direction and changes its radius. A polyline moves every
// segment to the side the point lies on of its nearest segment, the
// segments joined where their moved lines meet (mitred), and segments that
// the move turns round or shrinks to nothing dropped; when what remains comes
// nearer to the polyline than the distance anywhere, the offset has folded
// over or run across the shape and is refused. Ellipses, elliptic
// arcs and B-splines become B-spline curves within 1e-6 of the true offset
// (the side told at the point's nearest foot). The result is a new feature
// the caller owns, with the source's base values and attributes, or null:
// for a distance or side point that is not finite, a side point on the curve
// itself (it names no side) unless the distance is 0, a radius that would
// not stay within 0 < r < 1e15, an ellipse moved inward by its smallest
// radius of curvature or more (the offset would fold over), and a polyline
// whose every segment is dropped.
//
// Each kind has its own operation; OffsetFeature chooses by kind and gives
// null for kinds that are not offset.
class VIVORU_API FeatureOffsetting {
public:
    FeatureOffsetting() = delete;

    static std::unique_ptr<Feature2dBase> OffsetFeature(const Feature2dBase* feature,
                                                        double distance,
                                                        const TqGePnt2d& sidePoint);

    static std::unique_ptr<Line2dFeature> OffsetLine(const Line2dFeature& line, double distance,
                                                     const TqGePnt2d& sidePoint);
    // Endless and half lines: the point moves, the direction stays.
    static std::unique_ptr<Feature2dBase> OffsetPointDirectionLine(
        const PointDirectionLine2dFeature& line, double distance, const TqGePnt2d& sidePoint);
    static std::unique_ptr<Circle2dFeature> OffsetCircle(const Circle2dFeature& circle,
                                                         double distance,
                                                         const TqGePnt2d& sidePoint);
    static std::unique_ptr<Arc2dFeature> OffsetArc(const Arc2dFeature& arc, double distance,
                                                   const TqGePnt2d& sidePoint);
    static std::unique_ptr<Polyline2dFeature> OffsetPolyline(const Polyline2dFeature& polyline,
                                                             double distance,
                                                             const TqGePnt2d& sidePoint);
    // Ellipses and elliptic arcs; a distance of 0 gives a copy.
    static std::unique_ptr<Feature2dBase> OffsetEllipse(const EllipseBase2dFeature& ellipse,
                                                        double distance,
                                                        const TqGePnt2d& sidePoint);
    static std::unique_ptr<BSplineCurve2dFeature> OffsetBSplineCurve(
        const BSplineCurve2dFeature& spline, double distance, const TqGePnt2d& sidePoint);

    // The offset that passes through point: its distance is that of the
    // point from the curve (from the whole line of a straight curve or of a
    // polyline's nearest segment, from the whole circle of an arc, from the
    // nearest foot otherwise) and it lies on the point's side. Null also for
    // a point on the curve: the offset would be the curve itself.
    static std::unique_ptr<Feature2dBase> OffsetFeatureThrough(const Feature2dBase* feature,
                                                               const TqGePnt2d& point);
};
