#include "core/vivoru/features/EllipseArc2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeEllipseArc2d.h"
#include "core/vivoru/features/Arc2dFeature.h"

int EllipseArc2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) == 0) {
        return 1;
    }
    // By kind, not by class: a full ellipse shares the base class but has no
    // sweep to give.
    if (source->GetFeatureType() == kFeatureEllipseArc) {
        const auto* arc = static_cast<const EllipseArc2dFeature*>(source);
        CopyEllipse(*arc);
        CopySweep(*arc);
    } else if (source->GetFeatureType() == kFeatureArc) {
        // With rotation 0 and equal radii the eccentric angle is the polar
        // angle, so the arc's angles carry over unchanged.
        const auto* arc = static_cast<const Arc2dFeature*>(source);
        CopyCircle(arc->GetCenterPoint(), arc->GetRadius());
        CopySweep(*arc);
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
    return IsEllipseEqual(arc, tolerance) && IsSweepEqual(arc, tolerance);
}

bool EllipseArc2dFeature::GetBox(TqGeBndBox2d& box) const {
    const TqGeEllipseArc2d arc(GetCenterPoint(), GetMajorAxis(), GetMajorRadius(), GetMinorRadius(),
                               GetStartAngle() * TqGe::kDegToRad, GetEndAngle() * TqGe::kDegToRad,
                               GetGeSense());
    box = arc.GetBox();
    return !box.IsVoid();
}

void EllipseArc2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(GetCenterPoint());
    points.Add(GetStartPoint());
    points.Add(GetEndPoint());
}

bool EllipseArc2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    double angleShift = 0.0;
    bool mirrored = false;
    if (!TransformEllipse(transform, angleShift, mirrored)) {
        return false;
    }
    // Under a mirror the minor axis ends up on the clockwise side of the
    // major one, so the eccentric angles change sign and the arc runs the
    // other way.
    if (mirrored) {
        MirrorSweep(-angleShift);
    } else {
        TurnSweep(angleShift);
    }
    return true;
}

void EllipseArc2dFeature::Write(DocumentWriter& writer) const {
    WriteEllipse(writer);
    WriteSweep(writer);
}

void EllipseArc2dFeature::Read(DocumentReader& reader) {
    ReadEllipse(reader);
    ReadSweep(reader);
}
