/*
 * Places a circular arc given by a centre, a radius and the sweep of ArcSweep. Angles stay in
 * degrees in the fields and become radians only where a point or a TqGe arc is worked out.
 * Copying, comparing, transforming and streaming deal with the base part, centre and radius here
 * and leave the angles and direction to the ArcSweep helpers.
 */
#include "core/vivoru/features/Arc2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeArc2d.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

// Centre (1, 0), radius 2 and 90° give (1, 2).
TqGePnt2d Arc2dFeature::GetPolarPoint(double degrees) const {
    const double radians = degrees * TqGe::kDegToRad;
    const TqGePnt2d& centre = GetCenterPoint();
    return TqGePnt2d(centre.X() + m_radius * std::cos(radians),
                     centre.Y() + m_radius * std::sin(radians));
}

TqGePnt2d Arc2dFeature::GetStartPoint() const {
    return GetPolarPoint(GetStartAngle());
}

TqGePnt2d Arc2dFeature::GetEndPoint() const {
    return GetPolarPoint(GetEndAngle());
}

int Arc2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // The type test makes the cast below valid. A source of another kind still returns 1, with
    // only what the base class copies.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureArc) {
        const auto* arc = static_cast<const Arc2dFeature*>(source);
        SetCenterPoint(arc->GetCenterPoint());
        m_radius = arc->m_radius;
        CopySweep(*arc);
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
    // One tolerance serves the lengths and, in degrees, the angles.
    return GetCenterPoint().IsEqual(arc.GetCenterPoint(), tolerance) &&
           std::fabs(m_radius - arc.m_radius) <= tolerance && IsSweepEqual(arc, tolerance);
}

bool Arc2dFeature::GetBox(TqGeBndBox2d& box) const {
    const TqGeArc2d arc(GetCenterPoint(), m_radius, GetStartAngle() * TqGe::kDegToRad,
                        GetEndAngle() * TqGe::kDegToRad, GetGeSense());
    box = arc.GetBox();
    return !box.IsVoid();
}

void Arc2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(GetCenterPoint());
    points.Add(GetStartPoint());
    points.Add(GetEndPoint());
}

bool Arc2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    SimilarityParts parts;
    // The sweep changes only after the circle part has succeeded, because parts supplies the
    // rotation and the mirror flag.
    if (!TransformCircular(transform, m_radius, parts)) {
        return false;
    }
    // A point at angle a goes to rotation + a, or under a mirror to
    // rotation - a, where the arc then runs the other way round.
    if (parts.mirrored) {
        // With rotation 180, an arc from 0° to 90° counter-clockwise becomes 180° to 90°
        // clockwise.
        MirrorSweep(parts.rotation);
    } else {
        TurnSweep(parts.rotation);
    }
    return true;
}

void Arc2dFeature::Write(DocumentWriter& writer) const {
    WriteCentre(writer);
    writer.WriteDouble(m_radius);
    WriteSweep(writer);
}

void Arc2dFeature::Read(DocumentReader& reader) {
    ReadCentre(reader);
    m_radius = ReadRadius(reader);
    ReadSweep(reader);
}
