/*
 * Sends simulated keys and clicks to a property list in an active window and checks which
 * notifications come out, where the focus ends up and what the row editors show. A test adds rows,
 * selects one, drives it through the fixture's Key, Type and Click helpers, and then reads the
 * recorder, which keeps clones of the notified values. The test also plays the owner:
 * recorder->reply is the result handed back, and recorder->answer or onAlternative can change the
 * list from inside the notification. Notices pile up during a test, so they are cleared between
 * phases or counted cumulatively. Checks that depend on queued work or deferred deletion call
 * Settle() first.
 */
#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/DrawComponentParameterItem.h"
#include "commands/framework/DrawingParameterItem.h"
#include "commands/framework/LayerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "commands/framework/ToleranceParameterItem.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "panels/CDrawingComboBox.h"
#include "panels/CLayerComboBox.h"
#include "platform/MessageBox.h"
#include "properties/CToleranceEditDialog.h"
#include "tests/properties/PropertyListFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace QK2Command;
using proptest::HeaderRow;
using proptest::RowOf;

namespace {

// These are the codes that Recorder copies into Notice::code. Tests compare them as whole vectors,
// so an extra, missing or reordered notification fails as surely as a wrong one.
constexpr unsigned kValueEdited = CPropertyListCtrl::kNotifyValueEdited;
constexpr unsigned kTextCommitted = CPropertyListCtrl::kNotifyTextCommitted;
constexpr unsigned kPickReturn = CPropertyListCtrl::kNotifyPickRowReturn;
constexpr unsigned kEscape = CPropertyListCtrl::kNotifyEscape;
constexpr unsigned kAlternative = CPropertyListCtrl::kNotifyAlternative;

using Codes = std::vector<unsigned>;

using proptest::Formatted;

// Adds row builders that return the index AddItem gives, plus helpers for what the fixture does
// not reach: combo editors, open popups and the number of editors on screen.
class PropertyListEditing : public proptest::PropertyListFixture {
protected:
    // With set false the item never receives a value and the first argument is ignored. The
    // history tests use this to start from a row without a value.
    int AddLength(double value, bool set = true) {
        LengthParameterItem length;
        length.SetNameText(QStringLiteral("Length"));
        if (set) {
            length.SetValue(value);
        }
        return Add(length);
    }
    int AddDouble(double value) {
        DoubleParameterItem number;
        number.SetNameText(QStringLiteral("Number"));
        number.SetValue(value);
        return Add(number);
    }
    int AddList(int chosen) {
        ListParameterItem options;
        options.SetNameText(QStringLiteral("Side"));
        options.SetOptionsFromString(QStringLiteral("Left|Middle|Right"));
        // A negative index skips the call, so the item keeps whatever selection it starts with.
        if (chosen >= 0) {
            options.SetSelectedIndex(chosen);
        }
        return Add(options);
    }
    // Returns null when no row is selected, when the row has no editor and when the editor is not
    // a combo, so tests assert on the result before using it.
    QComboBox* EditorCombo() const {
        const PropertyListItem* row = list->GetSelectedItem();
        return row != nullptr ? qobject_cast<QComboBox*>(row->GetEditor()) : nullptr;
    }
    // Keys go where the user's keys would: an open list first.
    void PopupKey(int key) {
        // The fixture's Key() sends to the application's focus widget, while this helper looks for
        // the open popup first. A failed ASSERT here returns from the helper alone; the calling
        // test carries on.
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QWidget* target = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        // Escape or Return may have closed the popup. While it is still open, as between Down and
        // Return, the window is left alone.
        if (QApplication::activePopupWidget() == nullptr) {
            // The offscreen platform activates popups and leaves no window
            // active after one closes; a desktop keeps the window active.
            window->activateWindow();
        }
    }
    // Editors of the list that the user can see.
    int VisibleEditors() const {
        int count = 0;
        // Looking at direct children keeps the edit box inside an editable combo from being
        // counted on its own, so a history drop-down counts as one editor.
        for (QWidget* child : list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() &&
                (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
                 qobject_cast<QToolButton*>(child))) {
                ++count;
            }
        }
        return count;
    }
};

// Rows 0 and 2 are headers and rows 1, 3 and 4 hold values, so a step from 1 has to jump over 2 to
// reach 3.
TEST_F(PropertyListEditing, HeaderRowsAreNeverSelectedByTheUser) {
    list->AddItem(*HeaderRow(QStringLiteral("Modifier")));
    AddLength(1);
    list->AddItem(*HeaderRow(QStringLiteral("Other")));
    AddLength(2);
    AddLength(3);

    ClickLabel(0);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    ClickLabel(1);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(Focus(), list);
    Key(Qt::Key_Down);
    EXPECT_EQ(list->GetSelectedIndex(), 3);
    // The first Up goes from 3 over the header to 1. The second finds just header 0 above and
    // leaves the selection at 1.
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    // Enter on the list itself moves on to the next row that is not a header.
    Key(Qt::Key_Return);
    EXPECT_EQ(list->GetSelectedIndex(), 3);
    // One entry per real change: the click on a header and the Up that could not move add nothing.
    EXPECT_EQ(recorder->selections, std::vector<int>({1, 3, 1, 3}));
    EXPECT_TRUE(recorder->notices.empty());
}

TEST_F(PropertyListEditing, TypingOnTheListGoesIntoTheSelectedRowAndEnterCommits) {
    // A plain edit and a history drop-down.
    const int rows[] = {AddDouble(5), AddLength(5)};
    for (const int row : rows) {
        recorder->notices.clear();
        recorder->reply = 1;
        // The previous pass ends with a refused value and the focus still in that editor, so the
        // focus must return to the list before the next row is tried.
        list->setFocus();
        list->SelectItem(row);
        ASSERT_EQ(Focus(), list);
        // The first character reaches the list, which passes it to the editor in place of the old
        // 5; the second goes to whatever has the focus by then. The result is 12, not 512.
        Type(QStringLiteral("12"));
        ASSERT_NE(EditorEdit(), nullptr);
        EXPECT_EQ(EditorEdit()->text(), QStringLiteral("12")) << row;
        Key(Qt::Key_Backspace);
        Type(QStringLiteral("5"));
        Key(Qt::Key_Return);
        ASSERT_EQ(recorder->Codes(), Codes({kTextCommitted})) << row;
        EXPECT_EQ(recorder->notices[0].row, row);
        // 12 loses its last character to Backspace and gains a 5, which gives 15.
        EXPECT_EQ(recorder->notices[0].text, QStringLiteral("15"));
        // The flag is true for a commit by Enter. A commit caused by clicking another row carries
        // false, as the click test below checks.
        EXPECT_TRUE(recorder->notices[0].flag);
        EXPECT_EQ(Focus(), list);

        // Refused: the typed text stays, selected, in the focused editor.
        recorder->reply = 0;
        Type(QStringLiteral("7"));
        Key(Qt::Key_Return);
        // The accepted commit is still recorded, so the refused one is the second notice.
        EXPECT_EQ(recorder->notices.size(), 2u);
        EXPECT_NE(Focus(), list);
        EXPECT_EQ(EditorEdit()->selectedText(), QStringLiteral("7")) << row;
    }
}

TEST_F(PropertyListEditing, UnchangedTextIsAcceptedWithoutNotice) {
    AddDouble(5);
    list->SelectItem(0);
    // Tab moves the focus into the editor without touching its text, so the Return that follows is
    // handled by the editor and not by the list.
    Key(Qt::Key_Tab);
    ASSERT_NE(Focus(), list);
    Key(Qt::Key_Return);
    EXPECT_TRUE(recorder->notices.empty());
    // The focus returns to the list just as after an accepted commit, although the owner was not
    // asked.
    EXPECT_EQ(Focus(), list);
}

// The two kinds of editor differ here: a plain edit commits its typed text when another row is
// clicked, while a history drop-down discards it. Rows 0 and 1 cover the first case, rows 2 and 3
// the second.
TEST_F(PropertyListEditing, ClickOnAnotherRowCommitsATypedEditOnly) {
    AddDouble(1);
    AddDouble(2);
    AddLength(3);
    AddLength(4);
    list->SelectItem(0);
    Type(QStringLiteral("9"));
    ClickLabel(1);
    ASSERT_EQ(recorder->Codes(), Codes({kTextCommitted}));
    EXPECT_EQ(recorder->notices[0].row, 0);
    EXPECT_EQ(recorder->notices[0].text, QStringLiteral("9"));
    EXPECT_FALSE(recorder->notices[0].flag);
    EXPECT_EQ(list->GetSelectedIndex(), 1);

    // A value typed into a history drop-down is dropped by the same click.
    recorder->notices.clear();
    list->SelectItem(2);
    Type(QStringLiteral("8"));
    ClickLabel(3);
    EXPECT_TRUE(recorder->notices.empty());
    EXPECT_EQ(list->GetSelectedIndex(), 3);
}

// Escape works outward one layer at a time: open popup, then editor, then list. Just the last
// press, made with the focus already on the list, reaches the owner, so three presses yield a
// single kEscape.
TEST_F(PropertyListEditing, EscapeClosesTheListThenRestoresTheValueThenTellsTheOwner) {
    AddList(1);
    AddDouble(5);
    list->SelectItem(0);
    ClickValue(0);
    ASSERT_NE(EditorCombo(), nullptr);
    ASSERT_TRUE(EditorCombo()->view()->isVisible());
    PopupKey(Qt::Key_Escape);
    EXPECT_FALSE(EditorCombo()->view()->isVisible());
    EXPECT_EQ(Focus(), EditorCombo());
    Key(Qt::Key_Escape);
    EXPECT_EQ(Focus(), list);
    Key(Qt::Key_Escape);
    EXPECT_EQ(recorder->Codes(), Codes({kEscape}));

    recorder->notices.clear();
    list->SelectItem(1);
    // A plain edit has no popup layer, so one Escape both undoes the 77 and gives the focus back.
    // The editor stays in place and shows the stored 5 again.
    Type(QStringLiteral("77"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(EditorEdit()->text(), Formatted(5));
    EXPECT_EQ(Focus(), list);
    EXPECT_TRUE(recorder->notices.empty());
}

TEST_F(PropertyListEditing, AlternativesGoToTheOwnerWhoRewritesTheRow) {
    list->SetShowAlternatives(true);
    LengthParameterItem length;
    length.SetNameText(QStringLiteral("Length"));
    auto row = RowOf(length);
    // The row offers a next alternative but no previous one. That is why Left below does nothing
    // and Right sends a request.
    row->SetHasNext(true);
    list->AddItem(*row);
    list->SelectItem(0);

    Key(Qt::Key_Left);
    EXPECT_TRUE(recorder->notices.empty());
    EXPECT_EQ(Focus(), list);

    // Runs inside the notification, so the row is replaced while the list is still handling the
    // key. The new row offers just the way back.
    recorder->onAlternative = [this](PropertyListAlternativeNotify& n) {
        AngleParameterItem angle;
        angle.SetNameText(QStringLiteral("Angle"));
        angle.SetValue(30);
        auto next = RowOf(angle);
        next->SetHasPrevious(true);
        list->SetItem(n.row, *next);
    };
    Key(Qt::Key_Right);
    ASSERT_EQ(recorder->Codes(), Codes({kAlternative}));
    // Direction 1 asks for the next alternative and 0 for the previous one.
    EXPECT_EQ(recorder->notices[0].direction, 1);
    ASSERT_EQ(list->GetItem(0)->GetValueType(), kItemAngle);
    ASSERT_NE(EditorEdit(), nullptr);
    EXPECT_EQ(EditorEdit()->text(), list->GetItem(0)->GetValueText());
    // The length row's editor must be gone from view, not left showing beside the one for the
    // angle.
    EXPECT_EQ(VisibleEditors(), 1);

    // The previous arrow beside the label asks for the other one.
    recorder->onAlternative = nullptr;
    const QRect label = list->GetLabelDrawRect(0);
    // The point lies 5 pixels in from the left edge of the label, where the arrow is; the centre
    // that ClickLabel uses would miss it.
    ClickAt(QPoint(label.left() + 5, label.center().y()));
    ASSERT_EQ(recorder->notices.size(), 2u);
    EXPECT_EQ(recorder->notices[1].direction, 0);
}

// A lone number is not yet a point. The first Enter adds a separator instead of committing, and
// the second commits both coordinates as one text.
TEST_F(PropertyListEditing, EnterAfterAnXCoordinateAsksForTheY) {
    PointParameterItem point;
    Add(point);
    list->SelectItem(0);
    Type(QStringLiteral("10"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(recorder->notices.empty());
    EXPECT_EQ(EditorEdit()->text(), QStringLiteral("10, "));
    // "10, " is four characters long, so position 4 is its end and the 20 typed next completes
    // "10, 20".
    EXPECT_EQ(EditorEdit()->cursorPosition(), 4);
    Type(QStringLiteral("20"));
    Key(Qt::Key_Return);
    ASSERT_EQ(recorder->Codes(), Codes({kTextCommitted}));
    EXPECT_EQ(recorder->notices[0].text, QStringLiteral("10, 20"));
}

TEST_F(PropertyListEditing, PointArrayRowsPickWithEnterAndDropPointsWithBackspace) {
    PointArrayParameterItem points;
    points.SetNameText(QStringLiteral("Points"));
    points.SetPoints({TqGePnt2d(0, 0), TqGePnt2d(1, 0), TqGePnt2d(1, 1)});
    points.SetFinished(true);
    Add(points);
    list->SelectItem(0);
    // The row text gives the number of points, and the editor beside it starts empty for the next
    // entry.
    EXPECT_EQ(list->GetItem(0)->GetValueText(), QStringLiteral("3 :"));
    ASSERT_NE(EditorEdit(), nullptr);
    EXPECT_TRUE(EditorEdit()->text().isEmpty());
    // The editor starts five average characters into the cell, which leaves the count readable.
    // With an average width of 6 pixels, that is 30 pixels.
    const int indent = 5 * QFontMetrics(EditorEdit()->font()).averageCharWidth();
    EXPECT_EQ(EditorEdit()->geometry().left(), list->GetValueRect(0).left() + indent);

    // Enter in the empty editor asks the owner about the pick. A reply of 0 keeps the focus in the
    // editor, and 1 returns it to the list.
    recorder->reply = 0;
    Key(Qt::Key_Return);
    ASSERT_EQ(recorder->Codes(), Codes({kPickReturn}));
    EXPECT_TRUE(recorder->notices[0].flag);
    EXPECT_EQ(Focus(), EditorEdit());
    recorder->reply = 1;
    Key(Qt::Key_Return);
    EXPECT_EQ(Focus(), list);

    recorder->notices.clear();
    Key(Qt::Key_Backspace);
    ASSERT_EQ(recorder->Codes(), Codes({kValueEdited}));
    const auto* less =
        dynamic_cast<const PointArrayParameterItem*>(recorder->notices[0].value.get());
    ASSERT_NE(less, nullptr);
    // One Backspace takes one point off, 3 to 2, and the notified value is no longer marked
    // finished.
    EXPECT_EQ(less->GetPointCount(), 2);
    EXPECT_FALSE(less->IsFinished());
    EXPECT_FALSE(recorder->notices[0].flag);
    // The list's row keeps its value until the owner writes one back.
    EXPECT_EQ(list->GetItem(0)->GetValueText(), QStringLiteral("3 :"));

    // With typed text, Backspace deletes a character.
    recorder->notices.clear();
    Type(QStringLiteral("12"));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(EditorEdit()->text(), QStringLiteral("1"));
    EXPECT_TRUE(recorder->notices.empty());
}

TEST_F(PropertyListEditing, BackspaceOnTheListEmptiesTheEditor) {
    AddDouble(5);
    list->SelectItem(0);
    ASSERT_EQ(EditorEdit()->text(), Formatted(5));
    // Unlike Backspace inside an editor, which deletes one character, this one clears the whole
    // text and moves the focus into the editor. The empty text differs from the stored 5, so Enter
    // commits it.
    Key(Qt::Key_Backspace);
    EXPECT_TRUE(EditorEdit()->text().isEmpty());
    EXPECT_EQ(Focus(), EditorEdit());
    Key(Qt::Key_Return);
    ASSERT_EQ(recorder->Codes(), Codes({kTextCommitted}));
    EXPECT_TRUE(recorder->notices[0].text.isEmpty());
}

TEST_F(PropertyListEditing, EditorGoesWhenTheFocusLeavesTheList) {
    AddDouble(5);
    list->SelectItem(0);
    Type(QStringLiteral("4"));
    other->setFocus();
    // The editor must be gone entirely, not merely hidden, so queued calls and deferred deletions
    // have to run before the check.
    Settle();
    EXPECT_EQ(list->GetItem(0)->GetEditor(), nullptr);
    EXPECT_EQ(VisibleEditors(), 0);
    list->setFocus();
    ASSERT_NE(EditorEdit(), nullptr);
    // The row stayed selected and gets a new editor built from its stored value. The typed 4 was
    // dropped without a commit.
    EXPECT_EQ(EditorEdit()->text(), Formatted(5));
    EXPECT_TRUE(recorder->notices.empty());
}

TEST_F(PropertyListEditing, ListChoiceFromTheOpenListFinishesTheEdit) {
    AddList(0);
    list->SelectItem(0);
    ClickValue(0);
    ASSERT_TRUE(EditorCombo()->view()->isVisible());
    // Down moves the highlight from entry 0 to entry 1, and Return takes it.
    PopupKey(Qt::Key_Down);
    PopupKey(Qt::Key_Return);
    Settle();
    ASSERT_EQ(recorder->Codes(), Codes({kValueEdited}));
    // The flag separates the two ways of choosing: true when the choice came from the open list
    // and ends the edit, false when the keys changed a closed combo.
    EXPECT_TRUE(recorder->notices[0].flag);
    const auto* chosen = dynamic_cast<const ListParameterItem*>(recorder->notices[0].value.get());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetSelectedIndex(), 1);

    // A choice with the keys in the closed combo is not the end of the edit.
    recorder->notices.clear();
    EditorCombo()->setFocus();
    Key(Qt::Key_Down);
    Settle();
    ASSERT_EQ(recorder->Codes(), Codes({kValueEdited}));
    EXPECT_FALSE(recorder->notices[0].flag);
}

TEST_F(PropertyListEditing, ClearedTextCommitsAnEmptyValue) {
    TextParameterItem text;
    text.SetNameText(QStringLiteral("Text"));
    text.SetText(QStringLiteral("abc"));
    Add(text);
    list->SelectItem(0);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    // A text row reports a changed value item here, where the number rows report typed text.
    ASSERT_EQ(recorder->Codes(), Codes({kValueEdited}));
    // The recorder leaves value null when a notification brings no item. Clearing the text must
    // therefore deliver an item that is present but empty.
    ASSERT_NE(recorder->notices[0].value, nullptr);
    EXPECT_TRUE(recorder->notices[0].value->IsEmpty());
    EXPECT_TRUE(recorder->notices[0].flag);
}

TEST_F(PropertyListEditing, DeleteInTheOpenHistoryDropsThatEntry) {
    ParameterHistory history;
    for (const double value : {1.0, 2.0, 3.0}) {
        LengthParameterItem length;
        length.SetValue(value);
        history.AddValue(length);
    }
    list->SetParameterHistory(&history);
    AddLength(0, false);
    // A click on the value cell opens the row's drop-down.
    ClickValue(0);
    QComboBox* combo = EditorCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->view()->isVisible());
    ASSERT_EQ(combo->count(), 3);

    const auto removeEntry = [&](int entry) {
        // Delete acts on the highlighted entry, so the entry is made current in the view before
        // the key is sent.
        combo->view()->setCurrentIndex(combo->model()->index(entry, 0));
        PopupKey(Qt::Key_Delete);
    };
    // The end result is the same whichever way the list is ordered. From 1, 2, 3 or 3, 2, 1,
    // dropping entry 0 leaves 2 in front, and dropping entry 1 then removes the other end, so 2
    // remains.
    removeEntry(0);
    ASSERT_EQ(history.GetCount(kItemLength), 2);
    // The entries after the deleted one still name their own values.
    removeEntry(1);
    ASSERT_EQ(history.GetCount(kItemLength), 1);
    EXPECT_EQ(static_cast<const LengthParameterItem*>(history.GetAt(kItemLength, 0))->GetValue(),
              2.0);
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), Formatted(2));
    // Pruning the history does not count as editing the row.
    EXPECT_TRUE(recorder->notices.empty());
}

TEST_F(PropertyListEditing, OwnerMayRebuildTheRowsWhileItTakesAValue) {
    AddDouble(1);
    AddDouble(2);
    // Refused and rebuilt: nothing is left of the row that was edited.
    recorder->reply = 0;
    // Runs while the list is in the middle of its commit and deletes the very row being committed.
    // The row number and text are read before the deletion. Two rows are rebuilt and row + 1 is
    // selected, so an edit must start in row 0: from row 1 it would select index 2, past the end.
    recorder->answer = [this](PropertyListNotify& n) {
        const int row = n.row;
        DoubleParameterItem number;
        number.SetValue(n.text.toDouble());
        list->DeleteAllItems();
        list->AddItem(*RowOf(number));
        list->AddItem(*RowOf(number));
        list->SelectItem(row + 1);
    };
    list->SelectItem(0);
    Type(QStringLiteral("7"));
    Key(Qt::Key_Return);
    Settle();
    // The rebuild must not trigger a second commit of the same text.
    EXPECT_EQ(recorder->Codes(), Codes({kTextCommitted}));
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(VisibleEditors(), 1);
    // A click that commits, then finds its row rebuilt, selects nothing more.
    list->SelectItem(0);
    Type(QStringLiteral("8"));
    ClickLabel(1);
    Settle();
    // One more commit, from the click. The rebuild has already selected row 1, and a single editor
    // is showing.
    EXPECT_EQ(recorder->notices.size(), 2u);
    EXPECT_EQ(VisibleEditors(), 1);
}

TEST_F(PropertyListEditing, RowReplacedByTheOwnerKeepsItsSelectionAndEditor) {
    AddLength(1);
    AddLength(2);
    list->SelectItem(1);
    // The pointer is kept to show that replacing a length with another length reuses the same
    // widget and just refreshes its text.
    QWidget* editor = list->GetItem(1)->GetEditor();
    ASSERT_NE(editor, nullptr);
    LengthParameterItem fresh;
    fresh.SetValue(6);
    ASSERT_TRUE(list->SetItem(1, *RowOf(fresh)));
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(list->GetItem(1)->GetEditor(), editor);
    EXPECT_EQ(EditorEdit()->text(), Formatted(6));

    // Another kind of value needs another editor.
    PointParameterItem point;
    point.SetValue(TqGePnt2d(1, 1));
    ASSERT_TRUE(list->SetItem(1, *RowOf(point)));
    // Gives the replaced editor time to go before the visible ones are counted.
    Settle();
    // A length is edited in a combo, whereas the editor of a point is itself a line edit, so this
    // cast succeeds only if the widget was really exchanged.
    EXPECT_NE(qobject_cast<QLineEdit*>(list->GetItem(1)->GetEditor()), nullptr);
    EXPECT_EQ(EditorEdit()->text(), list->GetItem(1)->GetValueText());
    EXPECT_EQ(VisibleEditors(), 1);
}

TEST_F(PropertyListEditing, ARowWithoutItsDialogSaysItIsNotAvailableYet) {
    // Has to exist before the button is clicked, because the message text is read back from it.
    platform::MessageBoxRecorder boxes;
    TextParameterItem text;
    text.SetNameText(QStringLiteral("Text"));
    text.SetDialogEdit(true);
    Add(text);

    list->SelectItem(0);
    auto* button = qobject_cast<QToolButton*>(list->GetItem(0)->GetEditor());
    ASSERT_NE(button, nullptr);
    const QRect value = list->GetValueRect(0);
    EXPECT_EQ(button->geometry().right(), value.right());
    // The button is a square at the right end of the value cell: as wide as the cell is high.
    EXPECT_EQ(button->geometry().width(), value.height());
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("\"Text\" is not available yet.")));
    EXPECT_TRUE(recorder->notices.empty());
}

// A tolerance row of a document opens the tolerance dialog on its frame;
// OK hands the owner the edited frame, Cancel nothing.
TEST_F(PropertyListEditing, AToleranceRowEditsItsFrameInTheToleranceDialog) {
    Draw2dDocument document;
    ToleranceParameterItem tolerance;
    tolerance.SetNameText(QStringLiteral("Tolerance"));
    tolerance.SetText(QStringLiteral("\\u\\|0.1"));
    tolerance.SetDocument(&document);
    Add(tolerance);
    list->SelectItem(0);
    // Cancel comes first because notices are not cleared between passes. It must leave the count
    // at 0, and OK then raises it to 1.
    for (const bool ok : {false, true}) {
        // The closed dialog leaves the window to activate again.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        list->setFocus();
        list->BeginEditSelected();
        auto* button = qobject_cast<QToolButton*>(list->GetItem(0)->GetEditor());
        ASSERT_NE(button, nullptr);
        QString shown;
        // The dialog opens once the click has been handled.
        QTimer waiter;
        waiter.setInterval(5);
        // The test cannot simply continue after the dialog opens, since a modal dialog holds the
        // event loop. This timer, started before the click, looks every 5 ms for the active dialog
        // and operates it from inside that loop.
        QObject::connect(&waiter, &QTimer::timeout, list, [&waiter, &shown, ok] {
            auto* dialog = qobject_cast<CToleranceEditDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            // Stopped before the dialog is touched, so that a further tick cannot operate it a
            // second time.
            waiter.stop();
            shown = dialog->GetValueEdit(0)->text();
            // The text is changed in both passes, so the Cancel pass shows that a changed dialog
            // still reports nothing.
            dialog->GetValueEdit(0)->setText(QStringLiteral("0.2"));
            if (ok) {
                QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
            } else {
                dialog->reject();
            }
        });
        waiter.start();
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
        // Holds in the second pass too: the 0.2 typed before Cancel did not reach the row.
        EXPECT_EQ(shown, QStringLiteral("0.1")) << "the row's frame, split";
        EXPECT_EQ(recorder->notices.size(), ok ? 1u : 0u);
    }
    ASSERT_EQ(recorder->notices.size(), 1u);
    const auto* edited =
        dynamic_cast<const ToleranceParameterItem*>(recorder->notices[0].value.get());
    ASSERT_NE(edited, nullptr);
    QString text;
    ASSERT_TRUE(edited->GetText(text));
    // Just the value part has changed, from 0.1 to 0.2; the text in front of it is put back as it
    // was.
    EXPECT_EQ(text, QStringLiteral("\\u\\|0.2"));
}

TEST_F(PropertyListEditing, LayerAndDrawingRowsPickFromTheirDropDownTrees) {
    Draw2dDocument document;
    const RecordId outline = document.AddLayer(QStringLiteral("Outline"));
    const RecordId group = document.AddLayerGroup(QStringLiteral("Group"));
    const RecordId hidden = document.AddLayer(QStringLiteral("Hidden"), group);
    LayerParameterItem layer;
    layer.SetNameText(QStringLiteral("Layer"));
    layer.SetDocument(&document);
    layer.SetLayerId(static_cast<int>(outline));
    // As a feature's layer row: layers only can be chosen.
    layer.SetLayerPickerFlags(11);
    Add(layer);
    DrawingParameterItem drawing;
    drawing.SetNameText(QStringLiteral("Drawing"));
    drawing.SetDocument(&document);
    DrawingFeatureBase* paper = document.GetDrawingFeatureByIndex(0);
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    // Starts on the first drawing so that picking Part is a real change.
    drawing.SetDrawing(paper, nullptr);
    Add(drawing);
    // Finds an entry by its exact text at any depth, which is needed because Hidden sits inside
    // Group, and insists on a single match. The click point comes from the entry's drawn rectangle
    // in viewport coordinates, so the entry has to be showing in the tree.
    const auto pick = [](QTreeWidget& tree, const QString& text) {
        const QList<QTreeWidgetItem*> found =
            tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        const QPoint at = tree.visualItemRect(found.first()).center();
        QTest::mouseMove(tree.viewport(), at);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    };

    // The row opens its tree at once; a group is no layer to put features on.
    list->SelectItem(0);
    ClickValue(0);
    auto* layers = qobject_cast<CLayerComboBox*>(list->GetItem(0)->GetEditor());
    ASSERT_NE(layers, nullptr);
    ASSERT_TRUE(layers->IsDropDownVisible());
    pick(*layers->GetDropDown(), QStringLiteral("Group"));
    Settle();
    // The click on the group reports nothing, and the same tree is still there for the next pick.
    EXPECT_TRUE(recorder->notices.empty());
    pick(*layers->GetDropDown(), QStringLiteral("Hidden"));
    Settle();
    ASSERT_EQ(recorder->Codes(), Codes({kValueEdited}));
    const auto* layerChosen =
        dynamic_cast<const LayerParameterItem*>(recorder->notices[0].value.get());
    ASSERT_NE(layerChosen, nullptr);
    int id = -1;
    ASSERT_TRUE(layerChosen->GetLayerId(id));
    EXPECT_EQ(id, hidden);

    list->SelectItem(1);
    ClickValue(1);
    auto* drawings = qobject_cast<CDrawingComboBox*>(list->GetItem(1)->GetEditor());
    ASSERT_NE(drawings, nullptr);
    ASSERT_TRUE(drawings->IsDropDownVisible());
    pick(*drawings->GetDropDown(), QStringLiteral("Part"));
    Settle();
    // The layer notice was kept, so the drawing choice is the second one and is read from index 1.
    ASSERT_EQ(recorder->Codes(), Codes({kValueEdited, kValueEdited}));
    const auto* drawingChosen =
        dynamic_cast<const DrawingParameterItem*>(recorder->notices[1].value.get());
    ASSERT_NE(drawingChosen, nullptr);
    DrawingFeatureBase* chosen = nullptr;
    PartDrawingLayout* layout = nullptr;
    ASSERT_TRUE(drawingChosen->GetValue(chosen, layout));
    EXPECT_EQ(chosen, document.GetDrawingFeatureByID(part));
    // A drawing was picked rather than one of its layouts, so no layout comes with it.
    EXPECT_EQ(layout, nullptr);
}

TEST_F(PropertyListEditing, AComponentRowShowsItsDefinitionAndChoosesAnotherByName) {
    Draw2dDocument document;
    // Adds a definition holding a single line under the given name and returns its record id,
    // which the row and the final check use.
    const auto define = [&](const char* name) {
        DrawComponent2dFeatureDefine definition;
        definition.SetComponentName(QString::fromLatin1(name));
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 0));
        definition.AddComponentFeature(line);
        return document.AddDrawComponentDefine(definition);
    };
    const RecordId washer = define("Washer");
    const RecordId bolt = define("Bolt");
    ASSERT_GT(washer, 0);
    DrawComponentParameterItem component;
    component.SetNameText(QStringLiteral("Component"));
    component.SetDefineTable(document.GetComponentDefineTable());
    component.SetDefineId(static_cast<int>(washer));
    Add(component);
    EXPECT_EQ(list->GetItem(0)->GetValueText(), QStringLiteral("Washer"));

    list->SelectItem(0);
    ClickValue(0);
    QComboBox* combo = EditorCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    // Washer was defined first, yet Bolt leads the list. With Washer current at entry 1, a single
    // Up therefore reaches Bolt.
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Bolt")) << "by name";
    EXPECT_EQ(combo->currentText(), QStringLiteral("Washer"));
    ASSERT_TRUE(combo->view()->isVisible());
    PopupKey(Qt::Key_Up);
    PopupKey(Qt::Key_Return);
    Settle();
    ASSERT_EQ(recorder->Codes(), Codes({kValueEdited}));
    const auto* chosen =
        dynamic_cast<const DrawComponentParameterItem*>(recorder->notices[0].value.get());
    ASSERT_NE(chosen, nullptr);
    int id = -1;
    ASSERT_TRUE(chosen->GetDefineId(id));
    EXPECT_EQ(id, static_cast<int>(bolt));
}

TEST_F(PropertyListEditing, DeletingTheSelectedRowLeavesNoSelection) {
    AddDouble(1);
    AddDouble(2);
    list->SelectItem(1);
    // Leaves an uncommitted edit in the row that is about to be deleted. The deletion discards it
    // and the owner hears nothing.
    Type(QStringLiteral("3"));
    ASSERT_TRUE(list->DeleteItem(1));
    Settle();
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_EQ(VisibleEditors(), 0);
    EXPECT_EQ(Focus(), list);
    // The list must still work after losing its selected row: the remaining row can be clicked and
    // selected.
    ClickLabel(0);
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_TRUE(recorder->notices.empty());
}

}  // namespace

// Typing a number that equals a history entry must still count as typed text. The editor keeps
// exactly 10, and Enter sends it as a text commit.
TEST_F(PropertyListEditing, AValueTypedAsTheHistoryHoldsItIsTaken) {
    ParameterHistory history;
    LengthParameterItem ten;
    ten.SetValue(10.0);
    history.AddValue(ten);
    list->SetParameterHistory(&history);
    AddLength(0, false);
    recorder->reply = 1;
    list->setFocus();
    list->SelectItem(0);
    Type(QStringLiteral("10"));
    EXPECT_EQ(EditorEdit()->text(), QStringLiteral("10"));
    Key(Qt::Key_Return);
    ASSERT_EQ(recorder->Codes(), Codes({kTextCommitted}));
    EXPECT_EQ(recorder->notices[0].text, QStringLiteral("10"));
}
