// Clicks, marquees and typed texts reaching a running command's items
// through the command manager: feature picks of every kind, point
// sequences, typed values by item type and the user origin.

#include "commands/framework/CommandBarTarget.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/DrawComponentParameterItem.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/ParameterModifierBase.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "tests/commands/ItemTestSupport.h"
#include "tests/commands/ManagerFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace managertest {
namespace {

// Parameters of the given item types (alternatives of one parameter side by
// side, the first current); records its steps and the document's redraws.
class PickCommand : public CommandBase {
public:
    // Takes one inner list per parameter: {{A, B}, {C}} gives two parameters, the first offering A
    // and B as alternatives and starting on A.
    PickCommand(const std::string& identifier, std::vector<std::vector<int>> types)
        : m_types(std::move(types)) {
        SetIdentifier(QString::fromStdString(identifier));
    }
    // The cast to a reference throws std::bad_cast when the current item is of another type, so a
    // wrong index or a switched alternative ends the test at once.
    template <typename Item>
    Item& ItemAt(int index) const {
        return dynamic_cast<Item&>(*GetCurrentItem(index));
    }
    // Counts before passing the record on; the base class still has to get it, or the command
    // would miss changes in the document.
    void OnDocumentNotify(const NotifyInfoBase* info) override {
        if (info->GetKind() == NotifyKind::kRedraw &&
            info->GetSubKind() == NotifySubKind::kRedrawContent) {
            ++contentRedraws;
        }
        CommandBase::OnDocumentNotify(info);
    }

    // One entry per run of Execute, the refused ones included, so the size tells how often a step
    // ran and not how often it succeeded.
    std::vector<int> steps;
    // What Execute answers from now on. A test may change it while the command runs, for instance
    // to kExecuteRejected, to see a pick or a Backspace refused.
    int result = kExecuteMoreInput;
    bool validate = true;
    int contentRedraws = 0;

protected:
    void CreateParameters() override {
        for (std::size_t i = 0; i < m_types.size(); ++i) {
            auto parameter = std::make_unique<CommandParameter>();
            for (std::size_t k = 0; k < m_types[i].size(); ++k) {
                std::unique_ptr<ParameterItemBase> item =
                    ParameterItemBase::CreateItem(m_types[i][k]);
                // Keeps ids apart across parameters as long as none has more than ten
                // alternatives: the second alternative of parameter 1 gets 10 * 1 + 1 + 1 = 12,
                // the first of parameter 2 gets 21.
                item->SetId(static_cast<int>(10 * i + k + 1));
                // The unique_ptr keeps the item and destroys it at the end of this pass, so this
                // pointer must not be used after that.
                parameter->AddItem(item.get());
            }
            parameter->SetCurrentItem(0);
            AddParameter(parameter);
        }
    }
    bool ValidateItem(int, const ParameterItemBase&) override { return validate; }
    // Records the index first and then gives the preset answer; nothing of the input is looked at,
    // so the outcome of a step is wholly in the test's hands.
    int Execute(int index) override {
        steps.push_back(index);
        return result;
    }

private:
    std::vector<std::vector<int>> m_types;
};

// Only the modifier rows are watched: the point each row was shown with.
class ModifierRowBar : public CommandBarTarget {
public:
    // The methods up to ShowModifier, and the later ones that select or remove, just answer 1 and
    // keep nothing.
    int SetCommand(const CommandBase*) override { return 1; }
    int ClearCommand() override { return 1; }
    int AddParameter(const CommandParameter*) override { return 1; }
    int InsertParameter(int, const CommandParameter*) override { return 1; }
    int RemoveParameter(int) override { return 1; }
    int UpdateParameter(int, const CommandParameter*, bool) override { return 1; }
    int ClearParameterValue(int) override { return 1; }
    int SelectParameter(int) override { return 1; }
    int ShowModifier(int, const ParameterModifierBase*) override { return 1; }
    // The row index is ignored, so the last point item updated in either modifier row wins; an
    // item of another type leaves the recorded point as it was.
    int UpdateModifierParameter(int, const ParameterItemBase* item, bool) override {
        if (const auto* point = dynamic_cast<const PointParameterItem*>(item)) {
            point->GetValue(shown);
        }
        return 1;
    }
    int SelectModifierParameter(int) override { return 1; }
    int RemoveLastModifier() override { return 1; }
    int RemoveAllModifiers() override { return 1; }

    TqGePnt2d shown;
};

// Fixture with three short diagonal lines, 20 apart in x. Their middles (15,15), (35,15) and
// (55,15) are the spots the tests click to hit a, b and c, while (5,5) and (80,80) lie clear of
// all three.
class PickTest : public ManagerTest {
protected:
    PickTest() {
        a = AddLine(10, 10, 20, 20);
        b = AddLine(30, 10, 40, 20);
        c = AddLine(50, 10, 60, 20);
        // The layout id that goes with the record id when a test builds a FeatureLayout by hand
        // instead of clicking.
        self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
    }

    // Registers a new PickCommand with the manager and starts it. The manager takes ownership, so
    // the returned reference is good only while the manager keeps the command.
    PickCommand& Start(std::vector<std::vector<int>> types) {
        // The serial number gives each start within a test its own identifier, so a second Start
        // runs the new command with its own item types and not one registered earlier.
        const std::string name = "T.Pick" + std::to_string(m_serial++);
        auto& command = static_cast<PickCommand&>(
            *manager.AddCachedCommand(std::make_unique<PickCommand>(name, std::move(types))));
        // EXPECT and not ASSERT, because a function that returns a value cannot contain a fatal
        // assertion.
        EXPECT_TRUE(manager.StartCommand(QString::fromStdString(name)));
        return command;
    }
    // Goes from drawing coordinates to a whole pixel and sends just the button press. Because of
    // the rounding, the point that arrives can be slightly off the one asked for.
    void ClickWith(unsigned flags, double x, double y) {
        const QPointF client = view.ConvertPointWorldToClient(TqGePnt2d(x, y));
        manager.OnLButtonDown(CommandManager::kLeftButton | flags,
                              QPoint(static_cast<int>(std::floor(client.x())),
                                     static_cast<int>(std::floor(client.y()))));
    }
    // Asks the document's selection and not the command's item, so that tests can check the two
    // separately: what an item holds and what shows as selected.
    bool Selected(RecordId id) const {
        return document.GetSelectionManager()->IsFeatureSelected(FeatureRecord(id, -1)) != 0;
    }
    // The record ids an item of a feature kind holds, in its order.
    static std::vector<RecordId> Held(const ParameterItemBase* item) {
        // Stays empty for an item that holds nothing and also for a type the switch does not know,
        // so an empty result alone does not prove that a feature item was looked at.
        std::vector<FeatureLayout> features;
        switch (item->GetType()) {
            case kItemFeature: {
                FeatureLayout feature;
                if (static_cast<const FeatureParameterItem*>(item)->GetFeature(feature)) {
                    features.push_back(feature);
                }
                break;
            }
            case kItemFeatureList:
                features = static_cast<const FeatureListParameterItem*>(item)->GetFeatures();
                break;
            case kItemFeatureSequenceList: {
                // The sequences are joined end to end: {a} and {b, c} come out as a, b, c. Where
                // one sequence stops and the next starts has to be checked with GetSequenceCount.
                const auto* list = static_cast<const FeatureSequenceListParameterItem*>(item);
                for (int k = 0; k < list->GetSequenceCount(); ++k) {
                    std::vector<FeatureLayout> sequence;
                    list->GetSequenceFeatures(k, sequence);
                    features.insert(features.end(), sequence.begin(), sequence.end());
                }
                break;
            }
            case kItemFeatureSequence:
                static_cast<const FeatureSequenceParameterItem*>(item)->GetFeatures(features);
                break;
            case kItemFeatureGroup:
                static_cast<const FeatureGroupParameterItem*>(item)->GetFeatures(features);
                break;
            default:
                break;
        }
        std::vector<RecordId> ids;
        for (const FeatureLayout& feature : features) {
            ids.push_back(feature.GetRecordID());
        }
        return ids;
    }
    TqArrayOfGePnt2d Points(std::initializer_list<TqGePnt2d> points) {
        TqArrayOfGePnt2d array;
        for (const TqGePnt2d& point : points) {
            array.Add(point);
        }
        return array;
    }

    RecordId a = kNoRecord;
    RecordId b = kNoRecord;
    RecordId c = kNoRecord;
    RecordId self = kNoRecord;

private:
    int m_serial = 0;
};

// Runs the same two clicks, on a and then on b, against each kind of feature item. A single item
// and a group end with b alone, the lists and sequences with both in click order.
TEST_F(PickTest, ClicksFillEachKindOfFeatureItem) {
    struct Case {
        int type;
        std::vector<RecordId> afterTwoClicks;
    };
    // On a, then on b.
    const std::vector<Case> cases = {
        {kItemFeature, {b}},
        {kItemFeatureList, {a, b}},
        {kItemFeatureSequenceList, {a, b}},
        {kItemFeatureSequence, {a, b}},
        {kItemFeatureGroup, {b}},  // a plain click starts the group afresh
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.type);
        PickCommand& command = Start({{entry.type}});
        Click(15, 15);
        // After one click the kinds do not differ yet; the second click is what tells replacing
        // from collecting.
        EXPECT_EQ(Held(command.GetCurrentItem(0)), std::vector<RecordId>{a});
        Click(35, 15);
        EXPECT_EQ(Held(command.GetCurrentItem(0)), entry.afterTwoClicks);
        EXPECT_FALSE(command.steps.empty()) << "each pick runs the step";
        // Ends the command before the next kind starts, so its picks do not carry over into the
        // next round.
        manager.CancelAllCommands();
    }
    // Without a feature item waiting a pick does nothing.
    Start({{kItemLength}});
    // The one parameter here takes a length, so the pick answers 0 although a lies right under the
    // point.
    EXPECT_EQ(manager.PickFeatureAtPoint(TqGePnt2d(15, 15), 0), 0);
}

TEST_F(PickTest, AClickFeedsTheFeatureParameterTheViewWaitsForEvenWhenAnotherIsCurrent) {
    PickCommand& command = Start({{kItemLength}, {kItemFeature}});
    // Makes the length row current on purpose. The two assertions below confirm the setup: row 0
    // is current while the view still waits for row 1.
    manager.SetCurrentParameter(nullptr, 0);
    ASSERT_EQ(command.GetCurrentParameter(), 0);
    ASSERT_EQ(command.GetViewInputParameter(), 1);
    Click(15, 15);
    EXPECT_EQ(Held(command.GetCurrentItem(1)), std::vector<RecordId>{a});
    EXPECT_TRUE(command.GetCurrentItem(0)->IsEmpty());
}

// A single feature item is emptied by a click that misses, a list is not. In a list a second click
// on a held feature takes it out again.
TEST_F(PickTest, EmptySpaceEmptiesAFeatureParameterButNotAListAndAListedFeatureLeavesTheList) {
    PickCommand& single = Start({{kItemFeature}});
    Click(15, 15);
    EXPECT_TRUE(Selected(a)) << "a picked feature shows selected";
    Click(80, 80);
    EXPECT_TRUE(single.GetCurrentItem(0)->IsEmpty());
    EXPECT_FALSE(Selected(a));
    manager.CancelAllCommands();

    PickCommand& list = Start({{kItemFeatureList}});
    Click(15, 15);
    Click(35, 15);
    // Remembers the number of runs so far, so that the misses below can be shown to add none.
    const std::size_t steps = list.steps.size();
    // The direct call shows the answer 0 for a miss; the click after it takes the way through the
    // mouse handler and must leave the list just as untouched.
    EXPECT_EQ(manager.PickFeatureListParameter(0, TqGePnt2d(80, 80), false), 0);
    Click(80, 80);
    EXPECT_EQ(Held(list.GetCurrentItem(0)), (std::vector<RecordId>{a, b}));
    EXPECT_EQ(list.steps.size(), steps) << "a miss is no input";
    // Clicking a again removes it and leaves b; clicking b then removes the last entry, and the
    // item counts as empty.
    Click(15, 15);
    EXPECT_EQ(Held(list.GetCurrentItem(0)), std::vector<RecordId>{b});
    Click(35, 15);
    EXPECT_TRUE(list.GetCurrentItem(0)->IsEmpty());
}

// Follows one group through a marquee, Shift picks, a Shift marquee and plain clicks. The parts
// build on each other: each starts from the group and the step count the part before left.
TEST_F(PickTest, AFeatureGroupTakesSingleClicksMarqueesAndShiftPicks) {
    CommandManager::InputOptions options;
    options.selectionShapeMode = 1;  // rectangle
    manager.SetInputOptions(options);
    PickCommand& command = Start({{kItemFeatureGroup}});
    const auto group = [&] { return Held(command.GetCurrentItem(0)); };

    // Empty space starts a rectangle; the next click closes it.
    Click(5, 5);
    // The first corner is just the start of a marquee, so no step has run yet; the step comes with
    // the closing click.
    EXPECT_TRUE(manager.IsMarqueeActive());
    EXPECT_TRUE(command.steps.empty());
    Click(25, 25);
    EXPECT_FALSE(manager.IsMarqueeActive());
    EXPECT_EQ(group(), std::vector<RecordId>{a});
    EXPECT_EQ(command.steps, std::vector<int>{0});

    // Shift toggles picks into the group without running the step.
    ClickWith(CommandManager::kShift, 35, 15);
    ClickWith(CommandManager::kShift, 55, 15);
    EXPECT_EQ(group().size(), 3u);
    ClickWith(CommandManager::kShift, 15, 15);
    EXPECT_EQ(group().size(), 2u);
    EXPECT_FALSE(Selected(a));
    EXPECT_TRUE(Selected(b));
    EXPECT_TRUE(Selected(c));
    EXPECT_EQ(command.steps, std::vector<int>{0});
    // A Shift marquee over empty space keeps what was collected.
    ClickWith(CommandManager::kShift, 80, 80);
    ClickWith(CommandManager::kShift, 90, 90);
    EXPECT_FALSE(manager.IsMarqueeActive());
    EXPECT_EQ(group().size(), 2u);

    // A plain click empties the group first and runs at once.
    Click(15, 15);
    EXPECT_EQ(group(), std::vector<RecordId>{a});
    // One run came from the first marquee and none from the Shift picks. This click adds two, one
    // for emptying b and c and one for picking a: 1 + 2 = 3.
    EXPECT_EQ(command.steps.size(), 3u) << "the emptying and the pick";
    EXPECT_FALSE(Selected(b));

    // An item that only replaces ignores Shift.
    command.ItemAt<FeatureGroupParameterItem>(0).SetAddMode(kGroupReplacesPicks);
    ClickWith(CommandManager::kShift, 35, 15);
    EXPECT_EQ(group(), std::vector<RecordId>{b});

    // Without single-click picks a click on a feature starts a marquee (and
    // being plain, empties the group).
    command.ItemAt<FeatureGroupParameterItem>(0).SetShapeModeMask(0x1);
    // The click lands on the middle of c, which would have been a pick before the mask was set.
    // Now it is the first corner of a marquee, and b leaves the group.
    Click(55, 15);
    EXPECT_TRUE(manager.IsMarqueeActive());
    EXPECT_TRUE(group().empty());
}

// Calls the shape pick directly, without clicks, so that each shape can be given its exact points.
TEST_F(PickTest, AMarqueeOfEachShapeFillsTheGroupAndCatchingNothingClearsIt) {
    PickCommand& command = Start({{kItemFeatureGroup}});
    struct Case {
        int shape;
        TqArrayOfGePnt2d points;
        std::vector<RecordId> caught;
    };
    // The rectangle encloses a and the polygon encloses b. The line at x = 55 crosses c, and the
    // polyline goes up at x = 15 through a and down at x = 35 through b.
    const Case cases[] = {
        {SelectionManager::kShapeRectangle, Points({{5, 5}, {25, 25}}), {a}},
        {SelectionManager::kShapePolygon, Points({{25, 5}, {45, 5}, {45, 25}, {25, 25}}), {b}},
        {SelectionManager::kShapeLine, Points({{55, 0}, {55, 30}}), {c}},
        {SelectionManager::kShapePolyline, Points({{15, 0}, {15, 30}, {35, 30}, {35, 0}}), {a, b}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.shape);
        // The group is not emptied between the rounds, so a result with just the caught features
        // also shows that each pick replaces the one before.
        EXPECT_EQ(manager.PickFeatureGroupByShape(0, entry.shape, entry.points, 0, true, true), 1);
        std::vector<RecordId> held = Held(command.GetCurrentItem(0));
        // The order in which a shape finds features is not part of the test. Sorting by record id
        // makes {a, b} comparable, as a was added before b.
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, entry.caught);
        std::vector<FeatureLayout> members;
        int kind = 0;
        TqArrayOfGePnt2d points;
        // Reads back group 0, the one the pick has just made, with the shape and the points it was
        // made with.
        command.ItemAt<FeatureGroupParameterItem>(0).GetGroup(0, members, kind, points);
        EXPECT_EQ(kind, entry.shape) << "the pick keeps its shape";
        EXPECT_EQ(points.Length(), entry.points.Length());
    }
    // Makes sure there is something to lose, or the clearing below would prove nothing.
    ASSERT_FALSE(command.GetCurrentItem(0)->IsEmpty());
    // The answer is 1 although nothing was caught: clearing the group is an accepted input, unlike
    // a miss on a feature list.
    EXPECT_EQ(manager.PickFeatureGroupByShape(0, SelectionManager::kShapeRectangle,
                                              Points({{80, 80}, {90, 90}}), 0, true, true),
              1);
    EXPECT_TRUE(command.GetCurrentItem(0)->IsEmpty());
    EXPECT_FALSE(Selected(a) || Selected(b) || Selected(c));

    // Fills the group with c first, so that the point shape after it has something to clear.
    manager.PickFeatureGroupByShape(0, SelectionManager::kShapeLine, Points({{55, 0}, {55, 30}}), 0,
                                    true, true);
    manager.PickFeatureGroupByShape(0, SelectionManager::kShapePoint, Points({{55, 15}}), 0, true,
                                    true);
    EXPECT_TRUE(command.GetCurrentItem(0)->IsEmpty()) << "not a marquee shape";
    manager.PickFeatureGroupByShape(0, SelectionManager::kShapeRectangle, Points({{5, 5}}), 0, true,
                                    true);
    EXPECT_TRUE(command.GetCurrentItem(0)->IsEmpty()) << "one corner catches nothing";
}

// Feature a is held by two parameters and b by one. Switching the first parameter to its length
// alternative must unselect b and leave a, which the second parameter still needs.
TEST_F(PickTest, SwitchingAlternativesReleasesOnlyWhatNoOtherParameterHolds) {
    PickCommand& command = Start({{kItemFeatureGroup, kItemLength}, {kItemFeature}});
    // The rectangle reaches to x = 45 and so takes a and b; c starts at x = 50 and stays out.
    ASSERT_EQ(manager.PickFeatureGroupByShape(0, SelectionManager::kShapeRectangle,
                                              Points({{5, 5}, {45, 25}}), 0, false, false),
              1);
    // Puts a into the second parameter as well, which gives it two holders.
    ASSERT_EQ(manager.SetFeatureValue(1, FeatureLayout(a, self), TqGePnt2d(15, 15), false), 1);
    // Leaves a marquee open on purpose, to show further down that switching the alternative ends
    // it.
    manager.AddMarqueePoint(TqGePnt2d(70, 70));
    ASSERT_TRUE(Selected(a) && Selected(b));

    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 0, 1), 1);
    EXPECT_EQ(command.GetCurrentItem(0)->GetType(), kItemLength);
    EXPECT_TRUE(Selected(a)) << "still held by the feature parameter";
    EXPECT_FALSE(Selected(b));
    EXPECT_FALSE(manager.IsMarqueeActive());
    // The parameter has the alternatives 0 and 1, so 2 is refused with 0 and the length item stays
    // current.
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 0, 2), 0) << "no such alternative";
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 0, 0), 1);
    EXPECT_TRUE(command.GetCurrentItem(0)->IsEmpty()) << "the group comes back empty";

    // Forced, the held feature goes too.
    EXPECT_EQ(manager.UnpickParameterItemFeatures(nullptr, 1, true, true), 1);
    EXPECT_FALSE(Selected(a));
    EXPECT_EQ(manager.UnpickParameterItemFeatures(nullptr, 1, true, true), 0)
        << "nothing left to unselect";
    manager.CancelAllCommands();

    // Sequence lists release their picks too.
    Start({{kItemFeatureSequenceList, kItemLength}});
    Click(15, 15);
    ASSERT_TRUE(Selected(a));
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 0, 1), 1);
    EXPECT_FALSE(Selected(a));
}

// Each Backspace removes one pick, runs the step and unselects the feature. If the step refuses,
// the pick stays.
TEST_F(PickTest, BackspaceTakesBackTheLastPickOfASequence) {
    PickCommand& sequence = Start({{kItemFeatureSequence}});
    Click(15, 15);
    Click(35, 15);
    // Enter finishes the sequence {a, b}, so the next Backspace has to do two things: drop b and
    // open the sequence again.
    manager.OnEnterKey();
    ASSERT_TRUE(sequence.ItemAt<FeatureSequenceParameterItem>(0).IsFinished());
    manager.OnBackspace();
    EXPECT_EQ(Held(sequence.GetCurrentItem(0)), std::vector<RecordId>{a});
    EXPECT_FALSE(sequence.ItemAt<FeatureSequenceParameterItem>(0).IsFinished()) << "open again";
    EXPECT_FALSE(Selected(b));
    // With the step refusing, Backspace must leave a in place; once the step accepts again the
    // same key removes it.
    sequence.result = kExecuteRejected;
    manager.OnBackspace();
    EXPECT_EQ(Held(sequence.GetCurrentItem(0)), std::vector<RecordId>{a}) << "refused";
    sequence.result = kExecuteMoreInput;
    manager.OnBackspace();
    EXPECT_TRUE(sequence.GetCurrentItem(0)->IsEmpty());
    manager.CancelAllCommands();

    // A sequence list loses the last pick of its last sequence; an emptied
    // sequence goes with it.
    PickCommand& list = Start({{kItemFeatureSequenceList}});
    const auto& item = list.ItemAt<FeatureSequenceListParameterItem>(0);
    Click(15, 15);
    // Enter closes the first sequence, so b and c go into a second one: {a}, {b, c}.
    manager.OnEnterKey();
    Click(35, 15);
    Click(55, 15);
    ASSERT_EQ(item.GetSequenceCount(), 2);
    manager.OnBackspace();
    EXPECT_EQ(Held(&item), (std::vector<RecordId>{a, b}));
    EXPECT_FALSE(item.IsLastSequenceFinished());
    EXPECT_FALSE(Selected(c));
    // Removes b, which leaves the second sequence without picks; it disappears and the count drops
    // from 2 to 1.
    manager.OnBackspace();
    EXPECT_EQ(item.GetSequenceCount(), 1);
    EXPECT_TRUE(item.IsLastSequenceFinished()) << "the first sequence stays closed";
    // The remaining sequence is closed, yet its only pick can still be taken back, and with it the
    // whole list becomes empty.
    manager.OnBackspace();
    EXPECT_TRUE(item.IsEmpty());
}

// While a marquee is open, Backspace works on its corners and not on the group's picks: 3 corners,
// then 2, then 1, and the last removal ends the marquee.
TEST_F(PickTest, BackspaceTakesBackAPointOfAFeatureGroupsPolygonMarquee) {
    CommandManager::InputOptions options;
    options.selectionShapeMode = 2;  // polygon
    manager.SetInputOptions(options);
    Start({{kItemFeatureGroup}});
    Click(5, 5);
    Click(45, 5);
    Click(45, 25);
    ASSERT_EQ(manager.GetMarqueePoints().Length(), 3) << "a polygon grows click by click";
    manager.OnBackspace();
    EXPECT_EQ(manager.GetMarqueePoints().Length(), 2);
    manager.OnBackspace();
    manager.OnBackspace();
    EXPECT_FALSE(manager.IsMarqueeActive()) << "the last point ends it";
}

// The length row is current while the group is the one waiting for input in the view. Corners,
// Backspace, Enter and a double click must all reach the group's marquee and leave the length row
// alone.
TEST_F(PickTest, APolygonMarqueeOfTheWaitingGroupFinishesWhileAnotherRowIsCurrent) {
    CommandManager::InputOptions options;
    options.selectionShapeMode = 2;  // polygon
    manager.SetInputOptions(options);
    const auto polygonAroundB = [&] {
        // The first entry names std::pair so that the type of the whole list can be deduced; the
        // bare braces after it are then converted to that type.
        for (const auto& [x, y] : {std::pair{25.0, 5.0}, {45.0, 5.0}, {45.0, 25.0}, {25.0, 25.0}}) {
            Click(x, y);
        }
    };
    // Enter, a double click and Backspace, each with the length row current.
    for (const char* finish : {"enter", "double click"}) {
        SCOPED_TRACE(finish);
        PickCommand& command = Start({{kItemLength}, {kItemFeatureGroup}});
        manager.SetCurrentParameter(nullptr, 0);
        ASSERT_EQ(command.GetViewInputParameter(), 1);
        polygonAroundB();
        ASSERT_EQ(manager.GetMarqueePoints().Length(), 4);
        manager.OnBackspace();
        EXPECT_EQ(manager.GetMarqueePoints().Length(), 3) << "Backspace takes back a corner";
        // Puts back the corner Backspace has just removed, so the polygon again has its four
        // corners around b when it is finished.
        Click(25, 25);
        if (std::string(finish) == "enter") {
            manager.OnEnterKey();
        } else {
            const QPointF client = view.ConvertPointWorldToClient(TqGePnt2d(25, 25));
            // Sent on top of the single click above at the same place; it has to finish the
            // polygon, not add a fifth corner.
            manager.OnLButtonDblClk(CommandManager::kLeftButton, client.toPoint());
        }
        EXPECT_FALSE(manager.IsMarqueeActive());
        EXPECT_EQ(Held(command.GetCurrentItem(1)), std::vector<RecordId>{b});
        EXPECT_TRUE(Selected(b));
        // Finishing the marquee fills row 1 but does not make it current, so typing can go on in
        // the length row.
        EXPECT_EQ(command.GetCurrentParameter(), 0) << "the length row stays current";
        EXPECT_TRUE(command.GetCurrentItem(0)->IsEmpty());
        manager.CancelAllCommands();
    }
}

// Unselecting alone is not enough for the screen: ending the command must also send out a
// selection redraw.
TEST_F(PickTest, EndingACommandTakesItsPicksOffTheScreen) {
    // The views repaint the selection on this record.
    struct Listener {
        CommandManager* manager;
        int selectionRedraws;
    } listener{&manager, 0};
    document.SetNotifyFunction(
        [](NotifyInfoBase* info, void* context) {
            // The lambda captures nothing; the counter and the manager reach it through the
            // context pointer, which is why both sit in one struct.
            auto* self = static_cast<Listener*>(context);
            self->selectionRedraws +=
                info->IsKind(NotifyKind::kRedraw, NotifySubKind::kRedrawSelection) ? 1 : 0;
            // Hands each record on to the manager after counting it, so the manager and its
            // command go on hearing about the document while the test listens in.
            self->manager->OnDocumentNotify(info);
            return 1;
        },
        &listener);
    Start({{kItemFeatureGroup}, {kItemLength}});
    Click(15, 15);
    ASSERT_TRUE(Selected(a));
    // The click has already selected a, so the count starts afresh here and covers nothing but the
    // end of the command.
    listener.selectionRedraws = 0;
    ASSERT_EQ(manager.EndCommand(nullptr, true), 1);
    EXPECT_FALSE(Selected(a));
    EXPECT_GE(listener.selectionRedraws, 1);
}

// A fresh start puts the view mode back to 0, while a nested start keeps whatever mode is set.
TEST_F(PickTest, ACommandStartEndsAZoomOrPanSoItsClicksReachTheCommand) {
    manager.SetViewCommandMode(2);
    Start({{kItemFeature}});
    EXPECT_EQ(manager.GetViewCommandMode(), 0);
    manager.SetViewCommandMode(9);
    Add("T.Nested", 1);
    ASSERT_TRUE(manager.StartNestedCommand(QStringLiteral("T.Nested")));
    EXPECT_EQ(manager.GetViewCommandMode(), 9) << "a nested start leaves it running";
}

// A command that resumes after a nested one checks its picks. With none deleted it leaves its list
// and the screen alone; with one deleted it drops that pick but keeps the sequences and their
// finished state.
TEST_F(PickTest, AResumedCommandRewritesItsSequenceListOnlyWhenAPickWasDeleted) {
    PickCommand& command = Start({{kItemFeatureSequenceList}});
    const auto& item = command.ItemAt<FeatureSequenceListParameterItem>(0);
    Add("T.Nested", 1);
    Click(15, 15);
    manager.OnEnterKey();
    Click(35, 15);
    Click(55, 15);
    // Starts the nested command, deletes a feature during it if one is given, and ends it so that
    // the outer command resumes.
    const auto nestAndEnd = [&](RecordId deleted) {
        // An assertion that fails here leaves the lambda, not the test; the checks after the call
        // still run.
        ASSERT_TRUE(manager.StartNestedCommand(QStringLiteral("T.Nested")));
        if (deleted != kNoRecord) {
            document.BeginUndoOperation();
            document.DeleteFeature(deleted);
            document.EndUndoOperation();
        }
        // Cleared after the deletion, so that only redraws caused by the end of the nested command
        // and the resuming are counted.
        command.contentRedraws = 0;
        manager.EndCommand(nullptr, true);
    };

    nestAndEnd(kNoRecord);
    EXPECT_EQ(Held(&item), (std::vector<RecordId>{a, b, c}));
    EXPECT_FALSE(item.IsLastSequenceFinished()) << "the open sequence stays open";
    // No redraw of the content shows that the untouched list was not written again.
    EXPECT_EQ(command.contentRedraws, 0);

    // The first Enter closes the sequence {b, c}, the second finishes the whole list.
    manager.OnEnterKey();
    manager.OnEnterKey();
    ASSERT_TRUE(item.IsFinished());
    // Deleting c shortens the second sequence to {b}: still two sequences, both closed, and the
    // list still finished.
    nestAndEnd(c);
    EXPECT_EQ(Held(&item), (std::vector<RecordId>{a, b}));
    EXPECT_EQ(item.GetSequenceCount(), 2);
    EXPECT_TRUE(item.IsLastSequenceFinished());
    EXPECT_TRUE(item.IsFinished()) << "the list keeps its finished flag";
    EXPECT_EQ(command.contentRedraws, 1);
}

// A click on the point stored last adds nothing and finishes the sequence instead. The second half
// shows that a refused point leaves no trace.
TEST_F(PickTest, ASecondClickOnTheSameSpotEndsAPointSequence) {
    PickCommand& command = Start({{kItemPointArray}});
    const auto& points = command.ItemAt<PointArrayParameterItem>(0);
    Click(70, 50);
    Click(90, 50);
    TqGePnt2d last;
    ASSERT_TRUE(points.GetLastPoint(last));
    // Compared with the stored point and not with (90,50), since a click goes through whole pixels
    // and may arrive slightly off.
    EXPECT_TRUE(manager.GetLastInputPoint().IsEqual(last, 1e-9)) << "a paper's points are world";
    Click(90, 50);
    EXPECT_EQ(points.GetPointCount(), 2) << "not stored twice";
    EXPECT_TRUE(points.IsFinished());
    // Two runs for the two points and one for the click that finished the sequence.
    EXPECT_EQ(command.steps.size(), 3u);

    // A refused point changes neither the sequence nor the last input point.
    manager.CancelAllCommands();
    PickCommand& refusing = Start({{kItemPointArray}});
    refusing.result = kExecuteRejected;
    // As polar input (10, 90) means distance 10 at 90 degrees. The step refuses it, so the call
    // answers 0.
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(10, 90), false, true, true), 0);
    EXPECT_TRUE(refusing.GetCurrentItem(0)->IsEmpty());
    EXPECT_TRUE(manager.GetLastInputPoint().IsEqual(last, 1e-9));
    // Polar and relative: 10 up from the last input point.
    refusing.result = kExecuteMoreInput;
    EXPECT_EQ(manager.AddPointArrayPoint(0, TqGePnt2d(10, 90), false, true, true), 1);
    TqGePnt2d typed;
    refusing.ItemAt<PointArrayParameterItem>(0).GetLastPoint(typed);
    // Measured from the last input point of the cancelled command, near (90,50), which the refusal
    // did not move: x stays and y grows by 10.
    EXPECT_TRUE(typed.IsEqual(TqGePnt2d(last.X(), last.Y() + 10), 1e-9));
}

// The last input point is kept in the document and not in the manager, so switching documents
// switches the start of relative points with it.
TEST_F(PickTest, EachDocumentKeepsItsOwnLastInputPoint) {
    Start({{kItemPoint}});
    ASSERT_EQ(manager.SetParameterText(0, QStringLiteral("10,20"), false), 1);
    EXPECT_EQ(document.GetLastInputPoint(), TqGePnt2d(10, 20));

    Draw2dDocument other;
    other.SetLastInputPoint(TqGePnt2d(-5, -5));
    manager.SetDocument(&other);
    TqGePnt2d relative(1, 1);
    // Converts in place, so the variable has to be set to (1,1) again before each call. Here
    // (-5,-5) + (1,1) gives (-4,-4).
    manager.ConvertTypedPoint(relative, true, false);
    EXPECT_EQ(relative, TqGePnt2d(-4, -4));
    manager.SetDocument(nullptr);
    relative = TqGePnt2d(1, 1);
    manager.ConvertTypedPoint(relative, true, false);
    EXPECT_EQ(relative, TqGePnt2d(1, 1)) << "no document: from the origin";

    manager.SetDocument(&document);
    manager.SetView(&view);
    relative = TqGePnt2d(1, 1);
    manager.ConvertTypedPoint(relative, true, false);
    // (10,20) from the text typed at the start plus (1,1), untouched by the work with the other
    // document.
    EXPECT_TRUE(relative.IsEqual(TqGePnt2d(11, 21), 1e-9)) << "back where this document was";
}

// One row per item type, or two where the same type is set up differently. Each text is sent to a
// row, and the row is compared with an item built by hand.
TEST_F(PickTest, TypedTextGoesIntoTheItemByItsType) {
    PickCommand& command = Start({{kItemDouble},
                                  {kItemDouble},
                                  {kItemLength},
                                  {kItemAngle},
                                  {kItemInteger},
                                  {kItemScale},
                                  {kItemPoint},
                                  {kItemPointArray},
                                  {kItemMulti},
                                  {kItemMulti},
                                  {kItemText},
                                  {kItemList}});
    // Row 0 gets a feet and inches format of its own, while row 1 keeps the default; the same text
    // 5' is therefore read as 60 in the one and refused in the other.
    command.ItemAt<DoubleParameterItem>(0).SetLengthFormat(kLengthUnitFeetInchFraction);
    command.ItemAt<MultiParameterItem>(8).SetAcceptedKinds(kMultiAcceptPoint | kMultiAcceptLength);
    command.ItemAt<MultiParameterItem>(9).SetAcceptedKinds(kMultiAcceptNumber | kMultiAcceptAngle);

    // The static cast limits this to types that derive from DoubleParameterItem; it is used for
    // the number, length and angle items.
    const auto number = [](int type, double value) {
        auto item = ParameterItemBase::CreateItem(type);
        static_cast<DoubleParameterItem&>(*item).SetValue(value);
        return std::shared_ptr<ParameterItemBase>(std::move(item));
    };
    const auto integer = std::make_shared<IntegerParameterItem>();
    integer->SetValue(7);
    const auto scale = std::make_shared<ScaleParameterItem>();
    scale->SetValue(2, 3);
    const auto point = std::make_shared<PointParameterItem>();
    point->SetValue(TqGePnt2d(4, 5));
    const auto sequence = std::make_shared<PointArrayParameterItem>();
    sequence->AddPoint(TqGePnt2d(4, 5));
    const auto multiPoint = std::make_shared<MultiParameterItem>();
    // Gives the expected items the same accepted kinds as rows 8 and 9, so that they can differ
    // from the rows in their value alone.
    multiPoint->SetAcceptedKinds(kMultiAcceptPoint | kMultiAcceptLength);
    multiPoint->SetPoint(*point);
    const auto multiLength = std::make_shared<MultiParameterItem>();
    multiLength->SetAcceptedKinds(kMultiAcceptPoint | kMultiAcceptLength);
    DoubleParameterItem eight;
    eight.SetValue(8);
    multiLength->SetLength(eight);
    const auto multiNumber = std::make_shared<MultiParameterItem>();
    multiNumber->SetAcceptedKinds(kMultiAcceptNumber | kMultiAcceptAngle);
    multiNumber->SetNumber(eight);

    struct Case {
        int index;
        const char* text;
        int result;
        std::shared_ptr<ParameterItemBase> value;  // null: still empty
    };
    const Case cases[] = {
        {0, "5'", 1, number(kItemDouble, 60)},  // the item's own feet and inches
        {1, "5'", 0, nullptr},                  // a plain number item does not read them
        {1, "6", 1, number(kItemDouble, 6)},
        {2, "abc", 0, nullptr},
        {2, "12.5", 1, number(kItemLength, 12.5)},
        {3, "30", 1, number(kItemAngle, 30)},
        {4, "7.5", 0, nullptr},
        {4, "7", 1, integer},
        {5, "2,3", 1, scale},
        {6, "4,5", 1, point},
        {7, "4,5", 1, sequence},
        {8, "8", 1, multiLength},
        {8, "4,5", 1, multiPoint},
        {9, "8", 1, multiNumber},  // a number before an angle
        {10, "text", 0, nullptr},
        {11, "a", 0, nullptr},
    };
    // The order of the entries matters, because rows keep their values between them. A refused
    // text expects an empty row and so has to come before an accepted one for the same row, as 5'
    // before 6 in row 1.
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.index) + " " + entry.text);
        EXPECT_EQ(manager.SetParameterText(entry.index, QString::fromLatin1(entry.text), false),
                  entry.result);
        const ParameterItemBase* current = command.GetCurrentItem(entry.index);
        if (entry.value == nullptr) {
            EXPECT_TRUE(current->IsEmpty());
        } else {
            // Compares the whole item and not just a number, so for the multi rows the kind counts
            // too: 8 must arrive as a length in row 8 and as a number in row 9.
            EXPECT_TRUE(current->IsEqual(*entry.value));
        }
    }
    // An empty text clears the row.
    EXPECT_EQ(manager.SetParameterText(2, QString(), false), 1);
    EXPECT_TRUE(command.GetCurrentItem(2)->IsEmpty());

    // Feet and inches the item's own format does not read are tried in the
    // program's format.
    command.ItemAt<DoubleParameterItem>(1).SetLengthFormat(kLengthUnitDecimal);
    // Switches the program's format by way of the document and then syncs it. Row 1 itself stays
    // decimal, so 1' can be read only by the second try, as 12 inches.
    document.SetLengthUnitFormatType(kLengthUnitFeetInchFraction);
    SyncUnitFormatsFromDocument(&document);
    EXPECT_EQ(manager.SetParameterText(1, QStringLiteral("1'"), false), 1);
    EXPECT_TRUE(command.GetCurrentItem(1)->IsEqual(*number(kItemDouble, 12)));
    // Sets decimal units and syncs once more, so that feet and inches do not stay in force past
    // this test.
    document.SetLengthUnitFormatType(kLengthUnitDecimal);
    SyncUnitFormatsFromDocument(&document);
}

TEST_F(PickTest, AComponentItemTakesItsDefinitionFromTheComponentDocument) {
    PickCommand& command = Start({{kItemDrawComponent}});
    const auto& item = command.ItemAt<DrawComponentParameterItem>(0);
    // The id is accepted although nothing was added to the definition table here; the item keeps
    // the id together with the table it belongs to.
    EXPECT_EQ(manager.SetDrawComponentParameter(0, 3), 1);
    int id = -1;
    EXPECT_TRUE(item.GetDefineId(id));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(item.GetDefineTable(), document.GetComponentDefineTable());
    // A negative id empties the item and still counts as a success.
    EXPECT_EQ(manager.SetDrawComponentParameter(0, -1), 1);
    EXPECT_TRUE(item.IsEmpty());

    Draw2dDocument library;
    // With the active document's components switched off, the definitions come from the library
    // document, so the same call now yields the library's table.
    manager.SetUseActiveDocumentComponents(false);
    manager.SetComponentDocument(&library);
    EXPECT_EQ(manager.SetDrawComponentParameter(0, 4), 1);
    EXPECT_EQ(item.GetDefineTable(), library.GetComponentDefineTable());
    manager.SetUseActiveDocumentComponents(true);
    // The command has one parameter, so index 1 is outside its range and throws instead of
    // answering 0.
    EXPECT_THROW(manager.SetDrawComponentParameter(1, 4), std::out_of_range);
}

// The user origin moves what is typed absolutely, in the command's rows and
// in its modifier's alike; a relative point starts from the last input point
// as it is, for every kind of point item.
TEST_F(PickTest, TypedPointsFollowTheUserOriginInEveryRowButRelativeOnesDoNot) {
    ModifierRowBar bar;
    manager.SetCommandBar(&bar);
    // Absolute input is shifted by (100,50) from here on: 0,0 is stored as (100,50) and 3,4 as
    // (103,54).
    document.ChangeDrawingFeature(paper)->SetUserOrigin(TqGePnt2d(100, 50));
    PickCommand& command = Start({{kItemPoint}, {kItemPointArray}, {kItemMulti}});
    command.ItemAt<MultiParameterItem>(2).SetAcceptedKinds(kMultiAcceptPoint);
    const auto pointOf = [&](int index) {
        return itemtest::PointOf(*command.GetCurrentItem(index));
    };
    struct Case {
        int index;
        const char* text;
        TqGePnt2d local;
    };
    const Case cases[] = {
        {0, "0,0", {100, 50}},  {1, "@1,1", {101, 51}},
        {1, "@2,0", {103, 51}},  // each array point is the next start
        {2, "@2,0", {105, 51}}, {2, "3,4", {103, 54}},
    };
    for (const Case& entry : cases) {
        // A relative point adds to a last input point that already contains the origin, so the
        // origin must not be added again: (100,50) + (1,1) is (101,51), and two more in x give
        // (103,51).
        ASSERT_EQ(manager.SetParameterText(entry.index, QString::fromLatin1(entry.text), false), 1)
            << entry.text;
        EXPECT_TRUE(pointOf(entry.index).IsEqual(entry.local, 1e-9)) << entry.text;
    }

    // A middle point typed into the modifier's rows: an absolute one from
    // the origin, shown from it; a relative one from the last input point.
    manager.StartParameterModifier(0, kModifierMiddlePointOf2Point);
    ASSERT_EQ(manager.SetModifierParameterText(0, QStringLiteral("10,20"), true), 1);
    TqGePnt2d first;
    static_cast<const PointParameterItem*>(command.GetModifierItem(0))->GetValue(first);
    EXPECT_TRUE(first.IsEqual(TqGePnt2d(110, 70), 1e-9));
    // The stored point is (110,70), and the row shows it less the origin (100,50), which gives
    // back the typed 10,20.
    EXPECT_TRUE(bar.shown.IsEqual(TqGePnt2d(10, 20), 1e-9)) << "the row shows it as typed";
    // Starts from (103,51), the second array point: neither the points of the multi row nor the
    // modifier's first point have moved the last input point. So @1,0 gives (104,51).
    ASSERT_EQ(manager.SetModifierParameterText(1, QStringLiteral("@1,0"), true), 1);
    // The second point completes the modifier, and the middle goes into row 0: x is (110 + 104) /
    // 2 = 107 and y is (70 + 51) / 2 = 60.5.
    EXPECT_TRUE(pointOf(0).IsEqual(TqGePnt2d(107, 60.5), 1e-9))
        << "between (110, 70) and (104, 51)";
    // The bar is a local variable and the manager belongs to the fixture, so the manager must let
    // go of it before the test body ends.
    manager.SetCommandBar(nullptr);
}

}  // namespace
}  // namespace managertest
