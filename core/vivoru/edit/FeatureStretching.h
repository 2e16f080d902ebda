#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <memory>

class Feature2dBase;

// Stretches a feature that an area crosses: the points that define it and
// lie in the area (its border counts as inside; an open chain is closed)
// move by the vector from base to target, the others stay. Lines,
// polylines, B-splines (their control points), semi-infinite lines (their
// start), arcs (their ends and middle, the arc passing through them
// again), leads, balloons (their lead points and text), linear, parallel,
// radius and diameter dimensions (their measured points and value text),
// hatches (the curves of their boundaries, a closed member moving when the
// area holds it) and images (their placement) stretch; the caller lays
// leads and dimensions out again and checks that a hatch still has an area. All in the feature's
// own coordinates.
class VIVORU_API FeatureStretching {
public:
    // A new feature, or null for a kind that does not stretch, or when the
    // stretched form is not valid (a line of no length, an arc through three
    // points in a row).
    static std::unique_ptr<Feature2dBase> StretchFeature(const Feature2dBase& feature,
                                                         const TqArrayOfGePnt2d& area,
                                                         const TqGePnt2d& base,
                                                         const TqGePnt2d& target);
};
