#include "core/vivoru/features/PointDirectionLine2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/FeatureMath.h"

#include <cmath>

namespace {

bool IsDirection(const TqGeVec2d& vector) {
    const double length = vector.Magnitude();
    return length > TqGe::Resolution() && std::isfinite(length);
}

}  // namespace

PointDirectionLine2dFeature::PointDirectionLine2dFeature(FeatureType kind, const TqGePnt2d& point,
                                                         const TqGeDir2d& direction)
    : Feature2dBase(kind) {
    SetPoint(point);
    SetDirection(direction);
}

int PointDirectionLine2dFeature::SetPoint(const TqGePnt2d& point) {
    if (!point.IsFinite()) {
        return 0;
    }
    m_point = point;
    return 1;
}

int PointDirectionLine2dFeature::SetDirection(const TqGeDir2d& direction) {
    if (!IsDirection(direction.Vec())) {
        return 0;
    }
    m_direction = direction;
    return 1;
}

int PointDirectionLine2dFeature::SetDirection(const TqGeVec2d& vector) {
    if (!IsDirection(vector)) {
        return 0;
    }
    m_direction = TqGeDir2d(vector);
    return 1;
}

int PointDirectionLine2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // Each kind code belongs to exactly one class derived from this one, so
    // an equal kind makes the cast safe.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == GetFeatureType()) {
        const auto* line = static_cast<const PointDirectionLine2dFeature*>(source);
        m_point = line->m_point;
        m_direction = line->m_direction;
    }
    return 1;
}

bool PointDirectionLine2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    // IsBaseEqual compares the kinds, which makes the cast safe.
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& line = static_cast<const PointDirectionLine2dFeature&>(other);
    return m_point.IsEqual(line.m_point, tolerance) &&
           m_direction.Vec().IsEqual(line.m_direction.Vec(), tolerance);
}

void PointDirectionLine2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_point);
}

bool PointDirectionLine2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    const TqGePnt2d point = transform.Transform(m_point);
    const TqGeVec2d direction = transform.Transform(m_direction.Vec());
    if (!point.IsFinite() || !IsDirection(direction)) {
        return false;
    }
    m_point = point;
    m_direction = TqGeDir2d(direction);
    return true;
}
