/*
 * Checks the layer tree control directly, without a dialog around it. Fill sets the option bits
 * and then hands over the document, in that order, because the bits decide which entries are
 * listed. The tree does not follow the document by itself here: a test changes the document and
 * then calls UpdateLayer, while the move and remove calls act on the items alone. These calls
 * return 1 when they found their entry and 0 for an unknown id.
 */
#include "panels/CLayerTreeCtrl.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QTest>

#include <vector>

namespace {

// L1, G { A, H { C } }, E (empty group)
class LayerTreeCtrlTest : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        l1 = doc.AddLayer(QStringLiteral("L1"));
        g = doc.AddLayerGroup(QStringLiteral("G"));
        a = doc.AddLayer(QStringLiteral("A"), g);
        h = doc.AddLayerGroup(QStringLiteral("H"), g);
        c = doc.AddLayer(QStringLiteral("C"), h);
        e = doc.AddLayerGroup(QStringLiteral("E"));
        doc.SetCurrentLayerID(l1);
        tree.resize(240, 400);
    }

    // Texts in depth-first order, indented by depth.
    std::vector<QString> Texts() const {
        // Adds one space for each ancestor: C lies below H, G and the root entry, so it reads "
        // C" with three spaces. The walk crosses from one top-level item to the next, and an empty
        // tree gives an empty list.
        std::vector<QString> texts;
        for (QTreeWidgetItem* item = tree.topLevelItem(0); item != nullptr;
             item = tree.GetNextItemInOrder(item)) {
            QString indent;
            for (const QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) {
                indent += QLatin1Char(' ');
            }
            texts.push_back(indent + item->text(0));
        }
        return texts;
    }
    void Fill(std::uint16_t options) {
        // Must be set before SetDocument, which builds the items according to it.
        tree.m_options = options;
        tree.SetDocument(&doc);
    }

    Draw2dDocument doc;
    CLayerTreeCtrl tree;
    RecordId l1 = 0, g = 0, a = 0, h = 0, c = 0, e = 0;
};

TEST_F(LayerTreeCtrlTest, OptionBitsChooseTheListedEntries) {
    Fill(CLayerTreeCtrl::kDefaultOptions);
    EXPECT_EQ(Texts(),
              (std::vector<QString>{"All Layers", " L1", " G", "  A", "  H", "   C", " E"}));
    Fill(CLayerTreeCtrl::kOptionGroups);
    // Without the root entry, G and E become top-level items and H moves up one level. L1, A and C
    // are left out.
    EXPECT_EQ(Texts(), (std::vector<QString>{"G", " H", "E"}));
    Fill(CLayerTreeCtrl::kOptionNoneItem | CLayerTreeCtrl::kOptionRootItem);
    EXPECT_EQ(Texts(), (std::vector<QString>{"(None)", "All Layers"}));
    // The "(None)" entry has a layer record as well, with id 0, so GetItemLayer can be used on it
    // like on the others.
    EXPECT_EQ(tree.GetItemLayer(tree.topLevelItem(0))->GetLayerID(), 0);
    Fill(CLayerTreeCtrl::kOptionAllEntries);
    EXPECT_EQ(Texts(), (std::vector<QString>{"L1", "G", " A", " H", "  C", "E"}));
    // A document without layers lists only what the options ask for.
    Draw2dDocument empty;
    tree.m_options = CLayerTreeCtrl::kDefaultOptions | CLayerTreeCtrl::kOptionNoneItem;
    tree.SetDocument(&empty);
    EXPECT_EQ(Texts(), (std::vector<QString>{"(None)", "All Layers"}));
    // With the none entry first the root group can be collapsed.
    tree.collapseItem(tree.topLevelItem(1));
    EXPECT_FALSE(tree.topLevelItem(1)->isExpanded());
}

TEST_F(LayerTreeCtrlTest, PressesOnEntriesThatCannotBeClickedAreIgnored) {
    // Takes away just the one bit, so groups are still listed but no longer react to the mouse.
    Fill(CLayerTreeCtrl::kDefaultOptions & ~CLayerTreeCtrl::kOptionGroupsClickable);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    // Starts from a known entry, so a press that is ignored can be told from one that selects.
    tree.setCurrentItem(tree.FindLayerItem(l1));
    QTreeWidgetItem* group = tree.FindLayerItem(g);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(group).center());
    EXPECT_EQ(tree.currentItem(), tree.FindLayerItem(l1));
    // The expand button of the group does not collapse it either.
    const QRect row = tree.visualItemRect(group);
    // The expand button is drawn in the indentation to the left of the item's rectangle. With an
    // indentation of 20 and a left edge at 40, the click goes to x = 30, at the middle of the row.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree.indentation() / 2, row.center().y()));
    EXPECT_TRUE(group->isExpanded());
    // The keys still reach it.
    tree.setFocus();
    // G is the row right after L1, so one step down lands on it: only the mouse is kept off
    // groups.
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(tree.currentItem(), group);
    EXPECT_EQ(tree.GetTargetItem(), group);
}

TEST_F(LayerTreeCtrlTest, ShowsEachRecordsStateAndUpdatesByRecord) {
    Fill(CLayerTreeCtrl::kDefaultOptions);
    // The current layer keeps its picture and bold text even when hidden.
    doc.SetLayerHide(l1, 1);
    doc.SetLayerState(a, 1);
    doc.SetLayerHide(c, 1);
    EXPECT_EQ(tree.UpdateLayer(l1, false), 1);
    // One recursive call on G is enough for A, its child, and for C, which lies a level deeper in
    // H.
    EXPECT_EQ(tree.UpdateLayer(g, true), 1);
    QTreeWidgetItem* current = tree.FindLayerItem(l1);
    EXPECT_EQ(tree.GetItemImage(current), CLayerTreeCtrl::kImageCurrentLayer);
    EXPECT_EQ(tree.GetItemOverlay(current), CLayerTreeCtrl::kOverlayCurrent);
    EXPECT_TRUE(current->font(0).bold());
    // No text colour is set on the current layer even though it is hidden, whereas the hidden
    // layer C gets one below.
    EXPECT_FALSE(current->data(0, Qt::ForegroundRole).isValid());
    EXPECT_EQ(tree.GetItemOverlay(tree.FindLayerItem(a)), CLayerTreeCtrl::kOverlayDisplayOnly);
    QTreeWidgetItem* hidden = tree.FindLayerItem(c);
    EXPECT_EQ(tree.GetItemImage(hidden), CLayerTreeCtrl::kImageHiddenLayer);
    EXPECT_TRUE(hidden->data(0, Qt::ForegroundRole).isValid());
    // A recursive update leaves the group's own record alone.
    doc.SetLayerName(g, QStringLiteral("Renamed"));
    EXPECT_EQ(tree.UpdateLayer(g, true), 1);
    EXPECT_EQ(tree.FindLayerItem(g)->text(0), QStringLiteral("G"));
    EXPECT_EQ(tree.UpdateLayer(g, false), 1);
    EXPECT_EQ(tree.FindLayerItem(g)->text(0), QStringLiteral("Renamed"));
    // The root keeps its own text; unknown ids change nothing.
    EXPECT_EQ(tree.UpdateLayer(-1, false), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("All Layers"));
    EXPECT_EQ(tree.UpdateLayer(999, false), 0);
    EXPECT_EQ(tree.RemoveLayerItem(999), 0);
    // The target group exists; the unknown id of the moved entry alone makes the call fail.
    EXPECT_EQ(tree.MoveLayerItemInto(999, g), 0);
}

TEST_F(LayerTreeCtrlTest, SummarizesTheLayersBelowAGroup) {
    Fill(CLayerTreeCtrl::kDefaultOptions);
    // E has no layers below it, so there is nothing to sum up and the result is null. Callers must
    // check for that before using it.
    EXPECT_EQ(tree.SummarizeGroup(tree.FindLayerItem(e)), nullptr);
    doc.SetLayerHide(a, 1);
    doc.SetLayerColorNo(c, 5);
    // Brings the items up to date with the document before the summary is asked for.
    tree.UpdateLayer(g, true);
    std::unique_ptr<LayerFeature> summary = tree.SummarizeGroup(tree.FindLayerItem(g));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->IsGroup());
    // A is hidden but C, two levels down, is not. A group counts as hidden only when all layers
    // below it are.
    EXPECT_FALSE(summary->IsHide());
    EXPECT_TRUE(summary->IsPrintable());
    // A and C have different colours, which is reported as -1.
    EXPECT_EQ(summary->GetColorNo(), -1);
    EXPECT_EQ(summary->GetLayerState(), 0);
    doc.SetLayerHide(c, 1);
    doc.SetLayerState(c, 1);
    tree.UpdateLayer(g, true);
    summary = tree.SummarizeGroup(tree.FindLayerItem(g));
    // Now both layers are hidden, so the group is too. The states differ, 0 for A and 1 for C, and
    // give the mixed value.
    EXPECT_TRUE(summary->IsHide());
    EXPECT_EQ(summary->GetLayerState(), LayerFeature::kStateMixedValue);
}

TEST_F(LayerTreeCtrlTest, MovesPlaceTheItemAtItsNewPosition) {
    Fill(CLayerTreeCtrl::kDefaultOptions);
    // Into another group of two children at index 1: between them.
    EXPECT_EQ(tree.MoveLayerItemTo(l1, g, 1), 1);
    QTreeWidgetItem* group = tree.FindLayerItem(g);
    EXPECT_EQ(group->indexOfChild(tree.FindLayerItem(l1)), 1);
    EXPECT_EQ(group->childCount(), 3);
    // An index past the end appends; after and before go beside the reference.
    EXPECT_EQ(tree.MoveLayerItemTo(a, g, 7), 1);
    EXPECT_EQ(group->indexOfChild(tree.FindLayerItem(a)), 2);
    EXPECT_EQ(tree.MoveLayerItemBefore(a, l1), 1);
    EXPECT_EQ(group->indexOfChild(tree.FindLayerItem(a)), 0);
    // L1 has left the root level, so it holds G and E, and H lands behind them at index 2. Its
    // child C and its expanded state go with it.
    EXPECT_EQ(tree.MoveLayerItemAfter(h, e), 1);
    EXPECT_EQ(tree.FindLayerItem(h)->parent(), tree.topLevelItem(0));
    EXPECT_EQ(tree.topLevelItem(0)->indexOfChild(tree.FindLayerItem(h)), 2);
    EXPECT_TRUE(tree.FindLayerItem(h)->isExpanded());
    EXPECT_EQ(tree.FindLayerItem(c)->parent(), tree.FindLayerItem(h));
    // Removing a group drops the items below it from the lookup too.
    EXPECT_EQ(tree.RemoveLayerItem(h), 1);
    EXPECT_EQ(tree.FindLayerItem(c), nullptr);
}

}  // namespace
