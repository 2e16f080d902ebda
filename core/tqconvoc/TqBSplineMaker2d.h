#pragma once

#include "core/tqconvoc/TqConvOCExport.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBSplineCurve2d.h"

#include <memory>

// B-spline curves built from points by Open CASCADE.
class TQCONVOC_API TqBSplineMaker2d {
public:
    TqBSplineMaker2d() = delete;

    // The cubic B-spline through the points in order, parametrised by chord
    // length (Geom2dAPI_Interpolate); closed, a periodic one that returns to
    // the first point. Points within 1e-7 of the one before them are taken
    // once, and so is a closed curve's last point on its first. Null for
    // fewer than 2 points left (3 when closed) or points that are not
    // finite.
    static std::unique_ptr<TqGeBSplineCurve2d> Interpolate(const TqArrayOfGePnt2d& points,
                                                           bool closed);
};
