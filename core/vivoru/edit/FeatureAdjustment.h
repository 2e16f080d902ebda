#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <memory>

class Feature2dBase;

// Moves the end of an open line, polyline, arc or elliptic arc nearest to
// its pick point: up to a boundary, onto the foot of a point, or by a
// length; extending along the whole curve (the line of a line or of a
// polyline's end segment, the circle of an arc, the ellipse of an elliptic
// arc) or shortening it. The boundary counts by its whole curve too (a line
// as endless, an arc as its circle); a component by its members. Each form
// returns a new feature of the same kind with the source's base values and
// attributes, or null when the feature cannot be adjusted so (another
// kind, no crossing ahead, the end would pass the other end). Nothing is
// changed; all points are in the features' coordinates.
class VIVORU_API FeatureAdjustment {
public:
    FeatureAdjustment() = delete;

    // Of several crossings, the one nearest to the boundary's pick point.
    static std::unique_ptr<Feature2dBase> AdjustFeature(const Feature2dBase* feature,
                                                        const TqGePnt2d& pick,
                                                        const Feature2dBase* boundary,
                                                        const TqGePnt2d& boundaryPick);
    static std::unique_ptr<Feature2dBase> AdjustFeature(const Feature2dBase* feature,
                                                        const TqGePnt2d& pick,
                                                        const TqGePnt2d& target);
    // extendBy 1: the end moves by length along the curve (a negative length
    // shortens); 0: the feature gets the length, the end moving to make it.
    static std::unique_ptr<Feature2dBase> AdjustFeature(const Feature2dBase* feature,
                                                        const TqGePnt2d& pick, double length,
                                                        int extendBy);
};
