#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int CountSelectionRecords(NotifyInfoBase* info, void* context) {
    if (info->IsKind(NotifyKind::kRedraw, NotifySubKind::kRedrawSelection)) {
        ++*static_cast<int*>(context);
    }
    return 1;
}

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
    ASSERT_EQ(selection->PickByPoint(f.view, TqGePnt2d(3, 0.1), 0.5, 0, 0, KindBit(kFeatureLine),
                                     nullptr, out),
              1);
    EXPECT_EQ(out.GetRecordID(), f.line);
    EXPECT_EQ(selection->PickByPoint(f.view, TqGePnt2d(3, 5), 0.5, 0, 0, 0xEFFFFFFFu, nullptr, out),
              0);
    EXPECT_EQ(out, FeatureLayout());

    std::vector<FeatureLayout> found;
    EXPECT_EQ(selection->PickByRectangle(f.view, TqGePnt2d(2, -3), TqGePnt2d(8, 3),
                                         kSelectPartInside, kSelectSideInside, 0, nullptr, found),
              1);
    EXPECT_EQ(found.front().GetRecordID(), f.circle);
    EXPECT_EQ(selection->PickByRectangle(f.view, TqGePnt2d(2, -3), TqGePnt2d(8, 3),
                                         kSelectPartCrossing, kSelectSideInside, 0, nullptr, found),
              2);
    EXPECT_EQ(selection->PickByLine(f.view, TqGePnt2d(1, -1), TqGePnt2d(1, 1), 0, nullptr, found),
              1);
    EXPECT_EQ(selection->PickByPolyline(f.view, {{-1, 5}, {5, 1.5}, {5, 5}}, 0, nullptr, found), 1);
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
    const std::vector<FeatureLayout> first(features.begin(), features.begin() + 40);
    const std::vector<FeatureLayout> second(features.begin() + 40, features.end());
    // A few ids (searched for), many (walked along), unsorted, repeated, and
    // one that is not selected.
    const std::vector<std::vector<RecordId>> cases = {
        {features[3].GetRecordID(), features[50].GetRecordID()},
        [&] {
            std::vector<RecordId> ids;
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
            for (const RecordId id : ids) {
                removed += single.UnselectRecord(id, prune);
            }
            EXPECT_EQ(bulk.UnselectFeatures(ids, prune), removed);
            EXPECT_EQ(bulk.GetSelectedFeatureMap(), single.GetSelectedFeatureMap());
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
