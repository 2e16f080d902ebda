#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <memory>
#include <vector>

class TqGeCurveEnt2d;
class TqGePnt2d;

// Finds the circles or arcs that meet a set of constraints and lets the
// caller choose among them by a point. A solver serves one solve at a time:
// each find replaces the candidates of the one before. The candidates are
// owned by the solver.
class VIVORU_API FeatureConstrainedCircle {
public:
    FeatureConstrainedCircle();
    ~FeatureConstrainedCircle();
    FeatureConstrainedCircle(const FeatureConstrainedCircle&) = delete;
    FeatureConstrainedCircle& operator=(const FeatureConstrainedCircle&) = delete;

    // The circles of the radius through both points: two while the points
    // lie closer than the diameter, the one on the midpoint when they lie a
    // diameter apart (within 1e-7), none when farther. The centre left of the
    // way from first to second comes first. 1 when at least one was found; 0
    // also for points that are not finite or coincide (1e-7) and for radii
    // not above 0 or not below 1e15.
    int FindConstrainedCircle(const TqGePnt2d& first, const TqGePnt2d& second, double radius);
    // The arcs of the radius from first to second: on each circle of
    // FindConstrainedCircle the way counter-clockwise, then the way
    // clockwise (one of them the short way, the other the long one), so two
    // arcs per circle, four while the points lie closer than the diameter.
    int FindConstrainedArc(const TqGePnt2d& first, const TqGePnt2d& second, double radius);

    int GetConstrainedCount() const { return static_cast<int>(m_curves.size()); }
    // The candidate nearest to point, measured to the curve itself (for an
    // arc, to its nearest end when the point lies outside its sweep); of
    // equally near ones the first. -1 without candidates or for a point that
    // is not finite.
    int GetNearestConstrained(const TqGePnt2d& point) const;
    // Null for an index out of range.
    const TqGeCurveEnt2d* GetConstrainedCurve(int index) const;

private:
    std::vector<std::unique_ptr<TqGeCurveEnt2d>> m_curves;
};
