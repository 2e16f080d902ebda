#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <memory>

class Arc2dFeature;
class Circle2dFeature;
class Feature2dBase;
class Line2dFeature;
class PointDirectionLine2dFeature;

// Curves moved square to themselves by a distance: toward the side of a
// point for a positive distance, away from it for a negative one. A straight
// curve keeps its direction and extent; a circular one keeps its centre, its
// angles and its direction and changes its radius. The result is a new
// feature the caller owns, with the source's base values and attributes, or
// null: for a distance or side point that is not finite, a side point on the
// curve itself (it names no side) unless the distance is 0, and a radius
// that would not stay within 0 < r < 1e15.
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
};
