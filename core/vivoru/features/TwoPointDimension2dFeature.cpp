/*
 * Holds a dimension's geometry as two points that SetPoint and TransformGeometry keep finite and
 * more than TqGe::kPointTol apart. Only SetPoint rebuilds the layout; CopyGeometry and
 * TransformGeometry change just the points. Reading goes through SetPoint, so stored points meet
 * the same test as points set by a caller.
 */
#include "core/vivoru/features/TwoPointDimension2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

int TwoPointDimension2dFeature::SetPoint(const TqGePnt2d& start, const TqGePnt2d& end) {
    if (!start.IsFinite() || !end.IsFinite() || start.IsEqual(end, TqGe::kPointTol)) {
        return 0;
    }
    m_start = start;
    m_end = end;
    RebuildLayout();
    return 1;
}

bool TwoPointDimension2dFeature::IsValidDimension() const {
    return m_start.IsFinite() && m_end.IsFinite() && !m_start.IsEqual(m_end, TqGe::kPointTol);
}

void TwoPointDimension2dFeature::GetDefinitionPoints(TqArrayOfGePnt2d& points) const {
    points.Add(m_start);
    points.Add(m_end);
}

bool TwoPointDimension2dFeature::IsGeometryEqual(const Dimension2dFeatureBase& other,
                                                 double tolerance) const {
    // The cast is unchecked: other must already be a TwoPointDimension2dFeature.
    const auto& dim = static_cast<const TwoPointDimension2dFeature&>(other);
    return m_start.IsEqual(dim.m_start, tolerance) && m_end.IsEqual(dim.m_end, tolerance);
}

bool TwoPointDimension2dFeature::CopyGeometry(const Dimension2dFeatureBase& source) {
    // Kinds must match exactly, so a radius is not copied into a diameter although both hold two
    // points.
    if (source.GetFeatureType() != GetFeatureType()) {
        return false;
    }
    const auto& dim = static_cast<const TwoPointDimension2dFeature&>(source);
    m_start = dim.m_start;
    m_end = dim.m_end;
    return true;
}

bool TwoPointDimension2dFeature::TransformGeometry(const TqGeGTrsf2d& transform) {
    const TqGePnt2d start = transform.Transform(m_start);
    const TqGePnt2d end = transform.Transform(m_end);
    // The test runs on the transformed copies, so a refused map, such as one that scales both
    // points onto one spot, leaves the members as they were.
    if (!start.IsFinite() || !end.IsFinite() || start.IsEqual(end, TqGe::kPointTol)) {
        return false;
    }
    m_start = start;
    m_end = end;
    return true;
}

void TwoPointDimension2dFeature::WriteGeometry(DocumentWriter& writer) const {
    writer.WritePoint(m_start);
    writer.WritePoint(m_end);
}

void TwoPointDimension2dFeature::ReadGeometry(DocumentReader& reader) {
    const TqGePnt2d start = reader.ReadPoint();
    const TqGePnt2d end = reader.ReadPoint();
    // Coincident points make SetPoint return 0, which Require turns into a corrupt-stream
    // exception.
    reader.Require(SetPoint(start, end) == 1);
}
