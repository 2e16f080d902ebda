/*
 * Drives a grid control with direct calls and with synthetic mouse, wheel, key and input-method
 * events, then checks its values, notifications, geometry and painted pixels. The shared fixture
 * puts a grid with ten typed columns into a host window beside a line edit. It copies the grid's
 * signals into a list of notes, and lets a test refuse a value before it is stored. Keys go to the
 * widget that has the focus, so the window must be active before input is sent. Notes pile up
 * until cleared, so tests clear them ahead of the steps they count. Tests of special setups build
 * small grids of their own.
 */
#include "controls/CGridCtrl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/PixelTools.h"

namespace {

// The columns every fixture grid has, one of each type.
enum GridTestColumn : int {
    // The values serve both as insertion positions and as cell keys of the rows, so
    // AddGridTestColumns has to insert in this order. The last enumerator is the number of columns
    // and doubles as the first invalid column index.
    kColName = 0,  // text
    kColNote,      // edit, input method on
    kColMemo,      // multi-line
    kColQty,       // edit by the owner's own means, input method off
    kColKind,      // drop-down list of item data 10, 20, 30
    kColPick,      // editable combo
    kColOn,        // check box
    kColStep,      // cycle
    kColMain,      // radio button
    kColDate,      // date
    kGridTestColumns
};

// A flat copy of one notification, kept so that tests can check order, count and content after the
// signal has returned.
struct GridNote {
    unsigned code;
    int row;
    int column;
    QVariant value;
};

// The grid's window: it records the keys the grid leaves to it, and holds a
// second control for the grid's Tab to go to.
class GridHost : public QWidget {
public:
    std::vector<int> keys;

protected:
    // Qt passes a key event that the focused child ignores on to its parent, so a key recorded
    // here is one the grid did not use. The base handler is not called, and the key ends here.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// Exposes the grid's timer step and painting to the tests.
class TestGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    using CGridCtrl::DrawHeaders;
    using CGridCtrl::DrawRows;
    using CGridCtrl::IsTimerActive;
    using CGridCtrl::OnTimer;
};

GridColumnItem MakeColumn(const char* title, int type, int width) {
    GridColumnItem column;
    column.m_title = QString::fromUtf8(title);
    column.m_type = type;
    column.m_width = width;
    return column;
}

// Gives the target one column per type in the order of the enumerator values. The local column is
// built afresh by MakeColumn before each insertion, so an alignment, input-method mode or list set
// for one column does not carry over to the next.
void AddGridTestColumns(CGridCtrl& target) {
    GridColumnItem column = MakeColumn("Name", GCT_TEXT, 70);
    target.InsertColumn(kColName, column);
    column = MakeColumn("Note", GCT_EDIT, 80);
    column.m_imeMode = 2;
    target.InsertColumn(kColNote, column);
    target.InsertColumn(kColMemo, MakeColumn("Memo", GCT_MULTILINE, 70));
    column = MakeColumn("Qty", GCT_EDIT_EX, 60);
    column.m_alignment = 2;
    column.m_imeMode = 1;
    target.InsertColumn(kColQty, column);
    column = MakeColumn("Kind", GCT_DROPDOWNLIST, 70);
    column.m_listItems = {"A", "B", "C"};
    column.m_displayTexts = {"Alpha", "Beta", "Gamma"};
    // The three lists run in parallel: a stored 20 is the second item data, so the cell shows
    // "Beta" and its drop-down list has entry 1 selected. This column gets no default value, which
    // makes a reset of its cells fail.
    column.m_itemData = {10, 20, 30};
    target.InsertColumn(kColKind, column);
    column = MakeColumn("Pick", GCT_COMBO, 70);
    column.m_listItems = {"Red", "Green", "Blue"};
    target.InsertColumn(kColPick, column);
    target.InsertColumn(kColOn, MakeColumn("On", GCT_CHECK, 40));
    column = MakeColumn("Step", GCT_CYCLE, 60);
    column.m_listItems = {"One", "Two", "Three"};
    column.m_displayTexts = column.m_listItems;
    // With this default a reset takes the cell back to index 0, shown as "One".
    column.m_defaultValue = 0;
    target.InsertColumn(kColStep, column);
    target.InsertColumn(kColMain, MakeColumn("Main", GCT_RADIO, 40));
    target.InsertColumn(kColDate, MakeColumn("Date", GCT_DATE, 90));
}

// Builds a row whose contents can be told from its index. The user data is the index itself, which
// lets a test recognise a row after others were deleted. The radio cell is set in row 0 alone, as
// a radio column holds a single set cell.
GridRowItem MakeGridTestRow(int i) {
    GridRowItem row;
    row.SetUserData(i);
    row.SetCellValue(kColName, QStringLiteral("Row %1").arg(i));
    row.SetCellValue(kColNote, QStringLiteral("note %1").arg(i));
    row.SetCellValue(kColMemo, QStringLiteral("first\nsecond"));
    row.SetCellValue(kColQty, QStringLiteral("5"));
    row.SetCellValue(kColKind, 20);
    row.SetCellValue(kColPick, QStringLiteral("Green"));
    row.SetCellValue(kColOn, false);
    row.SetCellValue(kColStep, 0);
    row.SetCellValue(kColMain, i == 0);
    // The day runs from 1 to 28 and so exists in the month for any row: row 1 holds 2 May 2024,
    // row 27 the 28th, and row 28 starts again at the 1st.
    row.SetCellValue(kColDate, QDate(2024, 5, i % 28 + 1));
    return row;
}

class GridTest : public ::testing::Test {
protected:
    // The columns and rows go in before the signals are connected, so filling the grid leaves no
    // notes. The window has to be active before the grid takes the focus, because the key helpers
    // send to the application's focus widget. The final clear drops whatever showing and focusing
    // the grid reported.
    void SetUp() override {
        host = std::make_unique<GridHost>();
        host->resize(800, 360);
        host->move(0, 0);
        grid = new TestGrid(host.get());
        grid->setGeometry(0, 0, 780, 300);
        next = new QLineEdit(host.get());
        next->setGeometry(0, 310, 200, 24);
        // Fixed colours that differ clearly from one another, so a single pixel tells the
        // selection band, a highlighted header and its border apart whatever the desktop's palette
        // is.
        grid->SetSelectionColor(kSelection);
        grid->SetHeaderHighlightColor(kHeaderHighlight);
        grid->SetHeaderHighlightBorderColor(kHeaderBorder);
        AddGridTestColumns(*grid);
        for (int i = 0; i < RowCount(); ++i) {
            grid->InsertRow(i, MakeGridTestRow(i));
        }
        Connect(*grid);
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        grid->setFocus();
        notes.clear();
    }

    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect. 30 rows are more than the grid can show at once, which the scrolling tests depend
    // on.
    virtual int RowCount() const { return 30; }

    // Sends seven signals into the same list, so their relative order can be checked as well. The
    // lambdas capture the fixture and read the veto at the moment of the signal, which lets a test
    // change or remove it after connecting.
    void Connect(CGridCtrl& target) {
        auto record = [this](const GridNotifyInfo& info) {
            notes.push_back({info.hdr.code, info.row, info.column, info.value});
        };
        QObject::connect(&target, &CGridCtrl::ValueChanged, record);
        QObject::connect(&target, &CGridCtrl::CurCellChanged, record);
        QObject::connect(&target, &CGridCtrl::SelChanged, record);
        QObject::connect(&target, &CGridCtrl::ComboSelected, record);
        QObject::connect(&target, &CGridCtrl::HeaderClick, record);
        QObject::connect(&target, &CGridCtrl::TextDblClk, record);
        // The only handler that gets a changeable info, as its result is the owner's answer: 0
        // accepts the new value, anything else refuses it. The note is recorded before the veto is
        // asked, so refused values are counted too.
        QObject::connect(&target, &CGridCtrl::ValueChanging, [this, record](GridNotifyInfo& info) {
            record(info);
            info.result = veto ? veto(info) : 0;
        });
    }

    int Count(unsigned code) const {
        int n = 0;
        for (const GridNote& note : notes) {
            n += note.code == code ? 1 : 0;
        }
        return n;
    }

    QWidget* Port() const { return grid->viewport(); }
    QPoint Centre(int row, int column) const { return grid->GetCellRect(row, column).center(); }
    // Returns an invalid variant when the row has no such cell. The row itself must exist, since
    // its pointer is used without a check.
    QVariant Value(int row, int column) const {
        QVariant value;
        grid->GetRow(row)->GetCellValue(column, &value);
        return value;
    }
    // Mouse events go to the viewport, the child widget in which a scroll area paints and takes
    // the mouse. The rectangles the grid returns use the same coordinates.
    void Click(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(Port(), Qt::LeftButton, modifiers, point);
    }
    void Click(int row, int column) { Click(Centre(row, column)); }
    // A double click as widgets see it: press, release, double click, release.
    void DoubleClick(const QPoint& point) {
        QTest::mouseClick(Port(), Qt::LeftButton, {}, point);
        // The event is built by hand so that the sequence around it stays under the helper's
        // control. It carries the left button both as its cause and as the state, as a real second
        // press would.
        QMouseEvent event(QEvent::MouseButtonDblClick, point, Port()->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Port(), &event);
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, point);
    }
    // Keys go where the keyboard focus is, as the user's do.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    // One key at a time, each to where the focus is then.
    void Type(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) {
            QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(*c)));
        }
    }
    QString EditorText() const { return GridRowItem::GetEditorText(grid->GetEditor()); }
    // Renders the viewport as it is now, synchronously. The image has the screen's device pixel
    // ratio, so logical coordinates match its pixels directly only at a ratio of 1.
    QImage Grab() const { return grid->viewport()->grab().toImage(); }
    // The point on the right edge of a column's header, at half its height. It lies in the middle
    // of the divider zone, which reaches three pixels to either side.
    QPoint DividerPoint(int column) const {
        QRect header;
        grid->GetColumnHeaderRect(column, header);
        return {header.x() + header.width(), grid->GetHeaderHeight() / 2};
    }

    static inline const QColor kSelection{200, 230, 255};
    static inline const QColor kHeaderHighlight{255, 220, 150};
    static inline const QColor kHeaderBorder{200, 120, 0};

    // Owns the window, and through Qt's parent relation the grid and the line edit as well; the
    // two raw pointers below must not be deleted.
    std::unique_ptr<GridHost> host;
    TestGrid* grid = nullptr;
    QLineEdit* next = nullptr;
    std::vector<GridNote> notes;
    // When empty, every value is accepted. A test sets it to stand in for an owner with rules of
    // its own.
    std::function<int(const GridNotifyInfo&)> veto;
};

// The model, the current cell, the selection and the geometry

using GridModelTest = GridTest;

// A grid without rows and columns answers with -1 or false instead of failing, which callers may
// rely on before they fill it. The header height is the font's height plus 6 pixels, while rows
// start at a fixed 20.
TEST(GridModelBareTest, NewGridHasNothingCurrentVisibleOrSelected) {
    CGridCtrl grid;
    grid.resize(300, 200);
    EXPECT_EQ(-1, grid.GetCurrentRow());
    EXPECT_EQ(-1, grid.GetCurrentColumn());
    EXPECT_EQ(-1, grid.GetLastVisibleRow());
    EXPECT_EQ(-1, grid.GetLastVisibleColumn());
    EXPECT_EQ(-1, grid.GetNextSelectedRow(-1));
    EXPECT_FALSE(grid.AreAllRowsSelected());
    EXPECT_FALSE(grid.ScrollTo(0, 0));
    EXPECT_FALSE(grid.SetCurrentCell(0, 0));
    EXPECT_FALSE(grid.BeginCellEdit(0, 0));
    EXPECT_FALSE(grid.EndCellEdit(true, true));
    EXPECT_EQ(QFontMetrics(grid.font()).height() + 6, grid.GetHeaderHeight());
    EXPECT_EQ(20, grid.GetRowHeight());
}

TEST(GridModelBareTest, RowsAreCopiesOwnedByTheGridAndAppendBeyondTheEnd) {
    CGridCtrl grid;
    grid.InsertColumn(0, MakeColumn("A", GCT_EDIT, 50));
    GridRowItem row;
    row.SetCellValue(0, QStringLiteral("first"));
    row.SetUserData(7);
    EXPECT_EQ(0, grid.InsertRow(99, row));
    row.SetCellValue(0, QStringLiteral("second"));
    EXPECT_EQ(1, grid.InsertRow(99, row));
    // Inserting at 0 moves the others down, so the grid now holds "second", "first", "second".
    // That is why the text "first" is looked for in row 1 below, and why row 2 is the one inserted
    // second.
    EXPECT_EQ(0, grid.InsertRow(0, row));
    row.SetCellValue(0, QStringLiteral("changed later"));
    QVariant value;
    ASSERT_TRUE(grid.GetRow(1)->GetCellValue(0, &value));
    EXPECT_EQ(QStringLiteral("first"), value.toString());
    EXPECT_EQ(7, grid.GetRow(2)->GetUserData());
    EXPECT_EQ(&grid, grid.GetRow(2)->GetOwner());
    // The grid sets the owner on its own copy; the caller's row stays without one and can be used
    // again for the next insertion.
    EXPECT_EQ(nullptr, row.GetOwner());
    EXPECT_EQ(nullptr, grid.GetRow(3));
    EXPECT_EQ(nullptr, grid.GetColumn(1));
    // Columns are copies too, inserted at the end when the index is beyond it.
    GridColumnItem column = MakeColumn("B", GCT_TEXT, 40);
    EXPECT_TRUE(grid.InsertColumn(10, column));
    column.m_title = QStringLiteral("changed");
    EXPECT_EQ(QStringLiteral("B"), grid.GetColumn(1)->GetTitle());
}

// SetCurrentCell tells success by its result and a change by a notification, and the two are
// separate: setting the cell that is already current succeeds without a note. Row and column must
// both be valid, or both be -1 to clear the current cell.
TEST_F(GridModelTest, CurrentCellNotifiesOnlyRealChanges) {
    struct Step {
        int row;
        int column;
        bool result;
        int notes;
    };
    // The first row of the table is refused because only one of its indexes is -1. The refused
    // calls after it leave (2, 1) current, so the later (-1, -1) is a real change and is reported
    // once; its repetition is not.
    const Step steps[] = {
        {-1, 3, false, 0}, {2, 1, true, 1},   {2, 1, true, 0},   {99, 0, false, 0},
        {0, 99, false, 0}, {-1, -1, true, 1}, {-1, -1, true, 0},
    };
    for (const Step& step : steps) {
        notes.clear();
        EXPECT_EQ(step.result, grid->SetCurrentCell(step.row, step.column))
            << step.row << "," << step.column;
        ASSERT_EQ(step.notes, static_cast<int>(notes.size())) << step.row << "," << step.column;
        if (step.notes == 1) {
            EXPECT_EQ(CGridCtrl::GN_CURCELLCHANGED, notes[0].code);
            EXPECT_EQ(step.row, notes[0].row);
            EXPECT_EQ(step.column, notes[0].column);
        }
    }
}

// The current cell is a pair of indexes, not a link to a row. Deleting the current row therefore
// raises a notification only when the index stops existing, although another row's data may now
// stand under it.
TEST_F(GridModelTest, DeletingRowsMovesTheCurrentCellOnlyWhenItsRowIsGone) {
    // The current last row: the new last row becomes current.
    grid->SetCurrentCell(29, 1);
    notes.clear();
    EXPECT_TRUE(grid->DeleteRow(29));
    EXPECT_EQ(28, grid->GetCurrentRow());
    EXPECT_EQ(1, grid->GetCurrentColumn());
    EXPECT_EQ(1, Count(CGridCtrl::GN_CURCELLCHANGED));
    // A current row in the middle keeps its index, now naming the next row.
    grid->SetCurrentCell(5, 2);
    notes.clear();
    EXPECT_TRUE(grid->DeleteRow(5));
    EXPECT_EQ(5, grid->GetCurrentRow());
    EXPECT_EQ(0, Count(CGridCtrl::GN_CURCELLCHANGED));
    // Row 6 has moved up to index 5, as its user data shows.
    EXPECT_EQ(6, grid->GetRow(5)->GetUserData());
    EXPECT_FALSE(grid->DeleteRow(99));
    // The last row gone: nothing is current.
    while (grid->GetRowCount() > 0) {
        grid->DeleteRow(0);
    }
    EXPECT_EQ(-1, grid->GetCurrentRow());
    EXPECT_EQ(-1, grid->GetCurrentColumn());
    EXPECT_EQ(0, grid->GetTopRow());
}

// Walks through the three selectable values. A row keeps the default and can be selected; value 2
// accepts the request but stays unselected; value 0 refuses. The second half checks the calls that
// list the selected rows.
TEST_F(GridModelTest, SelectionFollowsTheRowsSelectableValue) {
    // Clearing nothing still tells the owner once.
    EXPECT_TRUE(grid->SelectAllRows(false));
    EXPECT_EQ(1, Count(CGridCtrl::GN_SELCHANGED));
    grid->DeleteAllRows();
    GridRowItem row = MakeGridTestRow(0);
    grid->InsertRow(0, row);
    row.SetSelectable(2);
    grid->InsertRow(1, row);
    row.SetSelectable(0);
    grid->InsertRow(2, row);
    // Makes a known cell current, so that the notes checked below can be seen to carry this cell
    // and not the row being selected.
    grid->SetCurrentCell(0, 3);
    notes.clear();

    grid->SelectAllRows(true);
    EXPECT_TRUE(grid->IsRowSelected(0));
    EXPECT_FALSE(grid->IsRowSelected(1));
    EXPECT_FALSE(grid->IsRowSelected(2));
    // The row of value 2 counts, and it is not selected.
    EXPECT_FALSE(grid->AreAllRowsSelected());
    notes.clear();
    // Asked to change, it repaints and notifies but keeps its flag.
    EXPECT_TRUE(grid->SelectRow(1, true));
    EXPECT_FALSE(grid->IsRowSelected(1));
    ASSERT_EQ(1u, notes.size());
    // The notification names the current cell, not the row.
    EXPECT_EQ(0, notes[0].row);
    EXPECT_EQ(3, notes[0].column);
    // An unselectable row refuses.
    notes.clear();
    EXPECT_FALSE(grid->SelectRow(2, true));
    EXPECT_TRUE(notes.empty());
    // Selecting what is selected changes nothing and says nothing.
    EXPECT_TRUE(grid->SelectRow(0, true));
    EXPECT_TRUE(notes.empty());

    grid->DeleteAllRows();
    for (int i = 0; i < 6; ++i) {
        grid->InsertRow(i, MakeGridTestRow(i));
    }
    grid->SelectRow(4, true);
    grid->SelectRow(1, true);
    // Starts with an entry that is no selected row, so the check shows that the list is replaced
    // and not appended to. Rows 4 and 1 were selected in that order, yet they come back ascending.
    QList<int> selected{99};
    EXPECT_EQ(2, grid->GetSelectedRows(selected));
    EXPECT_EQ((QList<int>{1, 4}), selected);
    EXPECT_EQ(2, grid->GetSelectedRowCount());
    // The search begins after the row passed in, so -1 starts it at the top. Feeding each result
    // back in walks the selection until -1 comes back.
    EXPECT_EQ(1, grid->GetNextSelectedRow(-1));
    EXPECT_EQ(4, grid->GetNextSelectedRow(1));
    EXPECT_EQ(-1, grid->GetNextSelectedRow(4));
    grid->SelectAllRows(true);
    EXPECT_TRUE(grid->AreAllRowsSelected());
}

// The header's width depends on the number of the last row in view, with "100" as the least, so it
// can change while scrolling. Whatever computes column positions has to use the current width.
TEST_F(GridModelTest, RowHeaderIsAsWideAsTheLastVisibleRowNumber) {
    const QFontMetrics metrics(grid->font());
    const int margin = 2 * metrics.averageCharWidth();
    // Few rows: as wide as "100".
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("100")) + margin, grid->GetRowHeaderWidth());
    for (int i = RowCount(); i < 2000; ++i) {
        // The third argument leaves out the update of the scroll bars for each row; one
        // UpdateScrollBars call after the loop makes up for it.
        grid->InsertRow(i, MakeGridTestRow(i), false);
    }
    grid->UpdateScrollBars();
    const int visible = grid->GetVisibleRowCount();
    // Picks the top row that puts row 1499 last. With 14 visible rows, for example, the top is
    // 1499 - 14 + 1 = 1486, and 1486 + 13 is 1499.
    ASSERT_TRUE(grid->ScrollTo(1499 - visible + 1, 0));
    ASSERT_EQ(1499, grid->GetLastVisibleRow());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("1499")) + margin,
              grid->GetRowHeaderWidth());
}

// Checks the zones at their borders. A divider reaches three pixels to either side of a column's
// right edge, but in the header alone; the same x below the header is an ordinary cell.
TEST_F(GridModelTest, HitTestTellsTheZones) {
    const int w = grid->GetRowHeaderWidth();
    const int h = grid->GetHeaderHeight();
    const int edge = w + grid->GetColumn(0)->m_width;
    struct Case {
        QPoint point;
        int zone;
        int row;
        int column;
    };
    // With rows 20 pixels high, 25 pixels below the header is row 1 and 45 is row 2. The corner
    // reports row 0 and column 0, whereas a point outside gives -1 for both. The outputs start at
    // -2, so an index left unwritten would show.
    const Case cases[] = {
        {{w / 2, h / 2}, CGridCtrl::kZoneCorner, 0, 0},
        {{w / 2, h + 25}, CGridCtrl::kZoneRowHeader, 1, 0},
        {{edge - 3, h / 2}, CGridCtrl::kZoneDivider, 0, 0},
        {{edge + 3, h / 2}, CGridCtrl::kZoneDivider, 0, 0},
        {{edge - 4, h / 2}, CGridCtrl::kZoneHeader, 0, 0},
        {{edge + 4, h / 2}, CGridCtrl::kZoneHeader, 0, 1},
        {{edge - 3, h + 5}, CGridCtrl::kZoneCell, 0, 0},
        {{edge + 1, h + 45}, CGridCtrl::kZoneCell, 2, 1},
        // The grid lines belong to the cell above and left of them.
        {{edge, h + 40}, CGridCtrl::kZoneCell, 1, 0},
        {{-1, 5}, CGridCtrl::kZoneNowhere, -1, -1},
    };
    for (const Case& c : cases) {
        int row = -2;
        int column = -2;
        EXPECT_EQ(c.zone, grid->HitTest(c.point, row, column)) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(c.row, row) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(c.column, column) << c.point.x() << "," << c.point.y();
    }
}

// Shrinks the grid to a single row, which leaves space to the right of the columns and below the
// row. The header strip goes on past the last column as a header without a column, while the space
// below it belongs to no zone.
TEST_F(GridModelTest, HitTestRightOfTheLastColumnFindsNoColumn) {
    grid->setGeometry(0, 0, 780, 100);
    grid->DeleteAllRows();
    grid->InsertRow(0, MakeGridTestRow(0));
    int row = -2;
    int column = -2;
    const QPoint far(Port()->width() - 2, grid->GetHeaderHeight() / 2);
    // The columns end before the client does.
    ASSERT_LT(grid->GetRowRect(0).right(), far.x() - 4);
    EXPECT_EQ(CGridCtrl::kZoneHeader, grid->HitTest(far, row, column));
    EXPECT_EQ(-1, column);
    EXPECT_EQ(CGridCtrl::kZoneNowhere,
              grid->HitTest(QPoint(far.x(), grid->GetHeaderHeight() + 5), row, column));
    EXPECT_EQ(CGridCtrl::kZoneNowhere, grid->HitTest(QPoint(100, 95), row, column));
}

// The bars count rows and columns rather than pixels. The vertical one lets the last row become
// the top row, so its maximum is the row count minus one, here 29.
TEST_F(GridModelTest, ScrollBarsScrollByRowsAndColumns) {
    QScrollBar* bar = grid->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(1, grid->GetTopRow());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int page = grid->GetTopRow();
    EXPECT_GT(page, 10);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(0, grid->GetTopRow());
    bar->setSliderPosition(7);
    EXPECT_EQ(7, grid->GetTopRow());
    // The bottom makes the last row the top one, space below it.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(29, grid->GetTopRow());
    EXPECT_EQ(29, grid->GetLastVisibleRow());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(0, grid->GetTopRow());

    // A narrow grid pages through its columns, never past the last one shown.
    grid->setGeometry(0, 0, 300, 300);
    QScrollBar* across = grid->horizontalScrollBar();
    ASSERT_TRUE(across->isVisible());
    // Read while column 0 is still the leftmost one. Paging right makes this column the first, so
    // a column that was cut off at the edge is seen again in full.
    const int lastShown = grid->GetLastVisibleColumn();
    across->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(lastShown, grid->GetLeftColumn());
    across->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_LE(grid->GetLeftColumn(), kGridTestColumns - 1);
    across->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(0, grid->GetLeftColumn());
    // Alt+Page Down pages right, Alt+Page Up back.
    Key(Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(lastShown, grid->GetLeftColumn());
    Key(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(0, grid->GetLeftColumn());
}

TEST_F(GridModelTest, AnEmptiedGridShowsNoVerticalBarAndIgnoresScrolling) {
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(1, grid->GetTopRow());
    grid->DeleteAllRows();
    // The scroll area shows and hides its bars once the events are through.
    QCoreApplication::processEvents();
    EXPECT_EQ(0, grid->GetTopRow());
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    // The bar is hidden but can still be triggered by a program. With no rows there is nothing to
    // move to, and the top row has to stay 0.
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(0, grid->GetTopRow());
}

// Scrolling down stops as soon as the wanted row fits completely at the bottom, and scrolling up
// makes the wanted row the top one. Row 30 is one past the end of the fixture's 30 rows and is
// refused.
TEST_F(GridModelTest, EnsureVisibleScrollsJustEnough) {
    const int visible = grid->GetVisibleRowCount();
    EXPECT_TRUE(grid->EnsureRowVisible(20));
    const QRect row = grid->GetRowRect(20);
    EXPECT_LE(row.y() + row.height(), Port()->height());
    EXPECT_GE(row.y(), grid->GetHeaderHeight());
    // From top row 0, row 20 needs a top of at least 21 minus the number of visible rows; with a
    // smaller one it would lie below the visible range.
    EXPECT_GT(grid->GetTopRow(), 20 - visible);
    EXPECT_TRUE(grid->EnsureRowVisible(2));
    EXPECT_EQ(2, grid->GetTopRow());
    EXPECT_FALSE(grid->EnsureRowVisible(30));

    grid->setGeometry(0, 0, 300, 300);
    // The date column is the last one and lies outside a grid 300 pixels wide. The check on the
    // left side makes sure that the scrolling does not push the cell under the row header.
    EXPECT_TRUE(grid->EnsureCellVisible(3, kColDate));
    const QRect cell = grid->GetCellRect(3, kColDate);
    EXPECT_LE(cell.x() + cell.width(), Port()->width());
    EXPECT_GE(cell.x(), grid->GetRowHeaderWidth());
    EXPECT_TRUE(grid->EnsureCellVisible(3, kColName));
    EXPECT_EQ(0, grid->GetLeftColumn());
}

// Values, texts and their exchange with the editors

using GridValuesTest = GridTest;

// The result tells whether a cell has a text at all, which is different from the text being empty.
// The output starts as "stale" to show that it is overwritten even when the result is false.
TEST_F(GridValuesTest, CellTextsFollowTheColumnType) {
    struct Case {
        int column;
        QVariant value;
        bool ok;
        const char* text;
    };
    // A value without a match still succeeds with an empty text: item data 99 is not in the list,
    // and index 7 is past the cycle's three entries. Flags have no text. A multi-line value shows
    // its first line, and dates are written without leading zeros.
    const Case cases[] = {
        {kColName, 42, true, "42"},
        {kColMemo, QStringLiteral("first\nsecond"), true, "first"},
        {kColKind, 20, true, "Beta"},
        {kColKind, 99, true, ""},
        {kColPick, QStringLiteral("Violet"), true, "Violet"},
        {kColOn, true, false, ""},
        {kColMain, false, false, ""},
        {kColStep, 2, true, "Three"},
        {kColStep, 7, true, ""},
        {kColDate, QDate(2024, 5, 3), true, "2024/5/3"},
        {kColDate, QStringLiteral("not a date"), true, "-1/-1/-1"},
        {kColNote, QVariant(), false, ""},
    };
    for (const Case& c : cases) {
        grid->SetCellValue(0, c.column, c.value);
        QString text = QStringLiteral("stale");
        EXPECT_EQ(c.ok, grid->GetRow(0)->GetCellText(0, c.column, text)) << c.column;
        EXPECT_EQ(QString::fromUtf8(c.text), text) << c.column;
    }
    QString text;
    EXPECT_FALSE(grid->GetRow(0)->GetCellText(0, kGridTestColumns, text));
}

TEST(GridValuesBareTest, ValuesCompareByTypeAndValue) {
    struct Case {
        QVariant a;
        QVariant b;
        bool equal;
    };
    // The types must agree before the values count, so the number 1 equals neither the text "1"
    // nor the floating-point 1.0. A null string equals an empty one, but a cell without a value
    // differs from a cell with an empty text.
    const Case cases[] = {
        {QStringLiteral("a"), QStringLiteral("A"), false},
        {QString(), QStringLiteral(""), true},
        {QVariant(), QVariant(), true},
        {QVariant(), QStringLiteral(""), false},
        {1, QStringLiteral("1"), false},
        {1, 1.0, false},
        {true, true, true},
        {QDate(2024, 1, 2), QDate(2024, 1, 2), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, GridRowItem::AreValuesEqual(c.a, c.b)) << c.a.toString().toStdString();
    }
}

// Counts the stores that reach the cells.
class CountingRow : public GridRowItem {
public:
    int stores = 0;
    // A derived row has to override this, or copying through the base class would give a plain
    // GridRowItem and lose both the counter and the override below.
    std::unique_ptr<GridRowItem> Clone() const override {
        return std::make_unique<CountingRow>(*this);
    }
    bool SetCellValue(int column, const QVariant& value) override {
        ++stores;
        return GridRowItem::SetCellValue(column, value);
    }
};

// Uses a row outside any grid. The typed setters compare first and store only a real change, and
// they respect the read-only flag; the basic store does neither.
TEST(GridValuesBareTest, FlagAndNumberSettersStoreOnlyChanges) {
    CountingRow row;
    row.SetCellValue(0, false);
    row.SetCellValue(1, 3);
    // Forgets the two stores that filled the cells, so the numbers below count the setters alone.
    row.stores = 0;
    // Any number other than 0 means set, and it is stored as a bool: after the 5 here, the 1
    // passed next is the same value and causes no store.
    EXPECT_TRUE(row.SetCheckValue(0, 0, 5));
    QVariant value;
    row.GetCellValue(0, &value);
    EXPECT_EQ(QMetaType::Bool, value.typeId());
    EXPECT_TRUE(value.toBool());
    EXPECT_EQ(1, row.stores);
    EXPECT_TRUE(row.SetCheckValue(0, 0, 1));
    EXPECT_TRUE(row.SetRadioValue(0, 0, 1));
    EXPECT_TRUE(row.SetIntValue(0, 1, 3));
    EXPECT_EQ(1, row.stores);
    EXPECT_TRUE(row.SetIntValue(0, 1, 4));
    EXPECT_EQ(2, row.stores);
    // No cell, or a read-only one: refused.
    EXPECT_FALSE(row.SetCheckValue(0, 5, 1));
    row.FindCell(1)->m_editable = false;
    EXPECT_FALSE(row.SetIntValue(0, 1, 9));
    EXPECT_FALSE(row.IsCellEditable(1));
    // A missing cell counts as editable, since the read-only flag belongs to a cell. Being
    // editable therefore does not mean that the cell exists.
    EXPECT_TRUE(row.IsCellEditable(5));
    // The plain store neither checks nor asks.
    EXPECT_TRUE(row.GridRowItem::SetCellValue(1, 9));
    row.GetCellValue(1, &value);
    EXPECT_EQ(9, value.toInt());
    // Copies are deep.
    CountingRow copy(row);
    copy.GridRowItem::SetCellValue(1, 10);
    row.GetCellValue(1, &value);
    EXPECT_EQ(9, value.toInt());
    // The read-only flag travels with the copy, and the value written to the copy did not reach
    // the original.
    EXPECT_FALSE(copy.IsCellEditable(1));
}

// What a reset leaves behind depends on the type: the column's default value, no value at all for
// a date, or an empty text. It fails when there is no default to go back to, when the owner
// refuses, or when the cell is read-only.
TEST_F(GridValuesTest, ResetsFollowTheColumnType) {
    // A drop-down list column without a default value cannot be reset.
    EXPECT_FALSE(grid->ResetCell(0, kColKind));
    EXPECT_EQ(20, Value(0, kColKind).toInt());
    // A cycle column goes back to its default.
    grid->SetCellValue(0, kColStep, 2);
    notes.clear();
    EXPECT_TRUE(grid->ResetCell(0, kColStep));
    EXPECT_EQ(0, Value(0, kColStep).toInt());
    EXPECT_EQ(1, Count(CGridCtrl::GN_VALUECHANGED));
    // A date goes empty; an empty one stays so.
    EXPECT_TRUE(grid->ResetCell(0, kColDate));
    EXPECT_FALSE(Value(0, kColDate).isValid());
    EXPECT_TRUE(grid->GetRow(0)->ResetCellValue(0, kColDate, GCT_DATE));
    // A text asks the owner first.
    veto = [](const GridNotifyInfo&) { return 1; };
    notes.clear();
    EXPECT_FALSE(grid->ResetCell(0, kColNote));
    EXPECT_EQ(QStringLiteral("note 0"), Value(0, kColNote).toString());
    ASSERT_EQ(1, Count(CGridCtrl::GN_VALUECHANGING));
    EXPECT_EQ(QStringLiteral(""), notes[0].value.toString());
    EXPECT_EQ(0, Count(CGridCtrl::GN_VALUECHANGED));
    veto = nullptr;
    EXPECT_TRUE(grid->ResetCell(0, kColNote));
    // The text cell now holds an empty string and not an invalid variant as the date does. The two
    // compare as different, so the distinction matters to owners.
    EXPECT_EQ(QMetaType::QString, Value(0, kColNote).typeId());
    EXPECT_TRUE(Value(0, kColNote).toString().isEmpty());
    // Read-only cells refuse every reset.
    grid->GetRow(1)->FindCell(kColStep)->m_editable = false;
    EXPECT_FALSE(grid->ResetCell(1, kColStep));
}

// Ending an edit with the same text skips the question to the owner, as there is nothing to
// refuse, but the notification that the value was stored still comes. An owner must not take that
// notification as proof of a change.
TEST_F(GridValuesTest, StoringAnUnchangedTextAsksNobodyButStillReports) {
    ASSERT_TRUE(grid->BeginCellEdit(2, kColNote));
    EXPECT_EQ(QStringLiteral("note 2"), EditorText());
    EXPECT_TRUE(grid->EndCellEdit(true, true));
    EXPECT_EQ(0, Count(CGridCtrl::GN_VALUECHANGING));
    EXPECT_EQ(1, Count(CGridCtrl::GN_VALUECHANGED));
    EXPECT_FALSE(grid->IsEditing());
}

// With item data for every entry, the editor turns the selected index into its item data: entry 2
// stores the int 30 and shows "Gamma". With too few, the index itself is stored.
TEST_F(GridValuesTest, DropDownListsStoreItemDataOrIndexes) {
    ASSERT_TRUE(grid->BeginCellEdit(1, kColKind));
    auto* combo = qobject_cast<QComboBox*>(grid->GetEditor());
    ASSERT_NE(nullptr, combo);
    // The stored item data 20 is the second entry.
    EXPECT_EQ(1, combo->currentIndex());
    combo->setCurrentIndex(2);
    EXPECT_TRUE(grid->EndCellEdit(true, true));
    EXPECT_EQ(QMetaType::Int, Value(1, kColKind).typeId());
    EXPECT_EQ(30, Value(1, kColKind).toInt());
    QString text;
    grid->GetRow(1)->GetCellText(1, kColKind, text);
    EXPECT_EQ(QStringLiteral("Gamma"), text);

    // With fewer item data than entries the list stores indexes, which the
    // display still looks up among the item data.
    CGridCtrl other;
    other.resize(200, 100);
    other.show();
    GridColumnItem column = MakeColumn("Kind", GCT_DROPDOWNLIST, 70);
    column.m_listItems = {"A", "B", "C"};
    column.m_displayTexts = {"Alpha", "Beta", "Gamma"};
    column.m_itemData = {10, 20};
    other.InsertColumn(0, column);
    GridRowItem row;
    row.SetCellValue(0, 10);
    other.InsertRow(0, row);
    ASSERT_TRUE(other.BeginCellEdit(0, 0));
    combo = qobject_cast<QComboBox*>(other.GetEditor());
    ASSERT_NE(nullptr, combo);
    // Entry 1 is stored as the number 1 because two item data stand against three entries. The
    // display then looks for 1 among 10 and 20, finds nothing, and the cell's text is empty.
    combo->setCurrentIndex(1);
    EXPECT_TRUE(other.EndCellEdit(true, true));
    QVariant value;
    other.GetRow(0)->GetCellValue(0, &value);
    EXPECT_EQ(1, value.toInt());
    other.GetRow(0)->GetCellText(0, 0, text);
    EXPECT_TRUE(text.isEmpty());
    // No choice at all is refused.
    ASSERT_TRUE(other.BeginCellEdit(0, 0));
    // Removing the choice makes the commit fail, and the editor stays open on its cell. A caller
    // has to look at the result of EndCellEdit before going on.
    qobject_cast<QComboBox*>(other.GetEditor())->setCurrentIndex(-1);
    EXPECT_FALSE(other.EndCellEdit(true, true));
    EXPECT_TRUE(other.IsEditing());
}

// The read-only flag stops the user's way in, the editor, but not the owner's SetCellValue. The
// refused edit has already made row 3 current, so a false result does not mean that nothing
// happened.
TEST_F(GridValuesTest, ReadOnlyCellsOpenNoEditorButTakeTheOwnersValues) {
    grid->GetRow(3)->FindCell(kColNote)->m_editable = false;
    EXPECT_FALSE(grid->BeginCellEdit(3, kColNote));
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(3, grid->GetCurrentRow());
    EXPECT_TRUE(grid->SetCellValue(3, kColNote, QStringLiteral("set by the owner")));
    EXPECT_EQ(QStringLiteral("set by the owner"), Value(3, kColNote).toString());
    EXPECT_FALSE(grid->SetCellValue(3, kGridTestColumns, 1));
    EXPECT_FALSE(grid->SetCellValue(99, 0, 1));
}

// Painting

class GridPaintTest : public GridTest {
protected:
    // Fewer rows than in the base fixture; the paint tests look at the first few.
    int RowCount() const override { return 12; }
    // Takes logical coordinates and scales them to the image's own pixels, so the same checks hold
    // on a display with a device pixel ratio other than 1.
    QRgb Pixel(const QImage& image, int x, int y) const {
        const qreal ratio = image.devicePixelRatio();
        return image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    }
    // The complement of each channel, which is what an inverting frame leaves on a plain
    // background: white turns into black, and (200, 200, 200) into (55, 55, 55).
    static QRgb Inverted(const QColor& colour) {
        return qRgb(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
    }
};

// The current cell is put into the name column, so its inverted frame stays away from the check
// box cell that is sampled for the band.
TEST_F(GridPaintTest, SelectedRowsShowTheBandAndTheDarkRowHeader) {
    grid->SetCurrentCell(1, kColName);
    grid->SelectRow(1, true);
    const QImage image = Grab();
    const QRect cell = grid->GetCellRect(1, kColOn);
    // Beside the check box, inside the band.
    EXPECT_EQ(kSelection.rgb(), Pixel(image, cell.x() + 2, cell.y() + 3));
    // 23 pixels down from the top of row 1 is 3 pixels into row 2, as rows are 20 high. That row
    // is not selected and must show the plain window colour.
    EXPECT_EQ(grid->GetWindowColor().rgb(), Pixel(image, cell.x() + 2, cell.y() + 23));
    // The selected current row's header: the dark fill with a light number.
    QRect header;
    ASSERT_TRUE(grid->GetRowHeaderRect(1, header));
    EXPECT_EQ(qRgb(62, 45, 17), Pixel(image, 1, header.y() + 2));
    // The box around all pixels that satisfy the test is null when there are none, so a result
    // other than null means that light digits were drawn on the dark fill.
    EXPECT_FALSE(testsupport::InkBox(
                     image, [](QRgb p) { return qGray(p) > 200; },
                     QRect(0, header.y(), header.width(), header.height()))
                     .isNull());
    // An unselected row's header has the face colour.
    ASSERT_TRUE(grid->GetRowHeaderRect(3, header));
    EXPECT_EQ(grid->GetFaceColor().rgb(), Pixel(image, 1, header.y() + 2));
}

TEST_F(GridPaintTest, TheCurrentCellHasAnInvertedFrameAndHighlightedHeaders) {
    // The cell is emptied first, so no letter can lie under the sampled pixels and be mistaken for
    // the frame.
    grid->SetCellValue(2, kColNote, QString());
    grid->SetCurrentCell(2, kColNote);
    const QImage image = Grab();
    const QRect cell = grid->GetCellRect(2, kColNote);
    const int y = cell.y() + cell.height() / 2;
    // Three pixels centred on the left grid line, inverting it and the cell.
    EXPECT_EQ(Inverted(grid->GetShadowColor()), Pixel(image, cell.x(), y));
    EXPECT_EQ(Inverted(grid->GetWindowColor()), Pixel(image, cell.x() + 1, y));
    EXPECT_EQ(grid->GetWindowColor().rgb(), Pixel(image, cell.x() + 2, y));
    EXPECT_EQ(Inverted(grid->GetWindowColor()), Pixel(image, cell.x() + cell.width() - 1, y));
    EXPECT_EQ(grid->GetWindowColor().rgb(), Pixel(image, cell.x() + cell.width() - 2, y));
    // The current column's header and the current row's row header.
    QRect header;
    ASSERT_TRUE(grid->GetColumnHeaderRect(kColNote, header));
    EXPECT_EQ(kHeaderHighlight.rgb(), Pixel(image, header.x() + 1, 2));
    EXPECT_EQ(kHeaderBorder.rgb(), Pixel(image, header.x() + header.width(), 2));
    ASSERT_TRUE(grid->GetRowHeaderRect(2, header));
    EXPECT_EQ(kHeaderHighlight.rgb(), Pixel(image, 1, header.y() + 2));
    EXPECT_EQ(kHeaderBorder.rgb(), Pixel(image, header.width(), header.y() + 5));

    // Disabled: a face background, no highlight, no frame.
    grid->setEnabled(false);
    const QImage disabled = Grab();
    EXPECT_EQ(grid->GetFaceColor().rgb(), Pixel(disabled, cell.x() + 1, y));
    ASSERT_TRUE(grid->GetColumnHeaderRect(kColNote, header));
    EXPECT_EQ(grid->GetFaceColor().rgb(), Pixel(disabled, header.x() + 1, 2));
}

TEST_F(GridPaintTest, CellsShowWhatTheyHoldOrNothing) {
    // Read-only and empty: a face and no text.
    grid->SetCellValue(1, kColNote, QVariant());
    grid->GetRow(1)->FindCell(kColNote)->m_editable = false;
    // A check box without a value shows no box; one set shows its mark.
    grid->SetCellValue(2, kColOn, QVariant());
    grid->SetCellValue(3, kColOn, true);
    // A row without a cell in a column shows that cell empty.
    GridRowItem bare;
    bare.SetCellValue(kColName, QStringLiteral("bare"));
    grid->InsertRow(4, bare);
    const QImage image = Grab();
    const QColor window = grid->GetWindowColor();
    // The cell without the lines around it, since these are drawn in the shadow colour and would
    // count as ink in every check.
    auto inside = [&](int row, int column) {
        const QRect cell = grid->GetCellRect(row, column);
        return QRect(cell.x() + 1, cell.y() + 1, cell.width() - 1, cell.height() - 1);
    };
    auto notColour = [&](const QColor& colour) {
        // The colour is captured by value because the returned test outlives the reference passed
        // in here.
        return [rgb = colour.rgb()](QRgb p) { return p != rgb; };
    };
    EXPECT_TRUE(
        testsupport::InkBox(image, notColour(grid->GetFaceColor()), inside(1, kColNote)).isNull());
    EXPECT_TRUE(testsupport::InkBox(image, notColour(window), inside(2, kColOn)).isNull());
    EXPECT_TRUE(testsupport::InkBox(image, notColour(window), inside(4, kColNote)).isNull());
    EXPECT_TRUE(testsupport::InkBox(image, notColour(window), inside(4, kColOn)).isNull());
    const QRect mark = testsupport::InkBox(
        image, [](QRgb p) { return qGray(p) < 60; }, inside(3, kColOn));
    ASSERT_FALSE(mark.isNull());
    // The box is centred in the cell.
    const QRect cell = grid->GetCellRect(3, kColOn);
    EXPECT_NEAR(cell.center().x(), mark.center().x(), 3);
    // Texts are drawn in the text colour; a read-only text in grey.
    grid->SetCellValue(1, kColNote, QStringLiteral("grey"));
    // A second image is needed, as the first one was taken before the text was set. The cell is
    // still read-only, so the text must come out in grey.
    const QImage grey = Grab();
    const QRgb gray = grid->GetGrayTextColor().rgb();
    EXPECT_FALSE(testsupport::InkBox(
                     grey, [&](QRgb p) { return p == gray; }, inside(1, kColNote))
                     .isNull());
}

// The note column is 80 pixels wide, far less than this text needs. The ink must end inside the
// cell, while MeasureCell still gives the width of the whole text, which makes clipping
// detectable.
TEST_F(GridPaintTest, ClippedTextsEndInAnEllipsisAndStayInTheirCell) {
    const QString longText = QStringLiteral("a long note that will never fit in eighty pixels");
    grid->SetCellValue(1, kColNote, longText);
    const QImage image = Grab();
    const QRect cell = grid->GetCellRect(1, kColNote);
    const QRect ink = testsupport::InkBox(
        image, [](QRgb p) { return qGray(p) < 128; },
        QRect(cell.x() + 1, cell.y() + 1, cell.width(), cell.height() - 1));
    ASSERT_FALSE(ink.isNull());
    EXPECT_LE(ink.right(), cell.x() + cell.width() - 2);
    // The cell needs more than it has.
    EXPECT_GT(grid->GetRow(1)->MeasureCell(1, kColNote, cell, grid->font()).width(), cell.width());
}

// The first column, 18 pixels wide, has no room for its title, so the mark takes the title's place
// at the left margin of 3 pixels. The second has room for both and shows the mark behind the
// title.
TEST(GridPaintBareTest, ANarrowSortedColumnDrawsOnlyItsMark) {
    CGridCtrl grid;
    grid.resize(300, 120);
    GridColumnItem column = MakeColumn("Long title", GCT_TEXT, 18);
    column.m_sortMark = 1;
    column.m_sortMarkShade = 1;
    grid.InsertColumn(0, column);
    column = MakeColumn("Grey", GCT_TEXT, 120);
    column.m_sortMark = 2;
    column.m_sortMarkShade = 2;
    grid.InsertColumn(1, column);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage image = grid.viewport()->grab().toImage();
    QRect header;
    ASSERT_TRUE(grid.GetColumnHeaderRect(0, header));
    // Leaves out the lines around the header, which could otherwise be counted as part of the dark
    // mark.
    const QRect strip(header.x() + 1, 1, header.width() - 1, header.height() - 2);
    const QRect black = testsupport::InkBox(
        image, [](QRgb p) { return qGray(p) < 40; }, strip);
    ASSERT_FALSE(black.isNull());
    // The upward triangle, 11 wide, with its left edge at the title's place.
    EXPECT_GE(black.left(), header.x() + 3);
    EXPECT_LE(black.right(), header.x() + 3 + CGridCtrl::kImageSize);
    EXPECT_GT(black.width(), 8);
    EXPECT_LT(black.height(), 8);
    // The other column's mark is grey and comes after its title.
    ASSERT_TRUE(grid.GetColumnHeaderRect(1, header));
    const int titleWidth = QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("Grey"));
    const int after = header.x() + 3 + titleWidth;
    // Searches behind the title only, so that its letters cannot be taken for the mark. The grey
    // is accepted within 12 levels of 128.
    const QRect grey = testsupport::InkBox(
        image, [](QRgb p) { return qAbs(qGray(p) - 128) < 12; },
        QRect(after, 1, header.x() + header.width() - after, header.height() - 2));
    ASSERT_FALSE(grey.isNull());
    EXPECT_GT(grey.width(), 8);
    EXPECT_LE(grey.right(), after + CGridCtrl::kImageSize);
}

// Paints into an image of twice the size with a device pixel ratio of 2. The painter goes on using
// logical coordinates, and the pixels read back are device pixels, hence the factor 2 in the
// checks below.
TEST(GridPaintBareTest, TwiceTheScaleGivesCrispLinesAndBoxes) {
    TestGrid grid;
    grid.resize(300, 120);
    grid.InsertColumn(0, MakeColumn("On", GCT_CHECK, 60));
    GridRowItem row;
    row.SetCellValue(0, true);
    grid.InsertRow(0, row);
    grid.InsertRow(1, row);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QImage image(grid.viewport()->size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::white);
    {
        // The painter lives in a block of its own, so that it has ended before the image is read.
        QPainter painter(&image);
        grid.DrawHeaders(painter);
        grid.DrawRows(painter);
    }
    // The line under the first row is two device pixels, nothing in between.
    const int line = grid.GetHeaderHeight() + grid.GetRowHeight();
    const int x = 2 * (grid.GetRowHeaderWidth() + 30) - 40;
    const QRgb shadow = grid.GetShadowColor().rgb();
    // A logical line of one pixel must cover exactly two device rows, 2 * line and the one after
    // it. The neighbours on both sides are checked as well, as a line placed half a pixel off
    // would spill into one of them.
    EXPECT_EQ(shadow, image.pixel(x, 2 * line));
    EXPECT_EQ(shadow, image.pixel(x, 2 * line + 1));
    EXPECT_NE(shadow, image.pixel(x, 2 * line - 1));
    EXPECT_NE(shadow, image.pixel(x, 2 * line + 2));
    // The check box is drawn at the doubled resolution: 26 device pixels.
    const QRect cell = grid.GetCellRect(0, 0);
    const QRect box = testsupport::InkBox(
        image, [](QRgb p) { return qRed(p) == 128 && qGreen(p) == 128; },
        QRect(2 * cell.x() + 2, 2 * cell.y() + 2, 2 * cell.width() - 2, 2 * cell.height() - 2));
    ASSERT_FALSE(box.isNull());
    EXPECT_NEAR(22, box.width(), 2);
}

TEST_F(GridPaintTest, AutoFitSizesColumnsToTitleAndContent) {
    grid->SetCellValue(5, kColNote, QStringLiteral("a rather longer note than the others"));
    grid->AutoFitColumn(kColNote);
    const int width = grid->GetColumn(kColNote)->m_width;
    const QRect cell = grid->GetCellRect(5, kColNote);
    // The longest note decides, so the new width equals what its cell measures, which is more than
    // the title needs.
    EXPECT_EQ(grid->GetRow(5)->MeasureCell(5, kColNote, cell, grid->font()).width(), width);
    grid->AutoFitColumn(kColOn);
    EXPECT_GE(grid->GetColumn(kColOn)->m_width, CGridCtrl::kImageSize + 4);
    // Only empty check boxes: the title decides.
    for (int i = 0; i < grid->GetRowCount(); ++i) {
        grid->SetCellValue(i, kColOn, QVariant());
    }
    grid->AutoFitColumn(kColOn);
    // The title's fractional width is rounded up before 6 pixels are added, so that the last
    // letter is not cut off by a part of a pixel.
    EXPECT_EQ(static_cast<int>(std::ceil(QFontMetricsF(grid->font()).horizontalAdvance("On"))) + 6,
              grid->GetColumn(kColOn)->m_width);
}

// A row whose colour column shows its colour: rows drawn by derived classes.
class ColourRow : public GridRowItem {
public:
    std::unique_ptr<GridRowItem> Clone() const override {
        return std::make_unique<ColourRow>(*this);
    }
    // Fills the second column with the colour stored as a number, and leaves the other columns and
    // cells without a value to the base class. The fill keeps a margin of a few pixels from the
    // cell's edges.
    void DrawCell(QPainter& painter, int row, int column, const GridColumnItem& columnItem,
                  const QRect& cell, const QFont& font, const QColor& text) const override {
        QVariant value;
        if (column == 1 && GetCellValue(column, &value) && value.isValid()) {
            painter.fillRect(cell.adjusted(3, 3, -2, -2), QColor::fromRgb(value.toUInt()));
            return;
        }
        GridRowItem::DrawCell(painter, row, column, columnItem, cell, font, text);
    }
};

TEST(GridPaintBareTest, DerivedRowsKeepTheirDrawingInTheGrid) {
    CGridCtrl grid;
    grid.resize(300, 120);
    grid.InsertColumn(0, MakeColumn("Name", GCT_TEXT, 80));
    grid.InsertColumn(1, MakeColumn("Colour", GCT_TEXT, 60));
    ColourRow row;
    row.SetCellValue(0, QStringLiteral("Red"));
    row.SetCellValue(1, static_cast<uint>(qRgb(220, 20, 30)));
    grid.InsertRow(0, row);
    // The grid stores a copy of the row passed in. The cast succeeds only because Clone made that
    // copy with its full type; otherwise the cell would show the number as text.
    ASSERT_NE(nullptr, dynamic_cast<ColourRow*>(grid.GetRow(0)));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.GetCellRect(0, 1);
    EXPECT_EQ(qRgb(220, 20, 30), image.pixel(cell.center()));
}

// The mouse

class GridMouseTest : public GridTest {};

// The first click moves to a cell and the second one on it opens the editor with its text
// selected, so typing replaces the old text. A click on another cell then stores the text before
// it moves.
TEST_F(GridMouseTest, AClickMakesACellCurrentAndASecondOneEditsIt) {
    Click(3, kColNote);
    EXPECT_EQ(3, grid->GetCurrentRow());
    EXPECT_EQ(kColNote, grid->GetCurrentColumn());
    EXPECT_EQ(1, Count(CGridCtrl::GN_CURCELLCHANGED));
    EXPECT_FALSE(grid->IsEditing());
    Click(3, kColNote);
    ASSERT_TRUE(grid->IsEditing());
    auto* edit = qobject_cast<QLineEdit*>(grid->GetEditor());
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(QStringLiteral("note 3"), edit->selectedText());
    EXPECT_TRUE(edit->hasFocus());
    Type("abc");
    notes.clear();
    // A click elsewhere commits first.
    Click(4, kColNote);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("abc"), Value(3, kColNote).toString());
    ASSERT_FALSE(notes.empty());
    // The question to the owner has to be the first note after the click: the value is settled
    // while the old cell is still being edited, and the move to row 4 follows.
    EXPECT_EQ(CGridCtrl::GN_VALUECHANGING, notes[0].code);
    EXPECT_EQ(QStringLiteral("abc"), notes[0].value.toString());
    EXPECT_EQ(1, Count(CGridCtrl::GN_VALUECHANGED));
    EXPECT_EQ(4, grid->GetCurrentRow());
    EXPECT_TRUE(grid->hasFocus());
}

// A check box reacts to a click inside its box, even when its cell was not current before.
// Elsewhere in the cell the click only moves.
TEST_F(GridMouseTest, CheckBoxesToggleInTheirBoxAndAcrossTheSelection) {
    // Outside the box only the current cell moves.
    const QRect cell = grid->GetCellRect(2, kColOn);
    Click(QPoint(cell.x() + 2, cell.center().y()));
    EXPECT_EQ(2, grid->GetCurrentRow());
    EXPECT_FALSE(Value(2, kColOn).toBool());
    // Inside it a first click both moves and toggles.
    notes.clear();
    Click(5, kColOn);
    EXPECT_EQ(5, grid->GetCurrentRow());
    EXPECT_TRUE(Value(5, kColOn).toBool());
    EXPECT_EQ(1, Count(CGridCtrl::GN_VALUECHANGED));
    // A click in a selection of three sets all three alike.
    grid->SetCellValue(1, kColOn, true);
    for (int row : {1, 2, 3}) {
        grid->SelectRow(row, true);
    }
    notes.clear();
    Click(2, kColOn);
    for (int row : {1, 2, 3}) {
        EXPECT_TRUE(Value(row, kColOn).toBool()) << row;
        EXPECT_TRUE(grid->IsRowSelected(row)) << row;
    }
    EXPECT_EQ(3, Count(CGridCtrl::GN_VALUECHANGED));
    // A read-only box does not change.
    grid->GetRow(7)->FindCell(kColOn)->m_editable = false;
    notes.clear();
    Click(7, kColOn);
    EXPECT_FALSE(Value(7, kColOn).toBool());
    EXPECT_EQ(0, Count(CGridCtrl::GN_VALUECHANGED));
}

TEST_F(GridMouseTest, CycleCellsStepThroughTheirListAndRadiosKeepOneSet) {
    // The list has three entries, so the steps from 0 lead to 1, 2 and back to 0. The first click
    // both makes the cell current and takes a step.
    const int expected[] = {1, 2, 0};
    for (int step : expected) {
        notes.clear();
        Click(4, kColStep);
        EXPECT_EQ(step, Value(4, kColStep).toInt());
        EXPECT_EQ(1, Count(CGridCtrl::GN_VALUECHANGED));
    }
    notes.clear();
    Click(6, kColMain);
    EXPECT_TRUE(Value(6, kColMain).toBool());
    // Row 0 was the set cell from the start. It is cleared without a notification, so an owner
    // that keeps its own copy must clear the old row itself when the new one is reported.
    EXPECT_FALSE(Value(0, kColMain).toBool());
    // Only the set cell is reported.
    ASSERT_EQ(1, Count(CGridCtrl::GN_VALUECHANGED));
    // A set radio stays as it is.
    notes.clear();
    Click(6, kColMain);
    EXPECT_TRUE(Value(6, kColMain).toBool());
    EXPECT_EQ(0, Count(CGridCtrl::GN_VALUECHANGED));
}

// A press on a row header fixes an anchor, here row 2, and the selection is always the range from
// there to the row under the pointer. The current row follows the pointer, which decides where a
// later Shift click extends from.
TEST_F(GridMouseTest, DraggingOverTheRowHeaderSelectsRows) {
    grid->SetCurrentCell(0, kColNote);
    QRect header;
    grid->GetRowHeaderRect(2, header);
    const int x = header.center().x();
    QTest::mousePress(Port(), Qt::LeftButton, {}, QPoint(x, header.center().y()));
    // The timer runs while the button is held, so the grid can scroll when the pointer rests
    // outside it. It has to stop with the release.
    EXPECT_TRUE(grid->IsTimerActive());
    grid->GetRowHeaderRect(5, header);
    QTest::mouseMove(Port(), QPoint(x, header.center().y()));
    QList<int> selected;
    grid->GetSelectedRows(selected);
    EXPECT_EQ((QList<int>{2, 3, 4, 5}), selected);
    EXPECT_EQ(5, grid->GetCurrentRow());
    grid->GetRowHeaderRect(3, header);
    // Coming back shrinks the range: rows 4 and 5 are dropped again, as each move selects anew
    // from the anchor and does not merely add.
    QTest::mouseMove(Port(), QPoint(x, header.center().y()));
    grid->GetSelectedRows(selected);
    EXPECT_EQ((QList<int>{2, 3}), selected);
    // Above the anchor.
    grid->GetRowHeaderRect(0, header);
    QTest::mouseMove(Port(), QPoint(x, header.center().y()));
    grid->GetSelectedRows(selected);
    EXPECT_EQ((QList<int>{0, 1, 2}), selected);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, QPoint(x, header.center().y()));
    EXPECT_FALSE(grid->IsTimerActive());

    // Shift extends from the current row, Ctrl toggles one row.
    grid->GetRowHeaderRect(4, header);
    // The drag ended on row 0 and left it current, so Shift with row 4 selects rows 0 to 4.
    Click(QPoint(x, header.center().y()), Qt::ShiftModifier);
    grid->GetSelectedRows(selected);
    EXPECT_EQ((QList<int>{0, 1, 2, 3, 4}), selected);
    grid->GetRowHeaderRect(1, header);
    Click(QPoint(x, header.center().y()), Qt::ControlModifier);
    EXPECT_FALSE(grid->IsRowSelected(1));
    // The corner selects everything, then nothing.
    Click(QPoint(x, grid->GetHeaderHeight() / 2));
    EXPECT_TRUE(grid->AreAllRowsSelected());
    Click(QPoint(x, grid->GetHeaderHeight() / 2));
    EXPECT_EQ(0, grid->GetSelectedRowCount());
    // A click on a cell clears the selection.
    grid->SelectRow(3, true);
    Click(3, kColName);
    EXPECT_EQ(0, grid->GetSelectedRowCount());
}

// Calls the timer step directly instead of waiting for it, so one call is one scroll step. On the
// row header, 10 pixels below the grid scroll one row, 45 scroll five and 80 scroll ten.
TEST_F(GridMouseTest, HoldingTheButtonBelowTheGridScrollsFasterFurtherAway) {
    grid->SetCurrentCell(0, kColNote);
    QRect header;
    grid->GetRowHeaderRect(3, header);
    QTest::mousePress(Port(), Qt::LeftButton, {}, header.center());
    struct Step {
        int below;
        int rows;
    };
    for (const Step& step : {Step{10, 1}, Step{45, 5}, Step{80, 10}}) {
        const int top = grid->GetTopRow();
        QTest::mouseMove(Port(), QPoint(header.center().x(), Port()->height() + step.below));
        grid->OnTimer();
        EXPECT_EQ(top + step.rows, grid->GetTopRow()) << step.below;
        // The selection reaches the last row shown.
        EXPECT_TRUE(grid->IsRowSelected(grid->GetLastVisibleRow())) << step.below;
        EXPECT_TRUE(grid->IsRowSelected(3));
    }
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, header.center());
    // A cell press scrolls one row a step and takes the current cell along.
    grid->ScrollTo(0, 0);
    QTest::mousePress(Port(), Qt::LeftButton, {}, Centre(2, kColNote));
    // At 50 pixels below the edge a drag on the row header would already scroll at least five rows
    // a step; a drag on cells keeps to one.
    QTest::mouseMove(Port(), QPoint(Centre(2, kColNote).x(), Port()->height() + 50));
    // Read after the move, because the move itself may already have taken the current cell down to
    // the last row in view.
    const int row = grid->GetCurrentRow();
    grid->OnTimer();
    EXPECT_EQ(1, grid->GetTopRow());
    EXPECT_EQ(row + 1, grid->GetCurrentRow());
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, Centre(2, kColNote));
}

TEST_F(GridMouseTest, ADragOverCellsMovesTheCurrentCell) {
    QTest::mousePress(Port(), Qt::LeftButton, {}, Centre(2, kColNote));
    QTest::mouseMove(Port(), Centre(4, kColQty));
    EXPECT_EQ(4, grid->GetCurrentRow());
    EXPECT_EQ(kColQty, grid->GetCurrentColumn());
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, Centre(4, kColQty));
    EXPECT_FALSE(grid->IsTimerActive());
    // Releasing over a cell that the drag made current is not a second click on it, so no editor
    // opens.
    EXPECT_FALSE(grid->IsEditing());
}

// The note column starts at 80 pixels. The first drag leaves it at 110, and the second takes it to
// 140 before Escape. Escape goes back to the width at the start of that drag, 110, and not to the
// original 80.
TEST_F(GridMouseTest, DividersResizeColumnsAndEscapePutsTheWidthBack) {
    const QPoint divider = DividerPoint(kColNote);
    QTest::mouseMove(Port(), divider);
    EXPECT_EQ(Qt::SplitHCursor, Port()->cursor().shape());
    QTest::mousePress(Port(), Qt::LeftButton, {}, divider);
    QTest::mouseMove(Port(), divider + QPoint(30, 0));
    EXPECT_EQ(110, grid->GetColumn(kColNote)->m_width);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, divider + QPoint(30, 0));
    EXPECT_EQ(110, grid->GetColumn(kColNote)->m_width);
    // The divider moved with the column, so the second press has to aim 30 pixels further right.
    QTest::mousePress(Port(), Qt::LeftButton, {}, divider + QPoint(30, 0));
    QTest::mouseMove(Port(), divider + QPoint(60, 0));
    EXPECT_EQ(140, grid->GetColumn(kColNote)->m_width);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(110, grid->GetColumn(kColNote)->m_width);
    // The release after Escape comes from a drag that has already ended and must not apply the
    // pointer's position once more.
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, divider + QPoint(60, 0));
    EXPECT_EQ(110, grid->GetColumn(kColNote)->m_width);
    // The row header has a cursor of its own.
    QRect header;
    grid->GetRowHeaderRect(1, header);
    QTest::mouseMove(Port(), header.center());
    EXPECT_EQ(Qt::BitmapCursor, Port()->cursor().shape());
}

// A double click has three outcomes: on a divider it fits the column to its left, on a plain text
// cell it is reported to the owner, and on a cell with an editor it starts the edit.
TEST_F(GridMouseTest, DoubleClicksFitReportOrEdit) {
    grid->SetCellValue(0, kColName, QStringLiteral("a name too long for seventy pixels"));
    DoubleClick(DividerPoint(kColName));
    EXPECT_EQ(grid->GetRow(0)
                  ->MeasureCell(0, kColName, grid->GetCellRect(0, kColName), grid->font())
                  .width(),
              grid->GetColumn(kColName)->m_width);
    notes.clear();
    DoubleClick(Centre(2, kColName));
    ASSERT_EQ(1, Count(CGridCtrl::GN_TEXTDBLCLK));
    // The clicks also report the change of the current cell, so the wanted note is searched for by
    // its code and not expected at a fixed place.
    const auto text = std::find_if(notes.begin(), notes.end(), [](const GridNote& note) {
        return note.code == CGridCtrl::GN_TEXTDBLCLK;
    });
    EXPECT_EQ(2, text->row);
    EXPECT_EQ(kColName, text->column);
    EXPECT_FALSE(grid->IsEditing());
    DoubleClick(Centre(2, kColMemo));
    ASSERT_TRUE(grid->IsEditing());
    auto* memo = qobject_cast<QPlainTextEdit*>(grid->GetEditor());
    ASSERT_NE(nullptr, memo);
    EXPECT_EQ(QStringLiteral("first\nsecond"), memo->toPlainText());
    // Three rows high.
    EXPECT_EQ(3 * grid->GetRowHeight() + 1, memo->height());
}

// A header click is reported with row -1, and only when the button is released over the column
// where it was pressed. Moving away takes the pressed look off, which shows the user that letting
// go will do nothing.
TEST_F(GridMouseTest, HeaderClicksAreReportedWhenPressAndReleaseMeet) {
    QRect header;
    grid->GetColumnHeaderRect(kColMemo, header);
    QRect other;
    grid->GetColumnHeaderRect(kColQty, other);
    Click(header.center());
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(CGridCtrl::GN_HEADERCLICK, notes[0].code);
    EXPECT_EQ(-1, notes[0].row);
    EXPECT_EQ(kColMemo, notes[0].column);
    // Held down, the header looks pressed.
    QTest::mousePress(Port(), Qt::LeftButton, {}, header.center());
    EXPECT_EQ(grid->GetShadowColor().rgb(), Grab().pixel(header.x() + 1, 1));
    QTest::mouseMove(Port(), other.center());
    EXPECT_NE(grid->GetShadowColor().rgb(), Grab().pixel(header.x() + 1, 1));
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, other.center());
    // Still 1, the click from the start of the test: the release over another column has added
    // nothing. The same number after the last click shows that headers turned off report none.
    EXPECT_EQ(1, Count(CGridCtrl::GN_HEADERCLICK));
    grid->SetHeaderClickable(false);
    Click(header.center());
    EXPECT_EQ(1, Count(CGridCtrl::GN_HEADERCLICK));
}

// A right click usually opens a menu for the selected rows, so inside the selection it moves only
// the current cell. Outside of it the selection is cleared first.
TEST_F(GridMouseTest, ARightClickInsideTheSelectionKeepsIt) {
    grid->SelectRow(1, true);
    grid->SelectRow(2, true);
    QTest::mouseClick(Port(), Qt::RightButton, {}, Centre(2, kColNote));
    EXPECT_EQ(2, grid->GetSelectedRowCount());
    EXPECT_EQ(2, grid->GetCurrentRow());
    QTest::mouseClick(Port(), Qt::RightButton, {}, Centre(5, kColNote));
    EXPECT_EQ(0, grid->GetSelectedRowCount());
    EXPECT_EQ(5, grid->GetCurrentRow());
}

TEST_F(GridMouseTest, TheWheelAndTheBarsScrollAndDiscardAnOpenEditor) {
    ASSERT_TRUE(grid->BeginCellEdit(1, kColNote));
    Type("unsaved");
    // An angle of 120 is one notch of a common wheel, which scrolls as many rows as the
    // application's setting says. The negative sign scrolls down.
    QWheelEvent wheel(QPointF(100, 100), Port()->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Port(), &wheel);
    EXPECT_EQ(QApplication::wheelScrollLines(), grid->GetTopRow());
    EXPECT_FALSE(grid->IsEditing());
    // Scrolling drops the typed text instead of storing it, unlike a click on another cell, so the
    // old note must still be there.
    EXPECT_EQ(QStringLiteral("note 1"), Value(1, kColNote).toString());
    QWheelEvent back(QPointF(100, 100), Port()->mapToGlobal(QPointF(100, 100)), QPoint(),
                     QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Port(), &back);
    EXPECT_EQ(0, grid->GetTopRow());
}

TEST_F(GridMouseTest, AClippedCellShowsItsWholeTextOverItself) {
    const QString longText = QStringLiteral("a note far too long for its cell");
    grid->SetCellValue(1, kColNote, longText);
    QTest::mouseMove(Port(), Centre(1, kColNote));
    EXPECT_EQ(longText, grid->GetToolTipText());
    QWidget* tip = grid->GetToolTipWindow();
    ASSERT_NE(nullptr, tip);
    ASSERT_TRUE(tip->isVisible());
    const QRect cell = grid->GetCellRect(1, kColNote);
    // The tip's text has to start where the cell's own text does, 2 pixels into the cell, so that
    // the whole text seems to lie over the clipped one.
    const QPoint textStart = Port()->mapToGlobal(QPoint(cell.x() + 2, cell.y()));
    EXPECT_NEAR(textStart.x(), tip->geometry().x() + 2, 1);
    EXPECT_GE(tip->geometry().y(), textStart.y() - 2);
    EXPECT_LE(tip->geometry().y(), textStart.y() + 4);
    EXPECT_GT(tip->width(), cell.width());
    // A text that fits shows none, and neither does leaving the grid.
    QTest::mouseMove(Port(), Centre(1, kColQty));
    EXPECT_TRUE(grid->GetToolTipText().isEmpty());
    QTest::mouseMove(Port(), Centre(1, kColNote));
    EXPECT_EQ(longText, grid->GetToolTipText());
    // The leave Qt reports for the tip shown under the pointer keeps it...
    QCursor::setPos(Port()->mapToGlobal(Centre(1, kColNote)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Port(), &leave);
    EXPECT_EQ(longText, grid->GetToolTipText());
    // ...the pointer gone from the grid takes it away.
    QCursor::setPos(Port()->mapToGlobal(QPoint(-50, -50)));
    QApplication::sendEvent(Port(), &leave);
    EXPECT_TRUE(grid->GetToolTipText().isEmpty());
}

// The keyboard and the editors

class GridKeyboardTest : public GridTest {};

// The key that starts the edit is also its first character, and the old text is gone. The
// following keys reach the editor because it has taken the focus, and Enter stores and gives the
// focus back to the grid.
TEST_F(GridKeyboardTest, TypingOnACellReplacesItsValue) {
    grid->SetCurrentCell(1, kColNote);
    Key(Qt::Key_Q);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("q"), EditorText());
    Type("rs");
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("qrs"), Value(1, kColNote).toString());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_TRUE(host->keys.empty());
}

// The first Escape is used up by closing the editor. The second finds nothing to cancel and is
// passed on, so that a dialog around the grid could close on it.
TEST_F(GridKeyboardTest, F2EditsAndEscapeDiscards) {
    grid->SetCurrentCell(2, kColNote);
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("note 2"),
              qobject_cast<QLineEdit*>(grid->GetEditor())->selectedText());
    Type("zzz");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("note 2"), Value(2, kColNote).toString());
    EXPECT_EQ(0, Count(CGridCtrl::GN_VALUECHANGED));
    // The window still gets Escape when the grid has no use for it.
    Key(Qt::Key_Escape);
    EXPECT_EQ((std::vector<int>{Qt::Key_Escape}), host->keys);
}

// Enter has two meanings here: on the cell it opens the editor, and inside the multi-line editor
// it adds a line. Typing "x", Enter and "y" over the selected old text therefore stores two lines,
// and leaving needs another key.
TEST_F(GridKeyboardTest, EnterBreaksLinesInAMultiLineCell) {
    grid->SetCurrentCell(2, kColMemo);
    Key(Qt::Key_Return);
    ASSERT_TRUE(grid->IsEditing());
    Type("x");
    Key(Qt::Key_Return);
    Type("y");
    EXPECT_TRUE(grid->IsEditing());
    // Tab leaves the editor for the next control and keeps the text.
    Key(Qt::Key_Tab);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("x\ny"), Value(2, kColMemo).toString());
    EXPECT_TRUE(next->hasFocus());
}

// Enter on a check box cell is of no use to the grid and goes to the window, where it could press
// a default button. On a cell with an editor it is used up, so the host's list stays at one entry.
TEST_F(GridKeyboardTest, EnterOnACellWithoutEditorGoesToTheWindow) {
    grid->SetCurrentCell(2, kColOn);
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ((std::vector<int>{Qt::Key_Return}), host->keys);
    grid->SetCurrentCell(2, kColNote);
    Key(Qt::Key_Return);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(1u, host->keys.size());
}

TEST_F(GridKeyboardTest, ArrowsHomeEndAndPagesMoveTheCurrentCell) {
    grid->SetCurrentCell(2, kColNote);
    struct Step {
        int key;
        int row;
        int column;
    };
    // Includes the keys that run against an edge: Left in the first column, Right in the last and
    // Up in row 0 leave the cell where it is. They do not wrap around, and the check at the end
    // shows that they do not reach the window either.
    const Step steps[] = {
        {Qt::Key_Right, 2, kColMemo}, {Qt::Key_Home, 2, kColName},  {Qt::Key_Left, 2, kColName},
        {Qt::Key_End, 2, kColDate},   {Qt::Key_Right, 2, kColDate}, {Qt::Key_Down, 3, kColDate},
        {Qt::Key_Up, 2, kColDate},    {Qt::Key_Up, 1, kColDate},    {Qt::Key_Up, 0, kColDate},
        {Qt::Key_Up, 0, kColDate},
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(step.row, grid->GetCurrentRow()) << step.key;
        EXPECT_EQ(step.column, grid->GetCurrentColumn()) << step.key;
    }
    // Down to a row below the visible ones scrolls it into view.
    grid->SetCurrentCell(grid->GetLastVisibleRow(), kColName);
    Key(Qt::Key_Down);
    const QRect cell = grid->GetCellRect(grid->GetCurrentRow(), kColName);
    EXPECT_LE(cell.y() + cell.height(), Port()->height());
    // Page Down keeps the cell's place on the page.
    grid->ScrollTo(0, 0);
    grid->SetCurrentCell(3, kColNote);
    Key(Qt::Key_PageDown);
    EXPECT_GT(grid->GetTopRow(), 0);
    // Row 3 with top row 0 is the fourth row of the page. After paging it must be the fourth
    // again, so current row minus top row stays 3.
    EXPECT_EQ(grid->GetTopRow() + 3, grid->GetCurrentRow());
    Key(Qt::Key_PageUp);
    EXPECT_EQ(0, grid->GetTopRow());
    EXPECT_EQ(3, grid->GetCurrentRow());
    // Near the end it stops at the last row.
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(29, grid->GetCurrentRow());
    EXPECT_TRUE(host->keys.empty());
}

// With three rows there is nothing to page through, so the key is not used and the window gets it.
// The current cell must not jump to the last row.
TEST_F(GridKeyboardTest, PageDownWithEveryRowShownGoesToTheWindow) {
    while (grid->GetRowCount() > 3) {
        grid->DeleteRow(3);
    }
    grid->SetCurrentCell(0, kColNote);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(0, grid->GetCurrentRow());
    EXPECT_EQ((std::vector<int>{Qt::Key_PageDown}), host->keys);
}

// The first arrow key only makes a cell current, namely the one at the top left of the visible
// part. It does not also move, so Down gives row 4 and not 5.
TEST_F(GridKeyboardTest, AGridWithoutCurrentCellStartsAtItsFirstVisibleCell) {
    grid->ScrollTo(4, 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(4, grid->GetCurrentRow());
    EXPECT_EQ(0, grid->GetCurrentColumn());
    Key(Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
}

// Space acts as a click on the box does for check, cycle and radio cells, and on a text cell it
// counts as a typed character. Delete works on the current cell without opening an editor.
TEST_F(GridKeyboardTest, SpaceTogglesAndDeleteResets) {
    grid->SetCurrentCell(3, kColOn);
    Key(Qt::Key_Space);
    EXPECT_TRUE(Value(3, kColOn).toBool());
    grid->SetCurrentCell(3, kColStep);
    Key(Qt::Key_Space);
    EXPECT_EQ(1, Value(3, kColStep).toInt());
    grid->SetCurrentCell(3, kColMain);
    Key(Qt::Key_Space);
    EXPECT_TRUE(Value(3, kColMain).toBool());
    EXPECT_FALSE(Value(0, kColMain).toBool());
    EXPECT_FALSE(grid->IsEditing());
    // Delete puts the cell's empty or default value back, but not while rows are selected.
    Key(Qt::Key_Delete);
    grid->SetCurrentCell(3, kColStep);
    // A selected row, though not the current one, blocks the reset: Delete could be meant for the
    // rows. Row 3 keeps its value 1 until the selection is gone.
    grid->SelectRow(8, true);
    Key(Qt::Key_Delete);
    EXPECT_EQ(1, Value(3, kColStep).toInt());
    grid->SelectAllRows(false);
    Key(Qt::Key_Delete);
    EXPECT_EQ(0, Value(3, kColStep).toInt());
    grid->SetCurrentCell(3, kColNote);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Value(3, kColNote).toString().isEmpty());
    // Space on a text cell starts typing.
    Key(Qt::Key_Space);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral(" "), EditorText());
}

TEST_F(GridKeyboardTest, AChoiceInADropDownListIsReportedAndStored) {
    grid->SetCurrentCell(1, kColKind);
    Key(Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(grid->GetEditor());
    ASSERT_NE(nullptr, combo);
    ASSERT_TRUE(combo->view()->isVisible());
    notes.clear();
    // The stored 20 has entry 1 marked, so one step down reaches entry 2 with item data 30. The
    // keys go to the open list, as it is the popup that handles them.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    ASSERT_EQ(2u, notes.size());
    // The owner first hears of the choice and then of the stored value. The value is stored at
    // once, before the editor is closed.
    EXPECT_EQ(CGridCtrl::GN_COMBOSELECTED, notes[0].code);
    EXPECT_EQ(CGridCtrl::GN_VALUECHANGED, notes[1].code);
    EXPECT_EQ(30, Value(1, kColKind).toInt());
    // The combo stays for more choices until Enter.
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_FALSE(combo->view()->isVisible());
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(30, Value(1, kColKind).toInt());
}

TEST_F(GridKeyboardTest, AnEditableComboTakesTypedText) {
    grid->SetCurrentCell(1, kColPick);
    // The first letter opens the editor and the other five go into it, which works because Type
    // looks up the focus for each letter anew. The result is in none of the column's entries and
    // is stored all the same.
    Type("Purple");
    ASSERT_TRUE(grid->IsEditing());
    auto* combo = qobject_cast<QComboBox*>(grid->GetEditor());
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(QStringLiteral("Purple"), combo->currentText());
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("Purple"), Value(1, kColPick).toString());
    // The combo's entries are offered, the stored one marked.
    grid->SetCellValue(1, kColPick, QStringLiteral("Blue"));
    ASSERT_TRUE(grid->BeginCellEdit(1, kColPick));
    combo = qobject_cast<QComboBox*>(grid->GetEditor());
    EXPECT_EQ(2, combo->currentIndex());
    EXPECT_EQ(3, combo->count());
}

TEST_F(GridKeyboardTest, ANumberCellRefusesTextAndOutOfRangeValues) {
    // The owner's rule for the quantity column: a number from 0 to 100.
    veto = [](const GridNotifyInfo& info) {
        if (info.column != kColQty) {
            return 0;
        }
        bool ok = false;
        const double number = info.value.toString().toDouble(&ok);
        return ok && number >= 0 && number <= 100 ? 0 : 1;
    };
    grid->SetCurrentCell(4, kColQty);
    for (const char* bad : {"abc", "250", "-1"}) {
        notes.clear();
        // From the second round on, the editor is still open from the refusal before. As the kept
        // value is shown selected, the new text replaces it and the result does not depend on the
        // order of the bad values.
        Type(bad);
        ASSERT_TRUE(grid->IsEditing()) << bad;
        Key(Qt::Key_Return);
        // Refused: the editor stays on its cell, the kept value shown selected.
        ASSERT_TRUE(grid->IsEditing()) << bad;
        auto* edit = qobject_cast<QLineEdit*>(grid->GetEditor());
        EXPECT_EQ(QStringLiteral("5"), edit->text()) << bad;
        EXPECT_EQ(QStringLiteral("5"), edit->selectedText()) << bad;
        EXPECT_EQ(QStringLiteral("5"), Value(4, kColQty).toString()) << bad;
        EXPECT_EQ(1, Count(CGridCtrl::GN_VALUECHANGING)) << bad;
        EXPECT_EQ(0, Count(CGridCtrl::GN_VALUECHANGED)) << bad;
    }
    // A click elsewhere is refused too and keeps the editor where it is.
    Type("xyz");
    Click(8, kColNote);
    EXPECT_TRUE(grid->IsEditing());
    // The commit comes before the move, so a refusal stops the click and row 4 stays current.
    EXPECT_EQ(4, grid->GetCurrentRow());
    Type("42");
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("42"), Value(4, kColQty).toString());
    // Escape gives up a refused text.
    Key(Qt::Key_F2);
    Type("oops");
    Key(Qt::Key_Return);
    ASSERT_TRUE(grid->IsEditing());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("42"), Value(4, kColQty).toString());
}

// Row 1 holds 2 May 2024, which the editor shows without leading zeros. A text that is no date is
// refused as a bad number is, with the last valid date put back into the editor.
TEST_F(GridKeyboardTest, DatesAreTypedOrPickedAndNonDatesRefused) {
    grid->SetCurrentCell(1, kColDate);
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("2024/5/2"), EditorText());
    ASSERT_NE(nullptr, grid->GetEditorButton());
    EXPECT_TRUE(grid->GetEditorButton()->isVisible());
    const QRect cell = grid->GetCellRect(1, kColDate);
    // The editor gives up the right end of the cell to the button. The two must not overlap, and
    // together they still end at the cell's right edge.
    EXPECT_LE(grid->GetEditor()->geometry().right(), grid->GetEditorButton()->geometry().left());
    EXPECT_EQ(cell.x() + cell.width(), grid->GetEditorButton()->geometry().right());
    Type("2025/12/31");
    Key(Qt::Key_Return);
    EXPECT_EQ(QDate(2025, 12, 31), Value(1, kColDate).toDate());
    Key(Qt::Key_F2);
    Type("31 Dec");
    Key(Qt::Key_Return);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("2025/12/31"), EditorText());
    EXPECT_EQ(QDate(2025, 12, 31), Value(1, kColDate).toDate());
    // The button offers a calendar whose choice goes into the editor.
    QTest::mouseClick(grid->GetEditorButton(), Qt::LeftButton);
    auto* calendar = grid->findChild<QCalendarWidget*>();
    ASSERT_NE(nullptr, calendar);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(QDate(2025, 12, 31), calendar->selectedDate());
    // Emits the calendar's own signal in place of a click on a day. The date goes into the editor
    // at first and is stored with Enter, so Escape could still discard it.
    Q_EMIT calendar->activated(QDate(2026, 1, 15));
    EXPECT_EQ(QStringLiteral("2026/1/15"), EditorText());
    Key(Qt::Key_Return);
    EXPECT_EQ(QDate(2026, 1, 15), Value(1, kColDate).toDate());
    // An empty text clears the date.
    Key(Qt::Key_F2);
    // F2 has selected the whole text, so one Delete empties the editor. The cell then has no value
    // at all, the same state a reset leaves.
    Key(Qt::Key_Delete);
    Key(Qt::Key_Return);
    EXPECT_FALSE(Value(1, kColDate).isValid());
}

TEST_F(GridKeyboardTest, TheEditorStoresOnlyIntoItsOwnCell) {
    ASSERT_TRUE(grid->BeginCellEdit(1, kColNote));
    Type("mine");
    // Moves the current cell away while the editor stays open. The commit must go by the cell in
    // which the edit began, or "mine" would land in the quantity column.
    grid->SetCurrentCell(3, kColQty);
    EXPECT_TRUE(grid->EndCellEdit(true, true));
    EXPECT_EQ(QStringLiteral("mine"), Value(1, kColNote).toString());
    EXPECT_EQ(QStringLiteral("5"), Value(3, kColQty).toString());
    // A value set by the owner discards an open editor.
    ASSERT_TRUE(grid->BeginCellEdit(2, kColNote));
    Type("typed");
    EXPECT_TRUE(grid->SetCellValue(2, kColNote, QStringLiteral("owner")));
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("owner"), Value(2, kColNote).toString());
}

// An input method delivers finished text as an event and not as keys, so the grid has to start an
// edit from that as well. The column's mode decides whether the input method is on, both for the
// grid itself and for the editor it opens.
TEST_F(GridKeyboardTest, InputMethodTextStartsEditingAndColumnsSwitchTheInputMethod) {
    grid->SetCurrentCell(1, kColNote);
    EXPECT_TRUE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("漢字"));
    QApplication::sendEvent(grid, &commit);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(QStringLiteral("漢字"), EditorText());
    Key(Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("漢字"), Value(1, kColNote).toString());
    // The quantity column wants no input method; the note column wants it back.
    grid->SetCurrentCell(1, kColQty);
    EXPECT_FALSE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    ASSERT_TRUE(grid->BeginCellEdit(1, kColQty));
    EXPECT_FALSE(grid->GetEditor()->testAttribute(Qt::WA_InputMethodEnabled));
    Key(Qt::Key_Escape);
    grid->SetCurrentCell(1, kColNote);
    EXPECT_TRUE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(grid->inputMethodHints().testFlag(Qt::ImhLatinOnly));
}

// Sizes: nothing, one column, many rows

TEST(GridSizesTest, AnEmptyGridTakesEveryInputQuietly) {
    GridHost host;
    host.resize(320, 220);
    auto* grid = new CGridCtrl(&host);
    grid->setGeometry(0, 0, 300, 200);
    int changes = 0;
    QObject::connect(grid, &CGridCtrl::CurCellChanged, [&](const GridNotifyInfo&) { ++changes; });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    grid->setFocus();
    for (int pass = 0; pass < 2; ++pass) {
        for (const QPoint& point : {QPoint(5, 5), QPoint(50, 10), QPoint(60, 60), QPoint(5, 60)}) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, point);
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, point);
            QTest::mouseMove(grid->viewport(), point);
        }
        for (int key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Return,
                        Qt::Key_F2, Qt::Key_Space, Qt::Key_Delete, Qt::Key_A}) {
            QTest::keyClick(grid, static_cast<Qt::Key>(key));
        }
        grid->viewport()->grab();
        EXPECT_EQ(-1, grid->GetCurrentRow());
        EXPECT_FALSE(grid->IsEditing());
        // Then with columns but still no rows.
        AddGridTestColumns(*grid);
    }
    EXPECT_EQ(0, changes);
    // Fitting a column must also work when there is no row to measure.
    grid->AutoFitColumn(kColNote);
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
}

TEST(GridSizesTest, AGridOfOneColumnKeepsToIt) {
    GridHost host;
    host.resize(320, 220);
    auto* grid = new CGridCtrl(&host);
    grid->setGeometry(0, 0, 300, 200);
    grid->InsertColumn(0, MakeColumn("Only", GCT_EDIT, 120));
    for (int i = 0; i < 3; ++i) {
        GridRowItem row;
        row.SetCellValue(0, QStringLiteral("value %1").arg(i));
        grid->InsertRow(i, row);
    }
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    grid->setFocus();
    grid->SetCurrentCell(1, 0);
    // With a single column, moving sideways has nowhere to go, so none of these keys may change
    // the column or slip into another row.
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(grid, static_cast<Qt::Key>(key));
        EXPECT_EQ(0, grid->GetCurrentColumn());
        EXPECT_EQ(1, grid->GetCurrentRow());
    }
    QTest::keyClick(grid, Qt::Key_Z);
    // The editor has the focus by now, so Enter goes to the focus widget and not to the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVariant value;
    grid->GetRow(1)->GetCellValue(0, &value);
    EXPECT_EQ(QStringLiteral("z"), value.toString());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

class GridManyRowsTest : public GridTest {
protected:
    // Keeps the base fixture from adding its ten-cell rows; the rows of this test are added below
    // with three cells each.
    int RowCount() const override { return 0; }
    void SetUp() override {
        // Has to run first, as it creates the grid and its columns. The bars are updated once
        // after the loop, and the event round that follows lets the scroll area show them.
        GridTest::SetUp();
        for (int i = 0; i < kRows; ++i) {
            GridRowItem row;
            row.SetCellValue(kColName, QStringLiteral("Row %1").arg(i));
            // Stored as a number here, whereas the editor stores text; the last check of the test
            // therefore expects a string.
            row.SetCellValue(kColNote, i);
            row.SetCellValue(kColOn, (i % 3) == 0);
            grid->InsertRow(i, row, false);
        }
        grid->UpdateScrollBars();
        QCoreApplication::processEvents();
    }
    static constexpr int kRows = 100000;
};

// Goes through scrolling, selecting, editing and deleting at a size at which work done for each
// row would be felt, such as updating the bars with every insertion.
TEST_F(GridManyRowsTest, AHundredThousandRowsScrollSelectAndEdit) {
    QScrollBar* bar = grid->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(kRows - 1, grid->GetTopRow());
    bar->setSliderPosition(50000);
    EXPECT_EQ(50000, grid->GetTopRow());
    const QImage image = Grab();
    EXPECT_FALSE(image.isNull());
    // The row numbers are readable: the header grew for six digits.
    const QFontMetrics metrics(grid->font());
    EXPECT_GE(grid->GetRowHeaderWidth(), metrics.horizontalAdvance(QStringLiteral("50010")));
    grid->SetCurrentCell(kRows - 2, kColNote);
    Key(Qt::Key_Down);
    EXPECT_EQ(kRows - 1, grid->GetCurrentRow());
    EXPECT_TRUE(grid->IsRowVisible(kRows - 1));
    Key(Qt::Key_PageUp);
    EXPECT_LT(grid->GetCurrentRow(), kRows - 1);
    // The corner selects them all.
    Click(QPoint(2, 2));
    EXPECT_EQ(kRows, grid->GetSelectedRowCount());
    EXPECT_TRUE(grid->AreAllRowsSelected());
    // A check box of the selection changes every row.
    grid->SetCurrentCell(grid->GetTopRow(), kColOn);
    Key(Qt::Key_Space);
    // Every selected row reports a change, including those whose box already had the new value; a
    // third of the boxes started out set. An owner has to expect as many notifications as there
    // are selected rows.
    EXPECT_EQ(kRows, Count(CGridCtrl::GN_VALUECHANGED));
    grid->SelectAllRows(false);
    // Deletes from the middle and then edits the top row, which shows that the grid is still
    // usable after the rows behind have moved up.
    grid->DeleteRow(50000);
    EXPECT_EQ(kRows - 1, grid->GetRowCount());
    ASSERT_TRUE(grid->BeginCellEdit(grid->GetTopRow(), kColNote));
    Type("7");
    Key(Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("7"), Value(grid->GetTopRow(), kColNote).toString());
}

}  // namespace
