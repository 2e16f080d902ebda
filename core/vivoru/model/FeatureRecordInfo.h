#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class ResolvedFeature2dList;

// The boxes and characteristic points of a group's or component's resolved
// members, one entry per member of the resolved feature list.
using ResolvedBoxList = std::vector<TqGeBndBox2d>;
using ResolvedPointsList = std::vector<TqArrayOfGePnt2d>;

// A record's information with its derived data (box, points, resolved
// members): what Draw2dDocument::GetResolveData answers for a compound. The
// record table keeps the plain fields of every record in its own flat slots
// and builds one of these only for the compounds that are resolved. The
// derived data is shared, never copied: a copy of the info points at the
// same points and resolved lists, which are immutable once built.
class VIVORU_API FeatureRecordInfo {
public:
    FeatureRecordInfo();
    FeatureRecordInfo(RecordId drawingId, RecordId layerId, std::int32_t position,
                      std::int32_t featureNo);

    RecordId GetDrawingFeatureID() const { return m_drawingId; }
    void SetDrawingFeatureID(RecordId id) { m_drawingId = id; }
    RecordId GetLayerID() const { return m_layerId; }
    void SetLayerID(RecordId id) { m_layerId = id; }
    std::int32_t GetPosition() const { return m_position; }
    void SetPosition(std::int32_t position) { m_position = position; }
    std::int32_t GetFeatureNo() const { return m_featureNo; }
    void SetFeatureNo(std::int32_t number) { m_featureNo = number; }

    int IsDeleted() const { return m_deleted ? 1 : 0; }
    void SetDelete(int deleted) { m_deleted = deleted != 0; }

    // Local coordinates; void until computed.
    const TqGeBndBox2d& GetBox() const { return m_box; }
    void GetBox(TqGeBndBox2d& box) const { box = m_box; }
    void SetBox(const TqGeBndBox2d& box) { m_box = box; }
    // Void with a zero gap, so the next computed box starts clean.
    void ClearBox();

    // Null when the points are not built.
    const TqArrayOfGePnt2d* GetPoints() const { return m_points.get(); }
    // A copy, or an emptied array when there are none.
    void GetPoints(TqArrayOfGePnt2d& points) const;
    void SetPoints(std::shared_ptr<const TqArrayOfGePnt2d> points) { m_points = std::move(points); }
    void ClearPoints() { m_points.reset(); }

    // Null until the document resolves a group or component.
    const ResolvedFeature2dList* GetResolveFeatureList() const { return m_resolveFeatures.get(); }
    const ResolvedBoxList* GetResolveBoxList() const { return m_resolveBoxes.get(); }
    const ResolvedPointsList* GetResolvePointsList() const { return m_resolvePoints.get(); }
    bool HasResolveData() const { return m_resolveFeatures != nullptr; }
    void SetResolveData(std::shared_ptr<const ResolvedFeature2dList> features,
                        std::shared_ptr<const ResolvedBoxList> boxes,
                        std::shared_ptr<const ResolvedPointsList> points);
    void ClearResolveData();

private:
    RecordId m_drawingId = kNoRecord;
    RecordId m_layerId = kNoRecord;
    std::int32_t m_position = -1;
    std::int32_t m_featureNo = -1;
    bool m_deleted = false;
    TqGeBndBox2d m_box;
    std::shared_ptr<const TqArrayOfGePnt2d> m_points;
    std::shared_ptr<const ResolvedFeature2dList> m_resolveFeatures;
    std::shared_ptr<const ResolvedBoxList> m_resolveBoxes;
    std::shared_ptr<const ResolvedPointsList> m_resolvePoints;
};
