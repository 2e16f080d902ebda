#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <memory>

class Feature2dBase;
class TqGeEntity2d;

// The feature for a TqGe curve: a segment gives a line, a polyline a
// polyline, a circle a circle, an arc an arc (clockwise for sense 0), an
// ellipse or elliptic arc its feature, a non-rational B-spline a B-spline
// curve, a line an infinite line and a ray a semi-infinite line. Null for
// anything else and for geometry a feature's setters refuse. The new feature
// has default base values (by layer, no layer).
class VIVORU_API ConvertGeom2dToFeature {
public:
    static std::unique_ptr<Feature2dBase> Convert(const TqGeEntity2d& entity);

private:
    // Only the static members are used.
    ConvertGeom2dToFeature() = default;
    virtual ~ConvertGeom2dToFeature() = default;
};
