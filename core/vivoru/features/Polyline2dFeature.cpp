#include "core/vivoru/features/Polyline2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

namespace {

bool IsValidChain(const TqArrayOfGePnt2d& points) {
    if (points.Length() < 2) {
        return false;
    }
    bool hasLength = false;
    for (const TqGePnt2d& point : points) {
        if (!point.IsFinite()) {
            return false;
        }
        hasLength = hasLength || !point.IsEqual(points.First(), TqGe::kPointTol);
    }
    return hasLength;
}

}  // namespace

void Polyline2dFeature::GetPointArray(TqArrayOfGePnt2d& points) const {
    if (&points != &m_points) {
        points = m_points;
    }
}

int Polyline2dFeature::SetPointArray(const TqArrayOfGePnt2d& points) {
    if (!IsValidChain(points)) {
        return 0;
    }
    m_points = points;
    return 1;
}

int Polyline2dFeature::SetPoint(int index, const TqGePnt2d& point) {
    if (index < 0 || index >= m_points.Length() || !point.IsFinite()) {
        return 0;
    }
    m_points.SetAt(index, point);
    return 1;
}

bool Polyline2dFeature::IsClosed() const {
    return m_points.Length() > 3 && m_points.First().IsEqual(m_points.Last(), TqGe::kPointTol);
}

int Polyline2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeaturePolyline) {
        m_points = static_cast<const Polyline2dFeature*>(source)->m_points;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Polyline2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Polyline2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Polyline2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    return IsBaseEqual(other) &&
           m_points.IsEqual(static_cast<const Polyline2dFeature&>(other).m_points, tolerance);
}

bool Polyline2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    for (const TqGePnt2d& point : m_points) {
        box.Add(point);
    }
    return !box.IsVoid();
}

void Polyline2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    GetPointArray(points);
}

bool Polyline2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    if (m_points.IsEmpty()) {
        return true;
    }
    TqArrayOfGePnt2d mapped;
    mapped.Reserve(m_points.Length());
    for (const TqGePnt2d& point : m_points) {
        mapped.Add(transform.Transform(point));
    }
    return SetPointArray(mapped) != 0;
}

void Polyline2dFeature::Write(DocumentWriter& writer) const {
    writer.WritePoints(m_points);
}

void Polyline2dFeature::Read(DocumentReader& reader) {
    TqArrayOfGePnt2d points;
    reader.ReadPoints(points);
    reader.Require(SetPointArray(points) == 1);
}
