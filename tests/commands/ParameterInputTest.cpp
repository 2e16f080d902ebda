/*
 * Drives typed parameter values through the manager's setters and checks what the running command
 * keeps, refuses or restores. A test registers a one-parameter TypedCommand, starts it by its
 * identifier and then changes the command's public fields between calls, so one object plays the
 * accepting, the refusing and the rejecting command in turn. Value() supplies two differing items
 * for a type, with the id that the command's own item has. The manager, document and view belong
 * to the fixture and outlive a single step, so a test that starts several commands cancels the
 * running one before the next start.
 */
#include "tests/commands/ManagerFixture.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/selection/SelectionManager.h"

using namespace managertest;

namespace {

// One parameter of the given type; the test decides what ValidateItem and
// Execute answer.
class TypedCommand : public CommandBase {
public:
    // Keeps only the type code. The item is built in CreateParameters, so the tests look it up
    // through GetCurrentItem after StartCommand instead of holding it from here.
    TypedCommand(const char* identifier, int type) : m_type(type) {
        SetIdentifier(QString::fromLatin1(identifier));
    }
    // With false the setter answers 0 before Execute runs and before the stored value changes.
    bool validate = true;
    // kExecuteMoreInput keeps the value and the command waiting, kExecuteRejected makes the
    // manager put the old value back, and kExecuteDoneRestart counts as a success after which the
    // old value must not return.
    int result = kExecuteMoreInput;
    // A running total over the life of the command, so the tests compare it before and after a
    // step instead of with a fixed number.
    int executes = 0;

protected:
    void CreateParameters() override {
        std::unique_ptr<ParameterItemBase> item = ParameterItemBase::CreateItem(m_type);
        // Value() gives its items the same id, so a value and the item it is meant for agree.
        item->SetId(1);
        // The same three options as in Value(), so that an index names the same entry in the
        // stored item and in the new value.
        if (m_type == kItemList) {
            static_cast<ListParameterItem&>(*item).SetOptions(
                {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        }
        // A new text item has its history switched off, unlike length, angle and scale. Without
        // this line the text row of the case table could not expect a recorded value.
        if (m_type == kItemText) {
            item->SetHistoryEnabled(true);
        }
        auto parameter = std::make_unique<CommandParameter>();
        // The local item ends with this function. What becomes current is the result of AddItem,
        // not the pointer passed in.
        parameter->SetCurrentItem(parameter->AddItem(item.get()));
        AddParameter(parameter);
    }
    bool ValidateItem(int, const ParameterItemBase&) override { return validate; }
    // A negative index is neither counted nor answered with result. With index -1 and result set
    // to kExecuteRejected the answer is still kExecuteMoreInput, so a call that concerns no
    // parameter cannot reject a value.
    int Execute(int index) override {
        executes += index >= 0 ? 1 : 0;
        return index >= 0 ? result : kExecuteMoreInput;
    }

private:
    int m_type;
};

// A value of the type: variant 0 or 1 differ.
std::unique_ptr<ParameterItemBase> Value(int type, int variant) {
    // A type without a case below comes back as an empty item that has only its id.
    std::unique_ptr<ParameterItemBase> item = ParameterItemBase::CreateItem(type);
    item->SetId(1);
    // Variant 0 gives 3 and variant 1 gives 4. Both are whole numbers, so the integer and the text
    // item keep them apart as well: 3 and 4, "3" and "4".
    const double v = 3.0 + variant;
    switch (type) {
        case kItemDouble:
        case kItemLength:
        case kItemAngle:
            // One cast serves three types. It is unchecked and holds only as long as the length
            // and angle items derive from DoubleParameterItem.
            static_cast<DoubleParameterItem&>(*item).SetValue(v);
            break;
        case kItemInteger:
            static_cast<IntegerParameterItem&>(*item).SetValue(static_cast<int>(v));
            break;
        case kItemText:
            static_cast<TextParameterItem&>(*item).SetText(QString::number(v));
            break;
        case kItemList:
            // The options go in before the index, so that the index has an entry to name.
            static_cast<ListParameterItem&>(*item).SetOptions(
                {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
            // The variant itself is the index here: 0 selects "a" and 1 selects "b". The number v
            // would point past the three options when it is 3 or 4.
            static_cast<ListParameterItem&>(*item).SetSelectedIndex(variant);
            break;
        case kItemScale:
            static_cast<ScaleParameterItem&>(*item).SetValue(v, v);
            break;
        case kItemPoint:
            static_cast<PointParameterItem&>(*item).SetValue(TqGePnt2d(v, v));
            break;
        default:
            break;
    }
    return item;
}

}  // namespace

// Takes each type through the same sequence: no view, accepted, the same value again, refused by
// ValidateItem, rejected by Execute, done with restart. The order matters, because each step
// starts from the value the step before has left in the item.
TEST_F(ManagerTest, TypedSettersShareTheirStepsAndRestoreRejectedValues) {
    struct Case {
        int type;
        // Whether the setter answers 1 while the manager has no view. In the table below that is
        // so for the integer alone.
        bool takenWithoutView;
        bool recorded;  // in the value history
    };
    const Case cases[] = {
        {kItemDouble, false, false}, {kItemLength, false, true}, {kItemAngle, false, true},
        {kItemInteger, true, false}, {kItemText, false, true},   {kItemList, false, false},
        {kItemScale, false, true},   {kItemPoint, false, false},
    };
    // Makes the identifiers differ, "T.Typed0", "T.Typed1" and so on, so that StartCommand finds
    // the command of this round and not one cached earlier.
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string name = "T.Typed" + std::to_string(serial++);
        // The manager owns the command from here on. The reference is kept to steer its answers
        // and to read its item.
        auto& command = static_cast<TypedCommand&>(
            *manager.AddCachedCommand(std::make_unique<TypedCommand>(name.c_str(), c.type)));
        ASSERT_TRUE(manager.StartCommand(QString::fromStdString(name)));
        const auto first = Value(c.type, 0);
        const auto second = Value(c.type, 1);

        // Taking the view away tells the types that need one from those that do not.
        manager.SetView(nullptr);
        EXPECT_EQ(manager.SetParameterItem(0, *first, true), c.takenWithoutView ? 1 : 0);
        manager.SetView(&view);
        // The integer has already taken the first value. Emptying it makes the next call a real
        // change for that type too, not a repetition of an equal value.
        command.GetCurrentItem(0)->Clear();

        EXPECT_EQ(manager.SetParameterItem(0, *first, true), 1);
        EXPECT_TRUE(command.GetCurrentItem(0)->IsEqual(*first));
        // Read after the first accepted value, so that the next call can be shown to add no run.
        const int executes = command.executes;
        EXPECT_EQ(manager.SetParameterItem(0, *first, true), 1) << "equal: taken as it is";
        EXPECT_EQ(command.executes, executes) << "and not run again";

        // The second value differs from the stored one, so the shortcut for equal values cannot
        // apply and the 0 comes from ValidateItem.
        command.validate = false;
        EXPECT_EQ(manager.SetParameterItem(0, *second, true), 0);
        EXPECT_TRUE(command.GetCurrentItem(0)->IsEqual(*first)) << "refused before any change";
        command.validate = true;

        // Validation passes again, so this time the step gets as far as Execute, and the stored
        // value has to be restored afterwards.
        command.result = kExecuteRejected;
        EXPECT_EQ(manager.SetParameterItem(0, *second, true), 0);
        EXPECT_TRUE(command.GetCurrentItem(0)->IsEqual(*first))
            << "rejected: the old value is back";

        // Done and start over is a success: nothing is put back over the
        // cleared item, and the value counts for the history.
        const int recorded = manager.GetParameterHistory().GetCount(c.type);
        command.result = kExecuteDoneRestart;
        EXPECT_EQ(manager.SetParameterItem(0, *second, true), 1);
        // Asks only that the old value is not back. It does not ask for an empty item, because a
        // list is not clearable by default.
        EXPECT_FALSE(command.GetCurrentItem(0)->IsEqual(*first));
        // Compares whether the count has grown with the table's flag. The values accepted earlier
        // in the round may be in the history already, so the total alone would prove nothing.
        EXPECT_EQ(manager.GetParameterHistory().GetCount(c.type) > recorded, c.recorded);
        // Ends this round's command before the next type starts its own.
        manager.CancelAllCommands();
    }
}

// A picked feature is part of the document's selection as well as of the parameter, so undoing a
// rejected step has to restore both. The single pick is tried first, then the list.
TEST_F(ManagerTest, PickedFeaturesShowSelectedAndARejectedPickGivesTheSelectionBack) {
    // A pick names a feature together with the layout it is seen through. Both lines use this one.
    const RecordId self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
    const RecordId a = AddLine(0, 0, 10, 0);
    const RecordId b = AddLine(0, 5, 10, 5);
    SelectionManager& selection = *document.GetSelectionManager();
    // Asks the selection for the feature's record as seen through the self layout, the same pair
    // that the picks below are made of.
    const auto selected = [&](RecordId id) {
        return selection.IsFeatureSelected(FeatureLayout(id, self).GetFeatureRecord()) != 0;
    };

    auto& single = static_cast<TypedCommand&>(
        *manager.AddCachedCommand(std::make_unique<TypedCommand>("T.Feature", kItemFeature)));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Feature")));
    FeatureParameterItem pick;
    pick.SetId(1);
    // The pick point lies on line a, which runs along y = 0. The later one, (1, 5), lies on line
    // b.
    pick.SetFeature(FeatureLayout(a, self), TqGePnt2d(1, 0));
    ASSERT_EQ(manager.SetFeatureParameter(0, pick, true), 1);
    EXPECT_TRUE(selected(a));
    // The first pick stays stored. Only the replacement of a by b meets the rejection.
    single.result = kExecuteRejected;
    pick.SetFeature(FeatureLayout(b, self), TqGePnt2d(1, 5));
    EXPECT_EQ(manager.SetFeatureParameter(0, pick, true), 0);
    EXPECT_TRUE(selected(a)) << "the old pick is selected again";
    EXPECT_FALSE(selected(b));
    manager.CancelAllCommands();

    // A feature list unselects what a new value drops; a rejected step
    // selects it again.
    auto& list = static_cast<TypedCommand&>(
        *manager.AddCachedCommand(std::make_unique<TypedCommand>("T.List", kItemFeatureList)));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.List")));
    FeatureListParameterItem both;
    both.SetId(1);
    // Toggling a feature that is not in the list yet adds it, so two calls on an empty list give
    // the two picks.
    both.TogglePick(self, a, TqGePnt2d());
    both.TogglePick(self, b, TqGePnt2d());
    ASSERT_EQ(manager.SetFeatureListParameter(0, both, true), 1);
    // Selects both lines explicitly, so that the checks on b below start from a known selection.
    selection.SelectFeatures({FeatureLayout(a, self), FeatureLayout(b, self)}, 0, 0);
    FeatureListParameterItem onlyA;
    onlyA.SetId(1);
    onlyA.TogglePick(self, a, TqGePnt2d());
    // The same value is sent twice. The rejection leaves a and b stored, so the second call with
    // only a is still a change and not an equal value, and b is unselected for good.
    list.result = kExecuteRejected;
    EXPECT_EQ(manager.SetFeatureListParameter(0, onlyA, true), 0);
    EXPECT_TRUE(selected(b)) << "re-selected after the rejection";
    list.result = kExecuteMoreInput;
    EXPECT_EQ(manager.SetFeatureListParameter(0, onlyA, true), 1);
    EXPECT_FALSE(selected(b));
    manager.CancelAllCommands();
}

// The marquee offers a line and a circle. The filter is a property of the command's item, not of
// the value handed in.
TEST_F(ManagerTest, AFeatureGroupKeepsOnlyWhatItsMaskAccepts) {
    const RecordId self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
    const RecordId line = AddLine(0, 0, 10, 0);
    Circle2dFeature circle(TqGePnt2d(5, 5), 2);
    circle.SetLayerID(layer);
    // Adding a feature directly to the document is wrapped in an undo operation, as the other
    // direct changes in these tests are.
    document.BeginUndoOperation();
    const RecordId round = document.AddFeature(&circle, paper, 1);
    document.EndUndoOperation();
    auto& command = static_cast<TypedCommand&>(
        *manager.AddCachedCommand(std::make_unique<TypedCommand>("T.Group", kItemFeatureGroup)));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Group")));
    // Set after the start, when the command has its item, and on that item. The marquee keeps no
    // mask of its own here.
    static_cast<FeatureGroupParameterItem*>(command.GetCurrentItem(0))->SetFeatureTypeMask(0x8);
    FeatureGroupParameterItem marquee;
    marquee.SetId(1);
    marquee.AddFeatures({FeatureLayout(line, self), FeatureLayout(round, self)}, kGroupPickAdd, 1,
                        TqArrayOfGePnt2d());
    // The answer is 1 although one of the two features is dropped: a partly accepted group is
    // still a success.
    ASSERT_EQ(manager.SetFeatureGroupParameter(0, marquee, true, true), 1);
    std::vector<FeatureLayout> kept;
    static_cast<FeatureGroupParameterItem*>(command.GetCurrentItem(0))->GetFeatures(kept);
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].GetRecordID(), round) << "the mask takes circles only";

    // Rejected: the item is empty again and so is the selection.
    manager.CancelAllCommands();
    // A second run starts with an empty item, so the old value that a rejection goes back to is
    // emptiness.
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Group")));
    command.result = kExecuteRejected;
    EXPECT_EQ(manager.SetFeatureGroupParameter(0, marquee, true, true), 0);
    EXPECT_TRUE(command.GetCurrentItem(0)->IsEmpty());
    EXPECT_EQ(document.GetSelectionManager()->IsSelectionEmpty(), 1);
}

// Follows one sequence through its whole life. The count goes 2, 1, 0 while points are taken back,
// then two new clicks give the double click something to finish.
TEST_F(ManagerTest, APointSequenceGrowsByClicksShrinksByBackspaceAndEndsByDoubleClick) {
    auto& command = static_cast<TypedCommand&>(
        *manager.AddCachedCommand(std::make_unique<TypedCommand>("T.Points", kItemPointArray)));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Points")));
    // Looks the item up again on each call, so no step is checked through a pointer from before
    // it.
    const auto points = [&] {
        return static_cast<const PointArrayParameterItem*>(command.GetCurrentItem(0));
    };
    Click(10, 10);
    Click(20, 10);
    EXPECT_EQ(points()->GetPointCount(), 2);
    // This point goes by way of the key handler, the next by a direct call of OnBackspace. Both
    // take one point off the end.
    manager.OnKeyDown(Qt::Key_Backspace, 1, 0);
    EXPECT_EQ(points()->GetPointCount(), 1);
    // The last point goes without asking the command.
    command.validate = false;
    // Had the command been asked, its refusal would have kept the one remaining point.
    manager.OnBackspace();
    EXPECT_TRUE(points()->IsEmpty());
    command.validate = true;
    Click(10, 10);
    Click(30, 30);
    // Read after both clicks, so that the difference belongs to the double click alone.
    const int executes = command.executes;
    manager.OnLButtonDblClk(0, QPoint());
    EXPECT_TRUE(points()->IsFinished());
    EXPECT_EQ(command.executes, executes + 1) << "finishing runs the step";
    EXPECT_TRUE(command.IsInputComplete());
}

// The ids by index are 1 at first, then 1, 5, 6 after the additions, 7, 1, 5, 6 after the
// insertion, and 7, 1, 5 after the removal. The current index has to follow its parameter through
// these shifts.
TEST_F(ManagerTest, ParametersComeAndGoWhileTheCommandRuns) {
    auto& command = static_cast<TypedCommand&>(
        *manager.AddCachedCommand(std::make_unique<TypedCommand>("T.List", kItemLength)));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.List")));
    for (const int id : {5, 6}) {
        LengthParameterItem extra;
        extra.SetId(id);
        auto parameter = std::make_unique<CommandParameter>();
        parameter->SetCurrentItem(parameter->AddItem(&extra));
        // A null command stands for the running one, as the later checks on command show.
        ASSERT_EQ(manager.AddParameter(nullptr, parameter), 1);
    }
    // Makes the parameter with id 5 current. The insertion in front moves it from index 1 to index
    // 2.
    manager.SetCurrentParameter(nullptr, 1);
    LengthParameterItem front;
    front.SetId(7);
    auto parameter = std::make_unique<CommandParameter>();
    parameter->SetCurrentItem(parameter->AddItem(&front));
    ASSERT_EQ(manager.InsertParameter(nullptr, 0, parameter), 1);
    EXPECT_EQ(command.GetCurrentParameter(), 2) << "still on the same parameter";
    auto clash = std::make_unique<CommandParameter>();
    // Built from the same item as the inserted one, so it brings id 7 a second time.
    clash->SetCurrentItem(clash->AddItem(&front));
    EXPECT_EQ(manager.AddParameter(nullptr, clash), 0) << "id 7 is taken";
    // Index 3 is the last parameter. Once it is removed the index would point past the end, so the
    // current one falls back to 2.
    manager.SetCurrentParameter(nullptr, 3);
    EXPECT_EQ(manager.RemoveParameter(nullptr, 3), 1);
    EXPECT_EQ(command.GetCurrentParameter(), 2) << "the last one removed: the one before";
    // An index beyond the last parameter is answered with 0 and throws nothing.
    EXPECT_EQ(manager.RemoveParameter(nullptr, 9), 0);

    FeatureSequenceListParameterItem sequences;
    EXPECT_EQ(manager.SetParameterItem(0, sequences, true), 0)
        << "sequence lists grow only feature by feature";
}

TEST_F(ManagerTest, TypedPolarAndRelativePointsStartFromTheLastInput) {
    Add("T.Point", 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Point")));
    PointParameterItem point;
    point.SetId(0);
    point.SetValue(TqGePnt2d(10, 20));
    // An accepted point becomes the document's last input, the origin for the conversion below.
    ASSERT_EQ(manager.SetPointParameter(0, point, true), 1);
    // With both flags on, the pair is read as distance 5 at 90 degrees from (10, 20): x = 10 + 5
    // cos 90 = 10 and y = 20 + 5 sin 90 = 25. The cosine is not exactly 0 in floating point, hence
    // the tolerance.
    TqGePnt2d typed(5, 90);
    manager.ConvertTypedPoint(typed, true, true);
    EXPECT_NEAR(typed.X(), 10.0, 1e-9);
    EXPECT_NEAR(typed.Y(), 25.0, 1e-9) << "5 up from the last point";
    TqGePnt2d plain(1, 2);
    // With both flags off the point is left as typed, although there is a last input to start
    // from.
    manager.ConvertTypedPoint(plain, false, false);
    EXPECT_EQ(plain, TqGePnt2d(1, 2));
}

TEST_F(ManagerTest, APickUsesTheUsersShapeModeOnlyWhereTheItemAllowsIt) {
    auto& command = static_cast<TypedCommand&>(
        *manager.AddCachedCommand(std::make_unique<TypedCommand>("T.Group", kItemFeatureGroup)));
    CommandManager::InputOptions options;
    options.selectionShapeMode = 2;  // polygon
    // Given to the manager before the command starts, so the first query already sees the user's
    // mode.
    manager.SetInputOptions(options);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Group")));
    EXPECT_EQ(manager.GetParameterSelectionShapeMode(0), 2);
    // The mask is 9, which has no bit in common with mode 2, so the user's choice gives way. Bits
    // 1 and 8 are set; of these, 1 comes first.
    static_cast<FeatureGroupParameterItem*>(command.GetCurrentItem(0))->SetShapeModeMask(0x1 | 0x8);
    EXPECT_EQ(manager.GetParameterSelectionShapeMode(0), 1) << "the first allowed of 1, 2, 8, 16";
    // Takes no index, yet agrees with the answer for parameter 0, the one now being entered.
    EXPECT_EQ(manager.GetPickMode(), 1);
    EXPECT_FALSE(manager.IsPickModeAllowed(2));
    EXPECT_TRUE(manager.IsPickModeAllowed(8));
    EXPECT_EQ(manager.GetParameterDisplayStateMode(0), 0) << "the option is off";
}
