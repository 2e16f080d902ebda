#include "core/vivoru/features/PointDirectionLine2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

namespace {

// How far from 1 a stored direction's length may be after rounding; as
// TqGeDir2d::FromUnitCoord takes it.
constexpr double kStoredUnitTolerance = 1e-9;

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

void PointDirectionLine2dFeature::Write(DocumentWriter& writer) const {
    writer.WritePoint(m_point);
    writer.WriteDouble(m_direction.X());
    writer.WriteDouble(m_direction.Y());
}

void PointDirectionLine2dFeature::Read(DocumentReader& reader) {
    reader.Require(SetPoint(reader.ReadPoint()) == 1);
    const double dx = reader.ReadDouble();
    const double dy = reader.ReadDouble();
    // A stored direction is a unit vector, taken as it stands so that it
    // writes back to the same bytes; anything else is damage, not a direction
    // to normalise.
    reader.Require(std::fabs(std::hypot(dx, dy) - 1.0) <= kStoredUnitTolerance);
    m_direction = TqGeDir2d::FromUnitCoord(dx, dy);
}
