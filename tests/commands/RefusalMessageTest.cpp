// What a running command tells the user when it refuses an input: a short
// reason in the status bar's information pane, while the refused row keeps
// waiting and nothing is added.

#include "commands/annotation/LinearDimension2dCommand.h"
#include "commands/modify/Chamfer2dCommand.h"
#include "commands/modify/Fillet2dCommand.h"
#include "commands/shape/Circle2dCommand.h"
#include "commands/shape/Line2dCommand.h"
#include "commands/shape/Polygon2dCommand.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "tests/commands/EditCommandFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace managertest {
namespace {

class RefusalMessage : public EditCommand {
protected:
    // Clicks on two lines that meet at (10, 10) for a corner command.
    void PickCorner(const char* identifier) {
        AddSegment(10, 10, 30, 10);
        AddSegment(10, 10, 10, 30);
        Start(identifier);
        Click(25, 10);
        Click(10, 25);
    }
    void PickParallelLines(const char* identifier) {
        AddSegment(10, 10, 40, 10);
        AddSegment(10, 20, 40, 20);
        Start(identifier);
        Click(30, 10);
        Click(30, 20);
    }
};

// Each refused input says why; the value is not taken (the row stays as it
// was), the command still runs and the document is as it was.
TEST_F(RefusalMessage, EachRefusedInputSaysWhy) {
    const struct {
        const char* name;
        std::function<void()> setUp;
        int itemId;
        const char* typed;
        const char* reason;
    } cases[] = {
        {"garbage for a point", [this] { Start("Talwick.Shape.Line"); }, Line2dCommand::kStartPoint,
         "abc", "Not a point: type x, y"},
        {"garbage for a length",
         [this] {
             Start("Talwick.Shape.Line");
             Type(Line2dCommand::kStartPoint, "10, 10");
         },
         Line2dCommand::kLength, "abc", "Not a number"},
        {"garbage for a radius or a point",
         [this] {
             Start("Talwick.Shape.Circle");
             Type(Circle2dCommand::kCentre, "20, 20");
         },
         Circle2dCommand::kRadius, "abc", "Not a point or a number"},
        {"a negative radius",
         [this] {
             Start("Talwick.Shape.Circle");
             Type(Circle2dCommand::kCentre, "20, 20");
         },
         Circle2dCommand::kRadius, "-5", "The radius must be greater than 0"},
        {"a zero-length line",
         [this] {
             Start("Talwick.Shape.Line");
             Type(Line2dCommand::kStartPoint, "10, 10");
         },
         Line2dCommand::kEndPoint, "10, 10", "The two points are the same"},
        {"a fillet radius too large for its corner", [this] { PickCorner("Talwick.Edit.Fillet"); },
         Fillet2dCommand::kRadius, "50", "The radius is too large for this corner"},
        {"a negative fillet radius", [this] { PickCorner("Talwick.Edit.Fillet"); },
         Fillet2dCommand::kRadius, "-2", "The radius must not be negative"},
        {"parallel lines given to a fillet", [this] { PickParallelLines("Talwick.Edit.Fillet"); },
         Fillet2dCommand::kRadius, "5", "The lines are parallel"},
        {"parallel lines given to a chamfer", [this] { PickParallelLines("Talwick.Edit.Chamfer"); },
         Chamfer2dCommand::kLength, "5", "The lines are parallel"},
        {"a chamfer too long for its corner", [this] { PickCorner("Talwick.Edit.Chamfer"); },
         Chamfer2dCommand::kLength, "40", "The distance is too large for this corner"},
        {"a polygon of two sides", [this] { Start("Talwick.Shape.Polygon"); },
         Polygon2dCommand::kSides, "2", "A polygon has from 3 to 1024 sides"},
        {"a vertical dimension between points level with each other",
         [this] {
             Start("Talwick.Shape.VerticalLinearDimension");
             Type(LinearDimension2dCommand::kFirstPoint, "10, 10");
         },
         LinearDimension2dCommand::kSecondPoint, "30, 10",
         "There is no distance to measure between these points in this direction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager.CancelAllCommands();
        ClearPaper();
        c.setUp();
        const size_t features = All<Feature2dBase>().size();
        frame.information.clear();
        EXPECT_EQ(Type(c.itemId, c.typed), 0) << "refused";
        ASSERT_FALSE(frame.information.empty());
        EXPECT_EQ(frame.information.back(), QString::fromUtf8(c.reason));
        ASSERT_NE(manager.GetActiveCommand(), nullptr) << "the input waits";
        EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(c.itemId))) << "the value is not taken";
        EXPECT_EQ(All<Feature2dBase>().size(), features);
        EXPECT_FALSE(document.CanUndo());
    }
}

// A value that is taken says nothing, and a later good value still works
// after a refusal.
TEST_F(RefusalMessage, AGoodValueAfterARefusalIsTakenSilently) {
    Start("Talwick.Shape.Circle");
    ASSERT_EQ(Type(Circle2dCommand::kCentre, "20, 20"), 1);
    EXPECT_EQ(Type(Circle2dCommand::kRadius, "-5"), 0);
    frame.information.clear();
    ASSERT_EQ(Type(Circle2dCommand::kRadius, "5"), 1);
    EXPECT_TRUE(frame.information.empty());
    EXPECT_EQ(All<Circle2dFeature>().size(), 1u);
}

}  // namespace
}  // namespace managertest
