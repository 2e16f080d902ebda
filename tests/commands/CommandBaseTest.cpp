/*
 * Drives the command framework with small local commands in place of real drawing ones. Initialize
 * builds a command's parameters, Begin fills in defaults and chooses which parameter takes input
 * and which takes view clicks, and Reset ends the run while kept values stay. The history tests
 * carry kept values through the registry from one command object to the next, so the manager, its
 * save switch and the stored version have to be set before Initialize. The last tests look up and
 * create commands through the manager's command table.
 */
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandInfo.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "commands/modify/Move2dCommand.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "platform/LanguageLibrary.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/RegistryManager.h"
#include "tests/support/EnglishLanguageSuite.h"
#include "tests/support/ProfileFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace QK2Command;

namespace {

// Ids are unique across a whole command, not just inside one parameter, and they are not parameter
// indexes: kIdEnd and kIdEndLength are two alternatives of parameter 3, so kIdPoints is 6 while
// its parameter index is 4.
enum TestItemId : int {
    kIdLength = 1,
    kIdCount = 2,
    kIdMode = 3,
    kIdEnd = 4,
    kIdEndLength = 5,
    kIdPoints = 6,
};

// The items become alternatives for one input. AddItem stores copies, so callers can pass the
// addresses of locals.
std::unique_ptr<CommandParameter> Parameter(std::initializer_list<const ParameterItemBase*> items) {
    auto parameter = std::make_unique<CommandParameter>();
    for (const ParameterItemBase* item : items) {
        parameter->AddItem(item);
    }
    // Adding items leaves the current index at -1, and asking for the current item type would then
    // throw, so the first alternative is chosen here.
    parameter->SetCurrentItem(0);
    return parameter;
}

// A command with a kept length (default 5), a kept integer, a kept list, an
// end point or length, and a point sequence.
class TestCommand : public CommandBase {
public:
    using CommandBase::SetEndMode;
    // Counts Execute calls; loading the history raises it too, before Begin has run.
    int executed = 0;
    // Logs the (parameter, alternative) pairs handed to CanChangeItem in call order. An empty log
    // means the command was not asked about any switch.
    std::vector<std::pair<int, int>> changes;

protected:
    // The order of the AddParameter calls fixes the indexes that the tests use as bare numbers: 0
    // length, 1 count, 2 mode, 3 end point or length, 4 point sequence. Moving a block breaks
    // those tests even though the ids stay the same.
    void CreateParameters() override {
        LengthParameterItem length;
        length.SetId(kIdLength);
        length.SetKeepMode(kKeepAlways);
        length.SetDefaultValue(5.0);
        std::unique_ptr<CommandParameter> p = Parameter({&length});
        AddParameter(p);

        // Has no default, unlike the length, so it is still empty after Begin and becomes the
        // current parameter there.
        IntegerParameterItem count;
        count.SetId(kIdCount);
        count.SetKeepMode(kKeepAlways);
        p = Parameter({&count});
        AddParameter(p);

        ListParameterItem mode;
        mode.SetId(kIdMode);
        mode.SetKeepMode(kKeepAlways);
        mode.SetOptions({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        p = Parameter({&mode});
        AddParameter(p);

        // Two alternatives in one parameter: the point is current at first, the length has to be
        // chosen. The length is kept and the point is not, so after Reset this parameter is empty
        // while the point is current.
        PointParameterItem end;
        end.SetId(kIdEnd);
        LengthParameterItem endLength;
        endLength.SetId(kIdEndLength);
        endLength.SetKeepMode(kKeepAlways);
        p = Parameter({&end, &endLength});
        AddParameter(p);

        PointArrayParameterItem points;
        points.SetId(kIdPoints);
        p = Parameter({&points});
        AddParameter(p);
    }
    // Does no work and gives the same answer for each index, so what the tests observe comes from
    // the framework alone.
    int Execute(int) override {
        ++executed;
        return kExecuteMoreInput;
    }
    // Agrees to each switch of alternative and logs it, which lets the history test check that
    // restoring alternative 1 of parameter 3 went through the command.
    bool CanChangeItem(int parameter, int alternative) override {
        changes.emplace_back(parameter, alternative);
        return true;
    }
};

// The cast is unchecked: T must be the item type that CreateParameters gave this id, and the id
// must exist, as callers use the result directly. The pointer leads to the item inside the
// command, so writing through it changes the command.
template <typename T>
T* ItemOf(CommandBase& command, int id) {
    return static_cast<T*>(command.FindItemById(id));
}

}  // namespace

TEST(CommandParameterTest, AlternativesKeepDistinctIdsAndTheirCurrentChoice) {
    CommandParameter parameter;
    LengthParameterItem a;
    a.SetId(3);
    PointParameterItem b;
    b.SetId(4);
    EXPECT_EQ(parameter.AddItem(&a), 0);
    EXPECT_EQ(parameter.AddItem(&b), 1);
    EXPECT_EQ(parameter.AddItem(&a), -1) << "the id is taken";
    EXPECT_EQ(parameter.GetItemCount(), 2);
    EXPECT_EQ(parameter.GetCurrentItemIndex(), -1) << "adding chooses nothing";
    EXPECT_EQ(parameter.GetCurrentItem(), nullptr);
    // With nothing chosen the item getter answers null but the type getter throws, so code that
    // wants the type has to check the index first.
    EXPECT_THROW(parameter.GetCurrentItemType(), std::out_of_range);
    EXPECT_NE(parameter.GetItem(0), &a) << "a copy is stored";

    // Id 4 belongs to the second alternative, so index 1 becomes current. The refused calls after
    // it (2, which equals the item count, then -1, then the unknown id 9) must leave that choice
    // alone.
    EXPECT_TRUE(parameter.SelectItemById(4));
    EXPECT_FALSE(parameter.SetCurrentItem(2));
    EXPECT_FALSE(parameter.SetCurrentItem(-1));
    EXPECT_EQ(parameter.GetCurrentItemIndex(), 1);
    EXPECT_FALSE(parameter.SelectItemById(9));
    EXPECT_EQ(parameter.GetCurrentItemType(), kItemPoint);
    EXPECT_EQ(parameter.FindItem(-1), nullptr);
    EXPECT_EQ(parameter.FindItem(3), parameter.GetItem(0));

    // Both alternatives get a value, so that ClearItems is seen to empty the one that is not
    // current as well. Clearing keeps the choice at index 1; removing the items resets it to -1.
    static_cast<LengthParameterItem*>(parameter.GetItem(0))->SetValue(2.0);
    static_cast<PointParameterItem*>(parameter.GetItem(1))->SetValue(TqGePnt2d(1, 1));
    parameter.ClearItems();
    EXPECT_TRUE(parameter.GetItem(0)->IsEmpty());
    EXPECT_TRUE(parameter.GetItem(1)->IsEmpty());
    EXPECT_EQ(parameter.GetCurrentItemIndex(), 1);
    parameter.RemoveAllItems();
    EXPECT_EQ(parameter.GetItemCount(), 0);
    EXPECT_EQ(parameter.GetCurrentItemIndex(), -1);
}

// Initialize is not called here, so the command has no parameters and its input counts as complete
// from the start.
TEST(CommandBaseTest, AFreshCommandAndItsEndModes) {
    TestCommand command;
    EXPECT_EQ(command.GetCurrentParameter(), -1);
    EXPECT_EQ(command.GetViewInputParameter(), -1);
    EXPECT_EQ(command.GetEndMode(), kEndModeRepeat);
    // The major version sits in the high 16 bits and the minor in the low 16: 3 and 0x0A, which is
    // 10. Packed this way 3.10 compares above 3.9 (0x00030009), as the history test expects.
    EXPECT_EQ(command.GetHistoryVersion(), 0x0003000Au);
    EXPECT_FALSE(command.ShouldEndAfterStep());
    // This mode ends the command only together with the preselection flag, so the same mode
    // answers false before the flag is set and true after. kEndModeEnd ends it with the flag off.
    command.SetEndMode(kEndModeEndAfterPreselection);
    EXPECT_FALSE(command.ShouldEndAfterStep());
    command.SetFromPreselection(true);
    EXPECT_TRUE(command.ShouldEndAfterStep());
    command.SetEndMode(kEndModeEnd);
    command.SetFromPreselection(false);
    EXPECT_TRUE(command.ShouldEndAfterStep());
    EXPECT_TRUE(command.IsInputComplete()) << "no parameters";
    EXPECT_EQ(command.AddTemporaryPoint(1, TqGePnt2d(1, 1)), 0);
    EXPECT_EQ(command.AddTemporaryPoint(2, TqGePnt2d(1, 1)), 1);
    EXPECT_EQ(command.GetTemporaryPoints().Length(), 1);
}

TEST(CommandBaseTest, ParametersRefuseTakenIdsAndIndexesOutOfRange) {
    TestCommand command;
    command.Initialize();
    ASSERT_EQ(command.GetParameterCount(), 5);
    PointParameterItem clash;
    // This id already belongs to parameter 2. The new parameter is refused as a whole, although
    // index 1 is a valid place for it.
    clash.SetId(kIdMode);
    std::unique_ptr<CommandParameter> parameter = Parameter({&clash});
    // The pointer is passed by reference and given up only on success, so a caller can still use
    // or free a parameter that was turned down.
    EXPECT_EQ(command.InsertParameter(1, parameter), -1);
    ASSERT_NE(parameter, nullptr) << "the caller keeps a refused parameter";
    EXPECT_EQ(command.GetParameterCount(), 5);
    // The parameter built before holds its own copy of the item with the old id, so changing the
    // local means building a new parameter.
    clash.SetId(40);
    parameter = Parameter({&clash});
    EXPECT_EQ(command.InsertParameter(1, parameter), 1);
    EXPECT_EQ(command.FindParameterIndexByItemId(40), 1);
    // The insert at 1 pushed the count from index 1 to 2. Indexes shift with each insert or
    // removal while ids keep finding the same item.
    EXPECT_EQ(command.FindParameterIndexByItemId(kIdCount), 2);
    EXPECT_TRUE(command.RemoveParameter(1));
    // Five parameters are left after the removal, so valid indexes run from 0 to 4 and 5 is the
    // first one past the end.
    EXPECT_FALSE(command.RemoveParameter(5));
    // Reading with a bad index throws, while the setters below answer false and change nothing.
    // For the view input -1 is a legal value and means that no parameter takes clicks.
    EXPECT_THROW(command.GetCurrentItem(5), std::out_of_range);
    EXPECT_THROW(command.IsParameterEmpty(-1), std::out_of_range);
    EXPECT_FALSE(command.SetCurrentParameter(5));
    EXPECT_TRUE(command.SetViewInputParameter(-1));
    EXPECT_FALSE(command.SetViewInputParameter(5));
    // No parameter is current yet. The command answers 0 here, where CommandParameter throws for a
    // missing choice.
    EXPECT_EQ(command.GetCurrentParameterItemType(), 0);
}

TEST(CommandBaseTest, BeginAppliesDefaultsAndChoosesTheParametersThatTakeInput) {
    TestCommand command;
    command.Initialize();
    ASSERT_TRUE(command.Begin());
    // The default is written into the item itself, so parameter 0 now counts as filled and the
    // search for the current parameter moves on to the count.
    EXPECT_EQ(ItemOf<LengthParameterItem>(command, kIdLength)->GetValue(), 5.0);
    EXPECT_FALSE(command.IsParameterEmpty(0));
    EXPECT_EQ(command.GetCurrentParameter(), 1) << "the first empty editable one";
    // The typed and the clicked input are chosen separately: the count and the list, at 1 and 2,
    // are empty but take no clicks, so the view goes on to 3.
    EXPECT_EQ(command.GetViewInputParameter(), 3) << "the end point waits for a click";
    EXPECT_FALSE(command.IsInputComplete());

    // A current point parameter takes clicks even with a value.
    ItemOf<PointParameterItem>(command, kIdEnd)->SetValue(TqGePnt2d(1, 2));
    command.SetCurrentParameter(3);
    command.UpdateViewInputParameter();
    EXPECT_EQ(command.GetViewInputParameter(), 3);
    // Else the next one that still waits: the point sequence, until finished.
    command.SetCurrentParameter(0);
    command.UpdateViewInputParameter();
    // The length is current and takes no clicks, and the end point already holds (1, 2), which
    // leaves parameter 4.
    EXPECT_EQ(command.GetViewInputParameter(), 4);
    // The length has its default and the end point its value, so once the count and mode are set
    // the sequence alone decides. One point is not enough; the finished flag is what completes it.
    auto* points = ItemOf<PointArrayParameterItem>(command, kIdPoints);
    points->AddPoint(TqGePnt2d(0, 0));
    ItemOf<IntegerParameterItem>(command, kIdCount)->SetValue(3);
    ItemOf<ListParameterItem>(command, kIdMode)->SetSelectedIndex(1);
    EXPECT_FALSE(command.IsInputComplete()) << "the sequence is not finished";
    points->SetFinished(true);
    EXPECT_TRUE(command.IsInputComplete());
    command.UpdateViewInputParameter();
    EXPECT_EQ(command.GetViewInputParameter(), -1);

    // Linking sets a pointer in both commands, and Reset has to clear both. The receiver is a
    // later local and is destroyed first, so a pointer left in the command would dangle.
    TestCommand receiver;
    command.SetLinkedCommand(&receiver);
    EXPECT_EQ(receiver.GetResultReporter(), &command);
    command.Reset();
    EXPECT_EQ(receiver.GetResultReporter(), nullptr);
    EXPECT_EQ(command.GetResultReceiver(), nullptr);
    EXPECT_EQ(command.GetCurrentParameter(), -1);
    EXPECT_EQ(command.GetViewInputParameter(), -1);
    EXPECT_FALSE(command.IsParameterEmpty(0)) << "kept values survive the end";
    // The current alternative is the end point, which is not kept, so its (1, 2) is gone. The same
    // holds for the sequence below, although it was finished.
    EXPECT_TRUE(command.IsParameterEmpty(3));
    EXPECT_TRUE(command.IsParameterEmpty(4));

    // A kept value is not overwritten by its default at the next start.
    ItemOf<LengthParameterItem>(command, kIdLength)->SetValue(7.0);
    // A default goes into an empty item only. The length holds 7.0 from before this start, so 5.0
    // is not applied.
    command.Begin();
    EXPECT_EQ(ItemOf<LengthParameterItem>(command, kIdLength)->GetValue(), 7.0);
}

TEST(CommandBaseTest, TheBasePointComesFromTheNamedItem) {
    TestCommand command;
    command.Initialize();
    // No item holds (9, 9), so a failed call that still wrote to the output would show up.
    TqGePnt2d base(9, 9);
    auto* end = ItemOf<PointParameterItem>(command, kIdEnd);
    EXPECT_FALSE(command.GetBasePoint(3, base)) << "no base point item";
    // The base point is named by item id and may come from a different parameter: the end point at
    // index 3 refers to the sequence at index 4.
    end->SetBasePointItemId(kIdPoints);
    EXPECT_FALSE(command.GetBasePoint(3, base)) << "it is empty";
    auto* points = ItemOf<PointArrayParameterItem>(command, kIdPoints);
    points->AddPoint(TqGePnt2d(1, 1));
    points->AddPoint(TqGePnt2d(4, 5));
    EXPECT_TRUE(command.GetBasePoint(3, base));
    EXPECT_EQ(base, TqGePnt2d(4, 5)) << "the last point of a sequence";

    // An item that holds no point gives none, even when it has a value.
    ItemOf<LengthParameterItem>(command, kIdLength)->SetValue(3.0);
    end->SetBasePointItemId(kIdLength);
    base = TqGePnt2d(9, 9);
    EXPECT_FALSE(command.GetBasePoint(3, base));
    EXPECT_EQ(base, TqGePnt2d(9, 9));
}

namespace {

// A feature parameter and a feature-group parameter that take the selection.
class PickCommand : public CommandBase {
public:
    // The flag has to be known at construction, because CreateParameters reads it when Initialize
    // runs.
    explicit PickCommand(bool group) : m_group(group) {}

protected:
    void CreateParameters() override {
        if (m_group) {
            FeatureGroupParameterItem item;
            item.SetId(1);
            item.SetFromPreselection(true);
            item.SetFeatureTypeMask(0x8);  // circles
            std::unique_ptr<CommandParameter> p = Parameter({&item});
            AddParameter(p);
        } else {
            FeatureParameterItem item;
            item.SetId(1);
            item.SetFromPreselection(true);
            item.SetFeatureTypeMask(0x2);  // lines
            std::unique_ptr<CommandParameter> p = Parameter({&item});
            AddParameter(p);
        }
    }

private:
    bool m_group;
};

}  // namespace

TEST(CommandBaseTest, TakesThePreselectionIntoTheFirstItemThatWantsIt) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("L"));
    document.SetCurrentLayerID(layer);
    // A new document already has a drawing at index 0. Its drawing id goes into AddFeature, and
    // its layout id, read below, completes each FeatureLayout put into the selection.
    const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    line.SetLayerID(layer);
    const RecordId lineId = document.AddFeature(&line, paper, 0);
    Circle2dFeature circle(TqGePnt2d(5, 5), 2);
    circle.SetLayerID(layer);
    const RecordId circleId = document.AddFeature(&circle, paper, 0);
    const RecordId self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
    SelectionManager& selection = *document.GetSelectionManager();

    PickCommand single(false);
    single.Initialize();
    EXPECT_FALSE(single.TakePreselection(&document)) << "nothing selected";
    // The selection kind 4 comes with one pick point here. (3, 0) lies on the line from (0, 0) to
    // (10, 0), and it has to arrive in the item together with the feature.
    selection.SelectFeatures({FeatureLayout(lineId, self)}, 4, TqArrayOfGePnt2d{{3, 0}}, 1, 1);
    ASSERT_TRUE(single.TakePreselection(&document));
    FeatureLayout taken;
    TqGePnt2d pick;
    auto* item = static_cast<FeatureParameterItem*>(single.GetCurrentItem(0));
    ASSERT_TRUE(item->GetFeatureAndPickPoint(taken, pick));
    EXPECT_EQ(taken.GetRecordID(), lineId);
    EXPECT_EQ(pick, TqGePnt2d(3, 0));
    // Empties the item, so the refusals that follow start without a feature left from this run.
    single.Reset();
    // A marquee selection, or a feature the mask refuses, is not taken.
    selection.SelectFeatures({FeatureLayout(lineId, self)}, 1, TqArrayOfGePnt2d(), 1, 1);
    EXPECT_FALSE(single.TakePreselection(&document));
    // (5, 3) lies on the circle around (5, 5) with radius 2, and the selection kind is the one
    // accepted above, so the mask for lines is the reason for the refusal.
    selection.SelectFeatures({FeatureLayout(circleId, self)}, 4, TqArrayOfGePnt2d{{5, 3}}, 1, 1);
    EXPECT_FALSE(single.TakePreselection(&document));

    PickCommand group(true);
    group.Initialize();
    // The kind that the single-feature item refused is fine for a group. The line is filtered out
    // and the circle remains, so a mixed selection is taken in part.
    selection.SelectFeatures({FeatureLayout(lineId, self), FeatureLayout(circleId, self)}, 1,
                             TqArrayOfGePnt2d(), 1, 1);
    ASSERT_TRUE(group.TakePreselection(&document));
    std::vector<FeatureLayout> features;
    static_cast<FeatureGroupParameterItem*>(group.GetCurrentItem(0))->GetFeatures(features);
    ASSERT_EQ(features.size(), 1u) << "only what the mask accepts";
    EXPECT_EQ(features[0].GetRecordID(), circleId);
    // When the mask leaves nothing, the preselection is refused instead of being taken as an empty
    // group.
    selection.SelectFeatures({FeatureLayout(lineId, self)}, 1, TqArrayOfGePnt2d(), 1, 1);
    group.Reset();
    EXPECT_FALSE(group.TakePreselection(&document));
}

namespace {

class History : public ProfileFixture {
protected:
    // Writes the version that is compared with the command's own history version. History is read
    // during Initialize, so this has to come before Make.
    void SetVersion(int major, int minor) {
        RegistryManager registry(platform::RegistryScope::User);
        registry.WriteInt(QStringLiteral("Version"), QStringLiteral("Major"), major);
        registry.WriteInt(QStringLiteral("Version"), QStringLiteral("Minor"), minor);
    }
    // The order matters: the manager supplies the save switch and the identifier names the
    // registry key, and Initialize reads the history with both. The command returned may therefore
    // hold restored values before Begin. Each call uses the same identifier, so all these commands
    // share one history.
    std::unique_ptr<TestCommand> Make(CommandManager& manager) {
        auto command = std::make_unique<TestCommand>();
        command->SetManager(&manager);
        command->SetIdentifier(QStringLiteral("Talwick.Test.History"));
        command->Initialize();
        return command;
    }
    // As a fixture member it outlives the commands made in a test body, which hold a plain pointer
    // to it.
    CommandManager manager;
};

}  // namespace

TEST_F(History, KeptValuesAndChosenAlternativesComeBackInTheNextRun) {
    manager.SetCommandParameterSaveEnabled(true);
    SetVersion(4, 0);
    {
        std::unique_ptr<TestCommand> command = Make(manager);
        command->Begin();
        ItemOf<LengthParameterItem>(*command, kIdLength)->SetValue(12.5);
        ItemOf<IntegerParameterItem>(*command, kIdCount)->SetValue(7);
        ItemOf<ListParameterItem>(*command, kIdMode)->SetSelectedIndex(2);
        // Chooses the end length but gives it no value, so the stored index and the missing value
        // can be checked apart from each other.
        command->GetParameter(3)->SetCurrentItem(1);
        command->SaveParameterHistory();  // not started: nothing written
        // Had the save before SetStarted written anything, this second object would have restored
        // alternative 1 and logged the switch.
        std::unique_ptr<TestCommand> fresh = Make(manager);
        EXPECT_TRUE(fresh->changes.empty());
        command->SetStarted(true);
        command->SaveParameterHistory();
    }
    // A new object on which Begin is not called, so each value checked below was read during
    // Initialize.
    std::unique_ptr<TestCommand> command = Make(manager);
    EXPECT_EQ(ItemOf<LengthParameterItem>(*command, kIdLength)->GetValue(), 12.5);
    EXPECT_FALSE(command->IsParameterEmpty(0));
    EXPECT_EQ(ItemOf<IntegerParameterItem>(*command, kIdCount)->GetValue(), 7);
    auto* mode = ItemOf<ListParameterItem>(*command, kIdMode);
    EXPECT_EQ(mode->GetSelectedIndex(), 2);
    EXPECT_EQ(command->GetParameter(3)->GetCurrentItemIndex(), 1);
    // The other parameters were saved with their first alternative, which is already current, so
    // parameter 3 is the one switch the command is asked about.
    EXPECT_EQ(command->changes, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_TRUE(command->IsParameterEmpty(3)) << "an empty kept length comes back empty";
    // Four parameters have a kept item as their current one: length, count, mode and end length.
    // The sequence is not kept and does not add to the number.
    EXPECT_GE(command->executed, 4) << "the command sees each restored value";

    // Version 3.9 is too old for this command, 3.10 is not.
    SetVersion(3, 9);
    // The limit is inclusive and compares minor versions as whole numbers: 9 is below 10, although
    // 3.9 is larger than 3.10 as a decimal. Refusing does not erase the stored data, since 7 comes
    // back under 3.10 right after.
    EXPECT_EQ(ItemOf<IntegerParameterItem>(*Make(manager), kIdCount)->IsEmpty(), true);
    SetVersion(3, 10);
    EXPECT_EQ(ItemOf<IntegerParameterItem>(*Make(manager), kIdCount)->GetValue(), 7);
    // Switched off, nothing is read.
    manager.SetCommandParameterSaveEnabled(false);
    EXPECT_TRUE(ItemOf<IntegerParameterItem>(*Make(manager), kIdCount)->IsEmpty());
}

namespace {

// A kept point and a kept text, whose values are not stored, beside a point
// that is not kept.
class KeptPointCommand : public CommandBase {
public:
    // The parameter indexes passed to Execute, in call order.
    std::vector<int> executed;

protected:
    void CreateParameters() override {
        PointParameterItem kept;
        kept.SetId(1);
        kept.SetKeepMode(kKeepAlways);
        std::unique_ptr<CommandParameter> p = Parameter({&kept});
        AddParameter(p);
        PointParameterItem loose;
        loose.SetId(2);
        p = Parameter({&loose});
        AddParameter(p);
        TextParameterItem text;
        text.SetId(3);
        text.SetKeepMode(kKeepAlways);
        p = Parameter({&text});
        AddParameter(p);
    }
    int Execute(int index) override {
        executed.push_back(index);
        return kExecuteMoreInput;
    }
};

}  // namespace

TEST_F(History, EveryKeptItemIsExecutedOnLoadWhateverItsType) {
    manager.SetCommandParameterSaveEnabled(true);
    SetVersion(4, 0);
    KeptPointCommand command;
    command.SetManager(&manager);
    command.SetIdentifier(QStringLiteral("Talwick.Test.KeptPoint"));
    command.Initialize();
    // This test saves nothing under the identifier, yet Execute runs for the kept parameters 0 and
    // 2; index 1 is skipped as not kept. An Execute override must therefore cope with an empty
    // item while the history loads.
    EXPECT_EQ(command.executed, (std::vector<int>{0, 2}));
    EXPECT_TRUE(command.IsParameterEmpty(0)) << "nothing is read for a point";
}

TEST_F(History, AStoredAlternativeThatDoesNotExistIsIgnored) {
    manager.SetCommandParameterSaveEnabled(true);
    SetVersion(4, 0);
    RegistryManager registry(platform::RegistryScope::User);
    // The value name is the parameter index and the number the alternative. Parameter 3 has
    // alternatives 0 and 1, so 5 is out of range. The identifier in the key must match the one set
    // in Make.
    registry.WriteInt(QStringLiteral("CommandParameter\\Talwick.Test.History\\Index"),
                      QStringLiteral("3"), 5);
    std::unique_ptr<TestCommand> command = Make(manager);
    EXPECT_EQ(command->GetParameter(3)->GetCurrentItemIndex(), 0);
    // The bad index is dropped before the command is asked, so CanChangeItem does not have to
    // check the range.
    EXPECT_TRUE(command->changes.empty());
}

namespace {

// Display names come from string resources, hence the base class that deals with the language.
class Registry : public EnglishLanguageSuite {};

}  // namespace

TEST_F(Registry, LookupsByIdAndIdentifier) {
    CommandManager manager;
    CommandManager second;  // fills nothing twice
    EXPECT_EQ(CommandManager::GetCommandId(QStringLiteral("Talwick.Shape.Line")), 33412);
    // Identifiers are compared with case, so a spelling that differs in nothing else is unknown
    // and answers -1.
    EXPECT_EQ(CommandManager::GetCommandId(QStringLiteral("talwick.shape.line")), -1);
    EXPECT_EQ(CommandManager::GetCommandIdentifier(0), QString());
    EXPECT_EQ(CommandManager::GetCommandIdentifier(70000), QString());
    EXPECT_EQ(CommandManager::GetCommandIdentifier(57632), QStringLiteral("Talwick.Edit.Delete"));
    EXPECT_EQ(CommandManager::GetCommandIdentifier(33739),
              QStringLiteral("Talwick.Edit.MoveToLayer"));
    EXPECT_EQ(CommandManager::FindCommandInfo(QStringLiteral("Talwick.Shape.ChamferLead")),
              nullptr);
    // The table entry is spelled with a double C. Lookups need that exact form, and the natural
    // spelling above finds nothing.
    const CommandInfo* lead =
        CommandManager::FindCommandInfo(QStringLiteral("Talwick.Shape.CChamferLead"));
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->commandId, 33533u);
    // Two command ids share one display name, so a name cannot be used to tell commands apart.
    EXPECT_EQ(manager.GetCommandDisplayName(34632), manager.GetCommandDisplayName(34633));
    EXPECT_EQ(manager.GetCommandDisplayName(34632), LoadResString(10640));
    EXPECT_FALSE(manager.GetCommandDisplayName(33412).isEmpty());
    EXPECT_EQ(manager.GetCommandDisplayName(1), QString());
    // Every entry answers both ways.
    for (const CommandInfo* entry = GetCommandInfoTable(); entry->commandId != 0; ++entry) {
        EXPECT_EQ(CommandManager::GetCommandIdentifier(entry->commandId),
                  QLatin1String(entry->identifier));
        EXPECT_EQ(CommandManager::GetCommandId(QLatin1String(entry->identifier)),
                  static_cast<int>(entry->commandId));
    }
}

TEST_F(Registry, CreatedCommandsCarryTheirOwnIdentifierAndName) {
    CommandManager manager;
    std::unique_ptr<CommandBase> copy = manager.CreateCommand(QStringLiteral("Talwick.Edit.Copy"));
    std::unique_ptr<CommandBase> move = manager.CreateCommand(QStringLiteral("Talwick.Edit.Move"));
    // Copy and move are the same class, so the identifier and name given at creation are what
    // tells the two objects apart.
    ASSERT_NE(dynamic_cast<Move2dCommand*>(copy.get()), nullptr);
    ASSERT_NE(dynamic_cast<Move2dCommand*>(move.get()), nullptr);
    EXPECT_EQ(copy->GetIdentifier(), QStringLiteral("Talwick.Edit.Copy"));
    EXPECT_EQ(copy->GetDisplayName(), LoadResString(10590));
    EXPECT_EQ(move->GetIdentifier(), QStringLiteral("Talwick.Edit.Move"));
    EXPECT_EQ(move->GetDisplayName(), LoadResString(10589));
    EXPECT_EQ(copy->GetManager(), &manager);
    // CreateCommand leaves the Initialize call to its caller, who can still set things that the
    // history load depends on.
    EXPECT_EQ(copy->GetParameterCount(), 0) << "not initialised";
    EXPECT_EQ(manager.CreateCommand(QStringLiteral("Talwick.Edit.copy")), nullptr);

    // Repeated calls give the same object, so state left in it by one user is seen by the next.
    // CreateCommand hands over a separate object that its caller owns.
    EXPECT_EQ(manager.GetOrCreateCommand(QStringLiteral("Talwick.Edit.Copy")),
              manager.GetOrCreateCommand(QStringLiteral("Talwick.Edit.Copy")))
        << "one object per identifier";
}
