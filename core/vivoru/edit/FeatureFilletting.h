#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <memory>

class Arc2dFeature;
class Feature2dBase;

// Rounds the corner between two curves with an arc of a radius, the curves
// and the picks in one coordinate space; the features are not changed. The
// fillet circle touches both curves on the sides the picks name (its centre
// lies on the side of each curve where the other curve's pick lies, and its
// touch points on the picked side of the corner where the curves meet); of
// several, the one touching nearest to the picks. Each curve that is trimmed
// keeps its picked part up to the touch point, drawn out to it where it ends
// short (a spline is not drawn out); circles, ellipses and closed splines
// keep their whole form. A polyline takes part by its segment nearest to its
// pick, and its trimmed form is that segment's line. Radius 0 makes no arc:
// the curves are trimmed or drawn out to their corner. The results stay owned
// by the service until the next fillet or its destruction.
class VIVORU_API FeatureFilletting {
public:
    // Which curves the fillet trims; the options of the fillet and chamfer
    // commands, in this order.
    enum TrimMode : int {
        kTrimBoth = 0,
        kTrimFirst = 1,
        kTrimSecond = 2,
        kTrimNone = 3,
    };

    // Why the last fillet (or chamfer) was refused, for the user.
    enum Refusal : int {
        kRefusedNone = 0,
        // A radius or distance below 0 or not finite, or a trim mode outside
        // the four.
        kRefusedValue,
        // A feature without a curve, or (a chamfer) a curve that is no line.
        kRefusedCurve,
        kRefusedParallel,
        // The curves do not meet where a corner without arc or chamfer line
        // needs them to.
        kRefusedNoCorner,
        // No circle of the radius touches both curves on the picked sides.
        kRefusedNoArc,
        // A touch point or chamfer end beyond the far end of a curve to be
        // trimmed.
        kRefusedTooLarge,
        // A chamfer pick at the corner, which names no side to keep.
        kRefusedPickAtCorner,
        // A chamfer angle that leaves the chamfer no end on the second line.
        kRefusedAngle,
        // One chamfer distance 0 and the other not.
        kRefusedDistances,
    };

    FeatureFilletting();
    ~FeatureFilletting();
    FeatureFilletting(const FeatureFilletting&) = delete;
    FeatureFilletting& operator=(const FeatureFilletting&) = delete;

    // Nonzero on success. Refused: a radius below 0 or not finite, features
    // without a curve, parallel lines, curves no circle of the radius
    // touches on the picked sides, a radius 0 corner of curves that do not
    // meet, a trim mode outside the four, and a touch point beyond the far
    // end of a curve to be trimmed (the radius is too large for it).
    int FilletFeature(const Feature2dBase* feature1, const TqGePnt2d& pick1,
                      const Feature2dBase* feature2, const TqGePnt2d& pick2, double radius,
                      int trimMode);

    Refusal GetRefusal() const { return m_refusal; }

    // The fillet arc, null for radius 0; the trimmed form of each curve,
    // null when it is not trimmed or nothing of it remains.
    const Arc2dFeature* GetFilletFeature() const { return m_fillet.get(); }
    const Feature2dBase* GetTrimmedFeature1() const { return m_trimmed1.get(); }
    const Feature2dBase* GetTrimmedFeature2() const { return m_trimmed2.get(); }
    // Set when the curve is to be trimmed and the fillet leaves nothing of
    // it (its far end is the touch point): the caller deletes it.
    bool IsDeleteFeature1() const { return m_delete1; }
    bool IsDeleteFeature2() const { return m_delete2; }

private:
    void Clear();

    std::unique_ptr<Arc2dFeature> m_fillet;
    std::unique_ptr<Feature2dBase> m_trimmed1;
    std::unique_ptr<Feature2dBase> m_trimmed2;
    bool m_delete1 = false;
    bool m_delete2 = false;
    Refusal m_refusal = kRefusedNone;
};
