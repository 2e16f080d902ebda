#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/model/FeatureRecord.h"

#include <map>
#include <vector>

// Orders FeatureRecord keys by both words, agreeing with ==.
struct FeatureRecordKeyLess {
    bool operator()(const FeatureRecord& a, const FeatureRecord& b) const {
        return a.GetRecordID() != b.GetRecordID() ? a.GetRecordID() < b.GetRecordID()
                                                  : a.GetKeyWord() < b.GetKeyWord();
    }
};

using SelectedFeatureMap = std::map<FeatureRecord, FeatureLayout, FeatureRecordKeyLess>;

// The selected features of a document, each with the part layout it was
// picked through, and the selection groups (one per pick gesture: its shape
// mode and pick points).
class VIVORU_API SelectionManager {
public:
    int IsSelectionEmpty() const { return m_selected.empty() ? 1 : 0; }
    int GetSelectedFeatureCount() const { return static_cast<int>(m_selected.size()); }
    int IsFeatureSelected(const FeatureRecord& record) const;
    const SelectedFeatureMap& GetSelectedFeatureMap() const { return m_selected; }

    // asGroup 1 also records the pick as a selection group of shape 4 at
    // point. 1 when the feature was not selected before.
    int SelectFeature(const FeatureLayout& layout, int asGroup = 0,
                      const TqGePnt2d& point = TqGePnt2d());
    // prune 1 also removes the feature from the groups; empty groups vanish.
    int UnselectFeature(const FeatureRecord& record, int prune = 1);
    // Every key of the record id (whole feature and members).
    int UnselectRecord(RecordId id, int prune = 1);
    void UnselectAll(int clearGroups = 1);

    int GetSelectionGroupCount() const { return static_cast<int>(m_groups.size()); }
    // std::out_of_range outside [0, GetSelectionGroupCount()).
    int GetSelectionGroupSelectShapeMode(int index) const;
    const TqArrayOfGePnt2d& GetSelectionGroupPointList(int index) const;
    const std::vector<FeatureRecord>& GetSelectionGroupMembers(int index) const;

private:
    struct Group {
        int shapeMode = 0;
        TqArrayOfGePnt2d points;
        std::vector<FeatureRecord> members;
    };

    const Group& GroupAt(int index) const;
    void Prune(const FeatureRecord& record);

    SelectedFeatureMap m_selected;
    std::vector<Group> m_groups;
};
