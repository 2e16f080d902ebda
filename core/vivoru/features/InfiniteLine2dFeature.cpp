#include "core/vivoru/features/InfiniteLine2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGeLine2d.h"

#include <cmath>

namespace {

bool IsFinitePoint(const TqGePnt2d& point) {
    return std::isfinite(point.X()) && std::isfinite(point.Y());
}

bool IsDirection(const TqGeVec2d& vector) {
    const double length = vector.Magnitude();
    return length > TqGe::Resolution() && std::isfinite(length);
}

}  // namespace

InfiniteLine2dFeature::InfiniteLine2dFeature(const TqGePnt2d& point, const TqGeDir2d& direction)
    : Feature2dBase(kFeatureInfiniteLine) {
    SetPoint(point);
    SetDirection(direction);
}

int InfiniteLine2dFeature::SetPoint(const TqGePnt2d& point) {
    if (!IsFinitePoint(point)) {
        return 0;
    }
    m_point = point;
    return 1;
}

int InfiniteLine2dFeature::SetDirection(const TqGeDir2d& direction) {
    if (!IsDirection(direction.Vec())) {
        return 0;
    }
    m_direction = direction;
    return 1;
}

int InfiniteLine2dFeature::SetDirection(const TqGeVec2d& vector) {
    if (!IsDirection(vector)) {
        return 0;
    }
    m_direction = TqGeDir2d(vector);
    return 1;
}

int InfiniteLine2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureInfiniteLine) {
        const auto* line = static_cast<const InfiniteLine2dFeature*>(source);
        m_point = line->m_point;
        m_direction = line->m_direction;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> InfiniteLine2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<InfiniteLine2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool InfiniteLine2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& line = static_cast<const InfiniteLine2dFeature&>(other);
    return m_point.IsEqual(line.m_point, tolerance) &&
           m_direction.Vec().IsEqual(line.m_direction.Vec(), tolerance);
}

bool InfiniteLine2dFeature::GetBox(TqGeBndBox2d& box) const {
    box = TqGeLine2d(m_point, m_direction).GetBox();
    return !box.IsVoid();
}

void InfiniteLine2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_point);
}

bool InfiniteLine2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    const TqGePnt2d point = transform.Transform(m_point);
    const TqGeVec2d direction = transform.Transform(m_direction.Vec());
    if (!IsFinitePoint(point) || !IsDirection(direction)) {
        return false;
    }
    m_point = point;
    m_direction = TqGeDir2d(direction);
    return true;
}
