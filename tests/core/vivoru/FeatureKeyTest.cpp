/*
 * Pins down the identifiers, filters and result list that selecting features relies on.
 * FeatureRecord and FeatureLayout are compared first, including the difference between the plain
 * order of layout keys and FeatureLayoutKeyLess. The KindMask tests then fix the bit of each
 * feature kind and check the masks used by commands against lists of kinds, both sides drawing on
 * kKindsWithBits. The selector tests fill the found-object list by hand through FilledSelector,
 * read it back, and finally check which segment of a polyline a point picks.
 */
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/model/FeatureRecord.h"
#include "core/vivoru/selection/FeatureSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// A default record holds -1 in both words. Equality needs both to match, so (12, 3) differs from
// (12, -1) as well as from (13, 3).
TEST(FeatureKey, RecordDefaultsAndEquality) {
    const FeatureRecord none;
    EXPECT_EQ(none.GetRecordID(), -1);
    EXPECT_EQ(none.GetKeyWord(), -1);

    const FeatureRecord record(12, 3);
    EXPECT_TRUE(record == record);
    EXPECT_FALSE(record != record);
    EXPECT_TRUE(record == FeatureRecord(12, 3));
    EXPECT_TRUE(record != FeatureRecord(12, -1));
    EXPECT_TRUE(record != FeatureRecord(13, 3));
}

// All three arguments are integers, so a swapped order would still compile. Distinct values expose
// it: (5, 7, 1) must give record 5, layout 7 and key word 1, and its FeatureRecord drops the
// layout to become (5, 1). With two arguments the key word stays -1.
TEST(FeatureKey, LayoutConstructorTakesLayoutBeforeKeyWord) {
    const FeatureLayout none;
    EXPECT_EQ(none.GetRecordID(), -1);
    EXPECT_EQ(none.GetLayoutID(), -1);
    EXPECT_EQ(none.GetKeyWord(), -1);

    const FeatureLayout key(5, 7, 1);
    EXPECT_EQ(key.GetRecordID(), 5);
    EXPECT_EQ(key.GetLayoutID(), 7);
    EXPECT_EQ(key.GetKeyWord(), 1);
    EXPECT_EQ(key.GetFeatureRecord(), FeatureRecord(5, 1));
    EXPECT_EQ(FeatureLayout(5, 7).GetKeyWord(), -1);
}

TEST(FeatureKey, LayoutEqualityComparesAllThreeWords) {
    const FeatureLayout key(5, 7, 1);
    EXPECT_TRUE(key == FeatureLayout(5, 7, 1));
    EXPECT_FALSE(key != key);
    // Each key differs from the first in exactly one word, so an equality that skipped that word
    // would fail here.
    for (const FeatureLayout& other :
         {FeatureLayout(6, 7, 1), FeatureLayout(5, 8, 1), FeatureLayout(5, 7, 0)}) {
        SCOPED_TRACE(testing::Message() << other.GetRecordID() << ", " << other.GetLayoutID()
                                        << ", " << other.GetKeyWord());
        EXPECT_FALSE(key == other);
        EXPECT_TRUE(key != other);
    }
}

// The record decides first, then the layout: (4, 9) comes before (5, 7) although its layout is
// larger. The key words are chosen to run against the expected order in the first pair, so
// comparing them too early would show.
TEST(FeatureKey, LayoutLessOrdersByRecordThenLayoutIgnoringKeyWord) {
    EXPECT_TRUE(FeatureLayout(5, 7, 1) < FeatureLayout(5, 8, 0));
    EXPECT_FALSE(FeatureLayout(5, 8, 0) < FeatureLayout(5, 7, 1));
    EXPECT_TRUE(FeatureLayout(4, 9, 0) < FeatureLayout(5, 7, 1));
    EXPECT_FALSE(FeatureLayout(5, 7, 1) < FeatureLayout(4, 9, 0));

    // Unequal keys that operator< cannot tell apart.
    const FeatureLayout whole(1, 2, -1);
    const FeatureLayout member(1, 2, 0);
    EXPECT_NE(whole, member);
    EXPECT_FALSE(whole < member);
    EXPECT_FALSE(member < whole);
}

TEST(FeatureKey, KeyLessKeepsKeysThatOnlyDifferInKeyWordApart) {
    const FeatureLayout whole(1, 2, -1);
    const FeatureLayout member(1, 2, 0);

    // An ordered set treats two keys as duplicates when neither is less than the other, so the
    // comparator has to look at the key word to keep both. The counts show that lookup tells them
    // apart as well.
    std::set<FeatureLayout, FeatureLayoutKeyLess> keys{whole, member};
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.count(whole), 1u);
    EXPECT_EQ(keys.count(member), 1u);

    // What FeatureLayoutKeyLess guards against: the plain order merges them.
    const std::set<FeatureLayout> merged{whole, member};
    EXPECT_EQ(merged.size(), 1u);
}

// Builds 2 x 2 x 3 = 12 distinct keys and compares each with each, itself included. The -1 values
// take part because they mark an unset layout or key word and must sort like other numbers.
TEST(FeatureKey, KeyLessIsAStrictOrderThatAgreesWithEquality) {
    std::vector<FeatureLayout> keys;
    for (int record : {1, 2}) {
        for (int layout : {-1, 3}) {
            for (int word : {-1, 0, 4}) {
                keys.emplace_back(record, layout, word);
            }
        }
    }
    const FeatureLayoutKeyLess less;
    for (const FeatureLayout& a : keys) {
        // No key may be less than itself, or ordered containers would misbehave.
        EXPECT_FALSE(less(a, a));
        for (const FeatureLayout& b : keys) {
            // Equivalence under the comparator has to coincide with operator==. Otherwise a set
            // would merge unequal keys or store equal ones twice.
            const bool equivalent = !less(a, b) && !less(b, a);
            EXPECT_EQ(equivalent, a == b);
            // It refines operator<: keys apart there keep their order.
            if (a < b) {
                // For example (1, -1, 4) must stay before (1, 3, -1): the layout settles it, and
                // the larger key word must not overturn that.
                EXPECT_TRUE(less(a, b));
            }
        }
    }
}

// Every kind code that has a selection bit, kind 8 (unused) included.
const std::vector<int> kKindsWithBits = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 30,
                                         31, 32, 50, 51, 52, 53, 54, 55, 59, 70, 71, 80, 90, 100};

// One row of the table below: a kind code and the single mask bit expected for it.
struct KindBitCase {
    int kind;
    std::uint32_t bit;
};

// The expected bits are written out rather than computed, because they do not follow from the code
// by one shift: kind 7 has 0x40, but kind 30 has 0x2000 and kind 50 has 0x20000.
TEST(KindMask, EveryKindHasItsBit) {
    const KindBitCase cases[] = {
        {kFeaturePointMarker, 0x1},
        {kFeatureLine, 0x2},
        {kFeaturePolyline, 0x4},
        {kFeatureCircle, 0x8},
        {kFeatureArc, 0x10},
        {kFeatureEllipse, 0x20},
        {kFeatureEllipseArc, 0x40},
        {8, 0x80},
        {kFeatureBSplineCurve, 0x100},
        {kFeatureText, 0x200},
        {kFeatureInfiniteLine, 0x400},
        {kFeatureSemiInfiniteLine, 0x800},
        {kFeatureArrow, 0x1000},
        {kFeatureLead, 0x2000},
        {kFeatureBalloon, 0x4000},
        {kFeatureHatch, 0x8000},
        {kFeatureLinearDimension, 0x20000},
        {kFeatureRadiusDimension, 0x40000},
        {kFeatureDiameterDimension, 0x80000},
        {kFeatureAngularDimension, 0x100000},
        {kFeatureArcDimension, 0x200000},
        {kFeatureParallelDimension, 0x400000},
        {kFeatureGroup, 0x800000},
        {kFeatureComponent, 0x1000000},
        {kFeatureImage, 0x2000000},
        {kFeatureOleObject, 0x4000000},
        {kFeatureTolerance, 0x8000000},
        {kFeatureDrawingLayout, 0x10000000},
    };
    // Both lists have 28 entries. A kind added to one of them must be added to the other, or the
    // test stops here.
    ASSERT_EQ(std::size(cases), kKindsWithBits.size());
    // Gathers the bits seen so far, so that a bit given to two kinds is caught at the second one.
    std::uint32_t used = 0;
    for (const KindBitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        EXPECT_EQ(KindBit(c.kind), c.bit);
        EXPECT_EQ(used & c.bit, 0u) << "bit shared with another kind";
        used |= c.bit;
        EXPECT_TRUE(IsKindInMask(c.kind, c.bit));
        // The complement has each bit set except this kind's own, so it shows that no other bit
        // lets the kind through.
        EXPECT_FALSE(IsKindInMask(c.kind, ~c.bit));
    }
    // 0x10000 is unused and the top three bits are reserved.
    EXPECT_EQ(used & (0x10000u | 0xE0000000u), 0u);
}

// A kind without a bit can't be named by a mask, yet an all-ones mask means no filtering and lets
// it pass. Clearing one bit, as in 0xEFFFFFFF, ends that, and the reserved top bits alone don't
// admit it either.
TEST(KindMask, KindsWithoutBitPassOnlyTheAllOnesMask) {
    // The int{} wrappers give the braced list one element type, which the range-for needs. The
    // numbers probe the gaps beside the used ranges, such as 14 and 29 between 13 and 30.
    for (int kind : {int{kFeatureNone}, 14, 29, 56, 60, 101, int{kFeatureRegion}, -1}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        EXPECT_EQ(KindBit(kind), 0u);
        EXPECT_TRUE(IsKindInMask(kind, 0xFFFFFFFFu));
        EXPECT_FALSE(IsKindInMask(kind, 0xEFFFFFFFu));
        EXPECT_FALSE(IsKindInMask(kind, 0xE0000000u));
    }
}

// One mask with the kinds it must let through. The text only labels failures, and the order of the
// kinds doesn't matter, as they are looked up one by one.
struct CommandMaskCase {
    std::uint32_t mask;
    const char* described;
    std::vector<int> kinds;  // exactly the kinds that pass
};

// Both ends are included, so Range(2, 4) gives 2, 3, 4. A first value above the last gives an
// empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> kinds;
    for (int kind = first; kind <= last; ++kind) {
        kinds.push_back(kind);
    }
    return kinds;
}

// Appends the parts in order without removing duplicates, which do no harm to the lookups in the
// mask test.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> kinds;
    for (const std::vector<int>& part : parts) {
        kinds.insert(kinds.end(), part.begin(), part.end());
    }
    return kinds;
}

// Starts from kKindsWithBits, so a kind added there is also expected in the masks described by
// what they leave out.
std::vector<int> AllKindsBut(std::initializer_list<int> excluded) {
    std::vector<int> kinds;
    for (int kind : kKindsWithBits) {
        if (std::find(excluded.begin(), excluded.end(), kind) == excluded.end()) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

// The masks the commands and pages hand to their feature items, with the kinds
// their descriptions name. Kind 8 is unused but keeps its bit inside the
// "kinds 2 to 9" ranges.
TEST(KindMask, CommandMasksDecodeToTheirDescribedKinds) {
    const std::vector<int> groups = {kFeatureGroup, kFeatureComponent};
    const std::vector<int> dimensions = Range(50, 55);
    const std::vector<int> annotations = {30, 31, 32};
    // To decode 0x1800DFE, split it: 0x1800000 is group 0x800000 plus component 0x1000000, 0x1FE
    // covers kinds 2 to 9, and 0xC00 is 11 and 12. Missing are 0x1 for point markers and 0x200 for
    // texts. In the same way 0x87EEFFF covers kinds 1 to 12 but lacks 0x1000, so arrows stay out.
    const CommandMaskCase cases[] = {
        {0xDFE, "curves", Join({Range(2, 9), {11, 12}})},
        {0x1800DFE, "curves, groups, components", Join({Range(2, 9), {11, 12}, groups})},
        {0x1800C1E, "lines, polylines, circles, arcs, infinite lines, groups",
         Join({Range(2, 5), {11, 12}, groups})},
        {0x18001F8, "circles, arcs, ellipses, elliptic arcs, B-splines, groups",
         Join({Range(4, 9), groups})},
        {0x1800078, "circles, arcs, ellipses, elliptic arcs, groups", Join({Range(4, 7), groups})},
        {0x1800E16, "lines, polylines, arcs, texts, infinite lines, groups",
         Join({{2, 3, 5, 10, 11, 12}, groups})},
        {0x1800C06, "lines, polylines, infinite lines, groups", Join({{2, 3, 11, 12}, groups})},
        {0x1800028, "circles, ellipses, groups", Join({{4, 6}, groups})},
        {0x180000E, "lines, polylines, circles, groups", Join({{2, 3, 4}, groups})},
        {0x1800018, "circles, arcs, groups", Join({{4, 5}, groups})},
        {0x1800010, "arcs, groups", Join({{5}, groups})},
        {0x1800006, "lines, polylines, groups", Join({{2, 3}, groups})},
        {0x18001FE, "kinds 2 to 9, groups", Join({Range(2, 9), groups})},
        {0x17E, "lines to elliptic arcs, B-splines", Join({Range(2, 7), {9}})},
        {0x1FE, "lines to B-splines", Range(2, 9)},
        {0x17F, "point markers to elliptic arcs, B-splines", Join({Range(1, 7), {9}})},
        {0x87EEFFF, "shapes, annotations, dimensions, tolerances",
         Join({Range(1, 12), annotations, dimensions, {59}})},
        {0xA7EEFFF, "shapes, annotations, dimensions, tolerances, images",
         Join({Range(1, 12), annotations, dimensions, {59, 80}})},
        {0x87E0000, "dimensions and tolerances", Join({dimensions, {59}})},
        {0x97EE000, "what resolving applies to", Join({annotations, dimensions, {59, 71}})},
        {0x6200, "texts, leads, balloons", {10, 30, 31}},
        {0x7E0000, "dimensions", dimensions},
        {0xC00, "infinite and semi-infinite lines", {11, 12}},
        {0x18, "circles and arcs", {4, 5}},
        {0x60, "ellipses and elliptic arcs", {6, 7}},
        {0x800000, "groups only", {70}},
        {0x4, "polylines only", {3}},
        {0xEFFFFFFF, "the item default: all but layout frames", AllKindsBut({100})},
        {0xEBFFFFFF, "the default without OLE objects", AllKindsBut({90, 100})},
    };
    for (const CommandMaskCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << "mask 0x" << c.mask << " (" << c.described << ")");
        // Goes through all kinds that have a bit, not just the listed ones, so a mask that admits
        // too much fails as surely as one that admits too little.
        for (int kind : kKindsWithBits) {
            const bool described = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
            EXPECT_EQ(IsKindInMask(kind, c.mask), described) << std::dec << "kind " << kind;
        }
    }
}

}  // namespace

namespace {

// Stands in for a pick: fills the found-object list.
class FilledSelector : public FeatureSelector {
public:
    // Forwards to the base class, so the count, the indexed getters and the copy of the list can
    // be tested without a document or a real pick.
    void Found(const FeatureLayout& object) { AddSelectedObject(object); }
};

}  // namespace

TEST(FeatureSelectorTest, DefaultsSettersAndTheFoundObjects) {
    FilledSelector selector;
    EXPECT_EQ(selector.GetDocument(), nullptr);
    EXPECT_EQ(selector.GetSelectSide(), kSelectSideInside);
    EXPECT_EQ(selector.GetSelectPart(), kSelectPartInside);
    EXPECT_EQ(selector.GetSelectBoundary(), FeatureSelector::kSelectBoundaryExact);
    // The default is the all-ones mask, which also passes kinds without a bit of their own. A
    // narrower default would drop those.
    EXPECT_EQ(selector.GetFeatureFilter(), 0xFFFFFFFFu);
    EXPECT_EQ(selector.GetSelectionFilter(), nullptr);
    EXPECT_EQ(selector.GetDisplayStateSelectable(), 0);
    // The largest 32-bit signed integer, so by default the count is in effect unlimited.
    EXPECT_EQ(selector.GetMaxSelectCount(), 2147483647);
    EXPECT_EQ(selector.GetSelectInGroup(), 0);
    EXPECT_EQ(selector.GetSelectedCount(), 0);

    // Objects keep the order in which they were found: index 0 is (5, 7) and index 1 is (9, 3, 2).
    selector.Found(FeatureLayout(5, 7));
    selector.Found(FeatureLayout(9, 3, 2));
    EXPECT_EQ(selector.GetSelectedCount(), 2);
    EXPECT_EQ(selector.GetSelectedRecordID(1), 9);
    EXPECT_EQ(selector.GetSelectedLayoutID(0), 7);
    EXPECT_EQ(selector.GetSelectedFeatureLayout(1).GetKeyWord(), 2);
    // With two objects the valid indices are 0 and 1. One past the end and a negative index both
    // throw instead of reading outside the list.
    EXPECT_THROW(selector.GetSelectedRecordID(2), std::out_of_range);
    EXPECT_THROW(selector.GetSelectedLayoutID(-1), std::out_of_range);

    // The vector starts with more entries than were found, so the comparison below proves that the
    // call replaces the content: appending would leave five entries, overwriting in place three.
    std::vector<FeatureLayout> objects{FeatureLayout(1, 1), FeatureLayout(2, 2),
                                       FeatureLayout(3, 3)};
    selector.GetAllSelectedObjects(objects);
    EXPECT_EQ(objects, (std::vector<FeatureLayout>{FeatureLayout(5, 7), FeatureLayout(9, 3, 2)}));
    selector.ClearSelectedObject();
    EXPECT_EQ(selector.GetSelectedCount(), 0);
}

// The result is the index of the vertex where the segment ends, so the first segment, from vertex
// 0 to vertex 1, answers 1 and 0 is not used for it. With several segments in reach the nearest
// wins: (9.5, 2) is 2 from the first and 0.5 from the second.
TEST(FeatureSelectorTest, PolylineSelectIndexCountsSegmentsByTheirEndVertex) {
    Polyline2dFeature polyline;
    polyline.SetPointArray({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(FeatureSelector::PolylineSelectIndex(polyline, TqGePnt2d(5, 1), 4.0), 1);
    EXPECT_EQ(FeatureSelector::PolylineSelectIndex(polyline, TqGePnt2d(9, 5), 4.0), 2);
    EXPECT_EQ(FeatureSelector::PolylineSelectIndex(polyline, TqGePnt2d(5, 9.5), 4.0), 3);
    // Nearer to the second segment than to the first at the corner.
    EXPECT_EQ(FeatureSelector::PolylineSelectIndex(polyline, TqGePnt2d(9.5, 2), 4.0), 2);
    // The point is 5 from each of the three segments, beyond the tolerance of 4, so nothing is
    // picked and the answer is -1.
    EXPECT_EQ(FeatureSelector::PolylineSelectIndex(polyline, TqGePnt2d(5, 5), 4.0), -1);
}
