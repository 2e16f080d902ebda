/*
 * Checks that the layer panel's tree, buttons, menu and mouse handling stay in agreement with the
 * document they act on. The fixture builds a small nested layer set, sends the document's
 * notifications into the panel, and hands the panel its document only after the set is complete
 * and the undo history is empty. Tests then act from either side, by changing the document or by
 * driving the widget, and look at both. The central check compares the live tree, row by row, with
 * a second tree filled from scratch. Undo counts are part of many checks, so a test that makes
 * preparatory changes clears the history before it counts steps.
 */
#include "panels/CLayerBar.h"

#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "panels/CLayerCommandTreeCtrl.h"
#include "panels/CLayerToolBar.h"
#include "platform/MessageBox.h"
#include "properties/LayerFeatureProperty.h"
#include "tests/panels/PanelTestSupport.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

// What one row shows, in depth-first order.
struct Row {
    RecordId id;
    QString text;
    int image;
    int overlay;
    bool bold;
    // True as soon as the item has a foreground set; the colour itself is not compared.
    bool grey;
    int depth;
    bool operator==(const Row&) const = default;
};

// Flattens the tree into a list that still fixes its shape: order and depth together tell nesting
// apart, so two snapshots are equal only if rows sit in the same places. An item without a layer
// gets id 0. Selection and expansion are not recorded, so tests that care about them must ask the
// tree directly.
std::vector<Row> Snapshot(const CLayerTreeCtrl& tree) {
    std::vector<Row> rows;
    paneltest::ForEachItem(tree, [&](QTreeWidgetItem* item, int depth) {
        const LayerFeature* layer = tree.GetItemLayer(item);
        rows.push_back({layer != nullptr ? layer->GetLayerID() : 0, item->text(0),
                        tree.GetItemImage(item), tree.GetItemOverlay(item), item->font(0).bold(),
                        item->data(0, Qt::ForegroundRole).isValid(), depth});
    });
    return rows;
}

// Lets a failed comparison of snapshots print readable rows; bold and grey appear only when set.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.id << " " << row.text.toStdString() << " img" << row.image << " ov"
               << row.overlay << (row.bold ? " bold" : "") << (row.grey ? " grey" : "") << " d"
               << row.depth << "}";
}

// L1 (current), G { A, B, H { C } }, L2
class LayerBarTest : public EnglishLanguageSuite {
protected:
    // The history is cleared after the layers and the current layer are set, so that in a test
    // CanUndo() speaks only of what the test itself did. The bar receives its document last,
    // through the same notification path that later changes take, and must be exposed on screen
    // before item positions can be used for mouse input.
    void SetUp() override {
        doc.SetNotifyFunction(&LayerBarTest::Forward, this);
        l1 = doc.AddLayer(QStringLiteral("L1"));
        g = doc.AddLayerGroup(QStringLiteral("G"));
        a = doc.AddLayer(QStringLiteral("A"), g);
        b = doc.AddLayer(QStringLiteral("B"), g);
        h = doc.AddLayerGroup(QStringLiteral("H"), g);
        c = doc.AddLayer(QStringLiteral("C"), h);
        l2 = doc.AddLayer(QStringLiteral("L2"));
        doc.SetCurrentLayerID(l1);
        doc.ClearUndoRedoHistory();
        bar.resize(280, 520);
        UpdatedDocumentInfo info(&doc);
        bar.OnDocumentNotify(&info);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        tree = bar.GetTree();
    }

    // Static because the document takes a plain function with a context pointer; the context is
    // the fixture passed in SetUp.
    static int Forward(NotifyInfoBase* info, void* context) {
        static_cast<LayerBarTest*>(context)->bar.OnDocumentNotify(info);
        return 1;
    }

    // The tree must show what a tree filled afresh from the document shows.
    void ExpectInStep() const {
        // The const_cast is needed because SetDocument takes a non-const pointer while this check
        // is const; the second tree is only filled and read, then dropped at the end of the call.
        CLayerTreeCtrl fresh;
        fresh.SetDocument(const_cast<Draw2dDocument*>(&doc));
        EXPECT_EQ(Snapshot(*tree), Snapshot(fresh));
    }

    QTreeWidgetItem* Item(RecordId id) const { return tree->FindLayerItem(id); }
    QWidget* Port() const { return tree->viewport(); }
    // Item rectangles are in viewport coordinates, which is why clicks are sent to Port() and not
    // to the tree widget itself.
    QPoint Centre(RecordId id) const { return tree->visualItemRect(Item(id)).center(); }
    void Select(RecordId id) { tree->setCurrentItem(Item(id)); }
    void ClickIcon(RecordId id) {
        QTest::mouseClick(Port(), Qt::LeftButton, {}, tree->GetItemIconRect(Item(id)).center());
    }
    void ClickButton(unsigned id) { paneltest::ClickButton(*bar.GetToolBar(), id); }
    // Refreshes the buttons first, so the answer reflects the present selection and not the one at
    // the last refresh.
    bool Enabled(unsigned id) {
        bar.GetToolBar()->UpdateButtons();
        return bar.GetToolBar()->GetButton(id)->isEnabled();
    }
    void Send(QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons) {
        paneltest::SendMouse(*tree, type, pos, buttons);
    }
    void Drag(RecordId id, const QPoint& to) { paneltest::DragItem(*tree, Item(id), to); }
    // A point in the upper or lower part of a row (fraction of its height).
    QPoint At(RecordId id, double fraction) const {
        return paneltest::RowPoint(*tree, Item(id), fraction);
    }
    // Lists the direct children in table order, without descending into groups; -1 asks for the
    // top level. It reads the document and not the tree, so it shows whether a drag really changed
    // the data.
    std::vector<RecordId> Children(RecordId parent) const {
        std::vector<RecordId> ids;
        const LayerFeatureTable* table = doc.GetLayerTable();
        for (int i = 0; i < table->GetChildLayerFeatureCount(parent); ++i) {
            ids.push_back(table->GetChildLayerID(parent, i));
        }
        return ids;
    }
    // Puts one line on a layer, so that deleting the layer has something to ask about. The
    // returned id lets a test look the line up again after undo.
    RecordId AddLine(RecordId layer) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        line.SetLayerID(layer);
        return doc.AddFeature(&line);
    }

    // Declared before the bar, so the bar is destroyed first and the document outlives the panel
    // showing it.
    Draw2dDocument doc;
    CLayerBar bar;
    // Borrowed from the bar, which supplies it; valid only once SetUp has run.
    CLayerCommandTreeCtrl* tree = nullptr;
    RecordId l1 = 0, g = 0, a = 0, b = 0, h = 0, c = 0, l2 = 0;
};

TEST_F(LayerBarTest, FillsTheTreeWithTheRootGroupAndMarksTheCurrentLayer) {
    const std::vector<Row> rows = Snapshot(*tree);
    // Eight rows are the root plus seven records, in the order root, L1, G, A, B, H, C, L2. C is
    // therefore row 6, at depth 3 below root, G and H.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], (Row{-1, QStringLiteral("All Layers"), 0, 0, true, false, 0}));
    EXPECT_EQ(rows[1], (Row{l1, QStringLiteral("L1"), 2, 2, true, false, 1}));
    EXPECT_EQ(rows[2], (Row{g, QStringLiteral("G"), 0, 0, false, false, 1}));
    EXPECT_EQ(rows[6].id, c);
    EXPECT_EQ(rows[6].depth, 3);
    // L2 has the same state as L1 but is not current, so image, overlay and boldness are what set
    // the two rows apart.
    EXPECT_EQ(rows[7], (Row{l2, QStringLiteral("L2"), 3, 0, false, false, 1}));
    // A fresh tree is fully expanded, and the current layer is selected.
    EXPECT_TRUE(Item(h)->isExpanded());
    EXPECT_EQ(tree->currentItem(), Item(l1));
    // The root group on top cannot be collapsed.
    tree->collapseItem(tree->topLevelItem(0));
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    tree->collapseItem(Item(h));
    EXPECT_FALSE(Item(h)->isExpanded());
}

// Every kind of layer record keeps the tree as a fresh fill would show it,
// and so do undo and redo of each change.
TEST_F(LayerBarTest, FollowsEveryLayerRecordAndItsUndo) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The closures read the fixture's ids when they run, so each case depends on the one before it
    // having been undone: B, for instance, is removed in the second case and must be back for the
    // rest.
    const std::vector<Case> cases = {
        {"add", [&] { doc.AddLayer(QStringLiteral("New"), h); }},
        {"remove", [&] { doc.DeleteLayer(b); }},
        {"move to", [&] { doc.MoveInLayer(l2, g, 1); }},
        {"move into", [&] { doc.MoveInLayer(l1, h); }},
        {"move after", [&] { doc.MoveAfterLayer(a, c); }},
        {"move before", [&] { doc.MoveBeforeLayer(h, a); }},
        {"current", [&] { doc.SetCurrentLayerID(c); }},
        {"name", [&] { doc.SetLayerName(a, QStringLiteral("Walls")); }},
        {"group name", [&] { doc.SetLayerName(h, QStringLiteral("Hatches")); }},
        {"state", [&] { doc.SetLayerState(l2, 1); }},
        {"not displayed", [&] { doc.SetLayerState(a, 2); }},
        {"printable", [&] { doc.SetLayerPrintable(a, 0); }},
        {"colour", [&] { doc.SetLayerColorNo(a, 3); }},
        {"line type", [&] { doc.SetLayerLineTypeNo(a, 2); }},
        {"line width", [&] { doc.SetLayerLineWidthNo(a, 2); }},
        {"hide", [&] { doc.SetLayerHide(l2, 1); }},
        // A change over a group sets the groups' own records too.
        {"group state", [&] { doc.SetLayerState(g, 1); }},
        {"group hide", [&] { doc.SetLayerHide(g, 1); }},
    };
    // Each change has to be a single undo step. The sequence is change, undo, redo, undo, with the
    // tree compared after the first three; the last undo returns the document to its starting
    // layout for the next case.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.change();
        ExpectInStep();
        ASSERT_TRUE(doc.Undo());
        ExpectInStep();
        ASSERT_TRUE(doc.Redo());
        ExpectInStep();
        ASSERT_TRUE(doc.Undo());
    }
}

TEST_F(LayerBarTest, MoveRecordsPlaceTheItemWhereTheTableHasIt) {
    // G holds A, B, H; placing L2 at position 1 gives A, L2, B, H. The moved item also becomes the
    // tree's current item, although L1 was selected before.
    doc.MoveInLayer(l2, g, 1);
    EXPECT_EQ(Item(l2)->parent(), Item(g));
    EXPECT_EQ(Item(g)->indexOfChild(Item(l2)), 1);
    EXPECT_EQ(tree->currentItem(), Item(l2));
    // Within one group: the last of four children to position 1.
    doc.MoveInLayer(h, g, 1);
    // Read from the tree items and not from the table, since the position of the widget rows is
    // what is being tested.
    std::vector<QString> texts;
    for (int i = 0; i < Item(g)->childCount(); ++i) {
        texts.push_back(Item(g)->child(i)->text(0));
    }
    EXPECT_EQ(texts, (std::vector<QString>{"A", "H", "L2", "B"}));
    // The moved group keeps its children, and they are found again.
    EXPECT_EQ(Item(c)->parent(), Item(h));
}

TEST_F(LayerBarTest, NewLayerAndGroupAreOneUndoStepEachAndAreNamedInPlace) {
    // A is a layer and cannot hold others, so the new layer is expected beside it, in its parent
    // G.
    Select(a);
    ClickButton(CLayerCommandTreeCtrl::kIdNewLayer);
    const RecordId added = doc.GetCurrentLayerID();
    // The new layer is found through the document's current id. If nothing had been added, that id
    // would still be L1 and the checks below would examine the wrong layer.
    ASSERT_NE(added, l1);
    EXPECT_EQ(doc.GetLayerTable()->GetParentLayerID(added), g);
    EXPECT_EQ(tree->currentItem(), Item(added));
    // The button leaves an in-place editor with the focus; the cast gives null if some other
    // widget has it.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Doors"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits on a queued call
    EXPECT_EQ(doc.GetLayerTable()->GetLayerName(added), QStringLiteral("Doors"));
    EXPECT_EQ(Item(added)->text(0), QStringLiteral("Doors"));
    ExpectInStep();
    // Rename, then the addition: two steps.
    ASSERT_TRUE(doc.Undo());
    EXPECT_NE(doc.GetLayerTable()->GetLayerName(added), QStringLiteral("Doors"));
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.GetLayerTable()->IsExistLayerID(added));
    // Undoing the addition also gives back the previous current layer, so the two changes share
    // one step.
    EXPECT_EQ(doc.GetCurrentLayerID(), l1);
    ExpectInStep();

    // A group goes into the selected group and does not become current.
    Select(h);
    ClickButton(CLayerCommandTreeCtrl::kIdNewGroup);
    // Escape closes the name editor without a rename, so the single undo below is enough to take
    // the group away again: the group count goes from 2 to 3 and back to 2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(doc.GetLayerTable()->GetLayerGroupCount(), 3);
    EXPECT_EQ(doc.GetCurrentLayerID(), l1);
    ExpectInStep();
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetLayerTable()->GetLayerGroupCount(), 2);
}

TEST_F(LayerBarTest, RenameInPlaceShowsWhatTheDocumentStored) {
    Select(a);
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // An empty name is refused: the old one stays in view.
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits on a queued call
    EXPECT_EQ(Item(a)->text(0), QStringLiteral("A"));
    // A refused name must leave no undo step behind, not even one that changes nothing.
    EXPECT_FALSE(doc.CanUndo());
    QTest::keyClick(tree, Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Walls"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits on a queued call
    EXPECT_EQ(doc.GetLayerTable()->GetLayerName(a), QStringLiteral("Walls"));
    EXPECT_EQ(Item(a)->text(0), QStringLiteral("Walls"));
    // The root item is not renamed.
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    // A click on the name of the selected layer renames it too.
    Select(b);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, Centre(b));
    // A click on a name may still turn into a double click, so the editor can open only after a
    // delay; the wait outlasts it.
    QTest::qWait(QApplication::doubleClickInterval() * 2);
    EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

TEST_F(LayerBarTest, DraggingALayerIntoAGroupMovesItThere) {
    // A drop onto a group puts the layer behind the group's existing children, so H goes from C to
    // C, L2.
    Drag(l2, At(h, 0.6));
    EXPECT_EQ(Children(h), (std::vector<RecordId>{c, l2}));
    ExpectInStep();
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Children(-1), (std::vector<RecordId>{l1, g, l2}));
    ExpectInStep();
    // Before and after a layer, by the half of its row.
    Drag(l1, At(b, 0.8));
    EXPECT_EQ(Children(g), (std::vector<RecordId>{a, b, l1, h}));
    Drag(l2, At(a, 0.2));
    EXPECT_EQ(Children(g), (std::vector<RecordId>{l2, a, b, l1, h}));
}

TEST_F(LayerBarTest, DropZonesRefusePlacesThatMoveNothing) {
    struct Case {
        const char* name;
        RecordId dragged;
        RecordId target;
        // Where the pointer is in the target's row, as a fraction of the row height from its top.
        double at;
        int zone;
    };
    using Tree = CQK2TreeCtrl;
    // The zone depends on the kind of target, the height in its row and the dragged item. A stands
    // directly above B, so dropping A before B, or B after A, would leave the order as it is, and
    // both are refused. A group cannot go into itself or beside a layer it contains.
    const std::vector<Case> cases = {
        {"onto a group", l2, h, 0.6, Tree::DropOnto},
        {"top of a group", l2, h, 0.1, Tree::DropBefore},
        {"root takes no before", a, -1, 0.1, Tree::DropOnto},
        {"upper half of a layer", l1, a, 0.3, Tree::DropBefore},
        {"lower half of a layer", l1, a, 0.7, Tree::DropAfter},
        {"upper half of the layer right below", a, b, 0.3, Tree::DropRefused},
        {"lower half of the layer right above", b, a, 0.7, Tree::DropRefused},
        {"into its own parent", a, g, 0.6, Tree::DropRefused},
        {"a group onto its own layer", g, c, 0.5, Tree::DropRefused},
        {"a group onto itself", g, g, 0.6, Tree::DropRefused},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QPoint start = Centre(test.dragged);
        Send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Moves just past the distance at which Qt counts a press as a drag. The move is sideways,
        // so the pointer stays at the height of the dragged row.
        Send(QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 2, 0),
             Qt::LeftButton);
        ASSERT_TRUE(tree->IsDragging());
        int zone = -1;
        // Must be asked while a drag is under way, because the same target can be allowed or
        // refused depending on what is dragged. The item under the pointer is returned even when
        // the zone is refused.
        QTreeWidgetItem* target = tree->HitTestDrop(At(test.target, test.at), zone);
        EXPECT_EQ(target, Item(test.target));
        EXPECT_EQ(zone, test.zone);
        // Cancelled before the button is released, so that the release drops nothing and the next
        // case finds the layers in their original order.
        tree->CancelDrag();
        Send(QEvent::MouseButtonRelease, start, Qt::NoButton);
    }
    // A refused drop changes nothing.
    Drag(g, At(c, 0.5));
    EXPECT_EQ(Children(-1), (std::vector<RecordId>{l1, g, l2}));
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(LayerBarTest, DeleteRefusesTheCurrentLayerAndAsksForLayersWithFeatures) {
    // The Delete key in the tree is the tree's, not the window's shortcut.
    QAction windowDelete(&bar);
    windowDelete.setShortcut(QKeySequence(Qt::Key_Delete));
    bar.addAction(&windowDelete);
    QSignalSpy windowDeletes(&windowDelete, &QAction::triggered);
    bar.activateWindow();
    // Qt delivers window shortcuts only in the active window, so without this the count of zero
    // further down would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    tree->setFocus();
    // It runs the same guard as the button: the current layer and the group
    // holding it stay.
    doc.SetCurrentLayerID(c);
    doc.ClearUndoRedoHistory();
    // C is current, H holds it directly and G holds it through H, so the guard has to look through
    // nested groups.
    for (const RecordId id : {c, h, g}) {
        Select(id);
        EXPECT_FALSE(Enabled(CLayerCommandTreeCtrl::kIdDelete));
        QTest::keyClick(tree, Qt::Key_Delete);
        QApplication::processEvents();
        EXPECT_TRUE(doc.GetLayerTable()->IsExistLayerID(id));
    }
    EXPECT_FALSE(doc.CanUndo());

    // An empty layer goes without a question.
    platform::MessageBoxRecorder boxes(platform::kIdNo);
    Select(a);
    QTest::keyClick(tree, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_FALSE(doc.GetLayerTable()->IsExistLayerID(a));
    EXPECT_TRUE(boxes.boxes.isEmpty());
    ExpectInStep();
    // By now Delete has been pressed four times, three refused and one carried out; a refused key
    // must not fall through to the window either.
    EXPECT_EQ(windowDeletes.count(), 0);

    // A layer with features: No keeps it, Yes deletes it with its features.
    const RecordId line = AddLine(l2);
    Select(l2);
    ClickButton(CLayerCommandTreeCtrl::kIdDelete);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("\"L2\"")));
    EXPECT_TRUE(doc.GetLayerTable()->IsExistLayerID(l2));
    boxes.answer = platform::kIdYes;
    ClickButton(CLayerCommandTreeCtrl::kIdDelete);
    EXPECT_FALSE(doc.GetLayerTable()->IsExistLayerID(l2));
    EXPECT_EQ(Item(l2), nullptr);
    // One undo brings back the layer and the line on it, so both were deleted in the same step.
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.GetLayerTable()->IsExistLayerID(l2));
    EXPECT_NE(doc.GetFeature(line), nullptr);
    ExpectInStep();
}

TEST_F(LayerBarTest, IconClicksCycleTheStateAndShowHiddenLayers) {
    // Each click moves the state one on: 0, 1, 2 and back to 0. The waits between clicks keep Qt
    // from joining two of them into a double click, which has a different effect.
    ClickIcon(l2);
    EXPECT_EQ(doc.GetLayerTable()->GetLayerState(l2), 1);
    EXPECT_EQ(tree->GetItemOverlay(Item(l2)), CLayerTreeCtrl::kOverlayDisplayOnly);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ClickIcon(l2);
    EXPECT_EQ(doc.GetLayerTable()->GetLayerState(l2), 2);
    EXPECT_EQ(tree->GetItemImage(Item(l2)), CLayerTreeCtrl::kImageHiddenLayer);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ClickIcon(l2);
    EXPECT_EQ(doc.GetLayerTable()->GetLayerState(l2), 0);
    // A hidden layer is shown first; the current layer does not change.
    doc.SetLayerHide(l2, 1);
    EXPECT_TRUE(Item(l2)->data(0, Qt::ForegroundRole).isValid());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ClickIcon(l2);
    EXPECT_FALSE(doc.GetLayerTable()->IsLayerHide(l2));
    // The click is used up by showing the layer: the state is still 0 and has not moved on to 1.
    EXPECT_EQ(doc.GetLayerTable()->GetLayerState(l2), 0);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // L1 is the current layer, so its icon does not cycle.
    ClickIcon(l1);
    EXPECT_EQ(doc.GetLayerTable()->GetLayerState(l1), 0);
    // A click on the picture of the selected item does not rename it.
    QTest::qWait(QApplication::doubleClickInterval() * 2);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    // A double click on a name makes the layer current, and does not rename
    // it even when it was selected.
    Select(b);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The first click, on a selected name, could start a rename; the double click that follows has
    // to call it off. The wait after it gives a delayed editor time to appear if it was not.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, Centre(b));
    QTest::mouseDClick(Port(), Qt::LeftButton, {}, Centre(b));
    QTest::qWait(QApplication::doubleClickInterval() * 2);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    EXPECT_EQ(doc.GetCurrentLayerID(), b);
    EXPECT_TRUE(Item(b)->font(0).bold());
    EXPECT_FALSE(Item(l1)->font(0).bold());
}

TEST_F(LayerBarTest, AGroupsIconCyclesItsLayersLikeALayersIconAndShowsAHiddenGroupFirst) {
    // Collects the states of all three layers below G, including C, which is one group deeper in
    // H.
    const auto states = [&] {
        std::vector<int> values;
        for (const RecordId id : {a, b, c}) {
            values.push_back(doc.GetLayerTable()->GetLayerState(id));
        }
        return values;
    };
    // The wait is part of the click, so that repeated clicks on the same icon stay single clicks.
    const auto click = [&] {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ClickIcon(g);
    };
    for (const int expected : {1, 2, 0}) {
        click();
        EXPECT_EQ(states(), std::vector<int>(3, expected));
        ExpectInStep();
    }
    EXPECT_EQ(tree->GetItemOverlay(Item(g)), CLayerTreeCtrl::kOverlayNone);
    // Takes the group from state 0 to 1, a value that can be told apart from the default when the
    // hidden group is shown again below.
    click();
    EXPECT_EQ(tree->GetItemOverlay(Item(g)), CLayerTreeCtrl::kOverlayDisplayOnly);

    // A hidden group is shown by the next click; its state stays.
    tree->setCurrentItem(Item(g));
    ASSERT_TRUE(tree->OnLayerCommand(CLayerCommandTreeCtrl::kIdHide));
    ASSERT_TRUE(doc.GetLayerTable()->IsLayerHide(a));
    EXPECT_TRUE(Item(g)->data(0, Qt::ForegroundRole).isValid()) << "the group's row greys";
    click();
    for (const RecordId id : {a, b, c}) {
        EXPECT_FALSE(doc.GetLayerTable()->IsLayerHide(id));
    }
    EXPECT_EQ(states(), std::vector<int>(3, 1));
    ExpectInStep();
}

TEST_F(LayerBarTest, TheCurrentLayerStaysShownWhateverIsDoneToItsGroupOrToAllOthers) {
    ASSERT_EQ(doc.SetCurrentLayerID(b), 1);
    doc.ClearUndoRedoHistory();
    QSignalSpy kept(tree, &CLayerCommandTreeCtrl::CurrentLayerKept);
    const LayerFeatureTable* table = nullptr;
    // Fetches the table anew and also stores it in the variable, so layers() has to be called
    // before table is used in each group of checks. In a condition, the left-to-right order of &&
    // takes care of that.
    const auto layers = [&] { return table = doc.GetLayerTable(); };
    struct Case {
        const char* name;
        RecordId target;
        unsigned command;  // 0: a click on the target's icon
    };
    // B is reached in three ways: through its group, as one of the other layers of L2, and
    // directly.
    const Case cases[] = {
        {"hide the group", g, CLayerCommandTreeCtrl::kIdHide},
        {"group not displayed", g, CLayerCommandTreeCtrl::kIdStateNotDisplayed},
        {"others not displayed", l2, CLayerCommandTreeCtrl::kIdOthersNotDisplayed},
        {"others hidden", l2, CLayerCommandTreeCtrl::kIdOthersHide},
        {"itself not displayed", b, CLayerCommandTreeCtrl::kIdStateNotDisplayed},
        {"itself hidden", b, CLayerCommandTreeCtrl::kIdHide},
        {"its icon", b, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        kept.clear();
        Select(test.target);
        if (test.command != 0) {
            ASSERT_TRUE(tree->OnLayerCommand(test.command));
        } else {
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            ClickIcon(test.target);
        }
        EXPECT_FALSE(layers()->IsLayerHide(b));
        EXPECT_EQ(table->GetLayerState(b), 0);
        // Exactly one signal for each command, however many layers the command covers.
        EXPECT_EQ(kept.count(), 1) << "the user is told why";
        ExpectInStep();
        // Loops instead of undoing once, since a command aimed only at the current layer may have
        // recorded nothing, while one on a group has.
        while (doc.CanUndo()) {
            ASSERT_TRUE(doc.Undo());
        }
    }
    // The others changed around it, in one step.
    Select(g);
    tree->OnLayerCommand(CLayerCommandTreeCtrl::kIdHide);
    EXPECT_TRUE(layers()->IsLayerHide(a) && table->IsLayerHide(c));
    EXPECT_FALSE(Item(g)->data(0, Qt::ForegroundRole).isValid())
        << "the group holds a shown layer: its row does not grey";
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(layers()->IsLayerHide(a));
    // The group's icon cycles its other layers to "not displayed" around it.
    for (int i = 0; i < 2; ++i) {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ClickIcon(g);
    }
    EXPECT_EQ(layers()->GetLayerState(a), 2);
    EXPECT_EQ(table->GetLayerState(b), 1);
}

TEST_F(LayerBarTest, HidingSkipsTheCurrentLayerAlsoAmongAllOthers) {
    Select(l1);
    // The command counts as handled even though it leaves the current layer shown.
    EXPECT_TRUE(tree->OnLayerCommand(CLayerCommandTreeCtrl::kIdHide));
    EXPECT_FALSE(doc.GetLayerTable()->IsLayerHide(l1));
    // A group counts as hidden when all its layers are.
    Select(g);
    tree->OnLayerCommand(CLayerCommandTreeCtrl::kIdHide);
    for (const RecordId id : {a, b, c}) {
        EXPECT_TRUE(doc.GetLayerTable()->IsLayerHide(id));
    }
    // The same command works as a toggle: with all of G hidden, it shows the layers again.
    tree->OnLayerCommand(CLayerCommandTreeCtrl::kIdHide);
    EXPECT_FALSE(doc.GetLayerTable()->IsLayerHide(a));
    // Hiding all other layers of L2 leaves the current one shown, in one step.
    doc.ClearUndoRedoHistory();
    Select(l2);
    tree->OnLayerCommand(CLayerCommandTreeCtrl::kIdOthersHide);
    EXPECT_FALSE(doc.GetLayerTable()->IsLayerHide(l1));
    EXPECT_FALSE(doc.GetLayerTable()->IsLayerHide(l2));
    // Of the five layers, L2 is left out as the target and L1 as the current layer, which leaves
    // these three.
    for (const RecordId id : {a, b, c}) {
        EXPECT_TRUE(doc.GetLayerTable()->IsLayerHide(id));
    }
    ExpectInStep();
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.CanUndo());
    ExpectInStep();
}

TEST_F(LayerBarTest, BulkStateOnAllOtherLayersRefreshesEveryChangedRow) {
    Select(a);
    tree->OnLayerCommand(CLayerCommandTreeCtrl::kIdOthersDisplayOnly);
    // The current layer L1 is included here: display-only still shows it, so nothing holds it
    // back.
    for (const RecordId id : {l1, b, c, l2}) {
        EXPECT_EQ(doc.GetLayerTable()->GetLayerState(id), 1);
    }
    EXPECT_EQ(doc.GetLayerTable()->GetLayerState(a), 0);
    // L1 is missing from this list because the current layer's row carries an overlay of its own.
    for (const RecordId id : {b, c, l2}) {
        EXPECT_EQ(tree->GetItemOverlay(Item(id)), CLayerTreeCtrl::kOverlayDisplayOnly) << id;
    }
    ExpectInStep();
    // A group's others are the layers outside it.
    Select(g);
    tree->OnLayerCommand(CLayerCommandTreeCtrl::kIdOthersNotDisplayed);
    EXPECT_EQ(doc.GetLayerTable()->GetLayerState(l2), 2);
    // B is inside the selected group, so it keeps the 1 from the first command while L2 goes to 2.
    EXPECT_EQ(doc.GetLayerTable()->GetLayerState(b), 1);
    ExpectInStep();
}

TEST_F(LayerBarTest, ContextMenuOffersWhatTheTargetAllows) {
    auto commands = [](const platform::MenuDescription& menu) {
        std::vector<unsigned> ids;
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            // Skips entries without a command id of their own. The commands for the other layers
            // are therefore not in these lists; they sit in a submenu, which FindCommand also
            // searches.
            if (menu.GetItemId(i) != 0) {
                ids.push_back(menu.GetItemId(i));
            }
        }
        return ids;
    };
    using T = CLayerCommandTreeCtrl;
    // The root offers no entry to make it current, delete, rename or move it.
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(commands(tree->BuildContextMenu()),
              (std::vector<unsigned>{T::kIdNewLayer, T::kIdNewGroup, T::kIdStateEditable,
                                     T::kIdStateDisplayOnly, T::kIdStateNotDisplayed, T::kIdHide,
                                     T::kIdPrintable}));
    Select(l2);
    platform::MenuDescription menu = tree->BuildContextMenu();
    EXPECT_EQ(commands(menu),
              (std::vector<unsigned>{T::kIdSetCurrent, T::kIdStateEditable, T::kIdStateDisplayOnly,
                                     T::kIdStateNotDisplayed, T::kIdHide, T::kIdPrintable,
                                     T::kIdDelete, T::kIdRename, T::kIdMove}));
    EXPECT_TRUE(menu.FindCommand(T::kIdStateEditable)->checked);
    EXPECT_TRUE(menu.FindCommand(T::kIdPrintable)->checked);
    EXPECT_FALSE(menu.FindCommand(T::kIdSetCurrent)->checked);
    ASSERT_NE(menu.FindCommand(T::kIdOthersHide), nullptr);
    // An empty group: no state, visibility or other-layers entries.
    const RecordId empty = doc.AddLayerGroup(QStringLiteral("Empty"));
    Select(empty);
    menu = tree->BuildContextMenu();
    EXPECT_EQ(commands(menu), (std::vector<unsigned>{T::kIdNewLayer, T::kIdNewGroup, T::kIdDelete,
                                                     T::kIdRename, T::kIdMove}));
    EXPECT_EQ(menu.FindCommand(T::kIdOthersHide), nullptr);
    // The menu shows through the panel, its commands routed back to it.
    Select(b);
    QMenu* shown = nullptr;
    // Catches the popup in place of showing it, so the test can read its actions and trigger one
    // itself.
    bar.SetMenuRunner([&](QMenu* popup, const QPoint&) { shown = popup; });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(tree, &event);
    ASSERT_NE(shown, nullptr);
    QAction* current = nullptr;
    // Searches by visible text, so it relies on the suite running in English.
    for (QAction* action : shown->actions()) {
        if (action->text() == QStringLiteral("Set Current")) {
            current = action;
        }
    }
    ASSERT_NE(current, nullptr);
    current->trigger();
    EXPECT_EQ(doc.GetCurrentLayerID(), b);
}

TEST_F(LayerBarTest, WithOneLayerTheOtherLayersEntriesDoNothing) {
    Draw2dDocument single;
    const RecordId only = single.AddLayer(QStringLiteral("Only"));
    single.SetCurrentLayerID(only);
    // Cuts the fixture's document off from the bar, which from here on shows the other document.
    doc.SetNotifyFunction(nullptr, nullptr);
    UpdatedDocumentInfo info(&single);
    bar.OnDocumentNotify(&info);
    tree->setCurrentItem(tree->FindLayerItem(only));
    const platform::MenuDescription menu = tree->BuildContextMenu();
    int others = 0;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        if (menu.GetItem(i).IsSubmenu()) {
            EXPECT_FALSE(menu.GetItem(i).enabled);
            ++others;
        }
    }
    EXPECT_EQ(others, 1);
    single.ClearUndoRedoHistory();
    // Sent directly, past the disabled submenu, to check that the command itself also does nothing
    // and records no step.
    tree->OnLayerCommand(CLayerCommandTreeCtrl::kIdOthersNotDisplayed);
    EXPECT_FALSE(single.CanUndo());
    // Moving needs another entry to move to.
    platform::CommandUI move(CLayerCommandTreeCtrl::kIdMove);
    // The bar answers for the command, hence true, but the answer is to disable it. The root group
    // does not count as a place to move to.
    EXPECT_TRUE(bar.OnUpdateCommand(move));
    EXPECT_FALSE(move.IsEnabled());
}

TEST_F(LayerBarTest, SelectionShowsTheLayerInThePropertyBarWhileThePanelHasTheFocus) {
    QSignalSpy shown(&bar, &CLayerBar::ShowProperty);
    QSignalSpy cleared(&bar, &CLayerBar::ClearProperty);
    // A separate window takes the focus, so the first selection happens while the panel does not
    // have it and must not touch the property display.
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    elsewhere.setFocus();
    Select(a);
    EXPECT_EQ(shown.count(), 0);
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    tree->setFocus();
    ASSERT_TRUE(tree->hasFocus());
    // Drops whatever was emitted while the focus came in, so that the count below belongs to the
    // selection of B alone.
    shown.clear();
    Select(b);
    ASSERT_EQ(shown.count(), 1);
    tree->setCurrentItem(nullptr);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(cleared.at(0).at(0).toInt(), 2);
}

}  // namespace
