#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <vector>

class Draw2dDocument;
class Draw2dView;

// Opens what a closed polygon catches of the view's active drawing: every
// line and polyline that crosses the polygon's outline is cut there and its
// pieces inside go; where the outline runs between two cuts without turning
// a corner (the jamb of an opening through a wall of two lines), that
// stretch of the outline joins them. Features wholly inside or outside stay.
// The document is not changed: the outcome is the records to delete and the
// new features, each carrying the record id and base values of the feature
// it comes from.
class VIVORU_API FeatureAroundCatcher {
public:
    FeatureAroundCatcher() = default;

    // The polygon in world coordinates, closed (its last point repeats the
    // first). Nonzero when there is an outcome, empty or not; 0 without a
    // document or view or for a polygon of fewer than three sides.
    int AroundCatcherFeature(const Draw2dDocument* document, const Draw2dView* view,
                             const TqArrayOfGePnt2d& worldPolygon);

    int GetDeletedFeatureCount() const { return static_cast<int>(m_deleted.size()); }
    // Throws std::out_of_range outside [0, GetDeletedFeatureCount()).
    RecordId GetDeletedFeature(int index) const { return m_deleted.at(index); }
    int GetAroundCatcherFeatureCount() const { return m_result.GetFeatureSize(); }
    // In the coordinates of the drawing each feature's record lies in.
    const Feature2dList* GetAroundCatcherResultFeatureList() const { return &m_result; }

private:
    std::vector<RecordId> m_deleted;
    Feature2dList m_result;
};
