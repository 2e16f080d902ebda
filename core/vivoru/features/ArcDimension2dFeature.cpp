/*
 * Measures the length of a circular arc and lays out the dimension arc and projection lines that
 * show it. The setters and ReadGeometry all pass through SetGeometry, which checks the whole set
 * of values, stores it and rebuilds the layout. GetTrack derives the dimension arc from the stored
 * values; LayoutKind draws from that track, and IsValidDimension asks only whether one exists. The
 * measured value comes from the arc itself, so moving the dimension arc does not change it.
 */
#include "core/vivoru/features/ArcDimension2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

using FeatureMath::AngleOf;
using FeatureMath::DirOf;

// The comparisons on radius also turn away NaN, for which each of them is false.
bool ArcDimension2dFeature::IsValidGeometry(const TqGePnt2d& centre, double radius,
                                            double startAngle, double endAngle,
                                            double projectionLength) {
    return centre.IsFinite() && radius > 0.0 && radius < kMaxLength && std::isfinite(startAngle) &&
           std::isfinite(endAngle) && std::isfinite(projectionLength) &&
           std::fabs(projectionLength) < kMaxLength &&
           FeatureMath::AngleGap(startAngle, endAngle) > TqGe::kAngleTolDeg;
}

// Nothing is stored until the full set has passed, so a refusal returns 0 with the old geometry
// and layout intact.
int ArcDimension2dFeature::SetGeometry(const TqGePnt2d& centre, double radius, double startAngle,
                                       double endAngle, double projectionLength) {
    if (!IsValidGeometry(centre, radius, startAngle, endAngle, projectionLength)) {
        return 0;
    }
    m_centre = centre;
    m_radius = radius;
    m_startAngle = TqGe::CorrectAngle(startAngle);
    m_endAngle = TqGe::CorrectAngle(endAngle);
    m_projectionLength = projectionLength;
    RebuildLayout();
    return 1;
}

// This and the next four setters change one value and check it against the other four as they
// stand. With angles 0° and 90°, SetStartAngle(90) is refused; to reach 90° to 180°, set the end
// first or use SetGeometry.
int ArcDimension2dFeature::SetCenterPoint(const TqGePnt2d& centre) {
    return SetGeometry(centre, m_radius, m_startAngle, m_endAngle, m_projectionLength);
}

int ArcDimension2dFeature::SetRadius(double radius) {
    return SetGeometry(m_centre, radius, m_startAngle, m_endAngle, m_projectionLength);
}

int ArcDimension2dFeature::SetStartAngle(double degrees) {
    return SetGeometry(m_centre, m_radius, degrees, m_endAngle, m_projectionLength);
}

int ArcDimension2dFeature::SetEndAngle(double degrees) {
    return SetGeometry(m_centre, m_radius, m_startAngle, degrees, m_projectionLength);
}

int ArcDimension2dFeature::SetProjectionLength(double length) {
    return SetGeometry(m_centre, m_radius, m_startAngle, m_endAngle, length);
}

// Wraps past 0°: from 350° to 10° the difference is -340, which becomes a sweep of 20°.
double ArcDimension2dFeature::GetSweep() const {
    return TqGe::CorrectAngle(m_endAngle - m_startAngle);
}

bool ArcDimension2dFeature::CanProjectionLineParallel(const TqGePnt2d& centre,
                                                      const TqGePnt2d& startOnArc, double radius,
                                                      double& distance, double startAngle,
                                                      double endAngle, int radialMode,
                                                      double /*distanceMinusRadius*/,
                                                      TqGePnt2d& out) {
    if (!centre.IsFinite() || !startOnArc.IsFinite() || !std::isfinite(distance) ||
        !std::isfinite(startAngle) || !std::isfinite(endAngle) || !(radius > 0.0)) {
        return false;
    }
    // The point depends on centre, start angle and distance alone here; startOnArc is not used and
    // distance is left as given.
    if (radialMode == 1) {
        out = centre + DirOf(startAngle) * distance;
        return true;
    }
    const double sweep = TqGe::CorrectAngle(endAngle - startAngle);
    if (sweep >= 180.0 || sweep <= TqGe::kAngleTolDeg) {
        return false;
    }
    // The line runs through startOnArc along the bisector u. b is how far startOnArc already lies
    // along u from the centre, and closest is the line's perpendicular distance from the centre.
    const TqGeVec2d u = DirOf(startAngle + 0.5 * sweep);
    const TqGeVec2d v = startOnArc - centre;
    const double b = v.Dot(u);
    const double closest = std::fabs(u.Crossed(v));
    // The raised value goes back to the caller through the reference. For centre (0, 0),
    // startOnArc (10, 0) and angles 0° to 90°, closest is 7.07, so a distance of 5 becomes 7.07
    // and the point is (5, -5).
    if (distance < closest) {
        distance = closest;
    }
    // Of the two places where the line cuts the circle, the positive root picks the one farther
    // along u. In the same example a distance of 10 gives a root of 7.07, which cancels b and
    // returns startOnArc itself.
    const double root = std::sqrt(std::max(0.0, distance * distance - closest * closest));
    out = startOnArc + u * (-b + root);
    return true;
}

bool ArcDimension2dFeature::GetTrack(Track& track) const {
    if (!IsValidGeometry(m_centre, m_radius, m_startAngle, m_endAngle, m_projectionLength)) {
        return false;
    }
    track.circular = true;
    track.centre = m_centre;
    // Radial mode keeps the sweep and changes the radius: radius 10, D 5 and a sweep of 90° give a
    // track of radius 15 and length 23.56.
    if (GetDimensionSetting().GetArcProjectionLineMode() == 1) {
        track.radius = m_radius + m_projectionLength;
        track.startAngle = m_startAngle;
        track.length = track.radius * GetSweep() * TqGe::kDegToRad;
    } else {
        // Both arc ends move by D along the bisector. By symmetry they stay equally far from the
        // centre, so one circle about it passes through both. Radius 10, D 5 and angles 0° to 90°
        // give a radius of 13.99 and a track from 14.6° to 75.4°.
        const TqGeVec2d u = DirOf(m_startAngle + 0.5 * GetSweep());
        const TqGePnt2d first = m_centre + DirOf(m_startAngle) * m_radius + u * m_projectionLength;
        const TqGePnt2d second = m_centre + DirOf(m_endAngle) * m_radius + u * m_projectionLength;
        track.radius = first.Distance(m_centre);
        track.startAngle = AngleOf(first - m_centre);
        track.length = track.radius *
                       TqGe::CorrectAngle(AngleOf(second - m_centre) - track.startAngle) *
                       TqGe::kDegToRad;
    }
    // A negative D can shrink the track to nothing, as D -10 does for radius 10 in radial mode.
    // SetGeometry accepts such values, but there is no track to draw.
    if (!(track.radius > TqGe::kPointTol) || !(track.length > TqGe::kPointTol)) {
        return false;
    }
    track.start = track.Point(0.0);
    return true;
}

bool ArcDimension2dFeature::IsValidDimension() const {
    Track track;
    return GetTrack(track);
}

// Uses the measured arc's radius, not the track's: radius 10 and 90° give 15.71 whatever D is.
double ArcDimension2dFeature::ComputeMeasure() const {
    return m_radius * GetSweep() * TqGe::kDegToRad;
}

void ArcDimension2dFeature::LayoutKind(DimensionLayout& layout,
                                       const DimensionText::Block& block) const {
    Track track;
    if (!GetTrack(track)) {
        return;
    }
    const bool radial = GetDimensionSetting().GetArcProjectionLineMode() == 1;
    const TqGeVec2d u = DirOf(m_startAngle + 0.5 * GetSweep());
    // Each line runs from an end of the measured arc to the matching end of the track. When D is 0
    // the two points coincide, so the direction is passed separately.
    AddProjectionLine(layout, m_centre + DirOf(m_startAngle) * m_radius, track.Point(0.0),
                      radial ? DirOf(m_startAngle) : u, 1);
    AddProjectionLine(layout, m_centre + DirOf(m_endAngle) * m_radius, track.Point(track.length),
                      radial ? DirOf(m_endAngle) : u, 2);
    LayoutTrack(layout, track, kArrowAt1 | kArrowAt2, block);
}

void ArcDimension2dFeature::GetDefinitionPoints(TqArrayOfGePnt2d& points) const {
    points.Add(m_centre);
    points.Add(m_centre + DirOf(m_startAngle) * m_radius);
    points.Add(m_centre + DirOf(m_endAngle) * m_radius);
}

bool ArcDimension2dFeature::IsGeometryEqual(const Dimension2dFeatureBase& other,
                                            double tolerance) const {
    // The cast is unchecked, so the caller must pass another arc dimension.
    const auto& dim = static_cast<const ArcDimension2dFeature&>(other);
    return m_centre.IsEqual(dim.m_centre, tolerance) &&
           std::fabs(m_radius - dim.m_radius) <= tolerance &&
           FeatureMath::AngleGap(m_startAngle, dim.m_startAngle) <= tolerance &&
           FeatureMath::AngleGap(m_endAngle, dim.m_endAngle) <= tolerance &&
           std::fabs(m_projectionLength - dim.m_projectionLength) <= tolerance;
}

// Copies the values as they are and, unlike SetGeometry, does not rebuild the layout itself.
// Another kind of dimension returns false and changes nothing.
bool ArcDimension2dFeature::CopyGeometry(const Dimension2dFeatureBase& source) {
    if (source.GetFeatureType() != kFeatureArcDimension) {
        return false;
    }
    const auto& dim = static_cast<const ArcDimension2dFeature&>(source);
    m_centre = dim.m_centre;
    m_radius = dim.m_radius;
    m_startAngle = dim.m_startAngle;
    m_endAngle = dim.m_endAngle;
    m_projectionLength = dim.m_projectionLength;
    return true;
}

std::unique_ptr<Feature2dBase> ArcDimension2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<ArcDimension2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool ArcDimension2dFeature::TransformGeometry(const TqGeGTrsf2d& transform) {
    const TqGePnt2d centre = transform.Transform(m_centre);
    TqGePnt2d first = transform.Transform(m_centre + DirOf(m_startAngle) * m_radius);
    TqGePnt2d second = transform.Transform(m_centre + DirOf(m_endAngle) * m_radius);
    // A mirror turns the counter-clockwise run from first to second into a clockwise one. Mirrored
    // in the y axis, 0° and 90° land on 180° and 90°; swapping makes the arc run from 90° to 180°.
    if (transform.IsNegative()) {
        std::swap(first, second);
    }
    // Uneven scaling puts the two ends at different distances, and the mean is taken: radius 10
    // with angles 0° to 90°, stretched by 2 in x only, gives 20 and 10, hence 15.
    const double radius = 0.5 * (first.Distance(centre) + second.Distance(centre));
    // The root of the determinant is the scale of a similarity. D keeps its sign, so a dimension
    // inside the arc stays inside.
    const double length = m_projectionLength * std::sqrt(std::fabs(transform.Determinant()));
    // An end that falls on the centre has no direction to take an angle from.
    if (first.IsEqual(centre, TqGe::kPointTol) || second.IsEqual(centre, TqGe::kPointTol)) {
        return false;
    }
    const double start = AngleOf(first - centre);
    const double end = AngleOf(second - centre);
    if (!IsValidGeometry(centre, radius, start, end, length)) {
        return false;
    }
    m_centre = centre;
    m_radius = radius;
    m_startAngle = start;
    m_endAngle = end;
    m_projectionLength = length;
    return true;
}

void ArcDimension2dFeature::WriteGeometry(DocumentWriter& writer) const {
    writer.WritePoint(m_centre);
    writer.WriteDouble(m_radius);
    writer.WriteDouble(m_startAngle);
    writer.WriteDouble(m_endAngle);
    writer.WriteDouble(m_projectionLength);
}

void ArcDimension2dFeature::ReadGeometry(DocumentReader& reader) {
    // Reads into locals in the order WriteGeometry writes. C++ does not fix the order in which
    // arguments are evaluated, so the reads cannot move into the call.
    const TqGePnt2d centre = reader.ReadPoint();
    const double radius = reader.ReadDouble();
    const double start = reader.ReadDouble();
    const double end = reader.ReadDouble();
    const double length = reader.ReadDouble();
    reader.Require(SetGeometry(centre, radius, start, end, length) == 1);
}
