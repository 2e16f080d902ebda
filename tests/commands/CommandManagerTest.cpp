/*
 * Drives the command manager through its public calls and simulated input and checks which command
 * is active afterwards, which values its parameters hold and what the frame and the document were
 * told. Scripted commands count their suspends, resumes and steps, and a replaceable step function
 * lets a test choose the result the manager has to react to. The later tests run the real line
 * command, then a small command with a feature list. Tests keep references to registered commands
 * and read their counters after the run has ended, so those objects must outlive their runs.
 */
#include "commands/framework/AngleParameterItem.h"
#include "tests/commands/ManagerFixture.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/shape/Line2dCommand.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"
#include "core/vivoru/view/OverlayList.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace QK2Command;

using namespace managertest;

// The three refused starts use an empty identifier, one that differs from a registered one only in
// its letter case, and an unknown id.
TEST_F(ManagerTest, OnlyRegisteredIdentifiersStartAndOnlyWithADocument) {
    EXPECT_FALSE(manager.StartCommand(QString()));
    EXPECT_FALSE(manager.StartCommand(QStringLiteral("talwick.shape.line")));
    EXPECT_FALSE(manager.StartCommandById(1));
    EXPECT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Shape.Line")));
    EXPECT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("Talwick.Shape.Line"));
    EXPECT_EQ(frame.prompts.back(), CommandNotifyTarget::kIdleMessageId);

    // A manager of its own that is never given a document. Command 33412 is the line command the
    // fixture's manager can start, so the refusal comes from the missing document and not from the
    // id.
    CommandManager unbound;
    EXPECT_FALSE(unbound.StartCommandById(33412)) << "the line command needs a document";
    EXPECT_EQ(unbound.GetRunningCommandCount(), 0);
    // Ending a manager that never ran a command must work too.
    unbound.Terminate();
}

// Commands form a stack: a nested start suspends the one below, and ending the top resumes it. A
// top-level start instead empties the stack, without resuming the commands it removes.
TEST_F(ManagerTest, NestedCommandsSuspendAndResumeAndATopLevelStartEndsThemAll) {
    ScriptCommand& base = Add("T.Base", 2);
    Add("T.Nested", 1);
    Add("T.Other", 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Base")));
    ASSERT_TRUE(manager.StartNestedCommand(QStringLiteral("T.Nested")));
    EXPECT_EQ(base.suspends, 1);
    EXPECT_EQ(manager.GetRunningCommandCount(), 2);
    // A null command stands for the active one. The result is 1 when a command was ended and 0
    // when there was none, as the last line of this test shows.
    EXPECT_EQ(manager.EndCommand(nullptr, true), 1);
    EXPECT_EQ(base.resumes, 1);
    EXPECT_EQ(manager.GetActiveCommand(), &base);

    // A nested command that refuses to start gives the base back.
    Add("T.Refusing", 1).beginAnswer = false;
    EXPECT_FALSE(manager.StartNestedCommand(QStringLiteral("T.Refusing")));
    EXPECT_EQ(base.resumes, 2);
    EXPECT_EQ(manager.GetActiveCommand(), &base);

    ASSERT_TRUE(manager.StartNestedCommand(QStringLiteral("T.Nested")));
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Other")));
    // Base and nested command are both gone, which leaves only the new one. Had the nested command
    // been ended in the ordinary way, the base would have been resumed a third time.
    EXPECT_EQ(manager.GetRunningCommandCount(), 1);
    EXPECT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("T.Other"));
    EXPECT_EQ(base.resumes, 2) << "a top-level start resumes nothing";
    EXPECT_EQ(manager.EndCommand(nullptr, true), 1);
    EXPECT_EQ(manager.EndCommand(nullptr, true), 0) << "nothing runs";
}

// Each filled parameter runs a step, and the step's result tells the manager how to go on. The
// sections build on each other: the values left by one are the starting point of the next.
TEST_F(ManagerTest, StepResultsDecideWhatHappensAfterEachInput) {
    ScriptCommand& command = Add("T.Steps", 2);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Steps")));
    EXPECT_EQ(command.GetViewInputParameter(), 0);
    Click(10, 10);
    EXPECT_FALSE(command.IsParameterEmpty(0));
    EXPECT_EQ(command.GetCurrentParameter(), 1) << "more input: the next empty one";
    Click(20, 20);
    // Done: the values are cleared and the command repeats from the start.
    EXPECT_EQ(command.afterExecutes, 1);
    EXPECT_TRUE(command.IsParameterEmpty(0));
    EXPECT_TRUE(command.IsParameterEmpty(1));
    EXPECT_EQ(command.GetCurrentParameter(), 0);
    EXPECT_EQ(manager.GetActiveCommand(), &command);

    // Rejected: the item gets its old value back and nothing else happens.
    command.onExecute = [](ScriptCommand& self, int index) {
        return index == 1 ? kExecuteRejected
                          : (self.IsInputComplete() ? kExecuteDone : kExecuteMoreInput);
    };
    Click(10, 10);
    // Sets parameter 1 through the manager and not by a click, so that the refusal can be read
    // from the return value 0. The old value was empty, so empty is what comes back, while
    // parameter 0 keeps its point.
    EXPECT_EQ(manager.SetPointParameter(
                  1,
                  [] {
                      PointParameterItem p;
                      p.SetId(1);
                      p.SetValue(TqGePnt2d(5, 5));
                      return p;
                  }(),
                  true),
              0);
    EXPECT_TRUE(command.IsParameterEmpty(1));
    EXPECT_FALSE(command.IsParameterEmpty(0));

    // Done and start over: cleared, still running; the end mode ends it
    // after a done step.
    command.onExecute = [](ScriptCommand&, int index) {
        return index == 1 ? kExecuteDoneRestart : kExecuteMoreInput;
    };
    // One click is enough: parameter 0 still holds its point from before the rejected step, so
    // this one fills parameter 1 and leads to kExecuteDoneRestart.
    Click(30, 30);
    EXPECT_TRUE(command.IsParameterEmpty(0));
    EXPECT_EQ(manager.GetActiveCommand(), &command);
    // Without a step function the command answers as at the start of the test: more input after
    // the first point, done after the second. Only the end mode now differs, so it is what ends
    // the command.
    command.onExecute = nullptr;
    command.SetEndMode(kEndModeEnd);
    Click(10, 10);
    Click(20, 20);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);

    // End: the command ends at once.
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Steps")));
    // The step answers with kExecuteEnd after the first click, while parameter 1 is still empty,
    // so the command ends without waiting for complete input.
    command.onExecute = [](ScriptCommand&, int) { return kExecuteEnd; };
    Click(10, 10);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
}

// With no parameters there is no input to wait for, so the step runs during the start itself. A
// command that stayed active afterwards would never receive anything to move it on.
TEST_F(ManagerTest, ACommandWithoutParametersRunsAtOnceAndNeverStaysBehind) {
    ScriptCommand& once = Add("T.Once", 0);
    once.onExecute = [](ScriptCommand&, int) { return kExecuteDoneRestart; };
    // The start counts as successful although the command is already over when the call returns.
    // kExecuteDoneRestart, which keeps a command with parameters running, does not do so here.
    EXPECT_TRUE(manager.StartCommand(QStringLiteral("T.Once")));
    EXPECT_EQ(once.executes, 1);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    // A refused step of such a command does not leave it on the stack above
    // the one it interrupted.
    ScriptCommand& base = Add("T.Base", 1);
    once.onExecute = [](ScriptCommand&, int) { return kExecuteRejected; };
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Base")));
    // The return value is left unchecked on purpose of the test's scope: what counts is that the
    // base is active again and was resumed once.
    manager.StartNestedCommand(QStringLiteral("T.Once"));
    EXPECT_EQ(manager.GetActiveCommand(), &base);
    EXPECT_EQ(base.resumes, 1);
}

// The step ends its own command and then still returns kExecuteDone. The manager has to notice
// that the command is gone before it acts on that result, or it would call the hook for a finished
// step and repeat a command that no longer runs.
TEST_F(ManagerTest, ACommandThatEndsItselfInsideItsStepIsNotTouchedAgain) {
    ScriptCommand& command = Add("T.Self", 1);
    command.onExecute = [this](ScriptCommand& self, int) {
        manager.EndCommand(&self, false);
        return kExecuteDone;
    };
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Self")));
    Click(10, 10);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(command.afterExecutes, 0);
}

TEST_F(ManagerTest, ThePreselectionCanCompleteTheInputAtTheStart) {
    const RecordId line = AddLine(0, 0, 50, 0);
    const RecordId self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
    SelectionManager& selection = *document.GetSelectionManager();
    // Has no point parameters but does take a feature, so one selected line is the whole input.
    ScriptCommand& command = Add("T.Pick", 0, true);
    for (const int endMode : {kEndModeEndAfterPreselection, kEndModeRepeat}) {
        command.SetEndMode(endMode);
        // The same command object serves both passes, so its counter has to go back to zero.
        command.executes = 0;
        // The selection has to be made before the start, because the start is when it is taken
        // over as input. The point (20, 0) lies on the line from (0, 0) to (50, 0).
        selection.SelectFeatures({FeatureLayout(line, self)}, 4, TqArrayOfGePnt2d{{20, 0}}, 1, 1);
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Pick")));
        EXPECT_EQ(command.executes, 1) << "complete from the selection: run at once";
        EXPECT_TRUE(command.IsFromPreselection());
        EXPECT_EQ(manager.GetActiveCommand() == nullptr, endMode == kEndModeEndAfterPreselection);
        // In repeat mode the command is still running here and would be carried into whatever
        // follows.
        manager.CancelAllCommands();
    }
}

TEST_F(ManagerTest, ResumingDropsPicksOfDeletedFeaturesFirst) {
    const RecordId line = AddLine(0, 0, 50, 0);
    const RecordId self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
    ScriptCommand& base = Add("T.Base", 1, true);
    Add("T.Nested", 1);
    // Always asks for more input, so no step clears the values and the picks stay in place for the
    // checks.
    base.onExecute = [](ScriptCommand&, int) { return kExecuteMoreInput; };
    document.GetSelectionManager()->SelectFeatures({FeatureLayout(line, self)}, 4,
                                                   TqArrayOfGePnt2d{{20, 0}}, 1, 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Base")));
    ASSERT_FALSE(base.FindItemById(50)->IsEmpty());
    ASSERT_TRUE(manager.StartNestedCommand(QStringLiteral("T.Nested")));
    document.BeginUndoOperation();
    // The line is deleted while the base is suspended, so the base still holds a pick of a feature
    // that no longer exists.
    document.DeleteFeature(line);
    document.EndUndoOperation();
    manager.EndCommand(nullptr, true);
    EXPECT_EQ(base.resumes, 1);
    // The flag is recorded inside the resume call. Looking at the item only afterwards could not
    // tell whether it was cleared before or after the command was resumed.
    EXPECT_TRUE(base.featureEmptyAtResume) << "cleared before the command resumes";

    // With every input still there the resumed command runs its step.
    Click(10, 10);
    // Read after the click, because the click runs a step of its own. Setting the feature below
    // goes straight to the item, so the one further step counted has to come from the resume.
    const int before = base.executes;
    const RecordId other = AddLine(0, 10, 50, 10);
    static_cast<FeatureParameterItem*>(base.FindItemById(50))
        ->SetFeature(FeatureLayout(other, self), TqGePnt2d(1, 10));
    ASSERT_TRUE(manager.StartNestedCommand(QStringLiteral("T.Nested")));
    manager.EndCommand(nullptr, true);
    EXPECT_EQ(base.executes, before + 1);
}

TEST_F(ManagerTest, BindingAnotherDocumentCancelsAndTellsTheFrame) {
    Add("T.Base", 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Base")));
    // Returns 0 when the document is already bound and 1 when it really changes. The running
    // command survives the first call and is cancelled by the second.
    EXPECT_EQ(manager.SetDocument(&document), 0);
    EXPECT_TRUE(frame.switches.empty()) << "the same document: nothing";
    EXPECT_EQ(manager.SetDocument(nullptr), 1);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    ASSERT_EQ(frame.switches.size(), 1u);
    EXPECT_EQ(frame.switches[0], std::make_pair(1, 1));
    EXPECT_EQ(frame.switchedTo[0], nullptr);
}

TEST_F(ManagerTest, EnterMovesOnEscShowsTheCommandBarAndNeverEndsTheCommand) {
    EXPECT_EQ(manager.OnEnterKey(), 0) << "no command";
    // With no command Esc drops the selection first, then shows the bar.
    const RecordId line = AddLine(0, 0, 10, 0);
    document.GetSelectionManager()->SelectFeature(
        FeatureLayout(line, document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID()), 1);
    manager.OnEscape();
    EXPECT_EQ(document.GetSelectionManager()->IsSelectionEmpty(), 1);
    EXPECT_EQ(frame.commandBarShown, 0);
    manager.OnEscape();
    EXPECT_EQ(frame.commandBarShown, 1);
    frame.commandBarShown = 0;
    ScriptCommand& command = Add("T.Keys", 3);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.Keys")));
    EXPECT_EQ(command.GetCurrentParameter(), 0);
    // The Return key takes the same way as OnEnterKey and moves from parameter 0 to 1. The next
    // OnEnterKey reaches 2, the last of three, where a further one still returns 1 but stays put.
    EXPECT_EQ(manager.OnKeyDown(Qt::Key_Return, 1, 0), 1);
    EXPECT_EQ(command.GetCurrentParameter(), 1);
    manager.OnEnterKey();
    EXPECT_EQ(manager.OnEnterKey(), 1) << "on the last parameter: nothing";
    EXPECT_EQ(command.GetCurrentParameter(), 2);
    manager.OnKeyDown(Qt::Key_Escape, 1, 0);
    EXPECT_EQ(manager.GetActiveCommand(), &command);
    EXPECT_EQ(frame.commandBarShown, 1);
    // Backspace must leave the command running as well.
    manager.OnKeyDown(Qt::Key_Backspace, 1, 0);
    EXPECT_EQ(manager.GetActiveCommand(), &command);
}

TEST_F(ManagerTest, TheLineCommandDrawsLinesWithTheCurrentAttributesAndRepeats) {
    // Three different numbers, so attributes copied into the wrong field would show.
    document.SetCurrentColorNo(3);
    document.SetCurrentLineTypeNo(2);
    document.SetCurrentLineWidthNo(4);
    ASSERT_TRUE(manager.StartCommandById(33412));
    // The manager knows only the base class. The cast proves that id 33412 started the line
    // command, and the pointer later shows that the same object is still active.
    auto* command = dynamic_cast<Line2dCommand*>(manager.GetActiveCommand());
    ASSERT_NE(command, nullptr);
    Click(10, 10);
    EXPECT_TRUE(Lines().empty());
    // The rubber band follows the cursor.
    Move(30, 20);
    // The band is drawn into overlay 1 after the first point is set; the document itself gets no
    // line until the second click.
    EXPECT_GT(view.GetOverlay(1).GetCount(), 0);
    Click(30, 20);
    ASSERT_EQ(Lines().size(), 1u);
    const Line2dFeature& line = *Lines()[0];
    // Cursor positions are whole pixels, so the points can differ slightly from the coordinates
    // asked for.
    EXPECT_NEAR(line.GetStartPoint().Distance(TqGePnt2d(10, 10)), 0.0, 0.5);
    EXPECT_NEAR(line.GetEndPoint().Distance(TqGePnt2d(30, 20)), 0.0, 0.5);
    EXPECT_EQ(line.GetColorNo(), 3);
    EXPECT_EQ(line.GetLineTypeNo(), 2);
    EXPECT_EQ(line.GetLineWidthNo(), 4);
    EXPECT_EQ(line.GetLayerID(), layer);
    EXPECT_EQ(manager.GetActiveCommand(), command) << "it repeats";
    EXPECT_EQ(command->GetCurrentParameter(), 0);

    // Undo on top of the running command takes the line back in one step,
    // and the line command goes on.
    ASSERT_TRUE(manager.StartNestedCommandById(57643));
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(manager.GetActiveCommand(), command);
    ASSERT_TRUE(manager.StartNestedCommandById(57644));
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(ManagerTest, TheLineCommandsTypedLengthAndAngleChooseTheCreator) {
    ASSERT_TRUE(manager.StartCommandById(33412));
    // The reference stays usable throughout because the line command repeats after each line and
    // is not replaced.
    CommandBase& command = *manager.GetActiveCommand();
    struct Case {
        const char* name;
        double length;  // < 0: not typed
        double angle;   // NaN: not typed
        TqGePnt2d end;  // where the line must end
    };
    const double nan = std::nan("");
    // Each case clicks (10, 0) and then (40, 10). The distance between them is the root of 1000,
    // about 31.623, so a length of 10 ends at 10 + 300 / 31.623 = 19.487 and 100 / 31.623 = 3.162.
    // At 90 degrees the line stands on x = 10, where the foot of (40, 10) is (10, 10). With length
    // 5 as well, the end is (10, 5) and not (10, -5), because the click lies above the start.
    const Case cases[] = {
        {"two points", -1, nan, {40, 10}},
        // 10 along (30, 10) from the start.
        {"length toward the end point", 10, nan, {19.486833, 3.162278}},
        {"angle up to the end point's foot", -1, 90, {10, 10}},
        {"length and angle, the end point picks the side", 5, 90, {10, 5}},
    };
    for (const Case& c : cases) {
        const std::size_t before = Lines().size();
        Click(10, 0);
        // Length and angle are set between the two clicks, since the second click completes the
        // input and creates the line.
        if (c.length >= 0) {
            static_cast<LengthParameterItem*>(command.FindItemById(Line2dCommand::kLength))
                ->SetValue(c.length);
        }
        if (!std::isnan(c.angle)) {
            static_cast<AngleParameterItem*>(command.FindItemById(Line2dCommand::kAngle))
                ->SetValue(c.angle);
        }
        Click(40, 10);
        ASSERT_EQ(Lines().size(), before + 1) << c.name;
        const Line2dFeature* line = Lines().back();
        // The clicks land on pixel centres: within half a pixel.
        EXPECT_LT(line->GetEndPoint().Distance(c.end), 0.5) << c.name;
        // The typed values are dropped with the finished line. The loop depends on this: a length
        // left over from the second case would spoil the third, which types an angle only.
        EXPECT_TRUE(command.FindItemById(Line2dCommand::kLength)->IsEmpty()) << c.name;
        EXPECT_TRUE(command.FindItemById(Line2dCommand::kAngle)->IsEmpty()) << c.name;
    }
    // The same point twice makes no line; the end point is given back.
    const std::size_t before = Lines().size();
    Click(10, 10);
    Click(10, 10);
    EXPECT_EQ(Lines().size(), before);
    EXPECT_FALSE(command.IsParameterEmpty(0));
    EXPECT_TRUE(command.IsParameterEmpty(1));
}

namespace {

// One feature list that takes editable features only.
class ListCommand : public CommandBase {
public:
    // The identifier is set here because the command is handed to the manager as a finished
    // object, and the test starts it by this string.
    ListCommand() { SetIdentifier(QStringLiteral("T.List")); }

protected:
    void CreateParameters() override {
        FeatureListParameterItem list;
        list.SetId(1);
        list.SetEditableOnly(true);
        auto parameter = std::make_unique<CommandParameter>();
        // The result of AddItem goes straight to SetCurrentItem, so the list is the parameter's
        // active item and the test can fetch it with GetCurrentItem(0).
        parameter->SetCurrentItem(parameter->AddItem(&list));
        AddParameter(parameter);
    }
};

}  // namespace

TEST_F(ManagerTest, FeaturesOnALayerMadeUneditableLeaveTheEditableOnlyPicks) {
    const RecordId locked = document.AddLayer(QStringLiteral("Locked"));
    const RecordId self = document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID();
    const RecordId a = AddLine(0, 0, 10, 0);
    const RecordId b = AddLine(0, 5, 10, 5);
    document.SetCurrentLayerID(locked);
    Line2dFeature onLocked;
    onLocked.SetPoint(TqGePnt2d(0, 9), TqGePnt2d(10, 9));
    onLocked.SetLayerID(locked);
    document.BeginUndoOperation();
    // This line goes onto the second layer, while a and b are on the fixture's layer. Changing the
    // state of one layer therefore affects exactly one of the three picks.
    const RecordId c = document.AddFeature(&onLocked, paper, 1);
    document.EndUndoOperation();
    document.SetCurrentLayerID(layer);  // the current layer is always editable
    manager.AddCachedCommand(std::make_unique<ListCommand>());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.List")));
    auto* list =
        static_cast<FeatureListParameterItem*>(manager.GetActiveCommand()->GetCurrentItem(0));
    for (const RecordId id : {a, b, c}) {
        list->TogglePick(self, id, TqGePnt2d());
    }
    document.BeginUndoOperation();
    document.SetLayerState(locked, 1);  // display only
    document.EndUndoOperation();
    // No input reached the command in between; the change of the layer alone removed c. The two
    // remaining picks keep their order.
    ASSERT_EQ(list->GetFeatures().size(), 2u);
    EXPECT_EQ(list->GetFeatures()[0].GetRecordID(), a);
    EXPECT_EQ(list->GetFeatures()[1].GetRecordID(), b);

    document.BeginUndoOperation();
    document.SetLayerState(locked, 0);
    document.EndUndoOperation();
    // Every pick on the layer that is made display-only: the parameter is
    // cleared.
    list->TogglePick(self, a, TqGePnt2d());
    list->TogglePick(self, b, TqGePnt2d());
    list->TogglePick(self, c, TqGePnt2d());
    // Confirms the starting point: with a single pick, on the layer about to be changed, dropping
    // it leaves nothing in the list.
    ASSERT_EQ(list->GetFeatures().size(), 1u);
    document.BeginUndoOperation();
    document.SetLayerState(locked, 1);
    document.EndUndoOperation();
    EXPECT_TRUE(list->IsEmpty());
}
