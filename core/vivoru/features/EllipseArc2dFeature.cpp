#include "core/vivoru/features/EllipseArc2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeEllipse2d.h"
#include "core/tqge/TqGeEllipseArc2d.h"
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

int EllipseArc2dFeature::SetCenterPoint(const TqGePnt2d& centre) {
    if (!IsFinitePoint(centre)) {
        return 0;
    }
    m_centre = centre;
    return 1;
}

int EllipseArc2dFeature::SetMajorRadius(double radius) {
    if (!Circle2dFeature::IsValidRadius(radius)) {
        return 0;
    }
    m_majorRadius = radius;
    return 1;
}

int EllipseArc2dFeature::SetMinorRadius(double radius) {
    if (!Circle2dFeature::IsValidRadius(radius)) {
        return 0;
    }
    m_minorRadius = radius;
    return 1;
}

int EllipseArc2dFeature::SetRadius(double radius1, double radius2) {
    if (!Circle2dFeature::IsValidRadius(radius1) || !Circle2dFeature::IsValidRadius(radius2)) {
        return 0;
    }
    m_majorRadius = std::max(radius1, radius2);
    m_minorRadius = std::min(radius1, radius2);
    return 1;
}

int EllipseArc2dFeature::SetAngle(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    m_angle = TqGe::CorrectAngle(degrees);
    return 1;
}

int EllipseArc2dFeature::SetStartAngle(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    m_startAngle = TqGe::CorrectAngle(degrees);
    return 1;
}

int EllipseArc2dFeature::SetEndAngle(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    m_endAngle = TqGe::CorrectAngle(degrees);
    return 1;
}

int EllipseArc2dFeature::SetStartEndAngle(double startDegrees, double endDegrees) {
    if (!std::isfinite(startDegrees) || !std::isfinite(endDegrees)) {
        return 0;
    }
    const double start = TqGe::CorrectAngle(startDegrees);
    const double end = TqGe::CorrectAngle(endDegrees);
    if (AngleGap(start, end) <= TqGe::kAngleTolDeg) {
        return 0;
    }
    m_startAngle = start;
    m_endAngle = end;
    return 1;
}

int EllipseArc2dFeature::SetDirection(int direction) {
    if (direction != kArcCounterClockwise && direction != kArcClockwise) {
        return 0;
    }
    m_direction = direction;
    return 1;
}

TqGePnt2d EllipseArc2dFeature::GetStartPoint() const {
    return GetPoint(m_startAngle);
}

TqGePnt2d EllipseArc2dFeature::GetEndPoint() const {
    return GetPoint(m_endAngle);
}

TqGePnt2d EllipseArc2dFeature::GetPoint(double degrees) const {
    return TqGeEllipse2d::GetAnglePoint(m_centre, AxisOf(m_angle), m_majorRadius, m_minorRadius,
                                        degrees * TqGe::kDegToRad);
}

int EllipseArc2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) == 0) {
        return 1;
    }
    if (source->GetFeatureType() == kFeatureEllipseArc) {
        const auto* arc = static_cast<const EllipseArc2dFeature*>(source);
        m_centre = arc->m_centre;
        m_majorRadius = arc->m_majorRadius;
        m_minorRadius = arc->m_minorRadius;
        m_angle = arc->m_angle;
        m_startAngle = arc->m_startAngle;
        m_endAngle = arc->m_endAngle;
        m_direction = arc->m_direction;
    } else if (source->GetFeatureType() == kFeatureArc) {
        // With rotation 0 and equal radii the eccentric angle is the polar
        // angle, so the arc's angles carry over unchanged.
        const auto* arc = static_cast<const Arc2dFeature*>(source);
        m_centre = arc->GetCenterPoint();
        m_majorRadius = arc->GetRadius();
        m_minorRadius = arc->GetRadius();
        m_angle = 0.0;
        m_startAngle = arc->GetStartAngle();
        m_endAngle = arc->GetEndAngle();
        m_direction = arc->GetDirection();
    }
    return 1;
}

std::unique_ptr<Feature2dBase> EllipseArc2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<EllipseArc2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool EllipseArc2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& arc = static_cast<const EllipseArc2dFeature&>(other);
    return m_centre.IsEqual(arc.m_centre, tolerance) &&
           std::fabs(m_majorRadius - arc.m_majorRadius) <= tolerance &&
           std::fabs(m_minorRadius - arc.m_minorRadius) <= tolerance &&
           AngleGap(m_angle, arc.m_angle) <= tolerance &&
           AngleGap(m_startAngle, arc.m_startAngle) <= tolerance &&
           AngleGap(m_endAngle, arc.m_endAngle) <= tolerance && m_direction == arc.m_direction;
}

bool EllipseArc2dFeature::GetBox(TqGeBndBox2d& box) const {
    const TqGeEllipseArc2d arc(m_centre, AxisOf(m_angle), m_majorRadius, m_minorRadius,
                               m_startAngle * TqGe::kDegToRad, m_endAngle * TqGe::kDegToRad,
                               m_direction == kArcCounterClockwise ? 1 : 0);
    box = arc.GetBox();
    return !box.IsVoid();
}

void EllipseArc2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_centre);
    points.Add(GetStartPoint());
    points.Add(GetEndPoint());
}

bool EllipseArc2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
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
    if (mirrored) {
        // The minor axis ends up on the clockwise side of the major one, so
        // the eccentric angles change sign and the arc runs the other way.
        m_angle = TqGe::CorrectAngle(rotation - m_angle);
        m_startAngle = TqGe::CorrectAngle(-m_startAngle);
        m_endAngle = TqGe::CorrectAngle(-m_endAngle);
        m_direction = m_direction == kArcCounterClockwise ? kArcClockwise : kArcCounterClockwise;
    } else {
        m_angle = TqGe::CorrectAngle(rotation + m_angle);
    }
    return true;
}
