#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

class Feature2dBase;
class Feature2dList;

// Cuts a line, polyline, circle, arc, ellipse, elliptic arc or B-spline into
// pieces: at points, into a count of equal pieces, into pieces of a length,
// or (circles, ellipses and their arcs) into pieces of an angle. Everything
// is in the feature's own coordinates; the pieces are new plain features
// without the feature's properties, which the caller copies on. The
// feature itself is left as it is.
class VIVORU_API FeatureDividing {
public:
    FeatureDividing() = delete;

    enum Result : int {
        kDivided = 1,
        kNotDivided = 0,
        // The count is outside 2..kMaxPieces.
        kCountOutOfRange = -1,
        // The length or angle asks for more than kMaxPieces pieces.
        kTooManyPieces = -2,
    };
    static constexpr int kMaxPieces = 1000;

    // Pieces of length `length` from the start point's end of an open curve
    // (the short rest at the far end; at the near end when the start lies
    // in the second half), or around a closed curve from the start point,
    // the short rest ending back at it. A start that does not project is the
    // curve's start.
    static int DivideByLength(const Feature2dBase& feature, double length, const TqGePnt2d& start,
                              Feature2dList& pieces);
    static int DivideByCount(const Feature2dBase& feature, int count, const TqGePnt2d& start,
                             Feature2dList& pieces);
    // Each piece sweeps `degrees` of the curve's sweep: on an ellipse that is
    // that share of its length, not its true angle. Angles outside (0, 360)
    // divide nothing.
    static int DivideByAngle(const Feature2dBase& feature, double degrees, const TqGePnt2d& start,
                             Feature2dList& pieces);
    // Cuts at the feet of the points; points that do not project are left
    // out, and points within 1e-4 of each other in parameter make no piece.
    // A closed curve needs one point, and its last piece runs across the
    // seam back to the first cut.
    static int DivideAtPoints(const Feature2dBase& feature, const TqArrayOfGePnt2d& points,
                              Feature2dList& pieces);

    // The sweep in degrees: 360 for circles and ellipses, the arc's own for
    // arcs and elliptic arcs, 0 for other kinds.
    static double GetSweepAngle(const Feature2dBase& feature);
    // The point of a circle, arc, ellipse or elliptic arc at an angle
    // (degrees; eccentric on ellipses); false for other kinds.
    static bool GetPointAtAngle(const Feature2dBase& feature, double degrees, TqGePnt2d& point);
    // Circles, ellipses and closed B-splines.
    static bool IsClosedCurve(const Feature2dBase& feature);
    // Circles, arcs, ellipses and elliptic arcs: the kinds an angle divides.
    static bool IsCircular(const Feature2dBase& feature);
};
