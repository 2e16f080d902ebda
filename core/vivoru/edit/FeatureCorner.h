#pragma once

#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGePnt2d.h"

#include <memory>
#include <optional>

class Feature2dBase;

// One of the two curves whose corner a fillet or a chamfer rounds or cuts,
// as the edit services see it: the picked curve (a polyline by its segment
// nearest to the pick), the whole curve it lies on (the line of a segment,
// the circle of an arc, the ellipse of an elliptic arc; a spline itself),
// parameters on that whole curve, and the trimmed form that keeps the part
// of the curve on one side of a parameter.
class FeatureCorner {
public:
    // What Trim gives.
    enum TrimResult : int {
        kTrimmed = 0,
        // Nothing of the curve remains: the parameter is its far end.
        kVanished = 1,
        // The parameter lies beyond the far end, or beyond an end a spline
        // cannot be drawn out to.
        kRefused = 2,
    };

    // False for a feature without a curve.
    bool Init(const Feature2dBase& feature, const TqGePnt2d& pick);

    const TqGeCurveEnt2d& GetBasis() const { return *m_basis; }
    const TqGeCurveEnt2d& GetCurve() const { return *m_curve; }
    // Whether the curve has ends to move (not a circle, an ellipse or a
    // closed spline).
    bool IsTrimmable() const { return m_trimmable; }
    // The parameter of a point's nearest foot on the whole curve; on a
    // circle or an ellipse brought within half a turn of the middle of the
    // curve's range, so that the curve's ends and the parameters around
    // them compare as on a line.
    double GetParameter(const TqGePnt2d& point) const;
    double GetPickParameter() const { return m_pick; }
    // The side of the whole curve a point lies on: 1 left of its travel, -1
    // right, 0 on it.
    int GetSide(const TqGePnt2d& point) const;
    // The unit direction of travel at a parameter of the whole curve.
    TqGeVec2d GetDirection(double parameter) const;

    // The curve with the end on the other side of parameter than keepSide
    // (1: the part at higher parameters stays, -1: the part at lower ones)
    // moved to parameter, drawn out along the whole curve where the
    // parameter lies beyond that end. A feature of the curve's kind (a line
    // for a polyline's segment, a half line for an endless line) with the
    // source's base values and attributes.
    TrimResult Trim(double parameter, int keepSide, std::unique_ptr<Feature2dBase>& out) const;

    // Where the whole curves of two corners meet, of several the one nearest
    // to both picks; none when they do not meet.
    static std::optional<TqGePnt2d> FindCorner(const FeatureCorner& first,
                                               const FeatureCorner& second);

private:
    const Feature2dBase* m_source = nullptr;
    std::unique_ptr<TqGeCurveEnt2d> m_curve;
    std::unique_ptr<TqGeCurveEnt2d> m_basis;
    TqGePnt2d m_pickPoint;
    double m_pick = 0.0;
    bool m_trimmable = false;
};
