/*
 * Works out a linear dimension from five stored values: two points, a projection length and two
 * angles in degrees. The feet are not stored but computed from these on demand, and the measure,
 * the track and the layout follow from the feet. The setters and ReadGeometry go through
 * SetGeometry, which checks the values together and rebuilds the layout. CopyGeometry and
 * TransformGeometry write the fields directly and do not rebuild it themselves.
 */
#include "core/vivoru/features/LinearDimension2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

namespace {

using FeatureMath::AngleOf;
using FeatureMath::DirOf;

// The signed position of the second foot along the dimension direction from
// the first; false when the two directions are parallel.
bool SecondFootOffset(const TqGePnt2d& firstFoot, const TqGePnt2d& end, double projectionAngle,
                      double dimensionAngle, double& offset) {
    // Solves firstFoot + ds * t = end + dq * u for t; crossing both sides with dq removes u. For
    // start (0,0), end (10,4), length 5, q = 90 and s = 0, the first foot is (0,5), end - foot is
    // (10,-1) and its cross with dq is 10. Divided by ds x dq = 1 this gives offset 10, so the
    // second foot is (10,5).
    const TqGeVec2d dq = DirOf(projectionAngle);
    const TqGeVec2d ds = DirOf(dimensionAngle);
    const double cross = ds.Crossed(dq);
    // For unit directions the cross product is the sine of the angle between them, so this catches
    // opposite directions as well as equal ones and keeps the division away from zero.
    if (std::fabs(cross) <= std::sin(TqGe::kAngleTol)) {
        return false;
    }
    offset = (end - firstFoot).Crossed(dq) / cross;
    return std::isfinite(offset);
}

}  // namespace

// Stricter than SetGeometry: besides the limits on the values, the feet must be at least 1e-7
// apart. IsValidDimension and TransformGeometry use it.
bool LinearDimension2dFeature::IsValidGeometry(const TqGePnt2d& start, const TqGePnt2d& end,
                                               double projectionLength, double projectionAngle,
                                               double dimensionAngle) {
    if (!start.IsFinite() || !end.IsFinite() || start.IsEqual(end, TqGe::kPointTol) ||
        !(projectionLength >= 0.0 && projectionLength < kMaxLength) ||
        !std::isfinite(projectionAngle) || !std::isfinite(dimensionAngle)) {
        return false;
    }
    const TqGePnt2d foot = start + DirOf(projectionAngle) * projectionLength;
    double offset = 0.0;
    return SecondFootOffset(foot, end, projectionAngle, dimensionAngle, offset) &&
           std::fabs(offset) >= TqGe::kPointTol;
}

void LinearDimension2dFeature::GetPoint(TqGePnt2d& start, TqGePnt2d& end) const {
    start = m_start;
    end = m_end;
}

// Accepts values whose feet coincide: start (0,0), end (0,10), q = 90 and s = 0 is stored,
// although it measures 0 and IsValidDimension returns false for it. The length test is written as
// a negated range so that NaN, which fails both comparisons, is refused too.
int LinearDimension2dFeature::SetGeometry(const TqGePnt2d& start, const TqGePnt2d& end,
                                          double projectionLength, double projectionAngle,
                                          double dimensionAngle) {
    if (!start.IsFinite() || !end.IsFinite() || start.IsEqual(end, TqGe::kPointTol) ||
        !(projectionLength >= 0.0 && projectionLength < kMaxLength) ||
        !std::isfinite(projectionAngle) || !std::isfinite(dimensionAngle) ||
        FeatureMath::AngleGap(projectionAngle, dimensionAngle) <= TqGe::kAngleTolDeg ||
        std::fabs(FeatureMath::AngleGap(projectionAngle, dimensionAngle) - 180.0) <=
            TqGe::kAngleTolDeg) {
        return 0;
    }
    m_start = start;
    m_end = end;
    m_projectionLength = projectionLength;
    m_projectionAngle = TqGe::CorrectAngle(projectionAngle);
    m_dimensionAngle = TqGe::CorrectAngle(dimensionAngle);
    // Must follow the assignments, since the layout depends on the new values.
    RebuildLayout();
    return 1;
}

int LinearDimension2dFeature::SetPoint(const TqGePnt2d& start, const TqGePnt2d& end) {
    return SetGeometry(start, end, m_projectionLength, m_projectionAngle, m_dimensionAngle);
}

int LinearDimension2dFeature::SetProjectionLength(double length) {
    return SetGeometry(m_start, m_end, length, m_projectionAngle, m_dimensionAngle);
}

// Judged against the current dimension angle, so swapping the two angles one at a time fails: from
// q = 90, s = 0, setting q to 0 is refused because s is still 0. SetGeometry changes both at once.
int LinearDimension2dFeature::SetProjectionAngle(double degrees) {
    return SetGeometry(m_start, m_end, m_projectionLength, degrees, m_dimensionAngle);
}

int LinearDimension2dFeature::SetDimensionAngle(double degrees) {
    return SetGeometry(m_start, m_end, m_projectionLength, m_projectionAngle, degrees);
}

TqGePnt2d LinearDimension2dFeature::GetFirstFoot() const {
    return m_start + DirOf(m_projectionAngle) * m_projectionLength;
}

TqGePnt2d LinearDimension2dFeature::GetSecondFoot() const {
    const TqGePnt2d foot = GetFirstFoot();
    double offset = 0.0;
    // With no crossing the second foot falls on the first, so the measure is 0 and GetTrack
    // returns false.
    if (!SecondFootOffset(foot, m_end, m_projectionAngle, m_dimensionAngle, offset)) {
        return foot;
    }
    return foot + DirOf(m_dimensionAngle) * offset;
}

bool LinearDimension2dFeature::IsValidDimension() const {
    return IsValidGeometry(m_start, m_end, m_projectionLength, m_projectionAngle, m_dimensionAngle);
}

double LinearDimension2dFeature::ComputeMeasure() const {
    return GetFirstFoot().Distance(GetSecondFoot());
}

// The track runs from the first foot to the second, with a length that is never negative. When the
// second foot lies at a negative offset, the direction turns instead: feet (10,5) and (0,5) give
// direction (-1,0) and length 10. Feet closer than 1e-7 give no track, which avoids dividing by a
// length near zero.
bool LinearDimension2dFeature::GetTrack(Track& track) const {
    const TqGePnt2d h = GetFirstFoot();
    const TqGePnt2d g = GetSecondFoot();
    const double length = h.Distance(g);
    if (length < TqGe::kPointTol) {
        return false;
    }
    track.start = h;
    track.direction = (g - h) * (1.0 / length);
    track.length = length;
    return true;
}

void LinearDimension2dFeature::LayoutKind(DimensionLayout& layout,
                                          const DimensionText::Block& block) const {
    Track track;
    // Without a track there is no direction to lay out along, so nothing is added to the layout.
    if (!GetTrack(track)) {
        return;
    }
    const TqGeVec2d dq = DirOf(m_projectionAngle);
    AddProjectionLine(layout, m_start, track.Point(0.0), dq, 1);
    AddProjectionLine(layout, m_end, track.Point(track.length), dq, 2);
    LayoutTrack(layout, track, kArrowAt1 | kArrowAt2, block);
}

// Appends to the list without clearing it.
void LinearDimension2dFeature::GetDefinitionPoints(TqArrayOfGePnt2d& points) const {
    points.Add(m_start);
    points.Add(m_end);
}

bool LinearDimension2dFeature::IsGeometryEqual(const Dimension2dFeatureBase& other,
                                               double tolerance) const {
    const auto& line = static_cast<const LinearDimension2dFeature&>(other);
    return m_start.IsEqual(line.m_start, tolerance) && m_end.IsEqual(line.m_end, tolerance) &&
           std::fabs(m_projectionLength - line.m_projectionLength) <= tolerance &&
           FeatureMath::AngleGap(m_projectionAngle, line.m_projectionAngle) <= tolerance &&
           FeatureMath::AngleGap(m_dimensionAngle, line.m_dimensionAngle) <= tolerance;
}

bool LinearDimension2dFeature::CopyGeometry(const Dimension2dFeatureBase& source) {
    const int kind = source.GetFeatureType();
    // Both kinds are read through this class, so the cast relies on the parallel dimension being
    // derived from it.
    if (kind != kFeatureLinearDimension && kind != kFeatureParallelDimension) {
        return false;
    }
    const auto& line = static_cast<const LinearDimension2dFeature&>(source);
    m_start = line.m_start;
    m_end = line.m_end;
    m_projectionLength = line.m_projectionLength;
    m_projectionAngle = line.m_projectionAngle;
    m_dimensionAngle = line.m_dimensionAngle;
    return true;
}

std::unique_ptr<Feature2dBase> LinearDimension2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<LinearDimension2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool LinearDimension2dFeature::TransformGeometry(const TqGeGTrsf2d& transform) {
    const TqGePnt2d start = transform.Transform(m_start);
    const TqGePnt2d end = transform.Transform(m_end);
    // The foot is mapped as a point, so the new length and angle come from where it lands.
    // Doubling y takes start (0,0) and foot (0,5) to (0,0) and (0,10), giving length 10 at 90
    // degrees.
    const TqGePnt2d foot = transform.Transform(GetFirstFoot());
    double q = AngleOf(transform.Transform(DirOf(m_projectionAngle)));
    const double s = AngleOf(transform.Transform(DirOf(m_dimensionAngle)));
    const double length = start.Distance(foot);
    // With a length near zero the foot lies on the start and gives no direction, so the mapped
    // projection direction is kept for q.
    if (length >= TqGe::kPointTol) {
        q = AngleOf(foot - start);
    }
    // Checked before the fields are written, so a map that brings the feet together or makes the
    // directions parallel leaves the dimension unchanged.
    if (!IsValidGeometry(start, end, length, q, s)) {
        return false;
    }
    m_start = start;
    m_end = end;
    m_projectionLength = length;
    m_projectionAngle = q;
    m_dimensionAngle = s;
    return true;
}

void LinearDimension2dFeature::WriteGeometry(DocumentWriter& writer) const {
    writer.WritePoint(m_start);
    writer.WritePoint(m_end);
    writer.WriteDouble(m_projectionLength);
    writer.WriteDouble(m_projectionAngle);
    writer.WriteDouble(m_dimensionAngle);
}

void LinearDimension2dFeature::ReadGeometry(DocumentReader& reader) {
    const TqGePnt2d start = reader.ReadPoint();
    const TqGePnt2d end = reader.ReadPoint();
    const double length = reader.ReadDouble();
    const double q = reader.ReadDouble();
    const double s = reader.ReadDouble();
    // The values pass the same checks as in the setters, and the layout is rebuilt from them.
    reader.Require(SetGeometry(start, end, length, q, s) == 1);
}
