/*
 * Implements a dimension that measures the counter-clockwise angle between two rays from a centre.
 * The centre, radius and two points are the whole state; angles, measure and the circular track
 * are derived from them on demand. Edits and file reading go through SetGeometry, which validates
 * the four values together and then rebuilds the layout. The layout step draws projection lines
 * from the points to the ends of the track and lays the arc and text along it.
 */
#include "core/vivoru/features/AngularDimension2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tools/NumericCharConverter.h"

#include <cmath>

using FeatureMath::AngleOf;
using FeatureMath::DirOf;

bool AngularDimension2dFeature::IsValidGeometry(const TqGePnt2d& centre, double radius,
                                                const TqGePnt2d& start, const TqGePnt2d& end) {
    // The radius test is written as a negated range so that NaN fails it too. A point on the
    // centre would give a ray without direction.
    if (!centre.IsFinite() || !start.IsFinite() || !end.IsFinite() ||
        !(radius > 0.0 && radius < kMaxRadius) || start.IsEqual(centre, TqGe::kPointTol) ||
        end.IsEqual(centre, TqGe::kPointTol)) {
        return false;
    }
    // Rays that coincide are refused because their sweep could be read as nothing or as a full
    // turn.
    return FeatureMath::AngleGap(AngleOf(start - centre), AngleOf(end - centre)) >
           TqGe::kAngleTolDeg;
}

int AngularDimension2dFeature::SetGeometry(const TqGePnt2d& centre, double radius,
                                           const TqGePnt2d& start, const TqGePnt2d& end) {
    if (!IsValidGeometry(centre, radius, start, end)) {
        return 0;
    }
    m_centre = centre;
    m_radius = radius;
    m_start = start;
    m_end = end;
    // Runs after all four members are set, so the layout is not built from a mix of old and new
    // values.
    RebuildLayout();
    return 1;
}

// This and the other single setters check the new value against the three kept ones. Moving
// several points one by one can thus be refused halfway where a single SetGeometry call would
// pass.
int AngularDimension2dFeature::SetCenterPoint(const TqGePnt2d& centre) {
    return SetGeometry(centre, m_radius, m_start, m_end);
}

int AngularDimension2dFeature::SetRadius(double radius) {
    return SetGeometry(m_centre, radius, m_start, m_end);
}

int AngularDimension2dFeature::SetStartPoint(const TqGePnt2d& point) {
    return SetGeometry(m_centre, m_radius, point, m_end);
}

int AngularDimension2dFeature::SetEndPoint(const TqGePnt2d& point) {
    return SetGeometry(m_centre, m_radius, m_start, point);
}

double AngularDimension2dFeature::GetStartAngle() const {
    return AngleOf(m_start - m_centre);
}

double AngularDimension2dFeature::GetEndAngle() const {
    return AngleOf(m_end - m_centre);
}

bool AngularDimension2dFeature::IsValidDimension() const {
    return IsValidGeometry(m_centre, m_radius, m_start, m_end);
}

double AngularDimension2dFeature::ComputeMeasure() const {
    // The wrap handles a sector across the zero direction: start 350 and end 20 give -330, which
    // becomes 30. With the points exchanged the result is 330.
    return TqGe::CorrectAngle(GetEndAngle() - GetStartAngle());
}

QString AngularDimension2dFeature::FormatMeasure(double measured) const {
    const DimensionSetting& setting = GetDimensionSetting();
    QString text;
    if (!NumericCharConverter::AngleToString(measured, text, setting.GetAngleUnitFormatType(),
                                             setting.GetAnglePrecision(), QString(QChar(0x00B0)),
                                             setting.GetZeroVisible() == 1)) {
        // A measure that cannot be converted gives an empty text.
        return {};
    }
    return text;
}

bool AngularDimension2dFeature::GetTrack(Track& track) const {
    if (!IsValidDimension()) {
        return false;
    }
    track.circular = true;
    track.centre = m_centre;
    track.radius = m_radius;
    track.startAngle = GetStartAngle();
    // The length is an arc length, so the degrees are converted to radians: radius 2 and 90
    // degrees give about 3.14.
    track.length = m_radius * ComputeMeasure() * TqGe::kDegToRad;
    // Point is called on the track itself, so centre, radius and start angle have to be filled in
    // first.
    track.start = track.Point(0.0);
    return true;
}

void AngularDimension2dFeature::LayoutKind(DimensionLayout& layout,
                                           const DimensionText::Block& block) const {
    Track track;
    // Without a valid track nothing is added to the layout.
    if (!GetTrack(track)) {
        return;
    }
    // Point takes a distance along the arc: 0 lies on the start ray and track.length on the end
    // ray.
    AddProjectionLine(layout, m_start, track.Point(0.0), DirOf(GetStartAngle()), 1);
    AddProjectionLine(layout, m_end, track.Point(track.length), DirOf(GetEndAngle()), 2);
    LayoutTrack(layout, track, kArrowAt1 | kArrowAt2, block);
}

void AngularDimension2dFeature::GetDefinitionPoints(TqArrayOfGePnt2d& points) const {
    points.Add(m_centre);
    points.Add(m_start);
    points.Add(m_end);
}

bool AngularDimension2dFeature::IsGeometryEqual(const Dimension2dFeatureBase& other,
                                                double tolerance) const {
    // The cast is unchecked, so other must be an angular dimension.
    const auto& dim = static_cast<const AngularDimension2dFeature&>(other);
    return m_centre.IsEqual(dim.m_centre, tolerance) &&
           std::fabs(m_radius - dim.m_radius) <= tolerance &&
           m_start.IsEqual(dim.m_start, tolerance) && m_end.IsEqual(dim.m_end, tolerance);
}

bool AngularDimension2dFeature::CopyGeometry(const Dimension2dFeatureBase& source) {
    // The type is tested before the cast, so another kind of dimension is refused with this one
    // unchanged. The values are copied without validation or a layout rebuild.
    if (source.GetFeatureType() != kFeatureAngularDimension) {
        return false;
    }
    const auto& dim = static_cast<const AngularDimension2dFeature&>(source);
    m_centre = dim.m_centre;
    m_radius = dim.m_radius;
    m_start = dim.m_start;
    m_end = dim.m_end;
    return true;
}

std::unique_ptr<Feature2dBase> AngularDimension2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<AngularDimension2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool AngularDimension2dFeature::TransformGeometry(const TqGeGTrsf2d& transform) {
    const TqGePnt2d centre = transform.Transform(m_centre);
    TqGePnt2d start = transform.Transform(m_start);
    TqGePnt2d end = transform.Transform(m_end);
    // The radius has no point of its own, so the arc's two ends are mapped and their distances to
    // the new centre averaged. For radius 2 with rays at 0 and 90 degrees, scales (1, 3) give 2
    // and 6, hence 4.
    const TqGePnt2d arcStart = transform.Transform(m_centre + DirOf(GetStartAngle()) * m_radius);
    const TqGePnt2d arcEnd = transform.Transform(m_centre + DirOf(GetEndAngle()) * m_radius);
    const double radius = 0.5 * (arcStart.Distance(centre) + arcEnd.Distance(centre));
    if (transform.IsNegative()) {
        // A mirror reverses the turning sense. Rays at 0 and 90 degrees mirrored in the x axis lie
        // at 0 and 270, which would measure 270; exchanged, they run from 270 to 0 and measure 90
        // again.
        std::swap(start, end);
    }
    // Members are assigned only after this check, so a refused map leaves the dimension as it was.
    if (!IsValidGeometry(centre, radius, start, end)) {
        return false;
    }
    m_centre = centre;
    m_radius = radius;
    m_start = start;
    m_end = end;
    return true;
}

void AngularDimension2dFeature::WriteGeometry(DocumentWriter& writer) const {
    // ReadGeometry takes the values in this same order, so the two must change together.
    writer.WritePoint(m_centre);
    writer.WriteDouble(m_radius);
    writer.WritePoint(m_start);
    writer.WritePoint(m_end);
}

void AngularDimension2dFeature::ReadGeometry(DocumentReader& reader) {
    // Reading into locals fixes the order; calls placed in an argument list could run in any
    // order.
    const TqGePnt2d centre = reader.ReadPoint();
    const double radius = reader.ReadDouble();
    const TqGePnt2d start = reader.ReadPoint();
    const TqGePnt2d end = reader.ReadPoint();
    // Stored values pass the same validation as edits, and a refusal is handed to Require as a
    // failed condition.
    reader.Require(SetGeometry(centre, radius, start, end) == 1);
}
