#include "core/vivoru/model/RecordTable.h"

#include "core/vivoru/features/Feature2dBase.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <typeinfo>

// ---- LineStore

struct LineStore::Chunk {
    // Leaves the storage untouched: pages are only paid for once lines land.
    Chunk() {
        for (std::uint64_t& word : live) {
            word = 0;
        }
    }
    ~Chunk() {
        for (std::uint32_t i = 0; i < kChunkSize; ++i) {
            if (IsLive(i)) {
                At(i)->~Line2dFeature();
            }
        }
    }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    Line2dFeature* At(std::uint32_t i) {
        return std::launder(reinterpret_cast<Line2dFeature*>(storage + i * sizeof(Line2dFeature)));
    }
    bool IsLive(std::uint32_t i) const { return (live[i >> 6] >> (i & 63) & 1u) != 0; }
    void SetLive(std::uint32_t i, bool on) {
        if (on) {
            live[i >> 6] |= std::uint64_t{1} << (i & 63);
        } else {
            live[i >> 6] &= ~(std::uint64_t{1} << (i & 63));
        }
    }

    alignas(Line2dFeature) std::byte storage[kChunkSize * sizeof(Line2dFeature)];
    std::uint64_t live[kChunkSize / 64];
};

LineStore::LineStore() = default;
LineStore::~LineStore() = default;

std::uint32_t LineStore::Add(Line2dFeature&& line) {
    std::uint32_t index = 0;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = m_used++;
        if ((index >> kChunkShift) >= m_chunks.size()) {
            m_chunks.push_back(std::make_shared<Chunk>());
        }
    }
    Chunk& chunk = *m_chunks[index >> kChunkShift];
    const std::uint32_t at = index & (kChunkSize - 1);
    new (chunk.storage + at * sizeof(Line2dFeature)) Line2dFeature(std::move(line));
    chunk.SetLive(at, true);
    return index;
}

const Line2dFeature* LineStore::Get(std::uint32_t index) const {
    return m_chunks[index >> kChunkShift]->At(index & (kChunkSize - 1));
}

std::shared_ptr<const Feature2dBase> LineStore::Share(std::uint32_t index) const {
    const std::shared_ptr<Chunk>& chunk = m_chunks[index >> kChunkShift];
    return std::shared_ptr<const Feature2dBase>(chunk, chunk->At(index & (kChunkSize - 1)));
}

void LineStore::Release(std::uint32_t index) {
    const std::shared_ptr<Chunk>& chunk = m_chunks[index >> kChunkShift];
    if (chunk.use_count() > 1) {
        // Someone still reads a line of this chunk: this one stays as it is
        // and goes with the chunk.
        return;
    }
    const std::uint32_t at = index & (kChunkSize - 1);
    chunk->At(at)->~Line2dFeature();
    chunk->SetLive(at, false);
    m_free.push_back(index);
}

void LineStore::Clear() {
    m_chunks.clear();
    m_free.clear();
    m_used = 0;
}

// ---- RecordTable

RecordTable::RecordTable() = default;
RecordTable::~RecordTable() = default;

FeatureSlot* RecordTable::FindSparse(RecordId id) {
    const auto it = m_sparse.find(id);
    return it == m_sparse.end() ? nullptr : &it->second;
}

FeatureSlot* RecordTable::AllocateChunk(std::uint32_t chunk) {
    if (chunk >= m_slots.size()) {
        m_slots.resize(chunk + 1);
    }
    m_slots[chunk] = std::make_unique<FeatureSlot[]>(kSlotChunk);
    m_highestChunk = std::max<std::int64_t>(m_highestChunk, chunk);
    FeatureSlot* slots = m_slots[chunk].get();
    if (m_sparseInChunk.erase(chunk) != 0) {
        for (auto it = m_sparse.begin(); it != m_sparse.end();) {
            if ((static_cast<std::uint32_t>(it->first) >> kSlotShift) == chunk) {
                slots[static_cast<std::uint32_t>(it->first) & kSlotMask] = it->second;
                it = m_sparse.erase(it);
            } else {
                ++it;
            }
        }
    }
    return slots;
}

FeatureSlot& RecordTable::SlotFor(RecordId id) {
    if (id > 0) {
        const std::uint32_t chunk = static_cast<std::uint32_t>(id) >> kSlotShift;
        const std::uint32_t at = static_cast<std::uint32_t>(id) & kSlotMask;
        if (chunk < m_slots.size() && m_slots[chunk]) {
            return m_slots[chunk][at];
        }
        // Ids come in sequence: the chunk after the last one is next.
        if (static_cast<std::int64_t>(chunk) <= m_highestChunk + 1) {
            return AllocateChunk(chunk)[at];
        }
        const auto [it, inserted] = m_sparse.try_emplace(id);
        if (inserted && ++m_sparseInChunk[chunk] >= kDenseEnough) {
            return AllocateChunk(chunk)[at];
        }
        return it->second;
    }
    return m_sparse[id];
}

FeatureSlot& RecordTable::Create(RecordId id, std::unique_ptr<Feature2dBase> value,
                                 RecordId drawingId, std::int32_t position) {
    FeatureSlot* slot = &SlotFor(id);
    if (slot->IsUsed()) {
        if (!slot->IsDeleted()) {
            --m_liveCount;
        }
        ReleaseValue(*slot);
        DropDerived(id);
    }
    *slot = FeatureSlot();
    slot->flags = FeatureSlot::kUsed;
    slot->drawingId = drawingId;
    slot->position = position;
    slot->layerId = value->GetLayerID();
    slot->kind = static_cast<std::uint8_t>(value->GetFeatureType());
    if (typeid(*value) == typeid(Line2dFeature)) {
        slot->where = m_lines.Add(std::move(static_cast<Line2dFeature&>(*value)));
        slot->flags |= FeatureSlot::kInline;
    } else {
        const std::uint32_t heap = NewHeap();
        HeapValue& stored = m_heap[heap];
        if (!value->GetBox(stored.box)) {
            stored.box.SetVoid();
        }
        stored.value = std::move(value);
        slot->where = heap;
    }
    ++m_liveCount;
    return *slot;
}

std::uint32_t RecordTable::NewHeap() {
    if (!m_freeHeap.empty()) {
        const std::uint32_t index = m_freeHeap.back();
        m_freeHeap.pop_back();
        return index;
    }
    m_heap.emplace_back();
    return static_cast<std::uint32_t>(m_heap.size() - 1);
}

void RecordTable::ReleaseValue(FeatureSlot& slot) {
    if (slot.IsInline()) {
        m_lines.Release(slot.where);
        return;
    }
    HeapValue& stored = m_heap[slot.where];
    if (stored.storedLine != LineStore::kNone) {
        m_lines.Release(stored.storedLine);
    }
    stored = HeapValue();
    m_freeHeap.push_back(slot.where);
}

void RecordTable::DropDerived(RecordId id) {
    if (!m_points.empty()) {
        m_points.erase(id);
    }
    if (!m_resolved.empty()) {
        m_resolved.erase(id);
    }
}

void RecordTable::Erase(RecordId id) {
    FeatureSlot* slot = Find(id);
    if (slot == nullptr) {
        return;
    }
    if (!slot->IsDeleted()) {
        --m_liveCount;
    }
    ReleaseValue(*slot);
    DropDerived(id);
    *slot = FeatureSlot();
    const auto sparse = m_sparse.find(id);
    if (sparse != m_sparse.end()) {
        m_sparse.erase(sparse);
        const auto count = m_sparseInChunk.find(static_cast<std::uint32_t>(id) >> kSlotShift);
        if (count != m_sparseInChunk.end() && --count->second == 0) {
            m_sparseInChunk.erase(count);
        }
    }
}

void RecordTable::Clear() {
    m_slots.clear();
    m_highestChunk = -1;
    m_sparse.clear();
    m_sparseInChunk.clear();
    m_lines.Clear();
    m_heap.clear();
    m_freeHeap.clear();
    m_points.clear();
    m_resolved.clear();
    m_liveCount = 0;
}

std::shared_ptr<const Feature2dBase> RecordTable::ShareValue(const FeatureSlot& slot) const {
    if (slot.IsInline()) {
        return m_lines.Share(slot.where);
    }
    return m_heap[slot.where].value;
}

void RecordTable::SetValue(RecordId id, FeatureSlot& slot,
                           std::shared_ptr<const Feature2dBase> value) {
    const std::uint32_t storedLine = slot.IsInline() ? slot.where : m_heap[slot.where].storedLine;
    slot.layerId = value->GetLayerID();
    slot.kind = static_cast<std::uint8_t>(value->GetFeatureType());
    if (storedLine != LineStore::kNone && value.get() == m_lines.Get(storedLine)) {
        if (!slot.IsInline()) {
            m_heap[slot.where] = HeapValue();
            m_freeHeap.push_back(slot.where);
            slot.where = storedLine;
            slot.flags |= FeatureSlot::kInline;
        }
    } else {
        if (slot.IsInline()) {
            const std::uint32_t heap = NewHeap();
            m_heap[heap].storedLine = slot.where;
            slot.where = heap;
            slot.flags &= static_cast<std::uint8_t>(~FeatureSlot::kInline);
        }
        m_heap[slot.where].value = std::move(value);
    }
    RefreshBox(id, slot);
}

TqGeBndBox2d RecordTable::GetBox(const FeatureSlot& slot) const {
    if (slot.IsInline()) {
        TqGeBndBox2d box;
        m_lines.Get(slot.where)->Line2dFeature::GetBox(box);
        return box;
    }
    return m_heap[slot.where].box;
}

void RecordTable::RefreshBox(RecordId id, FeatureSlot& slot) {
    DropDerived(id);
    if (!slot.IsInline()) {
        HeapValue& stored = m_heap[slot.where];
        if (!stored.value->GetBox(stored.box)) {
            stored.box.SetVoid();
        }
    }
}

const TqArrayOfGePnt2d* RecordTable::GetPoints(RecordId id, const FeatureSlot& slot) const {
    auto& points = m_points[id];
    if (!points) {
        auto built = std::make_shared<TqArrayOfGePnt2d>();
        GetValue(slot)->GetFeaturePoints(*built);
        points = std::move(built);
    }
    return points.get();
}

const FeatureRecordInfo* RecordTable::FindResolved(RecordId id) const {
    const auto it = m_resolved.find(id);
    return it == m_resolved.end() ? nullptr : &it->second;
}

FeatureRecordInfo& RecordTable::StoreResolved(RecordId id) const {
    return m_resolved[id];
}

void RecordTable::SetDeleted(FeatureSlot& slot, bool deleted) {
    if (slot.IsDeleted() == deleted) {
        return;
    }
    if (deleted) {
        slot.flags |= FeatureSlot::kDeleted;
    } else {
        slot.flags &= static_cast<std::uint8_t>(~FeatureSlot::kDeleted);
    }
    m_liveCount += deleted ? -1 : 1;
}
