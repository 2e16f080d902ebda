#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <memory>
#include <vector>

class Feature2dBase;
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

    // ---- tangent to features (FeatureConstrainedCircleTangents.cpp)
    //
    // The circles tangent to features, in the features' coordinates. A
    // feature is touched anywhere on the whole curve it is cut from: a line
    // or a half line on its endless line, an arc on its circle, an elliptic
    // arc on its ellipse; a polyline only on its segments and a B-spline as
    // it runs. The same feature may be given twice. 0 when no circle is
    // found, also for kinds without a curve (a whole group, a text), a point
    // that is not finite and a radius not above 0 or not below 1e15; circles
    // that are one of the features themselves are left out.

    // About the centre: one circle per foot of the centre on the feature.
    int FindConstrainedCircle(const Feature2dBase* feature, const TqGePnt2d& centre);
    // Through both points.
    int FindConstrainedCircle(const Feature2dBase* feature, const TqGePnt2d& first,
                              const TqGePnt2d& second);
    // Through the point, of the radius.
    int FindConstrainedCircle(const Feature2dBase* feature, const TqGePnt2d& point, double radius);
    // Tangent to both, through the point.
    int FindConstrainedCircle(const Feature2dBase* first, const Feature2dBase* second,
                              const TqGePnt2d& point);
    // Tangent to both, of the radius.
    int FindConstrainedCircle(const Feature2dBase* first, const Feature2dBase* second,
                              double radius);
    // Tangent to all three.
    int FindConstrainedCircle(const Feature2dBase* first, const Feature2dBase* second,
                              const Feature2dBase* third);

    // The arcs on the same circles, between their touch points and the
    // points given; arcs whose ends coincide are left out.
    // From first through the touch to second.
    int FindConstrainedArc(const Feature2dBase* feature, const TqGePnt2d& first,
                           const TqGePnt2d& second);
    // From the touch to the point, counter-clockwise, then clockwise.
    int FindConstrainedArc(const Feature2dBase* feature, const TqGePnt2d& point, double radius);
    // From the first touch through the point to the second touch.
    int FindConstrainedArc(const Feature2dBase* first, const Feature2dBase* second,
                           const TqGePnt2d& point);
    // From the first touch to the second, counter-clockwise, then clockwise.
    int FindConstrainedArc(const Feature2dBase* first, const Feature2dBase* second, double radius);
    // From the first touch through the second to the third.
    int FindConstrainedArc(const Feature2dBase* first, const Feature2dBase* second,
                           const Feature2dBase* third);

    int GetConstrainedCount() const { return static_cast<int>(m_curves.size()); }
    // The candidate nearest to point, measured to the curve itself (for an
    // arc, to its nearest end when the point lies outside its sweep); of
    // equally near ones the first. -1 without candidates or for a point that
    // is not finite.
    int GetNearestConstrained(const TqGePnt2d& point) const;
    // Null for an index out of range.
    const TqGeCurveEnt2d* GetConstrainedCurve(int index) const;

private:
    // Makes the curves the candidates; 1 when there is one.
    int TakeCandidates(std::vector<std::unique_ptr<TqGeCurveEnt2d>> curves);

    std::vector<std::unique_ptr<TqGeCurveEnt2d>> m_curves;
};
