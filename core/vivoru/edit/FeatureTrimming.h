#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <vector>

class Draw2dDocument;
class Draw2dView;
class Feature2dBase;
class PartDrawingLayout;

// Works out what trimming curves leaves of them; the document is never
// changed: the caller deletes the reported features and replaces each
// trimmed one by its remaining pieces, in the feature's own drawing
// coordinates. The pieces are geometry only (default base values): the
// caller gives them the trimmed feature's properties. Each TrimFeature
// replaces the outcome of the one before; the result lists stay owned by
// the service.
class VIVORU_API FeatureTrimming {
public:
    FeatureTrimming() = default;
    FeatureTrimming(const FeatureTrimming&) = delete;
    FeatureTrimming& operator=(const FeatureTrimming&) = delete;

    // The piece of a curve between the cuts next to point (local
    // coordinates of layout, the layout feature was seen through; null when
    // the view shows its drawing itself) is removed. The cuts are where the
    // curves the view shows near it cross or touch it, and where it crosses
    // itself; a cut at an end of the curve cuts nothing. displayState 1 lets
    // every shown curve cut, 0 only those on editable drawings and layers.
    // A closed curve needs two cuts. Nonzero when a piece was removed: the
    // feature is then the one trimmed feature, with what remains of it.
    int TrimFeature(Draw2dDocument* document, const Draw2dView* view,
                    const PartDrawingLayout* layout, const Feature2dBase* feature,
                    const TqGePnt2d& point, int displayState);
    // The editable curves the view shows that a closed polygon (world
    // coordinates) cuts keep their pieces outside it; those wholly inside
    // (the border counts as inside) are deleted. Each record counts once,
    // through the first layout that shows it. Nonzero when any curve was
    // trimmed or deleted.
    int TrimFeature(Draw2dDocument* document, const Draw2dView* view,
                    const TqArrayOfGePnt2d& worldPolygon);

    int GetDeletedFeatureCount() const { return static_cast<int>(m_deleted.size()); }
    // Indexed access outside the counts throws std::out_of_range.
    RecordId GetDeletedFeature(int index) const;
    int GetTrimmedFeatureCount() const { return static_cast<int>(m_trimmed.size()); }
    RecordId GetTrimmedFeature(int index) const;
    // The pieces that remain of trimmed feature index, in curve order.
    const Feature2dList* GetTrimmedResult(int index) const;

private:
    struct Trimmed {
        RecordId id = kNoRecord;
        Feature2dList pieces;
    };

    void Clear();

    std::vector<RecordId> m_deleted;
    std::vector<Trimmed> m_trimmed;
};
