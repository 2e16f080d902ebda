#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <memory>

class BSplineCurve2dFeature;
class Feature2dBase;
class TqGeBSplineCurve2d;
class TqGeEntity2d;

// A feature's curve as TqGe geometry, in the feature's own coordinates:
// lines give segments, polylines polylines, circles and arcs circles and arcs
// (sense 1 for counter-clockwise features), ellipses and elliptic arcs their
// TqGe forms (parametric angles), B-splines B-splines, infinite lines lines
// and semi-infinite lines rays. Kinds without a curve give null.
class VIVORU_API ConvertFeatureToGeom2d {
public:
    static std::unique_ptr<TqGeEntity2d> Convert(const Feature2dBase* feature);
    static std::unique_ptr<TqGeBSplineCurve2d> ConvertBSplineCurve(
        const BSplineCurve2dFeature& feature);

private:
    // Only the static members are used.
    ConvertFeatureToGeom2d() = default;
    virtual ~ConvertFeatureToGeom2d() = default;
};
