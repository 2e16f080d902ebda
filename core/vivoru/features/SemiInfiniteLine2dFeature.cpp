#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGeRay2d.h"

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

SemiInfiniteLine2dFeature::SemiInfiniteLine2dFeature(const TqGePnt2d& point,
                                                     const TqGeDir2d& direction)
    : Feature2dBase(kFeatureSemiInfiniteLine) {
    SetPoint(point);
    SetDirection(direction);
}

int SemiInfiniteLine2dFeature::SetPoint(const TqGePnt2d& point) {
    if (!IsFinitePoint(point)) {
        return 0;
    }
    m_point = point;
    return 1;
}

int SemiInfiniteLine2dFeature::SetDirection(const TqGeDir2d& direction) {
    if (!IsDirection(direction.Vec())) {
        return 0;
    }
    m_direction = direction;
    return 1;
}

int SemiInfiniteLine2dFeature::SetDirection(const TqGeVec2d& vector) {
    if (!IsDirection(vector)) {
        return 0;
    }
    m_direction = TqGeDir2d(vector);
    return 1;
}

int SemiInfiniteLine2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureSemiInfiniteLine) {
        const auto* line = static_cast<const SemiInfiniteLine2dFeature*>(source);
        m_point = line->m_point;
        m_direction = line->m_direction;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> SemiInfiniteLine2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<SemiInfiniteLine2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool SemiInfiniteLine2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& line = static_cast<const SemiInfiniteLine2dFeature&>(other);
    return m_point.IsEqual(line.m_point, tolerance) &&
           m_direction.Vec().IsEqual(line.m_direction.Vec(), tolerance);
}

bool SemiInfiniteLine2dFeature::GetBox(TqGeBndBox2d& box) const {
    box = TqGeRay2d(m_point, m_direction).GetBox();
    return !box.IsVoid();
}

void SemiInfiniteLine2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_point);
}

bool SemiInfiniteLine2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    const TqGePnt2d point = transform.Transform(m_point);
    const TqGeVec2d direction = transform.Transform(m_direction.Vec());
    if (!IsFinitePoint(point) || !IsDirection(direction)) {
        return false;
    }
    m_point = point;
    m_direction = TqGeDir2d(direction);
    return true;
}
