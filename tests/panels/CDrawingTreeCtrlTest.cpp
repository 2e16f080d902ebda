#include "panels/CDrawingTreeCtrl.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "tests/panels/PanelTestSupport.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QTest>

#include <ostream>
#include <vector>

namespace {

// What one row shows, in depth-first order.
struct Row {
    QString text;
    int kind;
    int image;
    int overlay;
    bool bold;
    int depth;
    bool expanded;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << std::string(static_cast<std::size_t>(row.depth), ' ')
               << row.text.toStdString() << " k" << row.kind << " img" << row.image << " ov"
               << row.overlay << (row.bold ? " bold" : "") << (row.expanded ? " open" : "") << "}";
}

std::vector<Row> Snapshot(const CDrawingTreeCtrl& tree) {
    std::vector<Row> rows;
    paneltest::ForEachItem(tree, [&](QTreeWidgetItem* item, int depth) {
        rows.push_back({item->text(0), tree.GetItemKind(item), tree.GetItemImage(item),
                        tree.GetItemOverlay(item), item->font(0).bold(), depth,
                        item->childCount() > 0 && item->isExpanded()});
    });
    return rows;
}

// Paper 1 (no part layout), Part A, Part B, Paper 2 { Paper 2, View B }.
// The tree follows the document's drawing records as the drawing panel does.
class DrawingTreeCtrlTest : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        p1 = doc.GetDrawingFeatureByIndex(0)->GetDrawingID();
        a = doc.AddPartDrawingFeature(QStringLiteral("Part A"));
        b = doc.AddPartDrawingFeature(QStringLiteral("Part B"));
        p2 = doc.AddPaperFeature(QStringLiteral("Paper 2"));
        lb = doc.AddPartLayout(p2, b, QStringLiteral("View B"));
        doc.ActivateDrawingFeature(p1, kNoRecord);
        doc.ClearUndoRedoHistory();
        tree.resize(240, 400);
        Fill(CDrawingTreeCtrl::kDefaultOptions);
        doc.SetNotifyFunction(&DrawingTreeCtrlTest::Forward, this);
    }
    void TearDown() override { doc.SetNotifyFunction(nullptr, nullptr); }

    static int Forward(NotifyInfoBase* info, void* context) {
        static_cast<DrawingTreeCtrlTest*>(context)->Follow(*info);
        return 1;
    }
    void Follow(const NotifyInfoBase& info) {
        if (info.GetKind() != NotifyKind::kDrawing) {
            return;
        }
        switch (info.GetSubKind()) {
            case NotifySubKind::kDrawingAdded:
                tree.AddDrawingItem(info.GetDrawing(), info.GetIndex());
                break;
            case NotifySubKind::kDrawingRemoved:
                tree.RemoveDrawingItem(info.GetDrawing());
                break;
            case NotifySubKind::kDrawingChanged:
                tree.RefreshDrawingItems(info.GetDrawing());
                break;
            case NotifySubKind::kDrawingActivated:
                tree.SetActiveDrawing(info.GetDrawing(), info.GetLayout());
                break;
            case NotifySubKind::kDrawingMoved:
                tree.MoveDrawingItem(info.GetDrawing(), info.GetIndex());
                break;
            case NotifySubKind::kLayoutAdded:
                tree.AddLayoutItem(info.GetHostDrawing(), info.GetDrawing(), info.GetLayout(),
                                   info.GetIndex());
                break;
            case NotifySubKind::kLayoutRemoved:
                tree.RemoveLayoutItem(info.GetLayout());
                break;
            case NotifySubKind::kLayoutChanged:
                tree.RefreshLayoutItem(info.GetLayout());
                break;
            case NotifySubKind::kLayoutMoved:
                tree.MoveLayoutItem(info.GetLayout(), info.GetIndex());
                break;
            default:
                tree.FillTree();
                break;
        }
    }

    void Fill(std::uint16_t options) {
        tree.m_options = options;
        tree.SetDocument(&doc);
    }
    // The tree must show what a tree filled afresh from the document shows.
    void ExpectInStep() const {
        CDrawingTreeCtrl fresh;
        fresh.m_options = tree.m_options;
        fresh.SetDocument(const_cast<Draw2dDocument*>(&doc));
        EXPECT_EQ(Snapshot(tree), Snapshot(fresh));
    }
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const Row& row : Snapshot(tree)) {
            texts.push_back(QString(row.depth, QLatin1Char(' ')) + row.text);
        }
        return texts;
    }
    DrawingFeatureBase* Drawing(RecordId id) const { return doc.ChangeDrawingFeature(id); }
    const PartDrawingLayout* Layout(RecordId id) const { return doc.GetPartLayoutByID(id); }
    QTreeWidgetItem* Item(RecordId drawingId) const {
        return tree.FindDrawingItem(Drawing(drawingId));
    }
    QTreeWidgetItem* LayoutItem(RecordId layoutId) const {
        return tree.FindLayoutItem(Layout(layoutId));
    }
    RecordId SelfLayout(RecordId paperId) const { return Drawing(paperId)->GetSelfPartLayoutID(); }

    Draw2dDocument doc;
    CDrawingTreeCtrl tree;
    RecordId p1 = 0, a = 0, b = 0, p2 = 0, lb = 0;
};

// Component definitions are never listed: the tree takes papers and part
// drawings only. The document's drawing list cannot hold a component
// definition (they live in their own table), so no case builds one.
TEST_F(DrawingTreeCtrlTest, OptionBitsChooseWhatIsListed) {
    EXPECT_EQ(Texts(), (std::vector<QString>{"Drawings", " Paper 1", " Part A", " Part B",
                                             " Paper 2", "  Paper 2", "  View B"}));
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(tree.GetItemKind(root), CDrawingTreeCtrl::kKindNone);
    EXPECT_EQ(tree.GetItemDrawing(root), nullptr);
    EXPECT_EQ(tree.GetItemImage(root), -1);
    EXPECT_TRUE(root->font(0).bold());
    EXPECT_EQ(tree.GetItemKind(Item(p1)), CDrawingTreeCtrl::kKindPaper);
    EXPECT_EQ(tree.GetItemKind(Item(a)), CDrawingTreeCtrl::kKindPartDrawing);
    EXPECT_EQ(tree.GetItemLayout(Item(a)), nullptr);
    // A layout item answers the drawing it shows: the paper itself for its own layout.
    QTreeWidgetItem* own = LayoutItem(SelfLayout(p2));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->parent(), Item(p2));
    EXPECT_EQ(tree.GetItemKind(own), CDrawingTreeCtrl::kKindLayout);
    EXPECT_EQ(tree.GetItemDrawing(own), Drawing(p2));
    EXPECT_EQ(tree.GetItemDrawing(LayoutItem(lb)), Drawing(b));
    EXPECT_EQ(tree.GetItemLayout(LayoutItem(lb)), Layout(lb));
    EXPECT_EQ(tree.GetItemKind(nullptr), CDrawingTreeCtrl::kKindNone);
    EXPECT_EQ(tree.GetItemDrawing(nullptr), nullptr);

    Fill(CDrawingTreeCtrl::kOptionPapers | CDrawingTreeCtrl::kOptionPartDrawings);
    EXPECT_EQ(Texts(), (std::vector<QString>{"Paper 1", "Part A", "Part B", "Paper 2"}));
    Fill(CDrawingTreeCtrl::kOptionRootItem | CDrawingTreeCtrl::kOptionPapers |
         CDrawingTreeCtrl::kOptionLayouts);
    EXPECT_EQ(Texts(),
              (std::vector<QString>{"Drawings", " Paper 1", " Paper 2", "  Paper 2", "  View B"}));
    Fill(CDrawingTreeCtrl::kOptionPartDrawings);
    EXPECT_EQ(Texts(), (std::vector<QString>{"Part A", "Part B"}));
    EXPECT_EQ(tree.FindDrawingItem(Drawing(p1)), nullptr);
    EXPECT_EQ(tree.FindLayoutItem(Layout(lb)), nullptr);
    // Not listed drawings get no item from the updates either.
    EXPECT_EQ(tree.AddDrawingItem(Drawing(p2), -1), 0);
    EXPECT_EQ(tree.AddLayoutItem(Drawing(p2), Drawing(b), Layout(lb), -1), 0);

    // The selection filter's page: check boxes on every item, the root included.
    Fill(CDrawingTreeCtrl::kDefaultOptions | CDrawingTreeCtrl::kOptionCheckBoxes);
    for (QTreeWidgetItem* item = tree.topLevelItem(0); item != nullptr;
         item = tree.GetNextItemInOrder(item)) {
        EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable) << item->text(0).toStdString();
    }
    tree.SetDocument(nullptr);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(DrawingTreeCtrlTest, APaperListsItsLayoutsFromTheSecondOn) {
    EXPECT_EQ(Item(p1)->childCount(), 0);
    const RecordId la = doc.AddPartLayout(p1, a, QStringLiteral("View A"));
    ASSERT_NE(la, kNoRecord);
    // The paper's own layout comes along, named after the paper.
    QTreeWidgetItem* own = LayoutItem(SelfLayout(p1));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->parent(), Item(p1));
    EXPECT_EQ(own->text(0), QStringLiteral("Paper 1"));
    EXPECT_EQ(LayoutItem(la)->text(0), QStringLiteral("View A"));
    EXPECT_EQ(Item(p1)->childCount(), 2);
    ExpectInStep();
    // The own layout's label follows the paper's name.
    doc.SetDrawingName(p1, QStringLiteral("Sheet"));
    EXPECT_EQ(own->text(0), QStringLiteral("Sheet"));
    EXPECT_EQ(Item(p1)->text(0), QStringLiteral("Sheet"));
    // Renaming the part drawing leaves its layout's own name alone.
    doc.SetDrawingName(a, QStringLiteral("Bracket"));
    EXPECT_EQ(LayoutItem(la)->text(0), QStringLiteral("View A"));
    doc.SetPartLayoutName(la, QStringLiteral("Front"));
    EXPECT_EQ(LayoutItem(la)->text(0), QStringLiteral("Front"));
    ExpectInStep();
    // A third layout adds only itself.
    const RecordId lb2 = doc.AddPartLayout(p1, b, QStringLiteral("View B"), 0);
    EXPECT_EQ(Item(p1)->childCount(), 3);
    EXPECT_EQ(Item(p1)->indexOfChild(LayoutItem(lb2)), 0);
    ExpectInStep();
    doc.DeletePartLayout(lb2);
    EXPECT_EQ(Item(p1)->childCount(), 2);
    // Removing the second layout takes the own layout's item too.
    doc.DeletePartLayout(la);
    EXPECT_EQ(Item(p1)->childCount(), 0);
    EXPECT_EQ(tree.FindLayoutItem(Layout(SelfLayout(p1))), nullptr);
    ExpectInStep();
    // Undo brings them back.
    doc.Undo();
    EXPECT_EQ(Item(p1)->childCount(), 2);
    ExpectInStep();
}

TEST_F(DrawingTreeCtrlTest, ActiveDrawingShowsBoldWithTheActiveOverlay) {
    struct Case {
        const char* name;
        RecordId drawing;  // activated: a part drawing by itself, or a paper
        RecordId layout;   // kNoRecord, or the layout the paper shows it through
    };
    const RecordId self2 = SelfLayout(p2);
    const std::vector<Case> cases = {
        {"paper without layouts", p1, kNoRecord},
        {"part drawing by itself", a, kNoRecord},
        {"part drawing through its layout", p2, lb},
        {"paper that lists its layouts", p2, self2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(doc.ActivateDrawingFeature(c.drawing, c.layout), 1);
        std::vector<const QTreeWidgetItem*> active;
        for (QTreeWidgetItem* item = tree.topLevelItem(0); item != nullptr;
             item = tree.GetNextItemInOrder(item)) {
            if (item->font(0).bold() && item != tree.topLevelItem(0)) {
                active.push_back(item);
                EXPECT_EQ(tree.GetItemOverlay(item), CDrawingTreeCtrl::kOverlayActive);
                EXPECT_TRUE(tree.IsItemActive(item, true));
            } else {
                EXPECT_NE(tree.GetItemOverlay(item), CDrawingTreeCtrl::kOverlayActive);
            }
        }
        ASSERT_EQ(active.size(), 1u);
        ExpectInStep();
    }
    // The paper that lists its layouts shows active through its own layout's child.
    QTreeWidgetItem* own = LayoutItem(self2);
    EXPECT_TRUE(own->font(0).bold());
    EXPECT_EQ(tree.GetItemImage(own), CDrawingTreeCtrl::kImageActivePaper);
    EXPECT_FALSE(tree.IsItemActive(Item(p2), true));
    EXPECT_TRUE(tree.IsItemActive(Item(p2), false));
    EXPECT_EQ(tree.GetItemImage(Item(p2)), CDrawingTreeCtrl::kImagePaper);
    // Through a layout only the layout's item is active, not the part drawing's own.
    doc.ActivateDrawingFeature(p2, lb);
    EXPECT_EQ(tree.GetItemImage(LayoutItem(lb)), CDrawingTreeCtrl::kImageActivePart);
    EXPECT_FALSE(tree.IsItemActive(Item(b), false));
    EXPECT_EQ(tree.SetActiveDrawing(Drawing(b), Layout(lb)), 0);

    // The others by their state; the active drawing counts as displayed.
    doc.ActivateDrawingFeature(p1, kNoRecord);
    doc.SetDrawingState(a, kDrawingStateDisplayOnly);
    doc.SetDrawingState(b, kDrawingStateHidden);
    doc.SetDrawingState(p2, kDrawingStateHidden);
    EXPECT_EQ(tree.GetItemImage(Item(a)), CDrawingTreeCtrl::kImagePart);
    EXPECT_EQ(tree.GetItemOverlay(Item(a)), CDrawingTreeCtrl::kOverlayDisplayOnly);
    EXPECT_EQ(tree.GetItemImage(Item(b)), CDrawingTreeCtrl::kImageHiddenPart);
    EXPECT_EQ(tree.GetItemImage(LayoutItem(lb)), CDrawingTreeCtrl::kImageHiddenPart);
    EXPECT_EQ(tree.GetItemImage(Item(p2)), CDrawingTreeCtrl::kImageHiddenPaper);
    EXPECT_EQ(tree.GetItemOverlay(Item(b)), CDrawingTreeCtrl::kOverlayNone);
    doc.SetDrawingState(p1, kDrawingStateHidden);
    EXPECT_EQ(tree.GetItemImage(Item(p1)), CDrawingTreeCtrl::kImageActivePaper);
    ExpectInStep();
}

TEST_F(DrawingTreeCtrlTest, WithoutRootTheFirstDrawingIsFoundButNeverActive) {
    Fill(CDrawingTreeCtrl::kOptionPapers | CDrawingTreeCtrl::kOptionPartDrawings);
    tree.SelectDrawing(Drawing(p1));
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    EXPECT_EQ(tree.GetTargetItem(), tree.topLevelItem(0));
    EXPECT_EQ(tree.GetTargetDrawing(), Drawing(p1));
    EXPECT_EQ(tree.GetTargetKind(), CDrawingTreeCtrl::kKindPaper);
    DrawingFeatureBase* drawing = nullptr;
    const PartDrawingLayout* layout = Layout(lb);
    EXPECT_EQ(tree.GetTargetSelection(drawing, layout), 1);
    EXPECT_EQ(drawing, Drawing(p1));
    EXPECT_EQ(layout, nullptr);
    // Paper 1 is the active drawing.
    EXPECT_FALSE(tree.IsItemActive(tree.topLevelItem(0), false));
    EXPECT_FALSE(tree.topLevelItem(0)->font(0).bold());
    EXPECT_EQ(tree.GetItemImage(tree.topLevelItem(0)), CDrawingTreeCtrl::kImagePaper);
    // The others show it; a layout that is not listed selects nothing.
    doc.ActivateDrawingFeature(a, kNoRecord);
    EXPECT_EQ(tree.GetItemImage(Item(a)), CDrawingTreeCtrl::kImageActivePart);
    tree.SelectPartLayout(Layout(lb));
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    // New drawings go to the top level, not below the first drawing.
    const RecordId p3 = doc.AddPaperFeature(QStringLiteral("Paper 3"));
    EXPECT_EQ(Item(p3)->parent(), nullptr);
    // Renaming the first drawing renames its item too.
    doc.SetDrawingName(p1, QStringLiteral("Cover"));
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Cover"));
    ExpectInStep();
    tree.clearSelection();
    tree.setCurrentItem(nullptr);
    EXPECT_EQ(tree.GetTargetSelection(drawing, layout), 0);
}

TEST_F(DrawingTreeCtrlTest, TheRootCannotBeCollapsedAPaperCan) {
    tree.collapseItem(tree.topLevelItem(0));
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    tree.collapseItem(Item(p2));
    EXPECT_FALSE(Item(p2)->isExpanded());
}

TEST_F(DrawingTreeCtrlTest, AddedDrawingsGoToTheirIndex) {
    struct Case {
        int index;
        int position;
    };
    // Paper 1, Part A, Part B, Paper 2 below the root; Part B is added again.
    for (const Case c : {Case{0, 0}, Case{-1, 3}, Case{2, 2}, Case{1, 1}, Case{99, 3}}) {
        SCOPED_TRACE(c.index);
        ASSERT_EQ(tree.RemoveDrawingItem(Drawing(b)), 1);
        ASSERT_EQ(tree.AddDrawingItem(Drawing(b), c.index), 1);
        EXPECT_EQ(tree.topLevelItem(0)->indexOfChild(Item(b)), c.position);
    }
    EXPECT_EQ(tree.AddDrawingItem(Drawing(b), 0), 0);
    // Through the document: new drawings go last, in step with a fresh tree.
    const RecordId c = doc.AddPartDrawingFeature(QStringLiteral("Part C"));
    EXPECT_EQ(tree.topLevelItem(0)->indexOfChild(Item(c)), 4);
    // Deleting a part drawing takes its layouts' items along.
    doc.DeleteDrawingFeature(b);
    EXPECT_EQ(Item(b), nullptr);
    EXPECT_EQ(Item(p2)->childCount(), 0);
    ExpectInStep();
    // A paper brought back by undo comes back with its layouts.
    const RecordId lc = doc.AddPartLayout(p2, c, QString());
    doc.ClearUndoRedoHistory();
    doc.DeleteDrawingFeature(p2);
    EXPECT_EQ(Item(p2), nullptr);
    doc.Undo();
    ASSERT_NE(Item(p2), nullptr);
    EXPECT_EQ(LayoutItem(lc)->parent(), Item(p2));
    ExpectInStep();
}

TEST_F(DrawingTreeCtrlTest, MovedDrawingsAndLayoutsEndAtTheirIndex) {
    const RecordId lb2 = doc.AddPartLayout(p2, b, QStringLiteral("View B2"));
    const RecordId la = doc.AddPartLayout(p2, a, QStringLiteral("View A"));
    // Paper 2, selected, moves with its layouts, open and selected.
    tree.SelectDrawing(Drawing(p2));
    const std::vector<std::pair<RecordId, int>> drawingMoves = {{p2, 0}, {p2, 3}, {p2, 1},
                                                                {a, 3},  {a, 0},  {b, 2}};
    for (const auto& [id, index] : drawingMoves) {
        SCOPED_TRACE(testing::Message() << "drawing " << id << " to " << index);
        ASSERT_EQ(doc.SetDrawingOrder(id, index), 1);
        EXPECT_EQ(tree.topLevelItem(0)->indexOfChild(Item(id)), index);
        EXPECT_EQ(tree.currentItem(), Item(p2));
        EXPECT_EQ(tree.GetTargetItem(), Item(p2));
        ExpectInStep();
    }
    EXPECT_EQ(Item(p2)->childCount(), 4);
    tree.SelectPartLayout(Layout(la));
    const std::vector<std::pair<RecordId, int>> layoutMoves = {
        {la, 0}, {la, 3}, {lb, 2}, {lb2, 0}, {SelfLayout(p2), 1}};
    for (const auto& [id, index] : layoutMoves) {
        SCOPED_TRACE(testing::Message() << "layout " << id << " to " << index);
        ASSERT_EQ(doc.SetPartLayoutOrder(id, index), 1);
        EXPECT_EQ(Item(p2)->indexOfChild(LayoutItem(id)), index);
        EXPECT_EQ(tree.currentItem(), LayoutItem(la));
        ExpectInStep();
    }
    // A selected layout moves along with its paper; a closed paper stays closed.
    doc.SetDrawingOrder(p2, 0);
    EXPECT_EQ(tree.currentItem(), LayoutItem(la));
    EXPECT_EQ(tree.GetTargetItem(), LayoutItem(la));
    tree.collapseItem(Item(p2));
    doc.SetDrawingOrder(p2, 2);
    EXPECT_EQ(tree.topLevelItem(0)->indexOfChild(Item(p2)), 2);
    EXPECT_FALSE(Item(p2)->isExpanded());
    EXPECT_EQ(tree.currentItem(), LayoutItem(la));
    EXPECT_EQ(tree.GetTargetItem(), LayoutItem(la));
    EXPECT_EQ(tree.MoveLayoutItem(nullptr, 0), 0);
    EXPECT_EQ(tree.MoveDrawingItem(nullptr, 0), 0);
}

TEST_F(DrawingTreeCtrlTest, ItemsOfADeletedDrawingAnswerNull) {
    // The tree is not told: its items must not reach the deleted drawing.
    doc.SetNotifyFunction(nullptr, nullptr);
    tree.setCurrentItem(LayoutItem(lb));
    QTreeWidgetItem* part = Item(b);
    QTreeWidgetItem* layout = tree.GetTargetItem();
    ASSERT_EQ(doc.DeleteDrawingFeature(b), 1);
    EXPECT_EQ(tree.GetItemDrawing(part), nullptr);
    EXPECT_EQ(tree.GetItemKind(part), CDrawingTreeCtrl::kKindPartDrawing);
    EXPECT_EQ(tree.GetItemDrawing(layout), nullptr);
    EXPECT_EQ(tree.GetItemLayout(layout), nullptr);
    DrawingFeatureBase* drawing = Drawing(a);
    const PartDrawingLayout* targetLayout = Layout(SelfLayout(p1));
    EXPECT_EQ(tree.GetTargetSelection(drawing, targetLayout), 1);
    EXPECT_EQ(drawing, nullptr);
    EXPECT_EQ(targetLayout, nullptr);
    // Refreshing everything keeps what they showed.
    const int image = tree.GetItemImage(part);
    tree.UpdateItemDisplay(part);
    tree.UpdateItemDisplay(layout);
    EXPECT_EQ(tree.SetActiveDrawing(Drawing(a), nullptr), 1);
    EXPECT_EQ(tree.GetItemImage(part), image);
    EXPECT_EQ(part->text(0), QStringLiteral("Part B"));
    EXPECT_FALSE(tree.IsItemActive(part, false));
    tree.SetActiveDrawing(Drawing(p1), Layout(SelfLayout(p1)));
    // Undo restores the drawing under the same id: the items answer it again.
    doc.Undo();
    EXPECT_EQ(tree.GetItemDrawing(part), Drawing(b));
    EXPECT_EQ(tree.GetItemLayout(layout), Layout(lb));
    // Told of the deletion, the tree drops the items and forgets the target.
    doc.SetNotifyFunction(&DrawingTreeCtrlTest::Forward, this);
    doc.DeleteDrawingFeature(b);
    EXPECT_EQ(tree.GetTargetItem(), tree.currentItem());
    EXPECT_EQ(tree.GetItemDrawing(tree.GetTargetItem()), tree.GetTargetDrawing());
    ExpectInStep();
}

TEST_F(DrawingTreeCtrlTest, RightPressSelectsWhatItHits) {
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QTreeWidgetItem* target = Item(a);
    const QPoint onItem = tree.visualItemRect(target).center();
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, onItem);
    EXPECT_EQ(tree.currentItem(), target);
    EXPECT_EQ(tree.GetTargetItem(), target);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, onItem);
    // On empty space nothing is selected.
    const QPoint below(onItem.x(), tree.viewport()->height() - 2);
    ASSERT_EQ(tree.itemAt(below), nullptr);
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, below);
    EXPECT_EQ(tree.GetTargetItem(), nullptr);
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, below);
    // A left click selects as usual.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, onItem);
    EXPECT_EQ(tree.GetTargetItem(), target);
}

}  // namespace
