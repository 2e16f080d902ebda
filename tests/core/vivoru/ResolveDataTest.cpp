/*
 * Checks that a document resolves a stored group into its members, with a box and a point list for
 * each, and that the answer follows the group through update, undo and deletion. The data is
 * fetched by record id again after each change, and the second member's box tells which state is
 * being answered.
 */
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/FeatureRecordInfo.h"
#include "tests/core/vivoru/TestFeatures.h"

#include <gtest/gtest.h>

namespace {

Line2dFeature MakeLine(double x0, double y0, double x1, double y1) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(x0, y0), TqGePnt2d(x1, y1));
    return line;
}

// The ASSERT returns from this helper only: after a failed Get the calling test carries on, but
// the meaningless coordinates are not compared.
void ExpectBox(const TqGeBndBox2d& box, double x0, double y0, double x1, double y1) {
    double xmin = 0;
    double ymin = 0;
    double xmax = 0;
    double ymax = 0;
    ASSERT_TRUE(box.Get(xmin, ymin, xmax, ymax));
    EXPECT_NEAR(xmin, x0, 1e-9);
    EXPECT_NEAR(ymin, y0, 1e-9);
    EXPECT_NEAR(xmax, x1, 1e-9);
    EXPECT_NEAR(ymax, y1, 1e-9);
}

}  // namespace

// A compound's members come with their kinds, boxes and points, built once
// and kept until the compound changes; plain features resolve into nothing.
TEST(ResolveDataTest, CompoundsResolveIntoTheirMembersUntilTheyChange) {
    Draw2dDocument document;
    testfeatures::CompoundFeature group(kFeatureGroup);
    group.AddMember(MakeLine(0, 0, 10, 0));
    group.AddMember(MakeLine(20, 5, 30, 15));
    const RecordId groupId = document.AddFeature(&group);
    const Line2dFeature plain = MakeLine(0, 0, 1, 1);
    const RecordId lineId = document.AddFeature(&plain);

    EXPECT_EQ(document.GetResolveData(lineId), nullptr);
    const FeatureRecordInfo* resolved = document.GetResolveData(groupId);
    ASSERT_NE(resolved, nullptr);
    const ResolvedFeature2dList* members = resolved->GetResolveFeatureList();
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->GetFeatureSize(), 2);
    EXPECT_EQ(members->GetParentFeatureType(1), kFeatureGroup);
    ASSERT_EQ(resolved->GetResolveBoxList()->size(), 2u);
    ExpectBox((*resolved->GetResolveBoxList())[1], 20, 5, 30, 15);
    ASSERT_EQ(resolved->GetResolvePointsList()->size(), 2u);
    // A line contributes its two end points.
    EXPECT_EQ((*resolved->GetResolvePointsList())[0].Length(), 2);
    // Asked again, the same members answer.
    EXPECT_EQ(document.GetResolveData(groupId)->GetResolveFeatureList(), members);

    testfeatures::CompoundFeature moved(kFeatureGroup);
    moved.AddMember(MakeLine(0, 0, 10, 0));
    // Only this member differs from the first version, so box 1 starts at x = 40 after the update
    // and at x = 20 again after the undo.
    moved.AddMember(MakeLine(40, 0, 50, 10));
    ASSERT_TRUE(document.UpdateFeature(groupId, &moved));
    resolved = document.GetResolveData(groupId);
    ASSERT_NE(resolved, nullptr);
    ExpectBox((*resolved->GetResolveBoxList())[1], 40, 0, 50, 10);

    // Undo brings the members of before back.
    ASSERT_TRUE(document.Undo());
    resolved = document.GetResolveData(groupId);
    ASSERT_NE(resolved, nullptr);
    ExpectBox((*resolved->GetResolveBoxList())[1], 20, 5, 30, 15);

    ASSERT_TRUE(document.DeleteFeature(groupId));
    EXPECT_EQ(document.GetResolveData(groupId), nullptr);
    // An id that was not handed out here gets the same null answer as a deleted one.
    EXPECT_EQ(document.GetResolveData(9999), nullptr);
}
