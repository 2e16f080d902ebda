/*
 * Drives a command bar in a shown window with key presses, mouse clicks and command ids, and
 * checks that its parameter list, tool bar and combo box keep in step with the command the manager
 * runs. The fixture ties bar and manager to each other; a test starts a command, acts on the bar
 * or the drawing, and compares the rows with the command's parameters. Rows and parameters are
 * counted separately, because a running modifier puts its own rows between those of the
 * parameters. Keys go to the focused widget, so the window must be active before anything is
 * typed.
 */
#include "panels/CCommandBar.h"

#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/ParameterModifierBase.h"
#include "commands/shape/Line2dCommand.h"
#include "panels/CCommandComboBox.h"
#include "panels/CCommandToolBar.h"
#include "panels/CommandPropertyListItem.h"
#include "platform/CommandUI.h"
#include "properties/CPropertyListCtrl.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace managertest;

namespace {

// The tests count on this command's parameters coming in a fixed order: 0 start point, 1 end
// point, 2 length, 3 angle.
constexpr unsigned kLineCommand = 33412;

// One parameter given either as a point or as a length.
class TwoWayCommand : public QK2Command::CommandBase {
public:
    // StartCommand finds the command by this text, so it must match the one used in the test.
    TwoWayCommand() { SetIdentifier(QStringLiteral("T.TwoWay")); }

protected:
    void CreateParameters() override {
        QK2Command::PointParameterItem point;
        QK2Command::LengthParameterItem length;
        point.SetId(0);
        length.SetId(1);
        auto parameter = std::make_unique<QK2Command::CommandParameter>();
        // AddItem's result is passed on as the current item, so the parameter starts out as a
        // point; the length added next becomes alternative 1.
        parameter->SetCurrentItem(parameter->AddItem(&point));
        parameter->AddItem(&length);
        AddParameter(parameter);
    }
    // Asking for more input on each call keeps the command active while the test looks at its
    // rows.
    int Execute(int) override { return kExecuteMoreInput; }
};

// Two length parameters: the first lets a modifier measure its value, the
// second does not.
class TwoLengthsCommand : public QK2Command::CommandBase {
public:
    TwoLengthsCommand() { SetIdentifier(QStringLiteral("T.TwoLengths")); }

protected:
    // The two parameters hold the same item type and differ in whether modifiers are allowed, so a
    // change in the tool bar between their rows can only come from that permission.
    void CreateParameters() override {
        for (const bool modifiers : {true, false}) {
            QK2Command::LengthParameterItem length;
            length.SetId(modifiers ? 0 : 1);
            length.SetModifiersAllowed(modifiers);
            auto parameter = std::make_unique<QK2Command::CommandParameter>();
            parameter->SetCurrentItem(parameter->AddItem(&length));
            AddParameter(parameter);
        }
    }
    int Execute(int) override { return kExecuteMoreInput; }
};

// The bar shown in an active window and bound to the manager, the way the
// main window wires them.
class CommandBarTest : public ManagerTest {
protected:
    // GoogleTest finds these static hooks by name in the test class. This class derives from
    // ManagerTest, so the language suite's pair is called from here, and both must be forwarded
    // together.
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

    // The unit settings are reached through a static call, so they are reset for each test before
    // any number is typed. The link between bar and manager is set from both sides. activateWindow
    // only requests activation, which is why tests that type wait for the window later.
    CommandBarTest() {
        NumericTextConversion::ResetUnitSettings();
        bar.SetCommandManager(&manager);
        manager.SetCommandBar(&bar);
        bar.resize(300, 460);
        bar.show();
        bar.activateWindow();
    }
    // The bar is a member of this class and is destroyed right after this body. Commands are
    // cancelled while it is still attached, and then the manager lets go of it so that it keeps no
    // pointer to a dead bar.
    ~CommandBarTest() override {
        manager.CancelAllCommands();
        manager.SetCommandBar(nullptr);
    }

    // The wait comes first because focus, and with it all typed keys, depends on an active window.
    // Four rows are the starting point that the row numbers in the tests build on. It returns void
    // because the ASSERT macros need that.
    void StartLine() {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
        ASSERT_TRUE(manager.StartCommandById(kLineCommand));
        ASSERT_EQ(List().GetItemCount(), 4);
    }

    CPropertyListCtrl& List() const { return *bar.GetList(); }
    // Gives null when the row is not a CommandPropertyListItem.
    CommandPropertyListItem* Row(int r) const {
        return dynamic_cast<CommandPropertyListItem*>(List().GetItem(r));
    }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    // Focus is looked up again for each character, so the text follows when a key press moves the
    // focus to another widget. Only Latin-1 characters can be typed, since toLatin1 gives 0 for
    // others.
    void Type(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(Focus(), c.toLatin1());
        }
    }
    void Key(Qt::Key key) { QTest::keyClick(Focus(), key); }
    // Selects a row the way a user does, by clicking the middle of its label, so the list's own
    // mouse handling runs.
    void ClickLabel(int row) {
        const QPoint point = List().GetLabelTextArea(row).center();
        QTest::mouseClick(&List(), Qt::LeftButton, {}, point);
    }
    // A row's editor may be a line edit itself or a widget that contains one; both are handled.
    // The result is null when no row is selected, no editor is open or the editor holds no line
    // edit.
    QLineEdit* Editor() const {
        QWidget* editor =
            List().GetSelectedItem() ? List().GetSelectedItem()->GetEditor() : nullptr;
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            return edit;
        }
        return editor ? editor->findChild<QLineEdit*>() : nullptr;
    }
    // Asks the bar to update a command's state and reads it back. An id the bar does not handle is
    // recorded as a test failure.
    bool Enabled(platform::CommandId id) {
        platform::CommandUI ui(id);
        EXPECT_TRUE(bar.OnUpdateCommand(ui));
        return ui.IsEnabled();
    }
    // Without lines the answer is -1, which no distance can be, so a comparison with an expected
    // length fails instead of reading an empty list.
    double LastLineLength() const {
        const std::vector<const Line2dFeature*> lines = Lines();
        if (lines.empty()) {
            return -1;
        }
        TqGePnt2d a;
        TqGePnt2d b;
        lines.back()->GetPoint(a, b);
        return a.Distance(b);
    }

    CCommandBar bar;
};

}  // namespace

// No modifier runs here, so row and parameter indexes are equal, and the mapping is checked in
// both directions.
TEST_F(CommandBarTest, ARunningCommandShowsOneRowPerParameterWithTheCurrentOneSelected) {
    StartLine();
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        ASSERT_NE(Row(r), nullptr);
        EXPECT_EQ(Row(r)->GetParameterIndex(), r);
        EXPECT_FALSE(Row(r)->IsModifier());
        EXPECT_EQ(bar.GetParameterRow(r), r);
        EXPECT_EQ(bar.GetRowParameterIndex(r), r);
        EXPECT_FALSE(Row(r)->GetLabelText().isEmpty());
    }
    EXPECT_EQ(List().GetSelectedIndex(), 0);
    EXPECT_EQ(bar.GetToolBar()->GetItemType(), QK2Command::kItemPoint);
    EXPECT_EQ(bar.GetCombo()->currentIndex(), 0);
    EXPECT_EQ(bar.GetCombo()->currentText(), manager.GetCommandDisplayName(kLineCommand));
    EXPECT_TRUE(Enabled(37101));

    // A click in the drawing fills the row and moves the selection on.
    Click(10, 10);
    EXPECT_FALSE(Row(0)->GetValue()->IsEmpty());
    EXPECT_EQ(List().GetSelectedIndex(), 1);

    // Cancelling must reach the whole bar: the rows go, the command that ends the running one is
    // disabled, and the tool bar returns to no item type.
    manager.CancelAllCommands();
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_FALSE(Enabled(37101));
    EXPECT_EQ(bar.GetToolBar()->GetItemType(), QK2Command::kItemNone);
}

// The first click sets the start, the typed length fixes the size and the second click gives only
// the direction. The points clicked are 40 apart, so a line of length 100 shows that the typed
// value won over the distance.
TEST_F(CommandBarTest, TypedLengthAndAngleGiveTheLineItsSize) {
    StartLine();
    Click(10, 10);
    ClickLabel(2);
    ASSERT_EQ(List().GetSelectedIndex(), 2);
    EXPECT_EQ(bar.GetToolBar()->GetItemType(), QK2Command::kItemLength);
    Type(QStringLiteral("100"));
    Key(Qt::Key_Return);
    QK2Command::LengthParameterItem typed;
    ASSERT_TRUE(manager.GetActiveCommand()->GetParameterValue(2, typed));
    double length = 0;
    ASSERT_TRUE(typed.GetValue(length));
    EXPECT_DOUBLE_EQ(length, 100);
    EXPECT_FALSE(Row(2)->GetValue()->IsEmpty()) << "the row shows the accepted value";

    // The end point only chooses the direction now.
    Click(50, 10);
    EXPECT_NEAR(LastLineLength(), 100, 1e-9);
}

// Refused text must not be lost or half accepted: the editor keeps it for correction, while the
// row and the command's own item, which are checked separately, both stay empty.
TEST_F(CommandBarTest, RefusedTextStaysInTheEditorAndTheValueStaysEmpty) {
    StartLine();
    ClickLabel(2);
    Type(QStringLiteral("abc"));
    Key(Qt::Key_Return);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("abc"));
    EXPECT_TRUE(Row(2)->GetValue()->IsEmpty());
    EXPECT_TRUE(manager.GetActiveCommand()->GetCurrentItem(2)->IsEmpty());
}

// Each Esc takes back one level: the first restores the editor's text, the second empties the
// accepted value in both row and command, and the third, with nothing left to clear, ends the
// command.
TEST_F(CommandBarTest, EscClearsAFilledRowFirstAndEndsTheCommandNext) {
    StartLine();
    Click(10, 10);
    ClickLabel(0);
    ASSERT_EQ(List().GetSelectedIndex(), 0);
    // A typed change is undone first.
    ASSERT_NE(Editor(), nullptr);
    const QString shown = Editor()->text();
    Type(QStringLiteral("7"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Editor()->text(), shown);
    EXPECT_FALSE(Row(0)->GetValue()->IsEmpty());
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Row(0)->GetValue()->IsEmpty());
    EXPECT_TRUE(manager.GetActiveCommand()->GetCurrentItem(0)->IsEmpty());
    // An empty row alone must not end the command; that takes a further Esc.
    ASSERT_NE(manager.GetActiveCommand(), nullptr);

    Key(Qt::Key_Escape);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(List().GetItemCount(), 0);
}

// The move commands search on from the selected row. After the click row 1 is selected, so the
// next length is row 2, and from there the next angle is row 3.
TEST_F(CommandBarTest, BarCommandsEndClearAndMoveToTheNextRowOfAType) {
    StartLine();
    Click(10, 10);
    ASSERT_TRUE(bar.OnCommand(37106));  // the next length row
    EXPECT_EQ(List().GetSelectedIndex(), 2);
    ASSERT_TRUE(bar.OnCommand(37107));  // the next angle row
    EXPECT_EQ(List().GetSelectedIndex(), 3);

    // The clearing command works on the selected row, so the filled row 0 has to be selected again
    // first.
    List().SelectItem(0);
    ASSERT_TRUE(bar.OnCommand(37103));
    EXPECT_TRUE(manager.GetActiveCommand()->GetCurrentItem(0)->IsEmpty());
    EXPECT_TRUE(Row(0)->GetValue()->IsEmpty());

    ASSERT_TRUE(bar.OnCommand(37101));
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_FALSE(bar.OnCommand(37000)) << "not one of the bar's";
}

// Moving between these rows does not change the item type, so a tool bar refreshed only when the
// type changes would go on offering the modifier. The permission has to be applied at each
// selection.
TEST_F(CommandBarTest, TheModifierButtonsFollowThePermissionOfEachRowOfOneType) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    manager.AddCachedCommand(std::make_unique<TwoLengthsCommand>());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.TwoLengths")));
    // Reads the tool bar's actions afresh at each call. A button that is not offered is absent
    // from the actions, not merely disabled.
    const auto offered = [&] {
        const CCommandToolBar& toolbar = *bar.GetToolBar();
        return toolbar.actions().contains(toolbar.GetButton(CCommandToolBar::kIdLengthOf2Point));
    };
    ASSERT_EQ(List().GetSelectedIndex(), 0);
    EXPECT_TRUE(offered());
    ClickLabel(1);
    ASSERT_EQ(List().GetSelectedIndex(), 1);
    EXPECT_EQ(bar.GetToolBar()->GetItemType(), QK2Command::kItemLength);
    EXPECT_FALSE(offered()) << "the second length row takes no modifier";
    ClickLabel(0);
    EXPECT_TRUE(offered());
}

// The group comes right after the row of the parameter it feeds. Rows 0 and 1 are parameters, row
// 2 is the header, then come the modifier's inputs, and parameters 2 and 3 follow.
TEST_F(CommandBarTest, AModifierGroupSitsBelowItsParameterAndLeavesTheMappingsIntact) {
    StartLine();
    // The middle of two points, feeding the end point.
    manager.StartParameterModifier(1, QK2Command::kModifierMiddlePointOf2Point);
    const int header = 2;
    ASSERT_GT(List().GetItemCount(), 4);
    ASSERT_TRUE(Row(header)->IsHeader());
    EXPECT_TRUE(Row(header)->IsModifier());
    // Five rows are not inputs: four parameters and the header. With two inputs the list has 7
    // rows, the inputs at 3 and 4, and parameters 2 and 3 at rows 5 and 6.
    const int modifierRows = List().GetItemCount() - 5;
    ASSERT_GE(modifierRows, 2);
    for (int m = 0; m < modifierRows; ++m) {
        SCOPED_TRACE(m);
        const int r = header + 1 + m;
        EXPECT_TRUE(Row(r)->IsModifier());
        EXPECT_EQ(Row(r)->GetIndentLevel(), 1);
        EXPECT_EQ(bar.GetModifierParameterRow(m), r);
        EXPECT_EQ(bar.GetRowModifierParameterIndex(r), m);
    }
    EXPECT_EQ(List().GetSelectedIndex(), header + 1) << "the modifier's first input";
    EXPECT_EQ(bar.GetToolBar()->GetItemType(), QK2Command::kItemNone);
    // The parameters after the group keep their indexes.
    EXPECT_EQ(bar.GetParameterRow(2), header + 1 + modifierRows);
    EXPECT_EQ(bar.GetRowParameterIndex(header + 1 + modifierRows), 2);
    EXPECT_EQ(bar.GetParameterRow(3), header + 2 + modifierRows);

    // Two clicks feed the modifier, not the start point; its result fills
    // the end point.
    Click(10, 10);
    Click(20, 10);
    EXPECT_EQ(List().GetItemCount(), 4) << "the finished modifier's rows went";
    EXPECT_TRUE(manager.GetActiveCommand()->GetCurrentItem(0)->IsEmpty());
    EXPECT_FALSE(manager.GetActiveCommand()->GetCurrentItem(1)->IsEmpty());
    EXPECT_FALSE(Row(1)->GetValue()->IsEmpty());

    // Selecting a parameter row ends a modifier that still runs.
    manager.StartParameterModifier(1, QK2Command::kModifierMiddlePointOf2Point);
    ASSERT_GT(List().GetItemCount(), 4);
    // Row 0 lies above the group, so its number is the same with or without the modifier's rows.
    ClickLabel(0);
    EXPECT_EQ(List().GetItemCount(), 4);
    EXPECT_EQ(manager.GetActiveCommand()->GetActiveModifier(), nullptr);
}

// Parameter 4 is one past the last, a valid place to insert, but its row is not 4 while a group is
// shown. With two modifier inputs there are 7 rows, so the new one must become row 7, below all
// others.
TEST_F(CommandBarTest, AParameterInsertedAtTheEndGoesAfterAModifierGroupShownAbove) {
    StartLine();
    manager.StartParameterModifier(1, QK2Command::kModifierMiddlePointOf2Point);
    const int before = List().GetItemCount();
    ASSERT_GT(before, 4);
    QK2Command::LengthParameterItem extra;
    QK2Command::CommandParameter parameter;
    parameter.SetCurrentItem(parameter.AddItem(&extra));

    EXPECT_EQ(bar.InsertParameter(4, &parameter), 1);
    EXPECT_EQ(List().GetItemCount(), before + 1);
    EXPECT_EQ(bar.GetParameterRow(4), before) << "last, below every other row";
    EXPECT_EQ(Row(before)->GetParameterIndex(), 4);

    // In the middle: the rows below move one parameter on.
    EXPECT_EQ(bar.InsertParameter(0, &parameter), 1);
    // Inserting at 0 renumbers everything below: the former parameter 0 is now 1, and the one just
    // appended moves from 4 to 5 while keeping the last row.
    EXPECT_EQ(bar.GetParameterRow(0), 0);
    EXPECT_EQ(Row(1)->GetParameterIndex(), 1);
    EXPECT_EQ(bar.GetParameterRow(5), List().GetItemCount() - 1);
    EXPECT_EQ(bar.InsertParameter(9, &parameter), 0) << "no such place";

    // Removal renumbers the other way, so the row that moves up to the top is parameter 0 again.
    // An index that does not exist is refused with 0.
    EXPECT_EQ(bar.RemoveParameter(0), 1);
    EXPECT_EQ(Row(0)->GetParameterIndex(), 0);
    EXPECT_EQ(bar.RemoveParameter(9), 0);
}

// The second argument of ChangeAlternative is the direction, 1 for the next item and 0 for the
// previous one. A switch must show in three places: the command's current item, the row's type and
// arrows, and the tool bar.
TEST_F(CommandBarTest, AlternativeArrowsSwitchTheParameterItem) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    manager.AddCachedCommand(std::make_unique<TwoWayCommand>());
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("T.TwoWay")));
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_FALSE(Row(0)->HasPrevious());
    EXPECT_TRUE(Row(0)->HasNext());
    EXPECT_EQ(Row(0)->GetValueType(), QK2Command::kItemPoint);

    List().setFocus();
    ASSERT_TRUE(List().ChangeAlternative(0, 1));
    EXPECT_EQ(manager.GetActiveCommand()->GetParameter(0)->GetCurrentItemIndex(), 1);
    EXPECT_EQ(Row(0)->GetValueType(), QK2Command::kItemLength);
    EXPECT_EQ(Row(0)->GetItemIndex(), 1);
    EXPECT_TRUE(Row(0)->HasPrevious());
    EXPECT_FALSE(Row(0)->HasNext());
    EXPECT_EQ(bar.GetToolBar()->GetItemType(), QK2Command::kItemLength);

    ASSERT_TRUE(List().ChangeAlternative(0, 0));
    EXPECT_EQ(Row(0)->GetValueType(), QK2Command::kItemPoint);
    // The items do not wrap around: at the first one a step back is refused.
    EXPECT_FALSE(List().ChangeAlternative(0, 0)) << "no alternative before the first";
}
