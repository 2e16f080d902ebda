/*
 * Checks and stores a conic's centre and radius, and splits similarity maps for the circular
 * kinds. TransformCircular relies on SplitSimilarity, which in turn relies on DecomposeSimilarity,
 * and each stage can refuse the map before a member changes. The document readers apply the same
 * limits as the setters.
 */
#include "core/vivoru/features/Conic2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

int Conic2dFeature::SetCenterPoint(const TqGePnt2d& centre) {
    if (!centre.IsFinite()) {
        return 0;
    }
    m_centre = centre;
    return 1;
}

int Conic2dFeature::StoreRadius(double& slot, double radius) {
    if (!IsValidRadius(radius)) {
        return 0;
    }
    slot = radius;
    return 1;
}

bool Conic2dFeature::SplitSimilarity(const TqGeGTrsf2d& transform, SimilarityParts& parts) const {
    if (!DecomposeSimilarity(transform, parts.scale, parts.rotation, parts.mirrored)) {
        return false;
    }
    parts.centre = transform.Transform(m_centre);
    return parts.centre.IsFinite();
}

bool Conic2dFeature::TransformCircular(const TqGeGTrsf2d& transform, double& radius,
                                       SimilarityParts& parts) {
    if (!SplitSimilarity(transform, parts)) {
        return false;
    }
    const double scaled = radius * parts.scale;
    if (!IsValidRadius(scaled)) {
        return false;
    }
    // Centre and radius are stored together only after both have passed, so a refused map changes
    // neither.
    m_centre = parts.centre;
    radius = scaled;
    return true;
}

bool Conic2dFeature::DecomposeSimilarity(const TqGeGTrsf2d& transform, double& scale,
                                         double& rotationDegrees, bool& mirrored) {
    const double a = transform.Value(1, 1);
    const double b = transform.Value(1, 2);
    const double c = transform.Value(2, 1);
    const double d = transform.Value(2, 2);
    const double det = a * d - b * c;
    const double s = std::sqrt(std::fabs(det));
    // Written as a negated comparison so that a NaN scale is refused along with zero.
    if (!(s > 0.0) || !std::isfinite(s)) {
        return false;
    }
    // A similarity maps the x axis to (a, c) and the y axis to the same
    // vector turned by +90° (keeping orientation) or -90° (mirroring); the
    // test is relative so that it holds at any scale.
    const bool negative = det < 0.0;
    const double tolerance = TqGe::kScaleTol * s;
    // A quarter turn at scale 2 has a = d = 0, b = -2, c = 2, so det is 4, s is 2 and a - d and b
    // + c are both 0. Mirroring at scale 2 with a = 2, d = -2 gives det -4 and a + d = 0.
    const bool similar = negative ? std::fabs(a + d) <= tolerance && std::fabs(b - c) <= tolerance
                                  : std::fabs(a - d) <= tolerance && std::fabs(b + c) <= tolerance;
    if (!similar) {
        return false;
    }
    scale = s;
    // The x axis lands on (a, c), so its direction is the rotation, also for a mirroring map.
    rotationDegrees = TqGe::CorrectAngle(std::atan2(c, a) / TqGe::kDegToRad);
    mirrored = negative;
    return true;
}

void Conic2dFeature::WriteCentre(DocumentWriter& writer) const {
    writer.WritePoint(m_centre);
}

void Conic2dFeature::ReadCentre(DocumentReader& reader) {
    reader.Require(SetCenterPoint(reader.ReadPoint()) == 1);
}

double Conic2dFeature::ReadRadius(DocumentReader& reader) {
    const double radius = reader.ReadDouble();
    reader.Require(IsValidRadius(radius));
    return radius;
}
