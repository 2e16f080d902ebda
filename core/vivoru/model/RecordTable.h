#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/model/FeatureRecordInfo.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

// What the table keeps for every record id: where its value is, where the
// record lives and its state. Small and flat (12 bytes), so that a pass over
// a drawing touches little memory: the drawing and layer pair is one of the
// table's few distinct pairs (RecordTable::DrawingOf, LayerOf).
struct VIVORU_API FeatureSlot {
    static constexpr std::uint8_t kUsed = 1;
    static constexpr std::uint8_t kDeleted = 2;
    // The value is held in the table's store of its kind (else a heap
    // value).
    static constexpr std::uint8_t kInline = 4;
    // With kInline: a plain line, held in the compact line store.
    static constexpr std::uint8_t kCompact = 8;
    // Pairs the placement field holds; a record of a pair beyond them (a
    // damaged file naming more layers than any drawing has) keeps its
    // value on the heap, and the table keeps its pair beside it.
    static constexpr std::uint32_t kPlacementBits = 20;
    static constexpr std::uint32_t kPlacementElsewhere = (1u << kPlacementBits) - 1;

    // Index into the store of the kind (kInline) or into the heap values.
    std::uint32_t where = 0;
    std::int32_t position = -1;
    // Index of the drawing and layer pair in the table; 0 is neither.
    std::uint32_t placement : kPlacementBits = 0;
    std::uint32_t kind : 8 = 0;
    std::uint32_t flags : 4 = 0;

    bool IsUsed() const { return (flags & kUsed) != 0; }
    bool IsDeleted() const { return (flags & kDeleted) != 0; }
    bool IsLive() const { return (flags & (kUsed | kDeleted)) == kUsed; }
    bool IsInline() const { return (flags & kInline) != 0; }
    bool IsCompact() const { return (flags & kCompact) != 0; }
};

// Which places of a store's chunk hold a value.
template <std::uint32_t N>
struct StoreLiveBits {
    std::uint64_t words[N / 64] = {};

    bool Get(std::uint32_t at) const { return (words[at >> 6] >> (at & 63) & 1u) != 0; }
    void Set(std::uint32_t at, bool on) {
        if (on) {
            words[at >> 6] |= std::uint64_t{1} << (at & 63);
        } else {
            words[at >> 6] &= ~(std::uint64_t{1} << (at & 63));
        }
    }
};

// A released place of a store if there is one, else the next new one.
inline std::uint32_t TakeStorePlace(std::vector<std::uint32_t>& released, std::uint32_t& used) {
    if (released.empty()) {
        return used++;
    }
    const std::uint32_t index = released.back();
    released.pop_back();
    return index;
}

// Features of one simple kind, stored by value in chunks that never move.
// A chunk is shared with every value handed out of it (undo records, readers
// that keep a value), so a value stays valid as long as anyone holds it,
// even past the table.
template <typename T>
class FeatureValueStore {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    FeatureValueStore();
    ~FeatureValueStore();
    FeatureValueStore(const FeatureValueStore&) = delete;
    FeatureValueStore& operator=(const FeatureValueStore&) = delete;

    std::uint32_t Add(T&& value);
    const T* Get(std::uint32_t index) const {
        return m_bases[index >> kChunkShift] + (index & (kChunkSize - 1));
    }
    // The value, kept alive by whoever holds the pointer.
    std::shared_ptr<const Feature2dBase> Share(std::uint32_t index) const;
    // Ends the table's hold on the value. Its memory is reused only when no
    // one outside the table holds a value of its chunk.
    void Release(std::uint32_t index);
    void Clear();

private:
    struct Chunk;
    static constexpr int kChunkShift = 12;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkShift;

    std::vector<std::shared_ptr<Chunk>> m_chunks;
    // Where each chunk's values begin.
    std::vector<const T*> m_bases;
    std::vector<std::uint32_t> m_free;
    std::uint32_t m_used = 0;
};

// The record ids or feature numbers of one chunk of lines. They mostly run
// on by one with the place (a bulk add, a load), so a chunk keeps only where
// the run starts until a number breaks it; then offsets from a base in 16
// bits, and whole numbers only where those do not reach.
class VIVORU_API ChunkNumbers {
public:
    static constexpr std::uint32_t kPlaces = 4096;

    ChunkNumbers() = default;
    ChunkNumbers(const ChunkNumbers&) = delete;
    ChunkNumbers& operator=(const ChunkNumbers&) = delete;

    std::int32_t Get(std::uint32_t at) const {
        if (m_whole) {
            return m_whole[at];
        }
        return static_cast<std::int32_t>(m_base + (m_offsets ? m_offsets[at] : at));
    }
    // Every other place keeps what Get gave for it.
    void Set(std::uint32_t at, std::int32_t value);

private:
    static constexpr std::int64_t kMostOffset = 0xFFFF;

    std::int64_t m_base = 0;
    bool m_started = false;
    std::unique_ptr<std::uint16_t[]> m_offsets;
    std::unique_ptr<std::int32_t[]> m_whole;
};

// Plain lines (no attributes, no direct width) held as their ends, an index
// into a table of the few distinct styles a drawing uses, and their number
// and record id as runs (ChunkNumbers): 34 bytes a line where the full value
// takes 72. A full value is built
// only when someone asks for one, a chunk of them at a time, and kept as long
// as the chunk lives or anyone holds a value of it, so pointers handed out
// behave as those of a store by value. Building happens under a lock, so
// render workers may ask at the same time; every change is made on one
// thread while no one reads.
class VIVORU_API PlainLineStore {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    PlainLineStore();
    ~PlainLineStore();
    PlainLineStore(const PlainLineStore&) = delete;
    PlainLineStore& operator=(const PlainLineStore&) = delete;

    // A line the store can hold: exactly a Line2dFeature, no attributes and
    // no direct width.
    static bool IsPlain(const Feature2dBase& value);
    // kNone when the line's style would be one more than the style index
    // holds (the line is then kept by value).
    std::uint32_t Add(const Line2dFeature& value);

    const TqGePnt2d& GetStart(std::uint32_t index) const {
        return m_chunks[index >> kChunkShift]->start[index & kChunkMask];
    }
    const TqGePnt2d& GetEnd(std::uint32_t index) const {
        return m_chunks[index >> kChunkShift]->end[index & kChunkMask];
    }
    std::int32_t GetFeatureNo(std::uint32_t index) const {
        return m_chunks[index >> kChunkShift]->featureNo.Get(index & kChunkMask);
    }
    // A line with the line's style (layer, colour, line type and width) and
    // nothing else of it.
    const Line2dFeature& GetStyle(std::uint32_t index) const {
        return *m_styles[m_chunks[index >> kChunkShift]->style[index & kChunkMask]];
    }
    // The line's values copied into line, which must be a plain line of its
    // own (nothing is kept).
    void CopyTo(std::uint32_t index, Line2dFeature& line) const;

    // The full value, built on first use; it stays where it is while the
    // store holds the line or anyone holds a value of its chunk.
    const Line2dFeature* Get(std::uint32_t index) const {
        const Chunk& chunk = *m_chunks[index >> kChunkShift];
        const Built* built = chunk.built.load(std::memory_order_acquire);
        if (built == nullptr) {
            built = Build(chunk);
        }
        return BuiltAt(*built, index & kChunkMask);
    }
    std::shared_ptr<const Feature2dBase> Share(std::uint32_t index) const;
    // Whether value is the full value handed out for index.
    bool IsValueOf(std::uint32_t index, const Feature2dBase* value) const;
    // Ends the store's hold on the line; its place is reused only when no
    // one outside holds a value of its chunk.
    void Release(std::uint32_t index);
    void Clear();

private:
    struct Built;
    static constexpr int kChunkShift = 12;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkShift;
    static constexpr std::uint32_t kChunkMask = kChunkSize - 1;
    static_assert(ChunkNumbers::kPlaces == kChunkSize);
    // Distinct styles the 16-bit index holds.
    static constexpr std::uint32_t kMostStyles = 0xFFFFu;
    struct Chunk {
        TqGePnt2d start[kChunkSize];
        TqGePnt2d end[kChunkSize];
        ChunkNumbers featureNo;
        ChunkNumbers recordId;
        std::uint16_t style[kChunkSize];
        StoreLiveBits<kChunkSize> live;
        // The full values once built; holder keeps them (and is shared with
        // every value handed out), built is what readers look at.
        mutable std::atomic<const Built*> built{nullptr};
        mutable std::shared_ptr<Built> holder;
    };

    static const Line2dFeature* BuiltAt(const Built& built, std::uint32_t at);
    const Built* Build(const Chunk& chunk) const;
    void BuildOne(const Chunk& chunk, Built& built, std::uint32_t at) const;
    std::uint32_t StyleOf(const Line2dFeature& value);

    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::vector<std::uint32_t> m_free;
    std::uint32_t m_used = 0;
    // Each distinct style as a line with that style and nothing else.
    std::vector<std::unique_ptr<Line2dFeature>> m_styles;
    struct StyleKey {
        RecordId layer;
        ColorRef color;
        std::int16_t colorNo;
        std::int16_t lineTypeNo;
        std::int16_t lineWidthNo;
        bool operator==(const StyleKey&) const = default;
    };
    struct StyleKeyHash {
        std::size_t operator()(const StyleKey& key) const;
    };
    std::unordered_map<StyleKey, std::uint32_t, StyleKeyHash> m_styleIndex;
    // The last style looked up: lines come in runs of one style.
    std::uint32_t m_lastStyle = kNone;
    // Guards building values and the chunks' holders.
    mutable std::mutex m_buildMutex;
};

// The feature records of a document by record id. Ids are handed out in
// sequence and never reused, so the records live in flat chunks indexed by
// id; ids far beyond the chunks in use (a damaged file) go to a hash table
// until enough of them share a chunk. Plain lines are kept compact, other
// lines, circles and point markers by value in stores of their kind, other
// values on the heap; derived data that few
// records ever need (points, resolved compounds) sits in side tables.
class VIVORU_API RecordTable {
public:
    RecordTable();
    ~RecordTable();
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;

    // Null unless a record of that id was stored (deleted ones included).
    FeatureSlot* Find(RecordId id) {
        if (id > 0) {
            const auto chunk = static_cast<std::uint32_t>(id) >> kSlotShift;
            if (chunk < m_slots.size() && m_slots[chunk]) {
                FeatureSlot& slot = m_slots[chunk][static_cast<std::uint32_t>(id) & kSlotMask];
                return slot.IsUsed() ? &slot : nullptr;
            }
        }
        return m_sparse.empty() ? nullptr : FindSparse(id);
    }
    const FeatureSlot* Find(RecordId id) const { return const_cast<RecordTable*>(this)->Find(id); }
    // Null for unknown and deleted records.
    const FeatureSlot* FindLive(RecordId id) const {
        const FeatureSlot* slot = Find(id);
        return slot != nullptr && !slot->IsDeleted() ? slot : nullptr;
    }

    // Stores value as the live record id (replacing any record of that id).
    // box, where given, is the value's box (void for none), which the caller
    // has already built.
    FeatureSlot& Create(RecordId id, std::unique_ptr<Feature2dBase> value, RecordId drawingId,
                        std::int32_t position, const TqGeBndBox2d* box = nullptr);
    void Erase(RecordId id);
    void Clear();

    // The drawing holding the record and the layer of its value.
    RecordId DrawingOf(const FeatureSlot& slot) const {
        return m_placements[PlacementIndex(slot)].first;
    }
    RecordId LayerOf(const FeatureSlot& slot) const {
        return m_placements[PlacementIndex(slot)].second;
    }
    void SetDrawing(FeatureSlot& slot, RecordId drawingId) {
        Place(slot, PlacementOf(drawingId, LayerOf(slot)));
    }

    const Feature2dBase* GetValue(const FeatureSlot& slot) const {
        if (slot.IsInline()) {
            return GetStored(slot.kind, slot.IsCompact(), slot.where);
        }
        return m_heap[slot.where].value.get();
    }
    // The value, copied into scratch for a plain line (no full value is
    // built or kept: for passes over every record). Valid until scratch is
    // used again.
    const Feature2dBase* ReadValue(const FeatureSlot& slot, Line2dFeature& scratch) const {
        if (slot.IsCompact()) {
            m_plainLines.CopyTo(slot.where, scratch);
            return &scratch;
        }
        return GetValue(slot);
    }
    // A plain line's ends, read where they are held (slot.IsCompact()).
    const TqGePnt2d& GetLineStart(const FeatureSlot& slot) const {
        return m_plainLines.GetStart(slot.where);
    }
    const TqGePnt2d& GetLineEnd(const FeatureSlot& slot) const {
        return m_plainLines.GetEnd(slot.where);
    }
    // A plain line's style, as a line of that style and nothing else: what
    // resolving its pen needs, without building its value.
    const Line2dFeature& GetLineStyle(const FeatureSlot& slot) const {
        return m_plainLines.GetStyle(slot.where);
    }
    std::int32_t GetFeatureNo(const FeatureSlot& slot) const {
        return slot.IsCompact() ? m_plainLines.GetFeatureNo(slot.where)
                                : GetValue(slot)->GetFeatureNo();
    }
    // The value a record hook runs on; null for a plain line, whose kind
    // has no hooks (so none is built for them).
    Feature2dBase* GetHookTarget(const FeatureSlot& slot) const {
        return slot.IsCompact() ? nullptr : const_cast<Feature2dBase*>(GetValue(slot));
    }
    // The value as a shared pointer that keeps it alive.
    std::shared_ptr<const Feature2dBase> ShareValue(const FeatureSlot& slot) const;
    // Replaces the record's value; a value this record stored by value
    // before goes back to its place when it comes back (undo).
    void SetValue(RecordId id, FeatureSlot& slot, std::shared_ptr<const Feature2dBase> value);
    // Local box; void when the value has none.
    TqGeBndBox2d GetBox(const FeatureSlot& slot) const;
    // Rebuilds the stored box after a change of value and drops the derived
    // data.
    void RefreshBox(RecordId id, FeatureSlot& slot);

    // Characteristic points, built on first use.
    const TqArrayOfGePnt2d* GetPoints(RecordId id, const FeatureSlot& slot) const;
    // The resolved members of a compound (see Draw2dDocument::GetResolveData).
    const FeatureRecordInfo* FindResolved(RecordId id) const;
    FeatureRecordInfo& StoreResolved(RecordId id) const;

    // Live (not deleted) records.
    int GetLiveCount() const { return m_liveCount; }
    void SetDeleted(FeatureSlot& slot, bool deleted);

    // Every stored record, deleted ones included: the dense ones by id, then
    // the others in no particular order.
    template <typename F>
    void ForEach(F&& function) const {
        for (std::size_t chunk = 0; chunk < m_slots.size(); ++chunk) {
            const FeatureSlot* slots = m_slots[chunk].get();
            for (std::uint32_t i = 0; slots != nullptr && i < kSlotChunk; ++i) {
                if (slots[i].IsUsed()) {
                    function(static_cast<RecordId>((chunk << kSlotShift) | i), slots[i]);
                }
            }
        }
        for (const auto& [id, slot] : m_sparse) {
            function(id, slot);
        }
    }

private:
    static constexpr int kSlotShift = 16;
    static constexpr std::uint32_t kSlotChunk = 1u << kSlotShift;
    static constexpr std::uint32_t kSlotMask = kSlotChunk - 1;
    // Sparse ids of one chunk that make it worth allocating.
    static constexpr std::uint32_t kDenseEnough = kSlotChunk / 16;

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct PlacementHash {
        std::size_t operator()(const std::pair<RecordId, RecordId>& pair) const {
            return std::hash<RecordId>()(pair.first) * 31u ^ std::hash<RecordId>()(pair.second);
        }
    };

    struct HeapValue {
        std::shared_ptr<const Feature2dBase> value;
        TqGeBndBox2d box;
        // The value this record held by value before it changed (its kind
        // and index): undo may bring it back.
        std::uint32_t stored = kNone;
        std::uint8_t storedKind = 0;
        bool storedCompact = false;
    };

    const Feature2dBase* GetStored(std::uint8_t kind, bool compact, std::uint32_t index) const {
        if (compact) {
            return m_plainLines.Get(index);
        }
        switch (kind) {
            case kFeatureCircle:
                return m_circles.Get(index);
            case kFeaturePointMarker:
                return m_markers.Get(index);
            default:
                return m_lines.Get(index);
        }
    }
    // Stores value by value when its kind has a store (compact: in the
    // plain line store); kNone otherwise.
    std::uint32_t Store(Feature2dBase& value, bool& compact);
    void ReleaseStored(std::uint8_t kind, bool compact, std::uint32_t index);
    std::shared_ptr<const Feature2dBase> ShareStored(std::uint8_t kind, bool compact,
                                                     std::uint32_t index) const;

    std::uint32_t PlacementOf(RecordId drawingId, RecordId layerId);
    std::uint32_t PlacementIndex(const FeatureSlot& slot) const {
        return slot.placement != FeatureSlot::kPlacementElsewhere ? slot.placement
                                                                  : FarPlacement(slot);
    }
    std::uint32_t FarPlacement(const FeatureSlot& slot) const;
    // Gives the slot its pair (a heap value of its own when the field
    // cannot hold the pair's index).
    void Place(FeatureSlot& slot, std::uint32_t placement);
    void MoveToHeap(FeatureSlot& slot);

    FeatureSlot* FindSparse(RecordId id);
    FeatureSlot& SlotFor(RecordId id);
    FeatureSlot* AllocateChunk(std::uint32_t chunk);
    void ReleaseValue(FeatureSlot& slot);
    std::uint32_t NewHeap();
    void DropDerived(RecordId id);

    // Chunks of kSlotChunk slots by id; null where no id was dense enough.
    std::vector<std::unique_ptr<FeatureSlot[]>> m_slots;
    std::int64_t m_highestChunk = -1;
    std::unordered_map<RecordId, FeatureSlot> m_sparse;
    std::unordered_map<std::uint32_t, std::uint32_t> m_sparseInChunk;
    PlainLineStore m_plainLines;
    FeatureValueStore<Line2dFeature> m_lines;
    FeatureValueStore<Circle2dFeature> m_circles;
    FeatureValueStore<PointMarker2dFeature> m_markers;
    // The distinct drawing and layer pairs records use; never shrinks but on
    // Clear (a drawing has few layers).
    std::vector<std::pair<RecordId, RecordId>> m_placements;
    std::unordered_map<std::pair<RecordId, RecordId>, std::uint32_t, PlacementHash>
        m_placementIndex;
    // The pair PlacementOf gave last (0: none yet).
    std::uint32_t m_lastPlacement = 0;
    // The pairs of records whose slot cannot hold them, by heap value.
    std::unordered_map<std::uint32_t, std::uint32_t> m_farPlacements;
    std::vector<HeapValue> m_heap;
    std::vector<std::uint32_t> m_freeHeap;
    mutable std::unordered_map<RecordId, std::shared_ptr<const TqArrayOfGePnt2d>> m_points;
    mutable std::unordered_map<RecordId, FeatureRecordInfo> m_resolved;
    int m_liveCount = 0;
};
