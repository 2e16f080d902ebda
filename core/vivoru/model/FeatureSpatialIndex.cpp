#include "core/vivoru/model/FeatureSpatialIndex.h"

#include "core/tqge/TqGe.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Value = std::pair<Box, RecordId>;
using Tree = bgi::rtree<Value, bgi::rstar<16, 4>>;

struct Rect {
    double xmin, ymin, xmax, ymax;
    bool Meets(const Rect& other) const {
        return xmin <= other.xmax && other.xmin <= xmax && ymin <= other.ymax && other.ymin <= ymax;
    }
    void Add(const Rect& other) {
        xmin = std::min(xmin, other.xmin);
        ymin = std::min(ymin, other.ymin);
        xmax = std::max(xmax, other.xmax);
        ymax = std::max(ymax, other.ymax);
    }
};

// A box in single precision, rounded outwards: it holds the exact box.
struct CompactRect {
    float xmin, ymin, xmax, ymax;
    void Add(const CompactRect& other) {
        xmin = std::min(xmin, other.xmin);
        ymin = std::min(ymin, other.ymin);
        xmax = std::max(xmax, other.xmax);
        ymax = std::max(ymax, other.ymax);
    }
};

float RoundDown(double value) {
    float rounded = static_cast<float>(value);
    if (static_cast<double>(rounded) > value) {
        rounded = std::nextafter(rounded, -std::numeric_limits<float>::infinity());
    }
    return rounded;
}

float RoundUp(double value) {
    float rounded = static_cast<float>(value);
    if (static_cast<double>(rounded) < value) {
        rounded = std::nextafter(rounded, std::numeric_limits<float>::infinity());
    }
    return rounded;
}

CompactRect ToCompact(const Rect& rect) {
    return CompactRect{RoundDown(rect.xmin), RoundDown(rect.ymin), RoundUp(rect.xmax),
                       RoundUp(rect.ymax)};
}

// A query against compact boxes: its sides rounded inwards, to floats a
// compact box can be compared with exactly.
struct CompactQuery {
    explicit CompactQuery(const Rect& query)
        : xmin(RoundUp(query.xmin)),
          ymin(RoundUp(query.ymin)),
          xmax(RoundDown(query.xmax)),
          ymax(RoundDown(query.ymax)) {}
    // The exact box inside box may meet the query.
    bool MayMeet(const CompactRect& box) const {
        return box.xmin <= xmax && xmin <= box.xmax && box.ymin <= ymax && ymin <= box.ymax;
    }
    // The exact box inside box meets the query: each side of the exact box
    // lies within one step of the compact one.
    bool SurelyMeets(const CompactRect& box) const {
        return box.xmin < xmax && xmin < box.xmax && box.ymin < ymax && ymin < box.ymax;
    }
    float xmin, ymin, xmax, ymax;
};

constexpr std::uint32_t kNodeSize = 16;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// A packed record's box in steps of its leaf's box (the box of its group of
// kNodeSize), rounded outwards: a quarter of the room of a box of floats.
// Coarse steps only let more records near a query's sides be settled by
// their exact boxes.
using LeafStep = std::uint8_t;
struct LeafRect {
    LeafStep xmin, ymin, xmax, ymax;
};

constexpr double kLeafSteps = std::numeric_limits<LeafStep>::max();
// A float's step is at most this share of its value.
constexpr double kFloatStepShare = 1.0 / (1 << 23);

// One axis of a leaf: how a side in model units maps to the leaf's steps.
// A record's compact (float) side lies within a step of its leaf side, and
// its exact side within one float step of that, so every test leaves a
// margin of that much (and of the rounding of these sums) on either side.
// An axis of no width (every record on one float there) is tested on the
// leaf's float side itself, as a compact box would be.
struct LeafAxis {
    LeafAxis(float low, float high) : low(low), high(high) {
        const double width = static_cast<double>(high) - low;
        if (width > 0.0) {
            scale = kLeafSteps / width;
            const double largest =
                std::max(std::abs(static_cast<double>(low)), std::abs(static_cast<double>(high)));
            const double floatStep =
                std::max(kFloatStepShare * largest,
                         static_cast<double>(std::numeric_limits<float>::denorm_min()));
            margin = 2.0 + 2.0 * floatStep * scale;
        }
    }
    bool Flat() const { return scale == 0.0; }
    LeafStep StepBelow(float side) const {
        return Flat()
                   ? 0
                   : static_cast<LeafStep>(std::clamp(
                         std::floor((side - static_cast<double>(low)) * scale), 0.0, kLeafSteps));
    }
    LeafStep StepAbove(float side) const {
        return Flat() ? 0
                      : static_cast<LeafStep>(std::clamp(
                            std::ceil((side - static_cast<double>(low)) * scale), 0.0, kLeafSteps));
    }
    double ToSteps(double side) const { return (side - static_cast<double>(low)) * scale; }
    // Bounds of the exact side of a record whose leaf side is step.
    double Lowest(LeafStep step) const {
        return Flat() ? static_cast<double>(
                            std::nextafter(low, -std::numeric_limits<float>::infinity()))
                      : static_cast<double>(low) + (step - margin) / scale;
    }
    double Highest(LeafStep step) const {
        return Flat() ? static_cast<double>(
                            std::nextafter(high, std::numeric_limits<float>::infinity()))
                      : static_cast<double>(low) + (step + margin) / scale;
    }

    float low, high;
    double scale = 0.0;
    double margin = 0.0;
};

// A record's box in steps of its leaf's box.
struct LeafSteps {
    explicit LeafSteps(const CompactRect& leaf)
        : x(leaf.xmin, leaf.xmax), y(leaf.ymin, leaf.ymax) {}
    LeafRect Of(const CompactRect& record) const {
        return LeafRect{x.StepBelow(record.xmin), y.StepBelow(record.ymin),
                        x.StepAbove(record.xmax), y.StepAbove(record.ymax)};
    }
    LeafAxis x, y;
};

// A query against the records of one leaf, axis by axis.
struct LeafQuery {
    struct Axis {
        Axis(const LeafAxis& axis, double queryLow, double queryHigh, float compactLow,
             float compactHigh)
            : flat(axis.Flat()), margin(axis.margin) {
            if (flat) {
                mayMeet = axis.low <= compactHigh && compactLow <= axis.high;
                surelyMeets = axis.low < compactHigh && compactLow < axis.high;
            } else {
                low = axis.ToSteps(queryLow);
                high = axis.ToSteps(queryHigh);
            }
        }
        bool MayMeet(LeafStep from, LeafStep to) const {
            return flat ? mayMeet : from - margin <= high && low <= to + margin;
        }
        bool SurelyMeets(LeafStep from, LeafStep to) const {
            return flat ? surelyMeets : from + margin < high && low < to - margin;
        }
        bool flat;
        bool mayMeet = false;
        bool surelyMeets = false;
        double margin;
        double low = 0.0;
        double high = 0.0;
    };
    LeafQuery(const CompactRect& leaf, const Rect& query, const CompactQuery& compact)
        : x(LeafAxis(leaf.xmin, leaf.xmax), query.xmin, query.xmax, compact.xmin, compact.xmax),
          y(LeafAxis(leaf.ymin, leaf.ymax), query.ymin, query.ymax, compact.ymin, compact.ymax) {}
    bool MayMeet(const LeafRect& box) const {
        return x.MayMeet(box.xmin, box.xmax) && y.MayMeet(box.ymin, box.ymax);
    }
    bool SurelyMeets(const LeafRect& box) const {
        return x.SurelyMeets(box.xmin, box.xmax) && y.SurelyMeets(box.ymin, box.ymax);
    }
    Axis x, y;
};

// Boxes this large come from unbounded curves; they would spoil the tree.
// Below it every side fits a float, so the compact boxes stay finite; above
// the model's extent it leaves room for what transforms make of a feature.
constexpr double kUnboundedExtent = 1e30;
static_assert(kUnboundedExtent < std::numeric_limits<float>::max());
static_assert(kUnboundedExtent > TqGe::kModelExtent * 1e6);

// No number outside the model enters a document, so a NaN here is a fault of
// the caller's geometry, not of the data: the index would file it anywhere.
// A void box's sides are infinite, so they fail the same test.
bool ToRect(const FeatureSpatialIndex::Sides& sides, Rect& rect) {
    for (const double value : {sides.xmin, sides.ymin, sides.xmax, sides.ymax}) {
        assert(!std::isnan(value));
        if (!(std::abs(value) < kUnboundedExtent)) {
            return false;
        }
    }
    rect = Rect{sides.xmin, sides.ymin, sides.xmax, sides.ymax};
    return true;
}

bool ToRect(const TqGeBndBox2d& source, Rect& rect) {
    FeatureSpatialIndex::Sides sides{};
    source.Get(sides.xmin, sides.ymin, sides.xmax, sides.ymax);
    return ToRect(sides, rect);
}

// A query box may reach infinity on some sides (the box of a ray or a line):
// those sides are clamped, so the bounded sides still narrow the query.
bool ToQueryRect(const TqGeBndBox2d& source, Rect& rect) {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    if (!source.Get(xmin, ymin, xmax, ymax)) {
        return false;
    }
    for (double* value : {&xmin, &ymin, &xmax, &ymax}) {
        assert(!std::isnan(*value));
        if (std::isnan(*value)) {
            return false;
        }
        *value = std::clamp(*value, -kUnboundedExtent, kUnboundedExtent);
    }
    rect = Rect{xmin, ymin, xmax, ymax};
    return true;
}

Box ToBox(const Rect& rect) {
    return Box(Point(rect.xmin, rect.ymin), Point(rect.xmax, rect.ymax));
}

// The Hilbert curve level by level, from the top bit down: the quadrant's
// digit, the lower levels seen swapped and flipped as the quadrants taken so
// far turn them. state holds (swapped, flipped) and carries on to the next
// call; bits of x and y are taken from bit levels - 1 down.
constexpr std::uint32_t HilbertDigits(std::uint32_t x, std::uint32_t y, int levels,
                                      std::uint32_t& state) {
    std::uint32_t d = 0;
    std::uint32_t swapped = state >> 1;
    std::uint32_t flipped = state & 1u;
    for (int level = levels - 1; level >= 0; --level) {
        std::uint32_t rx = (x >> level) & 1u;
        std::uint32_t ry = (y >> level) & 1u;
        const std::uint32_t exchange = (rx ^ ry) & swapped;
        rx ^= exchange ^ flipped;
        ry ^= exchange ^ flipped;
        d = d << 2 | ((3u * rx) ^ ry);
        const std::uint32_t turns = ry ^ 1u;
        flipped ^= rx & turns;
        swapped ^= turns;
    }
    state = swapped << 1 | flipped;
    return d;
}

// Four levels at once: by the state and four bits of x and y, their eight
// bits of digits and the state after them.
constexpr std::array<std::uint16_t, 1024> MakeHilbertSteps() {
    std::array<std::uint16_t, 1024> steps{};
    for (std::uint32_t at = 0; at < steps.size(); ++at) {
        std::uint32_t state = at >> 8;
        const std::uint32_t digits = HilbertDigits((at >> 4) & 15u, at & 15u, 4, state);
        steps[at] = static_cast<std::uint16_t>(state << 8 | digits);
    }
    return steps;
}
constexpr std::array<std::uint16_t, 1024> kHilbertSteps = MakeHilbertSteps();

// The position of (x, y) of a 65536 x 65536 grid along the Hilbert curve,
// by table four levels a step: a large packing spent a fifth of its time
// here level by level.
constexpr std::uint32_t HilbertCode(std::uint32_t x, std::uint32_t y) {
    std::uint32_t d = 0;
    std::uint32_t state = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const std::uint32_t step =
            kHilbertSteps[state << 8 | ((x >> shift) & 15u) << 4 | ((y >> shift) & 15u)];
        d = d << 8 | (step & 0xFFu);
        state = step >> 8;
    }
    return d;
}

// The table walks the same curve as the levels one by one.
constexpr bool HilbertStepsWalkTheCurve() {
    for (std::uint32_t i = 0; i < 4096; ++i) {
        const std::uint32_t x = (i * 40503u) & 0xFFFFu;
        const std::uint32_t y = (i * 2654435761u >> 7) & 0xFFFFu;
        std::uint32_t state = 0;
        if (HilbertCode(x, y) != HilbertDigits(x, y, 16, state)) {
            return false;
        }
    }
    return true;
}
static_assert(HilbertStepsWalkTheCurve());

// Where each byte's bucket begins and ends, from the counts of its values.
std::pair<std::array<std::size_t, 256>, std::array<std::size_t, 256>> BucketRanges(
    const std::array<std::size_t, 256>& counts) {
    std::array<std::size_t, 256> begins{};
    std::array<std::size_t, 256> ends{};
    std::size_t at = 0;
    for (std::size_t digit = 0; digit < 256; ++digit) {
        begins[digit] = at;
        at += counts[digit];
        ends[digit] = at;
    }
    return {begins, ends};
}

// Sorts [first, last) from the byte at shift down: the values are moved
// into their byte's bucket in place, so that no second array of a large
// packing is held beside it, then each bucket by the next byte; past the
// code's bytes, or in a small bucket, a comparison sort orders the rest.
void SortByCodeFrom(std::uint64_t* first, std::uint64_t* last, int shift) {
    const auto size = static_cast<std::size_t>(last - first);
    const auto digitOf = [&shift](std::uint64_t value) {
        return static_cast<std::size_t>((value >> shift) & 0xFFu);
    };
    std::array<std::size_t, 256> counts{};
    for (; shift >= 32 && size >= 64; shift -= 8) {
        counts.fill(0);
        for (const std::uint64_t* value = first; value != last; ++value) {
            ++counts[digitOf(*value)];
        }
        if (counts[digitOf(*first)] != size) {
            break;  // else one byte for all: nothing to move
        }
    }
    if (shift < 32 || size < 64) {
        std::sort(first, last);
        return;
    }
    auto [next, ends] = BucketRanges(counts);
    // Each place takes a value of its bucket; the value it held goes on to
    // its own bucket.
    for (std::size_t digit = 0; digit < 256; ++digit) {
        while (next[digit] < ends[digit]) {
            std::uint64_t value = first[next[digit]];
            for (std::size_t its = digitOf(value); its != digit; its = digitOf(value)) {
                std::swap(value, first[next[its]++]);
            }
            first[next[digit]++] = value;
        }
    }
    for (std::size_t digit = 0, begin = 0; digit < 256; begin = ends[digit++]) {
        if (ends[digit] - begin > 1) {
            SortByCodeFrom(first + begin, first + ends[digit], shift - 8);
        }
    }
}

// Sorts ids[0, size) with their codes, by code and then by id: the pairs
// are moved into their byte's bucket in place, as SortByCodeFrom does, so
// that nothing but the two arrays is held.
void SortIdsByCodeFrom(std::uint32_t* codes, RecordId* ids, std::size_t size, int shift) {
    const auto digitOf = [&shift](std::uint32_t code) {
        return static_cast<std::size_t>((code >> shift) & 0xFFu);
    };
    const auto byId = [](RecordId a, RecordId b) {
        return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
    };
    std::array<std::size_t, 256> counts{};
    for (; shift >= 0 && size >= 64; shift -= 8) {
        counts.fill(0);
        for (std::size_t i = 0; i < size; ++i) {
            ++counts[digitOf(codes[i])];
        }
        if (counts[digitOf(codes[0])] != size) {
            break;  // else one byte for all: nothing to move
        }
    }
    if (shift < 0) {
        std::sort(ids, ids + size, byId);  // one code for all
        return;
    }
    if (size < 64) {
        std::array<std::uint64_t, 64> pairs;
        for (std::size_t i = 0; i < size; ++i) {
            pairs[i] =
                static_cast<std::uint64_t>(codes[i]) << 32 | static_cast<std::uint32_t>(ids[i]);
        }
        std::sort(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(size));
        for (std::size_t i = 0; i < size; ++i) {
            codes[i] = static_cast<std::uint32_t>(pairs[i] >> 32);
            ids[i] = static_cast<RecordId>(static_cast<std::uint32_t>(pairs[i]));
        }
        return;
    }
    auto [next, ends] = BucketRanges(counts);
    for (std::size_t digit = 0; digit < 256; ++digit) {
        while (next[digit] < ends[digit]) {
            std::uint32_t code = codes[next[digit]];
            RecordId id = ids[next[digit]];
            for (std::size_t its = digitOf(code); its != digit; its = digitOf(code)) {
                const std::size_t to = next[its]++;
                std::swap(code, codes[to]);
                std::swap(id, ids[to]);
            }
            codes[next[digit]] = code;
            ids[next[digit]] = id;
            ++next[digit];
        }
    }
    for (std::size_t digit = 0, begin = 0; digit < 256; begin = ends[digit++]) {
        if (ends[digit] - begin > 1) {
            SortIdsByCodeFrom(codes + begin, ids + begin, ends[digit] - begin, shift - 8);
        }
    }
}

void SortIdsByCode(std::vector<std::uint32_t>& codes, std::vector<RecordId>& ids) {
    assert(codes.size() == ids.size());
    if (!codes.empty()) {
        SortIdsByCodeFrom(codes.data(), ids.data(), codes.size(), 24);
    }
    assert(std::is_sorted(codes.begin(), codes.end()));
}

// Sorts codes in the high word with the records' indices in the low one,
// ascending: records of one code stay in the order of their indices.
void SortByCode(std::vector<std::uint64_t>& order) {
    if (!order.empty()) {
        SortByCodeFrom(order.data(), order.data() + order.size(), 56);
    }
    assert(std::is_sorted(order.begin(), order.end()));
}

}  // namespace

struct FeatureSpatialIndex::Impl {
    // The packed records, in curve order; a removed one keeps its place with
    // the id kNoRecord.
    std::vector<LeafRect> boxes;
    std::vector<RecordId> ids;
    // Where the exact boxes come from: source, or exact beside the records.
    std::function<TqGeBndBox2d(RecordId)> source;
    std::vector<Rect> exact;
    // levels[0] holds the boxes of groups of kNodeSize records (the leaves),
    // each level above those of groups of the level below.
    std::vector<std::vector<CompactRect>> levels;
    // Where a packed record is: by id - base where the ids are close
    // together, else sorted by id. Made when first asked for: only changes
    // ask, and a drawing just read is often only looked at.
    mutable std::mutex placesLock;
    mutable bool placesKnown = false;
    mutable RecordId base = 0;
    mutable std::vector<std::uint32_t> dense;
    mutable std::vector<std::pair<RecordId, std::uint32_t>> sorted;
    std::size_t packedLive = 0;
    // Records inserted since the packing.
    Tree tree;
    std::unordered_map<RecordId, Rect> added;
    std::unordered_set<RecordId> unbounded;
    // The union of the exact boxes. Removing a record on its edge leaves it
    // to be counted again when asked for (render jobs may ask from their
    // threads).
    mutable std::mutex extentLock;
    mutable bool extentKnown = true;
    mutable bool hasExtent = false;
    mutable Rect extent{};

    // A bulk load expected from another thread: readers wait for it, but
    // for the extent, known before it starts.
    std::atomic<bool> loading{false};
    mutable std::mutex loadLock;
    mutable std::condition_variable loaded;
    bool hasLoadExtent = false;
    Rect loadExtent{};

    void AwaitLoad() const {
        if (loading.load(std::memory_order_acquire)) {
            std::unique_lock<std::mutex> lock(loadLock);
            loaded.wait(lock, [this] { return !loading.load(std::memory_order_acquire); });
        }
    }

    void EndLoad() {
        {
            std::lock_guard<std::mutex> lock(loadLock);
            loading.store(false, std::memory_order_release);
        }
        loaded.notify_all();
    }

    void Extend(const Rect& box) {
        std::lock_guard<std::mutex> lock(extentLock);
        if (!hasExtent) {
            extent = box;
            hasExtent = true;
        } else {
            extent.Add(box);
        }
    }

    // A record of this (compact or exact) box leaves.
    template <typename Box>
    void Shrink(const Box& box) {
        std::lock_guard<std::mutex> lock(extentLock);
        if (!(box.xmin > extent.xmin && box.ymin > extent.ymin && box.xmax < extent.xmax &&
              box.ymax < extent.ymax)) {
            extentKnown = false;
        }
    }

    const CompactRect& LeafOf(std::size_t at) const { return levels[0][at / kNodeSize]; }

    std::uint32_t FindPacked(RecordId id) const {
        if (ids.empty()) {
            return kNone;
        }
        std::lock_guard<std::mutex> lock(placesLock);
        if (!placesKnown) {
            FindPlaces();
        }
        std::uint32_t at = kNone;
        if (!dense.empty()) {
            const std::int64_t offset = static_cast<std::int64_t>(id) - base;
            if (offset >= 0 && offset < static_cast<std::int64_t>(dense.size())) {
                at = dense[static_cast<std::size_t>(offset)];
            }
        } else if (!sorted.empty()) {
            const auto it = std::lower_bound(sorted.begin(), sorted.end(), id,
                                             [](const std::pair<RecordId, std::uint32_t>& entry,
                                                RecordId key) { return entry.first < key; });
            if (it != sorted.end() && it->first == id) {
                at = it->second;
            }
        }
        return at != kNone && ids[at] == id ? at : kNone;
    }

    Rect ExactBox(std::size_t at) const {
        if (!source) {
            return exact[at];
        }
        Rect box{};
        ToRect(source(ids[at]), box);
        return box;
    }

    void ClearPacked() {
        std::vector<LeafRect>().swap(boxes);
        std::vector<Rect>().swap(exact);
        std::vector<RecordId>().swap(ids);
        levels.clear();
        std::lock_guard<std::mutex> lock(placesLock);
        placesKnown = false;
        std::vector<std::uint32_t>().swap(dense);
        std::vector<std::pair<RecordId, std::uint32_t>>().swap(sorted);
        packedLive = 0;
    }

    void Clear() {
        ClearPacked();
        tree.clear();
        added.clear();
        unbounded.clear();
        source = nullptr;
        Invalidate();
    }

    void Invalidate() {
        std::lock_guard<std::mutex> lock(extentLock);
        extentKnown = true;
        hasExtent = false;
    }

    // Takes distinct records in any order with their compact boxes, and
    // their exact boxes unless the source gives them; the extent is the
    // caller's.
    void Pack(std::vector<CompactRect>&& compactBoxes, std::vector<Rect>&& exactBoxes,
              std::vector<RecordId>&& newIds) {
        ClearPacked();
        ids = std::move(newIds);
        std::vector<CompactRect> compact = std::move(compactBoxes);
        const std::size_t count = ids.size();
        packedLive = count;
        if (count == 0) {
            return;
        }
        CompactRect bounds = compact[0];
        for (const CompactRect& box : compact) {
            bounds.Add(box);
        }
        {
            // Code in the high word, the record's index in the low one.
            std::vector<std::uint64_t> order(count);
            const double width = static_cast<double>(bounds.xmax) - bounds.xmin;
            const double height = static_cast<double>(bounds.ymax) - bounds.ymin;
            const double sx = width > 0.0 && std::isfinite(width) ? 65535.0 / width : 0.0;
            const double sy = height > 0.0 && std::isfinite(height) ? 65535.0 / height : 0.0;
            for (std::size_t i = 0; i < count; ++i) {
                const CompactRect& box = compact[i];
                const double cx = (static_cast<double>(box.xmin) + box.xmax) * 0.5 - bounds.xmin;
                const double cy = (static_cast<double>(box.ymin) + box.ymax) * 0.5 - bounds.ymin;
                assert(std::isfinite(cx) && std::isfinite(cy));
                const auto x = static_cast<std::uint32_t>(std::clamp(cx * sx, 0.0, 65535.0));
                const auto y = static_cast<std::uint32_t>(std::clamp(cy * sy, 0.0, 65535.0));
                order[i] = static_cast<std::uint64_t>(HilbertCode(x, y)) << 32 | i;
            }
            SortByCode(order);
            // Gathers the records into curve order, one array at a time: the
            // reads do not wait on each other, where following the cycles of
            // the order in place waits on every read in turn.
            const auto gather = [&order, count](auto& values) {
                std::remove_reference_t<decltype(values)> gathered(count);
                for (std::size_t i = 0; i < count; ++i) {
                    gathered[i] = values[order[i] & 0xFFFFFFFFu];
                }
                values.swap(gathered);
            };
            gather(compact);
            gather(ids);
            if (!exactBoxes.empty()) {
                gather(exactBoxes);
            }
        }
        exact = std::move(exactBoxes);
        BuildAbove(std::move(compact));
    }

    // Gives visit(j, sides) the box of idAt(j) for every j below count in
    // turn, asking the block source for a block of them at a time.
    template <typename IdAt, typename Visit>
    static void ForEachBox(const FeatureSpatialIndex::BoxBlockSource& boxesOf, std::size_t count,
                           IdAt&& idAt, Visit&& visit) {
        constexpr std::size_t kBlock = 256;
        std::array<RecordId, kBlock> blockIds;
        std::array<FeatureSpatialIndex::Sides, kBlock> sides;
        for (std::size_t from = 0; from < count; from += kBlock) {
            const std::size_t size = std::min(kBlock, count - from);
            for (std::size_t k = 0; k < size; ++k) {
                blockIds[k] = idAt(from + k);
            }
            boxesOf(blockIds.data(), size, sides.data());
            for (std::size_t k = 0; k < size; ++k) {
                visit(from + k, sides[k]);
            }
        }
    }

    // Gives visit(place, sides) the box of every packed record, asking the
    // block source for a block of them at a time: in the order of their ids
    // where placeById holds their places by id - base, else in curve order.
    template <typename Visit>
    void ForEachPacked(const FeatureSpatialIndex::BoxBlockSource& boxesOf,
                       const std::vector<std::uint32_t>& placeById, RecordId base,
                       Visit&& visit) const {
        constexpr std::size_t kBlock = 256;
        std::array<RecordId, kBlock> blockIds;
        std::array<std::uint32_t, kBlock> places;
        std::array<FeatureSpatialIndex::Sides, kBlock> sides;
        const bool byId = !placeById.empty();
        const std::size_t end = byId ? placeById.size() : ids.size();
        for (std::size_t at = 0; at < end;) {
            std::size_t size = 0;
            for (; at < end && size < kBlock; ++at) {
                const std::uint32_t place = byId ? placeById[at] : static_cast<std::uint32_t>(at);
                if (place != kNone) {
                    places[size] = place;
                    blockIds[size] =
                        byId ? static_cast<RecordId>(base + static_cast<RecordId>(at)) : ids[at];
                    ++size;
                }
            }
            boxesOf(blockIds.data(), size, sides.data());
            for (std::size_t k = 0; k < size; ++k) {
                visit(places[k], sides[k]);
            }
        }
    }

    // Packs distinct records whose exact boxes the source gives. The boxes
    // are asked for three times, for their curve codes, their leaves' boxes
    // and their boxes in steps of their leaves, so that no record's box is
    // held twice, and the ids are sorted in their own room beside their
    // codes: the packing holds little more than the packed index and a
    // place for each record. The asks go in the records'
    // own order and then by id, so that they read the source's memory one
    // after another, where in curve order every ask would land somewhere
    // else.
    void PackFromSource(std::vector<RecordId>&& records,
                        const FeatureSpatialIndex::BoxBlockSource& boxesOf) {
        ClearPacked();
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        CompactRect centres{kInfinity, kInfinity, -kInfinity, -kInfinity};
        // First a record's centre, its x in codes and its y beside, then
        // its code.
        std::vector<std::uint32_t> codes;
        std::vector<float> centreYs;
        codes.reserve(records.size());
        centreYs.reserve(records.size());
        std::size_t kept = 0;
        Rect bounds{};
        // Records without a finite box leave the list as it is read (a
        // block's ids are copied out before it is asked for).
        ForEachBox(
            boxesOf, records.size(), [&records](std::size_t j) { return records[j]; },
            [&](std::size_t j, const FeatureSpatialIndex::Sides& sides) {
                Rect box{};
                if (!ToRect(sides, box)) {
                    unbounded.insert(records[j]);
                    return;
                }
                if (kept == 0) {
                    bounds = box;
                } else {
                    bounds.Add(box);
                }
                const auto cx = static_cast<float>((box.xmin + box.xmax) * 0.5);
                const auto cy = static_cast<float>((box.ymin + box.ymax) * 0.5);
                centres.Add(CompactRect{cx, cy, cx, cy});
                codes.push_back(std::bit_cast<std::uint32_t>(cx));
                centreYs.push_back(cy);
                records[kept++] = records[j];
            });
        const std::size_t count = kept;
        packedLive = count;
        if (count == 0) {
            return;
        }
        records.resize(count);
        Extend(bounds);
        const double width = static_cast<double>(centres.xmax) - centres.xmin;
        const double height = static_cast<double>(centres.ymax) - centres.ymin;
        const double sx = width > 0.0 && std::isfinite(width) ? 65535.0 / width : 0.0;
        const double sy = height > 0.0 && std::isfinite(height) ? 65535.0 / height : 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double x =
                (static_cast<double>(std::bit_cast<float>(codes[i])) - centres.xmin) * sx;
            const double y = (static_cast<double>(centreYs[i]) - centres.ymin) * sy;
            codes[i] = HilbertCode(static_cast<std::uint32_t>(std::clamp(x, 0.0, 65535.0)),
                                   static_cast<std::uint32_t>(std::clamp(y, 0.0, 65535.0)));
        }
        std::vector<float>().swap(centreYs);
        SortIdsByCode(codes, records);
        std::vector<std::uint32_t>().swap(codes);
        ids = std::move(records);
        // The places by id where the ids lie close together (a drawing read
        // or added at once); scattered ids are asked for in curve order.
        const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
        const RecordId base = *low;
        const std::int64_t range = static_cast<std::int64_t>(*high) - base + 1;
        std::vector<std::uint32_t> placeById;
        if (range <= static_cast<std::int64_t>(count + count / 2) + 1024) {
            placeById.assign(static_cast<std::size_t>(range), kNone);
            for (std::size_t i = 0; i < count; ++i) {
                placeById[static_cast<std::size_t>(ids[i] - base)] = static_cast<std::uint32_t>(i);
            }
        }
        // The leaves' boxes, then each record's box in steps of its leaf,
        // so that no array of every record's compact box is held beside the
        // index. A leaf's steps are worked out again for each of its
        // records: held for every leaf they would cost three bytes a record.
        std::vector<CompactRect> leaves((count + kNodeSize - 1) / kNodeSize,
                                        CompactRect{kInfinity, kInfinity, -kInfinity, -kInfinity});
        const auto compactOf = [](const FeatureSpatialIndex::Sides& sides) {
            Rect box{};
            ToRect(sides, box);
            return ToCompact(box);
        };
        ForEachPacked(boxesOf, placeById, base,
                      [&](std::uint32_t place, const FeatureSpatialIndex::Sides& sides) {
                          leaves[place / kNodeSize].Add(compactOf(sides));
                      });
        boxes.resize(count);
        ForEachPacked(boxesOf, placeById, base,
                      [&](std::uint32_t place, const FeatureSpatialIndex::Sides& sides) {
                          boxes[place] = LeafSteps(leaves[place / kNodeSize]).Of(compactOf(sides));
                      });
        std::vector<std::uint32_t>().swap(placeById);
        levels.push_back(std::move(leaves));
        BuildLevelsAbove();
    }

    // The node levels over the packed records' compact boxes (in curve
    // order), and the records' boxes in steps of their leaves.
    void BuildAbove(std::vector<CompactRect>&& compact) {
        const std::size_t count = ids.size();
        levels.push_back(GroupedByNode(compact));
        BuildLevelsAbove();
        boxes.resize(count);
        for (std::size_t leaf = 0; leaf < levels[0].size(); ++leaf) {
            const LeafSteps steps(levels[0][leaf]);
            const std::size_t last = std::min<std::size_t>((leaf + 1) * kNodeSize, count);
            for (std::size_t i = leaf * kNodeSize; i < last; ++i) {
                boxes[i] = steps.Of(compact[i]);
            }
        }
    }

    // Each node's box over kNodeSize boxes of the level below.
    static std::vector<CompactRect> GroupedByNode(const std::vector<CompactRect>& below) {
        std::vector<CompactRect> level((below.size() + kNodeSize - 1) / kNodeSize);
        for (std::size_t node = 0; node < level.size(); ++node) {
            const std::size_t first = node * kNodeSize;
            const std::size_t last = std::min<std::size_t>(first + kNodeSize, below.size());
            CompactRect box = below[first];
            for (std::size_t i = first + 1; i < last; ++i) {
                box.Add(below[i]);
            }
            level[node] = box;
        }
        return level;
    }

    // The node levels over the leaves (levels[0]) up to one root.
    void BuildLevelsAbove() {
        while (levels.back().size() > kNodeSize) {
            levels.push_back(GroupedByNode(levels.back()));
        }
    }

    // The lookup by id (placesLock held).
    void FindPlaces() const {
        placesKnown = true;
        const std::size_t count = ids.size();
        const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
        const std::int64_t range = static_cast<std::int64_t>(*high) - *low + 1;
        if (range <= static_cast<std::int64_t>(count) * 2 + 1024) {
            base = *low;
            dense.assign(static_cast<std::size_t>(range), kNone);
            for (std::size_t i = 0; i < count; ++i) {
                dense[static_cast<std::size_t>(ids[i] - base)] = static_cast<std::uint32_t>(i);
            }
        } else {
            sorted.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                sorted.emplace_back(ids[i], static_cast<std::uint32_t>(i));
            }
            std::sort(sorted.begin(), sorted.end());
        }
    }

    // Packs the dynamic records in with the packed ones.
    void Repack() {
        std::vector<CompactRect> newBoxes;
        std::vector<Rect> newExact;
        std::vector<RecordId> newIds;
        const std::size_t count = packedLive + added.size();
        newBoxes.reserve(count);
        newIds.reserve(count);
        if (!source) {
            newExact.reserve(count);
        }
        const auto take = [&](RecordId id, const Rect& box) {
            newBoxes.push_back(ToCompact(box));
            newIds.push_back(id);
            if (!source) {
                newExact.push_back(box);
            }
        };
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] != kNoRecord) {
                take(ids[i], ExactBox(i));
            }
        }
        for (const auto& [id, box] : added) {
            take(id, box);
        }
        tree.clear();
        added.clear();
        Pack(std::move(newBoxes), std::move(newExact), std::move(newIds));
    }

    template <typename F>
    void QueryPacked(const Rect& query, F&& found) const {
        if (ids.empty()) {
            return;
        }
        const CompactQuery compact(query);
        const auto visitLeaf = [&](std::size_t leaf) {
            const LeafQuery leafQuery(levels[0][leaf], query, compact);
            const std::size_t last = std::min<std::size_t>((leaf + 1) * kNodeSize, ids.size());
            for (std::size_t i = leaf * kNodeSize; i < last; ++i) {
                if (ids[i] == kNoRecord || !leafQuery.MayMeet(boxes[i])) {
                    continue;
                }
                if (leafQuery.SurelyMeets(boxes[i]) || ExactBox(i).Meets(query)) {
                    found(ids[i]);
                }
            }
        };
        // (level, node) pairs still to open. Each level holds at most one
        // node's children at a time, so a small array on the stack does
        // (32 levels hold any count of records).
        std::pair<int, std::uint32_t> stack[32 * kNodeSize];
        std::size_t depth = 0;
        const int top = static_cast<int>(levels.size()) - 1;
        for (std::uint32_t node = 0; node < levels[static_cast<std::size_t>(top)].size(); ++node) {
            stack[depth++] = {top, node};
        }
        while (depth > 0) {
            const auto [level, node] = stack[--depth];
            if (!compact.MayMeet(levels[static_cast<std::size_t>(level)][node])) {
                continue;
            }
            if (level == 0) {
                visitLeaf(node);
                continue;
            }
            const std::size_t first = static_cast<std::size_t>(node) * kNodeSize;
            const std::size_t last =
                std::min(first + kNodeSize, levels[static_cast<std::size_t>(level - 1)].size());
            for (std::size_t child = first; child < last; ++child) {
                stack[depth++] = {level - 1, static_cast<std::uint32_t>(child)};
            }
        }
    }
};

FeatureSpatialIndex::FeatureSpatialIndex() : m_impl(std::make_unique<Impl>()) {}
FeatureSpatialIndex::~FeatureSpatialIndex() = default;
FeatureSpatialIndex::FeatureSpatialIndex(FeatureSpatialIndex&&) noexcept = default;
FeatureSpatialIndex& FeatureSpatialIndex::operator=(FeatureSpatialIndex&&) noexcept = default;

void FeatureSpatialIndex::BulkLoad(const std::vector<std::pair<RecordId, TqGeBndBox2d>>& records) {
    m_impl->AwaitLoad();
    Clear();
    Impl& impl = *m_impl;
    std::unordered_set<RecordId> seen;
    std::vector<CompactRect> boxes;
    std::vector<Rect> exact;
    std::vector<RecordId> ids;
    boxes.reserve(records.size());
    exact.reserve(records.size());
    ids.reserve(records.size());
    for (const auto& [id, source] : records) {
        if (!seen.insert(id).second) {
            continue;
        }
        Rect box{};
        if (ToRect(source, box)) {
            boxes.push_back(ToCompact(box));
            exact.push_back(box);
            ids.push_back(id);
            impl.Extend(box);
        } else {
            impl.unbounded.insert(id);
        }
    }
    impl.Pack(std::move(boxes), std::move(exact), std::move(ids));
}

void FeatureSpatialIndex::BulkLoad(const std::vector<RecordId>& records,
                                   std::function<TqGeBndBox2d(RecordId)> boxOf) {
    BulkLoad(std::vector<RecordId>(records), std::move(boxOf));
}

void FeatureSpatialIndex::BulkLoad(std::vector<RecordId>&& records,
                                   std::function<TqGeBndBox2d(RecordId)> boxOf) {
    // The index's own copy of boxOf, which it keeps.
    const std::function<TqGeBndBox2d(RecordId)>* source = &m_impl->source;
    BoxBlockSource boxesOf = [source](const RecordId* ids, std::size_t count, Sides* sides) {
        for (std::size_t i = 0; i < count; ++i) {
            (*source)(ids[i]).Get(sides[i].xmin, sides[i].ymin, sides[i].xmax, sides[i].ymax);
        }
    };
    BulkLoad(std::move(records), std::move(boxOf), std::move(boxesOf));
}

void FeatureSpatialIndex::BulkLoad(std::vector<RecordId>&& records,
                                   std::function<TqGeBndBox2d(RecordId)> boxOf,
                                   BoxBlockSource boxesOf) {
    Impl& impl = *m_impl;
    // The expected load lets its readers go however it ends.
    struct LoadEnd {
        Impl& impl;
        bool expected;
        ~LoadEnd() {
            if (expected) {
                impl.EndLoad();
            }
        }
    } end{impl, impl.loading.load(std::memory_order_acquire)};
    impl.Clear();
    impl.source = std::move(boxOf);
    impl.PackFromSource(std::move(records), boxesOf);
}

void FeatureSpatialIndex::ExpectBulkLoad(const std::vector<RecordId>& ids,
                                         const BoxBlockSource& boxesOf) {
    Impl& impl = *m_impl;
    impl.AwaitLoad();
    impl.hasLoadExtent = false;
    Impl::ForEachBox(
        boxesOf, ids.size(), [&ids](std::size_t j) { return ids[j]; },
        [&impl](std::size_t, const Sides& sides) {
            Rect box{};
            if (!ToRect(sides, box)) {
                return;
            }
            if (impl.hasLoadExtent) {
                impl.loadExtent.Add(box);
            } else {
                impl.loadExtent = box;
                impl.hasLoadExtent = true;
            }
        });
    impl.loading.store(true, std::memory_order_release);
}

void FeatureSpatialIndex::Insert(RecordId id, const TqGeBndBox2d& source) {
    m_impl->AwaitLoad();
    Remove(id);
    Rect box{};
    if (ToRect(source, box)) {
        m_impl->added.emplace(id, box);
        m_impl->tree.insert(Value(ToBox(box), id));
        m_impl->Extend(box);
        // The dynamic tree is the slower part: past a share of the packed
        // records it is packed in with them.
        if (m_impl->added.size() > std::max<std::size_t>(4096, m_impl->packedLive / 4)) {
            m_impl->Repack();
        }
    } else {
        m_impl->unbounded.insert(id);
    }
}

void FeatureSpatialIndex::Remove(RecordId id) {
    Impl& impl = *m_impl;
    impl.AwaitLoad();
    const auto added = impl.added.find(id);
    if (added != impl.added.end()) {
        impl.tree.remove(Value(ToBox(added->second), id));
        impl.Shrink(added->second);
        impl.added.erase(added);
    } else if (const std::uint32_t at = impl.FindPacked(id); at != kNone) {
        // Strictly inside the extent when its leaf is.
        impl.Shrink(impl.LeafOf(at));
        impl.ids[at] = kNoRecord;
        --impl.packedLive;
        std::lock_guard<std::mutex> lock(impl.placesLock);
        if (!impl.dense.empty()) {
            impl.dense[static_cast<std::size_t>(id - impl.base)] = kNone;
        }
    } else {
        impl.unbounded.erase(id);
    }
}

void FeatureSpatialIndex::Clear() {
    m_impl->AwaitLoad();
    m_impl->Clear();
}

int FeatureSpatialIndex::GetCount() const {
    m_impl->AwaitLoad();
    return static_cast<int>(m_impl->packedLive + m_impl->added.size() + m_impl->unbounded.size());
}

bool FeatureSpatialIndex::Contains(RecordId id) const {
    m_impl->AwaitLoad();
    return m_impl->added.count(id) != 0 || m_impl->FindPacked(id) != kNone ||
           m_impl->unbounded.count(id) != 0;
}

TqGeBndBox2d FeatureSpatialIndex::GetExtent() const {
    const Impl& impl = *m_impl;
    if (impl.loading.load(std::memory_order_acquire)) {
        // The boxes the load packs: their union is what it will answer.
        TqGeBndBox2d extent;
        if (impl.hasLoadExtent) {
            extent.Set(impl.loadExtent.xmin, impl.loadExtent.ymin, impl.loadExtent.xmax,
                       impl.loadExtent.ymax);
        }
        return extent;
    }
    std::lock_guard<std::mutex> lock(impl.extentLock);
    if (!impl.extentKnown) {
        impl.hasExtent = false;
        const auto add = [&](const Rect& box) {
            if (impl.hasExtent) {
                impl.extent.Add(box);
            } else {
                impl.extent = box;
                impl.hasExtent = true;
            }
        };
        // The leaf boxes bound each exact side between two values: only
        // records whose bounds reach the innermost bound on a side can be on
        // that side of the exact union. Their exact boxes are asked for, the
        // others' are not (asking costs a lookup and a virtual call per
        // record).
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        Rect inner{kInfinity, kInfinity, -kInfinity, -kInfinity};
        const auto eachLive = [&impl](auto&& visit) {
            for (std::size_t leaf = 0; !impl.levels.empty() && leaf < impl.levels[0].size();
                 ++leaf) {
                const CompactRect& box = impl.levels[0][leaf];
                const LeafAxis x(box.xmin, box.xmax);
                const LeafAxis y(box.ymin, box.ymax);
                const std::size_t last =
                    std::min<std::size_t>((leaf + 1) * kNodeSize, impl.ids.size());
                for (std::size_t i = leaf * kNodeSize; i < last; ++i) {
                    if (impl.ids[i] != kNoRecord) {
                        visit(i, x, y, impl.boxes[i]);
                    }
                }
            }
        };
        eachLive([&inner](std::size_t, const LeafAxis& x, const LeafAxis& y, const LeafRect& box) {
            inner.xmin = std::min(inner.xmin, x.Highest(box.xmin));
            inner.ymin = std::min(inner.ymin, y.Highest(box.ymin));
            inner.xmax = std::max(inner.xmax, x.Lowest(box.xmax));
            inner.ymax = std::max(inner.ymax, y.Lowest(box.ymax));
        });
        eachLive([&](std::size_t i, const LeafAxis& x, const LeafAxis& y, const LeafRect& box) {
            if (x.Lowest(box.xmin) <= inner.xmin || y.Lowest(box.ymin) <= inner.ymin ||
                x.Highest(box.xmax) >= inner.xmax || y.Highest(box.ymax) >= inner.ymax) {
                add(impl.ExactBox(i));
            }
        });
        for (const auto& [id, box] : impl.added) {
            add(box);
        }
        impl.extentKnown = true;
    }
    TqGeBndBox2d extent;
    if (impl.hasExtent) {
        extent.Set(impl.extent.xmin, impl.extent.ymin, impl.extent.xmax, impl.extent.ymax);
    }
    return extent;
}

void FeatureSpatialIndex::Query(const TqGeBndBox2d& source, std::vector<RecordId>& out) const {
    m_impl->AwaitLoad();
    out.clear();
    if (source.IsVoid()) {
        return;
    }
    const Impl& impl = *m_impl;
    Rect query{};
    if (ToQueryRect(source, query)) {
        impl.QueryPacked(query, [&out](RecordId id) { out.push_back(id); });
        if (!impl.tree.empty()) {
            impl.tree.query(bgi::intersects(ToBox(query)),
                            boost::make_function_output_iterator(
                                [&out](const Value& value) { out.push_back(value.second); }));
        }
    } else {
        // An unbounded query box: every bounded record meets it.
        for (const RecordId id : impl.ids) {
            if (id != kNoRecord) {
                out.push_back(id);
            }
        }
        for (const auto& [id, box] : impl.added) {
            out.push_back(id);
        }
    }
    out.insert(out.end(), impl.unbounded.begin(), impl.unbounded.end());
}

void FeatureSpatialIndex::Query(const TqGePnt2d& point, double tolerance,
                                std::vector<RecordId>& out) const {
    TqGeBndBox2d box;
    box.Set(point.X() - tolerance, point.Y() - tolerance, point.X() + tolerance,
            point.Y() + tolerance);
    Query(box, out);
}
