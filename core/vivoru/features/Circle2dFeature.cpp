/*
 * Builds a full circle from the centre kept by the conic base and a radius of its own. Setters,
 * document reads and maps go through the base's range checks, while Copy takes both values
 * straight from another circle or arc. Read must take the values in the order Write put them.
 */
#include "core/vivoru/features/Circle2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeCircle2d.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

Circle2dFeature::Circle2dFeature(const TqGePnt2d& centre, double radius)
    : Conic2dFeature(kFeatureCircle) {
    // A refused argument leaves the default in place, so a radius of -2 gives a circle of radius
    // 1.
    SetCenterPoint(centre);
    SetRadius(radius);
}

TqGePnt2d Circle2dFeature::GetPoint(double degrees) const {
    return TqGeCircle2d::GetAnglePoint(GetCenterPoint(), m_radius, degrees * TqGe::kDegToRad);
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
        SetCenterPoint(circle->GetCenterPoint());
        m_radius = circle->m_radius;
    } else if (source->GetFeatureType() == kFeatureArc) {
        // An arc gives only its centre and radius, so the result is the whole circle it lies on.
        // Other kinds leave the geometry as it was and still answer 1.
        const auto* arc = static_cast<const Arc2dFeature*>(source);
        SetCenterPoint(arc->GetCenterPoint());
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
    // The cast below needs other to be a circle, so this check has to come first.
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& circle = static_cast<const Circle2dFeature&>(other);
    return GetCenterPoint().IsEqual(circle.GetCenterPoint(), tolerance) &&
           std::fabs(m_radius - circle.m_radius) <= tolerance;
}

bool Circle2dFeature::GetBox(TqGeBndBox2d& box) const {
    const TqGePnt2d& centre = GetCenterPoint();
    box.Set(centre.X() - m_radius, centre.Y() - m_radius, centre.X() + m_radius,
            centre.Y() + m_radius);
    return true;
}

void Circle2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(GetCenterPoint());
}

bool Circle2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    SimilarityParts parts;
    // The rotation and mirror in parts are dropped, since neither changes a circle about its
    // mapped centre.
    return TransformCircular(transform, m_radius, parts);
}

void Circle2dFeature::Write(DocumentWriter& writer) const {
    WriteCentre(writer);
    writer.WriteDouble(m_radius);
}

void Circle2dFeature::Read(DocumentReader& reader) {
    ReadCentre(reader);
    m_radius = ReadRadius(reader);
}
