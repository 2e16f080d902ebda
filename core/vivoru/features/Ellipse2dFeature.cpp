#include "core/vivoru/features/Ellipse2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/Circle2dFeature.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsFinitePoint(const TqGePnt2d& point) {
    return std::isfinite(point.X()) && std::isfinite(point.Y());
}

double AngleGap(double a, double b) {
    const double gap = std::fabs(TqGe::CorrectAngle(a - b));
    return std::min(gap, 360.0 - gap);
}

TqGeVec2d AxisOf(double degrees) {
    const double radians = degrees * TqGe::kDegToRad;
    return TqGeVec2d(std::cos(radians), std::sin(radians));
}

}  // namespace

int Ellipse2dFeature::SetCenterPoint(const TqGePnt2d& centre) {
    if (!IsFinitePoint(centre)) {
        return 0;
    }
    m_centre = centre;
    return 1;
}

int Ellipse2dFeature::SetMajorRadius(double radius) {
    if (!Circle2dFeature::IsValidRadius(radius)) {
        return 0;
    }
    m_majorRadius = radius;
    return 1;
}

int Ellipse2dFeature::SetMinorRadius(double radius) {
    if (!Circle2dFeature::IsValidRadius(radius)) {
        return 0;
    }
    m_minorRadius = radius;
    return 1;
}

int Ellipse2dFeature::SetRadius(double radius1, double radius2) {
    if (!Circle2dFeature::IsValidRadius(radius1) || !Circle2dFeature::IsValidRadius(radius2)) {
        return 0;
    }
    m_majorRadius = std::max(radius1, radius2);
    m_minorRadius = std::min(radius1, radius2);
    return 1;
}

int Ellipse2dFeature::SetAngle(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    m_angle = TqGe::CorrectAngle(degrees);
    return 1;
}

TqGePnt2d Ellipse2dFeature::GetPoint(double degrees) const {
    return TqGeEllipse2d::GetAnglePoint(m_centre, AxisOf(m_angle), m_majorRadius, m_minorRadius,
                                        degrees * TqGe::kDegToRad);
}

int Ellipse2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) == 0) {
        return 1;
    }
    if (source->GetFeatureType() == kFeatureEllipse) {
        const auto* ellipse = static_cast<const Ellipse2dFeature*>(source);
        m_centre = ellipse->m_centre;
        m_majorRadius = ellipse->m_majorRadius;
        m_minorRadius = ellipse->m_minorRadius;
        m_angle = ellipse->m_angle;
    } else if (source->GetFeatureType() == kFeatureCircle) {
        const auto* circle = static_cast<const Circle2dFeature*>(source);
        m_centre = circle->GetCenterPoint();
        m_majorRadius = circle->GetRadius();
        m_minorRadius = circle->GetRadius();
        m_angle = 0.0;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Ellipse2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Ellipse2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Ellipse2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& ellipse = static_cast<const Ellipse2dFeature&>(other);
    return m_centre.IsEqual(ellipse.m_centre, tolerance) &&
           std::fabs(m_majorRadius - ellipse.m_majorRadius) <= tolerance &&
           std::fabs(m_minorRadius - ellipse.m_minorRadius) <= tolerance &&
           AngleGap(m_angle, ellipse.m_angle) <= tolerance;
}

bool Ellipse2dFeature::GetBox(TqGeBndBox2d& box) const {
    box = TqGeEllipse2d(m_centre, AxisOf(m_angle), m_majorRadius, m_minorRadius).GetBox();
    return !box.IsVoid();
}

void Ellipse2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_centre);
}

bool Ellipse2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    double scale = 0.0;
    double rotation = 0.0;
    bool mirrored = false;
    if (!Circle2dFeature::DecomposeSimilarity(transform, scale, rotation, mirrored)) {
        return false;
    }
    const TqGePnt2d centre = transform.Transform(m_centre);
    const double major = m_majorRadius * scale;
    const double minor = m_minorRadius * scale;
    if (!IsFinitePoint(centre) || !Circle2dFeature::IsValidRadius(major) ||
        !Circle2dFeature::IsValidRadius(minor)) {
        return false;
    }
    m_centre = centre;
    m_majorRadius = major;
    m_minorRadius = minor;
    m_angle = TqGe::CorrectAngle(mirrored ? rotation - m_angle : rotation + m_angle);
    return true;
}
