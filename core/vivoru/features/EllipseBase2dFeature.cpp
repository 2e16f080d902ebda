/*
 * Stores the radii and angle that full ellipses and elliptic arcs share, and maps them through
 * affine transforms. TransformEllipse changes the ellipse itself and reports, through angleShift
 * and mirrored, how eccentric angles move, which an arc needs to keep its ends on their points.
 * Angles are stored in degrees and turned into radians for the trigonometry.
 */
#include "core/vivoru/features/EllipseBase2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <algorithm>
#include <cmath>

// Stores the value without comparing it with the minor radius, so the major radius can end up the
// smaller one; SetRadius is the setter that sorts.
int EllipseBase2dFeature::SetMajorRadius(double radius) {
    return StoreRadius(m_majorRadius, radius);
}

int EllipseBase2dFeature::SetMinorRadius(double radius) {
    return StoreRadius(m_minorRadius, radius);
}

// Takes the radii in either order, so (2, 5) gives major 5 and minor 2. The angle is not turned to
// match a swap, and if either radius is invalid neither is stored.
int EllipseBase2dFeature::SetRadius(double radius1, double radius2) {
    if (!IsValidRadius(radius1) || !IsValidRadius(radius2)) {
        return 0;
    }
    m_majorRadius = std::max(radius1, radius2);
    m_minorRadius = std::min(radius1, radius2);
    return 1;
}

int EllipseBase2dFeature::SetAngle(double degrees) {
    return FeatureMath::StoreAngle(m_angle, degrees);
}

TqGePnt2d EllipseBase2dFeature::GetPoint(double degrees) const {
    return TqGeEllipse2d::GetAnglePoint(GetCenterPoint(), GetMajorAxis(), m_majorRadius,
                                        m_minorRadius, degrees * TqGe::kDegToRad);
}

TqGeVec2d EllipseBase2dFeature::GetMajorAxis() const {
    const double radians = m_angle * TqGe::kDegToRad;
    return TqGeVec2d(std::cos(radians), std::sin(radians));
}

void EllipseBase2dFeature::CopyEllipse(const EllipseBase2dFeature& other) {
    SetCenterPoint(other.GetCenterPoint());
    m_majorRadius = other.m_majorRadius;
    m_minorRadius = other.m_minorRadius;
    m_angle = other.m_angle;
}

void EllipseBase2dFeature::CopyCircle(const TqGePnt2d& centre, double radius) {
    SetCenterPoint(centre);
    m_majorRadius = radius;
    m_minorRadius = radius;
    m_angle = 0.0;
}

// One tolerance serves both lengths and the angle, which is compared in degrees.
bool EllipseBase2dFeature::IsEllipseEqual(const EllipseBase2dFeature& other,
                                          double tolerance) const {
    return GetCenterPoint().IsEqual(other.GetCenterPoint(), tolerance) &&
           std::fabs(m_majorRadius - other.m_majorRadius) <= tolerance &&
           std::fabs(m_minorRadius - other.m_minorRadius) <= tolerance &&
           FeatureMath::AngleGap(m_angle, other.m_angle) <= tolerance;
}

bool EllipseBase2dFeature::TransformEllipse(const TqGeGTrsf2d& transform, double& angleShift,
                                            bool& mirrored) {
    SimilarityParts parts;
    if (SplitSimilarity(transform, parts)) {
        const double major = m_majorRadius * parts.scale;
        const double minor = m_minorRadius * parts.scale;
        // Both results are checked before anything is stored, so a false answer leaves the ellipse
        // unchanged. The general branch below keeps the same order.
        if (!IsValidRadius(major) || !IsValidRadius(minor)) {
            return false;
        }
        SetCenterPoint(parts.centre);
        m_majorRadius = major;
        m_minorRadius = minor;
        // A mirror reverses the sense of angles, so the old angle is subtracted: rotation 90 with
        // angle 30 gives 60, where without a mirror it gives 120. The major axis takes up the
        // whole turn, which is why angleShift is 0.
        m_angle = TqGe::CorrectAngle(parts.mirrored ? parts.rotation - m_angle
                                                    : parts.rotation + m_angle);
        angleShift = 0.0;
        mirrored = parts.mirrored;
        return true;
    }

    // Any other map: its linear part times the semi-axes, A = [a u, b v],
    // splits in closed form as R(psi) diag(s1, s2) R(theta) (the 2 x 2
    // singular value decomposition). The new axes are s1 and |s2| turned by
    // psi; the point at t lands at t + theta, or at -(t + theta) when s2 < 0,
    // which is when the map mirrors.
    const double determinant = transform.Determinant();
    // The first test catches zero; NaN passes it and is caught by the second.
    if (!(determinant != 0.0) || !std::isfinite(determinant)) {
        return false;
    }
    const double phi = m_angle * TqGe::kDegToRad;
    const TqGeXY u =
        transform.TransformVector(TqGeXY(std::cos(phi), std::sin(phi)) * m_majorRadius);
    const TqGeXY v =
        transform.TransformVector(TqGeXY(-std::sin(phi), std::cos(phi)) * m_minorRadius);
    // Example: radii 2 and 1 at angle 0, with y stretched by 4, give u = (2, 0) and v = (0, 4), so
    // e = 3, f = -1 and g = h = 0. Then major = 3 + 1 = 4 and minor = 4 * 2 * 1 / 4 = 2. With a1 =
    // 180° and a2 = 0°, the new angle is 90° and angleShift is -90°: the old point at 90° is now
    // the end of the major axis.
    const double e = (u.X() + v.Y()) / 2.0;
    const double f = (u.X() - v.Y()) / 2.0;
    const double g = (u.Y() + v.X()) / 2.0;
    const double h = (u.Y() - v.X()) / 2.0;
    const double major = std::hypot(e, h) + std::hypot(f, g);
    // s1 |s2| = |det A|: this avoids the cancellation of |q - r| for thin results.
    const double minor = std::fabs(determinant) * m_majorRadius * m_minorRadius / major;
    const TqGePnt2d centre = transform.Transform(GetCenterPoint());
    if (!IsValidRadius(major) || !IsValidRadius(minor) || !centre.IsFinite()) {
        return false;
    }
    const double a1 = std::atan2(g, f);
    const double a2 = std::atan2(h, e);
    SetCenterPoint(centre);
    m_majorRadius = major;
    // Rounding can leave the minor radius a little above the major one when the result is nearly a
    // circle; min keeps their order.
    m_minorRadius = std::min(minor, major);
    m_angle = TqGe::CorrectAngle((a2 + a1) / 2.0 * TqGe::kRadToDeg);
    angleShift = (a2 - a1) / 2.0 * TqGe::kRadToDeg;
    mirrored = determinant < 0.0;
    return true;
}

// ReadEllipse takes the values in this same order: centre, major radius, minor radius, angle.
void EllipseBase2dFeature::WriteEllipse(DocumentWriter& writer) const {
    WriteCentre(writer);
    writer.WriteDouble(m_majorRadius);
    writer.WriteDouble(m_minorRadius);
    writer.WriteDouble(m_angle);
}

// The radii are taken in their stored roles: the single-radius setters do
// not reorder them either.
void EllipseBase2dFeature::ReadEllipse(DocumentReader& reader) {
    ReadCentre(reader);
    m_majorRadius = ReadRadius(reader);
    m_minorRadius = ReadRadius(reader);
    reader.Require(SetAngle(reader.ReadDouble()) == 1);
}
