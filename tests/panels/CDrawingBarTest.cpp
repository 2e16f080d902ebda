/*
 * Drives the drawing panel, its tree and its toolbar as a user would, against a real
 * Draw2dDocument. Changes in the document reach the panel through the notify function Forward,
 * while clicks, keys, drags and menu commands go the other way, from the panel into the document.
 * The central check is ExpectInStep, which compares the tree that followed the changes with one
 * filled afresh from the same document. Tests hold drawings and layouts by record id and look them
 * up again on use, since deleting and undoing may replace the objects. Many tests also count undo
 * steps, so the history is cleared wherever a count has to start from nothing.
 */
#include "panels/CDrawingBar.h"

#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "panels/CDrawingCommandTreeCtrl.h"
#include "panels/CDrawingToolBar.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "properties/DrawingFeatureProperty.h"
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

using T = CDrawingCommandTreeCtrl;

// What one row shows, in depth-first order.
struct BarRow {
    int kind;
    RecordId drawing;
    RecordId layout;
    QString text;
    int image;
    int overlay;
    bool bold;
    int depth;
    // The defaulted comparison takes in all fields, so a field added here joins the ExpectInStep
    // check by itself.
    bool operator==(const BarRow&) const = default;
};

// Depth-first order together with the depth of each row fixes the nesting, so two equal snapshots
// mean trees of the same shape. The current item is not part of it; tests that care about the
// selection check it separately.
std::vector<BarRow> BarSnapshot(const CDrawingTreeCtrl& tree) {
    std::vector<BarRow> rows;
    paneltest::ForEachItem(tree, [&](QTreeWidgetItem* item, int depth) {
        const DrawingFeatureBase* drawing = tree.GetItemDrawing(item);
        const PartDrawingLayout* layout = tree.GetItemLayout(item);
        // Ids are stored instead of pointers, with 0 for a row without drawing or layout, so a
        // snapshot stays comparable after a drawing is deleted.
        rows.push_back({tree.GetItemKind(item), drawing != nullptr ? drawing->GetDrawingID() : 0,
                        layout != nullptr ? layout->GetLayoutID() : 0, item->text(0),
                        tree.GetItemImage(item), tree.GetItemOverlay(item), item->font(0).bold(),
                        depth});
    });
    return rows;
}

// GoogleTest prints rows through this operator, which makes a failed comparison of two snapshots
// readable.
std::ostream& operator<<(std::ostream& out, const BarRow& row) {
    return out << "{k" << row.kind << " " << row.drawing << "/" << row.layout << " "
               << row.text.toStdString() << " img" << row.image << " ov" << row.overlay
               << (row.bold ? " bold" : "") << " d" << row.depth << "}";
}

// Paper 1 (active) holding Part A's layout, Paper 2, Part A, Part B.
class DrawingBarTest : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        doc.SetNotifyFunction(&DrawingBarTest::Forward, this);
        // A new document already holds one drawing, which serves as Paper 1; the other three are
        // added behind it.
        p1 = doc.GetDrawingFeatureByIndex(0)->GetDrawingID();
        p2 = doc.AddPaperFeature(QStringLiteral("Paper 2"));
        pa = doc.AddPartDrawingFeature(QStringLiteral("Part A"));
        pb = doc.AddPartDrawingFeature(QStringLiteral("Part B"));
        la = doc.AddPartLayout(p1, pa, QStringLiteral("Part A"), 0, 1);
        ASSERT_NE(la, kNoRecord);
        // Activated explicitly, so the starting state does not depend on what the additions above
        // made active.
        doc.ActivateDrawingFeature(Drawing(p1));
        // The setup must not count as undo steps, because tests undo their own changes and then
        // expect CanUndo to be false.
        doc.ClearUndoRedoHistory();
        Bind(&doc);
        bar.resize(280, 520);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        tree = bar.GetTree();
    }

    // The panel learns of its document from a notify record, by the same entry point that later
    // receives the changes.
    void Bind(Draw2dDocument* document) {
        UpdatedDocumentInfo info(document);
        bar.OnDocumentNotify(&info);
    }

    // The document takes a plain function and a context pointer, so this is static and gets the
    // fixture back from the context.
    static int Forward(NotifyInfoBase* info, void* context) {
        static_cast<DrawingBarTest*>(context)->bar.OnDocumentNotify(info);
        return 1;
    }

    // The tree must show what a tree filled afresh from the document shows.
    void ExpectInStep() const {
        // The fresh tree has never seen a notify record, so a record the panel missed or applied
        // wrongly shows up as a difference.
        CDrawingTreeCtrl fresh;
        fresh.SetDocument(const_cast<Draw2dDocument*>(&doc));
        // The active drawing and layout are handed over separately because they affect what rows
        // show, such as the image of the active paper.
        fresh.SetActiveDrawing(doc.GetActiveDrawingFeature(),
                               doc.GetPartLayoutByID(doc.GetActiveLayoutID()));
        EXPECT_EQ(BarSnapshot(*tree), BarSnapshot(fresh));
    }

    // Despite its name, the document's method serves here as a lookup by id. The deletion tests
    // rely on it giving null for a drawing that is gone.
    DrawingFeatureBase* Drawing(RecordId id) const { return doc.ChangeDrawingFeature(id); }
    QTreeWidgetItem* Item(RecordId id) const { return tree->FindDrawingItem(Drawing(id)); }
    QTreeWidgetItem* LayoutItem(RecordId id) const {
        return tree->FindLayoutItem(doc.GetPartLayoutByID(id));
    }
    // A paper has a layout of its own besides those of the part drawings placed on it; its row
    // stands among theirs.
    QTreeWidgetItem* OwnLayoutItem(RecordId paper) const {
        return LayoutItem(Drawing(paper)->GetSelfPartLayoutID());
    }
    QWidget* Port() const { return tree->viewport(); }
    void Select(QTreeWidgetItem* item) { tree->setCurrentItem(item); }
    void Select(RecordId id) { Select(Item(id)); }
    // Also expects the panel to handle the id, so a command nobody answers fails the test instead
    // of passing as disabled.
    bool Enabled(unsigned id) {
        platform::CommandUI ui(id);
        EXPECT_TRUE(bar.OnUpdateCommand(ui));
        return ui.IsEnabled();
    }
    void ClickButton(unsigned id) { paneltest::ClickButton(*bar.GetToolBar(), id); }
    void Drag(QTreeWidgetItem* item, const QPoint& to) { paneltest::DragItem(*tree, item, to); }
    // The fraction runs down the row: 0.1 is near its top edge and 0.8 near its bottom. Drop tests
    // use it to hit a certain zone.
    QPoint At(QTreeWidgetItem* item, double fraction) const {
        return paneltest::RowPoint(*tree, item, fraction);
    }
    std::vector<RecordId> Order() const {
        std::vector<RecordId> ids;
        for (int i = 0; i < doc.GetDrawingFeatureCount(); ++i) {
            ids.push_back(doc.GetDrawingFeatureByIndex(i)->GetDrawingID());
        }
        return ids;
    }
    // Puts a feature into the drawing, which is what makes its deletion ask first.
    void AddLine(RecordId drawing) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        ASSERT_NE(doc.AddFeature(&line, Drawing(drawing)), kNoRecord);
    }
    void Rename(QTreeWidgetItem* item, const QString& text) {
        Select(item);
        tree->editItem(item, 0);
        // The tree's editor is found through the focus, so the panel's window has to be able to
        // take it.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the editor commits on a queued call
    }

    // Declared before bar, so the panel is destroyed while the document it shows still exists.
    Draw2dDocument doc;
    CDrawingBar bar;
    // Set at the end of SetUp; the helpers that reach through it must not run earlier.
    CDrawingCommandTreeCtrl* tree = nullptr;
    RecordId p1 = 0, p2 = 0, pa = 0, pb = 0, la = 0;
};

TEST_F(DrawingBarTest, FillsTheTreeAndSelectsTheActiveDrawing) {
    const std::vector<BarRow> rows = BarSnapshot(*tree);
    // Seven rows: the root, four drawings and two layouts under Paper 1. Paper 2 has nothing
    // placed on it and shows no layout row.
    ASSERT_EQ(rows.size(), 7u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[0].text, QStringLiteral("Drawings"));
    EXPECT_EQ(rows[1].drawing, p1);
    EXPECT_EQ(rows[1].kind, CDrawingTreeCtrl::kKindPaper);
    // Paper 1 shows its layouts: Part A's and its own, under its name.
    EXPECT_EQ(rows[2].depth, 2);
    EXPECT_EQ(rows[3].depth, 2);
    EXPECT_EQ(rows[4].drawing, p2);
    EXPECT_EQ(rows[5].drawing, pa);
    EXPECT_EQ(rows[6].drawing, pb);
    EXPECT_EQ(tree->GetItemDrawing(tree->currentItem()), Drawing(p1));
    EXPECT_EQ(OwnLayoutItem(p1)->text(0), QStringLiteral("Paper 1"));
    ExpectInStep();
}

// Every kind of drawing record keeps the tree as a fresh fill would show it,
// and so do undo and redo of each change.
TEST_F(DrawingBarTest, FollowsEveryDrawingRecordAndItsUndo) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // Each change must be exactly one undo step and may use only the ids from SetUp, since the
    // loop takes it back with a single undo before the next case runs.
    const std::vector<Case> cases = {
        {"add paper", [&] { doc.AddPaperFeature(QStringLiteral("Paper 3")); }},
        {"add part drawing", [&] { doc.AddPartDrawingFeature(QStringLiteral("Part C")); }},
        {"delete paper", [&] { doc.DeleteDrawingFeature(p2); }},
        {"delete placed part drawing", [&] { doc.DeleteDrawingFeature(pa); }},
        {"rename paper", [&] { doc.SetDrawingName(p1, QStringLiteral("Sheet")); }},
        {"rename part", [&] { doc.SetDrawingName(pa, QStringLiteral("Detail")); }},
        {"display only", [&] { doc.SetDrawingState(pb, 1); }},
        {"not displayed", [&] { doc.SetDrawingState(p2, 2); }},
        {"printable", [&] { doc.SetDrawingPrintable(pb, 0); }},
        {"order", [&] { doc.SetDrawingOrder(pb, 0); }},
        {"order list",
         [&] {
             // The exact reverse of the starting order p1, p2, pa, pb.
             doc.SetDrawingOrderList({pb, pa, p2, p1});
         }},
        {"add layout", [&] { doc.AddPartLayout(p2, pb, QStringLiteral("B"), 0, 1); }},
        {"delete layout", [&] { doc.DeletePartLayout(la); }},
        {"rename layout", [&] { doc.SetPartLayoutName(la, QStringLiteral("A1")); }},
        {"layout order", [&] { doc.SetPartLayoutOrder(la, 1); }},
        {"layout order list",
         [&] {
             // Puts the paper's own layout in front of Part A's.
             doc.SetPartLayoutOrderList(p1, {Drawing(p1)->GetSelfPartLayoutID(), la});
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.change();
        ExpectInStep();
        // Undoing a deletion must bring the drawing back under its old id, because later cases use
        // p2 and pa again.
        ASSERT_TRUE(doc.Undo());
        ExpectInStep();
        ASSERT_TRUE(doc.Redo());
        ExpectInStep();
        // The second undo covers a step that was redone and restores the starting state for the
        // next case.
        ASSERT_TRUE(doc.Undo());
        ExpectInStep();
    }
    // Activation is no undo step: each one alone.
    for (const auto& activate :
         std::vector<std::function<void()>>{[&] { doc.ActivateDrawingFeature(Drawing(p2)); },
                                            [&] { doc.ActivateDrawingFeature(Drawing(pb)); },
                                            [&] { doc.ActivateDrawingFeature(p1, la); },
                                            [&] { doc.ActivateDrawingFeature(Drawing(p1)); }}) {
        activate();
        ExpectInStep();
    }
}

// Both documents report through the same Forward to the same panel, which has to tell from the
// record that the change is not in the document it shows.
TEST_F(DrawingBarTest, RecordsOfAnotherDocumentLeaveTheTreeAlone) {
    Draw2dDocument other;
    other.SetNotifyFunction(&DrawingBarTest::Forward, this);
    const std::vector<BarRow> before = BarSnapshot(*tree);
    // With a second paper added, one drawing is left to rename after the first is deleted.
    other.AddPaperFeature(QStringLiteral("Elsewhere"));
    other.DeleteDrawingFeature(other.GetDrawingFeatureByIndex(0)->GetDrawingID());
    other.SetDrawingName(other.GetDrawingFeatureByIndex(0)->GetDrawingID(), QStringLiteral("X"));
    EXPECT_EQ(BarSnapshot(*tree), before);
}

TEST_F(DrawingBarTest, ItemsOfADeletedDrawingAnswerNothing) {
    QTreeWidgetItem* item = Item(pb);
    ASSERT_NE(item, nullptr);
    // Outside the panel's document records, the drawing goes while its item stays.
    doc.SetNotifyFunction(nullptr, nullptr);
    // With the notify function taken away, the panel hears nothing and the row outlives its
    // drawing. Asking the row for its drawing must then give null.
    doc.DeleteDrawingFeature(pb);
    EXPECT_EQ(tree->GetItemDrawing(item), nullptr);
    Select(item);
    EXPECT_FALSE(Enabled(T::kIdActivate));
    EXPECT_FALSE(Enabled(T::kIdDelete));
    // Called directly, past the disabled buttons: the command itself must also cope with a row
    // that has no drawing. Paper 1 stays active.
    tree->OnDrawingCommand(T::kIdActivate);
    tree->OnDrawingCommand(T::kIdStateDisplayOnly);
    EXPECT_EQ(doc.GetActiveDrawingFeature(), Drawing(p1));
}

TEST_F(DrawingBarTest, DeleteAsksForDrawingsWithFeaturesAndRefusesWhatMustStay) {
    // The recorder answers message boxes in the user's place and keeps their texts; the answer is
    // No until a step changes it.
    platform::MessageBoxRecorder boxes(platform::kIdNo);
    // Key presses are meant for the tree, so the panel's window has to be active before the tree
    // can have the focus.
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    tree->setFocus();
    // A paper's own layout never goes: the Delete key says so.
    Select(OwnLayoutItem(p1));
    QTest::keyClick(tree, Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, LoadResString(10135));
    // Another layout goes without a question, in one step.
    boxes.boxes.clear();
    Select(LayoutItem(la));
    QTest::keyClick(tree, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(doc.GetPartLayoutByID(la), nullptr);
    ASSERT_TRUE(doc.Undo());
    ExpectInStep();

    // A part drawing with features: No (the default) keeps it, Yes deletes it.
    AddLine(pb);
    Select(pb);
    ClickButton(T::kIdDelete);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("Part B")));
    EXPECT_NE(Drawing(pb), nullptr);
    // The same click now gets the other answer, so the difference in the result comes from the
    // answer alone.
    boxes.answer = platform::kIdYes;
    ClickButton(T::kIdDelete);
    EXPECT_EQ(Drawing(pb), nullptr);
    EXPECT_EQ(Item(pb), nullptr);
    ExpectInStep();

    // A paper with features asks too.
    boxes.boxes.clear();
    boxes.answer = platform::kIdNo;
    AddLine(p2);
    Select(p2);
    ClickButton(T::kIdDelete);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("Paper 2")));
    EXPECT_NE(Drawing(p2), nullptr);
    boxes.answer = platform::kIdYes;
    ClickButton(T::kIdDelete);
    EXPECT_EQ(Drawing(p2), nullptr);

    // The last paper stays: the button is off, the key says why.
    boxes.boxes.clear();
    // Paper 2 was deleted above, which leaves Paper 1 as the last paper.
    Select(p1);
    EXPECT_FALSE(Enabled(T::kIdDelete));
    Select(OwnLayoutItem(p1));
    EXPECT_FALSE(Enabled(T::kIdDelete));
    Select(p1);
    QTest::keyClick(tree, Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, LoadResString(10132));
    EXPECT_NE(Drawing(p1), nullptr);
    const platform::MenuDescription menu = tree->BuildContextMenu();
    EXPECT_EQ(menu.FindCommand(T::kIdDelete), nullptr);
}

TEST_F(DrawingBarTest, DropZonesReorderDrawingsOrPlaceAPartDrawingOnAPaper) {
    // The top quarter of a paper's row puts the part drawing before it.
    Drag(Item(pb), At(Item(p2), 0.1));
    EXPECT_EQ(Order(), (std::vector<RecordId>{p1, pb, p2, pa}));
    EXPECT_EQ(tree->currentItem(), Item(pb));
    ExpectInStep();
    ASSERT_TRUE(doc.Undo());
    // Lower on the row it is placed on the paper, and that layout is active.
    Drag(Item(pb), At(Item(p2), 0.6));
    EXPECT_EQ(Order(), (std::vector<RecordId>{p1, p2, pa, pb}));
    // The drop returns no id for the new layout; it is found as the active one, and its paper and
    // drawing are then checked.
    const RecordId placed = doc.GetActiveLayoutID();
    const PartDrawingLayout* layout = doc.GetPartLayoutByID(placed);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetPaperID(), p2);
    EXPECT_EQ(layout->GetDrawingID(), pb);
    EXPECT_EQ(tree->currentItem(), LayoutItem(placed));
    ExpectInStep();
    // One step: undo takes the layout away again.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetPartLayoutByID(placed), nullptr);
    ExpectInStep();

    // Papers reorder by halves of a row.
    Drag(Item(p2), At(Item(p1), 0.2));
    EXPECT_EQ(Order(), (std::vector<RecordId>{p2, p1, pa, pb}));
    ASSERT_TRUE(doc.Undo());
    // A paper never goes among layouts, a layout never among another paper's.
    doc.AddPartLayout(p2, pb, QStringLiteral("B"), 0, 1);
    // From here CanUndo stays false only if none of the three drops below changes the document.
    doc.ClearUndoRedoHistory();
    Drag(Item(p2), At(LayoutItem(la), 0.2));
    Drag(LayoutItem(la), At(Item(p2)->child(0), 0.8));
    Drag(LayoutItem(la), At(Item(pa), 0.8));
    EXPECT_FALSE(doc.CanUndo());
    // A layout moves among its paper's layouts.
    Drag(LayoutItem(la), At(OwnLayoutItem(p1), 0.8));
    EXPECT_EQ(Drawing(p1)->GetPartLayoutOrder(la), 1);
    EXPECT_EQ(tree->currentItem(), LayoutItem(la));
    ExpectInStep();
}

TEST_F(DrawingBarTest, RenamingALayoutItemRenamesTheLayoutOrThePaper) {
    // A paper and its own layout share one name, so editing the layout's row renames the paper and
    // changes both rows.
    Rename(OwnLayoutItem(p1), QStringLiteral("Sheet A"));
    EXPECT_EQ(Drawing(p1)->GetDrawingName(), QStringLiteral("Sheet A"));
    EXPECT_EQ(Item(p1)->text(0), QStringLiteral("Sheet A"));
    Rename(LayoutItem(la), QStringLiteral("A on sheet"));
    EXPECT_EQ(doc.GetPartLayoutByID(la)->GetLayoutName(), QStringLiteral("A on sheet"));
    // Renaming a placed layout leaves the part drawing it shows under its old name.
    EXPECT_EQ(Drawing(pa)->GetDrawingName(), QStringLiteral("Part A"));
    ExpectInStep();
    // Each rename is a step of its own.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Drawing(p1)->GetDrawingName(), QStringLiteral("Sheet A"));
    // The root item keeps its name.
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->OnDrawingCommand(T::kIdRename);
    // A line edit with the focus would mean that the root's name had opened for editing.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

TEST_F(DrawingBarTest, IconClicksCycleTheStateExceptOnTheActiveDrawing) {
    auto clickIcon = [&](QTreeWidgetItem* item) {
        QTest::mouseClick(Port(), Qt::LeftButton, {}, tree->GetItemIconRect(item).center());
        // Waits past the double-click interval, so the next click on the same icon counts as a new
        // single click and not as the second half of a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    };
    // Three clicks take the state from 0 to 1, to 2 and back to 0.
    clickIcon(Item(pb));
    EXPECT_EQ(Drawing(pb)->GetDrawingState(), 1);
    EXPECT_EQ(tree->GetItemOverlay(Item(pb)), CDrawingTreeCtrl::kOverlayDisplayOnly);
    clickIcon(Item(pb));
    EXPECT_EQ(Drawing(pb)->GetDrawingState(), 2);
    clickIcon(Item(pb));
    EXPECT_EQ(Drawing(pb)->GetDrawingState(), 0);
    ExpectInStep();
    doc.ActivateDrawingFeature(Drawing(pb));
    // The clicks and the activation are behind us now, so an undo step after the next click could
    // only come from that click.
    doc.ClearUndoRedoHistory();
    clickIcon(Item(pb));
    EXPECT_EQ(Drawing(pb)->GetDrawingState(), 0);
    EXPECT_FALSE(doc.CanUndo());
    // A double click on a name activates, also on the selected item, which
    // it does not rename.
    Select(p2);
    // The middle of the row lies on the name, away from the icon whose clicks change the state.
    const QPoint name = tree->visualItemRect(Item(p2)).center();
    QTest::mouseDClick(Port(), Qt::LeftButton, {}, name);
    // An editor that opens with a delay after a click would have appeared by the end of this wait.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_EQ(doc.GetActiveDrawingFeature(), Drawing(p2));
    EXPECT_EQ(tree->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(tree->GetItemImage(Item(p2)), CDrawingTreeCtrl::kImageActivePaper);
}

TEST_F(DrawingBarTest, ContextMenuOffersWhatTheTargetAllows) {
    // Collects the ids in menu order and skips items with id 0, so the comparison covers commands
    // and their order.
    auto commands = [](const platform::MenuDescription& menu) {
        std::vector<unsigned> ids;
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            if (menu.GetItemId(i) != 0) {
                ids.push_back(menu.GetItemId(i));
            }
        }
        return ids;
    };
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(commands(tree->BuildContextMenu()),
              (std::vector<unsigned>{T::kIdAddPaper, T::kIdAddDrawing, T::kIdOrder,
                                     T::kIdShowDrawingTable}));
    Select(p2);
    // The description reflects the selection and states at the time of the call, so it is built
    // again after each change below.
    platform::MenuDescription menu = tree->BuildContextMenu();
    EXPECT_EQ(menu.FindCommand(T::kIdAddLayout), nullptr);
    EXPECT_EQ(menu.FindCommand(T::kIdOpenTab), nullptr);
    EXPECT_EQ(menu.FindCommand(T::kIdChangeLayout), nullptr);
    EXPECT_NE(menu.FindCommand(T::kIdDelete), nullptr);
    EXPECT_NE(menu.FindCommand(T::kIdOthersEditable), nullptr);
    // Paper 2 was never changed and has state 0, the editable one.
    EXPECT_TRUE(menu.FindCommand(T::kIdStateEditable)->checked);
    EXPECT_FALSE(menu.FindCommand(T::kIdActivate)->checked);
    EXPECT_TRUE(menu.FindCommand(T::kIdPrintable)->checked);
    // State 2 moves the check mark from the editable entry to the one for not displayed.
    doc.SetDrawingState(pb, 2);
    Select(pb);
    menu = tree->BuildContextMenu();
    EXPECT_NE(menu.FindCommand(T::kIdAddLayout), nullptr);
    EXPECT_NE(menu.FindCommand(T::kIdOpenTab), nullptr);
    EXPECT_EQ(menu.FindCommand(T::kIdChangeLayout), nullptr);
    EXPECT_TRUE(menu.FindCommand(T::kIdStateNotDisplayed)->checked);
    EXPECT_FALSE(menu.FindCommand(T::kIdStateEditable)->checked);
    // A part drawing's layout changes; a paper's own does not.
    Select(LayoutItem(la));
    menu = tree->BuildContextMenu();
    EXPECT_NE(menu.FindCommand(T::kIdChangeLayout), nullptr);
    EXPECT_EQ(menu.FindCommand(T::kIdAddLayout), nullptr);
    Select(OwnLayoutItem(p1));
    menu = tree->BuildContextMenu();
    EXPECT_EQ(menu.FindCommand(T::kIdChangeLayout), nullptr);
    // Paper 1 is the active drawing, and the row of its own layout shows that as well.
    EXPECT_TRUE(menu.FindCommand(T::kIdActivate)->checked);

    // The add-layout button and command take a part drawing alone.
    for (const RecordId id : {p1, p2, pa, pb}) {
        Select(id);
        EXPECT_EQ(Enabled(T::kIdAddLayout), id == pa || id == pb) << id;
    }
    // The layout shows Part A, yet its row does not count as a part drawing here.
    Select(LayoutItem(la));
    EXPECT_FALSE(Enabled(T::kIdAddLayout));

    // The menu shows through the panel, its commands routed back to it.
    Select(p2);
    QMenu* shown = nullptr;
    // The runner takes the place of showing the menu, so the test gets hold of it without waiting
    // for a user.
    bar.SetMenuRunner([&](QMenu* popup, const QPoint&) { shown = popup; });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(tree, &event);
    ASSERT_NE(shown, nullptr);
    QAction* activate = nullptr;
    for (QAction* action : shown->actions()) {
        // The ampersand marks the access key and is removed before the texts are compared.
        if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Activate")) {
            activate = action;
        }
    }
    ASSERT_NE(activate, nullptr);
    // Paper 1 was active until now, so the change to Paper 2 proves that the entry found its way
    // to the panel.
    activate->trigger();
    EXPECT_EQ(doc.GetActiveDrawingFeature(), Drawing(p2));
}

TEST_F(DrawingBarTest, WithOneDrawingTheOtherDrawingsEntriesAreGone) {
    Draw2dDocument single;
    // Cuts the fixture's document off, so the panel gets no more records from it once it shows the
    // other one.
    doc.SetNotifyFunction(nullptr, nullptr);
    Bind(&single);
    tree->setCurrentItem(tree->FindDrawingItem(single.GetDrawingFeatureByIndex(0)));
    const platform::MenuDescription menu = tree->BuildContextMenu();
    EXPECT_EQ(menu.FindCommand(T::kIdOthersEditable), nullptr);
    EXPECT_EQ(menu.FindCommand(T::kIdDelete), nullptr);
    EXPECT_FALSE(Enabled(T::kIdOrder));
    EXPECT_FALSE(Enabled(T::kIdDelete));
    single.ClearUndoRedoHistory();
    // Called directly although the menu does not offer it: with no other drawing to change, it
    // must not leave an empty undo step.
    tree->OnDrawingCommand(T::kIdOthersNotDisplayed);
    EXPECT_FALSE(single.CanUndo());
}

TEST_F(DrawingBarTest, AllOtherDrawingsChangeInOneStep) {
    Select(pa);
    tree->OnDrawingCommand(T::kIdOthersDisplayOnly);
    // Paper 1 was active when the command began and changes along with the rest.
    for (const RecordId id : {p1, p2, pb}) {
        EXPECT_EQ(Drawing(id)->GetDrawingState(), 1) << id;
    }
    EXPECT_EQ(Drawing(pa)->GetDrawingState(), 0);
    ExpectInStep();
    ASSERT_TRUE(doc.Undo());
    for (const RecordId id : {p1, p2, pb}) {
        EXPECT_EQ(Drawing(id)->GetDrawingState(), 0) << id;
    }
    // One undo has restored all three drawings and nothing is left to undo, so the command was a
    // single step.
    EXPECT_FALSE(doc.CanUndo());
    ExpectInStep();
}

TEST_F(DrawingBarTest, AddPaperIsOneStepActivatedAndNamedInPlace) {
    QSignalSpy shown(&bar, &CDrawingBar::ShowProperty);
    ClickButton(T::kIdAddPaper);
    // The four drawings from SetUp and the new paper.
    ASSERT_EQ(doc.GetDrawingFeatureCount(), 5);
    const DrawingFeatureBase* added = doc.GetActiveDrawingFeature();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->IsPaperFeature());
    EXPECT_NE(added->GetDrawingID(), p1);
    EXPECT_EQ(tree->currentItem(), tree->FindDrawingItem(added));
    EXPECT_GE(shown.count(), 1);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Escape leaves the name as it was, so the single undo below faces the addition alone.
    QTest::keyClick(editor, Qt::Key_Escape);
    ExpectInStep();
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetDrawingFeatureCount(), 4);
    // Activating is no step of its own, but undoing the addition must still make the former
    // drawing active again.
    EXPECT_EQ(doc.GetActiveDrawingFeature(), Drawing(p1));
    ExpectInStep();
}

TEST_F(DrawingBarTest, SelectionShowsTheDrawingInThePropertyBarWhileThePanelHasTheFocus) {
    QSignalSpy shown(&bar, &CDrawingBar::ShowProperty);
    QSignalSpy cleared(&bar, &CDrawingBar::ClearProperty);
    // A separate window holds the focus first, so the selection below happens while the panel does
    // not have it.
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    elsewhere.setFocus();
    Select(pa);
    EXPECT_EQ(shown.count(), 0);
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    tree->setFocus();
    ASSERT_TRUE(tree->hasFocus());
    // Activating the panel and focusing the tree may already have shown something; the count
    // starts again for the selection below.
    shown.clear();
    const QK2Command::FeaturePropertyBase* property = nullptr;
    // The property is examined while the signal is being delivered. Afterwards the kept pointer is
    // only compared with null, so the object need not outlive the signal.
    QObject::connect(&bar, &CDrawingBar::ShowProperty, &bar,
                     [&](const QK2Command::FeaturePropertyBase* p, bool) {
                         const auto* drawing =
                             dynamic_cast<const QK2Command::DrawingFeatureProperty*>(p);
                         EXPECT_NE(drawing, nullptr);
                         EXPECT_EQ(drawing != nullptr ? drawing->GetLayout() : nullptr,
                                   doc.GetPartLayoutByID(la));
                         property = p;
                     });
    Select(LayoutItem(la));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_NE(property, nullptr);
    // Having no current row clears the properties. The spy has counted since the test began, so
    // nothing earlier may have cleared them.
    tree->setCurrentItem(nullptr);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(cleared.at(0).at(0).toInt(), 3);
}

}  // namespace
