/*
 * Tests how a document's selection manager picks features and keeps them selected. The first cases
 * use a fixed line and circle: points, rectangles and paths are picked through a view, then
 * features enter the selection, some as groups that remember their shape and points. The later
 * cases compare: bulk unselecting against one record at a time, and 4000 random changes against a
 * plain model defined here. Selected keys and groups are separate states, and the prune argument
 * of the unselect calls decides whether a removed key leaves the groups too.
 */
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

// Notify callback that counts selection redraw records only; context must point to an int that
// outlives the registration. It returns 1 whether the record was counted or not.
int CountSelectionRecords(NotifyInfoBase* info, void* context) {
    if (info->IsKind(NotifyKind::kRedraw, NotifySubKind::kRedrawSelection)) {
        ++*static_cast<int*>(context);
    }
    return 1;
}

// The line runs along y = 0 from x = 0 to 10 and the circle has centre (5, 0) and radius 2, so
// they meet at (3, 0) and (7, 0). The order of adding matters, as it puts the circle on top.
struct ManagerFixture {
    Draw2dDocument document;
    Draw2dView view;
    RecordId line = kNoRecord;
    RecordId circle = kNoRecord;

    ManagerFixture() {
        const RecordId layer = document.AddLayer(QStringLiteral("L"));
        document.SetCurrentLayerID(layer);
        Line2dFeature l;
        l.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        l.SetLayerID(layer);
        line = document.AddFeature(&l);
        Circle2dFeature c(TqGePnt2d(5, 0), 2);
        c.SetLayerID(layer);
        circle = document.AddFeature(&c);
        view.SetDrawDocument(&document);
        view.SetDrawingFeature(document.GetActiveDrawingFeature());
    }
};

}  // namespace

TEST(SelectionManagerTest, PicksGiveTheTopmostHitOrEveryFeatureFound) {
    ManagerFixture f;
    SelectionManager* selection = f.document.GetSelectionManager();
    FeatureLayout out;
    // Both pass near (3, 0); the circle, added later, is on top.
    ASSERT_EQ(
        selection->PickByPoint(f.view, TqGePnt2d(3, 0.1), 0.5, 0, 0, 0xEFFFFFFFu, nullptr, out), 1);
    EXPECT_EQ(out.GetRecordID(), f.circle);
    EXPECT_EQ(out.GetLayoutID(), f.document.GetActiveLayoutID());
    // The line is 0.1 from the pick point, also within the 0.5 tolerance, so limiting the kinds to
    // lines reaches past the circle that won above.
    ASSERT_EQ(selection->PickByPoint(f.view, TqGePnt2d(3, 0.1), 0.5, 0, 0, KindBit(kFeatureLine),
                                     nullptr, out),
              1);
    EXPECT_EQ(out.GetRecordID(), f.line);
    // At (3, 5) the line is 5 away and the circle about 3.4, both beyond the tolerance. A miss
    // also resets out, which still held the line.
    EXPECT_EQ(selection->PickByPoint(f.view, TqGePnt2d(3, 5), 0.5, 0, 0, 0xEFFFFFFFu, nullptr, out),
              0);
    EXPECT_EQ(out, FeatureLayout());

    std::vector<FeatureLayout> found;
    // The circle reaches from 3 to 7 in x and -2 to 2 in y, wholly inside the rectangle. The line
    // sticks out on both sides and counts only when crossing is enough.
    EXPECT_EQ(selection->PickByRectangle(f.view, TqGePnt2d(2, -3), TqGePnt2d(8, 3),
                                         kSelectPartInside, kSelectSideInside, 0, nullptr, found),
              1);
    EXPECT_EQ(found.front().GetRecordID(), f.circle);
    EXPECT_EQ(selection->PickByRectangle(f.view, TqGePnt2d(2, -3), TqGePnt2d(8, 3),
                                         kSelectPartCrossing, kSelectSideInside, 0, nullptr, found),
              2);
    EXPECT_EQ(selection->PickByLine(f.view, TqGePnt2d(1, -1), TqGePnt2d(1, 1), 0, nullptr, found),
              1);
    // The middle point (5, 1.5) is inside the circle, so the path crosses its edge. The path gets
    // no lower than y = 1.5 and misses the line.
    EXPECT_EQ(selection->PickByPolyline(f.view, {{-1, 5}, {5, 1.5}, {5, 5}}, 0, nullptr, found), 1);
    // Asks for features wholly outside the triangle. Its long side from (-1, -1) to (11, 1) passes
    // through (5, 0), the circle's centre and the middle of the line, so both are partly inside
    // and neither qualifies.
    EXPECT_EQ(selection->PickByPolygon(f.view, {{-1, -1}, {11, -1}, {11, 1}}, kSelectPartInside,
                                       kSelectSideOutside, 0, nullptr, found),
              0);
}

TEST(SelectionManagerTest, GroupsFollowSelectAndUnselectAndOneNotifyPerAction) {
    ManagerFixture f;
    int records = 0;
    f.document.SetNotifyFunction(&CountSelectionRecords, &records);
    SelectionManager* selection = f.document.GetSelectionManager();
    const FeatureLayout line(f.line, f.document.GetActiveLayoutID());
    const FeatureLayout circle(f.circle, f.document.GetActiveLayoutID());
    EXPECT_EQ(selection->SelectFeatures({line, circle}, SelectionManager::kShapeRectangle,
                                        {{0, 0}, {10, 10}}, 0, 1),
              2);
    // The count of 1 after this call covers the selecting as well: SelectFeatures sent no record
    // of its own, and two features make one notification.
    selection->SendSelectionNotify();
    EXPECT_EQ(records, 1);
    ASSERT_EQ(selection->GetSelectionGroupCount(), 1);
    int shape = 0;
    TqArrayOfGePnt2d points;
    std::vector<FeatureRecord> members;
    selection->GetSelectionGroup(0, shape, points, members);
    EXPECT_EQ(shape, SelectionManager::kShapeRectangle);
    EXPECT_EQ(points.Length(), 2);
    EXPECT_EQ(members.size(), 2u);

    // Pruning takes the line out of the group too; the group stays because the circle is still in
    // it.
    EXPECT_EQ(selection->UnselectFeatures({f.line}, 1), 1);
    EXPECT_EQ(selection->GetSelectionGroupMembers(0).size(), 1u);
    std::vector<FeatureLayout> list;
    selection->GetSelectedFeatureList(list);
    EXPECT_EQ(list, std::vector<FeatureLayout>{circle});
    // Replacing clears the groups too; deleting the feature unselects it.
    EXPECT_EQ(selection->SelectFeatures({line}, 1, 0), 1);
    EXPECT_EQ(selection->GetSelectionGroupCount(), 0);
    f.document.DeleteFeature(f.line);
    EXPECT_EQ(selection->IsSelectionEmpty(), 1);
    EXPECT_THROW(selection->GetSelectionGroupPointList(0), std::out_of_range);
    // records is declared after f and so is destroyed first. Unregistering keeps the document from
    // holding the address of a dead counter while it is torn down.
    f.document.SetNotifyFunction(nullptr, nullptr);
}

TEST(SelectionManagerTest, AccessorsAnswerPerGroupAndPerRecord) {
    ManagerFixture f;
    SelectionManager* selection = f.document.GetSelectionManager();
    const RecordId layout = f.document.GetActiveLayoutID();
    EXPECT_EQ(selection->IsSelectionEmpty(), 1);
    EXPECT_EQ(selection->GetSelectedFeatureCount(), 0);
    EXPECT_EQ(selection->GetSelectionGroupCount(), 0);

    // A single point pick is one group of shape 4 holding its pick point.
    ASSERT_EQ(selection->SelectFeature(FeatureLayout(f.line, layout), 1, TqGePnt2d(3, 0)), 1);
    ASSERT_EQ(
        selection->SelectFeatures({FeatureLayout(f.circle, layout)},
                                  SelectionManager::kShapePolygon, {{0, 0}, {9, 0}, {9, 9}}, 0, 1),
        1);
    EXPECT_EQ(selection->IsSelectionEmpty(), 0);
    EXPECT_EQ(selection->GetSelectedFeatureCount(), 2);
    ASSERT_EQ(selection->GetSelectionGroupCount(), 2);
    struct Group {
        int shape;
        std::vector<TqGePnt2d> points;
    };
    const Group groups[] = {
        {SelectionManager::kShapePoint, {{3, 0}}},
        {SelectionManager::kShapePolygon, {{0, 0}, {9, 0}, {9, 9}}},
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(selection->GetSelectionGroupSelectShapeMode(i), groups[i].shape) << i;
        const TqArrayOfGePnt2d& points = selection->GetSelectionGroupPointList(i);
        ASSERT_EQ(points.Length(), static_cast<int>(groups[i].points.size())) << i;
        for (int k = 0; k < points.Length(); ++k) {
            EXPECT_EQ(points[k], groups[i].points[static_cast<std::size_t>(k)]) << i << "," << k;
        }
    }
    for (const int index : {-1, 2}) {
        EXPECT_THROW(selection->GetSelectionGroupSelectShapeMode(index), std::out_of_range);
        EXPECT_THROW(selection->GetSelectionGroupPointList(index), std::out_of_range);
    }

    // Selected is per record key: the key word must match too.
    EXPECT_EQ(selection->IsFeatureSelected(FeatureRecord(f.line, -1)), 1);
    EXPECT_EQ(selection->IsFeatureSelected(FeatureRecord(f.line, 0)), 0);
    EXPECT_EQ(selection->IsFeatureSelected(FeatureRecord(999, -1)), 0);
    EXPECT_EQ(f.document.IsSelectedFeature(FeatureRecord(f.circle, -1)), 1);
}

TEST(SelectionManagerTest, UnselectingManyOrFewMatchesUnselectingOneByOne) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("L"));
    document.SetCurrentLayerID(layer);
    std::vector<FeatureLayout> features;
    for (int i = 0; i < 64; ++i) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(i, 0), TqGePnt2d(i, 1));
        line.SetLayerID(layer);
        features.emplace_back(document.AddFeature(&line), document.GetActiveLayoutID());
    }
    // Two groups, of 40 and 24 features. Of the cases below, the first takes a member from each
    // group, the third empties the second group and the last empties both.
    const std::vector<FeatureLayout> first(features.begin(), features.begin() + 40);
    const std::vector<FeatureLayout> second(features.begin() + 40, features.end());
    // A few ids (searched for), many (walked along), unsorted, repeated, and
    // one that is not selected.
    const std::vector<std::vector<RecordId>> cases = {
        {features[3].GetRecordID(), features[50].GetRecordID()},
        [&] {
            std::vector<RecordId> ids;
            // Features 63 down to 1 in steps of two give 32 ids. With the repeat and the unknown
            // 9999 the list has 34 entries, but only 32 removals are due.
            for (int i = 63; i >= 0; i -= 2) {
                ids.push_back(features[static_cast<std::size_t>(i)].GetRecordID());
            }
            ids.push_back(ids.front());
            ids.push_back(9999);
            return ids;
        }(),
        [&] {
            std::vector<RecordId> ids;
            for (const FeatureLayout& feature : second) {
                ids.push_back(feature.GetRecordID());
            }
            return ids;
        }(),
        [&] {
            std::vector<RecordId> ids;
            for (const FeatureLayout& feature : features) {
                ids.push_back(feature.GetRecordID());
            }
            return ids;
        }(),
    };
    for (const int prune : {0, 1}) {
        for (const std::vector<RecordId>& ids : cases) {
            SCOPED_TRACE(ids.size());
            SelectionManager bulk(&document);
            SelectionManager single(&document);
            for (SelectionManager* selection : {&bulk, &single}) {
                selection->SelectFeatures(first, SelectionManager::kShapeRectangle, {{0, 0}}, 0, 1);
                selection->SelectFeatures(second, SelectionManager::kShapePolygon, {{1, 1}}, 0, 1);
            }
            int removed = 0;
            // A repeated or unselected id adds 0, so the sum is the number of keys that really
            // left, and the bulk call must report the same.
            for (const RecordId id : ids) {
                removed += single.UnselectRecord(id, prune);
            }
            EXPECT_EQ(bulk.UnselectFeatures(ids, prune), removed);
            EXPECT_EQ(bulk.GetSelectedFeatureMap(), single.GetSelectedFeatureMap());
            // Fatal on a mismatch, because the loop below indexes both managers by the group count
            // of one.
            ASSERT_EQ(bulk.GetSelectionGroupCount(), single.GetSelectionGroupCount());
            for (int group = 0; group < bulk.GetSelectionGroupCount(); ++group) {
                EXPECT_EQ(bulk.GetSelectionGroupMembers(group),
                          single.GetSelectionGroupMembers(group));
                EXPECT_EQ(bulk.GetSelectionGroupSelectShapeMode(group),
                          single.GetSelectionGroupSelectShapeMode(group));
            }
        }
    }
}

namespace {

// The selection as an ordered map of keys and a list of groups, kept by the
// plainest means: what every way of changing the selection must agree with.
struct ReferenceSelection {
    // Keyed by id, then key word, so iteration gives the order the manager's map must show. The
    // layout is the value and not part of the key.
    std::map<std::pair<RecordId, std::int32_t>, FeatureLayout> selected;
    std::vector<std::vector<FeatureRecord>> groups;

    static std::pair<RecordId, std::int32_t> Key(const FeatureRecord& record) {
        return {record.GetRecordID(), record.GetKeyWord()};
    }
    // Returns 1 only for a new key. Storing a selected key again returns 0 and replaces its
    // layout: layout 100 followed by 101 leaves one entry with 101.
    int Store(const FeatureLayout& layout) {
        const auto [it, added] = selected.insert_or_assign(Key(layout.GetFeatureRecord()), layout);
        return added ? 1 : 0;
    }
    void Prune(const std::vector<FeatureRecord>& keys) {
        for (auto& members : groups) {
            std::erase_if(members, [&](const FeatureRecord& member) {
                return std::find(keys.begin(), keys.end(), member) != keys.end();
            });
        }
        std::erase_if(groups, [](const auto& members) { return members.empty(); });
    }
    // Members are recorded as given, repeats and already selected keys included: a list holding
    // one new key twice returns 1 but makes a group of two members. An empty list makes no group,
    // though replace has already cleared the old state.
    int SelectFeatures(const std::vector<FeatureLayout>& features, int replace, int asGroup) {
        if (replace != 0) {
            selected.clear();
            groups.clear();
        }
        int added = 0;
        std::vector<FeatureRecord> members;
        for (const FeatureLayout& feature : features) {
            added += Store(feature);
            members.push_back(feature.GetFeatureRecord());
        }
        if (asGroup != 0 && !members.empty()) {
            groups.push_back(members);
        }
        return added;
    }
    // Prunes only the keys it has just removed from the selection. A key that sits in a group but
    // is no longer selected stays there, since it does not get into erased.
    int UnselectKeys(const std::function<bool(const FeatureRecord&)>& wanted, int prune) {
        std::vector<FeatureRecord> erased;
        for (auto it = selected.begin(); it != selected.end();) {
            const FeatureRecord record(it->first.first, it->first.second);
            if (wanted(record)) {
                erased.push_back(record);
                it = selected.erase(it);
            } else {
                ++it;
            }
        }
        if (prune != 0 && !erased.empty()) {
            Prune(erased);
        }
        return static_cast<int>(erased.size());
    }
};

}  // namespace

TEST(SelectionManagerTest, EveryChangeAgreesWithAPlainOrderedMap) {
    // Few ids, two key words and three layouts, so that picks repeat keys,
    // re-point layouts and records are unselected while others of theirs
    // wait to leave (a bulk delete unselects one record after another).
    Draw2dDocument document;
    SelectionManager selection(&document);
    ReferenceSelection reference;
    std::mt19937 random(61);
    const auto pick = [&](int most) { return static_cast<int>(random() % most); };
    // Ids run from 1 to 30. On average a third of the layouts are kNoRecord and the rest 100 or
    // 101; three key words in four are -1, the others 0 or 1.
    const auto randomLayout = [&] {
        return FeatureLayout(1 + pick(30), pick(3) == 0 ? kNoRecord : 100 + pick(2),
                             pick(4) == 0 ? pick(2) : -1);
    };
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        // Operations 2, 3 and 4 share the unselecting of records, which weights the mix towards
        // it; 7 falls to default.
        const int operation = pick(8);
        const RecordId id = 1 + pick(30);
        const int prune = pick(2);
        switch (operation) {
            case 0: {
                const FeatureLayout layout = randomLayout();
                EXPECT_EQ(selection.SelectFeature(layout, 0), reference.Store(layout));
                break;
            }
            case 1: {
                std::vector<FeatureLayout> features;
                for (int i = pick(12); i > 0; --i) {
                    features.push_back(randomLayout());
                }
                if (pick(2) == 0) {
                    std::sort(features.begin(), features.end(), FeatureLayoutKeyLess());
                }
                const int replace = pick(4) == 0 ? 1 : 0;
                const int asGroup = pick(2);
                EXPECT_EQ(selection.SelectFeatures(features, replace, asGroup),
                          reference.SelectFeatures(features, replace, asGroup));
                break;
            }
            case 2:
            case 3:
            case 4: {
                // Often several in a row, as a delete does.
                for (int i = operation == 2 ? 1 : 1 + pick(5); i > 0; --i) {
                    const RecordId gone = 1 + pick(30);
                    EXPECT_EQ(
                        selection.UnselectRecord(gone, prune),
                        reference.UnselectKeys(
                            [&](const FeatureRecord& key) { return key.GetRecordID() == gone; },
                            prune));
                }
                break;
            }
            case 5: {
                // A key leaves the groups also when it was not selected.
                const FeatureRecord key(id, pick(3) - 1);
                // The reference first removes the key without pruning and then prunes by the key
                // itself, because UnselectKeys would prune nothing for a key that was not
                // selected.
                EXPECT_EQ(
                    selection.UnselectFeature(key, prune),
                    reference.UnselectKeys([&](const FeatureRecord& k) { return k == key; }, 0));
                if (prune != 0) {
                    reference.Prune({key});
                }
                break;
            }
            case 6: {
                std::vector<RecordId> ids;
                for (int i = pick(6); i > 0; --i) {
                    ids.push_back(1 + pick(30));
                }
                const int removed = reference.UnselectKeys(
                    [&](const FeatureRecord& key) {
                        return std::find(ids.begin(), ids.end(), key.GetRecordID()) != ids.end();
                    },
                    prune);
                // When a pruning bulk unselect empties the selection, every group goes, even one
                // whose members were unselected earlier without pruning. With A and B in a group
                // each, unselecting A with prune 0 and then B with prune 1 leaves no group. If
                // nothing was removed, the groups stay.
                if (prune != 0 && reference.selected.empty() && removed > 0) {
                    reference.groups.clear();
                }
                EXPECT_EQ(selection.UnselectFeatures(ids, prune), removed);
                break;
            }
            default:
                // Clearing comes in about one step of 32, which lets the selection and its groups
                // grow in between.
                if (pick(4) == 0) {
                    selection.UnselectAll(prune);
                    reference.selected.clear();
                    if (prune != 0) {
                        reference.groups.clear();
                    }
                }
                break;
        }
        // The count first: it must not need the waiting records to leave.
        ASSERT_EQ(selection.GetSelectedFeatureCount(), static_cast<int>(reference.selected.size()));
        ASSERT_EQ(selection.IsSelectionEmpty(), reference.selected.empty() ? 1 : 0);
        if (pick(3) != 0) {
            // Left unread now and then, so that waiting records pile up.
            continue;
        }
        EXPECT_EQ(selection.IsFeatureSelected(FeatureRecord(id, -1)),
                  reference.selected.count({id, -1}) != 0 ? 1 : 0);
        std::vector<std::pair<FeatureRecord, FeatureLayout>> expected;
        for (const auto& [key, layout] : reference.selected) {
            expected.emplace_back(FeatureRecord(key.first, key.second), layout);
        }
        const SelectedFeatureMap& map = selection.GetSelectedFeatureMap();
        // Checks contents and order together; with both ends given, a difference in length fails
        // as well.
        ASSERT_TRUE(std::equal(map.begin(), map.end(), expected.begin(), expected.end()));
        for (const auto& [key, layout] : expected) {
            const auto found = map.find(key);
            ASSERT_NE(found, map.end());
            EXPECT_EQ(found->second, layout);
        }
        ASSERT_EQ(selection.GetSelectionGroupCount(), static_cast<int>(reference.groups.size()));
        for (int group = 0; group < selection.GetSelectionGroupCount(); ++group) {
            EXPECT_EQ(selection.GetSelectionGroupMembers(group),
                      reference.groups[static_cast<std::size_t>(group)]);
        }
    }
}
