#include "core/vivoru/features/DiameterDimension2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

int DiameterDimension2dFeature::SetPoint(const TqGePnt2d& start, const TqGePnt2d& end) {
    if (!start.IsFinite() || !end.IsFinite() || start.IsEqual(end, TqGe::kPointTol)) {
        return 0;
    }
    m_start = start;
    m_end = end;
    RebuildLayout();
    return 1;
}

bool DiameterDimension2dFeature::IsValidDimension() const {
    return m_start.IsFinite() && m_end.IsFinite() && !m_start.IsEqual(m_end, TqGe::kPointTol);
}

bool DiameterDimension2dFeature::GetTrack(Track& track) const {
    if (!IsValidDimension()) {
        return false;
    }
    track.start = m_start;
    track.length = m_start.Distance(m_end);
    track.direction = (m_end - m_start) * (1.0 / track.length);
    return true;
}

void DiameterDimension2dFeature::LayoutKind(DimensionLayout& layout,
                                          const DimensionText::Block& block) const {
    Track track;
    if (GetTrack(track)) {
        LayoutTrack(layout, track, kArrowAt1 | kArrowAt2, block);
    }
}

void DiameterDimension2dFeature::GetDefinitionPoints(TqArrayOfGePnt2d& points) const {
    points.Add(m_start);
    points.Add(m_end);
    points.Add(m_start.CenterPoint(m_end));
}

bool DiameterDimension2dFeature::IsGeometryEqual(const Dimension2dFeatureBase& other,
                                               double tolerance) const {
    const auto& dim = static_cast<const DiameterDimension2dFeature&>(other);
    return m_start.IsEqual(dim.m_start, tolerance) && m_end.IsEqual(dim.m_end, tolerance);
}

bool DiameterDimension2dFeature::CopyGeometry(const Dimension2dFeatureBase& source) {
    if (source.GetFeatureType() != GetFeatureType()) {
        return false;
    }
    const auto& dim = static_cast<const DiameterDimension2dFeature&>(source);
    m_start = dim.m_start;
    m_end = dim.m_end;
    return true;
}

std::unique_ptr<Feature2dBase> DiameterDimension2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<DiameterDimension2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool DiameterDimension2dFeature::TransformGeometry(const TqGeGTrsf2d& transform) {
    const TqGePnt2d start = transform.Transform(m_start);
    const TqGePnt2d end = transform.Transform(m_end);
    if (!start.IsFinite() || !end.IsFinite() || start.IsEqual(end, TqGe::kPointTol)) {
        return false;
    }
    m_start = start;
    m_end = end;
    return true;
}

void DiameterDimension2dFeature::WriteGeometry(DocumentWriter& writer) const {
    writer.WritePoint(m_start);
    writer.WritePoint(m_end);
}

void DiameterDimension2dFeature::ReadGeometry(DocumentReader& reader) {
    const TqGePnt2d start = reader.ReadPoint();
    const TqGePnt2d end = reader.ReadPoint();
    reader.Require(SetPoint(start, end) == 1);
}
