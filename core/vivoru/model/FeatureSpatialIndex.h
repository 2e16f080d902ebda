#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The records of one drawing by their local boxes, so that "what is near
// this point / in this box" costs a tree walk, not a pass over the drawing.
// A bulk load packs the records into flat arrays in the order of a space-
// filling curve, boxes in single precision rounded outwards, with a small
// tree of node boxes above them; later changes go to a dynamic tree beside
// it until it grows large enough to pack again. Answers are exact all the
// same: a box within rounding of the query's edge is settled by its exact
// box.
// Records without a finite box (infinite lines and rays, records whose box
// is not known, boxes reaching beyond single precision) are kept apart and
// answer every query: the caller's exact test decides for them. A box or
// query with a NaN side is a fault of the caller (asserted).
class VIVORU_API FeatureSpatialIndex {
public:
    // A record's box by its sides, as a packing asks for them a block at a
    // time; a void box has sides that are not finite (as TqGeBndBox2d::Get
    // gives them).
    struct Sides {
        double xmin, ymin, xmax, ymax;
    };
    // Fills sides[i] with the box of ids[i], for count ids.
    using BoxBlockSource =
        std::function<void(const RecordId* ids, std::size_t count, Sides* sides)>;

    FeatureSpatialIndex();
    ~FeatureSpatialIndex();
    FeatureSpatialIndex(FeatureSpatialIndex&&) noexcept;
    FeatureSpatialIndex& operator=(FeatureSpatialIndex&&) noexcept;

    // Replaces the contents at once (packing is faster and gives a better
    // tree than one insert after another).
    void BulkLoad(const std::vector<std::pair<RecordId, TqGeBndBox2d>>& records);
    // The same for distinct ids whose boxes boxOf gives. The index keeps
    // boxOf and asks it again for the few records its compact boxes cannot
    // settle, so it must answer the same boxes while the index holds them
    // (the document's records do).
    void BulkLoad(const std::vector<RecordId>& ids, std::function<TqGeBndBox2d(RecordId)> boxOf);
    // The same, keeping the ids' storage rather than a copy of it.
    void BulkLoad(std::vector<RecordId>&& ids, std::function<TqGeBndBox2d(RecordId)> boxOf);
    // The same, the packing asking boxesOf for the same boxes a block at a
    // time (a call and a lookup a record less, three times a record). When
    // a load is expected (ExpectBulkLoad), this is it: it may run on
    // another thread, and its end lets the waiting readers go.
    void BulkLoad(std::vector<RecordId>&& ids, std::function<TqGeBndBox2d(RecordId)> boxOf,
                  BoxBlockSource boxesOf);
    // The next BulkLoad of these ids comes from another thread: until it
    // ends, every call from any thread waits for it, but GetExtent, which
    // answers at once from the boxes, asked for here. The boxes must stay
    // as they are until the load ends.
    void ExpectBulkLoad(const std::vector<RecordId>& ids, const BoxBlockSource& boxesOf);
    // Adds the record, or moves it to its new box.
    void Insert(RecordId id, const TqGeBndBox2d& box);
    void Remove(RecordId id);
    void Clear();

    int GetCount() const;
    bool Contains(RecordId id) const;
    // The union of the finite boxes (void when there is none).
    TqGeBndBox2d GetExtent() const;

    // Records whose box meets box (edges included), then every record without
    // a finite box; in no particular order. out is emptied first.
    void Query(const TqGeBndBox2d& box, std::vector<RecordId>& out) const;
    // The same for the square of half side tolerance around point.
    void Query(const TqGePnt2d& point, double tolerance, std::vector<RecordId>& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
