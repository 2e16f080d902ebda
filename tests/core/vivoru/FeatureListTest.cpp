/*
 * Checks who owns the features in a Feature2dList and in the ResolvedFeature2dList that adds a
 * parent kind to each entry. CountedFeature raises a static count when built and lowers it when
 * destroyed, and the tests compare that count with the entries they expect to live. Tags tell
 * entries apart after removals, and addresses tell a clone from the object itself. The fixture
 * zeroes the count before a test and expects zero once the test's own lists and features are gone.
 */
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// A feature that counts its live instances, so the tests see who frees what;
// ASan reports the double frees and leaks the counts cannot.
class CountedFeature : public Feature2dBase {
public:
    explicit CountedFeature(int tag = 0, FeatureType kind = kFeatureLine)
        : Feature2dBase(kind), m_tag(tag) {
        ++s_alive;
    }
    // The implicit copy constructor would leave the count alone while the destructor still lowered
    // it, so a copied instance would drive the count below the true number.
    CountedFeature(const CountedFeature& other) : Feature2dBase(other), m_tag(other.m_tag) {
        ++s_alive;
    }
    ~CountedFeature() override { --s_alive; }

    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Builds a new object of the same feature type with tag 0, then lets Copy bring over what the
    // flags ask for. The tag counts as geometry: without kCopyGeometry the clone keeps tag 0, so a
    // tag check on a stored clone also shows that geometry was requested.
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags) const override {
        auto copy = std::make_unique<CountedFeature>(0, GetFeatureType());
        copy->Copy(this, flags);
        if ((flags & kCopyGeometry) != 0) {
            copy->m_tag = m_tag;
        }
        return copy;
    }
    bool GetBox(TqGeBndBox2d&) const override { return false; }
    void GetFeaturePoints(TqArrayOfGePnt2d&) const override {}
    bool Transform(const TqGeGTrsf2d&, double) override { return true; }
    void Write(DocumentWriter&) const override {}
    void Read(DocumentReader&) override {}

    // Shared by all instances and not atomic, so the counting relies on the tests using features
    // from one thread.
    static int s_alive;

private:
    int m_tag;
};

int CountedFeature::s_alive = 0;

// The cast is unchecked, so the list may hold nothing but CountedFeature objects. A bad index
// throws from GetFeature before the cast.
int TagAt(const Feature2dList& list, int index) {
    return static_cast<const CountedFeature*>(list.GetFeature(index))->GetTag();
}

class FeatureList : public testing::Test {
protected:
    // Starting from zero keeps a leak in one test from failing the tests after it.
    void SetUp() override { CountedFeature::s_alive = 0; }
    // Runs after the test body has returned, so its local lists and features are already destroyed
    // and whatever is still counted was leaked.
    void TearDown() override { EXPECT_EQ(CountedFeature::s_alive, 0) << "features leaked"; }

    // A list holding features tagged 1 to count.
    template <class List>
    static void Fill(List& list, int count) {
        // Tags start at 1, so entry i carries tag i + 1 in a list that was empty, and no filled
        // entry has the default tag 0.
        for (int tag = 1; tag <= count; ++tag) {
            list.AddFeature(std::make_unique<CountedFeature>(tag));
        }
    }
};

TEST_F(FeatureList, AddTakesOwnershipOrStoresAClone) {
    {
        Feature2dList list;
        EXPECT_TRUE(list.IsEmpty());
        auto* owned = new CountedFeature(1);
        // With 0 as second argument the list takes the pointer itself, so the address found is the
        // one passed in and the test must not delete it.
        EXPECT_EQ(list.AddFeature(owned, 0), 0);
        EXPECT_EQ(list.GetFeature(0), owned);

        CountedFeature kept(2);
        // A colour other than the tag shows that the clone takes the base class values too.
        kept.SetColorNo(5);
        EXPECT_EQ(list.AddFeature(&kept, 1), 1);
        EXPECT_NE(list.GetFeature(1), &kept);
        EXPECT_EQ(TagAt(list, 1), 2);
        EXPECT_EQ(list.GetFeature(1)->GetColorNo(), 5);

        EXPECT_EQ(list.AddFeature(std::make_unique<CountedFeature>(3)), 2);
        // Null is refused in each form of the call with -1 and adds no empty entry, so the size
        // stays 3.
        EXPECT_EQ(list.AddFeature(nullptr, 0), -1);
        EXPECT_EQ(list.AddFeature(nullptr, 1), -1);
        EXPECT_EQ(list.AddFeature(std::unique_ptr<Feature2dBase>()), -1);
        EXPECT_EQ(list.GetFeatureSize(), 3);
        EXPECT_EQ(CountedFeature::s_alive, 4);  // three in the list, kept
    }
    // The list freed its three; kept is still alive until the end of scope.
    EXPECT_EQ(CountedFeature::s_alive, 0);
}

TEST_F(FeatureList, IndexOutsideTheEntriesThrows) {
    Feature2dList list;
    // An empty list has no valid index, not even 0.
    EXPECT_THROW(list.GetFeature(0), std::out_of_range);
    Fill(list, 2);
    const Feature2dList& constList = list;
    // Two entries make 0 and 1 valid: -1 is just below the range, 2 just past it and 50 well
    // outside.
    for (int index : {-1, 2, 50}) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        EXPECT_THROW(list.GetFeature(index), std::out_of_range);
        EXPECT_THROW(constList.GetFeature(index), std::out_of_range);
        EXPECT_THROW(list[index], std::out_of_range);
        EXPECT_THROW(constList[index], std::out_of_range);
        EXPECT_THROW(list.RemoveFeature(index), std::out_of_range);
        EXPECT_THROW(list.DetachFeature(index), std::out_of_range);
        // A real object is passed so that the throw can only come from the index and not from a
        // null feature.
        CountedFeature replacement;
        EXPECT_THROW(list.SetFeature(index, &replacement), std::out_of_range);
    }
    // The failed removals and detaches must have left both entries in place.
    EXPECT_EQ(list.GetFeatureSize(), 2);
    EXPECT_EQ(list[1], list.GetFeature(1));
    EXPECT_EQ(constList[0], list.GetFeature(0));
}

TEST_F(FeatureList, RemoveFreesDetachHandsOut) {
    Feature2dList list;
    Fill(list, 4);
    // Tags 1, 2, 3, 4 become 1, 3, 4: tag 2 is freed and the later entries move down, so index 1
    // now holds tag 3.
    list.RemoveFeature(1);
    EXPECT_EQ(CountedFeature::s_alive, 3);
    ASSERT_EQ(list.GetFeatureSize(), 3);
    EXPECT_EQ(TagAt(list, 1), 3);

    const Feature2dBase* stored = list.GetFeature(0);
    std::unique_ptr<Feature2dBase> detached = list.DetachFeature(0);
    EXPECT_EQ(detached.get(), stored);
    // Detaching frees nothing: two features remain in the list and the third now belongs to the
    // returned pointer.
    EXPECT_EQ(CountedFeature::s_alive, 3);
    ASSERT_EQ(list.GetFeatureSize(), 2);
    EXPECT_EQ(TagAt(list, 0), 3);

    list.RemoveAllFeatures();
    EXPECT_TRUE(list.IsEmpty());
    // Only the detached feature outlives the clearing, and its unique_ptr frees it at the end of
    // the test.
    EXPECT_EQ(CountedFeature::s_alive, 1);
}

TEST_F(FeatureList, SetStoresACopyAndFreesTheOld) {
    Feature2dList list;
    Fill(list, 2);
    CountedFeature replacement(9);
    EXPECT_EQ(list.SetFeature(0, &replacement), 1);
    EXPECT_NE(list.GetFeature(0), &replacement);
    EXPECT_EQ(TagAt(list, 0), 9);
    // Two entries and the replacement make three. The stored copy adds one and the old entry's
    // release takes one away.
    EXPECT_EQ(CountedFeature::s_alive, 3);

    // Setting an entry to itself must not read the freed old feature.
    EXPECT_EQ(list.SetFeature(1, list.GetFeature(1)), 1);
    EXPECT_EQ(TagAt(list, 1), 2);

    // Null is reported by 0 and must neither clear the entry nor free its feature.
    EXPECT_EQ(list.SetFeature(1, nullptr), 0);
    EXPECT_EQ(TagAt(list, 1), 2);
    EXPECT_EQ(CountedFeature::s_alive, 3);
}

TEST_F(FeatureList, CopiesAreDeep) {
    Feature2dList list;
    Fill(list, 3);
    Feature2dList copy(list);
    ASSERT_EQ(copy.GetFeatureSize(), 3);
    EXPECT_EQ(CountedFeature::s_alive, 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy.GetFeature(i), list.GetFeature(i));
        EXPECT_EQ(TagAt(copy, i), TagAt(list, i));
    }
    // Changes the copy alone; a shared feature would show tag 40 in the source list as well.
    static_cast<CountedFeature*>(copy.GetFeature(0))->SetTag(40);
    EXPECT_EQ(TagAt(list, 0), 1);

    Feature2dList assigned;
    // Five old entries are more than the source has, so assignment must free them: 6 + 5 alive
    // becomes 6 + 3 = 9.
    Fill(assigned, 5);
    assigned = list;
    EXPECT_EQ(assigned.GetFeatureSize(), 3);
    EXPECT_EQ(CountedFeature::s_alive, 9);
    EXPECT_NE(assigned.GetFeature(2), list.GetFeature(2));

    Feature2dList& self = assigned;
    // Self-assignment through a reference. Clearing the target before reading the source would
    // lose all three entries here.
    assigned = self;
    EXPECT_EQ(assigned.GetFeatureSize(), 3);
    EXPECT_EQ(TagAt(assigned, 2), 3);

    Feature2dList moved(std::move(assigned));
    EXPECT_EQ(moved.GetFeatureSize(), 3);
    // The count is still 9, so the move handed the features over without cloning them.
    EXPECT_EQ(CountedFeature::s_alive, 9);
}

TEST_F(FeatureList, ResolvedParentKindsFollowTheEntries) {
    ResolvedFeature2dList list;
    // The third argument is the parent kind kept beside the entry; the unique_ptr form takes it
    // second. Calls without one give kFeatureNone.
    EXPECT_EQ(list.AddFeature(new CountedFeature(1), 0, kFeatureGroup), 0);
    CountedFeature kept(2);
    EXPECT_EQ(list.AddFeature(&kept, 1, kFeatureComponent), 1);
    EXPECT_EQ(list.AddFeature(std::make_unique<CountedFeature>(3), kFeatureHatch), 2);
    EXPECT_EQ(list.AddFeature(std::make_unique<CountedFeature>(4)), 3);
    EXPECT_EQ(list.AddFeature(new CountedFeature(5), 0), 4);
    // A refused null must not leave a kind behind, or the kinds of later entries would shift
    // against their features.
    EXPECT_EQ(list.AddFeature(nullptr, 0, kFeatureGroup), -1);
    ASSERT_EQ(list.GetFeatureSize(), 5);
    EXPECT_EQ(list.GetParentFeatureType(0), kFeatureGroup);
    EXPECT_EQ(list.GetParentFeatureType(1), kFeatureComponent);
    EXPECT_EQ(list.GetParentFeatureType(2), kFeatureHatch);
    EXPECT_EQ(list.GetParentFeatureType(3), kFeatureNone);
    EXPECT_EQ(list.GetParentFeatureType(4), kFeatureNone);
    EXPECT_THROW(list.GetParentFeatureType(5), std::out_of_range);
    EXPECT_THROW(list.GetParentFeatureType(-1), std::out_of_range);

    // Removing index 1 and then 0 leaves tags 3, 4, 5 with the kinds hatch, none, none. Both calls
    // must drop the kind along with the feature.
    list.RemoveFeature(1);
    std::unique_ptr<Feature2dBase> detached = list.DetachFeature(0);
    ASSERT_EQ(list.GetFeatureSize(), 3);
    EXPECT_EQ(TagAt(list, 0), 3);
    EXPECT_EQ(list.GetParentFeatureType(0), kFeatureHatch);
    EXPECT_EQ(list.GetParentFeatureType(1), kFeatureNone);

    // The plain set keeps the entry's parent kind; the three-argument one replaces it.
    EXPECT_EQ(list.SetFeature(0, &kept), 1);
    EXPECT_EQ(TagAt(list, 0), 2);
    EXPECT_EQ(list.GetParentFeatureType(0), kFeatureHatch);
    EXPECT_EQ(list.SetFeature(1, &kept, kFeatureLead), 1);
    EXPECT_EQ(list.GetParentFeatureType(1), kFeatureLead);
    // A refused set leaves the old kind too, although a new one was passed.
    EXPECT_EQ(list.SetFeature(2, nullptr, kFeatureLead), 0);
    EXPECT_EQ(list.GetParentFeatureType(2), kFeatureNone);

    // Through the base interface the kinds still follow.
    Feature2dList& base = list;
    // The kinds were hatch, lead, none. After this removal lead is at index 0, and the feature
    // added next lands at index 2 with no parent.
    base.RemoveFeature(0);
    EXPECT_EQ(list.GetParentFeatureType(0), kFeatureLead);
    base.AddFeature(std::make_unique<CountedFeature>(6));
    EXPECT_EQ(list.GetParentFeatureType(2), kFeatureNone);

    // Clearing must drop the kinds as well: a stale one would answer for index 0 here, or be read
    // in place of the balloon kind added next.
    list.RemoveAllFeatures();
    EXPECT_THROW(list.GetParentFeatureType(0), std::out_of_range);
    list.AddFeature(std::make_unique<CountedFeature>(7), kFeatureBalloon);
    EXPECT_EQ(list.GetParentFeatureType(0), kFeatureBalloon);
}

TEST_F(FeatureList, ResolvedCopiesKeepParentKinds) {
    ResolvedFeature2dList list;
    list.AddFeature(std::make_unique<CountedFeature>(1), kFeatureGroup);
    list.AddFeature(std::make_unique<CountedFeature>(2), kFeatureComponent);

    ResolvedFeature2dList copy(list);
    ResolvedFeature2dList assigned;
    // Three entries without parents must give way to two with parents, so leftover kinds would
    // show.
    Fill(assigned, 3);
    assigned = list;
    for (const ResolvedFeature2dList* other : {&copy, &assigned}) {
        ASSERT_EQ(other->GetFeatureSize(), 2);
        EXPECT_NE(other->GetFeature(0), list.GetFeature(0));
        EXPECT_EQ(other->GetParentFeatureType(0), kFeatureGroup);
        EXPECT_EQ(other->GetParentFeatureType(1), kFeatureComponent);
    }

    ResolvedFeature2dList moved;
    // The kinds must pass through a move assignment and then a move construction.
    moved = std::move(assigned);
    EXPECT_EQ(moved.GetFeatureSize(), 2);
    EXPECT_EQ(moved.GetParentFeatureType(1), kFeatureComponent);
    ResolvedFeature2dList constructed(std::move(moved));
    EXPECT_EQ(constructed.GetParentFeatureType(0), kFeatureGroup);

    // Assigned as a plain list, the entries lose their parents but stay aligned.
    Feature2dList plain;
    Fill(plain, 3);
    // The cast makes this a call through the base type. The target grows from 2 entries to 3, so
    // kinds left from before would be both wrong and too few.
    static_cast<Feature2dList&>(copy) = plain;
    ASSERT_EQ(copy.GetFeatureSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.GetParentFeatureType(i), kFeatureNone);
    }

    // Destroyed through the base: the derived part is freed too (ASan).
    std::unique_ptr<Feature2dList> owner = std::make_unique<ResolvedFeature2dList>(list);
    EXPECT_EQ(owner->GetFeatureSize(), 2);
}

}  // namespace
