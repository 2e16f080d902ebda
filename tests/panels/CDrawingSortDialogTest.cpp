/*
 * Tests the dialog that puts a document's drawings, or the layouts on one paper, into a new order.
 * The fixture builds a small document and hands it to the dialog; a test then picks the mode and
 * the start entry, shows the window where it needs one, moves entries with the buttons and accepts
 * or rejects. List texts, the selected row and the enabled buttons are read back from the widgets,
 * and the answer from GetResult, which accepting fills while the document keeps its old order.
 */
#include "panels/CDrawingSortDialog.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Paper 1 (its own layout, then "A on 1" put before it and "B on 1" after
// it, so the order the layouts are drawn in is not the order they were made
// in), Part A, Part B.
class DrawingSortDialogTest : public EnglishLanguageSuite {
protected:
    DrawingSortDialogTest() {
        paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        partA = document.AddPartDrawingFeature(QStringLiteral("Part A"));
        partB = document.AddPartDrawingFeature(QStringLiteral("Part B"));
        own = document.GetDrawingFeatureByID(paper)->GetSelfPartLayoutID();
        // The argument 0 puts "A on 1" first and -1 puts "B on 1" last. Drawn order is then onA,
        // own, onB against own, onA, onB as made, so a list filled in order of creation would not
        // match.
        onA = document.AddPartLayout(paper, partA, QStringLiteral("A on 1"), 0, 1);
        onB = document.AddPartLayout(paper, partB, QStringLiteral("B on 1"), -1, 1);
        dialog.SetDocument(&document);
    }

    // ASSERT_TRUE returns from this helper alone: if the window does not become active the failure
    // is recorded, but the calling test runs on. The same goes for the check in Click.
    void Show() {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list itself. The row has to exist, since item() gives null for one out of range.
    void Click(int row) {
        QListWidget* list = dialog.GetList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        ASSERT_EQ(list->currentRow(), row);
    }
    QStringList Texts() const {
        QStringList texts;
        for (int row = 0; row < dialog.GetList()->count(); ++row) {
            texts << dialog.GetList()->item(row)->text();
        }
        return texts;
    }
    // Reads the selection, not the current row, because a QListWidget can have a current row with
    // nothing selected. The answer is then -1.
    int Selected() const {
        const QList<QListWidgetItem*> items = dialog.GetList()->selectedItems();
        return items.isEmpty() ? -1 : dialog.GetList()->row(items.first());
    }
    // Which moves can be made: up, down.
    std::pair<bool, bool> Enabled() const {
        return {dialog.GetUpButton()->isEnabled(), dialog.GetDownButton()->isEnabled()};
    }

    // The dialog is given this document's address, so the document is declared first and is
    // destroyed after the dialog.
    Draw2dDocument document;
    CDrawingSortDialog dialog;
    RecordId paper = 0, partA = 0, partB = 0, own = 0, onA = 0, onB = 0;
};

using Moves = std::pair<bool, bool>;

}  // namespace

TEST_F(DrawingSortDialogTest, DrawingsMoveUpAndDownAndOkAnswersTheNewOrder) {
    // Entry 2 is the last of three, so at first only the way up is open.
    dialog.SetStartEntry(2);
    Show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Drawing Order"));
    EXPECT_EQ(dialog.GetText()->text(), QStringLiteral("Drawings in order:"));
    // The list's object name is its control id written as a decimal number.
    EXPECT_EQ(dialog.findChild<QListWidget*>(QString::number(CDrawingSortDialog::kIdList)),
              dialog.GetList());
    EXPECT_FALSE(dialog.GetHelpButton()->icon().isNull());
    EXPECT_EQ(Texts(), QStringList({"Paper 1", "Part A", "Part B"}));
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Enabled(), Moves(true, false));

    // Part B to the top, where it can only go down, then one place down.
    QTest::mouseClick(dialog.GetUpButton(), Qt::LeftButton);
    EXPECT_EQ(Enabled(), Moves(true, true));
    // The first move gave Paper 1, Part B, Part A. The selection travels with the entry, so a
    // second click on the same button lifts Part B again, to row 0.
    QTest::mouseClick(dialog.GetUpButton(), Qt::LeftButton);
    EXPECT_EQ(Texts(), QStringList({"Part B", "Paper 1", "Part A"}));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Enabled(), Moves(false, true));
    // Back to Paper 1, Part B, Part A, the order OK has to answer below. The clicks and the key in
    // between change only the selection.
    QTest::mouseClick(dialog.GetDownButton(), Qt::LeftButton);
    EXPECT_EQ(Selected(), 1);

    // A click on an entry judges the buttons for it.
    Click(2);
    EXPECT_EQ(Enabled(), Moves(true, false));
    Click(0);
    EXPECT_EQ(Enabled(), Moves(false, true));

    // So does a selection made with the keyboard.
    QTest::keyClick(dialog.GetList(), Qt::Key_Down);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Enabled(), Moves(true, true));

    EXPECT_TRUE(dialog.GetResult().empty());
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetResult(), (std::vector<RecordId>{paper, partB, partA}));
    // The dialog only answers: the caller writes the order.
    EXPECT_EQ(document.GetDrawingOrderList(), (std::vector<RecordId>{paper, partA, partB}));
}

TEST_F(DrawingSortDialogTest, LayoutsOfThePaperInTheOrderTheyAreDrawnTheOwnOneUnderThePaperName) {
    // The mode comes before the start entry, as the entry counts in the list of that mode: 1 is
    // the paper's own layout here, but would be Part A among the drawings.
    ASSERT_EQ(dialog.SetMode(CDrawingSortDialog::kModeLayouts, paper), 1);
    dialog.SetStartEntry(1);
    Show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Layout Order"));
    EXPECT_EQ(dialog.GetText()->text(), QStringLiteral("Layouts on the paper in order:"));
    EXPECT_EQ(Texts(), QStringList({"A on 1", "Paper 1", "B on 1"}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Enabled(), Moves(true, true));

    // OK without a move gives back the order as it stands.
    dialog.accept();
    EXPECT_EQ(dialog.GetResult(), (std::vector<RecordId>{onA, own, onB}));

    // The paper's own layout moves like the others.
    QTest::mouseClick(dialog.GetDownButton(), Qt::LeftButton);
    EXPECT_EQ(Texts(), QStringList({"A on 1", "B on 1", "Paper 1"}));
    EXPECT_EQ(Enabled(), Moves(true, false));
    // A second accept replaces the earlier answer and does not add to it: three ids again, not
    // six.
    dialog.accept();
    EXPECT_EQ(dialog.GetResult(), (std::vector<RecordId>{onA, onB, own}));
}

TEST_F(DrawingSortDialogTest, StartEntriesAndModesThatLeaveNothingToMove) {
    Draw2dDocument single;
    const RecordId singlePaper = single.GetDrawingFeatureByIndex(0)->GetDrawingID();
    // The buttons have no column here because both are expected to be off in every case: either
    // the sole entry is first and last at once, or no entry is selected.
    const struct {
        const char* name;
        Draw2dDocument* document;
        int mode;
        RecordId paperId;
        // With three entries, 3 is one past the last and -1 one before the first. Neither is
        // pulled to the nearest entry; nothing is selected.
        int start;
        QStringList texts;
        int selected;
    } cases[] = {
        {"one drawing", &single, 0, kNoRecord, 0, {"Paper 1"}, 0},
        {"a paper with its own layout only", &single, 1, singlePaper, 0, {"Paper 1"}, 0},
        {"start past the end", &document, 0, kNoRecord, 3, {"Paper 1", "Part A", "Part B"}, -1},
        {"start before the top", &document, 0, kNoRecord, -1, {"Paper 1", "Part A", "Part B"}, -1},
        {"layouts of a part drawing", &document, 1, partA, 0, {}, -1},
        {"layouts of no drawing", &document, 1, 0, 0, {}, -1},
        {"no document", nullptr, 0, kNoRecord, 0, {}, -1},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so no mode, list or selection carries over from the case
        // before.
        CDrawingSortDialog sort;
        sort.SetDocument(c.document);
        // The answer is 1 even for a part drawing, for id 0 and without a document. The mode is
        // accepted and the list simply stays empty.
        ASSERT_EQ(sort.SetMode(c.mode, c.paperId), 1) << c.name;
        sort.SetStartEntry(c.start);
        QStringList texts;
        for (int row = 0; row < sort.GetList()->count(); ++row) {
            texts << sort.GetList()->item(row)->text();
        }
        EXPECT_EQ(texts, c.texts) << c.name;
        const QList<QListWidgetItem*> items = sort.GetList()->selectedItems();
        EXPECT_EQ(items.isEmpty() ? -1 : sort.GetList()->row(items.first()), c.selected) << c.name;
        EXPECT_FALSE(sort.GetUpButton()->isEnabled()) << c.name;
        EXPECT_FALSE(sort.GetDownButton()->isEnabled()) << c.name;
    }
}

TEST_F(DrawingSortDialogTest, OnlyTheTwoModesAreTaken) {
    // Starting from the layouts makes a fall back to the drawings show in the mode and the title.
    // The count could not tell, as this document has three drawings and three layouts on the
    // paper.
    ASSERT_EQ(dialog.SetMode(CDrawingSortDialog::kModeLayouts, paper), 1);
    for (const int mode : {2, -1}) {
        EXPECT_EQ(dialog.SetMode(mode, kNoRecord), 0) << mode;
        EXPECT_EQ(dialog.GetMode(), CDrawingSortDialog::kModeLayouts) << mode;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Layout Order")) << mode;
        EXPECT_EQ(dialog.GetList()->count(), 3) << mode;
    }
    // Cancel answers nothing.
    dialog.reject();
    EXPECT_TRUE(dialog.GetResult().empty());
}
