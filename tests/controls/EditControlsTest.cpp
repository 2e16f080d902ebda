// The edit controls as a user types into them: the numeric edit reads the
// length and angle forms and shows them back in the program's format, and
// refuses what is no number; the edit keys stay in the edit; the edit combo
// tells its owner Enter, Esc and the loss of the focus; the angular snap
// combo takes typed angles in every form. In both languages.

#include "commands/framework/NumericTextConversion.h"
#include "controls/CAngularSnapComboBox.h"
#include "controls/CQK2DoubleEdit.h"
#include "controls/CQK2Edit.h"
#include "controls/CQK2EditComboBox.h"
#include "controls/QK2DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/PropertyPage.h"
#include "tests/controls/BothLanguagesSuite.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs each test once per language. The unit settings are reached through static calls and so
// outlast a single test. They are reset on both sides of each one, because the expected texts
// below count on the program's own formats.
class EditControls : public BothLanguagesSuite {
protected:
    void SetUp() override {
        BothLanguagesSuite::SetUp();
        NumericTextConversion::ResetUnitSettings();
    }
    // Undoes the set-up in reverse order, the settings first and the base suite last.
    void TearDown() override {
        NumericTextConversion::ResetUnitSettings();
        BothLanguagesSuite::TearDown();
    }
};

// A page with one numeric edit exchanged without a range.
class NumericPage : public platform::PropertyPage {
public:
    // The page owns the edit as its parent. The object name must be the number passed to the
    // exchange below, 100, which is how the field is tied to its control.
    NumericPage() : edit(new CQK2DoubleEdit(this)) { edit->setObjectName(QStringLiteral("100")); }

    CQK2DoubleEdit* edit;
    double value = 0.0;

protected:
    void DoDataExchange(platform::DataExchange& dx) override {
        // Both bounds are included and unset values are not allowed. The bounds lie far beyond
        // every value typed here, so a refusal comes from reading the text and not from the range.
        DDX_QK2Double(dx, 100, value, -1e9, 1e9, true, true, false);
    }
};

// Replaces the text through key events instead of setText, so the edit's own key handling takes
// part. The old text is selected and deleted first; otherwise the new characters could mix with
// it.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

TEST_P(EditControls, TypedLengthsAndAnglesAreReadAndShownBackInTheirFormat) {
    struct Case {
        int kind;
        int lengthFormat;  // the edit's own; -1 the program's (decimal, 2 places)
        int angleFormat;
        int anglePrecision;
        const char* typed;
        double value;
        const char* shown;
    };
    // Feet and inch rows hold inches: 1'2" is 12 + 2 = 14, and 254mm is 254 / 25.4 = 10. Angle
    // rows hold degrees whatever form is shown: 30d15' is 30 + 15/60 = 30.25, and 0.5r is 0.5 *
    // 180 / pi = 28.6479, shown as 29 degrees when no precision is set.
    const Case cases[] = {
        {CQK2DoubleEdit::kKindLength, -1, -1, -1, "10", 10.0, "10"},
        {CQK2DoubleEdit::kKindLength, -1, -1, -1, "10mm", 10.0, "10"},
        {CQK2DoubleEdit::kKindLength, -1, -1, -1, "2.345", 2.345, "2.35"},
        {CQK2DoubleEdit::kKindLength, kLengthUnitFeetInchDecimal, -1, -1, "1'2\"", 14.0, "1'-2\""},
        {CQK2DoubleEdit::kKindLength, kLengthUnitFeetInchDecimal, -1, -1, "14", 14.0, "1'-2\""},
        {CQK2DoubleEdit::kKindLength, kLengthUnitFeetInchDecimal, -1, -1, "254mm", 10.0, "10\""},
        {CQK2DoubleEdit::kKindAngle, -1, -1, -1, "30", 30.0, "30\u00B0"},
        {CQK2DoubleEdit::kKindAngle, -1, -1, 2, "30d15'", 30.25, "30.25\u00B0"},
        {CQK2DoubleEdit::kKindAngle, -1, kAngleUnitDegreeMinuteSecond, 1, "30d15'", 30.25,
         "30\u00B015'"},
        {CQK2DoubleEdit::kKindAngle, -1, kAngleUnitRadian, 2, "0.5r", 28.64788975654116, "0.5r"},
        {CQK2DoubleEdit::kKindAngle, -1, -1, -1, "0.5r", 28.64788975654116, "29\u00B0"},
    };
    for (const Case& c : cases) {
        NumericPage page;
        // The kind and the formats are set before the first exchange, so the loaded value and the
        // typed text are both handled under them.
        page.edit->SetValueKind(c.kind);
        page.edit->m_lengthFormat = c.lengthFormat;
        page.edit->m_angleFormat = c.angleFormat;
        page.edit->m_anglePrecision = c.anglePrecision;
        page.UpdateData(false);
        TypeInto(page.edit, QString::fromUtf8(c.typed));
        platform::MessageBoxRecorder boxes;
        ASSERT_TRUE(page.UpdateData(true)) << c.typed;
        EXPECT_TRUE(boxes.boxes.isEmpty()) << c.typed;
        EXPECT_NEAR(page.value, c.value, 1e-9) << c.typed;
        EXPECT_EQ(page.edit->text(), QString::fromUtf8(c.shown)) << c.typed;
        // What is shown is not read again: the value stays unrounded.
        page.value = 0.0;
        // Saves a second time without typing. The zero written above shows that the value really
        // is stored again; reading the shown text would give 2.35 for 2.345, or 29 for 28.6479.
        ASSERT_TRUE(page.UpdateData(true));
        EXPECT_NEAR(page.value, c.value, 1e-9) << c.typed;
    }
}

TEST_P(EditControls, TextThatIsNoNumberIsRefusedAndTheValueKept) {
    // The feet and inch text is good input in the test above, where the edit has that format; here
    // no such format is set and it is refused. An angle, a unit split by a space, an unknown
    // suffix and a division by zero fail as well.
    for (const char* typed : {"abc", "10m m", "1'2\"", "30d", "5x", "1/0"}) {
        NumericPage page;
        page.edit->SetValueKind(CQK2DoubleEdit::kKindLength);
        // Differs from the field's initial 0.0, so finding 7.5 afterwards shows that the failed
        // save neither overwrote nor cleared it.
        page.value = 7.5;
        page.UpdateData(false);
        TypeInto(page.edit, QString::fromUtf8(typed));
        platform::MessageBoxRecorder boxes;
        EXPECT_FALSE(page.UpdateData(true)) << typed;
        EXPECT_EQ(boxes.Texts(), QStringList({LoadResString(61713)})) << typed;
        EXPECT_EQ(page.value, 7.5) << typed;
        // The edit's own value must survive too, not just the page's copy.
        EXPECT_EQ(page.edit->GetValue(), 7.5) << typed;
        EXPECT_EQ(page.edit->text(), QString::fromUtf8(typed)) << "left for the user to mend";
    }
    // An angle edit refuses what no angle form reads.
    NumericPage page;
    page.edit->SetValueKind(CQK2DoubleEdit::kKindAngle);
    page.value = 45.0;
    page.UpdateData(false);
    TypeInto(page.edit, QStringLiteral("30q"));
    platform::MessageBoxRecorder boxes;
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(boxes.Texts(), QStringList({LoadResString(61713)}));
    EXPECT_EQ(page.value, 45.0);
}

TEST_P(EditControls, EditKeysStayInTheEdit) {
    QWidget window;
    auto* edit = new CQK2Edit(&window);
    int shortcuts = 0;
    // The window claims the same keys as shortcuts, so a key the edit fails to keep raises the
    // counter. Ctrl+Q is the counter-check: it must get through, which proves that the shortcuts
    // work at all.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_C),
          QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
          QKeySequence(Qt::ALT | Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Q)}) {
        auto* action = new QAction(&window);
        action->setShortcut(keys);
        QObject::connect(action, &QAction::triggered, [&] { ++shortcuts; });
        window.addAction(action);
    }
    window.show();
    // Window shortcuts and keyboard focus need an active window, so the test waits for it to
    // appear before sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12.5"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12.5"));
    // End drops the selection and puts the cursor last, so the paste appends and gives 12.512.5
    // instead of replacing the text with itself.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12.512.5"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12.5"));
    // Pastes a second time, then undoes it with the other undo key, which brings the text back to
    // 12.5.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12.5"));
    EXPECT_EQ(shortcuts, 0) << "no edit key reached the window";
    // Other keys with Ctrl go on as usual.
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(shortcuts, 1);
}

TEST_P(EditControls, TheEditComboTellsEnterEscAndTheLossOfTheFocus) {
    // Enter: the owner may refuse the text, which stays selected; the
    // dialog's default button still answers the key.
    {
        QDialog dialog;
        auto* combo = new CQK2EditComboBox(&dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(0, 40, 60, 24);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        QSignalSpy entered(combo, &CQK2EditComboBox::editEnter);
        // The owner answers through the pointer while the signal is being sent; setting it to true
        // refuses the text.
        QObject::connect(combo, &CQK2EditComboBox::editEnter, [](bool* refuse) { *refuse = true; });
        TypeInto(combo->GetEdit(), QStringLiteral("22.5"));
        QTest::keyClick(combo->GetEdit(), Qt::Key_Return);
        EXPECT_EQ(entered.count(), 1);
        EXPECT_EQ(combo->GetEdit()->selectedText(), QStringLiteral("22.5"));
        // A new dialog's result is Rejected, so Accepted can only come from the default button
        // being clicked by the same Enter.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    QWidget window;
    auto* combo = new CQK2EditComboBox(&window);
    auto* other = new QPushButton(&window);
    other->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QSignalSpy cancelled(combo, &CQK2EditComboBox::editCancel);
    QLineEdit* edit = combo->GetEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
    other->setFocus();
    // Leaving the edit sends the same signal as Esc, so the count goes from 1 to 2.
    EXPECT_EQ(cancelled.count(), 2) << "the loss of the focus";
    // Switches off only the notice on focus loss: the next move away leaves the count at 2, and
    // Esc then raises it to 3.
    combo->SetNotifyOnKillFocus(false);
    edit->setFocus();
    other->setFocus();
    EXPECT_EQ(cancelled.count(), 2);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 3) << "Esc still tells";
}

TEST_P(EditControls, TheAngularSnapComboTakesTypedAnglesAndKeepsItsAngleOnBadText) {
    QWidget window;
    auto* combo = new CAngularSnapComboBox(&window);
    auto* other = new QPushButton(&window);
    other->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("30") + LoadResString(11580));
    QSignalSpy entered(combo, &CQK2EditComboBox::editEnter);
    QLineEdit* edit = combo->GetEdit();

    struct Case {
        const char* typed;
        double degrees;
    };
    // Enter is what takes the typed text over as the angle. A negative angle is brought into the
    // full circle, -90 + 360 = 270; as the last case it is also the angle the bad text below must
    // leave alone.
    for (const Case& c : {Case{"30", 30.0}, Case{"30d15'", 30.25}, Case{"0.5r", 28.64788975654116},
                          Case{"22.5\u00B0", 22.5}, Case{"-90", 270.0}}) {
        TypeInto(edit, QString::fromUtf8(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_NEAR(combo->GetAngle(), c.degrees, 1e-9) << c.typed;
    }
    EXPECT_EQ(entered.count(), 5);
    // Kept as the combo wrote it, so the Esc check below need not assume a format.
    const QString shown = edit->text();

    // A text that is no angle: Enter leaves it selected and tells no one;
    // the angle stays, and Esc shows it again.
    TypeInto(edit, QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Still the five from the loop: the refused text sends no signal.
    EXPECT_EQ(entered.count(), 5);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("abc"));
    EXPECT_NEAR(combo->GetAngle(), 270.0, 1e-9);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), shown);
    // A preset chosen from the list.
    combo->showPopup();
    // Home goes to the first item and Down to index 1, the 30 degree preset checked at the start.
    QTest::keyClick(combo->view(), Qt::Key_Home);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_EQ(combo->GetAngle(), 30.0);
}

// Without this the parameterized tests above would have no language to run in.
INSTANTIATE_IN_BOTH_LANGUAGES(EditControls);

}  // namespace
