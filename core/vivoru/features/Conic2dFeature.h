#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

// What the circular and elliptic kinds share: a centre, the radius limits
// and the handling of similarity maps, the only maps the circular kinds can
// take (the elliptic kinds take any regular affine map).
class VIVORU_API Conic2dFeature : public Feature2dBase {
public:
    // Radii must lie strictly between 0 and this.
    static constexpr double kMaxRadius = 1e15;

    const TqGePnt2d& GetCenterPoint() const { return m_centre; }
    void GetCenterPoint(TqGePnt2d& centre) const { centre = m_centre; }
    // Refuses a point that is not finite.
    int SetCenterPoint(const TqGePnt2d& centre);

    // Splits the linear part of a similarity map into its scale, the angle in
    // degrees the +x axis turns to and whether it mirrors; false for a map
    // that is not a similarity (uneven scale, shear, singular).
    static bool DecomposeSimilarity(const TqGeGTrsf2d& transform, double& scale,
                                    double& rotationDegrees, bool& mirrored);
    static bool IsValidRadius(double radius) { return radius > 0.0 && radius < kMaxRadius; }

protected:
    // A similarity map split up, with the centre already mapped.
    struct SimilarityParts {
        TqGePnt2d centre;
        double scale = 0.0;
        double rotation = 0.0;
        bool mirrored = false;
    };

    explicit Conic2dFeature(FeatureType kind) : Feature2dBase(kind) {}
    Conic2dFeature(const Conic2dFeature&) = default;
    Conic2dFeature& operator=(const Conic2dFeature&) = default;

    // Stores the radius into slot when valid; answers 1, or 0 (unchanged).
    static int StoreRadius(double& slot, double radius);
    // The centre in the document stream.
    void WriteCentre(DocumentWriter& writer) const;
    void ReadCentre(DocumentReader& reader);
    // A radius the kind's setters would take, or CQK2ArchiveException.
    static double ReadRadius(DocumentReader& reader);
    // Fills parts without changing the feature; false when the map is not a
    // similarity or sends the centre out of range.
    bool SplitSimilarity(const TqGeGTrsf2d& transform, SimilarityParts& parts) const;
    // The circular kinds' map: moves the centre and scales radius; false
    // (both unchanged) for a map SplitSimilarity refuses or a radius scaled
    // out of range. parts tells the caller the rotation and mirror.
    bool TransformCircular(const TqGeGTrsf2d& transform, double& radius, SimilarityParts& parts);

private:
    TqGePnt2d m_centre;
};
