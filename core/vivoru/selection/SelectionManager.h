#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/model/FeatureRecord.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Orders FeatureRecord keys by both words, agreeing with ==.
struct FeatureRecordKeyLess {
    bool operator()(const FeatureRecord& a, const FeatureRecord& b) const {
        return a.GetRecordID() != b.GetRecordID() ? a.GetRecordID() < b.GetRecordID()
                                                  : a.GetKeyWord() < b.GetKeyWord();
    }
};

class Draw2dDocument;
class Draw2dView;
class FeatureTrackerBase;
class SelectionFilter;

// The selected features by key, in key order, each with the layout it was
// picked through: a sorted array of pairs, 20 bytes a feature, so that a
// selection of a million features costs no node a feature. Reads as an
// ordered map does; only SelectionManager changes it.
class VIVORU_API SelectedFeatureMap {
public:
    using value_type = std::pair<FeatureRecord, FeatureLayout>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    // The first entry not before key.
    const_iterator lower_bound(const FeatureRecord& key) const;
    const_iterator find(const FeatureRecord& key) const;
    std::size_t count(const FeatureRecord& key) const { return find(key) != end() ? 1 : 0; }
    bool operator==(const SelectedFeatureMap& other) const { return m_entries == other.m_entries; }

private:
    friend class SelectionManager;
    std::vector<value_type> m_entries;
};

// The selected features of a document, each with the part layout it was
// picked through, and the selection groups (one per pick gesture: its shape
// mode and pick points).
class VIVORU_API SelectionManager {
public:
    // Shape modes of selection groups: how a pick gesture was made.
    enum SelectShapeMode : int {
        kShapeNone = 0,
        kShapeRectangle = 1,
        kShapePolygon = 2,
        kShapePoint = 4,
        kShapeLine = 8,
        kShapePolyline = 16,
    };

    explicit SelectionManager(Draw2dDocument* document = nullptr);
    ~SelectionManager();
    SelectionManager(const SelectionManager&) = delete;
    SelectionManager& operator=(const SelectionManager&) = delete;

    // The handles of the selection (a SelectionTracker): present while
    // features are selected and the tracker is enabled, null otherwise.
    FeatureTrackerBase* GetFeatureTracker() const { return m_tracker.get(); }
    // The command manager turns the tracker off (0) while a command runs and
    // on (1) when the last one ends; on by default. Off deletes it, with any
    // track it was running.
    void SetFeatureTrackerEnabled(int enabled);
    int IsFeatureTrackerEnabled() const { return m_trackerEnabled ? 1 : 0; }
    // Grows whenever the set of selected features or a layout they were
    // selected through changes, so holders of derived data can tell that it
    // is stale.
    std::uint64_t GetChangeSerial() const { return m_changeSerial; }

    int IsSelectionEmpty() const { return HeldCount() == 0 ? 1 : 0; }
    int GetSelectedFeatureCount() const { return static_cast<int>(HeldCount()); }
    int IsFeatureSelected(const FeatureRecord& record) const;
    const SelectedFeatureMap& GetSelectedFeatureMap() const {
        FlushPending();
        return m_selected;
    }

    // asGroup 1 also records the pick as a selection group of shape 4 at
    // point. 1 when the feature was not selected before.
    int SelectFeature(const FeatureLayout& layout, int asGroup = 0,
                      const TqGePnt2d& point = TqGePnt2d());
    // prune 1 also removes the feature from the groups; empty groups vanish.
    int UnselectFeature(const FeatureRecord& record, int prune = 1);
    // Every key of the record id (whole feature and members). With prune,
    // records unselected one after another (the features of a bulk delete)
    // leave together at the next read of the selection: one pass, not one a
    // record.
    int UnselectRecord(RecordId id, int prune = 1);
    void UnselectAll(int clearGroups = 1);
    // replace 1 clears the selection (and groups) first; asGroup 1 also makes
    // the picks one selection group of shapeMode with its points. The number
    // newly selected.
    int SelectFeatures(const std::vector<FeatureLayout>& features, int replace, int asGroup);
    int SelectFeatures(const std::vector<FeatureLayout>& features, int shapeMode,
                       const TqArrayOfGePnt2d& points, int replace, int asGroup);
    int UnselectFeatures(const std::vector<RecordId>& ids, int prune = 1);
    // The selected features in record order.
    void GetSelectedFeatureList(std::vector<FeatureLayout>& features) const;
    // Once per user action, after the selection changed: the document's
    // selection record (2/1).
    void SendSelectionNotify();

    // Picks in what the view shows (see FeatureSelector). The point pick
    // answers 1 and the topmost feature in out when it hit, else 0;
    // pickOption 1 (members of groups and components) takes whole features
    // until those kinds exist. The area and line picks answer the count found.
    int PickByPoint(const Draw2dView& view, const TqGePnt2d& point, double aperture,
                    int displayState, int pickOption, std::uint32_t mask,
                    const SelectionFilter* filter, FeatureLayout& out, int reserved = 0);
    int PickByRectangle(const Draw2dView& view, const TqGePnt2d& corner1, const TqGePnt2d& corner2,
                        int part, int side, int displayState, const SelectionFilter* filter,
                        std::vector<FeatureLayout>& out, int reserved = 0);
    int PickByPolygon(const Draw2dView& view, const TqArrayOfGePnt2d& points, int part, int side,
                      int displayState, const SelectionFilter* filter,
                      std::vector<FeatureLayout>& out, int reserved = 0);
    int PickByLine(const Draw2dView& view, const TqGePnt2d& start, const TqGePnt2d& end,
                   int displayState, const SelectionFilter* filter, std::vector<FeatureLayout>& out,
                   int reserved = 0);
    int PickByPolyline(const Draw2dView& view, const TqArrayOfGePnt2d& points, int displayState,
                       const SelectionFilter* filter, std::vector<FeatureLayout>& out,
                       int reserved = 0);

    int GetSelectionGroupCount() const {
        FlushPending();
        return static_cast<int>(m_groups.size());
    }
    // std::out_of_range outside [0, GetSelectionGroupCount()).
    int GetSelectionGroupSelectShapeMode(int index) const;
    const TqArrayOfGePnt2d& GetSelectionGroupPointList(int index) const;
    const std::vector<FeatureRecord>& GetSelectionGroupMembers(int index) const;
    void GetSelectionGroup(int index, int& shapeMode, TqArrayOfGePnt2d& points,
                           std::vector<FeatureRecord>& members) const;

private:
    struct Group {
        int shapeMode = 0;
        TqArrayOfGePnt2d points;
        std::vector<FeatureRecord> members;
    };

    const Group& GroupAt(int index) const;
    void Prune(const FeatureRecord& record);
    // Inserts or re-points one selected feature; true when the map changed.
    bool Store(const FeatureRecord& record, const FeatureLayout& layout, bool& added);
    // The same for many at once (a later pick of a key wins, as one by one);
    // the number newly selected in added.
    bool StoreAll(const std::vector<FeatureLayout>& features, int& added);
    // Empties the map and gives its memory back.
    void ClearSelected();
    // The keys selected, less those waiting to leave.
    std::size_t HeldCount() const { return m_selected.size() - m_pendingKeys; }
    // Takes out the records UnselectRecord left waiting (and prunes them
    // from the groups).
    void FlushPending() const;
    // After the selected set changed: counts the change and creates or
    // deletes the tracker.
    void SelectionChanged();
    void UpdateTracker();

    Draw2dDocument* m_document;
    // Mutable for FlushPending, which every read calls first.
    mutable SelectedFeatureMap m_selected;
    mutable std::vector<Group> m_groups;
    // Keys unselected by UnselectRecord but still in m_selected, marked.
    mutable std::size_t m_pendingKeys = 0;
    std::uint64_t m_changeSerial = 0;
    bool m_trackerEnabled = true;
    std::unique_ptr<FeatureTrackerBase> m_tracker;
};
