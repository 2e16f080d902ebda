/*
 * Keeps picked features in two views: one map of everything picked, and one smaller map for each
 * pick with its gesture and points. AddFeatures fills both, and whatever is taken out of the main
 * map has to leave its group as well, which RemoveFromGroups does. Groups left without features
 * are dropped. The emptiness flag of the base class is set anew after changes, because readers ask
 * it before they look at the maps.
 */
#include "commands/framework/FeatureGroupParameterItem.h"

#include "commands/framework/FeatureParameterItem.h"

#include <algorithm>

namespace QK2Command {

namespace {

// Whether a pick names every feature key once.
bool HasNoRepeatedKey(const std::vector<FeatureLayout>& features) {
    // Packs record id and key word into one number, so record 5 with key word 3 becomes
    // 0x0000000500000003. The casts to unsigned 32 bits keep a negative key word from overwriting
    // the record id's half. Sorting puts equal keys side by side, where one pass finds them.
    std::vector<std::uint64_t> keys;
    keys.reserve(features.size());
    for (const FeatureLayout& feature : features) {
        keys.push_back(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(feature.GetRecordID())) << 32) |
            static_cast<std::uint32_t>(feature.GetKeyWord()));
    }
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

}  // namespace

FeatureRecordMap::FeatureRecordMap(int bucketCount)
    : m_buckets(static_cast<std::size_t>(std::max(bucketCount, 1))) {}

// The shift drops the low four bits, so record ids 32 to 47 with the same key word share a bucket.
// Changing this formula changes the order in which features are visited.
std::uint32_t FeatureRecordMap::Hash(const FeatureRecord& key) {
    return (static_cast<std::uint32_t>(key.GetRecordID()) >> 4) +
           (static_cast<std::uint32_t>(key.GetKeyWord()) >> 4);
}

std::vector<FeatureRecordMap::Entry>& FeatureRecordMap::BucketOf(const FeatureRecord& key) {
    return m_buckets[Hash(key) % m_buckets.size()];
}

const std::vector<FeatureRecordMap::Entry>& FeatureRecordMap::BucketOf(
    const FeatureRecord& key) const {
    return m_buckets[Hash(key) % m_buckets.size()];
}

// The pointer leads into a bucket, so it must not be kept across a later change of the map.
const FeatureLayout* FeatureRecordMap::Find(const FeatureRecord& key) const {
    for (const Entry& entry : BucketOf(key)) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

void FeatureRecordMap::Set(const FeatureRecord& key, const FeatureLayout& value) {
    std::vector<Entry>& bucket = BucketOf(key);
    for (Entry& entry : bucket) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    bucket.emplace_back(key, value);
    ++m_count;
}

// A key that is already held would get a second entry: the count would be too high, and Remove
// would take out only the older one.
void FeatureRecordMap::AddNew(const FeatureRecord& key, const FeatureLayout& value) {
    BucketOf(key).emplace_back(key, value);
    ++m_count;
}

bool FeatureRecordMap::Remove(const FeatureRecord& key) {
    std::vector<Entry>& bucket = BucketOf(key);
    const auto it = std::find_if(bucket.begin(), bucket.end(),
                                 [&key](const Entry& entry) { return entry.first == key; });
    if (it == bucket.end()) {
        return false;
    }
    // Erasing in place, instead of moving the last entry into the gap, keeps the visiting order of
    // the others.
    bucket.erase(it);
    --m_count;
    return true;
}

void FeatureRecordMap::RemoveAll() {
    // Only the contents go; the buckets themselves stay, so the map can be filled again with the
    // same bucket count.
    for (std::vector<Entry>& bucket : m_buckets) {
        bucket.clear();
    }
    m_count = 0;
}

std::vector<FeatureLayout> FeatureRecordMap::GetValues() const {
    std::vector<FeatureLayout> values;
    values.reserve(static_cast<std::size_t>(m_count));
    for (const std::vector<Entry>& bucket : m_buckets) {
        // Keys A, B and C added to one bucket in that order come out as C, B, A.
        for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
            values.push_back(it->second);
        }
    }
    return values;
}

FeatureGroupParameterItem::FeatureGroupParameterItem()
    : ParameterItemBase(kItemFeatureGroup), m_featureTypeMask(kDefaultFeatureTypeMask) {}

// With A and B held, a pick of B and C in add mode makes a new group of C alone; in toggle mode B
// is also taken out. An empty pick in replace mode leaves the item empty.
bool FeatureGroupParameterItem::AddFeatures(const std::vector<FeatureLayout>& features, int mode,
                                            int pickKind, const TqArrayOfGePnt2d& points) {
    if (m_addMode != kGroupAddsPicks || mode == kGroupPickReplace) {
        m_features.RemoveAll();
        m_groups.clear();
    }
    FeatureGroup group;
    // The group gets the same bucket count as the item's default map, in place of its small one,
    // so both visit features by the same buckets.
    group.features = FeatureRecordMap(FeatureRecordMap::kPickBucketCount);
    group.pickKind = pickKind;
    group.points = points;
    if (m_features.IsEmpty() && HasNoRepeatedKey(features)) {
        // Every key is new: added in order without a search of its bucket,
        // which holds a thousandth of a large pick (a Select All of a
        // million features took seconds).
        for (const FeatureLayout& feature : features) {
            const FeatureRecord key = feature.GetFeatureRecord();
            m_features.AddNew(key, feature);
            group.features.AddNew(key, feature);
        }
        if (!features.empty()) {
            m_groups.push_back(std::move(group));
        }
        SetEmpty(m_features.IsEmpty());
        return true;
    }
    for (const FeatureLayout& feature : features) {
        const FeatureRecord key = feature.GetFeatureRecord();
        // Outside toggle mode a feature already held is passed over and keeps its earlier value
        // and group.
        if (!m_features.Contains(key)) {
            m_features.Set(key, feature);
            group.features.Set(key, feature);
        } else if (mode == kGroupPickToggle) {
            m_features.Remove(key);
            // A pick that names a feature twice toggles it within the new group.
            if (!group.features.Remove(key)) {
                RemoveFromGroups(key);
            }
        }
    }
    // A pick that brought nothing new adds no group. RemoveFromGroups relies on there being no
    // empty ones.
    if (!group.features.IsEmpty()) {
        m_groups.push_back(std::move(group));
    }
    SetEmpty(m_features.IsEmpty());
    return true;
}

// No group is empty beforehand, so one that is empty after the removal must be the one that held
// the key. The erase invalidates the iterator, which is why the loop has to end there.
void FeatureGroupParameterItem::RemoveFromGroups(const FeatureRecord& key) {
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        it->features.Remove(key);
        if (it->features.IsEmpty()) {
            m_groups.erase(it);
            return;
        }
    }
}

bool FeatureGroupParameterItem::GetFeatures(std::vector<FeatureLayout>& features) const {
    features.clear();
    // The map is asked as well as the flag, because Clear on an item that is not clearable drops
    // the features without setting the flag.
    if (IsEmpty() || m_features.IsEmpty()) {
        return false;
    }
    features = m_features.GetValues();
    return true;
}

bool FeatureGroupParameterItem::GetGroup(int index, std::vector<FeatureLayout>& features,
                                         int& pickKind, TqArrayOfGePnt2d& points) const {
    features.clear();
    points.Clear();
    // On failure the two lists are emptied but pickKind keeps the caller's value.
    if (IsEmpty() || index < 0 || index >= GetGroupCount() || m_groups[index].features.IsEmpty()) {
        return false;
    }
    const FeatureGroup& group = m_groups[index];
    features = group.features.GetValues();
    pickKind = group.pickKind;
    points = group.points;
    return true;
}

bool FeatureGroupParameterItem::RemoveFeature(RecordId recordId) {
    const FeatureRecord key(recordId, -1);
    if (!m_features.Remove(key)) {
        return false;
    }
    RemoveFromGroups(key);
    if (m_features.IsEmpty()) {
        SetEmpty(true);
    }
    return true;
}

void FeatureGroupParameterItem::TakeFrom(FeatureGroupParameterItem& source) {
    // Without this check an item taking from itself would lose its picks in the reset below.
    if (&source == this) {
        return;
    }
    if (source.IsEmpty()) {
        Clear();
        return;
    }
    m_features = std::move(source.m_features);
    m_groups = std::move(source.m_groups);
    // The moved-from map has no buckets left but still its old count; a lookup in it would take a
    // modulo by zero. A fresh map makes the source usable again.
    source.m_features = FeatureRecordMap(FeatureRecordMap::kPickBucketCount);
    source.m_groups.clear();
    source.SetEmpty(true);
    SetEmpty(m_features.IsEmpty());
}

bool FeatureGroupParameterItem::Clear() {
    m_features.RemoveAll();
    m_groups.clear();
    if (IsClearable()) {
        SetEmpty(true);
    }
    return true;
}

// Takes over the picks only, while Copy also takes the masks and modes. A source of another type
// is refused and leaves this item as it was.
bool FeatureGroupParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(&source);
    if (group == nullptr) {
        return false;
    }
    m_features = group->m_features;
    m_groups = group->m_groups;
    SetEmpty(m_features.IsEmpty());
    return true;
}

void FeatureGroupParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(&source)) {
        m_features = group->m_features;
        m_groups = group->m_groups;
        m_featureTypeMask = group->m_featureTypeMask;
        m_fromPreselection = group->m_fromPreselection;
        m_editableOnly = group->m_editableOnly;
        m_addMode = group->m_addMode;
        m_sideModeMask = group->m_sideModeMask;
        m_partModeMask = group->m_partModeMask;
        m_shapeModeMask = group->m_shapeModeMask;
    }
}

bool FeatureGroupParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(&other);
    if (group == nullptr || m_features.GetCount() != group->m_features.GetCount()) {
        return false;
    }
    // Counts are equal and keys are unique in each map, so finding every feature of one side in
    // the other proves both hold the same ones. The layouts must match too, not just the keys.
    for (const FeatureLayout& feature : m_features.GetValues()) {
        const FeatureLayout* match = group->m_features.Find(feature.GetFeatureRecord());
        if (match == nullptr || *match != feature) {
            return false;
        }
    }
    return true;
}

}  // namespace QK2Command
