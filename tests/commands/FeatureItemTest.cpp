/*
 * Tests the value rules of the items in which commands keep their inputs, each item built
 * directly, with no command or document behind it. A typical test fills an item through its
 * setters or picks, passes the value on with SetValueFrom, Clone or TakeFrom, and then checks it
 * through IsEqual and the getters. Getters fill output arguments and report by their return value,
 * so a test asserts that result before it relies on the output. Being empty, holding zero elements
 * and being finished are separate states, and the item types do not treat them alike. The group
 * tests share a fixture because what they expect depends on the order of the item's hash table.
 */
#include "commands/framework/DrawComponentParameterItem.h"
#include "commands/framework/DrawingParameterItem.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/ImageSettingParameterItem.h"
#include "commands/framework/LineWidthParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QK2Command;

namespace {

// For picks whose place does not matter: the tests count stored pick points but do not read these
// coordinates back.
const TqGePnt2d kPick(10, 20);

// Drops layout and sub id but keeps order and repeats, so comparing the result with a list of ids
// also checks the order.
std::vector<RecordId> RecordIds(const std::vector<FeatureLayout>& features) {
    std::vector<RecordId> ids;
    for (const FeatureLayout& feature : features) {
        ids.push_back(feature.GetRecordID());
    }
    return ids;
}

TEST(PointParameterItem, PointsWithinTheToleranceAreEqual) {
    PointParameterItem a;
    PointParameterItem b;
    a.SetValue(TqGePnt2d(0, 0));
    // The two distances bracket the tolerance: 5e-8 still counts as the same point, 2e-7 does not.
    b.SetValue(TqGePnt2d(5e-8, 0));
    EXPECT_TRUE(a.IsEqual(b));
    b.SetValue(TqGePnt2d(2e-7, 0));
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(PointParameterItem, SetValueFromLeavesTheFlags) {
    PointParameterItem source;
    source.SetValue(TqGePnt2d(3, 4));
    PointParameterItem target;
    // Set before the copy, so the checks below show that SetValueFrom brought over the point and
    // left the target's own flags alone.
    target.SetViewInput(false);
    target.SetWorldCoordinates(true);
    ASSERT_TRUE(target.SetValueFrom(source));
    TqGePnt2d point;
    ASSERT_TRUE(target.GetValue(point));
    EXPECT_EQ(point, TqGePnt2d(3, 4));
    EXPECT_FALSE(target.IsViewInput());
    EXPECT_TRUE(target.IsWorldCoordinates());
    EXPECT_TRUE(target.IsCursorSnap());

    // The unit settings are shared rather than part of the item, so an earlier test could have
    // changed them. Resetting them gives both texts the same known start.
    NumericTextConversion::ResetUnitSettings();
    QString expected;
    ASSERT_TRUE(FormatPointText(TqGePnt2d(3, 4), expected));
    EXPECT_EQ(target.GetValueText(), expected);
    // An item without a value gives an empty text, not the text of a default point.
    EXPECT_TRUE(PointParameterItem().GetValueText().isEmpty());
}

TEST(PointArrayParameterItem, RefusesCoincidentNeighbours) {
    PointArrayParameterItem points;
    ASSERT_TRUE(points.AddPoint(TqGePnt2d(0, 0)));
    EXPECT_FALSE(points.AddPoint(TqGePnt2d(5e-8, 0)));
    EXPECT_EQ(points.GetPointCount(), 1);
    // Measured from (0, 0), the last point stored; the refused one left nothing behind.
    EXPECT_TRUE(points.AddPoint(TqGePnt2d(2e-7, 0)));
    EXPECT_EQ(points.GetPointCount(), 2);

    // Only the last pair is too close, 1e-8 apart, yet the whole array is refused and the count
    // stays at two.
    EXPECT_FALSE(points.SetPoints({TqGePnt2d(1, 1), TqGePnt2d(5, 5), TqGePnt2d(5, 5 + 1e-8)}));
    EXPECT_EQ(points.GetPointCount(), 2);
    // Coincident but not neighbours: a closed outline.
    EXPECT_TRUE(points.SetPoints({TqGePnt2d(0, 0), TqGePnt2d(1, 0), TqGePnt2d(0, 0)}));
    TqGePnt2d last;
    ASSERT_TRUE(points.GetLastPoint(last));
    EXPECT_EQ(last, TqGePnt2d(0, 0));
    TqGePnt2d point;
    // Three points make 0 to 2 the valid indexes. Outside them GetPoint returns false, where the
    // list items further down throw.
    EXPECT_FALSE(points.GetPoint(3, point));
    EXPECT_FALSE(points.GetPoint(-1, point));
    ASSERT_TRUE(points.GetPoint(1, point));
    EXPECT_EQ(point, TqGePnt2d(1, 0));
}

TEST(PointArrayParameterItem, AnySetArrayIsAValueButRemovingTheLastPointEmpties) {
    PointArrayParameterItem points;
    // Starts with one point so that both outcomes show: a failed GetPoints leaves the length at 1,
    // a successful read of an empty array brings it to 0.
    TqArrayOfGePnt2d got{TqGePnt2d(9, 9)};
    EXPECT_FALSE(points.GetPoints(got));
    EXPECT_EQ(got.Length(), 1) << "untouched";
    points.AddPoint(TqGePnt2d(1, 1));
    ASSERT_TRUE(points.SetPoints(TqArrayOfGePnt2d()));
    EXPECT_FALSE(points.IsEmpty()) << "an empty array is still a value";
    EXPECT_EQ(points.GetPointCount(), 0);
    ASSERT_TRUE(points.GetPoints(got));
    EXPECT_EQ(got.Length(), 0);
    TqGePnt2d last;
    EXPECT_FALSE(points.GetLastPoint(last));
    EXPECT_FALSE(points.RemoveLastPoint());

    points.AddPoint(TqGePnt2d(1, 1));
    points.AddPoint(TqGePnt2d(2, 1));
    EXPECT_TRUE(points.RemoveLastPoint());
    EXPECT_FALSE(points.IsEmpty());
    // Removing the only point left takes the value away as well, unlike SetPoints with an empty
    // array above, after which the item still has a value.
    EXPECT_TRUE(points.RemoveLastPoint());
    EXPECT_TRUE(points.IsEmpty());
    EXPECT_FALSE(points.RemoveLastPoint());
}

TEST(PointArrayParameterItem, FinishedFlagTravelsWithTheValue) {
    PointArrayParameterItem source;
    source.SetPoints({TqGePnt2d(0, 0), TqGePnt2d(1, 0)});
    source.SetFinished(true);
    PointArrayParameterItem target;
    ASSERT_TRUE(target.SetValueFrom(source));
    EXPECT_TRUE(target.IsFinished());
    EXPECT_TRUE(target.IsEqual(source));
    // The points still match, so the flag alone makes the items differ.
    target.SetFinished(false);
    EXPECT_FALSE(target.IsEqual(source));
    EXPECT_TRUE(source.Clear());
    EXPECT_FALSE(source.IsFinished());
    EXPECT_EQ(source.GetPointCount(), 0);
}

TEST(FeatureParameterItem, EqualByRecordAndSubIdWhateverTheLayout) {
    FeatureParameterItem a;
    FeatureParameterItem b;
    // FeatureLayout takes record id, layout and sub id. A sub id left out is -1, which is why a
    // holds the record (5, -1) below.
    a.SetFeature(FeatureLayout(5, 1), TqGePnt2d(0, 0));
    // Another layout and another pick point, but the same record and sub id, so the items are
    // equal.
    b.SetFeature(FeatureLayout(5, 2), TqGePnt2d(3, 3));
    EXPECT_TRUE(a.IsEqual(b));
    b.SetFeature(FeatureLayout(5, 1, 0), TqGePnt2d(0, 0));
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(a.HoldsFeature(FeatureRecord(5, -1)));
    EXPECT_FALSE(a.HoldsFeature(FeatureRecord(5, 0)));

    a.Clear();
    FeatureLayout feature(9, 9);
    EXPECT_FALSE(a.GetFeature(feature));
    EXPECT_FALSE(a.HoldsFeature(FeatureRecord(5, -1)));
    a.SetClearable(true);
    a.SetFeatureTypeMask(0);
    EXPECT_FALSE(a.IsFeatureTypeAccepted(1));
    a.SetFeatureTypeMask(0xFFFFFFFF);
    EXPECT_TRUE(a.IsFeatureTypeAccepted(1));
    EXPECT_EQ(FeatureParameterItem().GetFeatureTypeMask(), kDefaultFeatureTypeMask);
}

TEST(FeatureListParameterItem, TogglePickAddsAndRemoves) {
    FeatureListParameterItem list;
    // TogglePick takes the layout before the record id, the reverse of FeatureLayout: this is
    // record 5 in layout 1.
    list.TogglePick(1, 5, kPick);
    // Finished between the two picks, so the second one has to reopen the list as well as remove
    // feature 5.
    list.SetFinished(true);
    list.TogglePick(1, 5, kPick);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.IsFinished());

    list.TogglePick(1, 5, kPick);
    list.TogglePick(2, 6, TqGePnt2d(1, 1));
    list.TogglePick(1, 7, kPick);
    // Feature 6 goes although this pick is at another place than its first. Its pick point goes
    // with it, leaving 5 and 7 with two points.
    list.TogglePick(2, 6, kPick);
    ASSERT_EQ(list.GetFeatureCount(), 2);
    EXPECT_EQ(list.GetFeatures()[1], FeatureLayout(7, 1, -1));
    EXPECT_EQ(list.GetPickPoints().Length(), 2);
    // The 99 shows that GetFeatureIds replaces what the vector held instead of appending to it.
    std::vector<RecordId> ids{99};
    ASSERT_TRUE(list.GetFeatureIds(ids));
    EXPECT_EQ(ids, (std::vector<RecordId>{5, 7}));

    // With two features left, 2 is one past the end. A bad index throws, while an unknown record
    // id only makes RemoveFeature return false.
    EXPECT_THROW(list.RemoveAt(2), std::out_of_range);
    EXPECT_FALSE(list.RemoveFeature(6));
    EXPECT_TRUE(list.RemoveFeature(5));
    EXPECT_FALSE(list.ContainsFeature(5));
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_TRUE(list.IsEmpty());
    // Fails on an empty list but still clears the output, whereas GetPoints of a point array
    // leaves it untouched.
    EXPECT_FALSE(list.GetFeatureIds(ids));
    EXPECT_TRUE(ids.empty());
}

TEST(FeatureListParameterItem, EqualityComparesLayoutsAndFinish) {
    FeatureListParameterItem a;
    FeatureListParameterItem b;
    a.TogglePick(1, 5, kPick);
    // The same record in another layout. Here the layout counts, unlike in FeatureParameterItem.
    b.TogglePick(2, 5, kPick);
    EXPECT_FALSE(a.IsEqual(b));
    ASSERT_TRUE(b.SetValueFrom(a));
    EXPECT_TRUE(b.IsEqual(a));
    b.SetFinished(true);
    EXPECT_FALSE(b.IsEqual(a));
}

TEST(FeatureSequenceParameterItem, SettersAndEquality) {
    FeatureSequenceParameterItem sequence;
    // One feature without a pick point: the two arrays must match in length, and a refused call
    // leaves the item empty.
    EXPECT_FALSE(sequence.SetFeatures({FeatureLayout(1, 1)}, TqArrayOfGePnt2d()));
    EXPECT_TRUE(sequence.IsEmpty());
    ASSERT_TRUE(sequence.SetFeatures({FeatureLayout(1, 1), FeatureLayout(1, 2)}, {kPick, kPick}));
    EXPECT_EQ(sequence.GetFeatureCount(), 2) << "a sequence may repeat a feature";
    FeatureSequenceParameterItem other;
    // The layout comes first here too. Both entries are record 1, in layouts 7 and 8, against
    // layouts 1 and 2 in the other sequence, and their pick points differ as well.
    other.AppendFeature(7, 1, TqGePnt2d(0, 0));
    other.AppendFeature(8, 1, TqGePnt2d(0, 0));
    EXPECT_TRUE(sequence.IsEqual(other)) << "only record ids count";

    EXPECT_TRUE(other.RemoveLastFeature());
    EXPECT_TRUE(other.RemoveLastFeature());
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_FALSE(other.RemoveLastFeature());
    // Empty arrays are accepted but leave the item empty, while a point array counts an empty
    // array as a value.
    ASSERT_TRUE(sequence.SetFeatures({}, {}));
    EXPECT_TRUE(sequence.IsEmpty());
}

TEST(FeatureSequenceListParameterItem, FinishedSequenceStartsANewOne) {
    FeatureSequenceListParameterItem list;
    EXPECT_FALSE(list.FinishLastSequence());
    EXPECT_FALSE(list.IsLastSequenceFinished());
    EXPECT_EQ(list.GetLastSequenceFeatureCount(), 0);
    list.AddFeature(1, 5, kPick);
    list.AddFeature(1, 6, kPick);
    ASSERT_TRUE(list.FinishLastSequence());
    EXPECT_TRUE(list.IsLastSequenceFinished());
    // The last sequence is finished, so this pick opens a second one: {5, 6} and {7}.
    list.AddFeature(1, 7, kPick);
    ASSERT_EQ(list.GetSequenceCount(), 2);
    EXPECT_EQ(list.GetLastSequenceFeatureCount(), 1);
    std::vector<FeatureLayout> features;
    ASSERT_TRUE(list.GetSequenceFeatures(0, features));
    EXPECT_EQ(RecordIds(features), (std::vector<RecordId>{5, 6}));
    TqArrayOfGePnt2d pickPoints;
    ASSERT_TRUE(list.GetSequencePickPoints(1, pickPoints));
    EXPECT_EQ(pickPoints.Length(), 1);
    EXPECT_THROW(list.GetSequenceFeatures(2, features), std::out_of_range);
    EXPECT_THROW(list.GetSequencePickPoints(-1, pickPoints), std::out_of_range);
    // The same index that makes GetSequenceFeatures throw gives a null pointer here.
    EXPECT_EQ(list.GetSequence(2), nullptr);
    ASSERT_NE(list.GetSequence(0), nullptr);
    EXPECT_TRUE(list.GetSequence(0)->IsFinished());

    // Clones own their sequences.
    auto clone = list.Clone();
    // Goes into the open last sequence, which becomes {7, 8}. A clone sharing its sequences would
    // then count two features there instead of one.
    list.AddFeature(1, 8, kPick);
    EXPECT_FALSE(clone->IsEqual(list));
    auto& copied = static_cast<FeatureSequenceListParameterItem&>(*clone);
    EXPECT_EQ(copied.GetLastSequenceFeatureCount(), 1);

    FeatureSequenceListParameterItem target;
    ASSERT_TRUE(target.SetValueFrom(list));
    EXPECT_TRUE(target.IsEqual(list));
    EXPECT_TRUE(target.Clear());
    EXPECT_EQ(target.GetSequenceCount(), 0);
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty item.
class FeatureGroupTest : public ::testing::Test {
protected:
    static FeatureLayout F(RecordId id) { return FeatureLayout(id, 1); }

    // The result of GetFeatures is ignored on purpose: when it fails the list is empty, and so is
    // the returned one.
    std::vector<RecordId> Features() const {
        std::vector<FeatureLayout> features;
        m_item.GetFeatures(features);
        return RecordIds(features);
    }
    // Reads only the features of a group; its pick kind and pick points are dropped. An index past
    // the last group gives an empty list.
    std::vector<RecordId> Group(int index) const {
        std::vector<FeatureLayout> features;
        int pickKind = -1;
        TqArrayOfGePnt2d points;
        m_item.GetGroup(index, features, pickKind, points);
        return RecordIds(features);
    }

    FeatureGroupParameterItem m_item;
};

TEST_F(FeatureGroupTest, PicksAddGroupsOfNewFeaturesAndToggleRemoves) {
    // Records 1 to 3 share a bucket, so the most recent comes first.
    m_item.AddFeatures({F(1), F(2)}, kGroupPickAdd, 4, {kPick});
    // Feature 2 already belongs to the first group, so the new group holds only 3. A feature is in
    // one group at a time.
    m_item.AddFeatures({F(2), F(3)}, kGroupPickAdd, 8, {});
    EXPECT_EQ(Features(), (std::vector<RecordId>{3, 2, 1}));
    ASSERT_EQ(m_item.GetGroupCount(), 2);
    EXPECT_EQ(Group(0), (std::vector<RecordId>{2, 1}));
    EXPECT_EQ(Group(1), (std::vector<RecordId>{3}));

    std::vector<FeatureLayout> features;
    int pickKind = 0;
    TqArrayOfGePnt2d points;
    ASSERT_TRUE(m_item.GetGroup(0, features, pickKind, points));
    EXPECT_EQ(pickKind, 4);
    EXPECT_EQ(points.Length(), 1);
    // A bad index returns false and clears the features left from the call before.
    EXPECT_FALSE(m_item.GetGroup(2, features, pickKind, points));
    EXPECT_TRUE(features.empty());

    // Feature 2 is held, so the toggle takes it out of both the map and its group, which lives on
    // with 1.
    m_item.AddFeatures({F(2)}, kGroupPickToggle, 4, {});
    EXPECT_EQ(Features(), (std::vector<RecordId>{3, 1}));
    ASSERT_EQ(m_item.GetGroupCount(), 2);
    EXPECT_EQ(Group(0), (std::vector<RecordId>{1}));

    // Toggling the last feature of a group deletes the group.
    m_item.AddFeatures({F(3)}, kGroupPickToggle, 4, {});
    EXPECT_EQ(m_item.GetGroupCount(), 1);
    m_item.AddFeatures({F(1)}, kGroupPickToggle, 4, {});
    EXPECT_EQ(m_item.GetGroupCount(), 0);
    EXPECT_TRUE(m_item.IsEmpty());
}

TEST_F(FeatureGroupTest, ReplaceModesKeepOnlyTheLastPick) {
    m_item.AddFeatures({F(1), F(2)}, kGroupPickAdd, 4, {});
    m_item.AddFeatures({F(3)}, kGroupPickReplace, 4, {});
    EXPECT_EQ(Features(), (std::vector<RecordId>{3}));
    EXPECT_EQ(m_item.GetGroupCount(), 1);

    m_item.SetAddMode(kGroupReplacesPicks);
    m_item.AddFeatures({F(4)}, kGroupPickAdd, 4, {});
    // In this mode even a toggle starts afresh: 4 was held, yet it stays instead of being removed.
    // It is listed before 5 because it was added later to the same bucket.
    m_item.AddFeatures({F(5), F(4)}, kGroupPickToggle, 4, {});
    EXPECT_EQ(Features(), (std::vector<RecordId>{4, 5}));
    EXPECT_EQ(m_item.GetGroupCount(), 1);
}

TEST_F(FeatureGroupTest, FeaturesComeInBucketOrder) {
    // Whole features hash to (id >> 4) + 0x0FFFFFFF modulo 1009: ids 1 and 2
    // land in bucket 86, 16 in bucket 87 and 14768 in bucket 0.
    EXPECT_EQ(FeatureRecordMap::Hash(FeatureRecord(16, -1)) % 1009, 87u);
    // 14768 >> 4 is 923, and 923 + 86 = 1009 wraps round to bucket 0.
    EXPECT_EQ(FeatureRecordMap::Hash(FeatureRecord(14768, -1)) % 1009, 0u);
    // Added to buckets 87, 86, 0 and 86 in turn. Reading from bucket 0 up gives 14768, then 2
    // before 1 as the later of the two, then 16.
    m_item.AddFeatures({F(16), F(1), F(14768), F(2)}, kGroupPickAdd, 0, {});
    EXPECT_EQ(Features(), (std::vector<RecordId>{14768, 2, 1, 16}));
    EXPECT_EQ(Group(0), (std::vector<RecordId>{14768, 2, 1, 16}));
    EXPECT_EQ(m_item.GetFeatureMap().GetHashTableSize(), 1009);

    // A member of a component hashes by its key word too.
    m_item.AddFeatures({FeatureLayout(1, 1, 16)}, kGroupPickAdd, 0, {});
    EXPECT_EQ(m_item.GetFeatureCount(), 5);
}

TEST_F(FeatureGroupTest, RemoveTakeAndCompare) {
    m_item.AddFeatures({F(1), F(2)}, kGroupPickAdd, 0, {});
    m_item.AddFeatures({F(3)}, kGroupPickAdd, 0, {});
    EXPECT_FALSE(m_item.RemoveFeature(9));
    // Feature 3 was alone in its group, so the group goes too.
    EXPECT_TRUE(m_item.RemoveFeature(3));
    EXPECT_EQ(m_item.GetGroupCount(), 1);

    FeatureGroupParameterItem regrouped;
    regrouped.AddFeatures({F(2)}, kGroupPickAdd, 0, {});
    regrouped.AddFeatures({F(1)}, kGroupPickAdd, 0, {});
    EXPECT_TRUE(regrouped.IsEqual(m_item)) << "groups do not count";
    FeatureGroupParameterItem otherLayout;
    // Feature 2 in layout 7 instead of 1: the groups are ignored in the comparison, the layouts
    // are not.
    otherLayout.AddFeatures({F(1), FeatureLayout(2, 7)}, kGroupPickAdd, 0, {});
    EXPECT_FALSE(otherLayout.IsEqual(m_item));

    FeatureGroupParameterItem taker;
    taker.AddFeatures({F(8)}, kGroupPickAdd, 0, {});
    // Replaces what the taker held, so 8 is gone, and moves the groups along with the features.
    // The source ends up empty but keeps its table of 1009 buckets.
    taker.TakeFrom(regrouped);
    EXPECT_TRUE(regrouped.IsEmpty());
    EXPECT_EQ(regrouped.GetGroupCount(), 0);
    EXPECT_EQ(regrouped.GetFeatureCount(), 0);
    EXPECT_EQ(regrouped.GetFeatureMap().GetHashTableSize(), 1009);
    EXPECT_TRUE(taker.IsEqual(m_item));
    EXPECT_EQ(taker.GetGroupCount(), 2);
    // Taking from an empty item empties the taker.
    taker.TakeFrom(regrouped);
    EXPECT_TRUE(taker.IsEmpty());

    std::vector<FeatureLayout> features{F(1)};
    EXPECT_FALSE(taker.GetFeatures(features));
    EXPECT_TRUE(features.empty());
}

TEST(LineWidthParameterItem, WidthsCountOnlyWithoutATableNumber) {
    // A table number of -1 means none, and only then do the widths decide. With number 3 on both
    // sides, 0.25 and 0.35 are equal; with 3 and 4, equal widths do not help.
    struct Case {
        std::int16_t numberA;
        double widthA;
        std::int16_t numberB;
        double widthB;
        bool equal;
    } const cases[] = {
        {-1, 0.25, -1, 0.35, false},
        {-1, 0.25, -1, 0.25, true},
        {3, 0.25, 3, 0.35, true},
        {3, 0.25, 4, 0.25, false},
    };
    for (const Case& c : cases) {
        LineWidthParameterItem a;
        LineWidthParameterItem b;
        a.SetLineWidth(c.numberA, c.widthA);
        b.SetLineWidth(c.numberB, c.widthB);
        EXPECT_EQ(a.IsEqual(b), c.equal) << c.numberA << " " << c.widthA << " " << c.widthB;
    }
}

TEST(DrawComponentParameterItem, IdMinusOneEmptiesButTheTableTravels) {
    DrawComponent2dFeatureDefineTable table;
    DrawComponentParameterItem item;
    item.SetDefineId(4);
    EXPECT_TRUE(item.SetDefineId(-1));
    EXPECT_TRUE(item.IsEmpty());

    DrawComponentParameterItem target;
    target.SetDefineId(3);
    DrawComponentParameterItem none;
    // This item has a table but no id. Copying it clears the target's id 3 and still hands over
    // the table, as a pointer, so the table must outlive both items.
    none.SetDefineTable(&table);
    ASSERT_TRUE(target.SetValueFrom(none));
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(target.GetDefineTable(), &table);
}

TEST(DrawingParameterItem, NullDrawingMarksEmptyAndKeepsTheFields) {
    Paper2dFeature paper;
    PartDrawingLayout layout;
    DrawingParameterItem item;
    item.SetDrawing(&paper, &layout);
    item.SetDrawing(nullptr, nullptr);
    EXPECT_TRUE(item.IsEmpty());
    DrawingParameterItem other;
    other.SetDrawing(&paper, nullptr);
    // Gives the emptied item a drawing again. It now differs from the other item only in its part
    // layout, which is null there.
    item.SetDrawing(&paper, &layout);
    EXPECT_FALSE(item.IsEqual(other)) << "the part layout counts";
    DrawingFeatureBase* drawing = nullptr;
    PartDrawingLayout* partLayout = nullptr;
    ASSERT_TRUE(item.GetValue(drawing, partLayout));
    EXPECT_EQ(partLayout, &layout);
}

TEST(SettingParameterItem, HoldsOnlyItsOwnCopy) {
    PointMarkerSetting setting;
    setting.SetSize(2.0);
    ImageSettingParameterItem item;
    ASSERT_TRUE(item.SetSetting(&setting));
    // Changes the caller's object after the item took its value; the item must still answer 2.0.
    setting.SetSize(3.0);
    FeatureSettingBase* held = nullptr;
    ASSERT_TRUE(item.GetSetting(held));
    ASSERT_NE(held, &setting);
    EXPECT_EQ(static_cast<PointMarkerSetting*>(held)->GetSize(), 2.0);

    item.SetImageOption(3);
    // The clone needs a setting of its own as well, hence the check that the two pointers differ.
    auto clone = item.Clone();
    auto& copied = static_cast<ImageSettingParameterItem&>(*clone);
    EXPECT_EQ(copied.GetImageOption(), 3);
    FeatureSettingBase* copiedSetting = nullptr;
    ASSERT_TRUE(copied.GetSetting(copiedSetting));
    EXPECT_NE(copiedSetting, held);

    EXPECT_TRUE(item.SetSetting(nullptr));
    EXPECT_TRUE(item.IsEmpty());
    EXPECT_FALSE(item.GetSetting(held));
}

TEST(SettingParameterItem, IntersectionKeepsSharedValues) {
    PointMarkerSetting small;
    small.SetSize(1.0);
    small.SetType(2);
    // Copied first and then given another size, so the two settings share type 2 and differ only
    // in size.
    PointMarkerSetting large = small;
    large.SetSize(2.0);
    SettingParameterItem item;
    item.SetSetting(&small);
    SettingParameterItem other;
    other.SetSetting(&large);

    SettingParameterItem empty;
    // An empty item puts no limit on the values: the call succeeds and the size stays 1.0.
    EXPECT_TRUE(item.IntersectWith(empty));
    EXPECT_FALSE(item.IsEmpty());
    FeatureSettingBase* held = nullptr;
    ASSERT_TRUE(item.GetSetting(held));
    EXPECT_EQ(static_cast<PointMarkerSetting*>(held)->GetSize(), 1.0);

    // Sizes 1.0 and 2.0 disagree, so the size becomes the unset marker, while the shared type 2
    // stays. The item keeps its setting and does not become empty.
    EXPECT_TRUE(item.IntersectWith(other));
    EXPECT_FALSE(item.IsEmpty());
    ASSERT_TRUE(item.GetSetting(held));
    EXPECT_EQ(static_cast<PointMarkerSetting*>(held)->GetSize(), kUnsetSettingDouble);
    EXPECT_EQ(static_cast<PointMarkerSetting*>(held)->GetType(), 2);
}

}  // namespace
