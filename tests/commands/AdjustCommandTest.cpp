// The adjust command as the user reaches it: lines, polylines and arcs
// picked by a click or a fence, the method chosen in the command bar, a
// boundary picked, a point clicked or a length typed; every adjusted
// feature stored in place in one undo step.

#include "commands/modify/Adjust2dCommand.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "tests/commands/EditCommandFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace managertest {
namespace {

using Adjust = Adjust2dCommand;
constexpr const char* kAdjust = "Talwick.Edit.Adjust";

class AdjustCommand : public EditCommand {
protected:
    const Line2dFeature& LineOf(RecordId id) const {
        return static_cast<const Line2dFeature&>(*document.GetFeature(id));
    }
    static bool Runs(const Line2dFeature& line, double x1, double y1, double x2, double y2) {
        return HasSegment({&line}, x1, y1, x2, y2);
    }
    void Method(int method) { ChooseOption(Adjust::kMethod, method); }
    void Fence(double x1, double y1, double x2, double y2) {
        TqArrayOfGePnt2d points;
        points.Add(TqGePnt2d(x1, y1));
        points.Add(TqGePnt2d(x2, y2));
        manager.PickFeatureGroupByShape(IndexOf(Adjust::kFeatures), SelectionManager::kShapeLine,
                                        points, 0, true, true);
    }
};

// A fence across three lines takes each at the end nearest to where it
// crosses: the two short ones reach the boundary by their right ends, the
// long one, crossed near its left end, has that end moved to the boundary;
// one undo step restores all three.
TEST_F(AdjustCommand, AFenceAdjustsEachLineAtTheEndItCrosses) {
    const RecordId a = AddSegment(10, 20, 30, 20);
    const RecordId b = AddSegment(10, 30, 35, 30);
    const RecordId c = AddSegment(10, 40, 80, 40);
    AddSegment(60, 10, 60, 50);  // the boundary
    Start(kAdjust);
    Method(Adjust::kToBoundary);
    Fence(25, 15, 25, 45);
    Click(60, 12);
    EXPECT_TRUE(Runs(LineOf(a), 10, 20, 60, 20));
    EXPECT_TRUE(Runs(LineOf(b), 10, 30, 60, 30));
    EXPECT_TRUE(Runs(LineOf(c), 60, 40, 80, 40));
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(Runs(LineOf(c), 10, 40, 80, 40));
    EXPECT_TRUE(Runs(LineOf(a), 10, 20, 30, 20));
    EXPECT_FALSE(document.CanUndo());
}

// The methods on one line of 20 picked near its right end.
TEST_F(AdjustCommand, APointOrALengthMovesThePickedEnd) {
    const struct {
        const char* name;
        int method;
        const char* value;
        double endX;
    } cases[] = {
        {"to a point beside the line", Adjust::kToPoint, "45,28", 45},
        {"by a length", Adjust::kByLength, "5", 35},
        {"by a negative length", Adjust::kByLength, "-5", 25},
        {"to a length", Adjust::kToLength, "12", 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPaper();
        const RecordId line = AddSegment(10, 20, 30, 20);
        Start(kAdjust);
        Click(28, 20);
        Method(c.method);
        if (c.method == Adjust::kToPoint) {
            Type(Adjust::kTarget, c.value);
        } else {
            Type(Adjust::kLength, c.value);
        }
        EXPECT_TRUE(Runs(LineOf(line), 10, 20, c.endX, 20));
        EXPECT_TRUE(document.CanUndo());
    }
}

// A boundary that the line's course misses, or that is itself picked to be
// adjusted, changes nothing and records no step.
TEST_F(AdjustCommand, ABoundaryThatMissesOrIsPickedItselfIsRefused) {
    const RecordId line = AddSegment(10, 20, 30, 20);
    const RecordId parallel = AddSegment(10, 60, 90, 60);
    Start(kAdjust);
    Method(Adjust::kToBoundary);
    Click(28, 20);
    Click(50, 60);
    EXPECT_TRUE(Runs(LineOf(line), 10, 20, 30, 20));
    EXPECT_TRUE(Runs(LineOf(parallel), 10, 60, 90, 60));
    EXPECT_FALSE(document.CanUndo());

    Start(kAdjust);
    Method(Adjust::kToBoundary);
    Click(28, 20);
    Click(20, 20);
    EXPECT_TRUE(Runs(LineOf(line), 10, 20, 30, 20));
    EXPECT_FALSE(document.CanUndo());
}

// A polyline moves its end vertex along its end segment; an arc runs on
// round its circle. Of two picked, one that cannot reach the boundary stays
// and the other is still stored.
TEST_F(AdjustCommand, PolylinesAndArcsRunOnAlongTheirCurve) {
    Polyline2dFeature polyline;
    polyline.SetPointArray({{10, 10}, {30, 10}, {30, 30}});
    polyline.SetLayerID(layer);
    const RecordId p = Add(polyline);
    Arc2dFeature arc;
    arc.SetCenterPoint(TqGePnt2d(70, 20));
    arc.SetRadius(10);
    arc.SetAngle(0, 90);
    const RecordId r = Add(arc);
    AddSegment(0, 45, 100, 45);  // the boundary: y = 45
    Start(kAdjust);
    Method(Adjust::kToBoundary);
    Fence(20, 25, 90, 25);
    Click(50, 45);
    const auto& moved = static_cast<const Polyline2dFeature&>(*document.GetFeature(p));
    ASSERT_EQ(moved.GetPointArray().Length(), 3);
    EXPECT_TRUE(moved.GetPointArray()[2].IsEqual(TqGePnt2d(30, 45), 1e-9));
    EXPECT_TRUE(moved.GetPointArray()[0].IsEqual(TqGePnt2d(10, 10), 1e-9));
    const auto& same = static_cast<const Arc2dFeature&>(*document.GetFeature(r));
    EXPECT_NEAR(same.GetStartAngle(), 0, 1e-9) << "its circle never reaches y = 45";
    EXPECT_NEAR(same.GetEndAngle(), 90, 1e-9);
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.CanUndo()) << "one step";
}

}  // namespace
}  // namespace managertest
