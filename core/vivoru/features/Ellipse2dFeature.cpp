/*
 * Adapts the shared ellipse geometry of the base class to a full ellipse, adding the kind checks
 * and the box. The radii and angle live in the base class, which also does the transforming and
 * streaming.
 */
#include "core/vivoru/features/Ellipse2dFeature.h"

#include "core/tqge/TqGeEllipse2d.h"
#include "core/vivoru/features/Circle2dFeature.h"

int Ellipse2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    if ((flags & kCopyGeometry) == 0) {
        return 1;
    }
    // By kind, not by class: an elliptic arc shares the base class but is no
    // source for a full ellipse.
    if (source->GetFeatureType() == kFeatureEllipse) {
        CopyEllipse(*static_cast<const Ellipse2dFeature*>(source));
    } else if (source->GetFeatureType() == kFeatureCircle) {
        const auto* circle = static_cast<const Circle2dFeature*>(source);
        CopyCircle(circle->GetCenterPoint(), circle->GetRadius());
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Ellipse2dFeature::CopyObject(std::uint16_t flags) const {
    // The new object starts as the unit circle and keeps that shape when the flags leave out
    // kCopyGeometry.
    auto copy = std::make_unique<Ellipse2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Ellipse2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    return IsBaseEqual(other) &&
           IsEllipseEqual(static_cast<const Ellipse2dFeature&>(other), tolerance);
}

bool Ellipse2dFeature::GetBox(TqGeBndBox2d& box) const {
    // The box is computed afresh on each call, so there is no cached value to renew after a
    // change.
    box = TqGeEllipse2d(GetCenterPoint(), GetMajorAxis(), GetMajorRadius(), GetMinorRadius())
              .GetBox();
    return !box.IsVoid();
}

void Ellipse2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(GetCenterPoint());
}

bool Ellipse2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    // Required by TransformEllipse but dropped here: they tell how points move along the curve,
    // and a full ellipse has no end points to adjust.
    double angleShift = 0.0;
    bool mirrored = false;
    return TransformEllipse(transform, angleShift, mirrored);
}

void Ellipse2dFeature::Write(DocumentWriter& writer) const {
    WriteEllipse(writer);
}

void Ellipse2dFeature::Read(DocumentReader& reader) {
    ReadEllipse(reader);
}
