// The stretch command as the user reaches it: an area picked with a
// rectangle, then a base point and a target typed.

#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/modify/Stretch2dCommand.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/view/OverlayList.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

// Drives one stretch through the command manager and checks what it does to seven features of
// several kinds. The fixture places them so that the test's rectangle cuts some and holds others
// whole, and it keeps their record ids, through which Get finds their state after the stretch and
// again after the undo. Expected positions come from adding the vector from base point to target
// to whatever lies inside. The input order matters: two corner clicks, then the base point, then
// the target.
class StretchCommand : public ManagerTest {
public:
    // GoogleTest runs this static pair once around the whole suite, not per test. The fixture
    // derives from ManagerTest, so it has to forward to EnglishLanguageSuite explicitly.
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    StretchCommand() {
        // The rectangle begins at x = 25, so the start at x = 10 is outside and the end at x = 30
        // inside.
        line = AddLine(10, 2, 30, 2);
        Polyline2dFeature frame;
        frame.SetPointArray(Points({{10, 10}, {30, 10}, {30, 20}, {10, 20}}));
        frame.SetLayerID(layer);
        polyline = AddToPaper(frame);
        Arc2dFeature quarter;
        quarter.SetCenterPoint(TqGePnt2d(20, 30));
        quarter.SetRadius(8);
        // From centre (20, 30) with radius 8 the arc runs from (28, 30), inside the rectangle, to
        // (20, 38), left of it.
        quarter.SetAngle(0, 90);
        quarter.SetLayerID(layer);
        arc = AddToPaper(quarter);
        dimension = AddOnLayer(*FeatureCreator::CreateLinearDimensionFeature(
            {10, 40}, {30, 40}, 3, 90, 0, 0, QString(), 0, {}, 0, nullptr, 1, 0));
        lead = AddOnLayer(*FeatureCreator::CreateLeadFeature(nullptr, QStringLiteral("L"),
                                                             {{40, 30}, {45, 35}}, 0, {}, nullptr));
        // Spans x from 23 to 27, so the rectangle's left edge at x = 25 cuts it.
        crossed = AddOnLayer(*FeatureCreator::CreateCircleFeature(TqGePnt2d(25, 5), 2));
        inside = AddOnLayer(*FeatureCreator::CreateCircleFeature(TqGePnt2d(45, 10), 2));
        // Building the drawing must leave nothing to undo, or the check that one undo empties the
        // history would count the setup too.
        document.ClearUndoRedoHistory();
    }
    // Keeps the order given, so index i of the array is the i-th point in the braces; the vertex
    // checks rely on this.
    static TqArrayOfGePnt2d Points(std::initializer_list<TqGePnt2d> points) {
        TqArrayOfGePnt2d array;
        for (const TqGePnt2d& p : points) {
            array.Add(p);
        }
        return array;
    }
    RecordId AddOnLayer(Feature2dBase& feature) {
        feature.SetLayerID(layer);
        return AddToPaper(feature);
    }
    // The cast gives null when the record is of another kind, so the caller must ask for the kind
    // the fixture stored under that id.
    template <typename Kind>
    const Kind* Get(RecordId id) const {
        return dynamic_cast<const Kind*>(document.GetFeature(id));
    }

    RecordId line = kNoRecord;
    RecordId polyline = kNoRecord;
    RecordId arc = kNoRecord;
    RecordId dimension = kNoRecord;
    RecordId lead = kNoRecord;
    RecordId crossed = kNoRecord;
    RecordId inside = kNoRecord;
};

// The rectangle from (25, -5) to (60, 42) stretches everything by (5, 0):
// the ends and vertices inside move, those outside stay, the arc passes
// through its moved end again, the dimension measures its new length, the
// lead and the circle wholly inside move whole, and a circle the area
// crosses stays. One undo step; the command repeats.
TEST_F(StretchCommand, StretchesWhatTheAreaCrossesAndMovesWhatItHolds) {
    // Only the line is selected beforehand. The feature item must still be empty after the start,
    // so that the rectangle alone decides what is stretched.
    std::vector<FeatureLayout> preselected{FeatureLayout(line, kNoRecord)};
    ASSERT_EQ(manager.ApplyPickToSelection(&document, preselected, 0, TqArrayOfGePnt2d(), 0), 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Stretch")));
    ASSERT_NE(dynamic_cast<Stretch2dCommand*>(manager.GetActiveCommand()), nullptr);
    EXPECT_TRUE(manager.GetActiveCommand()->FindItemById(Stretch2dCommand::kFeatures)->IsEmpty())
        << "the selection is not taken";
    Click(25, -5);
    Click(60, 42);
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(
        manager.GetActiveCommand()->FindItemById(Stretch2dCommand::kFeatures));
    ASSERT_NE(group, nullptr);
    // All seven features count, the cut circle included, although it will not move: being picked
    // and being moved are separate matters.
    ASSERT_EQ(group->GetFeatureCount(), 7);
    // With the base point at the origin, the target typed below is itself the displacement.
    ASSERT_EQ(Type("0, 0"), 1);
    Move(5, 0);
    EXPECT_FALSE(view.GetOverlay(1).GetBounds().isEmpty()) << "a live preview";
    ASSERT_EQ(Type("5, 0"), 1);

    EXPECT_NEAR(Get<Line2dFeature>(line)->GetStartPoint().Distance({10, 2}), 0, 1e-9);
    EXPECT_NEAR(Get<Line2dFeature>(line)->GetEndPoint().Distance({35, 2}), 0, 1e-9);
    const TqArrayOfGePnt2d& vertices = Get<Polyline2dFeature>(polyline)->GetPointArray();
    ASSERT_EQ(vertices.Length(), 4);
    EXPECT_NEAR(vertices.GetAt(0).Distance({10, 10}), 0, 1e-9);
    EXPECT_NEAR(vertices.GetAt(1).Distance({35, 10}), 0, 1e-9);
    EXPECT_NEAR(vertices.GetAt(2).Distance({35, 20}), 0, 1e-9);
    EXPECT_NEAR(vertices.GetAt(3).Distance({10, 20}), 0, 1e-9);
    const auto* stretchedArc = Get<Arc2dFeature>(arc);
    ASSERT_NE(stretchedArc, nullptr);
    // The start moves from (28, 30) to (33, 30) while the end keeps its place, so the arc has to
    // be fitted to a new chord.
    EXPECT_NEAR(stretchedArc->GetStartPoint().Distance({33, 30}), 0, 1e-9);
    EXPECT_NEAR(stretchedArc->GetEndPoint().Distance({20, 38}), 0, 1e-9);
    const auto* measured = Get<LinearDimension2dFeature>(dimension);
    EXPECT_TRUE(measured->IsValidDimension());
    EXPECT_NEAR(measured->GetEndPoint().Distance({35, 40}), 0, 1e-9);
    // The measured points are now x = 10 and x = 35, hence 25 instead of the former 20.
    EXPECT_EQ(measured->GetValueText(), QStringLiteral("25")) << "laid out again";
    EXPECT_NEAR(Get<Lead2dFeature>(lead)->GetPoint(0).Distance({45, 30}), 0, 1e-9);
    EXPECT_NEAR(Get<Circle2dFeature>(crossed)->GetCenterPoint().Distance({25, 5}), 0, 1e-9);
    EXPECT_NEAR(Get<Circle2dFeature>(inside)->GetCenterPoint().Distance({50, 10}), 0, 1e-9);
    EXPECT_NE(manager.GetActiveCommand(), nullptr) << "it repeats";

    ASSERT_TRUE(document.Undo());
    // Nothing may be left after a single undo. The line and the circle checked next are both back,
    // so cut and whole features share that step.
    EXPECT_FALSE(document.CanUndo()) << "one step";
    EXPECT_NEAR(Get<Line2dFeature>(line)->GetEndPoint().Distance({30, 2}), 0, 1e-9);
    EXPECT_NEAR(Get<Circle2dFeature>(inside)->GetCenterPoint().Distance({45, 10}), 0, 1e-9);
}

}  // namespace
}  // namespace managertest
