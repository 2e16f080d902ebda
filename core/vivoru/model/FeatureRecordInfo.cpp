/*
 * Sets and drops a record's derived data; points and resolved lists sit behind shared pointers, so
 * replacing them here leaves other copies of the info unchanged.
 */
#include "core/vivoru/model/FeatureRecordInfo.h"

#include "core/vivoru/features/ResolvedFeature2dList.h"

FeatureRecordInfo::FeatureRecordInfo() = default;

FeatureRecordInfo::FeatureRecordInfo(RecordId drawingId, RecordId layerId, std::int32_t position,
                                     std::int32_t featureNo)
    : m_drawingId(drawingId), m_layerId(layerId), m_position(position), m_featureNo(featureNo) {}

void FeatureRecordInfo::ClearBox() {
    // SetVoid also drops the gap.
    m_box.SetVoid();
}

void FeatureRecordInfo::GetPoints(TqArrayOfGePnt2d& points) const {
    if (m_points) {
        points = *m_points;
    } else {
        // Without this, a reused array would keep the points of an earlier call.
        points.Clear();
    }
}

// HasResolveData tests the feature list alone, so pass all three lists together, matched by
// member.
void FeatureRecordInfo::SetResolveData(std::shared_ptr<const ResolvedFeature2dList> features,
                                       std::shared_ptr<const ResolvedBoxList> boxes,
                                       std::shared_ptr<const ResolvedPointsList> points) {
    m_resolveFeatures = std::move(features);
    m_resolveBoxes = std::move(boxes);
    m_resolvePoints = std::move(points);
}

// Lists another copy still shares live on; otherwise raw pointers from the getters dangle after
// this.
void FeatureRecordInfo::ClearResolveData() {
    m_resolveFeatures.reset();
    m_resolveBoxes.reset();
    m_resolvePoints.reset();
}
