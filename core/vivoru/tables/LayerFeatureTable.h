#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tables/LayerFeature.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class DocumentReader;
class DocumentWriter;

// The document's layers and layer groups: an array sorted by id (binary
// search), a tree through parent ids and child lists under a root group of id
// -1 that is not an entry of the array, and the display order of the plain
// layers, which is the depth-first order of the tree.
//
// Ids come from the document's id space: the caller hands them in and the
// table refuses 0, -1 and ids it already holds. Id lookups answer null, -1 or
// false for ids the table does not hold (0 among them); index lookups throw
// std::out_of_range outside their range.
//
// Entries restored from a file are taken as they stand; every walk of the
// tree stops at a loop, and layers that the walk from the root misses are
// drawn after the others, in id order.
class VIVORU_API LayerFeatureTable {
public:
    static RecordId GetRootLayerID() { return kNoRecord; }

    // --- Building -----------------------------------------------------------
    // Adds a copy of layer (id, parent id, name, group flag, state and numbers
    // as given; no children) as child index of its parent, last when index is
    // outside 0..child count. 0 when the id is 0, -1 or already held, or when
    // the parent is not a group of the table or the root.
    int AddLayer(const LayerFeature& layer, int index = -1);
    int AddLayer(RecordId id, const QString& name, RecordId parentId = kNoRecord,
                 bool isGroup = false, int index = -1);
    // Removes the entry and, for a group, everything below it. 0 for an id the
    // table does not hold and for the root.
    int DeleteLayer(RecordId id);
    // For readers: stores the record as read (parent and child list untouched,
    // an existing entry of the id replaced); id -1 replaces the root group's
    // record. 0 only for id 0.
    int RestoreLayerFeature(const LayerFeature& layer);
    void RemoveAllLayers();

    // --- Lookups ------------------------------------------------------------
    // Null for an id the table does not hold; -1 gives the root group.
    const LayerFeature* GetLayerFeature(RecordId id) const;
    // False for the root, which is not an entry.
    bool IsExistLayerID(RecordId id) const;
    // Plain layers and groups, counted apart.
    int GetLayerCount() const { return static_cast<int>(m_layers.size()) - m_groupCount; }
    int GetLayerGroupCount() const { return m_groupCount; }
    // Every entry, groups included, in id order.
    int GetLayerFeatureCount() const { return static_cast<int>(m_layers.size()); }
    const LayerFeature* GetLayerFeatureByIndex(int index) const;
    // The plain layer at position index of the display order.
    RecordId GetLayerID(int index) const;
    std::vector<RecordId> GetDisplayOrderList() const;
    // -1 for groups and unknown ids.
    int GetDisplayOrder(RecordId id) const;

    // --- Tree ---------------------------------------------------------------
    // -1 for a top entry and for unknown ids.
    RecordId GetParentLayerID(RecordId id) const;
    // Direct children (layers and groups) of a group or the root; 0 for others.
    int GetChildLayerFeatureCount(RecordId parentId) const;
    RecordId GetChildLayerID(RecordId parentId, int index) const;
    // Null when the child list names an id the table does not hold.
    const LayerFeature* GetChildLayerFeature(RecordId parentId, int index) const;
    bool GetChildLayerFeature(RecordId parentId, int index, LayerFeature& layer) const;
    // Plain layers below id, directly or at any depth.
    int GetChildLayerCount(RecordId id, int recursive) const;
    // Fills list with the entries below id in tree order: plain layers, and
    // groups too when withGroups is set. Returns the count.
    int GetChildLayerList(RecordId id, std::vector<RecordId>& list, int recursive,
                          int withGroups) const;
    // parentId is an ancestor of childId at any depth (-1 of every entry).
    bool IsParentLayerFeature(RecordId parentId, RecordId childId) const;
    // childId is a direct child of groupId, or a descendant when recursive.
    bool IsChildLayerFeature(RecordId groupId, RecordId childId, int recursive) const;

    // The moves refuse (0) unknown ids, the root, a parent that is not a group
    // and any place inside the moved entry's own subtree.
    // Makes id child position of groupId, last when position is outside
    // 0..the other children's count.
    int MoveInLayer(RecordId id, RecordId groupId, int position = -1);
    int MoveBeforeLayer(RecordId id, RecordId referenceId);
    int MoveAfterLayer(RecordId id, RecordId referenceId);

    // --- Names --------------------------------------------------------------
    // Empty for unknown ids.
    QString GetLayerName(RecordId id) const;
    // 0 for unknown ids and the root.
    int SetLayerName(RecordId id, const QString& name);
    // The names from the top down to id, joined by separator; empty for -1.
    QString GetLayerPath(RecordId id, QChar separator) const;
    // The first plain child layer of parentId named name, ignoring case; -1.
    RecordId GetLayerIDFromName(RecordId parentId, const QString& name) const;

    // --- State and numbers of one entry -------------------------------------
    bool IsGroup(RecordId id) const;
    bool IsDisplayLayer(RecordId id) const;
    bool IsEditableLayer(RecordId id) const;
    bool IsLayerHide(RecordId id) const;
    bool IsLayerPrintable(RecordId id) const;
    // 0/1/2; -1 for unknown ids.
    int GetLayerState(RecordId id) const;
    // -1 for a group and for unknown ids.
    std::int16_t GetLayerColorNo(RecordId id) const;
    std::int16_t GetLayerLineTypeNo(RecordId id) const;
    std::int16_t GetLayerLineWidthNo(RecordId id) const;

    // --- Group aggregates over the plain layers at any depth below ----------
    // A plain layer id answers for itself. No layers below, or layers that
    // differ: state 3, numbers -1, hide and printable -1 (else 1 or 0).
    int GetLayerGroupState(RecordId id) const;
    std::int16_t GetLayerGroupColorNo(RecordId id) const;
    std::int16_t GetLayerGroupLineTypeNo(RecordId id) const;
    std::int16_t GetLayerGroupLineWidthNo(RecordId id) const;
    int GetLayerGroupHide(RecordId id) const;
    int GetLayerGroupPrintable(RecordId id) const;

    // --- Setters ------------------------------------------------------------
    // On a group (or the root) each applies to the group and every entry at any
    // depth below it. 0 and no change for unknown ids, state outside 0..2, and
    // numbers that do not name a concrete table entry (colour 1..256, line type
    // 1..32766, line width 1..15: a layer cannot be "by layer").
    int SetLayerState(RecordId id, int state);
    int SetLayerHide(RecordId id, int hide);
    int SetLayerPrintable(RecordId id, int printable);
    int SetLayerColorNo(RecordId id, std::int16_t number);
    int SetLayerLineTypeNo(RecordId id, std::int16_t number);
    int SetLayerLineWidthNo(RecordId id, std::int16_t number);
    // Stored unchecked, on this entry only.
    int SetLayerStateFlags(RecordId id, int flags);

    // The root group's values and every entry in tree order, each with the
    // parent it was reached from; entries the walk from the root misses
    // follow at the top level, so a damaged tree is saved readable. Read
    // refuses ids not above 0 or repeated, parents that are not a group read
    // before (-1 for the top), state bits beyond 1..16 and numbers that name
    // no concrete table entry; it keeps this table unless it succeeds.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    bool operator==(const LayerFeatureTable& other) const;

private:
    // Orders the array for the binary search.
    static bool CompareSearchLayerID(const LayerFeature& layer, RecordId id) {
        return layer.m_layerId < id;
    }

    // Entries only; Find also answers the root for -1.
    const LayerFeature* FindEntry(RecordId id) const;
    LayerFeature* FindEntry(RecordId id);
    const LayerFeature* Find(RecordId id) const;
    LayerFeature* Find(RecordId id);
    std::size_t IndexOf(const LayerFeature* entry) const {
        return static_cast<std::size_t>(entry - m_layers.data());
    }

    // The entries below start in tree order, each once even in a damaged table.
    // Visits every entry below start once, with the parent it was reached
    // from; recursive 0 stops at start's children.
    void WalkBelow(const LayerFeature& start, bool recursive, std::vector<bool>& visited,
                   const std::function<void(const LayerFeature&, RecordId)>& visit) const;
    std::vector<const LayerFeature*> CollectBelow(const LayerFeature& start, bool recursive,
                                                  bool withGroups) const;
    // The entry itself when it is a plain layer, else the layers below it.
    std::vector<const LayerFeature*> CollectLayers(RecordId id) const;
    // The entry and, for a group, every entry below it; empty for unknown ids.
    std::vector<LayerFeature*> CollectForChange(RecordId id);

    // Takes id out of its parent's child list.
    void Detach(LayerFeature& entry);
    int MoveNextTo(RecordId id, RecordId referenceId, bool after);

    void InvalidateDisplayOrder() { m_displayOrderValid = false; }
    void EnsureDisplayOrder() const;

    std::vector<LayerFeature> m_layers;
    LayerFeature m_root{kNoRecord, QString(), kNoRecord, true};
    int m_groupCount = 0;

    // Renumbered on first read after a change, so that building a large table
    // costs no walk per added layer.
    mutable bool m_displayOrderValid = true;
    mutable std::vector<RecordId> m_displayOrder;
};
