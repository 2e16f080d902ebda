#pragma once

#include "commands/framework/ParameterItemBase.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <utility>
#include <vector>

namespace QK2Command {

// How one pick changes a feature group item.
enum FeatureGroupPickMode : int {
    kGroupPickReplace = 0,  // the pick replaces every earlier group
    kGroupPickAdd = 1,      // the pick adds a group of the features not yet picked
    kGroupPickToggle = 2,   // as add, and features picked before are taken out
};

// The item's addMode: whether picks add groups or replace them.
enum FeatureGroupAddMode : int {
    kGroupReplacesPicks = 0,
    kGroupAddsPicks = 1,
};

// A hash map FeatureRecord -> FeatureLayout with a fixed bucket count and a
// stable, documented visiting order: buckets in ascending order, and within a
// bucket the most recently added key first. Commands see their features in
// this order, so it must not depend on the standard library's hashing.
class FeatureRecordMap {
public:
    static constexpr int kPickBucketCount = 1009;
    static constexpr int kSmallBucketCount = 17;

    explicit FeatureRecordMap(int bucketCount = kPickBucketCount);

    // (record id >> 4) + (key word >> 4), both unsigned 32-bit.
    static std::uint32_t Hash(const FeatureRecord& key);

    int GetHashTableSize() const { return static_cast<int>(m_buckets.size()); }
    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    bool Contains(const FeatureRecord& key) const { return Find(key) != nullptr; }
    const FeatureLayout* Find(const FeatureRecord& key) const;
    // A new key becomes the first of its bucket; an existing key keeps its
    // place and takes the new value.
    void Set(const FeatureRecord& key, const FeatureLayout& value);
    // Set for a key known not to be held yet: no search of its bucket.
    void AddNew(const FeatureRecord& key, const FeatureLayout& value);
    bool Remove(const FeatureRecord& key);
    void RemoveAll();
    // The values in visiting order.
    std::vector<FeatureLayout> GetValues() const;

private:
    using Entry = std::pair<FeatureRecord, FeatureLayout>;
    // Each bucket holds its entries oldest first; visiting runs backwards.
    std::vector<Entry>& BucketOf(const FeatureRecord& key);
    const std::vector<Entry>& BucketOf(const FeatureRecord& key) const;

    std::vector<std::vector<Entry>> m_buckets;
    int m_count = 0;
};

// Picked features grouped by the pick (click, marquee, shape, preselection)
// that brought them; every feature is held once, in the item's map and in
// exactly one group.
class FeatureGroupParameterItem : public ParameterItemBase {
public:
    // One pick.
    struct FeatureGroup {
        FeatureRecordMap features{FeatureRecordMap::kSmallBucketCount};
        // The gesture value the manager passed with the pick.
        int pickKind = 0;
        TqArrayOfGePnt2d points;
    };

    FeatureGroupParameterItem();

    // Adds one pick (mode a FeatureGroupPickMode); points may be empty.
    bool AddFeatures(const std::vector<FeatureLayout>& features, int mode, int pickKind,
                     const TqArrayOfGePnt2d& points);
    // Every picked feature in the map's visiting order; false (features
    // empty) when there is none.
    bool GetFeatures(std::vector<FeatureLayout>& features) const;
    bool GetGroup(int index, std::vector<FeatureLayout>& features, int& pickKind,
                  TqArrayOfGePnt2d& points) const;
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    int GetFeatureCount() const { return m_features.GetCount(); }
    const FeatureRecordMap& GetFeatureMap() const { return m_features; }
    // Removes the whole feature recordId (key word -1) from the map and its group.
    bool RemoveFeature(RecordId recordId);
    // Moves the source's picks into this item and leaves the source empty.
    void TakeFrom(FeatureGroupParameterItem& source);

    std::uint32_t GetFeatureTypeMask() const { return m_featureTypeMask; }
    void SetFeatureTypeMask(std::uint32_t mask) { m_featureTypeMask = mask; }
    bool IsFromPreselection() const { return m_fromPreselection; }
    void SetFromPreselection(bool on) { m_fromPreselection = on; }
    bool IsEditableOnly() const { return m_editableOnly; }
    void SetEditableOnly(bool on) { m_editableOnly = on; }
    int GetAddMode() const { return m_addMode; }
    void SetAddMode(int mode) { m_addMode = mode; }
    std::uint32_t GetSideModeMask() const { return m_sideModeMask; }
    void SetSideModeMask(std::uint32_t mask) { m_sideModeMask = mask; }
    std::uint32_t GetPartModeMask() const { return m_partModeMask; }
    void SetPartModeMask(std::uint32_t mask) { m_partModeMask = mask; }
    // Selection shapes 1, 2, 8, 16, plus 4: a single click picks one feature.
    std::uint32_t GetShapeModeMask() const { return m_shapeModeMask; }
    void SetShapeModeMask(std::uint32_t mask) { m_shapeModeMask = mask; }

    // Always drops the picks and answers true; only a clearable item becomes
    // empty.
    bool Clear() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    // The same picked features; how they were grouped does not count.
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    void RemoveFromGroups(const FeatureRecord& key);

    std::vector<FeatureGroup> m_groups;
    FeatureRecordMap m_features;
    std::uint32_t m_featureTypeMask;
    bool m_fromPreselection = false;
    bool m_editableOnly = false;
    int m_addMode = kGroupAddsPicks;
    std::uint32_t m_sideModeMask = 0xFFFF;
    std::uint32_t m_partModeMask = 0xFFFF;
    std::uint32_t m_shapeModeMask = 0xFFFF;
};

}  // namespace QK2Command
