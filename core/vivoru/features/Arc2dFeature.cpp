#include "core/vivoru/features/Arc2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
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

}  // namespace

int Arc2dFeature::SetCenterPoint(const TqGePnt2d& centre) {
    if (!IsFinitePoint(centre)) {
        return 0;
    }
    m_centre = centre;
    return 1;
}

int Arc2dFeature::SetRadius(double radius) {
    if (!Circle2dFeature::IsValidRadius(radius)) {
        return 0;
    }
    m_radius = radius;
    return 1;
}

int Arc2dFeature::SetStartAngle(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    m_startAngle = TqGe::CorrectAngle(degrees);
    return 1;
}

int Arc2dFeature::SetEndAngle(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    m_endAngle = TqGe::CorrectAngle(degrees);
    return 1;
}

int Arc2dFeature::SetAngle(double startDegrees, double endDegrees) {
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

int Arc2dFeature::SetDirection(int direction) {
    if (direction != kArcCounterClockwise && direction != kArcClockwise) {
        return 0;
    }
    m_direction = direction;
    return 1;
}

TqGePnt2d Arc2dFeature::GetStartPoint() const {
    const double radians = m_startAngle * TqGe::kDegToRad;
    return TqGePnt2d(m_centre.X() + m_radius * std::cos(radians),
                     m_centre.Y() + m_radius * std::sin(radians));
}

TqGePnt2d Arc2dFeature::GetEndPoint() const {
    const double radians = m_endAngle * TqGe::kDegToRad;
    return TqGePnt2d(m_centre.X() + m_radius * std::cos(radians),
                     m_centre.Y() + m_radius * std::sin(radians));
}

int Arc2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureArc) {
        const auto* arc = static_cast<const Arc2dFeature*>(source);
        m_centre = arc->m_centre;
        m_radius = arc->m_radius;
        m_startAngle = arc->m_startAngle;
        m_endAngle = arc->m_endAngle;
        m_direction = arc->m_direction;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Arc2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Arc2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Arc2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& arc = static_cast<const Arc2dFeature&>(other);
    return m_centre.IsEqual(arc.m_centre, tolerance) &&
           std::fabs(m_radius - arc.m_radius) <= tolerance &&
           AngleGap(m_startAngle, arc.m_startAngle) <= tolerance &&
           AngleGap(m_endAngle, arc.m_endAngle) <= tolerance && m_direction == arc.m_direction;
}

bool Arc2dFeature::GetBox(TqGeBndBox2d& box) const {
    const TqGeArc2d arc(m_centre, m_radius, m_startAngle * TqGe::kDegToRad,
                        m_endAngle * TqGe::kDegToRad, m_direction == kArcCounterClockwise ? 1 : 0);
    box = arc.GetBox();
    return !box.IsVoid();
}

void Arc2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_centre);
    points.Add(GetStartPoint());
    points.Add(GetEndPoint());
}

bool Arc2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    double scale = 0.0;
    double rotation = 0.0;
    bool mirrored = false;
    if (!Circle2dFeature::DecomposeSimilarity(transform, scale, rotation, mirrored)) {
        return false;
    }
    const TqGePnt2d centre = transform.Transform(m_centre);
    const double radius = m_radius * scale;
    if (!IsFinitePoint(centre) || !Circle2dFeature::IsValidRadius(radius)) {
        return false;
    }
    m_centre = centre;
    m_radius = radius;
    // A point at angle a goes to rotation + a, or under a mirror to
    // rotation - a, where the arc then runs the other way round.
    if (mirrored) {
        m_startAngle = TqGe::CorrectAngle(rotation - m_startAngle);
        m_endAngle = TqGe::CorrectAngle(rotation - m_endAngle);
        m_direction = m_direction == kArcCounterClockwise ? kArcClockwise : kArcCounterClockwise;
    } else {
        m_startAngle = TqGe::CorrectAngle(rotation + m_startAngle);
        m_endAngle = TqGe::CorrectAngle(rotation + m_endAngle);
    }
    return true;
}
