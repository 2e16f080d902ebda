#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/DrawGroup2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "tests/core/vivoru/DocumentRoundTrip.h"

#include <gtest/gtest.h>

namespace {

// A group of a line (0,0)-(10,0) on layer A and a circle at (20,0), radius 5,
// on layer B, in a document that also holds the definition "Pin" (a line).
class DrawGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_layerA = m_document.AddLayer(QStringLiteral("A"));
        m_layerB = m_document.AddLayer(QStringLiteral("B"));
        m_drawing = m_document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        m_line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        m_line.SetLayerID(m_layerA);
        m_circle = Circle2dFeature(TqGePnt2d(20, 0), 5.0);
        m_circle.SetLayerID(m_layerB);
        ASSERT_EQ(m_group.AddFeature(&m_line), 0);
        ASSERT_EQ(m_group.AddFeature(&m_circle), 1);
        DrawComponent2dFeatureDefine pin;
        pin.SetComponentName(QStringLiteral("Pin"));
        pin.AddComponentFeature(m_line);
        m_pin = m_document.AddDrawComponentDefine(pin);
        ASSERT_GT(m_pin, 0);
    }

    Draw2dDocument m_document;
    RecordId m_layerA = kNoRecord;
    RecordId m_layerB = kNoRecord;
    RecordId m_drawing = kNoRecord;
    RecordId m_pin = kNoRecord;
    Line2dFeature m_line;
    Circle2dFeature m_circle;
    DrawGroup2dFeature m_group;
};

TEST_F(DrawGroupTest, PicksAndMovesAsOne) {
    EXPECT_EQ(m_group.GetFeatureType(), kFeatureGroup);
    EXPECT_EQ(m_group.GetLayerID(), 0);
    EXPECT_EQ(m_group.GetColorNo(), -1);
    TqGeBndBox2d box;
    ASSERT_TRUE(m_group.GetBox(box));
    EXPECT_DOUBLE_EQ(box.GetMinPoint().X(), 0.0);
    EXPECT_DOUBLE_EQ(box.GetMaxPoint().X(), 25.0);
    // Either member picks the group; the gap between them does not.
    EXPECT_GE(m_group.HitTest(TqGePnt2d(5, 0.1), 0.5), 0.0);
    EXPECT_GE(m_group.HitTest(TqGePnt2d(25, 0), 0.5), 0.0);
    EXPECT_LT(m_group.HitTest(TqGePnt2d(12, 3), 0.5), 0.0);

    const DrawGroup2dFeature before = m_group;
    ASSERT_TRUE(m_group.Transform(TqGeGTrsf2d(1, 0, 100, 0, 1, 50)));
    EXPECT_TRUE(static_cast<const Line2dFeature&>(*m_group.GetFeature(0))
                    .GetStartPoint()
                    .IsEqual(TqGePnt2d(100, 50), 1e-12));
    // Copies share the members, so moving one leaves the other as it was.
    EXPECT_TRUE(before.GetFeature(0)->IsEqual(m_line));
    // An uneven scale turns the circle into an ellipse rather than refusing.
    ASSERT_TRUE(m_group.Transform(TqGeGTrsf2d(2, 0, 0, 0, 1, 0)));
    EXPECT_EQ(m_group.GetFeature(1)->GetFeatureType(), kFeatureEllipse);
    EXPECT_EQ(m_group.GetFeature(1)->GetLayerID(), m_layerB);
}

// Members come out of a group on their own layers unless the group is on
// one; nested groups come out whole, one level at a time.
TEST_F(DrawGroupTest, UngroupingGivesTheMembersBack) {
    DrawGroup2dFeature outer;
    ASSERT_EQ(outer.AddFeature(&m_group), 0);
    ASSERT_EQ(outer.AddFeature(&m_line), 1);
    for (const RecordId layer : {RecordId{0}, m_layerB}) {
        outer.SetLayerID(layer);
        const std::vector<std::unique_ptr<Feature2dBase>> parts = outer.GetUngroupedFeatures();
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0]->GetFeatureType(), kFeatureGroup);
        EXPECT_EQ(static_cast<const DrawGroup2dFeature&>(*parts[0]).GetFeatureCount(), 2);
        EXPECT_EQ(parts[1]->GetLayerID(), layer == 0 ? m_layerA : m_layerB) << layer;
        EXPECT_EQ(parts[1]->GetRecordID(), kNoRecord);
    }
    // Resolving goes down to the plain features, the outer layer winning.
    ResolvedFeature2dList resolved;
    ASSERT_TRUE(outer.ResolveMembers(m_document, resolved));
    ASSERT_EQ(resolved.GetFeatureSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(resolved.GetFeature(i)->GetLayerID(), m_layerB);
    }
    EXPECT_EQ(m_group.AddFeature(nullptr), -1);
}

// A group holding a component is stored, saved and read back with the
// component bound, and it keeps the definition in use.
TEST_F(DrawGroupTest, SavesAndReopensWithItsComponents) {
    DrawComponent2dFeature pin;
    pin.SetDrawComponentDefineID(m_pin);
    ASSERT_EQ(pin.SetOrigin(TqGePnt2d(0, 30)), 1);
    ASSERT_EQ(m_group.AddFeature(&pin), 2);
    DrawGroup2dFeature outer;
    outer.AddFeature(&m_group);
    const RecordId id = m_document.AddFeature(&outer, m_drawing, 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(m_document.IsDrawComponentIdUsed(m_pin), 1);
    EXPECT_EQ(m_document.DeleteDrawComponentDefine(m_pin), 0);
    TqGeBndBox2d box;
    ASSERT_TRUE(m_document.GetFeature(id)->GetBox(box));
    EXPECT_DOUBLE_EQ(box.GetMaxPoint().Y(), 30.0);
    // The record's box, which picks and redraws go by, takes the component
    // in too.
    EXPECT_DOUBLE_EQ(m_document.GetFeatureBox(id).GetMaxPoint().Y(), 30.0);

    Draw2dDocument reopened;
    documentroundtrip::Reopen(m_document, reopened);
    EXPECT_TRUE(reopened.IsEqual(m_document));
    const Feature2dBase* read = reopened.GetFeature(id);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsEqual(*m_document.GetFeature(id)));
    TqGeBndBox2d readBox;
    ASSERT_TRUE(read->GetBox(readBox));
    EXPECT_DOUBLE_EQ(readBox.GetMaxPoint().Y(), 30.0);

    // A component of a definition the document does not hold is refused.
    DrawComponent2dFeature stray;
    stray.SetDrawComponentDefineID(m_pin + 1000);
    DrawGroup2dFeature broken;
    broken.AddFeature(&stray);
    EXPECT_EQ(m_document.AddFeature(&broken, m_drawing, 1), kNoRecord);
}

}  // namespace
