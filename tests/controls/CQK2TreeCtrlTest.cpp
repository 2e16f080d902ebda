/*
 * Drives a CQK2TreeCtrl with mouse, key and wait steps and checks navigation, check box
 * propagation, label editing, menu requests and the tree's own drag. The base fixture builds and
 * shows a small tree, and derived fixtures add check boxes with a third level, or a window with
 * competing shortcuts. A DropTree stands in for the real tree and records drops and menu requests
 * instead of acting on them. Drag tests go through StartDrag, Move and Release in that order, and
 * read the mark, highlight and cursor between the steps. Item rectangles exist just for laid out,
 * visible items, so the tree is shown before a position is taken.
 */
#include "controls/CQK2TreeCtrl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A tree that accepts drops and records them, as the layer tree will.
class DropTree : public CQK2TreeCtrl {
public:
    // One call of DropItem, its arguments kept as they came. The zone is compared with the tree's
    // drop constants, such as DropAfter.
    struct Drop {
        QTreeWidgetItem* dragged;
        QTreeWidgetItem* target;
        int zone;
    };
    std::vector<Drop> drops;
    // QAbstractItemView::state() is protected, so the subclass has to pass the answer out to the
    // tests.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    std::vector<QPoint> menus;

protected:
    // Keeps the global position and opens no menu, which could otherwise block the test waiting
    // for a choice.
    void contextMenuEvent(QContextMenuEvent* event) override {
        menus.push_back(event->globalPos());
    }

protected:
    // Records the drop without moving any item, so the fixture's layout and pointers still hold
    // for a second drag in the same test.
    void DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, int zone) override {
        drops.push_back({dragged, target, zone});
    }
};

// Drawing
// A
// B   (B1, B2)
// C
class TreeCtrlTest : public ::testing::Test {
protected:
    // The order of the Add calls is the order on screen. B is expanded so that B1 and B2 have
    // rectangles to aim at, and the wait for exposure makes sure the layout is done before a test
    // asks for one.
    void SetUp() override {
        tree = std::make_unique<DropTree>();
        tree->setHeaderHidden(true);
        tree->resize(240, 400);
        root = Add(nullptr, "Drawing");
        // A is a sibling of the Drawing item, not its child: a null parent means the top level,
        // where root is merely the first of four.
        a = Add(nullptr, "A");
        b = Add(nullptr, "B");
        b1 = Add(b, "B1");
        b2 = Add(b, "B2");
        c = Add(nullptr, "C");
        b->setExpanded(true);
        tree->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tree.get()));
    }

    // Appends an item at the end of parent's children, or of the top level when parent is null.
    // The tree owns the result. Qt items are not editable by default, so without the added flag F2
    // would open no editor.
    QTreeWidgetItem* Add(QTreeWidgetItem* parent, const char* text) {
        auto* item =
            parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree.get());
        item->setText(0, QString::fromLatin1(text));
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        return item;
    }

    // Mouse positions and visualItemRect both use the viewport's coordinates, not those of the
    // tree with its frame.
    QWidget* Port() const { return tree->viewport(); }
    QRect Rect(QTreeWidgetItem* item) const { return tree->visualItemRect(item); }
    // A point in the lower part of an item, and one in its top fifth.
    QPoint Lower(QTreeWidgetItem* item) const {
        // QRect::bottom() is the last row inside the rectangle, so this is the last but one: an
        // item at top 40 with height 20 has bottom 59 and gives y 58.
        return {Rect(item).center().x(), Rect(item).bottom() - 1};
    }
    QPoint Top(QTreeWidgetItem* item) const { return {Rect(item).center().x(), Rect(item).top()}; }

    // The mouse is sent to the viewport as events: the tree's drag is its own
    // capture drag, not a platform drag, so these are the events it sees.
    void Send(QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons) {
        // A move carries no button of its own, just the held ones in buttons. Press and release
        // name the left button as the one that changed.
        QMouseEvent event(type, pos, Port()->mapToGlobal(pos),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        // sendEvent delivers at once, so a test can check the tree's state right after the call.
        QApplication::sendEvent(Port(), &event);
    }
    void Press(const QPoint& pos) { Send(QEvent::MouseButtonPress, pos, Qt::LeftButton); }
    void Move(const QPoint& pos) { Send(QEvent::MouseMove, pos, Qt::LeftButton); }
    // Qt's held buttons describe the state after the event, hence none for a release.
    void Release(const QPoint& pos) { Send(QEvent::MouseButtonRelease, pos, Qt::NoButton); }
    // Presses on item and moves far enough to start the drag.
    void StartDrag(QTreeWidgetItem* item) {
        const QPoint start = Rect(item).center();
        Press(start);
        // Two pixels more than the drag distance, so a distance of 10 gives a move of 12. The move
        // is sideways to stay in the item's own row.
        Move(start + QPoint(QApplication::startDragDistance() + 2, 0));
    }

    // Owns the tree, which in turn owns the items below. Those pointers are plain references into
    // it.
    std::unique_ptr<DropTree> tree;
    QTreeWidgetItem* root = nullptr;
    QTreeWidgetItem* a = nullptr;
    QTreeWidgetItem* b = nullptr;
    QTreeWidgetItem* b1 = nullptr;
    QTreeWidgetItem* b2 = nullptr;
    QTreeWidgetItem* c = nullptr;
};

TEST_F(TreeCtrlTest, NavigatesInDepthFirstOrder) {
    std::vector<QTreeWidgetItem*> order;
    for (QTreeWidgetItem* item = root; item != nullptr; item = tree->GetNextItemInOrder(item)) {
        order.push_back(item);
    }
    // B's children come before C, the sibling that follows B: a parent first, then its subtree,
    // then the next sibling. The walk ends with null after the last item.
    EXPECT_EQ(order, (std::vector<QTreeWidgetItem*>{root, a, b, b1, b2, c}));
    EXPECT_EQ(tree->GetSiblingIndex(root), 0);
    EXPECT_EQ(tree->GetSiblingIndex(b2), 1);
    EXPECT_EQ(tree->GetChildAt(b, 1), b2);
    EXPECT_EQ(tree->GetChildAt(b, 2), nullptr);
    // A null parent stands for the top level: Drawing 0, A 1, B 2, C 3. An index past the end, as
    // in the line before, gives null.
    EXPECT_EQ(tree->GetChildAt(nullptr, 3), c);
    EXPECT_EQ(tree->GetChildCount(b), 2);
    EXPECT_EQ(tree->GetChildCount(nullptr), 4);
    EXPECT_EQ(tree->GetLastVisibleItem(), c);
    // Collapsed children are not visible; the last child of an expanded last item is.
    b->setExpanded(false);
    // C gets its child while collapsed, so C itself stays the last visible item until it is
    // expanded.
    auto* c1 = Add(c, "C1");
    EXPECT_EQ(tree->GetLastVisibleItem(), c);
    c->setExpanded(true);
    EXPECT_EQ(tree->GetLastVisibleItem(), c1);
}

// Three levels under the root item, all check boxes shown.
class TreeCtrlCheckTest : public TreeCtrlTest {
protected:
    // The base fixture must come first, since it creates the tree and B2, to which the third level
    // is added. B2 is expanded so that the boxes of B21 and B22 can be clicked.
    void SetUp() override {
        TreeCtrlTest::SetUp();
        tree->SetCheckBoxes(true);
        b21 = Add(b2, "B21");
        b22 = Add(b2, "B22");
        b2->setExpanded(true);
        for (QTreeWidgetItem* item = root; item != nullptr; item = tree->GetNextItemInOrder(item)) {
            // Qt draws a check box for an item that has a check state set, so each one gets an
            // explicit Unchecked.
            item->setCheckState(0, Qt::Unchecked);
        }
    }

    // Clicks the check box of item as the user does.
    void ClickCheck(QTreeWidgetItem* item) {
        // Builds the option a delegate would use and asks the style where the indicator lies, so
        // the click hits the box in whatever style the tests run.
        QStyleOptionViewItem option;
        option.initFrom(tree.get());
        option.rect = Rect(item);
        // The style leaves out the indicator when its feature flag is missing, and the rectangle
        // would then be no use as a target.
        option.features |=
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = item->text(0);
        option.checkState = item->checkState(0);
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                        &option, tree.get());
        QTest::mouseClick(Port(), Qt::LeftButton, {}, box.center());
    }
    // A partly checked state counts as not checked here.
    static bool Checked(QTreeWidgetItem* item) { return item->checkState(0) == Qt::Checked; }

    QTreeWidgetItem* b21 = nullptr;
    QTreeWidgetItem* b22 = nullptr;
};

TEST_F(TreeCtrlCheckTest, CheckBoxClicksCarryToChildrenAndParents) {
    QSignalSpy changed(tree.get(), &CQK2TreeCtrl::CheckChanged);
    // Checking a parent checks every descendant.
    ClickCheck(b);
    ASSERT_TRUE(Checked(b));
    EXPECT_TRUE(Checked(b1) && Checked(b2) && Checked(b21) && Checked(b22));
    // Five items changed state, yet the owner gets one signal, naming the item that was clicked.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QTreeWidgetItem*>(), b);
    EXPECT_FALSE(Checked(a));

    // Unchecking one grandchild unchecks every ancestor, not its siblings.
    ClickCheck(b22);
    EXPECT_FALSE(Checked(b22));
    EXPECT_FALSE(Checked(b2));
    EXPECT_FALSE(Checked(b));
    EXPECT_TRUE(Checked(b21) && Checked(b1));

    // Checking the last unchecked child checks the ancestors whose children are all checked.
    ClickCheck(b22);
    // B21 was still checked, so B2's children are complete again. That completes B as well,
    // because B1 had kept its check.
    EXPECT_TRUE(Checked(b2));
    EXPECT_TRUE(Checked(b));

    // The space key toggles the caret item the same way.
    tree->setCurrentItem(b2);
    tree->setFocus();
    QTest::keyClick(tree.get(), Qt::Key_Space);
    EXPECT_FALSE(Checked(b2));
    EXPECT_FALSE(Checked(b21) || Checked(b22) || Checked(b));
    // Three clicks and one key press, one signal each, however many items were carried along.
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(TreeCtrlCheckTest, PropagationNeedsCheckBoxesAndRelatives) {
    EXPECT_FALSE(tree->SetChildrenCheck(b1, true));  // no children
    EXPECT_FALSE(tree->UpdateParentCheck(b));        // no parent
    tree->SetCheckBoxes(false);
    EXPECT_FALSE(tree->SetChildrenCheck(b, true));
    EXPECT_FALSE(Checked(b1));
    // B1 has a parent and now differs from it, so the refusal in the next line can come just from
    // the check boxes being off.
    b1->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(tree->UpdateParentCheck(b1));
}

// The tree in a window whose Delete and Ctrl+C are shortcuts, as the panels' are.
class TreeCtrlLabelEditTest : public TreeCtrlTest {
protected:
    // The base fixture shows the tree as a window of its own, and it is moved into the main window
    // afterwards. The main window must be active, since Qt runs window shortcuts in the active
    // window alone.
    void SetUp() override {
        window = std::make_unique<QMainWindow>();
        TreeCtrlTest::SetUp();
        tree->setParent(window.get());
        window->setCentralWidget(tree.get());
        deleteAction = new QAction(window.get());
        deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
        copyAction = new QAction(window.get());
        copyAction->setShortcut(QKeySequence::Copy);
        window->addAction(deleteAction);
        window->addAction(copyAction);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        tree->setFocus();
        tree->setCurrentItem(a);
    }
    void TearDown() override {
        // Gives up the fixture's ownership before the window is destroyed. The window deletes its
        // central widget, so keeping the pointer would delete the tree twice.
        tree.release();  // owned by the window
        window.reset();
    }
    // The open editor; a closed one lingers until its deferred deletion.
    QLineEdit* Editor() const {
        // Returns the first visible line edit below the tree, or null when none is open. Look it
        // up again for each edit instead of keeping the pointer.
        for (QLineEdit* edit : tree->findChildren<QLineEdit*>()) {
            if (edit->isVisible()) {
                return edit;
            }
        }
        return nullptr;
    }

    std::unique_ptr<QMainWindow> window;
    QAction* deleteAction = nullptr;
    QAction* copyAction = nullptr;
};

TEST_F(TreeCtrlLabelEditTest, F2EditsTheLabelEnterCommitsEscCancels) {
    QTest::keyClick(tree.get(), Qt::Key_F2);
    ASSERT_TRUE(tree->Editing());
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    // Selects the old label first so that typing replaces it, whatever the editor selected on
    // opening.
    editor->selectAll();
    QTest::keyClicks(editor, "Walls");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits on a queued call
    EXPECT_EQ(a->text(0), QStringLiteral("Walls"));
    EXPECT_FALSE(tree->Editing());

    QTest::keyClick(tree.get(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), "xyz");
    QTest::keyClick(Editor(), Qt::Key_Escape);
    QApplication::processEvents();
    // The typed xyz is discarded and the label committed by the first edit remains.
    EXPECT_EQ(a->text(0), QStringLiteral("Walls"));
    EXPECT_FALSE(tree->Editing());

    // An item whose label may not change is not edited.
    a->setFlags(a->flags() & ~Qt::ItemIsEditable);
    QTest::keyClick(tree.get(), Qt::Key_F2);
    EXPECT_FALSE(tree->Editing());
}

TEST_F(TreeCtrlLabelEditTest, EditorKeysDoNotRunTheWindowsShortcuts) {
    // The spies count how often the window's actions run, which shows whether a key went to the
    // editor or to the shortcut.
    QSignalSpy deletes(deleteAction, &QAction::triggered);
    QSignalSpy copies(copyAction, &QAction::triggered);
    // Outside an edit the shortcut runs.
    QTest::keyClick(tree.get(), Qt::Key_Delete);
    EXPECT_EQ(deletes.count(), 1);

    QTest::keyClick(tree.get(), Qt::Key_F2);
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Layer"));
    // Selects the first two characters of Layer. Ctrl+C then copies La, and Delete leaves yer.
    editor->setSelection(0, 2);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("La"));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), QStringLiteral("yer"));
    // Still the one run from before the edit: Qt offers a key to the focused widget ahead of
    // shortcuts, and the editor took both keys.
    EXPECT_EQ(deletes.count(), 1);
    EXPECT_EQ(copies.count(), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits on a queued call
    EXPECT_EQ(a->text(0), QStringLiteral("yer"));
}

TEST_F(TreeCtrlTest, RightClickAsksForTheMenuAndKeepsTheSelection) {
    tree->setCurrentItem(a);
    const QPoint at = Rect(c).center();
    // Through the window, where the platform turns a right press into a menu request.
    QTest::mouseClick(tree->windowHandle(), Qt::RightButton, {}, Port()->mapTo(tree.get(), at));
    // The click was on C, but A stays current, so a menu handler cannot take the current item for
    // the one under the mouse.
    EXPECT_EQ(tree->currentItem(), a);
    ASSERT_EQ(tree->menus.size(), 1u);
    EXPECT_EQ(tree->menus[0], Port()->mapToGlobal(at));
}

TEST_F(TreeCtrlTest, TheFirstRootItemIsNotDragged) {
    StartDrag(root);
    EXPECT_FALSE(tree->IsDragging());
    // BeginDrag takes a viewport position and answers false where no item lies.
    EXPECT_FALSE(tree->BeginDrag(QPoint(5, Rect(c).bottom() + 40)));  // off the items
    StartDrag(a);
    EXPECT_TRUE(tree->IsDragging());
    EXPECT_EQ(tree->GetDraggedItem(), a);
    // Starting a drag also makes the dragged item current.
    EXPECT_EQ(tree->currentItem(), a);
    EXPECT_FALSE(tree->BeginDrag(Rect(c).center()));  // one at a time
    Release(Rect(a).center());
    EXPECT_FALSE(tree->IsDragging());
}

TEST_F(TreeCtrlTest, DragShowsTheDropZones) {
    StartDrag(b);
    // One mouse position during the drag of B and what the tree should show there. A row that
    // allows a drop has either a highlight or a mark, and a refused one has neither. The after
    // field counts just when there is a mark.
    struct Case {
        const char* name;
        QPoint pos;
        QTreeWidgetItem* highlight;
        QTreeWidgetItem* mark;
        bool after;
        bool drop;
    };
    const QPoint belowAll(Rect(c).center().x(), Rect(c).bottom() + 30);
    // B lies between A and C, so the gaps on either side of it would leave it in place and are
    // refused. The rows share one drag, so a refused row after a marked one also shows that the
    // old mark is cleared.
    const Case cases[] = {
        {"after C", Lower(c), nullptr, c, true, true},
        {"before C, right after B", Top(c), nullptr, nullptr, false, false},
        {"after A, right before B", Lower(a), nullptr, nullptr, false, false},
        {"before A", Top(a), nullptr, a, false, true},
        {"onto the dragged item", Lower(b), nullptr, nullptr, false, false},
        {"onto a descendant", Lower(b2), nullptr, nullptr, false, false},
        {"below the last item", belowAll, nullptr, c, true, true},
        {"top of the first root item", Top(root), root, nullptr, false, true},
        {"lower part of the first root item", Lower(root), nullptr, root, true, true},
    };
    for (const Case& test : cases) {
        Move(test.pos);
        EXPECT_EQ(tree->GetDropHighlightItem(), test.highlight) << test.name;
        EXPECT_EQ(tree->GetInsertMarkItem(), test.mark) << test.name;
        if (test.mark != nullptr) {
            EXPECT_EQ(tree->IsInsertMarkAfter(), test.after) << test.name;
        }
        const QCursor& expected = test.drop ? tree->GetDropCursor() : tree->GetRefuseCursor();
        EXPECT_EQ(Port()->cursor().shape(), expected.shape()) << test.name;
    }
}

TEST_F(TreeCtrlTest, InsertMarkIsPaintedAtTheGap) {
    StartDrag(a);
    Move(Lower(c));
    ASSERT_EQ(tree->GetInsertMarkItem(), c);
    const QImage image = Port()->grab().toImage();
    const QColor mark = tree->palette().color(QPalette::Text);
    // A column near the right edge, where the mark still reaches but no label does.
    const int x = Port()->width() - 4;  // right of any text
    // The grabbed image is in device pixels while the rectangles are in logical ones. At a ratio
    // of 2 the point (100, 59) is pixel (200, 118).
    EXPECT_EQ(
        image.pixelColor(x * image.devicePixelRatio(), Rect(c).bottom() * image.devicePixelRatio()),
        mark);
    // Off the gap it is the background.
    EXPECT_NE(image.pixelColor(x * image.devicePixelRatio(),
                               Rect(c).center().y() * image.devicePixelRatio()),
              mark);
    // The same pixel is read again after the cancel, to show that the mark is erased as well as
    // forgotten.
    tree->CancelDrag();
    const QImage after = Port()->grab().toImage();
    EXPECT_NE(
        after.pixelColor(x * after.devicePixelRatio(), Rect(c).bottom() * after.devicePixelRatio()),
        mark);
}

TEST_F(TreeCtrlTest, ReleaseDropsWhereTheMarkWas) {
    StartDrag(a);
    Move(Lower(c));
    Release(Lower(c));
    // The drag state is cleared by the release, while the recorder keeps what was passed to
    // DropItem.
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ(tree->GetInsertMarkItem(), nullptr);
    EXPECT_EQ(tree->GetDraggedItem(), nullptr);
    ASSERT_EQ(tree->drops.size(), 1u);
    EXPECT_EQ(tree->drops[0].dragged, a);
    EXPECT_EQ(tree->drops[0].target, c);
    EXPECT_EQ(tree->drops[0].zone, CQK2TreeCtrl::DropAfter);

    // A release over a refused place drops nothing.
    StartDrag(b);
    // B1 is a child of the dragged B, so the place is refused and the count stays at one.
    Move(Lower(b1));
    Release(Lower(b1));
    EXPECT_EQ(tree->drops.size(), 1u);
}

TEST_F(TreeCtrlTest, EscCancelsTheDrag) {
    // With no drag running there is nothing to cancel, and the call says so.
    EXPECT_FALSE(tree->CancelDrag());
    tree->setFocus();
    StartDrag(a);
    Move(Lower(c));
    QTest::keyClick(tree.get(), Qt::Key_Escape);
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ(tree->GetInsertMarkItem(), nullptr);
    // The button is still down after Esc. The later move and release must neither resume the drag
    // nor drop anything.
    Move(Lower(b));
    Release(Lower(b));
    EXPECT_TRUE(tree->drops.empty());
}

TEST_F(TreeCtrlTest, HeldDragExpandsTheItemUnderTheCursor) {
    b->setExpanded(false);
    StartDrag(a);
    Move(Lower(b));
    // The two waits bracket the delay: still collapsed after 1000 ms, expanded by about 2400 ms.
    QTest::qWait(1000);
    EXPECT_FALSE(b->isExpanded());  // not before the step
    QTest::qWait(1400);
    EXPECT_TRUE(b->isExpanded());
    tree->CancelDrag();
}

TEST_F(TreeCtrlTest, HeldDragNearTheEdgesScrollsOneItemAStep) {
    // Enough rows to overflow the 200 pixel height, so that the scroll bar has a range to move in.
    for (int i = 0; i < 60; ++i) {
        Add(nullptr, "More");
    }
    tree->resize(240, 200);
    QApplication::processEvents();
    QScrollBar* bar = tree->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int rowHeight = Rect(root).height();
    StartDrag(a);
    // Half a row above the lower edge, inside the zone that scrolls. The position is held there,
    // since the steps come from time and not from further moves.
    Move(QPoint(20, Port()->height() - rowHeight / 2));
    const int start = bar->value();
    // Long enough for one step and too short for two, which the upper bound below depends on.
    QTest::qWait(2300);
    const int down = bar->value();
    EXPECT_GT(down, start);
    // One item a step: the tree scrolls by items.
    EXPECT_LE(down - start,
              tree->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : rowHeight);

    // The same drag held half a row below the upper edge scrolls back.
    Move(QPoint(20, rowHeight / 2));
    QTest::qWait(2300);
    EXPECT_LT(bar->value(), down);
    tree->CancelDrag();
}

}  // namespace
