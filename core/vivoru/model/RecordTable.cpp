/*
 * Stores a document's feature records by id: a small slot says where each value lies, in the
 * compact line store, in a by-value store of its kind or on the heap. Create picks the place,
 * SetValue moves a changed value to the heap but remembers its old place for undo, and
 * ReleaseValue gives both back. Values handed out share the count of their chunk, so a place is
 * reused only when that count shows no outside holder. Slots refer to stores, heap entries and
 * placement pairs by index, so these must change together and in order.
 */
#include "core/vivoru/model/RecordTable.h"

#include "core/vivoru/features/Feature2dBase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <new>
#include <typeinfo>

// ---- FeatureValueStore

template <typename T>
struct FeatureValueStore<T>::Chunk {
    // User-provided, so that make_shared leaves the storage untouched: pages
    // are only paid for once values land.
    Chunk() {}
    // Runs destructors only where a live bit is set; the other places are raw bytes in which no
    // value was built or whose value is gone already.
    ~Chunk() {
        for (std::uint32_t i = 0; i < kChunkSize; ++i) {
            if (live.Get(i)) {
                At(i)->~T();
            }
        }
    }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    T* At(std::uint32_t i) { return std::launder(reinterpret_cast<T*>(storage + i * sizeof(T))); }

    alignas(T) std::byte storage[kChunkSize * sizeof(T)];
    StoreLiveBits<kChunkSize> live;
};

template <typename T>
FeatureValueStore<T>::FeatureValueStore() = default;
template <typename T>
FeatureValueStore<T>::~FeatureValueStore() = default;

// An index is the chunk number times 4096 plus the place in it: 5000 is place 904 of chunk 1.
template <typename T>
std::uint32_t FeatureValueStore<T>::Add(T&& value) {
    const std::uint32_t index = TakeStorePlace(m_free, m_used);
    // A new index is at most one past the last, so one more chunk is enough. m_bases grows with
    // m_chunks because Get reads the bases alone.
    if ((index >> kChunkShift) >= m_chunks.size()) {
        m_chunks.push_back(std::make_shared<Chunk>());
        m_bases.push_back(m_chunks.back()->At(0));
    }
    Chunk& chunk = *m_chunks[index >> kChunkShift];
    const std::uint32_t at = index & (kChunkSize - 1);
    // The live bit follows the construction, so a constructor that throws leaves nothing for the
    // chunk to destroy.
    new (chunk.storage + at * sizeof(T)) T(std::move(value));
    chunk.live.Set(at, true);
    return index;
}

// The pointer returned points at the value but counts for the chunk, so holding one value keeps
// all 4096 places in memory.
template <typename T>
std::shared_ptr<const Feature2dBase> FeatureValueStore<T>::Share(std::uint32_t index) const {
    const std::shared_ptr<Chunk>& chunk = m_chunks[index >> kChunkShift];
    return std::shared_ptr<const Feature2dBase>(chunk, chunk->At(index & (kChunkSize - 1)));
}

template <typename T>
void FeatureValueStore<T>::Release(std::uint32_t index) {
    // Bound by reference: a copy would raise the count to 2 by itself, and no place would ever be
    // reused.
    const std::shared_ptr<Chunk>& chunk = m_chunks[index >> kChunkShift];
    if (chunk.use_count() > 1) {
        // Someone still reads a value of this chunk: this one stays as it
        // is and goes with the chunk.
        return;
    }
    const std::uint32_t at = index & (kChunkSize - 1);
    chunk->At(at)->~T();
    chunk->live.Set(at, false);
    m_free.push_back(index);
}

// Chunks with a value still held outside live on until the last such pointer goes. The free list
// and the count start over because their indices meant the old chunks.
template <typename T>
void FeatureValueStore<T>::Clear() {
    m_chunks.clear();
    m_bases.clear();
    m_free.clear();
    m_used = 0;
}

// The member definitions and Chunk are visible only here, so a store of another kind needs its own
// line or it will not link.
template class FeatureValueStore<Line2dFeature>;
template class FeatureValueStore<Circle2dFeature>;
template class FeatureValueStore<PointMarker2dFeature>;

// ---- ChunkNumbers

void ChunkNumbers::Set(std::uint32_t at, std::int32_t value) {
    // The first number fixes the run: 500 at place 3 gives a base of 497, and place 4 then reads
    // as 501 with nothing stored.
    if (!m_started) {
        m_started = true;
        m_base = std::int64_t{value} - at;
        return;
    }
    // Once a chunk holds whole numbers it stays that way; Get looks at them first.
    if (m_whole) {
        m_whole[at] = value;
        return;
    }
    if (!m_offsets) {
        if (value == m_base + at) {
            return;
        }
        // The run breaks: offsets from the lowest number so far, if the
        // run's places and this number lie close enough.
        const std::int64_t base = std::min<std::int64_t>(m_base, value);
        // The whole run counts, up to its last place, because each place gets an offset, used or
        // not. With a base of 1000, a 900 at place 10 makes the base 900, the offsets 100 + i, and
        // that of place 10 zero.
        if (std::max<std::int64_t>(m_base + kPlaces - 1, value) - base <= kMostOffset) {
            m_offsets = std::make_unique<std::uint16_t[]>(kPlaces);
            for (std::uint32_t i = 0; i < kPlaces; ++i) {
                m_offsets[i] = static_cast<std::uint16_t>(m_base + i - base);
            }
            m_base = base;
            m_offsets[at] = static_cast<std::uint16_t>(value - base);
            return;
        }
    } else if (value >= m_base && value - m_base <= kMostOffset) {
        m_offsets[at] = static_cast<std::uint16_t>(value - m_base);
        return;
    }
    // Reached when a number lies below the base of existing offsets or more than 65535 above it,
    // or when a broken run spans too far. The base of existing offsets is not moved to make room.
    auto whole = std::make_unique<std::int32_t[]>(kPlaces);
    // Filled while m_whole is still null, so that Get answers from the offsets or the run. Setting
    // m_whole first would make it read the new array.
    for (std::uint32_t i = 0; i < kPlaces; ++i) {
        whole[i] = Get(i);
    }
    m_whole = std::move(whole);
    m_offsets.reset();
    m_whole[at] = value;
}

// ---- PlainLineStore

struct PlainLineStore::Built {
    // Written out for the same reason as Chunk's constructor: make_shared would otherwise zero the
    // whole storage first.
    Built() {}
    ~Built() {
        for (std::uint32_t at = 0; at < kChunkSize; ++at) {
            if (live.Get(at)) {
                At(at)->~Line2dFeature();
            }
        }
    }
    Built(const Built&) = delete;
    Built& operator=(const Built&) = delete;

    Line2dFeature* At(std::uint32_t at) {
        return std::launder(reinterpret_cast<Line2dFeature*>(storage + at * sizeof(Line2dFeature)));
    }

    alignas(Line2dFeature) std::byte storage[kChunkSize * sizeof(Line2dFeature)];
    StoreLiveBits<kChunkSize> live;
};

PlainLineStore::PlainLineStore() = default;
PlainLineStore::~PlainLineStore() = default;

// Covers the same five fields as the key's comparison. The signed numbers go through 16 unsigned
// bits, so that -1 mixes in as 0xFFFF and not as a word full of ones.
std::size_t PlainLineStore::StyleKeyHash::operator()(const StyleKey& key) const {
    std::size_t hash = std::hash<RecordId>()(key.layer);
    hash = hash * 31u ^ key.color;
    hash = hash * 31u ^ static_cast<std::uint16_t>(key.colorNo);
    hash = hash * 31u ^ static_cast<std::uint16_t>(key.lineTypeNo);
    return hash * 31u ^ static_cast<std::uint16_t>(key.lineWidthNo);
}

// Rules out whatever the compact form cannot carry: fields of a derived class, attributes and a
// direct width. The width is compared by its bits because == takes -0.0 for 0.0.
bool PlainLineStore::IsPlain(const Feature2dBase& value) {
    // A width of -0.0 still makes a value of its own.
    return typeid(value) == typeid(Line2dFeature) && value.GetAttribute() == nullptr &&
           std::bit_cast<std::uint64_t>(value.GetLineWidth()) == 0;
}

// Finds the line's style or adds it, trying the last one used before the hash lookup. Styles are
// not counted per line, so one stays until Clear even when its last line is released.
std::uint32_t PlainLineStore::StyleOf(const Line2dFeature& value) {
    const StyleKey key{value.GetLayerID(), value.GetColor(), value.GetColorNo(),
                       value.GetLineTypeNo(), value.GetLineWidthNo()};
    if (m_lastStyle != kNone) {
        const Line2dFeature& last = *m_styles[m_lastStyle];
        if (StyleKey{last.GetLayerID(), last.GetColor(), last.GetColorNo(), last.GetLineTypeNo(),
                     last.GetLineWidthNo()} == key) {
            return m_lastStyle;
        }
    }
    const auto found = m_styleIndex.find(key);
    if (found != m_styleIndex.end()) {
        m_lastStyle = found->second;
        return found->second;
    }
    // Indices run from 0 to 65534 and so fit the chunk's 16-bit field; Add passes the refusal on
    // to its caller.
    if (m_styles.size() >= kMostStyles) {
        return kNone;
    }
    const auto index = static_cast<std::uint32_t>(m_styles.size());
    m_styleIndex.emplace(key, index);
    auto style = std::make_unique<Line2dFeature>(value);
    // What belongs to the single line is wiped from the copy, so that the entry stands for its
    // style alone.
    style->SetFeatureNo(-1);
    style->SetRecordID(kNoRecord);
    style->m_start = TqGePnt2d();
    style->m_end = TqGePnt2d();
    m_styles.push_back(std::move(style));
    m_lastStyle = index;
    return index;
}

std::uint32_t PlainLineStore::Add(const Line2dFeature& value) {
    const std::uint32_t style = StyleOf(value);
    // Tested before a place is taken, so a refused line leaves no gap in the chunks.
    if (style == kNone) {
        return kNone;
    }
    const std::uint32_t index = TakeStorePlace(m_free, m_used);
    if ((index >> kChunkShift) >= m_chunks.size()) {
        m_chunks.push_back(std::make_unique<Chunk>());
    }
    Chunk& chunk = *m_chunks[index >> kChunkShift];
    const std::uint32_t at = index & kChunkMask;
    chunk.start[at] = value.m_start;
    chunk.end[at] = value.m_end;
    chunk.featureNo.Set(at, value.GetFeatureNo());
    chunk.recordId.Set(at, value.GetRecordID());
    chunk.style[at] = static_cast<std::uint16_t>(style);
    chunk.live.Set(at, true);
    // A chunk built already gets the full value at once: readers never
    // build while it changes.
    if (Built* built = chunk.holder.get()) {
        // The place is empty in the built block too: Release destroys the old value there before
        // it lists the index as free.
        BuildOne(chunk, *built, at);
    }
    return index;
}

// Relies on line being a plain line already: only the five style fields are compared, so anything
// else it carried would stay. A field added to StyleKey has to be compared here as well.
void PlainLineStore::CopyTo(std::uint32_t index, Line2dFeature& line) const {
    const Chunk& chunk = *m_chunks[index >> kChunkShift];
    const std::uint32_t at = index & kChunkMask;
    const Line2dFeature& style = *m_styles[chunk.style[at]];
    // A pass reads runs of one style: the base is copied only when it
    // changes.
    if (line.GetLayerID() != style.GetLayerID() || line.GetColor() != style.GetColor() ||
        line.GetColorNo() != style.GetColorNo() || line.GetLineTypeNo() != style.GetLineTypeNo() ||
        line.GetLineWidthNo() != style.GetLineWidthNo()) {
        line = style;
    }
    // Set after the base is copied, since that copy overwrites number, id and ends with the style
    // entry's blanks.
    line.SetFeatureNo(chunk.featureNo.Get(at));
    line.SetRecordID(chunk.recordId.Get(at));
    line.m_start = chunk.start[at];
    line.m_end = chunk.end[at];
}

// Builds over raw storage, so the place must hold no value yet. The bit set at the end tells
// ~Built and Release that there is one to destroy.
void PlainLineStore::BuildOne(const Chunk& chunk, Built& built, std::uint32_t at) const {
    Line2dFeature* line =
        new (built.storage + at * sizeof(Line2dFeature)) Line2dFeature(*m_styles[chunk.style[at]]);
    line->SetFeatureNo(chunk.featureNo.Get(at));
    line->SetRecordID(chunk.recordId.Get(at));
    line->m_start = chunk.start[at];
    line->m_end = chunk.end[at];
    built.live.Set(at, true);
}

// Defined here because the header only declares Built, while the inline Get needs an address
// inside it.
const Line2dFeature* PlainLineStore::BuiltAt(const Built& built, std::uint32_t at) {
    return std::launder(
        reinterpret_cast<const Line2dFeature*>(built.storage + at * sizeof(Line2dFeature)));
}

// Turns all live lines of the chunk into full values in one go, so the lock is taken for the first
// request and later ones find the pointer.
const PlainLineStore::Built* PlainLineStore::Build(const Chunk& chunk) const {
    const std::lock_guard lock(m_buildMutex);
    // Another thread may have built the chunk while this one waited. Relaxed is enough, as the
    // mutex already orders the two.
    if (const Built* built = chunk.built.load(std::memory_order_relaxed)) {
        return built;
    }
    auto built = std::make_shared<Built>();
    for (std::uint32_t at = 0; at < kChunkSize; ++at) {
        if (chunk.live.Get(at)) {
            BuildOne(chunk, *built, at);
        }
    }
    // The holder comes first and the pointer last: the release store pairs with the acquire load
    // in Get, so a reader that sees the pointer also sees finished values.
    chunk.holder = std::move(built);
    chunk.built.store(chunk.holder.get(), std::memory_order_release);
    return chunk.holder.get();
}

std::shared_ptr<const Feature2dBase> PlainLineStore::Share(std::uint32_t index) const {
    // Called before the lock is taken: Get may enter Build, which locks the same mutex, and a
    // std::mutex cannot be locked twice by one thread.
    const Line2dFeature* value = Get(index);
    const std::lock_guard lock(m_buildMutex);
    return std::shared_ptr<const Feature2dBase>(m_chunks[index >> kChunkShift]->holder, value);
}

// With no built block no full value was ever handed out from this chunk, so the answer is no
// without building one.
bool PlainLineStore::IsValueOf(std::uint32_t index, const Feature2dBase* value) const {
    const Built* built = m_chunks[index >> kChunkShift]->built.load(std::memory_order_acquire);
    return built != nullptr && value == BuiltAt(*built, index & kChunkMask);
}

void PlainLineStore::Release(std::uint32_t index) {
    Chunk& chunk = *m_chunks[index >> kChunkShift];
    const std::uint32_t at = index & kChunkMask;
    // Without a holder there are no pointers into the chunk, and the place is free at once. With
    // one, a count of 1 is the chunk's own; the raw pointer in built does not count.
    if (Built* built = chunk.holder.get()) {
        if (chunk.holder.use_count() > 1) {
            // Someone still reads a value of this chunk: this one stays as
            // it is and goes with the chunk.
            return;
        }
        // Destroyed now because the next Add to this place builds a new value in the same storage.
        built->At(at)->~Line2dFeature();
        built->live.Set(at, false);
    }
    chunk.live.Set(at, false);
    m_free.push_back(index);
}

void PlainLineStore::Clear() {
    m_chunks.clear();
    m_free.clear();
    m_used = 0;
    m_styles.clear();
    m_styleIndex.clear();
    // Must go with the styles: StyleOf would otherwise use the old index on an empty table.
    m_lastStyle = kNone;
}

// ---- RecordTable

static_assert(sizeof(FeatureSlot) == 12);
static_assert(sizeof(Line2dFeature) <= 72);

// Pair 0 stands for no drawing and no layer, so a fresh slot, whose placement is 0, already refers
// to a valid entry.
RecordTable::RecordTable() : m_placements{{kNoRecord, kNoRecord}} {}
RecordTable::~RecordTable() = default;

std::uint32_t RecordTable::PlacementOf(RecordId drawingId, RecordId layerId) {
    const std::pair<RecordId, RecordId> pair(drawingId, layerId);
    if (pair == m_placements.front()) {
        return 0;
    }
    // Records come in runs of one drawing and layer (a file read, a bulk
    // add): the last pair is asked for again without a lookup.
    if (m_lastPlacement != 0 && pair == m_placements[m_lastPlacement]) {
        return m_lastPlacement;
    }
    // The size before the push is the index the new pair gets, so the map and the vector have to
    // grow together.
    const auto [it, added] =
        m_placementIndex.try_emplace(pair, static_cast<std::uint32_t>(m_placements.size()));
    if (added) {
        m_placements.push_back(pair);
    }
    m_lastPlacement = it->second;
    return it->second;
}

// The key is the heap index in where, which works because a slot marked this way never holds its
// value inline.
std::uint32_t RecordTable::FarPlacement(const FeatureSlot& slot) const {
    return m_farPlacements.at(slot.where);
}

// Indices up to 1048574 fit the slot's 20 bits; 1048575 is the mark for a pair kept in
// m_farPlacements. A slot that gets a small index again gives up its entry there but stays on the
// heap.
void RecordTable::Place(FeatureSlot& slot, std::uint32_t placement) {
    if (placement < FeatureSlot::kPlacementElsewhere) {
        if (slot.placement == FeatureSlot::kPlacementElsewhere) {
            m_farPlacements.erase(slot.where);
        }
        slot.placement = placement;
        return;
    }
    // The side table is keyed by heap index. An inline index comes from another numbering and
    // could equal the heap index of a different record.
    if (slot.IsInline()) {
        MoveToHeap(slot);
    }
    slot.placement = FeatureSlot::kPlacementElsewhere;
    m_farPlacements[slot.where] = placement;
}

void RecordTable::MoveToHeap(FeatureSlot& slot) {
    const std::uint32_t heap = NewHeap();
    HeapValue& stored = m_heap[heap];
    // The value stays where it is (pointers handed out stay valid) and is
    // kept by the heap value from now on.
    stored.value = ShareStored(static_cast<std::uint8_t>(slot.kind), slot.IsCompact(), slot.where);
    stored.box = GetBox(slot);
    // The place in the store still belongs to this record; ReleaseValue gives it back through
    // these three fields.
    stored.stored = slot.where;
    stored.storedKind = static_cast<std::uint8_t>(slot.kind);
    stored.storedCompact = slot.IsCompact();
    // Changed last, because the share and the box above are read through the old index and flags.
    slot.where = heap;
    slot.flags &= static_cast<std::uint8_t>(~(FeatureSlot::kInline | FeatureSlot::kCompact));
}

FeatureSlot* RecordTable::FindSparse(RecordId id) {
    const auto it = m_sparse.find(id);
    return it == m_sparse.end() ? nullptr : &it->second;
}

// Creates the flat slots of one chunk and takes over its records from the hash table. Pointers to
// those sparse slots are invalid afterwards.
FeatureSlot* RecordTable::AllocateChunk(std::uint32_t chunk) {
    if (chunk >= m_slots.size()) {
        m_slots.resize(chunk + 1);
    }
    m_slots[chunk] = std::make_unique<FeatureSlot[]>(kSlotChunk);
    m_highestChunk = std::max<std::int64_t>(m_highestChunk, chunk);
    FeatureSlot* slots = m_slots[chunk].get();
    // Find does not look in the hash table once the chunk exists, so a slot left behind there
    // would be lost. The count tells whether the scan is needed at all.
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

// Gives the slot for id, making room if there is none; the slot may be unused. An id maps to chunk
// id / 65536: 70000 is in chunk 1 and 200000 in chunk 3. With chunk 0 as the highest, the first
// gets a flat chunk and the second goes to the hash table.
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
        // Only new ids count, and the 4096th of a chunk makes it flat. That moves the entry just
        // inserted, so the slot is returned from the chunk and not through it.
        if (inserted && ++m_sparseInChunk[chunk] >= kDenseEnough) {
            return AllocateChunk(chunk)[at];
        }
        return it->second;
    }
    // Zero and negative ids have no chunk, so they stay in the hash table and are not counted.
    return m_sparse[id];
}

// Takes over value: a store moves its contents out, the heap keeps the object itself. A record
// already under this id is released first, with its derived data.
FeatureSlot& RecordTable::Create(RecordId id, std::unique_ptr<Feature2dBase> value,
                                 RecordId drawingId, std::int32_t position,
                                 const TqGeBndBox2d* box) {
    FeatureSlot* slot = &SlotFor(id);
    if (slot->IsUsed()) {
        if (!slot->IsDeleted()) {
            --m_liveCount;
        }
        // Needs the old slot's index and flags, so it comes before the slot is reset.
        ReleaseValue(*slot);
        DropDerived(id);
    }
    *slot = FeatureSlot();
    slot->flags = FeatureSlot::kUsed;
    slot->position = position;
    // The layer is read while value is still whole, as Store may move from it.
    const std::uint32_t placement = PlacementOf(drawingId, value->GetLayerID());
    slot->kind = static_cast<std::uint8_t>(value->GetFeatureType());
    bool compact = false;
    // A pair that does not fit the slot needs a heap value anyway, so the stores are not tried.
    const std::uint32_t index =
        placement < FeatureSlot::kPlacementElsewhere ? Store(*value, compact) : kNone;
    if (index != kNone) {
        slot->where = index;
        slot->flags |= FeatureSlot::kInline;
        if (compact) {
            slot->flags |= FeatureSlot::kCompact;
        }
    } else {
        const std::uint32_t heap = NewHeap();
        HeapValue& stored = m_heap[heap];
        // Only heap values keep a box; for one in a store, box is ignored and GetBox works it out
        // from the value.
        if (box != nullptr) {
            stored.box = *box;
        } else if (!value->GetBox(stored.box)) {
            stored.box.SetVoid();
        }
        stored.value = std::move(value);
        slot->where = heap;
    }
    Place(*slot, placement);
    ++m_liveCount;
    return *slot;
}

std::uint32_t RecordTable::Store(Feature2dBase& value, bool& compact) {
    compact = PlainLineStore::IsPlain(value);
    if (compact) {
        const std::uint32_t index = m_plainLines.Add(static_cast<const Line2dFeature&>(value));
        if (index != kNone) {
            return index;
        }
        // The style table is full: the line goes to m_lines below, and its index must not be taken
        // for one of the compact store.
        compact = false;
    }
    // Only the kinds themselves: a class derived from one has more to keep.
    const std::type_info& type = typeid(value);
    if (type == typeid(Line2dFeature)) {
        return m_lines.Add(std::move(static_cast<Line2dFeature&>(value)));
    }
    if (type == typeid(Circle2dFeature)) {
        return m_circles.Add(std::move(static_cast<Circle2dFeature&>(value)));
    }
    if (type == typeid(PointMarker2dFeature)) {
        return m_markers.Add(std::move(static_cast<PointMarker2dFeature&>(value)));
    }
    return kNone;
}

// The index has a meaning only within its store, so kind and compact must be those the value was
// stored under, not those of a later value.
void RecordTable::ReleaseStored(std::uint8_t kind, bool compact, std::uint32_t index) {
    if (compact) {
        m_plainLines.Release(index);
        return;
    }
    switch (kind) {
        case kFeatureCircle:
            m_circles.Release(index);
            break;
        case kFeaturePointMarker:
            m_markers.Release(index);
            break;
        default:
            m_lines.Release(index);
            break;
    }
}

std::shared_ptr<const Feature2dBase> RecordTable::ShareStored(std::uint8_t kind, bool compact,
                                                              std::uint32_t index) const {
    if (compact) {
        return m_plainLines.Share(index);
    }
    switch (kind) {
        case kFeatureCircle:
            return m_circles.Share(index);
        case kFeaturePointMarker:
            return m_markers.Share(index);
        default:
            return m_lines.Share(index);
    }
}

// Entries on the free list were reset before they got there, so either way the caller gets a blank
// one. Growing m_heap can move it, so references to entries must be taken after this call.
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
        ReleaseStored(slot.kind, slot.IsCompact(), slot.where);
        return;
    }
    if (slot.placement == FeatureSlot::kPlacementElsewhere) {
        // Removed before the heap index is free, or the next record to get that index would find a
        // pair that is not its own.
        m_farPlacements.erase(slot.where);
    }
    // The value goes first: it may be the stored one, which is let go of
    // only when no one holds it.
    HeapValue released = std::exchange(m_heap[slot.where], HeapValue());
    m_freeHeap.push_back(slot.where);
    released.value.reset();
    // Set when the record once had a place in a store and was changed since; that place was held
    // back for undo until now.
    if (released.stored != kNone) {
        ReleaseStored(released.storedKind, released.storedCompact, released.stored);
    }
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
    // A sparse record loses its entry, which ends the slot pointer; a flat slot just stays in its
    // chunk as unused.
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
    m_plainLines.Clear();
    m_lines.Clear();
    m_circles.Clear();
    m_markers.Clear();
    // Keeps pair 0, which PlacementOf and blank slots count on.
    m_placements.resize(1);
    m_placementIndex.clear();
    m_lastPlacement = 0;
    m_farPlacements.clear();
    m_heap.clear();
    m_freeHeap.clear();
    m_points.clear();
    m_resolved.clear();
    m_liveCount = 0;
}

std::shared_ptr<const Feature2dBase> RecordTable::ShareValue(const FeatureSlot& slot) const {
    if (slot.IsInline()) {
        return ShareStored(slot.kind, slot.IsCompact(), slot.where);
    }
    return m_heap[slot.where].value;
}

// Has three outcomes: the value once stored returns to its place, a new value moves an inline
// record to the heap with the old place noted, or it replaces the heap value there. The old place
// is not released, so an undo can still find it.
void RecordTable::SetValue(RecordId id, FeatureSlot& slot,
                           std::shared_ptr<const Feature2dBase> value) {
    std::uint32_t stored = kNone;
    std::uint8_t storedKind = 0;
    bool storedCompact = false;
    if (slot.IsInline()) {
        stored = slot.where;
        storedKind = slot.kind;
        storedCompact = slot.IsCompact();
    } else {
        stored = m_heap[slot.where].stored;
        storedKind = m_heap[slot.where].storedKind;
        storedCompact = m_heap[slot.where].storedCompact;
    }
    // Worked out before the slot changes, since the drawing may be looked up through the heap
    // index in where.
    const std::uint32_t placement = PlacementOf(DrawingOf(slot), value->GetLayerID());
    // A plain line is only compared with a full value it handed out: none
    // is built for the comparison.
    const bool backToStored =
        stored != kNone && (storedCompact ? m_plainLines.IsValueOf(stored, value.get())
                                          : value.get() == GetStored(storedKind, false, stored));
    if (backToStored && placement < FeatureSlot::kPlacementElsewhere) {
        if (!slot.IsInline()) {
            // The entry goes while where is still its key. Placement 0 then keeps Place from
            // erasing again with the store index.
            if (slot.placement == FeatureSlot::kPlacementElsewhere) {
                m_farPlacements.erase(slot.where);
                slot.placement = 0;
            }
            m_heap[slot.where] = HeapValue();
            m_freeHeap.push_back(slot.where);
            slot.where = stored;
            slot.flags |= FeatureSlot::kInline;
            if (storedCompact) {
                slot.flags |= FeatureSlot::kCompact;
            }
        }
    } else if (!backToStored || !slot.IsInline()) {
        if (slot.IsInline()) {
            const std::uint32_t heap = NewHeap();
            m_heap[heap].stored = stored;
            m_heap[heap].storedKind = storedKind;
            m_heap[heap].storedCompact = storedCompact;
            slot.where = heap;
            slot.flags &=
                static_cast<std::uint8_t>(~(FeatureSlot::kInline | FeatureSlot::kCompact));
        }
        m_heap[slot.where].value = value;
    }
    // May differ from storedKind, which goes on naming the store that holds the earlier value.
    slot.kind = static_cast<std::uint8_t>(value->GetFeatureType());
    Place(slot, placement);
    // Comes last, because Place may just have moved the value to the heap, where the box is kept.
    RefreshBox(id, slot);
}

TqGeBndBox2d RecordTable::GetBox(const FeatureSlot& slot) const {
    if (slot.IsInline()) {
        // The stored kinds' boxes cost a few comparisons.
        TqGeBndBox2d box;
        if (slot.IsCompact()) {
            // A new box is void: the ends are all it holds.
            box.Add(m_plainLines.GetStart(slot.where));
            box.Add(m_plainLines.GetEnd(slot.where));
            return box;
        }
        switch (slot.kind) {
            case kFeatureCircle:
                // The qualified call skips virtual dispatch, which is sound as Store admits only
                // the exact class.
                m_circles.Get(slot.where)->Circle2dFeature::GetBox(box);
                break;
            case kFeaturePointMarker:
                m_markers.Get(slot.where)->PointMarker2dFeature::GetBox(box);
                break;
            default:
                m_lines.Get(slot.where)->Line2dFeature::GetBox(box);
                break;
        }
        return box;
    }
    return m_heap[slot.where].box;
}

// Inline values have no box to rebuild, but their points and resolved data are dropped all the
// same.
void RecordTable::RefreshBox(RecordId id, FeatureSlot& slot) {
    DropDerived(id);
    if (!slot.IsInline()) {
        HeapValue& stored = m_heap[slot.where];
        if (!stored.value->GetBox(stored.box)) {
            stored.box.SetVoid();
        }
    }
}

// The points stay cached under the id, and the pointer holds until DropDerived or Clear removes
// them.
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

// Makes an empty entry if there is none, and FindResolved reports it from then on, so the caller
// has to fill it.
FeatureRecordInfo& RecordTable::StoreResolved(RecordId id) const {
    return m_resolved[id];
}

void RecordTable::SetDeleted(FeatureSlot& slot, bool deleted) {
    // Without this test a second delete would lower the live count twice. Value and place are
    // kept, so taking a deletion back only clears the flag.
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
