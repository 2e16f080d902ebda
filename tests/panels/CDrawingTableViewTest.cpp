/*
 * Drives the table of a document's papers with mouse and key events and commands, and checks both
 * what the list shows and what the document then holds. The fixture closes the loop between the
 * two: the view edits the document, the document notifies Forward, and Forward passes the news to
 * the view, which brings its list up to date. Tests that edit the document directly use the same
 * path. Rows are looked up by record id at the time of use, because deleting, adding and dragging
 * papers shift them.
 */
#include "panels/CDrawingTableView.h"

#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "panels/CDrawingCommandTreeCtrl.h"
#include "panels/CDrawingListCtrl.h"
#include "panels/CDrawingPreviewWnd.h"
#include "platform/MessageBox.h"
#include "tests/support/EnglishLanguageSuite.h"
#include "tests/support/ListDrag.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

using DrawingCommand = CDrawingCommandTreeCtrl;

// Papers P1 (active), P2 (one line), P3, with a part drawing between P2 and P3.
class DrawingTableViewTest : public EnglishLanguageSuite {
protected:
    // The notify function is set first, so whatever these edits report reaches the view before
    // OnInitialUpdate hands it the document. When an ASSERT fails in here, googletest skips the
    // test body, so no test runs with list still null.
    void SetUp() override {
        doc.SetNotifyFunction(&DrawingTableViewTest::Forward, this);
        p1 = doc.GetDrawingFeatureByIndex(0)->GetDrawingID();
        doc.SetDrawingName(p1, QStringLiteral("P1"));
        p2 = doc.AddPaperFeature(QStringLiteral("P2"));
        part = doc.AddPartDrawingFeature(QStringLiteral("Part"));
        p3 = doc.AddPaperFeature(QStringLiteral("P3"));
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(100, 50));
        doc.AddFeature(&line, doc.ChangeDrawingFeature(p2));
        // Makes P1 the active paper whatever the calls above left active; several tests start from
        // that.
        doc.ActivateDrawingFeature(doc.ChangeDrawingFeature(p1));
        // Drops the steps made by the setup, so that Undo in a test can only reach the test's own
        // edits.
        doc.ClearUndoRedoHistory();
        view.resize(900, 500);
        view.OnInitialUpdate(&doc);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Return reaches the activate command through its shortcut.
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        list = view.GetList();
    }

    // The document takes a plain function and a context pointer, hence a static method. The
    // context is the fixture passed in SetUp and has to be cast back to exactly that type.
    static int Forward(NotifyInfoBase* info, void* context) {
        static_cast<DrawingTableViewTest*>(context)->view.OnDocumentUpdated(info);
        return 1;
    }

    int Row(RecordId id) const { return list->FindRow(id); }
    // The point is in viewport coordinates. Columns belong to the table arrangement, so SelectRows
    // uses this only when GetArrangement is 0.
    QPoint Cell(RecordId id, int column) const {
        return list->GetCellRect(Row(id), column).center();
    }
    void Click(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, point);
    }
    // The first click is plain and starts a new selection, the others hold Ctrl and add to it: for
    // {p2, p3} a click on P2, then a Ctrl click on P3. The last id given ends up with the focus,
    // which the keyboard steps build on.
    void SelectRows(std::initializer_list<RecordId> ids) {
        list->setFocus();
        bool first = true;
        for (const RecordId id : ids) {
            // A place in the row that is no part of it, in any arrangement.
            const QPoint point = list->GetArrangement() == 0
                                     ? Cell(id, 6)
                                     : list->GetRowRect(Row(id)).center() - QPoint(0, 20);
            Click(point, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }
    std::vector<QString> Names() const {
        std::vector<QString> names;
        for (int i = 0; i < list->GetRowCount(); ++i) {
            names.push_back(list->GetRowName(i));
        }
        return names;
    }
    // Order of all drawings in the document, the part drawing included, whereas Names has the
    // papers alone.
    std::vector<RecordId> Order() const { return doc.GetDrawingOrderList(); }
    // The id must be that of an existing drawing, as the pointer is dereferenced unchecked.
    const DrawingFeatureBase& Paper(RecordId id) const { return *doc.ChangeDrawingFeature(id); }
    // Grabs the row in column 6, the same place SelectRows clicks, away from the name, state and
    // printable cells that react to a click.
    void Drag(RecordId from, const QPoint& to) {
        DragInViewport(list->viewport(), Cell(from, 6), to);
    }

    // The view works on this document, so the document is declared first and outlives it.
    Draw2dDocument doc;
    CDrawingTableView view;
    CDrawingListCtrl* list = nullptr;
    RecordId p1 = 0, p2 = 0, p3 = 0, part = 0;
};

TEST_F(DrawingTableViewTest, ListsThePapersAloneAndFollowsChangesMadeElsewhere) {
    EXPECT_EQ(Names(), (std::vector<QString>{"P1", "P2", "P3"}));
    EXPECT_EQ(list->GetActiveDrawing(), p1);
    EXPECT_EQ(list->GetRowCountText(Row(p2)), QStringLiteral("1"));
    EXPECT_EQ(list->GetRowCountText(Row(p3)), QStringLiteral("0"));

    doc.SetDrawingName(p3, QStringLiteral("Renamed"));
    // State 2 does not take P2 out of the list; its name is still expected below.
    doc.SetDrawingState(p2, 2);
    const RecordId p4 = doc.AddPaperFeature(QStringLiteral("P4"));
    doc.ActivateDrawingFeature(doc.ChangeDrawingFeature(p3));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    doc.AddFeature(&line, doc.ChangeDrawingFeature(p3));
    {
        // The braces end the operation before the checks, which makes the deletion a finished step
        // of its own. The Undo further down then brings back P1 alone and leaves the new name and
        // P4 in place.
        ScopedUndoOperation operation(doc);
        doc.DeleteDrawingFeature(p1);
    }
    EXPECT_EQ(Names(), (std::vector<QString>{"P2", "Renamed", "P4"}));
    EXPECT_EQ(list->GetActiveDrawing(), p3);
    EXPECT_EQ(list->GetRowCountText(Row(p3)), QStringLiteral("1"));
    EXPECT_EQ(list->GetRowId(2), p4);
    EXPECT_TRUE(list->GetSelectedRows().empty()) << "the selected paper was deleted";

    // Undoing the deletion brings the row back where the paper was.
    doc.Undo();
    EXPECT_EQ(Names(), (std::vector<QString>{"P1", "P2", "Renamed", "P4"}));
}

TEST_F(DrawingTableViewTest, StateAndPrintableClicksActOnTheSelectionAsOneUndoStep) {
    SelectRows({p1, p2});
    // On a selected row the whole selection follows, and the selection stays.
    Click(list->GetCellRect(Row(p2), 1).topLeft() + QPoint(8, list->GetRowHeight() / 2));
    EXPECT_EQ(Paper(p1).GetDrawingState(), 1);
    EXPECT_EQ(Paper(p2).GetDrawingState(), 1);
    EXPECT_EQ(Paper(p3).GetDrawingState(), 0);
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{0, 1}));
    // One Undo sets both papers back to 0, so the click on two rows was recorded as a single step.
    doc.Undo();
    EXPECT_EQ(Paper(p1).GetDrawingState(), 0);
    EXPECT_EQ(Paper(p2).GetDrawingState(), 0);

    // An unselected row changes alone.
    Click(Cell(p3, 5));
    EXPECT_EQ(Paper(p3).IsPrintable(), 0);
    EXPECT_EQ(Paper(p1).IsPrintable(), 1);
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(list->GetRowCountText(Row(p3)), QStringLiteral("0"));

    // The printable command makes a mixed selection printable, then clears it.
    SelectRows({p2, p3});
    ASSERT_TRUE(view.IsCommandEnabled(DrawingCommand::kIdPrintable));
    EXPECT_FALSE(view.IsCommandChecked(DrawingCommand::kIdPrintable));
    view.OnCommand(DrawingCommand::kIdPrintable);
    EXPECT_EQ(Paper(p2).IsPrintable(), 1);
    EXPECT_EQ(Paper(p3).IsPrintable(), 1);
    EXPECT_TRUE(view.IsCommandChecked(DrawingCommand::kIdPrintable));
    view.OnCommand(DrawingCommand::kIdPrintable);
    EXPECT_EQ(Paper(p2).IsPrintable(), 0);
    EXPECT_EQ(Paper(p3).IsPrintable(), 0);
    // Takes back the second printable command only, so both papers are at 1 again and not at the
    // mixed state before the first.
    doc.Undo();
    EXPECT_EQ(Paper(p2).IsPrintable(), 1);
    EXPECT_EQ(Paper(p3).IsPrintable(), 1);

    // A state command sets its state outright, here from 0 to 2, where a click on the state image
    // steps from 0 to 1.
    view.OnCommand(DrawingCommand::kIdStateNotDisplayed);
    EXPECT_TRUE(view.IsCommandChecked(DrawingCommand::kIdStateNotDisplayed));
    EXPECT_EQ(Paper(p2).GetDrawingState(), 2);
    EXPECT_EQ(Paper(p3).GetDrawingState(), 2);
}

TEST_F(DrawingTableViewTest, ActivatesByTheIconAreaADoubleClickOrTheCommand) {
    // Ten pixels into column 0 at half height is the icon area, where a single click is enough.
    // The double click below lands further right, at 24.
    Click(list->GetCellRect(Row(p2), 0).topLeft() + QPoint(10, list->GetRowHeight() / 2));
    EXPECT_EQ(doc.GetActiveDrawingID(), p2);
    EXPECT_EQ(list->GetActiveDrawing(), p2);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->GetCellRect(Row(p3), 0).topLeft() + QPoint(24, 5));
    EXPECT_EQ(doc.GetActiveDrawingID(), p3);
    SelectRows({p1});
    EXPECT_TRUE(view.IsCommandEnabled(DrawingCommand::kIdActivate));
    EXPECT_FALSE(view.IsCommandChecked(DrawingCommand::kIdActivate));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(doc.GetActiveDrawingID(), p1);
    EXPECT_TRUE(view.IsCommandChecked(DrawingCommand::kIdActivate));

    // Adding part drawings and deleting papers have no place here.
    SelectRows({p2, p3});
    EXPECT_FALSE(view.IsCommandEnabled(DrawingCommand::kIdActivate));
    EXPECT_FALSE(view.IsCommandEnabled(DrawingCommand::kIdDelete));
    const std::vector<RecordId> order = Order();
    // OnCommand returns true for both commands although neither changes the order, so its result
    // does not tell whether anything was done.
    EXPECT_TRUE(view.OnCommand(DrawingCommand::kIdAddDrawing));
    EXPECT_TRUE(view.OnCommand(DrawingCommand::kIdDelete));
    EXPECT_EQ(Order(), order);
}

TEST_F(DrawingTableViewTest, RenamesInPlaceAsOneUndoStepAndEscapeKeepsTheName) {
    SelectRows({p2});
    QTest::keyClick(list, Qt::Key_F2);
    auto* edit = list->findChild<QLineEdit*>(QStringLiteral("recordNameEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("P2"));
    edit->setText(QStringLiteral("Plan"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Paper(p2).GetDrawingName(), QStringLiteral("Plan"));
    EXPECT_EQ(doc.GetActiveDrawingID(), p1) << "Enter ends the edit and activates nothing";
    EXPECT_EQ(list->GetRowName(Row(p2)), QStringLiteral("Plan"));

    // Taken after the first rename. An unchanged serial at the end shows that neither the refused
    // name nor the escaped edit left an undo step, so the one Undo there goes straight from "Plan"
    // to "P2".
    const std::uint64_t serial = doc.GetUndoSerial();
    // A name another drawing has is refused with the reason.
    view.OnCommand(DrawingCommand::kIdRename);
    edit = list->findChild<QLineEdit*>(QStringLiteral("recordNameEdit"));
    ASSERT_NE(edit, nullptr);
    // "Part" is the name of the part drawing, which this list does not show: names are compared
    // across the whole document.
    edit->setText(QStringLiteral("Part"));
    {
        // The recorder has to be in place before the key press that raises the message, and its
        // scope keeps it to this one refusal.
        platform::MessageBoxRecorder boxes;
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(boxes.Texts(),
                  QStringList{QStringLiteral("Another drawing is already named \"Part\". Enter "
                                             "another name.")});
    }
    EXPECT_EQ(Paper(p2).GetDrawingName(), QStringLiteral("Plan"));

    view.OnCommand(DrawingCommand::kIdRename);
    edit = list->findChild<QLineEdit*>(QStringLiteral("recordNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("Other"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(Paper(p2).GetDrawingName(), QStringLiteral("Plan"));
    EXPECT_EQ(doc.GetUndoSerial(), serial);
    doc.Undo();
    EXPECT_EQ(list->GetRowName(Row(p2)), QStringLiteral("P2"));
}

TEST_F(DrawingTableViewTest, DragAndDropMovesTheSelectedPapersAsOneUndoStep) {
    SelectRows({p3});
    // After P1, onto the upper half of P2: P3 comes between them.
    Drag(p3, list->GetRowRect(Row(p2)).topLeft() + QPoint(40, 2));
    EXPECT_EQ(Names(), (std::vector<QString>{"P1", "P3", "P2"}));
    // P3 goes directly before P2 in the document's order too, and the part drawing keeps its place
    // after P2.
    EXPECT_EQ(Order(), (std::vector<RecordId>{p1, p3, p2, part}));
    EXPECT_EQ(list->GetSelectedIds(), std::vector<RecordId>{p3});
    EXPECT_EQ(list->GetRowId(list->GetFocusRow()), p3);

    // Next to itself or a selected neighbour nothing moves.
    int row = -1;
    // P3 is selected and now sits in row 1. The top edge of P2 and the bottom edge of P1 are the
    // two gaps beside it, where a drop would change nothing; the top edge of P1 would make it
    // first. The hit test goes by the selection, so no drag has to be running.
    EXPECT_EQ(list->HitTestDropTarget(list->GetRowRect(Row(p2)).topLeft() + QPoint(40, 2), row),
              CDrawingListCtrl::kDropNone);
    EXPECT_EQ(list->HitTestDropTarget(list->GetRowRect(Row(p1)).bottomLeft() + QPoint(40, -2), row),
              CDrawingListCtrl::kDropNone);
    EXPECT_NE(list->HitTestDropTarget(list->GetRowRect(Row(p1)).topLeft() + QPoint(40, 2), row),
              CDrawingListCtrl::kDropNone);

    doc.Undo();
    EXPECT_EQ(Names(), (std::vector<QString>{"P1", "P2", "P3"}));
    EXPECT_EQ(Order(), (std::vector<RecordId>{p1, p2, part, p3}));
}

TEST_F(DrawingTableViewTest, ArrangementsShowThumbnailsAndTheStripAPreviewOfTheSelection) {
    view.OnCommand(CDrawingTableView::kIdViewThumbnails);
    EXPECT_EQ(list->GetArrangement(), 1);
    EXPECT_FALSE(view.GetPreview()->isVisible());
    EXPECT_TRUE(list->IsRowThumbnailStale(0));
    // The thumbnails come a few at a time after the paint.
    list->viewport()->repaint();
    // Thumbnails are made from the event loop, so the check is repeated while events are processed
    // until none of the three rows is stale.
    QTRY_VERIFY(!list->IsRowThumbnailStale(0) && !list->IsRowThumbnailStale(1) &&
                !list->IsRowThumbnailStale(2));
    const int made = list->GetThumbnailRenderCount();
    EXPECT_EQ(made, 3);
    list->viewport()->repaint();
    QApplication::processEvents();
    // A repaint with nothing changed draws from the kept images, so the count stays at one
    // rendering per paper.
    EXPECT_EQ(list->GetThumbnailRenderCount(), made) << "kept until something changes";
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    doc.AddFeature(&line, doc.ChangeDrawingFeature(p3));
    // The line went to P3, yet the row of P2 is checked: a change on one paper makes the
    // thumbnails of others stale as well.
    EXPECT_TRUE(list->IsRowThumbnailStale(Row(p2)));
    // The state image of a cell cycles the state; a double click activates.
    const QRect item = list->GetRowRect(Row(p3));
    int row = -1;
    QPoint state;
    // Searches the cell pixel by pixel for the first point that belongs to the state image, then
    // steps 4 pixels inwards from its edge. A null point means "not found yet" and ends both loops
    // once it is set.
    for (int y = item.top(); y <= item.bottom() && state.isNull(); ++y) {
        for (int x = item.left(); x <= item.right() && state.isNull(); ++x) {
            if (list->HitTestPart(QPoint(x, y), row) == CDrawingListCtrl::kPartState) {
                state = QPoint(x + 4, y + 4);
            }
        }
    }
    ASSERT_FALSE(state.isNull());
    Click(state);
    EXPECT_EQ(Paper(p3).GetDrawingState(), 1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(doc.GetActiveDrawingID(), p3);

    view.OnCommand(CDrawingTableView::kIdNextViewMode);
    EXPECT_EQ(view.GetViewMode(), 2);
    EXPECT_TRUE(view.GetPreview()->isVisible());
    EXPECT_EQ(list->height(), list->GetStripHeight());
    // P3 is the active paper by now, but the preview shows P1: it follows the selection, not the
    // activation.
    EXPECT_EQ(view.GetPreview()->GetIds(), std::vector<RecordId>{p1}) << "the first selection";
    SelectRows({p2, p3});
    EXPECT_EQ(view.GetPreview()->GetIds(), (std::vector<RecordId>{p2, p3}));
    // repaint() paints at once, without waiting for the event loop, so the image can be checked on
    // the next line.
    view.GetPreview()->repaint();
    EXPECT_FALSE(view.GetPreview()->GetImage().isNull());
    // Without a selection the focused paper shows.
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(list->GetSelectedRows().empty());
    EXPECT_EQ(view.GetPreview()->GetIds(), std::vector<RecordId>{p2});

    // The next mode after 2 is the table again, so the command goes round from 1 to 2 to 0.
    view.OnCommand(CDrawingTableView::kIdNextViewMode);
    EXPECT_EQ(list->GetArrangement(), 0);
    EXPECT_FALSE(view.GetPreview()->isVisible());
}

}  // namespace
