/*
 * Stores a segment as two end points and puts its changes of geometry through one check. SetPoint
 * holds that check, and the single-end setters, Transform and Read go through it, so a refused
 * change leaves both ends as they were. Copy takes the ends directly instead.
 */
#include "core/vivoru/features/Line2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

namespace {

bool IsValidLine(const TqGePnt2d& start, const TqGePnt2d& end) {
    return start.IsFinite() && end.IsFinite() && !start.IsEqual(end, TqGe::kPointTol);
}

}  // namespace

void Line2dFeature::GetPoint(TqGePnt2d& start, TqGePnt2d& end) const {
    start = m_start;
    end = m_end;
}

int Line2dFeature::SetPoint(const TqGePnt2d& start, const TqGePnt2d& end) {
    if (!IsValidLine(start, end)) {
        return 0;
    }
    m_start = start;
    m_end = end;
    return 1;
}

// Checked against the end as it stands now. On a new line, a start at the origin is refused
// because the end is still there, so use SetPoint to place both.
int Line2dFeature::SetStartPoint(const TqGePnt2d& point) {
    return SetPoint(point, m_end);
}

int Line2dFeature::SetEndPoint(const TqGePnt2d& point) {
    return SetPoint(m_start, point);
}

int Line2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // A source of another kind still gives its base values and a result of 1, with the ends kept.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureLine) {
        const auto* line = static_cast<const Line2dFeature*>(source);
        m_start = line->m_start;
        m_end = line->m_end;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Line2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Line2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Line2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& line = static_cast<const Line2dFeature&>(other);
    return m_start.IsEqual(line.m_start, tolerance) && m_end.IsEqual(line.m_end, tolerance);
}

bool Line2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    box.Add(m_start);
    box.Add(m_end);
    return true;
}

void Line2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_start);
    points.Add(m_end);
}

// The size scale is unused, since a line has no sizes of its own. Scaling a line of length 10 by
// 1e-9 leaves 1e-8 between the ends, so it is refused.
bool Line2dFeature::Transform(const TqGeGTrsf2d& transform, double) {
    return SetPoint(transform.Transform(m_start), transform.Transform(m_end)) != 0;
}

void Line2dFeature::Write(DocumentWriter& writer) const {
    writer.WritePoint(m_start);
    writer.WritePoint(m_end);
}

void Line2dFeature::Read(DocumentReader& reader) {
    // Read in separate statements because C++ does not fix the order in which call arguments are
    // evaluated, and the start was written first.
    const TqGePnt2d start = reader.ReadPoint();
    const TqGePnt2d end = reader.ReadPoint();
    reader.Require(SetPoint(start, end) == 1);
}
