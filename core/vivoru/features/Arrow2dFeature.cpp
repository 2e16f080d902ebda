/*
 * Builds arrowheads of several types and answers box, hit and size questions about them.
 * GetOutlines turns the point, direction, size, type and mirror flag into polylines, circles and
 * arcs, and both GetBox and HitTest work from that result, so a new shape kind has to be handled
 * in all three. The direction points from the arrow's point back along the shaft. The type tables
 * for shaft end, extent and filling are separate switches that must be kept in step with the
 * outlines.
 */
#include "core/vivoru/features/Arrow2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <algorithm>
#include <cmath>

namespace {

// Projects p on the line through a and b and clamps to the segment. From (0, 0) to (4, 0), the
// point (6, 0) gives 1.5, clamped to 1, and so a distance of 2.
double SegmentDistance(const TqGeXY& p, const TqGeXY& a, const TqGeXY& b) {
    const TqGeXY ab = b - a;
    const double length = ab.SquareModulus();
    // length is the squared length, as the projection needs. A segment of no length is treated as
    // the point a, which avoids dividing by zero.
    const double t = length > 0.0 ? std::clamp((p - a).Dot(ab) / length, 0.0, 1.0) : 0.0;
    return (p - (a + ab * t)).Modulus();
}

// Whether the direction at degrees lies on the counter-clockwise sweep.
bool IsOnSweep(double degrees, double start, double end) {
    const double sweep = TqGe::CorrectAngle(end - start);
    // Measuring from the start handles sweeps across 0°: on 350° to 10°, the direction 5° is 15
    // into a sweep of 20. The small slack keeps the end angle itself on the sweep despite
    // rounding.
    return TqGe::CorrectAngle(degrees - start) <= sweep + 1e-12;
}

// Counts the edges crossed by a ray from p towards +x; an odd count means inside. The first pass
// joins the last point to the first, which adds nothing when the outline already repeats its first
// point.
bool IsInsidePolygon(const TqGeXY& p, const TqArrayOfGePnt2d& points) {
    bool inside = false;
    for (int i = 0, j = points.Length() - 1; i < points.Length(); j = i++) {
        const TqGeXY& a = points[i].XY();
        const TqGeXY& b = points[j].XY();
        // An edge counts only if its ends lie on different sides of the ray's height. That skips
        // horizontal edges, whose height difference would be a zero divisor, and counts a corner
        // the ray passes through only once.
        if ((a.Y() > p.Y()) != (b.Y() > p.Y()) &&
            p.X() < (b.X() - a.X()) * (p.Y() - a.Y()) / (b.Y() - a.Y()) + a.X()) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace

// A closed polyline repeats its first point, so a triangle has four points and anything shorter
// encloses no area.
bool Arrow2dFeature::Outline::IsClosed() const {
    return kind == kCircle || (kind == kPolyline && points.Length() > 3 &&
                               points.First().IsEqual(points.Last(), TqGe::kPointTol));
}

int Arrow2dFeature::SetPoint(const TqGePnt2d& point) {
    if (!point.IsFinite()) {
        return 0;
    }
    m_point = point;
    return 1;
}

int Arrow2dFeature::SetDirection(double dx, double dy) {
    // The length is tested first because a zero vector has no direction to normalise. (3, 4) has
    // length 5 and is stored as (0.6, 0.8).
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length) || length <= TqGe::Resolution()) {
        return 0;
    }
    m_direction = TqGeDir2d(dx, dy);
    return 1;
}

int Arrow2dFeature::SetDirection(const TqGeDir2d& direction) {
    return SetDirection(direction.X(), direction.Y());
}

int Arrow2dFeature::SetArrowType(int type) {
    if (type < 0 || type >= kArrowTypeCount) {
        return 0;
    }
    m_type = type;
    return 1;
}

int Arrow2dFeature::SetSize(double size) {
    // Written as negated comparisons so that NaN is refused too.
    if (!(size > 0.0) || !(size < kMaxSize)) {
        return 0;
    }
    m_size = size;
    return 1;
}

// How far from the arrow's point, along the direction, the shaft starts. Types 1, 12 and 13 take
// up the full size and 2, 3 and 5 half of it; for the rest the shaft reaches the point, even for
// 6, which shares the outline of 1.
double Arrow2dFeature::GetShaftEndDistance(int type, double size) {
    switch (type) {
        case 1:
        case 12:
        case 13:
            return size;
        case 2:
        case 3:
        case 5:
            return size / 2.0;
        default:
            return 0.0;
    }
}

// At point (10, 0) with direction (1, 0), type 1 and size 3, the shaft starts at (13, 0).
TqGePnt2d Arrow2dFeature::GetShaftEndPoint() const {
    return TqGePnt2d(m_point.XY() + m_direction.XY() * GetShaftEndDistance(m_type, m_size));
}

// The horizontal extent runs along the direction and counts only the part beyond the point on that
// side, so a square of size 3 gives 1.5 by 3. The vertical extent is the full width across. Both
// outputs are set for every type, to 0 where there is no head.
void Arrow2dFeature::GetArrowHorizonVerticalSize(int type, double size, double& horizontal,
                                                 double& vertical) {
    switch (type) {
        case 1:
        case 6:
        case 9:
        case 11:
            horizontal = size;
            vertical = size * 2.0 / 3.0;
            return;
        case 12:
        case 13:
            horizontal = size;
            vertical = size;
            return;
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
        case 10:
            horizontal = size / 2.0;
            vertical = size;
            return;
        default:
            horizontal = 0.0;
            vertical = 0.0;
            return;
    }
}

// Each filled type shares its outline with an unfilled one: 5 with 2, 6 with 1, 7 with 3 and 12
// with 13.
bool Arrow2dFeature::IsFilledType(int type) {
    return type == 5 || type == 6 || type == 7 || type == 12;
}

std::vector<Arrow2dFeature::Outline> Arrow2dFeature::GetOutlines() const {
    const double size = m_size;
    const TqGeXY t = m_point.XY();
    const TqGeXY u = m_direction.XY();
    // The side the asymmetric heads bend to.
    const TqGeXY n = m_mirrored ? TqGeXY(u.Y(), -u.X()) : TqGeXY(-u.Y(), u.X());
    // Coordinates relative to the arrow: along the direction and across it. With the point (10, 0)
    // and direction (1, 0), at(3, 1) is (13, 1), or (13, -1) when mirrored.
    const auto at = [&](double along, double across) {
        return TqGePnt2d(t + u * along + n * across);
    };
    const auto polyline = [](std::initializer_list<TqGePnt2d> points) {
        Outline outline;
        outline.points = TqArrayOfGePnt2d(points);
        return outline;
    };
    const auto circle = [&](double radius) {
        Outline outline;
        outline.kind = Outline::kCircle;
        outline.center = m_point;
        outline.radius = radius;
        return outline;
    };
    // A quarter arc about centre from direction a to direction b.
    const auto arc = [](const TqGePnt2d& centre, double radius, const TqGeXY& a, const TqGeXY& b) {
        Outline outline;
        outline.kind = Outline::kArc;
        outline.center = centre;
        outline.radius = radius;
        const double from = std::atan2(a.Y(), a.X()) * TqGe::kRadToDeg;
        const double to = std::atan2(b.Y(), b.X()) * TqGe::kRadToDeg;
        // The stored angles run counter-clockwise, so a clockwise turn from a to b swaps them.
        // With a (1, 0) and b (0, -1), as for a mirrored head, the arc is stored as 270° to 0°.
        const bool counterClockwise = a.Crossed(b) > 0.0;
        outline.startDegrees = TqGe::CorrectAngle(counterClockwise ? from : to);
        outline.endDegrees = TqGe::CorrectAngle(counterClockwise ? to : from);
        return outline;
    };

    const double third = size / 3.0;
    const double half = size / 2.0;
    switch (m_type) {
        case 1:
        case 6:
        case 11:
            return {polyline({at(0, 0), at(size, third), at(size, -third), at(0, 0)})};
        case 2:
        case 5:
            return {polyline({at(-half, -half), at(half, -half), at(half, half), at(-half, half),
                              at(-half, -half)})};
        case 3:
        case 4:
        case 7:
            return {circle(half)};
        case 8:
            // Two quarter arcs that meet at the arrow's point and bend to opposite sides, forming
            // an S.
            return {arc(at(-half, 0), half, u, n), arc(at(half, 0), half, -u, -n)};
        case 9:
            return {polyline({at(size, third), at(0, 0), at(size, -third)})};
        case 10:
            // A single slanted stroke through the point; mirroring makes it slant the other way.
            return {polyline({at(-half, half), at(half, -half)})};
        case 12:
        case 13:
            return {polyline({at(0, half), at(size, 0), at(0, -half), at(0, half)})};
        default:
            return {};
    }
}

int Arrow2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // Only another arrow has these fields to copy. Other kinds still return 1 after the base copy.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureArrow) {
        const auto* arrow = static_cast<const Arrow2dFeature*>(source);
        m_point = arrow->m_point;
        m_direction = arrow->m_direction;
        m_type = arrow->m_type;
        m_size = arrow->m_size;
        m_mirrored = arrow->m_mirrored;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Arrow2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Arrow2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Arrow2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& arrow = static_cast<const Arrow2dFeature&>(other);
    // The size tolerance grows with the size: at size 100 a tolerance of 1e-7 allows 1e-5, while
    // below size 1 it stays absolute.
    return m_point.IsEqual(arrow.m_point, tolerance) &&
           m_direction.XY().IsEqual(arrow.m_direction.XY(), tolerance) && m_type == arrow.m_type &&
           std::fabs(m_size - arrow.m_size) <= tolerance * std::max(1.0, m_size) &&
           m_mirrored == arrow.m_mirrored;
}

bool Arrow2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    // Adding the point first gives a box even for a type without outlines.
    box.Add(m_point);
    for (const Outline& outline : GetOutlines()) {
        switch (outline.kind) {
            case Outline::kPolyline:
                for (const TqGePnt2d& point : outline.points) {
                    box.Add(point);
                }
                break;
            case Outline::kCircle:
                box.Add(TqGePnt2d(outline.center.X() - outline.radius,
                                  outline.center.Y() - outline.radius));
                box.Add(TqGePnt2d(outline.center.X() + outline.radius,
                                  outline.center.Y() + outline.radius));
                break;
            case Outline::kArc: {
                const auto polar = [&](double degrees) {
                    const double radians = degrees * TqGe::kDegToRad;
                    return TqGePnt2d(outline.center.X() + outline.radius * std::cos(radians),
                                     outline.center.Y() + outline.radius * std::sin(radians));
                };
                box.Add(polar(outline.startDegrees));
                box.Add(polar(outline.endDegrees));
                // An arc reaches its extremes at its ends or where it crosses an axis direction.
                // From 45° to 135° the ends reach only 0.71 of the radius upwards, and the
                // crossing at 90° supplies the full radius.
                for (double axis = 0.0; axis < 360.0; axis += 90.0) {
                    if (IsOnSweep(axis, outline.startDegrees, outline.endDegrees)) {
                        box.Add(polar(axis));
                    }
                }
                break;
            }
        }
    }
    return true;
}

void Arrow2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_point);
}

bool Arrow2dFeature::Transform(const TqGeGTrsf2d& transform, double sizeScale) {
    const TqGePnt2d point = transform.Transform(m_point);
    const TqGeXY direction = transform.TransformVector(m_direction.XY());
    // The size follows sizeScale alone, not the scale in the transform: doubling the drawing with
    // sizeScale 1 leaves a head of size 5 at 5. New values are held in locals until all pass, so a
    // refusal changes nothing.
    const double size = m_size * std::fabs(sizeScale);
    if (!point.IsFinite() || !direction.IsFinite() || direction.Modulus() <= TqGe::Resolution() ||
        !(size > 0.0) || !(size < kMaxSize)) {
        return false;
    }
    m_point = point;
    m_direction = TqGeDir2d(direction.X(), direction.Y());
    m_size = size;
    // A reflected direction alone would still bend types 8 and 10 to the old side, so the flag
    // flips with it. Two mirrors restore it.
    if (transform.IsNegative()) {
        m_mirrored = !m_mirrored;
    }
    return true;
}

// Returns the distance to the nearest part of the head, or -1 when that exceeds the tolerance.
// Since 0 is a hit, callers have to test for a negative result.
double Arrow2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    // Starting from the distance to the point keeps a type without outlines selectable.
    double best = point.Distance(m_point);
    const TqGeXY p = point.XY();
    const bool filled = IsFilled();
    for (const Outline& outline : GetOutlines()) {
        switch (outline.kind) {
            case Outline::kPolyline:
                if (filled && IsInsidePolygon(p, outline.points)) {
                    best = 0.0;
                }
                for (int i = 1; i < outline.points.Length(); ++i) {
                    best = std::min(best, SegmentDistance(p, outline.points[i - 1].XY(),
                                                          outline.points[i].XY()));
                }
                break;
            case Outline::kCircle: {
                const double distance = point.Distance(outline.center);
                // At distance 1 from the centre of a circle of radius 2, a filled head gives 0 and
                // an unfilled one 1.
                best = std::min(best, filled && distance <= outline.radius
                                          ? 0.0
                                          : std::fabs(distance - outline.radius));
                break;
            }
            case Outline::kArc: {
                const TqGeXY d = p - outline.center.XY();
                const double degrees = std::atan2(d.Y(), d.X()) * TqGe::kRadToDeg;
                // The distance to the full circle counts only where p lies in a direction the arc
                // covers. Elsewhere the nearest spot is one of the ends, which the loop below
                // measures.
                if (IsOnSweep(degrees, outline.startDegrees, outline.endDegrees)) {
                    best = std::min(best, std::fabs(d.Modulus() - outline.radius));
                }
                for (const double end : {outline.startDegrees, outline.endDegrees}) {
                    const double radians = end * TqGe::kDegToRad;
                    const TqGeXY tip =
                        outline.center.XY() +
                        TqGeXY(std::cos(radians), std::sin(radians)) * outline.radius;
                    best = std::min(best, (p - tip).Modulus());
                }
                break;
            }
        }
    }
    return tolerance >= 0.0 && best <= tolerance ? best : -1.0;
}

void Arrow2dFeature::Write(DocumentWriter& writer) const {
    writer.WritePoint(m_point);
    writer.WriteDouble(m_direction.X());
    writer.WriteDouble(m_direction.Y());
    writer.WriteInt32(m_type);
    writer.WriteDouble(m_size);
    writer.WriteBool(m_mirrored);
}

void Arrow2dFeature::Read(DocumentReader& reader) {
    reader.Require(SetPoint(reader.ReadPoint()) == 1);
    // Separate reads keep dx before dy, as Write stores them.
    const double dx = reader.ReadDouble();
    const double dy = reader.ReadDouble();
    // The stored direction is a unit vector, taken as it stands so that it
    // writes back to the same bytes (normalising again may move the last
    // bit); anything else is damage.
    reader.Require(std::fabs(std::hypot(dx, dy) - 1.0) <= 1e-9);
    m_direction = TqGeDir2d::FromUnitCoord(dx, dy);
    reader.Require(SetArrowType(reader.ReadInt32()) == 1);
    reader.Require(SetSize(reader.ReadDouble()) == 1);
    m_mirrored = reader.ReadBool();
}
