#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/edit/FeatureFilletting.h"

#include <memory>

class Feature2dBase;
class Line2dFeature;

// Cuts the corner between two lines with a straight chamfer line, the lines
// and the picks in one coordinate space; the features are not changed. The
// corner is where the whole lines meet; each line keeps the part on its
// pick's side of the corner, from the chamfer's end on it (drawn out to it
// where the line ends short). A polyline takes part by its segment nearest
// to its pick, and its trimmed form is that segment's line. Distances 0 on
// both lines make no chamfer line: the lines are trimmed or drawn out to
// their corner. The trim modes are the fillet's. The results stay owned by
// the service until the next chamfer or its destruction.
class VIVORU_API FeatureChamfering {
public:
    using TrimMode = FeatureFilletting::TrimMode;
    using Refusal = FeatureFilletting::Refusal;

    FeatureChamfering();
    ~FeatureChamfering();
    FeatureChamfering(const FeatureChamfering&) = delete;
    FeatureChamfering& operator=(const FeatureChamfering&) = delete;

    // The chamfer line of a length, its ends equally far from the corner.
    // Nonzero on success; refused as for the other forms.
    int ChamferFeatureByFace(const Feature2dBase* feature1, const TqGePnt2d& pick1,
                             const Feature2dBase* feature2, const TqGePnt2d& pick2, double length,
                             int trimMode);
    // The chamfer's ends at distance1 along the first line and distance2
    // along the second from the corner. Refused: anything but lines and
    // polylines, parallel lines, a pick at the corner, distances below 0 or
    // not finite, one distance 0 and the other not, a trim mode outside the
    // four, and a chamfer end beyond the far end of a line to be trimmed.
    int ChamferFeatureBy2Edge(const Feature2dBase* feature1, const TqGePnt2d& pick1,
                              const Feature2dBase* feature2, const TqGePnt2d& pick2,
                              double distance1, double distance2, int trimMode);
    // The chamfer's end at distance along the first line from the corner,
    // the chamfer turned by degrees from the first line's cut part; refused
    // also for an angle that leaves the chamfer no end on the second line
    // (not above 0, or not below 180 less the corner's angle).
    int ChamferFeatureByDistanceAngle(const Feature2dBase* feature1, const TqGePnt2d& pick1,
                                      const Feature2dBase* feature2, const TqGePnt2d& pick2,
                                      double distance, double degrees, int trimMode);

    // Why the last chamfer was refused.
    Refusal GetRefusal() const { return m_refusal; }

    const Line2dFeature* GetChamferFeature() const { return m_chamfer.get(); }
    const Feature2dBase* GetTrimmedFeature1() const { return m_trimmed1.get(); }
    const Feature2dBase* GetTrimmedFeature2() const { return m_trimmed2.get(); }
    bool IsDeleteFeature1() const { return m_delete1; }
    bool IsDeleteFeature2() const { return m_delete2; }

private:
    // How the chamfer's ends are given.
    enum class Form { kFace, kEdges, kAngle };

    int Chamfer(const Feature2dBase* feature1, const TqGePnt2d& pick1,
                const Feature2dBase* feature2, const TqGePnt2d& pick2, Form form, double value1,
                double value2, int trimMode);
    void Clear();

    std::unique_ptr<Line2dFeature> m_chamfer;
    std::unique_ptr<Feature2dBase> m_trimmed1;
    std::unique_ptr<Feature2dBase> m_trimmed2;
    bool m_delete1 = false;
    bool m_delete2 = false;
    Refusal m_refusal = FeatureFilletting::kRefusedNone;
};
