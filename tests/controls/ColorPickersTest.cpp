// The colour cells grid, the colour popups and the colour pickers, driven
// with the mouse and keys: which number becomes current or chosen, what the
// owner hears, where the popups open, and the pixels of a selected cell and
// of the picker's field; in both languages.

#include "controls/CColorCellsCtrl.h"
#include "controls/CSelectColorComboBox.h"
#include "controls/CSelectColorWnd.h"
#include "controls/CSelectCurrentColorComboBox.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "platform/LoadResString.h"
#include "tests/controls/BothLanguagesSuite.h"
#include "tests/support/PixelTools.h"

#include <QApplication>
#include <QColorDialog>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The outer ring of the current cell while the selection is shown. The ring inside it is white,
// and the colour itself fills the middle.
const QRgb kSelectionFrame = QColor(0, 0, 200).rgb();
// Found on both rings of a cell that is not marked, so the frame's space is kept and the colour
// does not change size with the selection.
const QRgb kInvisibleFrame = QColor(220, 220, 220).rgb();

// Carries out deferred deletions, which processEvents alone may leave waiting, and the events they
// cause. It goes round three times because handling one batch can post another.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A cell grid on a window, with a second widget to hand the focus to. Its tests run once for each
// language.
class ColorCells : public BothLanguagesSuite {
protected:
    void SetUp() override {
        BothLanguagesSuite::SetUp();
        table.InitializeColors();
        window = std::make_unique<QWidget>();
        window->resize(500, 240);
        cells = new CColorCellsCtrl(window.get());
        cells->setPalette(PixelTestPalette());
        // A focusable widget in the window's corner, clear of the grid. Giving it the focus lets a
        // test watch the grid gain and lose its own.
        other = new QWidget(window.get());
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(480, 220, 10, 10);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Finds a cell by its colour number, not its index. A number the grid does not show gives a
    // default cell instead of a failure, so a wrong number turns up as a wrong rectangle.
    const ColorCellFeature& Cell(int number) const {
        for (const ColorCellFeature& cell : cells->GetCells()) {
            if (cell.number == number) {
                return cell;
            }
        }
        static const ColorCellFeature none;
        return none;
    }

    // Declared before the window so that it is destroyed after it: the grid is given a pointer to
    // this table.
    ColorFeatureTable table;
    std::unique_ptr<QWidget> window;
    CColorCellsCtrl* cells = nullptr;
    QWidget* other = nullptr;
};

TEST_P(ColorCells, ArrowKeysMoveWithinTheRangeAndTellTheOwner) {
    // One key press on a grid set up with the range first to last. perLine is the length of a row
    // when rows is true and of a column otherwise.
    struct Case {
        int first;
        int last;
        int perLine;
        bool rows;
        int start;
        Qt::Key key;
        int expected;  // the start again: refused and passed on
    };
    // In columns of ten, Right adds 10 and Down adds 1: 17 goes right to 27, and 26 goes down to
    // 27 at the top of the next column. Right from 250 would be 260, past 256, and is refused. In
    // the single row of 16, Down from 5 would be 21 and is refused too.
    const Case cases[] = {
        {1, 16, 16, true, 5, Qt::Key_Right, 6},        {1, 16, 16, true, 5, Qt::Key_Left, 4},
        {1, 16, 16, true, 16, Qt::Key_Right, 16},      {1, 16, 16, true, 1, Qt::Key_Left, 1},
        {1, 16, 16, true, 5, Qt::Key_Down, 5},         {17, 256, 10, false, 17, Qt::Key_Right, 27},
        {17, 256, 10, false, 27, Qt::Key_Up, 26},      {17, 256, 10, false, 26, Qt::Key_Down, 27},
        {17, 256, 10, false, 250, Qt::Key_Right, 250}, {17, 256, 10, false, 17, Qt::Key_Up, 17},
    };
    for (const Case& c : cases) {
        cells->Setup(&table, c.first, c.last, c.perLine, c.rows);
        cells->SetFocusIndex(c.start);
        cells->setFocus();
        // Created after the setup and the focus change, since gaining the focus also notifies and
        // would spoil the count.
        QSignalSpy notified(cells, &CColorCellsCtrl::cellsNotify);
        QTest::keyClick(cells, c.key);
        EXPECT_EQ(cells->GetCurrent(), c.expected) << c.start << " key " << c.key;
        EXPECT_EQ(notified.count(), c.expected != c.start ? 1 : 0) << c.start;
    }
    // The user colours in columns of ten: 24 columns, the last one short.
    cells->Setup(&table, 17, 256, 10, false);
    EXPECT_EQ(cells->GetCells().size(), 240u);
    // Colour 256 has index 256 - 17 = 239, which is column 23 and row 9. Cells are 18 pixels
    // square, so its corner is at (414, 162).
    EXPECT_EQ(Cell(256).rect.topLeft(), QPoint(23 * 18, 9 * 18));
    EXPECT_EQ(cells->sizeHint(), QSize(24 * 18, 10 * 18));
    EXPECT_EQ(cells->GetCurrent(), 17) << "the first is current after a setup";
}

TEST_P(ColorCells, ClicksChooseCellsAndFocusChangesAreTold) {
    cells->Setup(&table, 1, 16, 8, true);
    // Eight cells of 18 pixels take 144, so the wider control leaves a strip on the right without
    // cells.
    cells->resize(200, 60);
    // The grid must start without the focus, or the click would bring one notification instead of
    // two.
    other->setFocus();
    QSignalSpy notified(cells, &CColorCellsCtrl::cellsNotify);
    QTest::mouseClick(cells, Qt::LeftButton, {}, Cell(11).rect.center());
    EXPECT_EQ(cells->GetCurrent(), 11);
    EXPECT_TRUE(cells->hasFocus());
    EXPECT_EQ(notified.count(), 2) << "the click and the focus";

    // Between the grid's end and the control's edge: no cell, focus taken.
    other->setFocus();
    notified.clear();
    // x = 180 lies beyond the last column's end at 144. The current cell stays, and the one
    // notification comes from the focus.
    QTest::mouseClick(cells, Qt::RightButton, {}, QPoint(180, 10));
    EXPECT_EQ(cells->GetCurrent(), 11);
    EXPECT_TRUE(cells->hasFocus());
    EXPECT_EQ(notified.count(), 1) << "the focus gained";
    other->setFocus();
    EXPECT_EQ(notified.count(), 2) << "and lost";
    QTest::mouseClick(cells, Qt::MiddleButton, {}, Cell(3).rect.center());
    EXPECT_EQ(cells->GetCurrent(), 3) << "every button chooses";
}

TEST_P(ColorCells, TheCurrentCellShowsItsFrameOnlyWhileSelectionIsShown) {
    cells->Setup(&table, 1, 16, 8, true);
    // At its size hint the control shows the whole grid, so each cell's pixels are in the grabbed
    // image.
    cells->resize(cells->sizeHint());
    cells->SetFocusIndex(2);
    cells->ShowSelection(true);
    QImage image = cells->grab().toImage();
    const QRect red = Cell(2).rect;
    EXPECT_EQ(image.pixel(red.topLeft()), kSelectionFrame);
    // One pixel in from the corner is the second, white ring of the frame.
    EXPECT_EQ(image.pixel(red.left() + 1, red.top() + 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(red.center()), qRgb(255, 0, 0)) << "the colour inside";
    const QRect blue = Cell(4).rect;
    EXPECT_EQ(image.pixel(blue.topLeft()), kInvisibleFrame);
    EXPECT_EQ(image.pixel(blue.center()), qRgb(0, 0, 255));

    // Hides the frame without choosing another cell: colour 2 is still current but drawn like the
    // rest.
    cells->ShowSelection(false);
    image = cells->grab().toImage();
    EXPECT_EQ(image.pixel(red.topLeft()), kInvisibleFrame) << "like any other cell";
    EXPECT_EQ(image.pixel(red.left() + 1, red.top() + 1), kInvisibleFrame);
}

TEST_P(ColorCells, ToolTipsNameNumberNameAndRgb) {
    // Gives a user colour known values, so that the expected text does not depend on the initial
    // table.
    table.SetColor(100, ColorFeature::MakeColorRef(1, 2, 3));
    // The third argument asks for the number and the fourth for the name. In these cases the line
    // break before the values comes when both are there. The expected texts are the same in both
    // languages.
    EXPECT_EQ(ColorCellToolTip(table, 2, true, true),
              QStringLiteral("2: Red\n(R: 255, G: 0, B: 0)"));
    EXPECT_EQ(ColorCellToolTip(table, 100, true, false), QStringLiteral("100: (R: 1, G: 2, B: 3)"));
    EXPECT_EQ(ColorCellToolTip(table, 4, false, true), QStringLiteral("Blue(R: 0, G: 0, B: 255)"));
    EXPECT_EQ(ColorCellToolTip(table, 4, false, false), QStringLiteral("(R: 0, G: 0, B: 255)"));
}

// A TEST_P body runs just for instantiated parameters, so without this line none of the tests
// above would run.
INSTANTIATE_IN_BOTH_LANGUAGES(ColorCells);

// A picker on a window of its own; its popup opens under it.
class ColorPicker : public BothLanguagesSuite {
protected:
    void SetUp() override {
        BothLanguagesSuite::SetUp();
        table.InitializeColors();
    }
    // The window goes first and deferred deletions are carried out next, so that no popup outlives
    // the table or the language set up by the base fixture.
    void TearDown() override {
        window.reset();
        Settle();
        BothLanguagesSuite::TearDown();
    }

    // Builds a shown, active window at the given screen position with a focused picker in it. The
    // window owns the picker, so the pointer is valid until the window is replaced or reset.
    CSelectColorComboBox* MakePicker(bool customColorButton, bool layerEntry,
                                     QPoint where = QPoint(100, 100)) {
        window = std::make_unique<QWidget>();
        window->setGeometry(QRect(where, QSize(220, 40)));
        auto* made =
            new CSelectColorComboBox(true, true, customColorButton, layerEntry, window.get());
        made->setGeometry(10, 5, 200, 26);
        made->setPalette(PixelTestPalette());
        window->show();
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        made->SetColorTable(&table);
        made->setFocus();
        return made;
    }

    // Opens the popup with the Down key; null when it did not open.
    CSelectColorWnd* Open(CSelectColorComboBox* picker) {
        // The key needs no wait: the popup is there as soon as the event has been handled.
        QTest::keyClick(picker, Qt::Key_Down);
        return picker->GetColorPopup();
    }
    static QPoint Client(const CSelectColorWnd* /*popup*/, const QPoint& point) {
        // The popup's rectangles are measured inside its frame, while mouse events count from the
        // widget's corner, so both axes are shifted by the frame.
        return point + QPoint(CSelectColorWnd::kFrame, CSelectColorWnd::kFrame);
    }

    ColorFeatureTable table;
    std::unique_ptr<QWidget> window;
};

TEST_P(ColorPicker, ACellClickedInThePopupIsChosenAndTold) {
    CSelectColorComboBox* picker = MakePicker(false, true);
    picker->SetSelectedColorNumber(5);
    QSignalSpy closeUp(picker, &CSelectColorComboBox::closeUp);
    QSignalSpy chosen(picker, &CSelectColorComboBox::selEndOk);
    // The two spies count separately and cannot show which signal came first, so a shared list
    // records the order.
    QStringList order;
    QObject::connect(picker, &CSelectColorComboBox::closeUp, [&] { order << "closeUp"; });
    QObject::connect(picker, &CSelectColorComboBox::selEndOk, [&] { order << "selEndOk"; });
    CSelectColorWnd* popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    // Layer button, two rows of eight, bottom button.
    EXPECT_EQ(popup->GetClientHeight(), 98);
    // The grid's two rows of 18 end at 31 + 36 = 67. The bottom button starts 5 lower at 72 and
    // ends at 96, and 2 pixels of margin make the height 98.
    EXPECT_EQ(popup->GetGridRect(), QRect(2, 31, 154, 36));
    EXPECT_EQ(popup->GetBottomRect(), QRect(2, 72, 148, 24));
    EXPECT_EQ(popup->geometry().topLeft(), picker->mapToGlobal(QPoint(0, picker->height())));
    ASSERT_EQ(popup->GetCells().size(), 16u);
    // Index 9 in rows of eight is column 1 of row 1, one cell right and one down from the grid's
    // corner.
    EXPECT_EQ(popup->GetCells()[9].rect.topLeft(), QPoint(2 + 18, 31 + 18)) << "colour 10";

    QTest::mouseClick(popup, Qt::LeftButton, {}, Client(popup, popup->GetCells()[9].rect.center()));
    EXPECT_EQ(picker->GetSelectedColorNumber(), 10);
    // The popup is already reported closed when the owner hears of the choice.
    EXPECT_EQ(order, QStringList({"closeUp", "selEndOk"}));
    EXPECT_EQ(picker->GetColorPopup(), nullptr);
    // Gives deferred work of the closed popup its turn before another one is opened.
    Settle();

    // The layer button chooses the layer entry.
    popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, {}, Client(popup, popup->GetLayerRect().center()));
    // The layer entry is number 0, outside the table's colours 1 to 256, and is reported as a
    // choice like any cell.
    EXPECT_EQ(picker->GetSelectedColorNumber(), 0);
    EXPECT_EQ(chosen.count(), 2);
}

TEST_P(ColorPicker, CancelsKeepTheSelection) {
    CSelectColorComboBox* picker = MakePicker(false, false);
    picker->SetSelectedColorNumber(5);
    QSignalSpy chosen(picker, &CSelectColorComboBox::selEndOk);
    CSelectColorWnd* popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    // No layer button: the grid starts at the top.
    EXPECT_EQ(popup->GetClientHeight(), 69);
    EXPECT_TRUE(popup->GetLayerRect().isEmpty());
    EXPECT_EQ(popup->GetGridRect().top(), 2);
    EXPECT_EQ(popup->GetBottomRect(), QRect(2, 43, 148, 24));
    // Hovering a cell changes nothing yet; Esc cancels.
    QTest::mouseMove(popup, Client(popup, popup->GetCells()[1].rect.center()));
    // The mouse was over colour 2, so the selection staying at 5 shows that hovering alone does
    // not choose.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(picker->GetColorPopup(), nullptr);
    EXPECT_EQ(picker->GetSelectedColorNumber(), 5);
    EXPECT_EQ(chosen.count(), 0);
    Settle();

    // A click outside the popup cancels too.
    popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    // Sent to the popup with a position outside it, the way a widget that holds the mouse sees a
    // press elsewhere.
    QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(picker->GetColorPopup(), nullptr);
    EXPECT_EQ(picker->GetSelectedColorNumber(), 5);
    Settle();

    // Released in the grid right of the last column: the starting number,
    // reported as chosen.
    popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    const QRect grid = popup->GetGridRect();
    // The grid is 154 wide but its columns take 144, ending at x = 146. This click at 152 is
    // inside the grid and on no cell.
    QTest::mouseClick(popup, Qt::LeftButton, {},
                      Client(popup, QPoint(grid.right() - 3, grid.top() + 5)));
    EXPECT_EQ(picker->GetSelectedColorNumber(), 5);
    // The first report in this test: the two cancels before it sent none.
    EXPECT_EQ(chosen.count(), 1);
}

TEST_P(ColorPicker, UserColoursOpenBesideAndAreChosenThroughThePopup) {
    CSelectColorComboBox* picker = MakePicker(false, true);
    picker->SetSelectedColorNumber(3);
    CSelectColorWnd* popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    // With the custom colour button turned off, the bottom button opens the user colours in a
    // second window and leaves the popup open.
    QTest::mouseClick(popup, Qt::LeftButton, {}, Client(popup, popup->GetBottomRect().center()));
    CSelectUserColorWnd* user = popup->GetUserColorWnd();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(user->isVisible());
    // The cells take 24 * 18 = 432 by 10 * 18 = 180, and margins and frame add 10 each way.
    EXPECT_EQ(user->size(), QSize(442, 190));
    // QRect::bottom() is the last row inside, so the window starts directly below the popup.
    EXPECT_EQ(user->geometry().top(), popup->geometry().bottom() + 1);
    EXPECT_EQ(user->GetGridRect(), QRect(2, 2, 24 * 18, 10 * 18));
    ASSERT_EQ(user->GetCells().size(), 240u);
    // The list starts at colour 17, so colour 100 has index 83: column 8, row 3 in columns of ten.
    EXPECT_EQ(user->GetCells()[100 - 17].rect.topLeft(), QPoint(2 + 8 * 18, 2 + 3 * 18));
    EXPECT_EQ(picker->GetColorPopup(), popup) << "still open";

    // The popup holds the mouse: the click over colour 100 reaches it.
    const QPoint hundred = user->mapToGlobal(user->GetCells()[100 - 17].rect.center());
    QTest::mouseMove(popup, popup->mapFromGlobal(hundred));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->mapFromGlobal(hundred));
    EXPECT_EQ(picker->GetSelectedColorNumber(), 100);
    EXPECT_EQ(picker->GetColorPopup(), nullptr);
    ColorRef ref = 0;
    // For a table colour the call returns its number and fills in the value from the table.
    EXPECT_EQ(picker->GetSelectedColorRef(ref), 100);
    EXPECT_EQ(ref, table.GetColorRef(100));
}

TEST_P(ColorPicker, TheCustomColourButtonAsksTheColourDialog) {
    CSelectColorComboBox* picker = MakePicker(true, true);
    picker->SetSelectedColorNumber(2);
    QSignalSpy closeUp(picker, &CSelectColorComboBox::closeUp);
    QSignalSpy chosen(picker, &CSelectColorComboBox::selEndOk);
    // Answers the colour dialog once it is up: a colour, or a cancel.
    auto answer = [](const QColor& color) {
        // Must be queued before the click: the dialog runs its own event loop inside the click,
        // and the timer fires in that loop. An answer given after the click would come too late.
        QTimer::singleShot(0, [color] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (color.isValid()) {
                dialog->setCurrentColor(color);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    };
    CSelectColorWnd* popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    // An invalid colour stands for Cancel.
    answer(QColor());
    QTest::mouseClick(popup, Qt::LeftButton, {}, Client(popup, popup->GetBottomRect().center()));
    EXPECT_EQ(closeUp.count(), 1) << "refused: closed all the same";
    // A cancelled dialog closes the popup but reports no choice, and number 2 stays selected.
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(picker->GetSelectedColorNumber(), 2);
    Settle();

    popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    answer(QColor(10, 20, 30));
    QTest::mouseClick(popup, Qt::LeftButton, {}, Client(popup, popup->GetBottomRect().center()));
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(picker->GetSelectedColorNumber(), CSelectColorComboBox::kCustomColor);
    ColorRef ref = 0;
    // A colour of its own has no table number, so the call returns -1 and the value comes through
    // the reference.
    EXPECT_EQ(picker->GetSelectedColorRef(ref), -1);
    EXPECT_EQ(ref, ColorFeature::MakeColorRef(10, 20, 30));
    EXPECT_EQ(QColorDialog::customColor(0), QColor(10, 20, 30)) << "kept for the next time";
    // The field shows the colour as a swatch.
    const QImage field = picker->grab().toImage();
    // The box is valid when at least one pixel of the field has the chosen colour.
    EXPECT_TRUE(testsupport::InkBox(field, [](QRgb p) { return p == qRgb(10, 20, 30); }).isValid());
}

TEST_P(ColorPicker, ChosenColoursAreKeptMostRecentFirst) {
    // Fills each slot with a grey that names its index, so a later look at a slot tells how far
    // the list has moved. Qt keeps these colours for the whole program, so this also overwrites
    // what other tests left.
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        QColorDialog::setCustomColor(i, QColor(i, i, i));
    }
    KeepCustomColor(QColor(200, 0, 0));
    KeepCustomColor(QColor(0, 200, 0));
    // Each new colour goes to slot 0 and pushes the others down: after two calls the grey of slot
    // 0 is in slot 2.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(0, 200, 0));
    EXPECT_EQ(QColorDialog::customColor(1), QColor(200, 0, 0));
    EXPECT_EQ(QColorDialog::customColor(2), QColor(0, 0, 0));
    // Chosen again: moved to the front, not kept twice.
    KeepCustomColor(QColor(200, 0, 0));
    EXPECT_EQ(QColorDialog::customColor(0), QColor(200, 0, 0));
    EXPECT_EQ(QColorDialog::customColor(1), QColor(0, 200, 0));
    EXPECT_EQ(QColorDialog::customColor(2), QColor(0, 0, 0));
    const int count = QColorDialog::customCount();
    // Two new colours moved the greys by two in all, so with 16 slots the last one holds grey 13.
    // Had the repeated colour been added again, it would be grey 12.
    EXPECT_EQ(QColorDialog::customColor(count - 1), QColor(count - 3, count - 3, count - 3))
        << "the oldest dropped";
}

TEST_P(ColorPicker, APickerAtTheScreensBottomOpensAbove) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window starts 45 pixels above the screen's end and the picker ends 31 below the window's
    // top. The 14 pixels left cannot hold a popup with 98 rows of content.
    CSelectColorComboBox* picker =
        MakePicker(false, true, QPoint(screen.left() + 100, screen.bottom() - 45));
    CSelectColorWnd* popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    // The popup's last row is directly above the picker's first.
    EXPECT_EQ(popup->geometry().bottom() + 1, picker->mapToGlobal(QPoint(0, 0)).y());
    QTest::keyClick(popup, Qt::Key_Escape);
}

TEST_P(ColorPicker, NumbersAndValuesOutsideTheTableAreRefused) {
    CSelectColorComboBox* picker = MakePicker(false, true);
    // Without a table every setter refuses.
    picker->SetColorTable(nullptr);
    EXPECT_EQ(picker->GetSelectedColorNumber(), CSelectColorComboBox::kNoSelection);
    ColorRef ref = 0;
    EXPECT_EQ(picker->GetSelectedColorRef(ref), CSelectColorComboBox::kNoSelection);
    // The reference is overwritten with the invalid value even without a table, so the 0 it
    // started with cannot be taken for black.
    EXPECT_EQ(ref, ColorFeatureTable::kInvalidColorRef);
    EXPECT_FALSE(picker->SetSelectedColorNumber(3));
    EXPECT_FALSE(picker->SetEntryZeroColorNumber(3));
    EXPECT_FALSE(picker->SelectColorByRef(0));
    picker->ShowColorPopup();
    EXPECT_EQ(picker->GetColorPopup(), nullptr) << "nothing to show";

    picker->SetColorTable(&table);
    EXPECT_TRUE(picker->SetSelectedColorNumber(7));
    // 257 is the first number past the table's end. A bad number is neither clamped nor does it
    // clear the selection: 7 stays.
    for (const int bad : {257, 300, -2, 0x7FFE}) {
        EXPECT_FALSE(picker->SetSelectedColorNumber(bad)) << bad;
        EXPECT_EQ(picker->GetSelectedColorNumber(), 7) << bad;
    }
    // A table colour's value selects its number; any other is its own.
    EXPECT_TRUE(picker->SelectColorByRef(ColorFeature::MakeColorRef(0, 0, 255)));
    EXPECT_EQ(picker->GetSelectedColorNumber(), 4);
    EXPECT_TRUE(picker->SelectColorByRef(ColorFeature::MakeColorRef(1, 2, 3)));
    EXPECT_EQ(picker->GetSelectedColorRef(ref), -1);
    EXPECT_EQ(ref, ColorFeature::MakeColorRef(1, 2, 3));
}

TEST_P(ColorPicker, TheFieldShowsTheLayerEntryWithTheLayersColour) {
    CSelectColorComboBox* picker = MakePicker(false, true);
    // Entry zero stands for the layer's colour, and this sets which table colour that is.
    picker->SetEntryZeroColorNumber(2);
    picker->SetSelectedColorNumber(0);
    ColorRef ref = 0;
    // The number stays 0 while the value is that of colour 2, so a caller can tell the layer entry
    // from a plain choice of red.
    EXPECT_EQ(picker->GetSelectedColorRef(ref), 0);
    EXPECT_EQ(ref, table.GetColorRef(2));
    window->setFocus();  // not highlighted
    const QImage field = picker->grab().toImage();
    // Finds the swatch by its colour; the label is then searched for to the right of it.
    const QRect red = testsupport::InkBox(field, [](QRgb p) { return p == qRgb(255, 0, 0); });
    ASSERT_TRUE(red.isValid());
    // The label (string 10373 and the colour's name) lies right of the
    // swatch, its width that of the language's text.
    const QRect text = testsupport::InkBox(
        field, [](QRgb p) { return qGray(p) < 80; }, QRect(red.right() + 3, 0, 400, 26));
    ASSERT_TRUE(text.isValid());
    // The entry's text comes from the string table in the language under test, while the colour's
    // name is Red in both.
    const QString label = LoadResString(10373) + QStringLiteral(" (Red)");
    // The tolerance is there because the ink is measured, and it does not fill a text's advance
    // width exactly.
    EXPECT_NEAR(text.width(), QFontMetrics(picker->font()).horizontalAdvance(label), 8);
}

TEST_P(ColorPicker, TheCurrentColourPickerSetsTheDocumentsColourInOneUndoStep) {
    Draw2dDocument document;
    window = std::make_unique<QWidget>();
    auto* picker = new CSelectCurrentColorComboBox(window.get());
    picker->setGeometry(10, 5, 200, 26);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const RecordId layer = document.AddLayer(QStringLiteral("Hidden"));
    document.SetCurrentLayerID(layer);
    // Layer colour 9 and current colour 0 differ, so the checks below can tell the two apart.
    document.SetLayerColorNo(layer, 9);
    document.SetCurrentColorNo(0);
    // Drops the steps made by the preparation, so that whatever can be undone later comes from the
    // picker.
    document.ClearUndoRedoHistory();
    picker->SetDocument(&document);
    EXPECT_EQ(picker->GetSelectedColorNumber(), 0);
    EXPECT_EQ(picker->GetEntryZeroColorNumber(), 9) << "the layer's";
    picker->setFocus();
    CSelectColorWnd* popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    QSignalSpy chosen(picker, &CSelectColorComboBox::selEndOk);
    // Index 5 is colour 6, since the popup's cells start at colour 1.
    QTest::mouseClick(popup, Qt::LeftButton, {}, Client(popup, popup->GetCells()[5].rect.center()));
    EXPECT_EQ(document.GetCurrentColorNo(), 6);
    EXPECT_EQ(picker->GetSelectedColorNumber(), 6);
    EXPECT_EQ(chosen.count(), 1);
    // One undo restores the 0 and leaves the history empty, so the choice made a single step.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetCurrentColorNo(), 0);
    EXPECT_FALSE(document.CanUndo()) << "one step";
    // Makes the picker read the document again after the undo, before its number is checked.
    picker->UpdateFromDocument();
    EXPECT_EQ(picker->GetSelectedColorNumber(), 0);
}

INSTANTIATE_IN_BOTH_LANGUAGES(ColorPicker);

}  // namespace
