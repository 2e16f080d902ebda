// The hatch pattern lists, the line and shape pattern editors and the
// pattern table, driven as a user would: fields typed, buttons pressed,
// dialogs accepted, and what reaches the document checked.

#include "controls/CQK2DoubleEdit.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CHatchPatternListCtrl.h"
#include "settings/CHatchPatternTableDialog.h"
#include "settings/CLineHatchPatternSettingDialog.h"
#include "settings/CShapeHatchPatternSettingDialog.h"
#include "settings/CUserDefinedHatchPatternListCtrl.h"
#include "settings/HatchPatternNames.h"
#include "settings/HatchPatternPreview.h"
#include "tests/settings/SettingPageDriver.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs act on the next modal dialog to show while the caller's action
// waits in its loop.
void WhenNextDialogShows(std::function<void(QDialog&)> act) {
    // The timer has to outlive this function, so it is allocated on the heap without a parent and
    // is deleted in the tick that finds a dialog.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // activeModalWidget() is null until the caller's action has opened its dialog, and the
        // cast also passes over a modal widget that is no QDialog. Such ticks do nothing and the
        // timer looks again 5 ms later.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Stopped before act runs: act may itself spin the event loop, and a timer still
            // ticking there could run act a second time. The deletion is deferred because this
            // lambda belongs to the timer's own connection and is still executing.
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start(5);
}

using settingpage::Control;

// Replaces the text by key events instead of setText(), so the edit reacts as it does to a user's
// typing. An empty text sends no keys after the Delete and so leaves the field empty, which the
// empty name case relies on.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// A failed ASSERT in here only leaves this helper. The test is marked as failed, but the calling
// code runs on.
void PressOk(QDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

LineHatchPattern MakeLinePattern(const QString& name, int lines) {
    LineHatchPattern pattern;
    pattern.SetPatternName(name);
    for (int i = 0; i < lines; ++i) {
        LineHatchPatternLineItem item;
        item.SetAngle(30.0 * i);
        item.SetSpace(2.0 + i);
        pattern.AddLineItem(item);
    }
    return pattern;
}

// One diagonal stroke repeated at a spacing of 6 both ways. The two grid angles are not set here;
// the grid test types its own.
ShapeHatchPattern MakeShapePattern(const QString& name) {
    ShapeHatchPattern pattern;
    pattern.SetPatternName(name);
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0.0, 0.0), TqGePnt2d(4.0, 4.0));
    pattern.AddFeature(line);
    pattern.SetSpace1(6.0);
    pattern.SetSpace2(6.0);
    return pattern;
}

// Leaves out a margin of two pixels on each side, so the black frame of a thumbnail does not count
// as a drawn pattern. An image less than five pixels wide or high has no inside left and gives
// false.
bool HasDarkPixel(const QImage& image) {
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

// Each test gets a fixture object of its own and with it a new document, so patterns added by one
// test are not seen by another. The document also outlives the dialogs local to a test body, which
// hold a pointer to it.
class HatchPatternDialogs : public EnglishLanguageSuite {
protected:
    Draw2dDocument document;
};

TEST_F(HatchPatternDialogs, StandardListSelectsByIndexAndDrawsInItsColours) {
    CHatchPatternListCtrl list;
    ASSERT_TRUE(list.FillPatterns());
    ASSERT_EQ(list.count(), 53);
    EXPECT_FALSE(list.item(0)->icon().isNull());

    // The cases run in order on one list, so each expected selection builds on the case before.
    // Index -1 is refused and keeps 52, while 53 and -5 are answered with true but leave nothing
    // selected. Index 3 stands between them so that -5 has a selection to clear.
    const struct {
        int index;
        bool answer;
        int selected;
    } cases[] = {{52, true, 52}, {-1, false, 52}, {53, true, -1}, {3, true, 3}, {-5, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list.SelectPattern(c.index), c.answer);
        EXPECT_EQ(list.GetSelectedPattern(), c.selected);
    }

    // One value above 1 and one below 0, the second passed along with colours. Both calls must
    // fail and leave the transparency at its starting 0.
    EXPECT_FALSE(list.SetTransparency(1.5f));
    EXPECT_FALSE(list.SetColors(0, 0, -0.1f));
    EXPECT_EQ(list.GetTransparency(), 0.0f) << "a refused value changes nothing";
    ASSERT_TRUE(list.SetColors(0x0000FF, 0x000000, 0.0f));
    const QImage opaque = list.MakeThumbnail(0);
    EXPECT_EQ(opaque.pixelColor(0, 0), QColor(Qt::black)) << "the frame";
    // At full transparency the sampled inner points must be white for the first, a middle and the
    // last pattern, while the frame stays black. The frame is therefore not subject to the
    // transparency.
    ASSERT_TRUE(list.SetTransparency(1.0f));
    for (int index : {0, 20, 52}) {
        const QImage clear = list.MakeThumbnail(index);
        for (const QPoint& inside : {QPoint(10, 10), QPoint(24, 30), QPoint(40, 17)}) {
            EXPECT_EQ(clear.pixelColor(inside), QColor(Qt::white)) << index;
        }
        EXPECT_EQ(clear.pixelColor(0, 24), QColor(Qt::black));
    }
}

TEST_F(HatchPatternDialogs, UserListKeepsItsOwnCopiesAndSelectsById) {
    const RecordId lines = document.AddHatchPattern(MakeLinePattern(QStringLiteral("Lines"), 2));
    const RecordId shape = document.AddHatchPattern(MakeShapePattern(QStringLiteral("Bricks")));
    CUserDefinedHatchPatternListCtrl list;
    // Asked before SetDocument() and FillPatterns(), when the list has no items to find the id in.
    EXPECT_FALSE(list.SelectPatternID(lines)) << "an empty list";
    EXPECT_FALSE(list.SetThumbnailSize(0, 10));
    list.SetDocument(&document, document.GetCurrentLayerID());
    ASSERT_TRUE(list.FillPatterns());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Bricks"));
    // The icons are checked through their pixels, since an icon that holds only a frame would not
    // be null either. HasDarkPixel skips the border.
    for (int i = 0; i < 2; ++i) {
        const QImage thumbnail = list.item(i)->icon().pixmap(64, 64).toImage();
        EXPECT_TRUE(HasDarkPixel(thumbnail)) << "the pattern is drawn: " << i;
    }

    EXPECT_TRUE(list.SelectPatternID(shape));
    EXPECT_EQ(list.GetSelectedPatternID(), shape);
    // An id that is not in the list fails and keeps the selection, whereas -1 succeeds and clears
    // it. This differs from the standard list, where -1 is refused.
    EXPECT_FALSE(list.SelectPatternID(999));
    EXPECT_EQ(list.GetSelectedPatternID(), shape) << "an unknown id keeps the selection";
    EXPECT_TRUE(list.SelectPatternID(-1));
    EXPECT_EQ(list.GetSelectedPatternID(), -1);

    // Deleting row 0 takes the pattern out of the list only: the second pattern moves up to row 0,
    // and the document still finds the first by its id. A row past the end gives null.
    list.DeleteItem(0);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.GetItemPatternID(0), shape);
    EXPECT_EQ(list.GetItemPattern(5), nullptr);
    EXPECT_NE(document.GetHatchPatternTable()->GetHatchPattern(lines), nullptr);
}

// A line editor on a copy of pattern, shown; the others' names as given.
std::unique_ptr<CLineHatchPatternSettingDialog> OpenLineEditor(Draw2dDocument& document,
                                                               const LineHatchPattern& pattern,
                                                               bool startWithOne,
                                                               const QStringList& others = {}) {
    auto editor = std::make_unique<CLineHatchPatternSettingDialog>();
    // All fields are set before show(), because the tests expect the controls to be there, and the
    // starting line to be added, as soon as this function returns. The document is held by pointer
    // and must outlive the editor.
    editor->m_document = &document;
    // The editor works on its own m_pattern. Callers pass a temporary that is gone once the call
    // ends.
    editor->m_pattern.Copy(pattern);
    editor->m_startWithOneLine = startWithOne;
    editor->m_otherNames = others;
    editor->show();
    return editor;
}

TEST_F(HatchPatternDialogs, LineEditorHoldsAtMostThirtyTwoLines) {
    platform::MessageBoxRecorder boxes;
    auto editor = OpenLineEditor(document, MakeLinePattern(QStringLiteral("Hatch 1"), 0), true);
    EXPECT_EQ(editor->m_pattern.GetLineItemCount(), 1) << "a new pattern starts with one line";
    auto* add = Control<QPushButton>(*editor, CLineHatchPatternSettingDialog::kIdAdd);
    // Starts at 1 because the editor already holds its starting line: 31 clicks bring the count to
    // 32, still without a message.
    for (int i = 1; i < 32; ++i) {
        QTest::mouseClick(add, Qt::LeftButton);
    }
    EXPECT_EQ(editor->m_pattern.GetLineItemCount(), 32);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    // The click that would make the thirty-third line adds nothing and shows one message instead.
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(editor->m_pattern.GetLineItemCount(), 32);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, LoadResString(10259));
    auto* lines = Control<QComboBox>(*editor, CLineHatchPatternSettingDialog::kIdLines);
    EXPECT_EQ(lines->count(), 32);
    // The captions count from one, so the entry at index 31 carries the number 32.
    EXPECT_EQ(lines->itemText(31), LoadResString(10256).arg(32));
    PressOk(*editor);
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(editor->m_pattern.GetLineItemCount(), 32);
}

// With startWithOne false the editor opens on a pattern of no lines. The buttons and the angle
// field must follow the line count both ways, from none to one and back to none.
TEST_F(HatchPatternDialogs, LineEditorWithoutLinesCannotBeConfirmed) {
    auto editor = OpenLineEditor(document, MakeLinePattern(QStringLiteral("Empty"), 0), false);
    auto* ok = editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    auto* remove = Control<QPushButton>(*editor, CLineHatchPatternSettingDialog::kIdDelete);
    auto* angle = Control<CQK2DoubleEdit>(*editor, CLineHatchPatternSettingDialog::kIdAngle);
    EXPECT_FALSE(ok->isEnabled()) << "a pattern of no lines";
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(angle->isEnabled());
    QTest::mouseClick(Control<QPushButton>(*editor, CLineHatchPatternSettingDialog::kIdAdd),
                      Qt::LeftButton);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(angle->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(editor->m_pattern.GetLineItemCount(), 0);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(angle->isEnabled());
    // Called directly because a disabled OK button ignores clicks. The dialog must refuse on its
    // own account, for accept() can be reached without the button.
    editor->accept();
    EXPECT_TRUE(editor->isVisible()) << "OK does nothing without a line";
}

TEST_F(HatchPatternDialogs, DeletingALineRenumbersTheRest) {
    auto editor = OpenLineEditor(document, MakeLinePattern(QStringLiteral("Four"), 4), false);
    auto* lines = Control<QComboBox>(*editor, CLineHatchPatternSettingDialog::kIdLines);
    lines->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), the signal of a user's choice, so the second
    // line is loaded by an explicit call before it is deleted.
    editor->LoadLineItem(1);
    QTest::mouseClick(Control<QPushButton>(*editor, CLineHatchPatternSettingDialog::kIdDelete),
                      Qt::LeftButton);
    ASSERT_EQ(lines->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines->itemText(i), LoadResString(10256).arg(i + 1));
    }
    EXPECT_EQ(lines->currentIndex(), 1);
    // The angles were 0, 30, 60 and 90. With the 30 at index 1 gone, the 60 takes its place, and
    // the angle field must show the new line at that index and not the deleted one.
    EXPECT_DOUBLE_EQ(editor->m_pattern.GetLineAngle(1), 60.0) << "the third line moved up";
    auto* angle = Control<CQK2DoubleEdit>(*editor, CLineHatchPatternSettingDialog::kIdAngle);
    EXPECT_DOUBLE_EQ(angle->GetValue(), 60.0);
}

TEST_F(HatchPatternDialogs, LineEditorTakesTypedValuesOnOkAndRefusesBadOnes) {
    platform::MessageBoxRecorder boxes;
    // The first row puts the angle and the spacing on their accepted limits, 360 and 0, and the
    // rows with 361 and -1 step just past them. The row with 1e15 fails on the coordinate alone,
    // as its angle and spacing are in range.
    const struct {
        const char* x;
        const char* angle;
        const char* space;
        bool accepted;
    } cases[] = {
        {"5", "360", "0", true},  {"-3", "12.5", "7", true}, {"1e15", "10", "1", false},
        {"0", "361", "1", false}, {"0", "10", "-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x + std::string(" ") + c.angle + " " + c.space);
        // One recorder serves all the cases, so the boxes of the case before are dropped first.
        // Otherwise an accepted case would seem to have shown a message.
        boxes.boxes.clear();
        auto editor = OpenLineEditor(document, MakeLinePattern(QStringLiteral("P"), 1), false);
        TypeInto(Control<CQK2DoubleEdit>(*editor, CLineHatchPatternSettingDialog::kIdX),
                 QString::fromLatin1(c.x));
        TypeInto(Control<CQK2DoubleEdit>(*editor, CLineHatchPatternSettingDialog::kIdSpace),
                 QString::fromLatin1(c.space));
        // The angle is typed last on purpose: its field still has the focus when accept() is
        // called. The editor must read the typed text itself and cannot count on a focus change to
        // hand the value over.
        TypeInto(Control<CQK2DoubleEdit>(*editor, CLineHatchPatternSettingDialog::kIdAngle),
                 QString::fromLatin1(c.angle));
        editor->accept();
        EXPECT_EQ(editor->result() == QDialog::Accepted, c.accepted);
        // A refusal must come with a message and an acceptance without one, so both checks compare
        // with the same flag.
        EXPECT_EQ(boxes.boxes.isEmpty(), c.accepted) << boxes.Texts().join(u'|').toStdString();
        if (c.accepted) {
            const LineHatchPatternLineItem& item = editor->m_pattern.GetLineItem(0);
            EXPECT_DOUBLE_EQ(item.GetPoint().X(), std::atof(c.x));
            EXPECT_DOUBLE_EQ(item.GetAngle(), std::atof(c.angle)) << "typed, then OK at once";
            EXPECT_DOUBLE_EQ(item.GetSpace(), std::atof(c.space));
        }
    }
}

TEST_F(HatchPatternDialogs, EditorsRefuseAnEmptyNameAndAnotherPatternsNameInAnyCase) {
    platform::MessageBoxRecorder boxes(platform::kIdNo);
    const QStringList others = {QStringLiteral("Bricks"), QStringLiteral("Tiles")};
    // A message of 0 marks the name that is accepted. "bRICKS" differs from a taken name in case
    // only and is refused, while "Brick" is merely the start of one and passes, so whole names are
    // compared.
    const struct {
        const char* name;
        unsigned message;
    } cases[] = {{"", 10257}, {"bRICKS", 10258}, {"Tiles", 10258}, {"Brick", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.boxes.clear();
        auto editor =
            OpenLineEditor(document, MakeLinePattern(QStringLiteral("P"), 1), false, others);
        auto* name = Control<QLineEdit>(*editor, CLineHatchPatternSettingDialog::kIdName);
        TypeInto(name, QString::fromLatin1(c.name));
        PressOk(*editor);
        if (c.message == 0) {
            EXPECT_EQ(editor->result(), QDialog::Accepted);
            EXPECT_EQ(editor->m_pattern.GetPatternName(), QStringLiteral("Brick"));
            continue;
        }
        // A refused name leaves the editor open after exactly one message, so the user can correct
        // it.
        EXPECT_TRUE(editor->isVisible());
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].text, LoadResString(c.message));
    }
}

TEST_F(HatchPatternDialogs, ShapeDialogChecksTheGridAndMayReuseANameAfterConfirming) {
    platform::MessageBoxRecorder boxes;
    // Message 0 means accepted, 1 means refused with any text, and other values name the expected
    // string. The first angle must be less than the second: 30 with 30 and 60 with 45 both fail.
    // Angles of -90 and 180 are refused although their order is right, and so is a spacing of 0.
    const struct {
        const char* angle1;
        const char* angle2;
        const char* space1;
        unsigned message;
    } cases[] = {
        {"0", "90", "5", 0},      {"30", "30", "5", 10382}, {"60", "45", "5", 10382},
        {"-90", "90", "5", 1},    {"0", "180", "5", 1},     {"0", "90", "0", 1},
        {"-45", "100", "2.5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.angle1) + " " + c.angle2 + " " + c.space1);
        boxes.boxes.clear();
        CShapeHatchPatternSettingDialog dialog;
        dialog.m_document = &document;
        dialog.m_pattern.Copy(MakeShapePattern(QStringLiteral("Bricks")));
        dialog.show();
        TypeInto(Control<CQK2DoubleEdit>(dialog, CShapeHatchPatternSettingDialog::kIdAngle1),
                 QString::fromLatin1(c.angle1));
        TypeInto(Control<CQK2DoubleEdit>(dialog, CShapeHatchPatternSettingDialog::kIdAngle2),
                 QString::fromLatin1(c.angle2));
        TypeInto(Control<CQK2DoubleEdit>(dialog, CShapeHatchPatternSettingDialog::kIdSpace1),
                 QString::fromLatin1(c.space1));
        // Cleared a second time, since moving the focus between the fields may already have
        // reported a bad value. What is counted below comes from pressing OK alone.
        boxes.boxes.clear();
        PressOk(dialog);
        if (c.message == 0) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|').toStdString();
            EXPECT_DOUBLE_EQ(dialog.m_pattern.GetAngle1(), std::atof(c.angle1));
            EXPECT_DOUBLE_EQ(dialog.m_pattern.GetAngle2(), std::atof(c.angle2));
            EXPECT_DOUBLE_EQ(dialog.m_pattern.GetSpace1(), std::atof(c.space1));
            continue;
        }
        // A refused dialog has not been finished, so its result has not become Accepted.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_FALSE(boxes.boxes.isEmpty());
        if (c.message != 1) {
            EXPECT_EQ(boxes.boxes[0].text, LoadResString(c.message));
        }
    }

    // "TILES" clashes with "Tiles" in both rounds. Without m_confirmOverwrite the name is refused
    // outright, and with it the dialog asks, quoting the name as typed, and accepts on Yes.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        boxes.boxes.clear();
        // The answer is Yes in both rounds, which shows that the plain refusal cannot be overruled
        // by the user's answer.
        boxes.answer = platform::kIdYes;
        CShapeHatchPatternSettingDialog dialog;
        dialog.m_document = &document;
        dialog.m_confirmOverwrite = confirm;
        dialog.m_otherNames = {QStringLiteral("Tiles")};
        dialog.m_pattern.Copy(MakeShapePattern(QStringLiteral("TILES")));
        dialog.show();
        PressOk(dialog);
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].text, confirm ? LoadResString(10371).arg(QStringLiteral("TILES"))
                                               : LoadResString(10258));
        EXPECT_EQ(dialog.result() == QDialog::Accepted, confirm);
    }
}

TEST_F(HatchPatternDialogs, PreviewDrawsThePatternBeingEdited) {
    auto editor = OpenLineEditor(document, MakeLinePattern(QStringLiteral("P"), 1), false);
    // The image is taken straight after show(), with nothing typed or clicked, so the preview must
    // be drawn from the pattern the editor was opened with.
    const QImage image = editor->GetPreview()->GetImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(HasDarkPixel(image));
}

TEST(HatchPatternNames, CopiesAreNumberedAfterTheName) {
    const QStringList taken = {QStringLiteral("P"), QStringLiteral("P (1)"),
                               QStringLiteral("Q (3)"), QStringLiteral("Q (4)")};
    // MakeDuplicateName learns which names are in use only through this callback, so the caller
    // decides how names are compared. Here case is ignored.
    const auto isTaken = [&taken](const QString& name) {
        return taken.contains(name, Qt::CaseInsensitive);
    };
    // A number in brackets is counted on, not added to: "Q (3)" tries 4, which is taken, and gets
    // 5. "P (0)" and "P (x)" do not count as numbered copies and get a whole new suffix. The last
    // number is 999, after which the result is empty.
    const struct {
        const char* name;
        const char* copy;
    } cases[] = {
        {"R", "R (1)"},         {"P", "P (2)"},         {"Q (3)", "Q (5)"}, {"P (0)", "P (0) (1)"},
        {"P (x)", "P (x) (1)"}, {"S (998)", "S (999)"}, {"S (999)", ""},    {"p (1)", "p (2)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hatchpatternnames::MakeDuplicateName(QString::fromLatin1(c.name), isTaken),
                  QString::fromLatin1(c.copy))
            << c.name;
    }
    // Takes the first free number from 1 upwards. "Hatch 1" is taken, but "hatch 2" does not block
    // "Hatch 2", because this function compares case as well, unlike the callback above.
    EXPECT_EQ(hatchpatternnames::MakeNumberedName(
                  QStringLiteral("Hatch"), {QStringLiteral("Hatch 1"), QStringLiteral("hatch 2")}),
              QStringLiteral("Hatch 2"))
        << "exact comparison";
}

// Adds the table dialog on top of the same document, so the tests can compare what the list shows
// with what the document holds.
class HatchPatternTableDialogs : public HatchPatternDialogs {
protected:
    std::unique_ptr<CHatchPatternTableDialog> Open() {
        auto dialog = std::make_unique<CHatchPatternTableDialog>();
        dialog->m_document = &document;
        dialog->show();
        return dialog;
    }
    // Looks the name up in the document at the time of the call, not in the dialog's list. An
    // unknown id gives an empty string, so the comparison fails without touching a null pointer.
    QString Name(RecordId id) const {
        const HatchPatternBase* pattern = document.GetHatchPatternTable()->GetHatchPattern(id);
        return pattern != nullptr ? pattern->GetPatternName() : QString();
    }
};

TEST_F(HatchPatternTableDialogs, DeletingAPatternInUseIsRefused) {
    // The recorder answers Yes, so a pattern that survives was kept by the dialog's own check and
    // not by a user's No.
    platform::MessageBoxRecorder boxes(platform::kIdYes);
    const RecordId used = document.AddHatchPattern(MakeLinePattern(QStringLiteral("Used"), 1));
    document.AddHatchPattern(MakeLinePattern(QStringLiteral("Free"), 1));
    Region2dFeature outline;
    auto square = std::make_unique<Polyline2dFeature>();
    // The first point is repeated at the end to close the square.
    square->SetPointArray({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
    outline.AddFeature(std::move(square));
    Hatch2dFeature hatch;
    hatch.SetOuterRegion(outline);
    // The hatch is tied to the pattern by two settings, the user type and the pattern's id. Both
    // setters answer 1 on success, and the test has no meaning unless both took effect.
    ASSERT_EQ(hatch.SetHatchType(Hatch2dFeature::kHatchTypeUser), 1);
    ASSERT_EQ(hatch.SetPatternID(static_cast<int>(used)), 1);
    ASSERT_NE(document.AddFeature(&hatch), kNoRecord);

    auto dialog = Open();
    ASSERT_EQ(dialog->GetList()->GetSelectedPatternID(), used) << "the first is selected";
    QTest::mouseClick(Control<QPushButton>(*dialog, CHatchPatternTableDialog::kIdDelete),
                      Qt::LeftButton);
    // A single box means that the refusal came at once, with no question about deleting before it.
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, LoadResString(10216));
    EXPECT_EQ(dialog->GetList()->count(), 2);
    EXPECT_EQ(document.GetHatchPatternTable()->GetHatchPatternCount(), 2);
}

TEST_F(HatchPatternTableDialogs, DeletingSelectsTheNextItemAndAnEmptyListDisablesTheButtons) {
    platform::MessageBoxRecorder boxes(platform::kIdYes);
    const RecordId a = document.AddHatchPattern(MakeLinePattern(QStringLiteral("A"), 1));
    const RecordId b = document.AddHatchPattern(MakeLinePattern(QStringLiteral("B"), 1));
    auto dialog = Open();
    auto* remove = Control<QPushButton>(*dialog, CHatchPatternTableDialog::kIdDelete);
    auto* edit = Control<QPushButton>(*dialog, CHatchPatternTableDialog::kIdEdit);
    // B is the last row, so its deletion leaves no next item, and the selection must fall back to
    // A, the row that is now last.
    dialog->GetList()->SelectPatternID(b);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(boxes.boxes.back().text, LoadResString(10217).arg(QStringLiteral("B")));
    EXPECT_EQ(dialog->GetList()->GetSelectedPatternID(), a) << "the now last item";
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(dialog->GetList()->count(), 0);
    EXPECT_EQ(document.GetHatchPatternTable()->GetHatchPatternCount(), 0);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    // The handlers are called directly because the disabled buttons would swallow a click. With
    // nothing selected, each must return without changing the document.
    dialog->OnDuplicate();
    dialog->OnEdit();
    dialog->OnDelete();
    EXPECT_EQ(document.GetHatchPatternTable()->GetHatchPatternCount(), 0);
}

TEST_F(HatchPatternTableDialogs, DuplicateAndRenameGoToTheDocumentAtOnce) {
    const RecordId p = document.AddHatchPattern(MakeShapePattern(QStringLiteral("P")));
    document.AddHatchPattern(MakeLinePattern(QStringLiteral("Taken"), 1));
    auto dialog = Open();
    CUserDefinedHatchPatternListCtrl* list = dialog->GetList();
    auto* duplicate = Control<QPushButton>(*dialog, CHatchPatternTableDialog::kIdDuplicate);
    QTest::mouseClick(duplicate, Qt::LeftButton);
    // The new copy becomes the selected pattern, which decides what the next press duplicates.
    const RecordId copy = list->GetSelectedPatternID();
    EXPECT_EQ(Name(copy), QStringLiteral("P (1)"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("P (1)"));
    EXPECT_TRUE(document.GetHatchPatternTable()->GetHatchPattern(copy)->IsShapeHatchPattern());
    // This duplicates "P (1)" and not "P". The number is counted on, so the name is "P (2)" and
    // not "P (1) (1)".
    QTest::mouseClick(duplicate, Qt::LeftButton);
    EXPECT_EQ(Name(list->GetSelectedPatternID()), QStringLiteral("P (2)"));

    // Setting an item's text makes the list widget report a changed item, so the rename is tested
    // without opening an in-place editor. The name must reach both the document and the list's own
    // copy of the pattern.
    list->item(0)->setText(QStringLiteral("Renamed"));
    EXPECT_EQ(Name(p), QStringLiteral("Renamed"));
    EXPECT_EQ(list->GetItemPattern(0)->GetPatternName(), QStringLiteral("Renamed"));
    // Clashes with "Taken" when case is ignored. The document keeps the old name, and the item's
    // text must be put back to match it. An empty text is undone in the same way.
    list->item(0)->setText(QStringLiteral("taken"));
    EXPECT_EQ(Name(p), QStringLiteral("Renamed")) << "the document refuses another's name";
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Renamed"));
    list->item(0)->setText(QString());
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Renamed"));
}

TEST_F(HatchPatternTableDialogs, ANewLinePatternIsDrawnInTheEditorAndAdded) {
    auto dialog = Open();
    // Has to be set up before OnNewPattern(), which does not return until the editor is closed.
    // Nothing after that call could press OK.
    WhenNextDialogShows([](QDialog& editor) {
        auto* angle = editor.findChild<CQK2DoubleEdit*>(
            QString::number(CLineHatchPatternSettingDialog::kIdAngle));
        ASSERT_NE(angle, nullptr);
        TypeInto(angle, QStringLiteral("15"));
        PressOk(editor);
    });
    dialog->OnNewPattern(CHatchPatternTableDialog::kIdNewLinePattern);
    ASSERT_EQ(document.GetHatchPatternTable()->GetHatchPatternCount(), 1);
    const auto* added = dynamic_cast<const LineHatchPattern*>(
        document.GetHatchPatternTable()->GetHatchPatternByIndex(0));
    ASSERT_NE(added, nullptr);
    // No name was typed, so the one proposed by the dialog is stored: the base string with the
    // first free number.
    EXPECT_EQ(added->GetPatternName(), LoadResString(10287) + QStringLiteral(" 1"));
    ASSERT_EQ(added->GetLineItemCount(), 1);
    EXPECT_DOUBLE_EQ(added->GetLineAngle(0), 15.0);
    EXPECT_EQ(dialog->GetList()->GetSelectedPatternID(), added->GetPatternID());
    // With number 1 now in the document, the next proposal moves on to 2.
    EXPECT_EQ(dialog->MakeNewPatternName(), LoadResString(10287) + QStringLiteral(" 2"));

    // Editing it stores the edited copy under the same id.
    WhenNextDialogShows([](QDialog& editor) {
        QTest::mouseClick(
            editor.findChild<QPushButton*>(QString::number(CLineHatchPatternSettingDialog::kIdAdd)),
            Qt::LeftButton);
        PressOk(editor);
    });
    QTest::mouseClick(Control<QPushButton>(*dialog, CHatchPatternTableDialog::kIdEdit),
                      Qt::LeftButton);
    // Looked up anew and not read through added, because storing the edited copy may replace the
    // object that pointer refers to.
    const auto* edited = dynamic_cast<const LineHatchPattern*>(
        document.GetHatchPatternTable()->GetHatchPatternByIndex(0));
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->GetLineItemCount(), 2);
}

TEST_F(HatchPatternTableDialogs, APatternFromShapesClosesTheTableForTheCommand) {
    auto dialog = Open();
    // No helper is waiting for a dialog here, since this choice opens no editor. The table closes
    // as accepted and leaves a command number for its caller to post.
    dialog->OnNewPattern(CHatchPatternTableDialog::kIdNewShapePattern);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetCommandToPost(), 33574u);
    auto other = Open();
    QTest::mouseClick(Control<QPushButton>(*other, CHatchPatternTableDialog::kIdHatchSetting),
                      Qt::LeftButton);
    // The hatch setting button also closes the table, but reports through a result code of its own
    // and leaves the command at 0.
    EXPECT_EQ(other->result(), CHatchPatternTableDialog::kResultHatchSetting);
    EXPECT_EQ(other->GetCommandToPost(), 0u);
}

}  // namespace
