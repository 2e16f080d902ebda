#include "core/vivoru/features/PointMarker2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <algorithm>
#include <cmath>

using FeatureMath::AngleGap;

PointMarker2dFeature::PointMarker2dFeature(const TqGePnt2d& point)
    : Feature2dBase(kFeaturePointMarker) {
    SetPoint(point);
}

int PointMarker2dFeature::SetPoint(const TqGePnt2d& point) {
    if (!point.IsFinite()) {
        return 0;
    }
    m_point = point;
    return 1;
}

int PointMarker2dFeature::SetMarkerType(int type) {
    if (type < 0 || type >= kMarkerTypeCount) {
        return 0;
    }
    m_markerType = type;
    return 1;
}

int PointMarker2dFeature::SetSize(double size) {
    if (!(size > 0.0) || !std::isfinite(size)) {
        return 0;
    }
    m_size = size;
    return 1;
}

int PointMarker2dFeature::SetAngle(double degrees) {
    return FeatureMath::StoreAngle(m_angle, degrees);
}

int PointMarker2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeaturePointMarker) {
        const auto* marker = static_cast<const PointMarker2dFeature*>(source);
        m_point = marker->m_point;
        m_markerType = marker->m_markerType;
        m_size = marker->m_size;
        m_angle = marker->m_angle;
        m_virtual = marker->m_virtual;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> PointMarker2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<PointMarker2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool PointMarker2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& marker = static_cast<const PointMarker2dFeature&>(other);
    return m_point.IsEqual(marker.m_point, tolerance) && m_markerType == marker.m_markerType &&
           std::fabs(m_size - marker.m_size) <= tolerance &&
           AngleGap(m_angle, marker.m_angle) <= tolerance && m_virtual == marker.m_virtual;
}

bool PointMarker2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    box.Add(m_point);
    return true;
}

void PointMarker2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_point);
}

bool PointMarker2dFeature::Transform(const TqGeGTrsf2d& transform, double sizeScale) {
    const TqGePnt2d point = transform.Transform(m_point);
    const double size = m_size * std::fabs(sizeScale);
    if (!point.IsFinite() || !(size > 0.0) || !std::isfinite(size)) {
        return false;
    }
    // The symbol turns with the map: follow where its own x axis goes. A
    // mirror turns it the other way, which this also gives.
    const double radians = m_angle * TqGe::kDegToRad;
    const TqGeXY axis = transform.TransformVector(TqGeXY(std::cos(radians), std::sin(radians)));
    if (axis.Modulus() > TqGe::Resolution()) {
        m_angle = TqGe::CorrectAngle(std::atan2(axis.Y(), axis.X()) / TqGe::kDegToRad);
    }
    m_point = point;
    m_size = size;
    return true;
}

void PointMarker2dFeature::Write(DocumentWriter& writer) const {
    writer.WritePoint(m_point);
    writer.WriteInt32(m_markerType);
    writer.WriteDouble(m_size);
    writer.WriteDouble(m_angle);
    writer.WriteBool(m_virtual);
}

void PointMarker2dFeature::Read(DocumentReader& reader) {
    reader.Require(SetPoint(reader.ReadPoint()) == 1);
    reader.Require(SetMarkerType(reader.ReadInt32()) == 1);
    reader.Require(SetSize(reader.ReadDouble()) == 1);
    reader.Require(SetAngle(reader.ReadDouble()) == 1);
    SetVirtual(reader.ReadBool());
}

double PointMarker2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    const double distance = point.Distance(m_point);
    return tolerance >= 0.0 && distance <= tolerance ? distance : -1.0;
}
