/*
 * Tests a single LayerFeature record and the LayerFeatureTable that arranges such records in a
 * tree below a root group with id -1. The table offers two orders side by side: entries by
 * ascending id for access by index, and a display order that walks the tree depth first and lists
 * layers without groups. Many of the tests start from the same six-entry fixture, change it and
 * check parents and display order, with ExpectConsistent comparing the links in both directions.
 * Refused changes return 0 and must leave the table as it was, while positions out of range throw.
 */
#include <gtest/gtest.h>

#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include <QString>

#include <map>
#include <stdexcept>
#include <vector>

namespace {

using Ids = std::vector<RecordId>;

constexpr int kDisplayed = LayerFeature::kStateDisplayed;
constexpr int kEditable = LayerFeature::kStateEditable;
constexpr int kPrintable = LayerFeature::kStatePrintable;
constexpr int kHidden = LayerFeature::kStateHidden;

// Every entry sits exactly once in its parent's child list, and the display
// order numbers agree with the display order list.
void ExpectConsistent(const LayerFeatureTable& table) {
    // Counts how often each id turns up in a child list. The root is added to the owners by hand
    // because access by index doesn't return it. Equal sizes below show that no entry is left
    // unlisted, and a count of 1 that none is listed twice.
    std::map<RecordId, int> listed;
    std::vector<RecordId> owners{LayerFeatureTable::GetRootLayerID()};
    for (int i = 0; i < table.GetLayerFeatureCount(); ++i) {
        owners.push_back(table.GetLayerFeatureByIndex(i)->GetLayerID());
    }
    for (RecordId owner : owners) {
        for (RecordId child : table.GetLayerFeature(owner)->GetChildLayerList()) {
            ++listed[child];
            EXPECT_EQ(table.GetParentLayerID(child), owner) << "child " << child;
        }
    }
    EXPECT_EQ(static_cast<int>(listed.size()), table.GetLayerFeatureCount());
    for (const auto& [id, count] : listed) {
        EXPECT_EQ(count, 1) << "id " << id;
    }
    const Ids order = table.GetDisplayOrderList();
    // The display order holds layers without groups, hence GetLayerCount. ASSERT guards the loop,
    // but it leaves just this helper; the calling test carries on.
    ASSERT_EQ(static_cast<int>(order.size()), table.GetLayerCount());
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        EXPECT_EQ(table.GetDisplayOrder(order[static_cast<std::size_t>(i)]), i);
        EXPECT_EQ(table.GetLayerID(i), order[static_cast<std::size_t>(i)]);
    }
}

// Base(1)  Group(2) [ Walls(3)  Sub(4) [ Doors(5) ] ]  Top(6)
class LayerTableTest : public ::testing::Test {
protected:
    // Parents come before their children because AddLayer refuses an unknown parent. The third
    // argument is the parent, with -1 for the root, and the fourth makes the entry a group. The
    // result is 4 layers, 2 groups and the display order 1, 3, 5, 6.
    void SetUp() override {
        ASSERT_EQ(m_table.AddLayer(1, QStringLiteral("Base")), 1);
        ASSERT_EQ(m_table.AddLayer(2, QStringLiteral("Group"), -1, true), 1);
        ASSERT_EQ(m_table.AddLayer(3, QStringLiteral("Walls"), 2), 1);
        ASSERT_EQ(m_table.AddLayer(4, QStringLiteral("Sub"), 2, true), 1);
        ASSERT_EQ(m_table.AddLayer(5, QStringLiteral("Doors"), 4), 1);
        ASSERT_EQ(m_table.AddLayer(6, QStringLiteral("Top")), 1);
    }

    LayerFeatureTable m_table;
};

}  // namespace

TEST(LayerFeatureTest, StateFlagsDecideDisplayEditableAndState) {
    struct Case {
        int flags;
        bool display;
        bool editable;
        int state;
    };
    // The state is 0 for displayed and editable, 1 for displayed alone and 2 without the displayed
    // bit. The edit bit is judged separately: kEditable alone gives IsEditable true although the
    // state is 2.
    const Case cases[] = {
        {kDisplayed | kEditable, true, true, 0},
        {kDisplayed, true, false, 1},
        {0, false, false, 2},
        {kEditable, false, true, 2},
        // Hidden beats both bits but leaves the state value to come back to.
        {kDisplayed | kEditable | kHidden, false, false, 0},
        {kDisplayed | kHidden, false, false, 1},
    };
    for (const Case& c : cases) {
        LayerFeature layer(1, QStringLiteral("L"));
        layer.SetLayerStateFlags(c.flags);
        EXPECT_EQ(layer.IsDisplay(), c.display) << "flags " << c.flags;
        EXPECT_EQ(layer.IsEditable(), c.editable) << "flags " << c.flags;
        EXPECT_EQ(layer.GetLayerState(), c.state) << "flags " << c.flags;
        EXPECT_EQ(layer.IsHide(), (c.flags & kHidden) != 0);
    }
}

TEST(LayerFeatureTest, SetLayerStateTouchesOnlyDisplayAndEditBits) {
    LayerFeature layer(1, QStringLiteral("L"));
    layer.SetLayerStateFlags(kPrintable | kHidden | LayerFeature::kStateUsed);
    ASSERT_EQ(layer.SetLayerState(0), 1);
    EXPECT_EQ(layer.GetLayerStateFlags(),
              kPrintable | kHidden | LayerFeature::kStateUsed | kDisplayed | kEditable);
    ASSERT_EQ(layer.SetLayerState(1), 1);
    EXPECT_EQ(layer.GetLayerState(), 1);
    EXPECT_TRUE(layer.IsPrintable());
    ASSERT_EQ(layer.SetLayerState(2), 1);
    EXPECT_EQ(layer.GetLayerStateFlags() & (kDisplayed | kEditable), 0);

    // Values outside 0 to 3 are refused, and the state stays at the 2 set just before.
    EXPECT_EQ(layer.SetLayerState(4), 0);
    EXPECT_EQ(layer.SetLayerState(-1), 0);
    EXPECT_EQ(layer.GetLayerState(), 2);

    // State 3 is reported back without any flag changing. Both bits are still clear, which by
    // itself would read as 2, so the 3 can't be derived from the flags. Setting 1 afterwards
    // replaces it.
    const int flags = layer.GetLayerStateFlags();
    ASSERT_EQ(layer.SetLayerState(3), 1);
    EXPECT_EQ(layer.GetLayerState(), 3);
    EXPECT_EQ(layer.GetLayerStateFlags(), flags);
    layer.SetLayerState(1);
    EXPECT_EQ(layer.GetLayerState(), 1);

    layer.SetHide(0);
    layer.SetPrintable(0);
    EXPECT_FALSE(layer.IsHide());
    EXPECT_FALSE(layer.IsPrintable());
    layer.SetGroup(7);
    EXPECT_TRUE(layer.IsGroup());
}

TEST(LayerFeatureTest, CopyTakesChildListAndIndexIsChecked) {
    LayerFeature group(5, QStringLiteral("G"), -1, true);
    // The record stores child ids as given; 7 and 8 need not exist anywhere. With two children the
    // valid positions are 0 and 1.
    group.SetChildLayerList({7, 8});
    group.SetColorNo(12);
    LayerFeature copy;
    copy = group;
    EXPECT_EQ(copy, group);
    EXPECT_EQ(copy.GetChildLayerID(1), 8);
    EXPECT_THROW(copy.GetChildLayerID(2), std::out_of_range);
    EXPECT_THROW(copy.GetChildLayerID(-1), std::out_of_range);
}

TEST_F(LayerTableTest, AddRefusesBadIdsAndParents) {
    // Refused in turn: the reserved ids 0 and -1, an id already in use, an unknown parent, and a
    // parent that is a plain layer. The name check further down shows that the duplicate id didn't
    // overwrite Walls.
    EXPECT_EQ(m_table.AddLayer(0, QStringLiteral("Zero")), 0);
    EXPECT_EQ(m_table.AddLayer(-1, QStringLiteral("Root")), 0);
    EXPECT_EQ(m_table.AddLayer(3, QStringLiteral("Again")), 0);
    EXPECT_EQ(m_table.AddLayer(7, QStringLiteral("Orphan"), 99), 0);
    EXPECT_EQ(m_table.AddLayer(7, QStringLiteral("UnderLayer"), 1), 0);
    EXPECT_EQ(m_table.GetLayerCount(), 4);
    EXPECT_EQ(m_table.GetLayerGroupCount(), 2);
    EXPECT_EQ(m_table.GetLayerName(3), QStringLiteral("Walls"));
    ExpectConsistent(m_table);

    // A child position puts the new entry there.
    ASSERT_EQ(m_table.AddLayer(7, QStringLiteral("First"), 2, false, 0), 1);
    EXPECT_EQ(m_table.GetChildLayerID(2, 0), 7);
    // Position 0 in group 2 puts layer 7 ahead of Walls in the display order too; the groups 2 and
    // 4 don't appear.
    EXPECT_EQ(m_table.GetDisplayOrderList(), (Ids{1, 7, 3, 5, 6}));
}

TEST(LayerTableLookupTest, BinarySearchOverIdsAddedOutOfOrder) {
    LayerFeatureTable table;
    // Access by index gives 5, 10, 20, 30 whatever the order of adding, so an index is not a
    // display position and can shift when a smaller id is added.
    for (RecordId id : {30, 10, 20, 5}) {
        ASSERT_EQ(table.AddLayer(id, QString::number(id)), 1);
    }
    for (int i = 0; i + 1 < table.GetLayerFeatureCount(); ++i) {
        EXPECT_LT(table.GetLayerFeatureByIndex(i)->GetLayerID(),
                  table.GetLayerFeatureByIndex(i + 1)->GetLayerID());
    }
    EXPECT_EQ(table.GetLayerFeature(20)->GetLayerName(), QStringLiteral("20"));
    EXPECT_EQ(table.GetLayerFeature(15), nullptr);
    EXPECT_EQ(table.GetLayerFeature(0), nullptr);
    EXPECT_FALSE(table.IsExistLayerID(0));
    // The root group has a record but is not an entry.
    ASSERT_NE(table.GetLayerFeature(-1), nullptr);
    EXPECT_TRUE(table.GetLayerFeature(-1)->IsGroup());
    EXPECT_FALSE(table.IsExistLayerID(-1));
    // The display order is the order of adding, not of ids.
    EXPECT_EQ(table.GetDisplayOrderList(), (Ids{30, 10, 20, 5}));
    EXPECT_EQ(table.GetLayerID(0), 30);
}

TEST_F(LayerTableTest, IndexLookupsOutsideTheRangeThrow) {
    // Each lookup has its own range: entries run from 0 to 5 with groups included, display
    // positions from 0 to 3 for the four layers, and children of group 2 from 0 to 1. An unknown
    // parent such as 99 throws as well instead of giving an empty result.
    EXPECT_THROW(m_table.GetLayerFeatureByIndex(-1), std::out_of_range);
    EXPECT_THROW(m_table.GetLayerFeatureByIndex(6), std::out_of_range);
    EXPECT_THROW(m_table.GetLayerID(-1), std::out_of_range);
    EXPECT_THROW(m_table.GetLayerID(4), std::out_of_range);
    EXPECT_THROW(m_table.GetChildLayerID(2, 2), std::out_of_range);
    EXPECT_THROW(m_table.GetChildLayerID(-1, -1), std::out_of_range);
    EXPECT_THROW(m_table.GetChildLayerID(99, 0), std::out_of_range);
    EXPECT_THROW(m_table.GetChildLayerFeature(4, 1), std::out_of_range);
    EXPECT_EQ(m_table.GetChildLayerFeature(4, 0)->GetLayerName(), QStringLiteral("Doors"));
}

TEST_F(LayerTableTest, PathsAndNames) {
    EXPECT_EQ(m_table.GetLayerPath(5, QLatin1Char('/')), QStringLiteral("Group/Sub/Doors"));
    EXPECT_EQ(m_table.GetLayerPath(1, QLatin1Char('/')), QStringLiteral("Base"));
    EXPECT_EQ(m_table.GetLayerPath(-1, QLatin1Char('/')), QString());
    EXPECT_EQ(m_table.GetLayerPath(99, QLatin1Char('/')), QString());

    // The group named like the layer comes first and is skipped.
    ASSERT_EQ(m_table.AddLayer(10, QStringLiteral("doors"), 4, true, 0), 1);
    // The search ignores case and looks at direct children alone: Walls isn't found from the root
    // because it lies in group 2. Here -1 means not found, although it is also the root's id.
    EXPECT_EQ(m_table.GetLayerIDFromName(4, QStringLiteral("DOORS")), 5);
    EXPECT_EQ(m_table.GetLayerIDFromName(-1, QStringLiteral("top")), 6);
    EXPECT_EQ(m_table.GetLayerIDFromName(-1, QStringLiteral("Walls")), -1);
    EXPECT_EQ(m_table.GetLayerIDFromName(99, QStringLiteral("Walls")), -1);

    EXPECT_EQ(m_table.SetLayerName(5, QStringLiteral("Windows")), 1);
    EXPECT_EQ(m_table.GetLayerPath(5, QLatin1Char('\\')), QStringLiteral("Group\\Sub\\Windows"));
    EXPECT_EQ(m_table.SetLayerName(-1, QStringLiteral("Root")), 0);
}

TEST_F(LayerTableTest, NumbersAndGroupAggregates) {
    // Groups and the root have no numbers of their own and answer -1; the GetLayerGroup functions
    // below gather the values of the layers beneath them.
    EXPECT_EQ(m_table.GetLayerColorNo(2), -1);
    EXPECT_EQ(m_table.GetLayerLineTypeNo(2), -1);
    EXPECT_EQ(m_table.GetLayerLineWidthNo(-1), -1);
    EXPECT_EQ(m_table.GetLayerColorNo(3), LayerFeature::kDefaultColorNo);

    // Alike layers below a group give their common values.
    EXPECT_EQ(m_table.GetLayerGroupState(2), 0);
    EXPECT_EQ(m_table.GetLayerGroupColorNo(2), LayerFeature::kDefaultColorNo);
    EXPECT_EQ(m_table.GetLayerGroupHide(2), 0);
    EXPECT_EQ(m_table.GetLayerGroupPrintable(2), 1);

    // A difference at any depth makes the aggregate mixed.
    ASSERT_EQ(m_table.SetLayerColorNo(5, 3), 1);
    ASSERT_EQ(m_table.SetLayerLineTypeNo(5, 4), 1);
    ASSERT_EQ(m_table.SetLayerLineWidthNo(5, 5), 1);
    ASSERT_EQ(m_table.SetLayerState(5, 1), 1);
    ASSERT_EQ(m_table.SetLayerHide(5, 1), 1);
    ASSERT_EQ(m_table.SetLayerPrintable(5, 0), 1);
    EXPECT_EQ(m_table.GetLayerGroupState(2), 3);
    EXPECT_EQ(m_table.GetLayerGroupColorNo(2), -1);
    EXPECT_EQ(m_table.GetLayerGroupLineTypeNo(2), -1);
    EXPECT_EQ(m_table.GetLayerGroupLineWidthNo(2), -1);
    EXPECT_EQ(m_table.GetLayerGroupHide(2), -1);
    EXPECT_EQ(m_table.GetLayerGroupPrintable(2), -1);
    // The sub group holds only the changed layer; a plain layer answers for itself.
    EXPECT_EQ(m_table.GetLayerGroupState(4), 1);
    EXPECT_EQ(m_table.GetLayerGroupColorNo(4), 3);
    EXPECT_EQ(m_table.GetLayerGroupHide(4), 1);
    EXPECT_EQ(m_table.GetLayerGroupPrintable(4), 0);
    EXPECT_EQ(m_table.GetLayerGroupLineWidthNo(5), 5);

    // A group without layers is mixed throughout.
    ASSERT_EQ(m_table.AddLayer(7, QStringLiteral("Empty"), -1, true), 1);
    EXPECT_EQ(m_table.GetLayerGroupState(7), 3);
    EXPECT_EQ(m_table.GetLayerGroupColorNo(7), -1);
    EXPECT_EQ(m_table.GetLayerGroupHide(7), -1);
    EXPECT_EQ(m_table.GetChildLayerCount(7, 1), 0);
}

TEST_F(LayerTableTest, GroupSettersReachEveryLayerBelow) {
    // Doors is reached through the nested group 4, so the setters work at any depth here, while
    // Base outside the group keeps its state.
    ASSERT_EQ(m_table.SetLayerState(2, 2), 1);
    ASSERT_EQ(m_table.SetLayerHide(2, 1), 1);
    ASSERT_EQ(m_table.SetLayerColorNo(2, 9), 1);
    for (RecordId id : {3, 5}) {
        EXPECT_EQ(m_table.GetLayerState(id), 2);
        EXPECT_TRUE(m_table.IsLayerHide(id));
        EXPECT_FALSE(m_table.IsDisplayLayer(id));
        EXPECT_EQ(m_table.GetLayerColorNo(id), 9);
    }
    EXPECT_EQ(m_table.GetLayerState(1), 0);
    EXPECT_TRUE(m_table.IsEditableLayer(1));

    // Refusals leave everything as it was.
    const LayerFeatureTable before = m_table;
    // The table refuses state 3, which a single LayerFeature accepts. The other values lie outside
    // the allowed numbers, and 99 is no entry. The comparison with the copy at the end would also
    // catch a partial change.
    EXPECT_EQ(m_table.SetLayerState(3, 3), 0);
    EXPECT_EQ(m_table.SetLayerState(3, -1), 0);
    EXPECT_EQ(m_table.SetLayerColorNo(3, 0), 0);
    EXPECT_EQ(m_table.SetLayerColorNo(3, 257), 0);
    EXPECT_EQ(m_table.SetLayerLineTypeNo(3, 0), 0);
    EXPECT_EQ(m_table.SetLayerLineTypeNo(3, 0x7FFF), 0);
    EXPECT_EQ(m_table.SetLayerLineWidthNo(3, 16), 0);
    EXPECT_EQ(m_table.SetLayerHide(99, 1), 0);
    EXPECT_EQ(m_table, before);
}

TEST_F(LayerTableTest, TreeQueries) {
    Ids list;
    // The third argument asks for the whole subtree instead of direct children, the fourth for
    // groups to be listed as well. Each call replaces the list, and a group comes before its own
    // children.
    EXPECT_EQ(m_table.GetChildLayerList(2, list, 1, 0), 2);
    EXPECT_EQ(list, (Ids{3, 5}));
    EXPECT_EQ(m_table.GetChildLayerList(2, list, 1, 1), 3);
    EXPECT_EQ(list, (Ids{3, 4, 5}));
    EXPECT_EQ(m_table.GetChildLayerList(2, list, 0, 1), 2);
    EXPECT_EQ(list, (Ids{3, 4}));
    // The second argument again asks for the subtree. Group 2 has one direct layer, Walls, as Sub
    // isn't counted; the root has four layers at any depth. GetChildLayerFeatureCount counts
    // direct children with groups, so the root gives 3: 1, 2 and 6.
    EXPECT_EQ(m_table.GetChildLayerCount(2, 0), 1);
    EXPECT_EQ(m_table.GetChildLayerCount(-1, 1), 4);
    EXPECT_EQ(m_table.GetChildLayerFeatureCount(-1), 3);

    EXPECT_TRUE(m_table.IsParentLayerFeature(2, 5));
    EXPECT_TRUE(m_table.IsParentLayerFeature(-1, 5));
    EXPECT_FALSE(m_table.IsParentLayerFeature(5, 2));
    EXPECT_FALSE(m_table.IsParentLayerFeature(5, 5));
    EXPECT_TRUE(m_table.IsChildLayerFeature(2, 5, 1));
    EXPECT_FALSE(m_table.IsChildLayerFeature(2, 5, 0));
    EXPECT_TRUE(m_table.IsChildLayerFeature(4, 5, 0));
    EXPECT_EQ(m_table.GetParentLayerID(5), 4);
    EXPECT_EQ(m_table.GetParentLayerID(1), -1);
    EXPECT_EQ(m_table.GetDisplayOrder(2), -1);
    ExpectConsistent(m_table);
}

TEST_F(LayerTableTest, MovesKeepTreeAndDisplayOrderConsistent) {
    // One row for each move, applied to a fresh copy of the fixture table so the rows don't
    // influence one another.
    struct Case {
        const char* name;
        int (*move)(LayerFeatureTable&);
        RecordId moved;
        RecordId parent;
        Ids order;
    };
    // The position counts after the moved entry has been taken out. Under the root, 1, 2, 6
    // becomes 2, 6 without layer 1, and position 2 then puts it last: the display order is 3, 5,
    // 6, 1. Counting before the removal would give 3, 5, 1, 6. A position of -1 or past the end
    // appends. A moved group takes its subtree along, so placing 2 before 1 brings 3 and 5 to the
    // front.
    const Case cases[] = {
        {"into sub at 0",
         [](LayerFeatureTable& t) { return t.MoveInLayer(6, 4, 0); },
         6,
         4,
         {1, 3, 6, 5}},
        {"into group last",
         [](LayerFeatureTable& t) { return t.MoveInLayer(1, 2, -1); },
         1,
         2,
         {3, 5, 1, 6}},
        {"same parent later",
         [](LayerFeatureTable& t) { return t.MoveInLayer(1, -1, 2); },
         1,
         -1,
         {3, 5, 6, 1}},
        {"position past end",
         [](LayerFeatureTable& t) { return t.MoveInLayer(6, -1, 9); },
         6,
         -1,
         {1, 3, 5, 6}},
        {"group before layer",
         [](LayerFeatureTable& t) { return t.MoveBeforeLayer(2, 1); },
         2,
         -1,
         {3, 5, 1, 6}},
        {"before into other parent",
         [](LayerFeatureTable& t) { return t.MoveBeforeLayer(6, 3); },
         6,
         2,
         {1, 6, 3, 5}},
        {"after last child",
         [](LayerFeatureTable& t) { return t.MoveAfterLayer(1, 5); },
         1,
         4,
         {3, 5, 1, 6}},
        {"sub group out",
         [](LayerFeatureTable& t) { return t.MoveAfterLayer(4, 6); },
         4,
         -1,
         {1, 3, 6, 5}},
    };
    for (const Case& c : cases) {
        LayerFeatureTable table = m_table;
        ASSERT_EQ(c.move(table), 1) << c.name;
        EXPECT_EQ(table.GetParentLayerID(c.moved), c.parent) << c.name;
        EXPECT_EQ(table.GetDisplayOrderList(), c.order) << c.name;
        ExpectConsistent(table);
    }
}

TEST_F(LayerTableTest, MovesIntoOwnSubtreeOrBadPlacesAreRefused) {
    const LayerFeatureTable before = m_table;
    EXPECT_EQ(m_table.MoveInLayer(2, 4), 0);      // own descendant
    EXPECT_EQ(m_table.MoveInLayer(2, 2), 0);      // itself
    EXPECT_EQ(m_table.MoveBeforeLayer(2, 5), 0);  // next to its own descendant
    // Placing an entry next to another gives it that entry's parent. Beside Walls, group 2 would
    // become its own parent.
    EXPECT_EQ(m_table.MoveAfterLayer(2, 3), 0);
    EXPECT_EQ(m_table.MoveAfterLayer(3, 3), 0);
    EXPECT_EQ(m_table.MoveInLayer(1, 6), 0);   // a plain layer is no parent
    EXPECT_EQ(m_table.MoveInLayer(-1, 2), 0);  // the root stays
    EXPECT_EQ(m_table.MoveBeforeLayer(1, -1), 0);
    EXPECT_EQ(m_table.MoveInLayer(99, 2), 0);
    EXPECT_EQ(m_table.MoveAfterLayer(1, 99), 0);
    EXPECT_EQ(m_table, before);
}

TEST_F(LayerTableTest, DeletingAGroupTakesItsSubtree) {
    EXPECT_EQ(m_table.DeleteLayer(-1), 0);
    EXPECT_EQ(m_table.DeleteLayer(99), 0);
    // Takes 3, 4 and 5 along with group 2. That leaves the layers 1 and 6 and no groups, and the
    // display order must close up without a gap.
    ASSERT_EQ(m_table.DeleteLayer(2), 1);
    EXPECT_EQ(m_table.GetLayerCount(), 2);
    EXPECT_EQ(m_table.GetLayerGroupCount(), 0);
    EXPECT_FALSE(m_table.IsExistLayerID(5));
    EXPECT_EQ(m_table.GetDisplayOrderList(), (Ids{1, 6}));
    ExpectConsistent(m_table);
    // The id may not come back as a new entry from the document, but the
    // table itself accepts it again.
    EXPECT_EQ(m_table.AddLayer(2, QStringLiteral("Again")), 1);
}

TEST(LayerTableDamagedTest, LoopingParentsEndEveryWalk) {
    // Two groups that name each other as parent and child, as a damaged file
    // would give them; a layer hangs below the loop and the root lists nothing.
    LayerFeatureTable table;
    // The third constructor argument is the parent id, so 1 names 2 and 2 names 1.
    LayerFeature a(1, QStringLiteral("A"), 2, true);
    a.SetChildLayerList({2, 3});
    LayerFeature b(2, QStringLiteral("B"), 1, true);
    b.SetChildLayerList({1});
    LayerFeature c(3, QStringLiteral("C"), 1);
    for (const LayerFeature* layer : {&a, &b, &c}) {
        // RestoreLayerFeature takes the links as they stand: group 1 goes in while its parent 2
        // isn't there yet, which AddLayer would refuse.
        ASSERT_EQ(table.RestoreLayerFeature(*layer), 1);
    }
    ASSERT_EQ(table.RestoreLayerFeature(LayerFeature(6, QStringLiteral("Top"))), 1);
    // Restoring id -1 sets the root's own child list, which AddLayer doesn't allow for that id.
    LayerFeature root(-1, QString(), -1, true);
    root.SetChildLayerList({6});
    ASSERT_EQ(table.RestoreLayerFeature(root), 1);
    EXPECT_EQ(table.RestoreLayerFeature(LayerFeature(0, QStringLiteral("Zero"))), 0);

    // The climb from 3 goes to 1, then to 2, whose parent 1 has been visited, and ends there. That
    // gives B/A/C, and starting from 1 gives B/A.
    EXPECT_EQ(table.GetLayerPath(3, QLatin1Char('/')), QStringLiteral("B/A/C"));
    EXPECT_EQ(table.GetLayerPath(1, QLatin1Char('/')), QStringLiteral("B/A"));
    // The same climb never arrives at the root, so the answer is false instead of an endless loop.
    EXPECT_FALSE(table.IsParentLayerFeature(-1, 3));
    EXPECT_TRUE(table.IsParentLayerFeature(2, 3));
    EXPECT_FALSE(table.IsParentLayerFeature(99, 3));

    Ids list;
    // From group 1 the walk lists 2, finds 1 again below it and skips it, then lists 3. The
    // starting group is not part of its own result.
    EXPECT_EQ(table.GetChildLayerList(1, list, 1, 1), 2);
    EXPECT_EQ(list, (Ids{2, 3}));
    EXPECT_EQ(table.GetChildLayerCount(2, 1), 1);
    EXPECT_EQ(table.GetLayerGroupColorNo(2), LayerFeature::kDefaultColorNo);
    // The layer the root cannot reach is still drawn, after the others.
    EXPECT_EQ(table.GetDisplayOrderList(), (Ids{6, 3}));
    EXPECT_EQ(table.GetDisplayOrder(3), 1);

    // A move out of the loop repairs that part of the tree.
    ASSERT_EQ(table.MoveInLayer(3, -1), 1);
    // The display order stays 6, 3, but now layer 3 is reached from the root and no longer added
    // as a leftover.
    EXPECT_EQ(table.GetLayerPath(3, QLatin1Char('/')), QStringLiteral("C"));
    EXPECT_EQ(table.GetDisplayOrderList(), (Ids{6, 3}));
}

TEST(LayerTableLargeTest, TenThousandLayersInGroups) {
    LayerFeatureTable table;
    constexpr int kGroups = 100;
    constexpr int kLayersPerGroup = 100;
    RecordId next = 1;
    std::vector<RecordId> groups;
    // Each group takes 101 consecutive ids: group g has 1 + 101 * g, its layers the next 100. So
    // L0 is the group's id + 1 and L99 its id + 100, which the checks below rely on.
    for (int g = 0; g < kGroups; ++g) {
        const RecordId group = next++;
        groups.push_back(group);
        ASSERT_EQ(table.AddLayer(group, QStringLiteral("G%1").arg(g), -1, true), 1);
        for (int l = 0; l < kLayersPerGroup; ++l) {
            ASSERT_EQ(table.AddLayer(next++, QStringLiteral("L%1").arg(l), group), 1);
        }
    }
    EXPECT_EQ(table.GetLayerCount(), kGroups * kLayersPerGroup);
    EXPECT_EQ(table.GetLayerGroupCount(), kGroups);
    EXPECT_EQ(table.GetLayerID(0), 2);
    // Moves between lookups renumber lazily, once per read after a change.
    for (int i = 0; i + 1 < kGroups; ++i) {
        // Moves L0 of group i to the front of group i + 1. That group's own L0 is the one moved in
        // the next round, so each layer is moved at most once.
        const RecordId layer = groups[static_cast<std::size_t>(i)] + 1;
        ASSERT_EQ(table.MoveInLayer(layer, groups[static_cast<std::size_t>(i + 1)], 0), 1);
        ASSERT_EQ(table.GetParentLayerID(layer), groups[static_cast<std::size_t>(i + 1)]);
        // Searches by name in lower case; L99 stays in its group throughout.
        ASSERT_EQ(
            table.GetLayerIDFromName(groups[static_cast<std::size_t>(i)], QStringLiteral("l99")),
            groups[static_cast<std::size_t>(i)] + kLayersPerGroup);
    }
    // The first layer of the last but one group now sits in the last group.
    EXPECT_EQ(table.GetLayerPath(groups[kGroups - 2] + 1, QLatin1Char('/')),
              QStringLiteral("G99/L0"));
    ExpectConsistent(table);
}
