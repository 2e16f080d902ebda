// The around-catcher as the user reaches it: two corners clicked or typed,
// what the rectangle catches opened in one undo step, the rubber rectangle
// following the cursor.

#include "commands/modify/AroundCatcher2dCommand.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/EditCommandFixture.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

constexpr const char* kAroundCatcher = "Talwick.Edit.AroundCatcher";

class AroundCatcherCommand : public EditCommand {};

// A wall of two lines with a rectangle across it, corners given in either
// order: each line is cut at the rectangle's sides, the pieces inside go
// and the two jambs close the opening; one undo step brings the wall back.
TEST_F(AroundCatcherCommand, ARectangleAcrossAWallOpensItWithJambs) {
    const struct {
        const char* first;
        const char* second;
    } orders[] = {{"40,10", "60,40"}, {"60,40", "40,10"}, {"40,40", "60,10"}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.first);
        ClearPaper();
        AddSegment(0, 20, 100, 20);
        AddSegment(0, 30, 100, 30);
        Start(kAroundCatcher);
        Type(AroundCatcher2dCommand::kFirstCorner, order.first);
        Type(AroundCatcher2dCommand::kSecondCorner, order.second);
        const std::vector<const Line2dFeature*> lines = Lines();
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_TRUE(HasSegment(lines, 0, 20, 40, 20));
        EXPECT_TRUE(HasSegment(lines, 60, 20, 100, 20));
        EXPECT_TRUE(HasSegment(lines, 0, 30, 40, 30));
        EXPECT_TRUE(HasSegment(lines, 60, 30, 100, 30));
        EXPECT_TRUE(HasSegment(lines, 40, 20, 40, 30));
        EXPECT_TRUE(HasSegment(lines, 60, 20, 60, 30));
        for (const Line2dFeature* line : lines) {
            EXPECT_EQ(line->GetLayerID(), layer);
        }
        EXPECT_NE(manager.GetActiveCommand(), nullptr) << "it repeats";
        EXPECT_TRUE(Active().IsParameterEmpty(0));
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(Lines().size(), 2u);
        EXPECT_FALSE(document.CanUndo());
    }
}

// A polyline crossing one side only loses the piece inside and gets no
// jamb; a rectangle that catches nothing is a step done without an undo
// step; coinciding corners are refused.
TEST_F(AroundCatcherCommand, ACrossingWithoutAPartnerOrNothingCaughtAddsNothing) {
    Polyline2dFeature polyline;
    polyline.SetPointArray({{10, 10}, {50, 10}, {50, 50}});
    polyline.SetLayerID(layer);
    Add(polyline);
    Start(kAroundCatcher);
    Type(AroundCatcher2dCommand::kFirstCorner, "70,70");
    Type(AroundCatcher2dCommand::kSecondCorner, "90,90");
    EXPECT_FALSE(document.CanUndo());
    EXPECT_TRUE(Active().IsParameterEmpty(0)) << "a step done";
    Type(AroundCatcher2dCommand::kFirstCorner, "20,20");
    EXPECT_EQ(Type(AroundCatcher2dCommand::kSecondCorner, "20,20"), 0);
    Type(AroundCatcher2dCommand::kSecondCorner, "60,30");
    const std::vector<const Polyline2dFeature*> left = All<Polyline2dFeature>();
    ASSERT_EQ(left.size(), 2u) << "the polyline in two";
    EXPECT_TRUE(Lines().empty()) << "no jamb";
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(All<Polyline2dFeature>().size(), 1u);
}

// A self-crossing outline is refused with the message and changes nothing.
TEST_F(AroundCatcherCommand, ASelfCrossingPolygonIsRefused) {
    AddSegment(0, 20, 100, 20);
    platform::MessageBoxRecorder boxes;
    const TqArrayOfGePnt2d bowTie{TqGePnt2d(10, 10), TqGePnt2d(30, 30), TqGePnt2d(30, 10),
                                  TqGePnt2d(10, 30), TqGePnt2d(10, 10)};
    EXPECT_EQ(AroundCatcher2dCommand::CatchInPolygon(&document, &view, bowTie), 0);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], LoadResString(10471));
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(document.CanUndo());
}

}  // namespace
}  // namespace managertest
