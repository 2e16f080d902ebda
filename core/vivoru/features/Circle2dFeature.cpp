#include "core/vivoru/features/Circle2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/Arc2dFeature.h"

#include <cmath>

namespace {

bool IsFinitePoint(const TqGePnt2d& point) {
    return std::isfinite(point.X()) && std::isfinite(point.Y());
}

}  // namespace

Circle2dFeature::Circle2dFeature(const TqGePnt2d& centre, double radius)
    : Feature2dBase(kFeatureCircle) {
    SetCenterPoint(centre);
    SetRadius(radius);
}

int Circle2dFeature::SetCenterPoint(const TqGePnt2d& centre) {
    if (!IsFinitePoint(centre)) {
        return 0;
    }
    m_centre = centre;
    return 1;
}

int Circle2dFeature::SetRadius(double radius) {
    if (!IsValidRadius(radius)) {
        return 0;
    }
    m_radius = radius;
    return 1;
}

TqGePnt2d Circle2dFeature::GetPoint(double degrees) const {
    return TqGeCircle2d::GetAnglePoint(m_centre, m_radius, degrees * TqGe::kDegToRad);
}

int Circle2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) == 0) {
        return 1;
    }
    if (source->GetFeatureType() == kFeatureCircle) {
        const auto* circle = static_cast<const Circle2dFeature*>(source);
        m_centre = circle->m_centre;
        m_radius = circle->m_radius;
    } else if (source->GetFeatureType() == kFeatureArc) {
        const auto* arc = static_cast<const Arc2dFeature*>(source);
        m_centre = arc->GetCenterPoint();
        m_radius = arc->GetRadius();
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Circle2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Circle2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Circle2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& circle = static_cast<const Circle2dFeature&>(other);
    return m_centre.IsEqual(circle.m_centre, tolerance) &&
           std::fabs(m_radius - circle.m_radius) <= tolerance;
}

bool Circle2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.Set(m_centre.X() - m_radius, m_centre.Y() - m_radius, m_centre.X() + m_radius,
            m_centre.Y() + m_radius);
    return true;
}

void Circle2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_centre);
}

bool Circle2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    double scale = 0.0;
    double rotation = 0.0;
    bool mirrored = false;
    if (!DecomposeSimilarity(transform, scale, rotation, mirrored)) {
        return false;
    }
    const TqGePnt2d centre = transform.Transform(m_centre);
    const double radius = m_radius * scale;
    if (!IsFinitePoint(centre) || !IsValidRadius(radius)) {
        return false;
    }
    m_centre = centre;
    m_radius = radius;
    return true;
}

bool Circle2dFeature::DecomposeSimilarity(const TqGeGTrsf2d& transform, double& scale,
                                          double& rotationDegrees, bool& mirrored) {
    const double a = transform.Value(1, 1);
    const double b = transform.Value(1, 2);
    const double c = transform.Value(2, 1);
    const double d = transform.Value(2, 2);
    const double det = a * d - b * c;
    const double s = std::sqrt(std::fabs(det));
    if (!(s > 0.0) || !std::isfinite(s)) {
        return false;
    }
    // A similarity maps the x axis to (a, c) and the y axis to the same
    // vector turned by +90° (keeping orientation) or -90° (mirroring); the
    // test is relative so that it holds at any scale.
    const bool negative = det < 0.0;
    const double tolerance = TqGe::kScaleTol * s;
    const bool similar = negative ? std::fabs(a + d) <= tolerance && std::fabs(b - c) <= tolerance
                                  : std::fabs(a - d) <= tolerance && std::fabs(b + c) <= tolerance;
    if (!similar) {
        return false;
    }
    scale = s;
    rotationDegrees = TqGe::CorrectAngle(std::atan2(c, a) / TqGe::kDegToRad);
    mirrored = negative;
    return true;
}
