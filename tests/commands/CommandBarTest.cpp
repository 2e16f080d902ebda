// What the command manager tells the command bar, and when: a recording bar
// takes the calls while commands are driven as the user drives them.

#include "tests/commands/ItemTestSupport.h"
#include "tests/commands/ManagerFixture.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandBarTarget.h"
#include "commands/framework/DrawComponentParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/ParameterModifierBase.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/shape/Line2dCommand.h"
#include "core/vivoru/selection/SelectionManager.h"

#include <gmock/gmock.h>

#include <initializer_list>
#include <string>
#include <utility>

using namespace managertest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Every call as one text: the operation, its index and, for a parameter
// row, whether the value shown holds something.
class RecordingBar : public CommandBarTarget {
public:
    // Empties the list as it hands it over, so each expectation sees just the calls made since the
    // previous take. A take whose result is dropped discards the set-up's calls.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    // The count is read during the call, so it is the number of rows the command had at the moment
    // it was shown. Rows added later do not change it.
    int SetCommand(const CommandBase* command) override {
        shownParameterCount = command->GetParameterCount();
        return Record("SetCommand " + command->GetIdentifier().toStdString());
    }
    int ClearCommand() override { return Record("ClearCommand"); }
    int AddParameter(const CommandParameter*) override { return Record("AddParameter"); }
    int InsertParameter(int index, const CommandParameter*) override {
        return Record("InsertParameter " + std::to_string(index));
    }
    int RemoveParameter(int index) override {
        return Record("RemoveParameter " + std::to_string(index));
    }
    // A parameter without a current item is recorded as "empty", the same as one whose item holds
    // no value.
    int UpdateParameter(int index, const CommandParameter* parameter, bool) override {
        const ParameterItemBase* item = parameter->GetCurrentItem();
        return Record("UpdateParameter " + std::to_string(index) +
                      (item != nullptr && !item->IsEmpty() ? " set" : " empty"));
    }
    int ClearParameterValue(int index) override {
        return Record("ClearParameterValue " + std::to_string(index));
    }
    int SelectParameter(int index) override {
        return Record("SelectParameter " + std::to_string(index));
    }
    // Keeps the pointer without owning it. The type number goes into the text, so a test can tell
    // which modifier was shown without touching the object.
    int ShowModifier(int index, const ParameterModifierBase* modifier) override {
        shownModifier = modifier;
        return Record("ShowModifier " + std::to_string(index) + " type " +
                      std::to_string(modifier->GetType()));
    }
    // Unlike UpdateParameter this reads the item directly, so a modifier row has to come with an
    // item.
    int UpdateModifierParameter(int index, const ParameterItemBase* item, bool) override {
        return Record("UpdateModifierParameter " + std::to_string(index) +
                      (item->IsEmpty() ? " empty" : " set"));
    }
    int SelectModifierParameter(int index) override {
        return Record("SelectModifierParameter " + std::to_string(index));
    }
    int RemoveLastModifier() override { return Record("RemoveLastModifier"); }
    int RemoveAllModifiers() override { return Record("RemoveAllModifiers"); }

    std::vector<std::string> calls;
    // Stays -1 until the first SetCommand, which tells "nothing shown yet" from a command with no
    // rows.
    int shownParameterCount = -1;
    // Not reset by RemoveLastModifier or RemoveAllModifiers, so read it only while the modifier is
    // still running.
    const ParameterModifierBase* shownModifier = nullptr;

private:
    // Gives the manager the same answer, 1, for each recorded call, so the order of calls in the
    // list is the manager's own doing and not a reaction to a refusal.
    int Record(std::string call) {
        calls.push_back(std::move(call));
        return 1;
    }
};

// Ties a recording bar to the manager for the length of one test. Tests take the calls after each
// step and compare the whole list, so an extra call fails a test just as a lacking one does.
class CommandBarTest : public ManagerTest {
protected:
    CommandBarTest() { manager.SetCommandBar(&bar); }
    // The bar is a member here and is destroyed before the base fixture, so the manager has to let
    // go of its pointer first.
    ~CommandBarTest() override { manager.SetCommandBar(nullptr); }

    // Valid only while the line command is the active one: the active command is looked up on each
    // call and the cast is unchecked. Under another command the id could find nothing or an item
    // of another type.
    const LengthParameterItem& LineLength() const {
        return static_cast<const LengthParameterItem&>(
            *manager.GetActiveCommand()->FindItemById(Line2dCommand::kLength));
    }

    RecordingBar bar;
};

// A command with a parameter of two alternatives (a point or a length)
// before a point parameter.
class AlternativesCommand : public CommandBase {
public:
    AlternativesCommand() { SetIdentifier(QStringLiteral("T.Alternatives")); }

protected:
    // The point is made current before the length is added, so the first row starts as a point at
    // item index 0 with the length waiting at index 1. The tests switch by these indexes.
    void CreateParameters() override {
        PointParameterItem point;
        point.SetId(1);
        LengthParameterItem length;
        length.SetId(2);
        auto first = std::make_unique<CommandParameter>();
        first->SetCurrentItem(first->AddItem(&point));
        first->AddItem(&length);
        AddParameter(first);
        PointParameterItem end;
        end.SetId(3);
        auto second = std::make_unique<CommandParameter>();
        second->SetCurrentItem(second->AddItem(&end));
        AddParameter(second);
    }
    // Answers that more input is needed, so filling a row does not finish the command under test.
    int Execute(int) override { return kExecuteMoreInput; }
};

// The id belongs to the item, not to the parameter, and it is the item id that must be unique
// within a command.
std::unique_ptr<CommandParameter> PointParameter(int id) {
    PointParameterItem point;
    point.SetId(id);
    auto parameter = std::make_unique<CommandParameter>();
    parameter->SetCurrentItem(parameter->AddItem(&point));
    return parameter;
}

}  // namespace

TEST_F(CommandBarTest, TheLineCommandShowsItsRowsAndEveryValueTypedOrClicked) {
    ASSERT_TRUE(manager.StartCommandById(33412));
    // A top-level start clears the bar before it shows the new command. A nested start leaves out
    // the clear, as the nested test below expects.
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("ClearCommand", "SetCommand Talwick.Shape.Line"));
    EXPECT_EQ(bar.shownParameterCount, 4);

    // The user selects the length row and types 100 with Enter.
    manager.SetCurrentParameter(nullptr, 2);
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("SelectParameter 2"));
    EXPECT_EQ(manager.SetParameterText(2, QStringLiteral("100"), true), 1);
    EXPECT_EQ(LineLength().GetValue(), 100.0);
    // The search for the next empty row goes forward from the row just filled: rows 0 and 1 are
    // empty as well, yet row 3 is selected.
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("UpdateParameter 2 set", "SelectParameter 3"))
        << "the angle row is the next empty one";
    EXPECT_EQ(manager.SetParameterText(2, QStringLiteral("ten"), true), 0);
    EXPECT_THAT(bar.TakeCalls(), IsEmpty()) << "a text that does not parse changes nothing";

    // The two points finish a line of that length; the step's reset clears
    // every row and the start point is current again.
    Click(10, 10);
    // The angle row is current at this moment, but a click carries a point and so fills row 0. The
    // selection then goes on from there to row 1.
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("UpdateParameter 0 set", "SelectParameter 1"));
    Click(30, 20);
    ASSERT_EQ(Lines().size(), 1u);
    // The clicks (10,10) and (30,20) lie about 22.4 apart, so a distance of 100 can only come from
    // the length row. It also shows that the refused "ten" left the 100 in place.
    EXPECT_NEAR(Lines()[0]->GetStartPoint().Distance(Lines()[0]->GetEndPoint()), 100.0, 1e-9);
    // The last point is reported before the reset wipes it, then each of the four rows is cleared,
    // and the selection comes last.
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("UpdateParameter 1 set", "ClearParameterValue 0",
                                             "ClearParameterValue 1", "ClearParameterValue 2",
                                             "ClearParameterValue 3", "SelectParameter 0"));

    // End (the toolbar's 37101) with nothing below.
    EXPECT_EQ(manager.EndCommand(nullptr, true), 1);
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("ClearCommand"));
    // With no command left the call answers 0 and the bar is not cleared a second time.
    EXPECT_EQ(manager.EndCommand(nullptr, true), 0);
    EXPECT_THAT(bar.TakeCalls(), IsEmpty());
}

TEST_F(CommandBarTest, LengthAndAngleRowsReadEveryFormTheyShow) {
    ASSERT_TRUE(manager.StartCommandById(33412));
    // One reference serves the whole test because the command stays active and its item is changed
    // in place.
    const auto& angle = static_cast<const AngleParameterItem&>(
        *manager.GetActiveCommand()->FindItemById(Line2dCommand::kAngle));
    struct Case {
        int index;
        const char* text;
        double value;
    };
    const Case cases[] = {
        {2, "10", 10.0},      {2, "10mm", 10.0},         {3, "30", 30.0},
        {3, "30d15'", 30.25}, {3, "30\u00B015'", 30.25}, {3, "0.5r", 28.64788975654116},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(manager.SetParameterText(c.index, QString::fromUtf8(c.text), false), 1) << c.text;
        const double value = c.index == 2 ? LineLength().GetValue() : angle.GetValue();
        EXPECT_NEAR(value, c.value, 1e-9) << c.text;
    }
    // A number followed by an unknown unit is refused as a whole, not read as 30, so the value of
    // the last case stays.
    EXPECT_EQ(manager.SetParameterText(3, QStringLiteral("30q"), false), 0);
    EXPECT_NEAR(angle.GetValue(), 28.64788975654116, 1e-9) << "kept";
}

TEST_F(CommandBarTest, EscOnAFilledRowClearsItAndOnAnEmptyRowBringsBackTheCommandBelow) {
    Add("T.Base", 2);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Base")));
    // Fills row 0 of the lower command before it is suspended. This is the value the bar must be
    // told about again when that command comes back.
    Click(10, 10);
    ASSERT_TRUE(manager.StartNestedCommandById(33412));
    manager.SetCurrentParameter(nullptr, 2);
    manager.SetParameterText(2, QStringLiteral("25"), true);
    bar.TakeCalls();

    // What the bar does for Esc: a row with a value is cleared first.
    EXPECT_EQ(manager.ClearParameterValue(2, false), 1);
    EXPECT_TRUE(LineLength().IsEmpty());
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("UpdateParameter 2 empty"))
        << "cleared without moving on";
    // Then the command ends and the one below shows its rows again.
    EXPECT_EQ(manager.EndCommand(nullptr, true), 1);
    // SetCommand brings up the rows and the update after it fills in the value that was kept. A
    // row that stayed empty gets no update.
    EXPECT_THAT(bar.TakeCalls(),
                ElementsAre("ClearCommand", "SetCommand T.Base", "UpdateParameter 0 set"));
}

TEST_F(CommandBarTest, NestedCommandsShowTheTopOneAndATopLevelStartShowsOnlyItself) {
    const RecordId line = AddLine(0, 0, 50, 0);
    const RecordId self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
    ScriptCommand& base = Add("T.Base", 1, true);
    Add("T.Nested", 1);
    Add("T.Other", 1);
    // Keeps the base command waiting after it has taken the selected feature, so that it is still
    // there to be suspended.
    base.onExecute = [](ScriptCommand&, int) { return kExecuteMoreInput; };
    // Selected before the start so that the base command picks the line up as input. The point
    // (20,0) lies on the line from (0,0) to (50,0).
    document.GetSelectionManager()->SelectFeatures({FeatureLayout(line, self)}, 4,
                                                   TqArrayOfGePnt2d{{20, 0}}, 1, 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Base")));
    ASSERT_TRUE(manager.StartNestedCommand(QStringLiteral("T.Nested")));
    EXPECT_THAT(bar.TakeCalls(),
                ElementsAre("ClearCommand", "SetCommand T.Base", "SetCommand T.Nested"))
        << "a nested start cancels nothing";

    // The nested command deleted the feature the base one held: its row
    // shows the pick dropped.
    document.BeginUndoOperation();
    document.DeleteFeature(line);
    document.EndUndoOperation();
    manager.EndCommand(nullptr, true);
    EXPECT_THAT(bar.TakeCalls(),
                ElementsAre("ClearCommand", "SetCommand T.Base", "UpdateParameter 1 empty"));

    ASSERT_TRUE(manager.StartNestedCommand(QStringLiteral("T.Nested")));
    manager.EndNestedCommands();
    // Ending just the nested commands shows the base directly, without the ClearCommand that
    // EndCommand sends. No update follows, as the base no longer holds a value.
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("SetCommand T.Nested", "SetCommand T.Base"));

    ASSERT_TRUE(manager.StartNestedCommand(QStringLiteral("T.Nested")));
    bar.TakeCalls();
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Other")));
    // Two commands end here, the nested one and the base, but the bar is cleared once.
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("ClearCommand", "SetCommand T.Other"))
        << "the commands below are not shown on the way";
    manager.CancelAllCommands();
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("ClearCommand"));
}

TEST_F(CommandBarTest, AlternativesSwitchTheRowOnlyWhenTheCommandAllowsIt) {
    // The manager takes ownership and returns the same object, so the cast back to its own type is
    // valid.
    auto* command = static_cast<AlternativesCommand*>(
        manager.AddCachedCommand(std::make_unique<AlternativesCommand>()));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Alternatives")));
    // Gives row 0 a point, so that the switch below has an old value to drop.
    Click(10, 10);
    bar.TakeCalls();

    // Right arrow on the row: the next alternative, the old value gone.
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 0, 1), 1);
    EXPECT_EQ(command->GetParameter(0)->GetCurrentItemIndex(), 1);
    EXPECT_TRUE(command->GetParameter(0)->GetItem(0)->IsEmpty());
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("UpdateParameter 0 empty"));
    // Beyond the alternatives, or on a parameter without any: refused.
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 0, 2), 0);
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 1, 1), 0);
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 2, 0), 0);
    EXPECT_THAT(bar.TakeCalls(), IsEmpty());

    // A modifier on the switched parameter goes with the old item.
    ASSERT_EQ(manager.ChangeParameterItem(nullptr, 0, 0), 1);
    manager.StartParameterModifier(0, kModifierMiddlePointOf2Point);
    bar.TakeCalls();
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 0, 1), 1);
    // The modifier rows go before the row itself is redrawn, so the bar does not show a modifier
    // under an item it was not started for.
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("RemoveAllModifiers", "UpdateParameter 0 empty"));
    EXPECT_EQ(command->GetModifier(), nullptr);

    // The line command keeps its items.
    ASSERT_TRUE(manager.StartCommandById(33412));
    bar.TakeCalls();
    // Item 0 is the one the row already has. Even so the answer is 0, whereas the same index was
    // accepted on the command with alternatives.
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 2, 0), 0);
    EXPECT_THAT(bar.TakeCalls(), IsEmpty());
}

TEST_F(CommandBarTest, ParametersAddedInsertedOrRemovedReachTheBarOnlyForTheActiveCommand) {
    ScriptCommand& base = Add("T.Base", 2);
    Add("T.Nested", 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Base")));
    bar.TakeCalls();
    auto added = PointParameter(10);
    auto inserted = PointParameter(11);
    // Shares item id 10 with the parameter added first, which makes the second insert fail
    // although its position is valid.
    auto clash = PointParameter(10);
    EXPECT_EQ(manager.AddParameter(nullptr, added), 1);
    EXPECT_EQ(manager.InsertParameter(nullptr, 0, inserted), 1);
    EXPECT_EQ(manager.InsertParameter(nullptr, 0, clash), 0) << "item id 10 is taken";
    // The insert at 0 pushed the rows down by one, so index 1 is now the row that was first
    // before.
    EXPECT_EQ(manager.RemoveParameter(nullptr, 1), 1);
    EXPECT_EQ(manager.RemoveParameter(nullptr, 9), 0);
    EXPECT_THAT(bar.TakeCalls(),
                ElementsAre("AddParameter", "InsertParameter 0", "RemoveParameter 1"));

    ASSERT_TRUE(manager.StartNestedCommand(QStringLiteral("T.Nested")));
    bar.TakeCalls();
    auto later = PointParameter(12);
    // Naming the command reaches it although it is suspended. The change is made and answered with
    // 1, and only the report to the bar is left out.
    EXPECT_EQ(manager.AddParameter(&base, later), 1);
    EXPECT_EQ(manager.RemoveParameter(&base, 0), 1);
    EXPECT_THAT(bar.TakeCalls(), IsEmpty()) << "the suspended command is not shown";
}

TEST_F(CommandBarTest, AnotherComponentDocumentRefreshesTheComponentRows) {
    class ComponentCommand : public CommandBase {
    public:
        ComponentCommand() { SetIdentifier(QStringLiteral("T.Component")); }

    protected:
        void CreateParameters() override {
            PointParameterItem point;
            point.SetId(1);
            DrawComponentParameterItem component;
            component.SetId(2);
            // The casts give both pointers one type. Without them the braced list has no common
            // element type and the loop does not compile.
            for (ParameterItemBase* item : {static_cast<ParameterItemBase*>(&point),
                                            static_cast<ParameterItemBase*>(&component)}) {
                auto parameter = std::make_unique<CommandParameter>();
                parameter->SetCurrentItem(parameter->AddItem(item));
                AddParameter(parameter);
            }
        }
    };
    manager.AddCachedCommand(std::make_unique<ComponentCommand>());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Component")));
    bar.TakeCalls();
    // Turned off so that the document given next is used in place of the active one. The two calls
    // together give one update.
    manager.SetUseActiveDocumentComponents(false);
    Draw2dDocument library;
    EXPECT_EQ(manager.SetComponentDocument(&library), 1);
    // Row 0 takes a point and does not depend on the component document, so only row 1 is
    // refreshed.
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("UpdateParameter 1 empty"));
    // Back to the bound document before the library goes.
    manager.SetUseActiveDocumentComponents(true);
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("UpdateParameter 1 empty"));
}

TEST_F(CommandBarTest, AModifierShowsItsRowsTakesItsInputsAndHandsItsValueToTheParameter) {
    ASSERT_TRUE(manager.StartCommandById(33412));
    // Still read after EndCommand at the end of the test, so this relies on the command object
    // outliving its run.
    CommandBase& command = *manager.GetActiveCommand();
    manager.SetCurrentParameter(nullptr, 2);
    bar.TakeCalls();

    // The length row's first modifier button: a length of two points.
    EXPECT_EQ(manager.StartParameterModifier(2, kModifierLengthOf2Point), 0);
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("ShowModifier 2 type 1"));
    ASSERT_NE(bar.shownModifier, nullptr);
    EXPECT_EQ(bar.shownModifier->GetItemCount(), 2);
    EXPECT_EQ(manager.GetCurrentItemType(), kItemPoint) << "the modifier's first point waits";

    // A click gives its first point, a typed text its second.
    Click(10, 10);
    // For a click the next modifier row is selected before the filled one is updated, the reverse
    // of the order on the command's own rows.
    EXPECT_THAT(bar.TakeCalls(),
                ElementsAre("SelectModifierParameter 1", "UpdateModifierParameter 0 set"));
    EXPECT_EQ(manager.SetModifierParameterText(1, QStringLiteral("no point"), true), 0);
    EXPECT_THAT(bar.TakeCalls(), IsEmpty());
    EXPECT_EQ(manager.SetModifierParameterText(1, QStringLiteral("13,14"), true), 1);
    // The second point completes the modifier: its row is updated, the modifier is removed, the
    // owning row is selected again and receives the length, and then the input moves on to the
    // angle.
    EXPECT_THAT(bar.TakeCalls(),
                ElementsAre("UpdateModifierParameter 1 set", "RemoveLastModifier",
                            "SelectParameter 2", "UpdateParameter 2 set", "SelectParameter 3"));
    // From (10,10) to (13,14) the legs are 3 and 4, which gives 5. The wide tolerance is for the
    // clicked point alone, as the typed one is exact.
    EXPECT_NEAR(LineLength().GetValue(), 5.0, 0.75) << "the click lands on a pixel centre";
    EXPECT_EQ(command.GetModifier(), nullptr);

    // On a filled row the value goes first; a code that does not fit the
    // item starts nothing and keeps the value.
    manager.StartParameterModifier(2, kModifierAngleOf2Point);
    EXPECT_THAT(bar.TakeCalls(), IsEmpty());
    EXPECT_FALSE(LineLength().IsEmpty());
    manager.StartParameterModifier(2, kModifierLengthOf2Point);
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("UpdateParameter 2 empty", "ShowModifier 2 type 1"));

    // Enter and the rows move through the modifier's items; Esc on a filled
    // modifier row clears it, on an empty one ends the modifier.
    EXPECT_EQ(manager.OnEnterKey(), 1);
    EXPECT_EQ(manager.SetModifierCurrentParameter(0), 1);
    EXPECT_EQ(manager.SetModifierParameterText(0, QStringLiteral("1,1"), false), 1);
    EXPECT_THAT(bar.TakeCalls(),
                ElementsAre("SelectModifierParameter 1", "SelectModifierParameter 0",
                            "UpdateModifierParameter 0 set"))
        << "without Enter the input does not move on";
    EXPECT_EQ(manager.ClearModifierParameterValue(0, false), 1);
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("UpdateModifierParameter 0 empty"));
    EXPECT_EQ(manager.EndModifier(), 1);
    // An unfinished modifier hands over no value, so the owning row is selected again but gets no
    // update.
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("RemoveLastModifier", "SelectParameter 2"));
    EXPECT_EQ(manager.EndModifier(), 0);

    // Selecting another row ends a modifier; so does the end of the command.
    manager.StartParameterModifier(2, kModifierFeatureLength);
    manager.SetCurrentParameter(nullptr, 0);
    // Choosing another row removes all modifiers and selects the new row at once, without
    // returning to row 2 on the way as EndModifier does.
    EXPECT_THAT(bar.TakeCalls(),
                ElementsAre("ShowModifier 2 type 2", "RemoveAllModifiers", "SelectParameter 0"));
    manager.StartParameterModifier(2, kModifierLengthOf2Point);
    bar.TakeCalls();
    manager.EndCommand(nullptr, true);
    // ClearCommand covers the modifier rows too, so no separate removal is sent, but the command
    // must still have dropped its modifier.
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("ClearCommand"));
    EXPECT_EQ(command.GetModifier(), nullptr);
}

TEST_F(CommandBarTest, AModifierStartedByItsKeyFindsTheNextParameterItFits) {
    // Three rows: a length, a point and a length, with item ids 1 to 3 on row indexes 0 to 2. The
    // point in the middle gives the search a start that does not fit.
    class TwoLengths : public CommandBase {
    public:
        TwoLengths() { SetIdentifier(QStringLiteral("T.Lengths")); }

    protected:
        void CreateParameters() override {
            for (int id = 1; id <= 3; ++id) {
                std::unique_ptr<ParameterItemBase> item =
                    ParameterItemBase::CreateItem(id == 2 ? kItemPoint : kItemLength);
                item->SetId(id);
                auto parameter = std::make_unique<CommandParameter>();
                parameter->SetCurrentItem(parameter->AddItem(item.get()));
                AddParameter(parameter);
            }
        }
        int Execute(int) override { return kExecuteMoreInput; }
    };
    CommandBase* command = manager.AddCachedCommand(std::make_unique<TwoLengths>());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Lengths")));
    manager.SetCurrentParameter(nullptr, 1);
    manager.SetLengthValue(2, 4.0, false);
    bar.TakeCalls();
    // From the point parameter on: the filled length after it is passed
    // over for the empty one before it.
    EXPECT_TRUE(manager.StartModifierOnFittingParameter(kModifierLengthOf2Point));
    EXPECT_EQ(command->GetModifierParameter(), 0);
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("SelectParameter 0", "ShowModifier 0 type 1"));
    // With every length filled the first from the current one on is
    // emptied.
    manager.SetCurrentParameter(nullptr, 1);
    manager.SetLengthValue(0, 3.0, false);
    bar.TakeCalls();
    EXPECT_TRUE(manager.StartModifierOnFittingParameter(kModifierFeatureLength));
    // Both lengths are filled now, so the first fitting row from row 1 on is taken: row 2 loses
    // its 4.0 and row 0 keeps its 3.0.
    EXPECT_EQ(command->GetModifierParameter(), 2);
    EXPECT_TRUE(command->GetCurrentItem(2)->IsEmpty());
    EXPECT_FALSE(command->GetCurrentItem(0)->IsEmpty());
    EXPECT_FALSE(manager.StartModifierOnFittingParameter(kModifierAngleOf2Point))
        << "no angle parameter";
}

TEST_F(CommandBarTest, TypedPointsStartFromTheUserOriginUnlessTheyAreRelative) {
    class Typed : public CommandBase {
    public:
        Typed() { SetIdentifier(QStringLiteral("T.Typed")); }

    protected:
        void CreateParameters() override {
            MultiParameterItem multi;
            multi.SetAcceptedKinds(kMultiAcceptPoint | kMultiAcceptLength);
            PointParameterItem point;
            PointArrayParameterItem points;
            IntegerParameterItem integer;
            int id = 1;
            // The order of this list sets the row indexes used below: 0 is the point, 1 the point
            // sequence, 2 the integer and 3 the item that accepts a point or a length.
            for (ParameterItemBase* item :
                 std::initializer_list<ParameterItemBase*>{&point, &points, &integer, &multi}) {
                item->SetId(id++);
                auto parameter = std::make_unique<CommandParameter>();
                parameter->SetCurrentItem(parameter->AddItem(item));
                AddParameter(parameter);
            }
        }
        int Execute(int) override { return kExecuteMoreInput; }
    };
    CommandBase* command = manager.AddCachedCommand(std::make_unique<Typed>());
    document.ChangeDrawingFeature(paper)->SetUserOrigin(TqGePnt2d(100, 50));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Typed")));
    // On the sequence row this reads the latest point, as the two cases for row 1 show.
    const auto pointOf = [command](int index) {
        return itemtest::PointOf(*command->GetCurrentItem(index));
    };
    struct Case {
        int index;
        const char* text;
        TqGePnt2d local;
    };
    // The order of the cases matters, since the last point carries over between rows. "10,20" plus
    // the origin (100,50) is (110,70), and "@5,0" adds to that. "10<90" goes 10 up from the origin
    // to (100,60), from which "@1,1" on the next row reaches (101,61).
    const Case cases[] = {
        {0, "10,20", {110, 70}},
        // From the last point, not moved by the origin.
        {0, "@5,0", {115, 70}},
        // A distance and an angle about the user origin.
        {0, "10<90", {100, 60}},
        {1, "@1,1", {101, 61}},
        {1, "0,0", {100, 50}},
        {3, "1,2", {101, 52}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(manager.SetParameterText(c.index, QString::fromLatin1(c.text), false), 1)
            << c.text;
        EXPECT_LT(pointOf(c.index).Distance(c.local), 1e-9) << c.text;
    }
    EXPECT_EQ(manager.SetParameterText(2, QStringLiteral("7"), false), 1);
    EXPECT_EQ(static_cast<const IntegerParameterItem*>(command->GetCurrentItem(2))->GetValue(), 7);
    // Row 3 held a point from the last case. A single number cannot be a point, so the item
    // changes its kind to length.
    EXPECT_EQ(manager.SetParameterText(3, QStringLiteral("8"), false), 1);
    EXPECT_EQ(static_cast<const MultiParameterItem*>(command->GetCurrentItem(3))->GetCurrentKind(),
              kItemLength)
        << "not a point: a length";

    // A point modifier on the open sequence keeps its points; its own rows
    // take local points, relative ones from the last input.
    manager.StartParameterModifier(1, kModifierMiddlePointOf2Point);
    // The two points are those typed as "@1,1" and "0,0". On a row with a single value, starting a
    // modifier would have emptied it.
    EXPECT_EQ(
        static_cast<const PointArrayParameterItem*>(command->GetCurrentItem(1))->GetPointCount(),
        2);
    ASSERT_EQ(manager.SetModifierParameterText(0, QStringLiteral("@1,0"), true), 1);
    TqGePnt2d first;
    static_cast<const PointParameterItem*>(command->GetModifierItem(0))->GetValue(first);
    // (1,0) is added to (100,50), where the open sequence ends. The point (101,52) typed later on
    // row 3 does not count here.
    EXPECT_TRUE(first.IsEqual(TqGePnt2d(101, 50), 1e-9));
    manager.EndModifier();

    // The row shows the point from the origin again.
    PointParameterItem point;
    point.SetValue(TqGePnt2d(110, 70));
    // Changes the item in place by taking the origin off: (110,70) less (100,50) is (10,20), the
    // text typed in the first case. A null item is answered with 0.
    EXPECT_EQ(manager.ConvertPointItemToUserOrigin(&point), 1);
    TqGePnt2d value;
    ASSERT_TRUE(point.GetValue(value));
    EXPECT_TRUE(value.IsEqual(TqGePnt2d(10, 20), 1e-12));
    EXPECT_EQ(manager.ConvertPointItemToUserOrigin(nullptr), 0);

    // An empty text clears the row and moves on.
    manager.SetCurrentParameter(nullptr, 0);
    bar.TakeCalls();
    // Empty text counts as accepted input, hence 1. The input moves on although the last argument
    // is false, and row 1 is chosen although it already holds two points.
    EXPECT_EQ(manager.SetParameterText(0, QString(), false), 1);
    EXPECT_TRUE(command->GetCurrentItem(0)->IsEmpty());
    EXPECT_THAT(bar.TakeCalls(), ElementsAre("UpdateParameter 0 empty", "SelectParameter 1"))
        << "the open point sequence is the next input";
}
