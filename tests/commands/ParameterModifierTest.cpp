// The modifiers' own arithmetic and the command's chain services.

#include "tests/commands/ManagerFixture.h"

#include "commands/framework/AngleOf2PointParameterModifier.h"
#include "commands/framework/AngleOf3PointParameterModifier.h"
#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/FeatureLengthParameterModifier.h"
#include "commands/framework/FeatureRelativeAngleParameterModifier.h"
#include "commands/framework/LengthOf2PointParameterModifier.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/MiddlePointOf2PointParameterModifier.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/RelativePointParameterModifier.h"

#include <cmath>
#include <optional>

using namespace managertest;

namespace {

// Sets own item index of a modifier from a point, a number or nothing.
void SetPoint(ParameterModifierBase& modifier, int index, const TqGePnt2d& point) {
    static_cast<PointParameterItem*>(modifier.GetItemAt(index))->SetValue(point);
}

void SetNumber(ParameterModifierBase& modifier, int index, double value) {
    static_cast<DoubleParameterItem*>(modifier.GetItemAt(index))->SetValue(value);
}

class ModifierTest : public ManagerTest {
protected:
    template <typename Modifier>
    std::unique_ptr<ParameterModifierBase> Make() {
        auto modifier = std::make_unique<Modifier>(&manager, nullptr, 0);
        modifier->Recreate();
        return modifier;
    }
};

}  // namespace

TEST_F(ModifierTest, NumbersFromPointsAreMeasuredAndTinyOnesAreZero) {
    struct Case {
        const char* name;
        int type;  // 1 length, 2 angle of two points, 3 angle at a vertex
        std::vector<TqGePnt2d> points;
        int result;
        double value;
    };
    const Case cases[] = {
        {"3-4-5", 1, {{0, 0}, {3, 4}}, kModifierDone, 5.0},
        {"points 5e-8 apart", 1, {{0, 0}, {5e-8, 0}}, kModifierDone, 0.0},
        {"one point missing", 1, {{0, 0}}, kModifierMoreInput, -1},
        {"direction up-right", 2, {{1, 1}, {2, 2}}, kModifierDone, 45.0},
        {"right angle at the vertex", 3, {{0, 0}, {1, 0}, {0, 1}}, kModifierDone, 90.0},
        {"vertex on the first point", 3, {{0, 0}, {0, 0}, {0, 1}}, kModifierNotConvertible, -1},
        {"first on the second", 3, {{0, 0}, {1, 1}, {1, 1}}, kModifierNotConvertible, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ParameterModifierBase> modifier =
            c.type == 1   ? Make<LengthOf2PointParameterModifier>()
            : c.type == 2 ? Make<AngleOf2PointParameterModifier>()
                          : Make<AngleOf3PointParameterModifier>();
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            SetPoint(*modifier, static_cast<int>(i), c.points[i]);
        }
        LengthParameterItem target;
        EXPECT_EQ(modifier->Execute(0, target), c.result) << c.name;
        if (c.value >= 0) {
            EXPECT_EQ(target.GetValue(), c.value) << c.name;
        } else {
            EXPECT_TRUE(target.IsEmpty()) << c.name << ": nothing written";
        }
    }
}

TEST_F(ModifierTest, PointsGoIntoPointsAndOpenSequencesOnly) {
    auto middle = Make<MiddlePointOf2PointParameterModifier>();
    SetPoint(*middle, 0, {0, 0});
    SetPoint(*middle, 1, {4, 2});
    PointParameterItem point;
    ASSERT_EQ(middle->Execute(1, point), kModifierDone);
    TqGePnt2d value;
    ASSERT_TRUE(point.GetValue(value));
    EXPECT_TRUE(value.IsEqual({2, 1}, 0.0));

    PointArrayParameterItem finished;
    finished.AddPoint({9, 9});
    finished.SetFinished(true);
    EXPECT_EQ(middle->Execute(1, finished), kModifierDone);
    EXPECT_EQ(finished.GetPointCount(), 1) << "a finished sequence stays as it is";
    PointArrayParameterItem open;
    open.AddPoint({2, 1});
    EXPECT_EQ(middle->Execute(1, open), kModifierDone);
    EXPECT_EQ(open.GetPointCount(), 1) << "the middle is already its last point";

    auto relative = Make<RelativePointParameterModifier>();
    SetPoint(*relative, 0, {10, 10});
    SetNumber(*relative, 1, 5);
    PointParameterItem moved;
    EXPECT_EQ(relative->Execute(1, moved), kModifierMoreInput) << "the y offset is missing";
    SetNumber(*relative, 2, -2);
    ASSERT_EQ(relative->Execute(2, moved), kModifierDone);
    ASSERT_TRUE(moved.GetValue(value));
    EXPECT_TRUE(value.IsEqual({15, 8}, 0.0));
}

TEST_F(ModifierTest, FeaturesAreMeasuredWhileTheyExist) {
    const RecordId line = AddLine(0, 0, 30, 40);
    const RecordId self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
    // As the program's views do, the view shows the paper through its own
    // layout.
    view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(self));
    ScriptCommand& command = Add("T.Owner", 1);
    const auto pick = [&](ParameterModifierBase& modifier) {
        static_cast<FeatureParameterItem*>(modifier.GetItemAt(0))
            ->SetFeature(FeatureLayout(line, self), TqGePnt2d(15, 20));
    };
    auto length = std::make_unique<FeatureLengthParameterModifier>(&manager, &command, 0);
    length->Recreate();
    LengthParameterItem target;
    EXPECT_EQ(length->Execute(0, target), kModifierMoreInput) << "nothing picked";
    pick(*length);
    ASSERT_EQ(length->Execute(0, target), kModifierDone);
    EXPECT_NEAR(target.GetValue(), 50.0, 1e-9);

    auto relative = std::make_unique<FeatureRelativeAngleParameterModifier>(&manager, &command, 0);
    relative->Recreate();
    pick(*relative);
    AngleParameterItem angle;
    EXPECT_EQ(relative->Execute(0, angle), kModifierMoreInput) << "the added angle is missing";
    SetNumber(*relative, 1, 10);
    ASSERT_EQ(relative->Execute(1, angle), kModifierDone);
    EXPECT_NEAR(angle.GetValue(), std::atan2(40.0, 30.0) * 180.0 / M_PI + 10.0, 1e-9);

    document.BeginUndoOperation();
    document.DeleteFeature(line);
    document.EndUndoOperation();
    EXPECT_EQ(length->Execute(0, target), kModifierFeatureMissing);
}

TEST_F(ModifierTest, TheBasePointOfAnItemIsItsSiblingsPoint) {
    auto modifier = Make<LengthOf2PointParameterModifier>();
    TqGePnt2d base;
    EXPECT_FALSE(modifier->GetBasePoint(1, base)) << "the first point is not given yet";
    SetPoint(*modifier, 0, {3, 4});
    ASSERT_TRUE(modifier->GetBasePoint(1, base));
    EXPECT_TRUE(base.IsEqual({3, 4}, 0.0));
    auto relative = Make<RelativePointParameterModifier>();
    EXPECT_FALSE(relative->GetBasePoint(0, base)) << "no base-point item";
}

TEST_F(ModifierTest, ACommandStartsOnlyModifiersThatFitAndEndsItsChainFromTheInside) {
    ScriptCommand& command = Add("T.Chain", 0);
    LengthParameterItem length;
    length.SetId(7);
    auto parameter = std::make_unique<CommandParameter>();
    parameter->SetCurrentItem(parameter->AddItem(&length));
    command.AddParameter(parameter);

    EXPECT_FALSE(command.StartModifier(0, kModifierAngleOf2Point)) << "an angle on a length";
    EXPECT_FALSE(command.StartModifier(0, 3)) << "no modifier has code 3";
    ASSERT_TRUE(command.StartModifier(0, kModifierLengthOf2Point));
    EXPECT_NE(dynamic_cast<LengthOf2PointParameterModifier*>(command.GetActiveModifier()), nullptr);
    EXPECT_EQ(command.GetModifierCurrentParameterIndex(), 0) << "its first empty item";
    EXPECT_EQ(command.GetModifierDepth(), 1);
    EXPECT_FALSE(command.StartModifier(0, kModifierRelativePoint));
    EXPECT_EQ(command.GetModifierDepth(), 1) << "a refused start leaves the chain";

    // While the cursor moves the parameter's live value is the modifier's.
    SetPoint(*command.GetActiveModifier(), 0, {0, 0});
    Move(30, 40);
    LengthParameterItem live;
    ASSERT_TRUE(command.GetParameterValue(0, live));
    EXPECT_NEAR(live.GetValue(), 50.0, 1.0) << "to the cursor, on a pixel centre";

    // Two nested levels under it.
    auto middle = std::make_unique<MiddlePointOf2PointParameterModifier>(&manager, nullptr, 0);
    middle->SetNestedModifier(
        1, std::make_unique<MiddlePointOf2PointParameterModifier>(&manager, nullptr, 0));
    ParameterModifierBase* inner = middle->GetNestedModifier();
    command.GetModifier()->SetNestedModifier(0, std::move(middle));
    EXPECT_EQ(command.GetModifierDepth(), 3);
    EXPECT_EQ(command.GetActiveModifier(), inner);
    ASSERT_TRUE(command.EndInnermostModifier());
    EXPECT_EQ(command.GetModifierDepth(), 2) << "the outer one takes the input again";
    EXPECT_TRUE(command.EndModifier());
    EXPECT_EQ(command.GetModifierDepth(), 0);
    EXPECT_FALSE(command.EndModifier());

    command.GetCurrentItem(0)->SetModifiersAllowed(false);
    EXPECT_FALSE(command.StartModifier(0, kModifierLengthOf2Point));
}
