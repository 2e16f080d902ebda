/*
 * Two combo boxes that drop down a tree, one over a document's layers and one over its drawings,
 * are driven here with simulated mouse and key input. Each fixture builds a small document, hands
 * it to the combo, sets the tree options and waits until the window is exposed, because the clicks
 * and the position checks need a shown widget. A test then opens the drop-down, looks items up by
 * their text in the combo's own tree, and checks the face text, the chosen id or drawing and the
 * number of selEndOk signals.
 */
#include "panels/CDrawingComboBox.h"
#include "panels/CDrawingTreeCtrl.h"
#include "panels/CLayerComboBox.h"
#include "panels/CLayerTreeCtrl.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "tests/panels/PanelTestSupport.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Searches at any depth and returns the first match, so a text listed twice, like "Paper 2" for a
// paper and its own layout, gives only one of its items. Null means the text is not listed, which
// some tests check for.
QTreeWidgetItem* FindText(const QTreeWidget& tree, const QString& text) {
    const QList<QTreeWidgetItem*> found =
        tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Hovers the item and releases the button on it, as a click in the open tree.
void ClickInDropDown(const QTreeWidget& tree, QTreeWidgetItem* item) {
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs
    // on.
    ASSERT_NE(item, nullptr);
    const QPoint at = tree.visualItemRect(item).center();
    paneltest::SendMouse(tree, QEvent::MouseMove, at, Qt::NoButton);
    paneltest::SendMouse(tree, QEvent::MouseButtonPress, at, Qt::LeftButton);
    paneltest::SendMouse(tree, QEvent::MouseButtonRelease, at, Qt::NoButton);
    // Delivers events still queued by the click, so that the caller checks the state after them.
    QCoreApplication::processEvents();
}

// L1, G { A }, and a combo of the default picker options of a feature's
// layer row (layers clickable, groups listed but not clickable).
class LayerComboBoxTest : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        l1 = doc.AddLayer(QStringLiteral("L1"));
        g = doc.AddLayerGroup(QStringLiteral("G"));
        // The group's id goes in here, so G has to be added before its layer.
        a = doc.AddLayer(QStringLiteral("A"), g);
        combo.SetDocument(&doc);
        combo.SetTreeOptions(0x16);
        combo.setGeometry(20, 20, 120, 24);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    }
    // Dereferences the drop-down without a check; the tests open it before their first call.
    QTreeWidget& Tree() { return *combo.GetDropDown(); }

    // Declared before the combo so that it is destroyed after it: the combo is given a pointer to
    // this document.
    Draw2dDocument doc;
    CLayerComboBox combo;
    RecordId l1 = 0, g = 0, a = 0;
};

TEST_F(LayerComboBoxTest, FaceNamesTheShownEntry) {
    // The unknown id 9999 has to stay last: the combo still holds it when the drop-down is opened
    // below.
    const struct {
        RecordId id;
        QString text;
    } cases[] = {{-1, QStringLiteral("All Layers")},
                 {0, QStringLiteral("(None)")},
                 {a, QStringLiteral("A")},
                 {9999, QString()}};
    for (const auto& c : cases) {
        combo.SetLayerId(c.id);
        EXPECT_EQ(combo.GetFaceText(), c.text) << c.id;
    }
    // A layer that went away leaves nothing to select in the drop-down.
    QTest::mouseClick(&combo, Qt::LeftButton);
    ASSERT_TRUE(combo.IsDropDownVisible());
    EXPECT_EQ(Tree().currentItem(), nullptr);
}

TEST_F(LayerComboBoxTest, MouseChoosesALayerButNoGroup) {
    combo.SetLayerId(l1);
    // Counts accepted choices over the whole test: 0 after the group, 1 after A, 2 after A again,
    // and still 2 when a press on the combo closes the tree.
    QSignalSpy chosen(&combo, &CDropDownTreeComboBox::selEndOk);
    QTest::mouseClick(&combo, Qt::LeftButton);
    ASSERT_TRUE(combo.IsDropDownVisible());
    EXPECT_EQ(Tree().currentItem(), FindText(Tree(), QStringLiteral("L1")));

    ClickInDropDown(Tree(), FindText(Tree(), QStringLiteral("G")));
    EXPECT_TRUE(combo.IsDropDownVisible()) << "a group is no choice here";
    EXPECT_EQ(chosen.count(), 0);

    ClickInDropDown(Tree(), FindText(Tree(), QStringLiteral("A")));
    EXPECT_FALSE(combo.IsDropDownVisible());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(combo.GetLayerId(), a);
    EXPECT_EQ(combo.GetFaceText(), QStringLiteral("A"));

    // The same layer again is still a choice the owner hears of.
    QTest::mouseClick(&combo, Qt::LeftButton);
    ClickInDropDown(Tree(), FindText(Tree(), QStringLiteral("A")));
    EXPECT_EQ(chosen.count(), 2);

    // A second press on the combo closes the open drop-down.
    QTest::mouseClick(&combo, Qt::LeftButton);
    ASSERT_TRUE(combo.IsDropDownVisible());
    QTest::mouseClick(&combo, Qt::LeftButton);
    EXPECT_FALSE(combo.IsDropDownVisible());
    EXPECT_EQ(chosen.count(), 2);
}

TEST_F(LayerComboBoxTest, KeysOpenMoveAcceptAndCancel) {
    combo.SetLayerId(l1);
    combo.setFocus();
    QSignalSpy chosen(&combo, &CDropDownTreeComboBox::selEndOk);
    QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo.IsDropDownVisible());
    QTest::keyClick(&Tree(), Qt::Key_Escape);
    EXPECT_FALSE(combo.IsDropDownVisible());
    EXPECT_EQ(combo.GetLayerId(), l1);
    EXPECT_EQ(chosen.count(), 0);

    // Escape left L1 chosen, so this opening starts from L1 again and two Down presses reach A.
    // The keys do stop on the group, though a click cannot choose it.
    QTest::keyClick(&combo, Qt::Key_Down);
    ASSERT_TRUE(combo.IsDropDownVisible());
    // L1 -> G -> A: the keys walk the tree, Enter takes the layer reached.
    QTest::keyClick(&Tree(), Qt::Key_Down);
    QTest::keyClick(&Tree(), Qt::Key_Down);
    QTest::keyClick(&Tree(), Qt::Key_Return);
    EXPECT_FALSE(combo.IsDropDownVisible());
    EXPECT_EQ(combo.GetLayerId(), a);
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(LayerComboBoxTest, EveryOpeningShowsTheLayersOfNow) {
    QTest::mouseClick(&combo, Qt::LeftButton);
    EXPECT_EQ(FindText(Tree(), QStringLiteral("New")), nullptr);
    // This click closes the drop-down, so the layer is added while it is closed and the next click
    // is a real opening.
    QTest::mouseClick(&combo, Qt::LeftButton);
    doc.AddLayer(QStringLiteral("New"));
    QTest::mouseClick(&combo, Qt::LeftButton);
    EXPECT_NE(FindText(Tree(), QStringLiteral("New")), nullptr);
}

TEST_F(LayerComboBoxTest, DropDownWidthFollowsTheComboUpToABound) {
    combo.setGeometry(20, 20, 260, 24);
    QTest::mouseClick(&combo, Qt::LeftButton);
    EXPECT_EQ(Tree().width(), 260) << "a narrow tree is as wide as the combo";
    const QPoint comboBottom = combo.mapToGlobal(QPoint(0, combo.height()));
    EXPECT_EQ(Tree().geometry().topLeft(), comboBottom);
    QTest::mouseClick(&combo, Qt::LeftButton);

    // Sixty wide letters need more room than the bound allows, and the combo is narrowed to 80, so
    // only the bound can decide the width.
    doc.AddLayer(QString(60, QLatin1Char('W')));
    combo.setGeometry(20, 20, 80, 24);
    QTest::mouseClick(&combo, Qt::LeftButton);
    EXPECT_EQ(Tree().width(), CDropDownTreeComboBox::kMaxDropDownWidth);
    QTest::mouseClick(&combo, Qt::LeftButton);

    // At the bottom of the screen the drop-down opens above the combo.
    const QRect screen = combo.screen()->geometry();
    // Leaves just a few pixels below the 24 pixel high combo, too little for the tree.
    combo.move(20, screen.bottom() - 30);
    QTest::mouseClick(&combo, Qt::LeftButton);
    // QRect::bottom() is the last row inside the rectangle: a top of 100 and a height of 50 give
    // 149. Adding 1 gives the row just below the tree, which must be the combo's top row.
    EXPECT_EQ(Tree().geometry().bottom() + 1, combo.mapToGlobal(QPoint(0, 0)).y());
}

// Paper 1, Part A, Paper 2 { Paper 2, View A } with papers, part drawings and layouts listed.
class DrawingComboBoxTest : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        // A new document already holds a paper at index 0.
        p1 = doc.GetDrawingFeatureByIndex(0)->GetDrawingID();
        partA = doc.AddPartDrawingFeature(QStringLiteral("Part A"));
        p2 = doc.AddPaperFeature(QStringLiteral("Paper 2"));
        view = doc.AddPartLayout(p2, partA, QStringLiteral("View A"));
        combo.SetDocument(&doc);
        combo.SetTreeOptions(CDrawingTreeCtrl::kOptionPapers |
                             CDrawingTreeCtrl::kOptionPartDrawings |
                             CDrawingTreeCtrl::kOptionLayouts);
        combo.SetDrawing(doc.GetDrawingFeatureByID(p1), nullptr);
        combo.setGeometry(20, 20, 120, 24);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    }
    QTreeWidget& Tree() { return *combo.GetDropDown(); }

    Draw2dDocument doc;
    CDrawingComboBox combo;
    RecordId p1 = 0, partA = 0, p2 = 0, view = 0;
};

TEST_F(DrawingComboBoxTest, ChoosingALayoutShowsItsName) {
    EXPECT_EQ(combo.GetFaceText(), doc.GetDrawingFeatureByID(p1)->GetDrawingName());
    QSignalSpy chosen(&combo, &CDropDownTreeComboBox::selEndOk);
    QTest::mouseClick(&combo, Qt::LeftButton);
    ASSERT_TRUE(combo.IsDropDownVisible());
    ClickInDropDown(Tree(), FindText(Tree(), QStringLiteral("View A")));
    EXPECT_EQ(chosen.count(), 1);
    DrawingFeatureBase* drawing = nullptr;
    PartDrawingLayout* layout = nullptr;
    EXPECT_EQ(combo.GetDrawing(drawing, layout), 1);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetLayoutID(), view);
    // The layout lies on Paper 2, but the drawing answered is the one it shows, Part A.
    EXPECT_EQ(drawing, doc.GetDrawingFeatureByID(partA));
    EXPECT_EQ(combo.GetFaceText(), QStringLiteral("View A"));

    // A part drawing's own item goes by the drawing's name; Enter takes it.
    QTest::keyClick(&combo, Qt::Key_Down);
    ASSERT_TRUE(combo.IsDropDownVisible());
    EXPECT_EQ(Tree().currentItem(), FindText(Tree(), QStringLiteral("View A")));
    // Only moves the current item; the choice is made by the Return key that follows.
    Tree().setCurrentItem(FindText(Tree(), QStringLiteral("Part A")));
    QTest::keyClick(&Tree(), Qt::Key_Return);
    EXPECT_EQ(combo.GetFaceText(), QStringLiteral("Part A"));
    EXPECT_EQ(chosen.count(), 2);
}

// Unlike the layer combo, this one does not refill its tree on a later opening, so a paper added
// in between stays unlisted.
TEST_F(DrawingComboBoxTest, LaterOpeningsKeepTheFirstTree) {
    QTest::mouseClick(&combo, Qt::LeftButton);
    QTest::keyClick(&Tree(), Qt::Key_Escape);
    doc.AddPaperFeature(QStringLiteral("Paper 3"));
    QTest::mouseClick(&combo, Qt::LeftButton);
    EXPECT_EQ(FindText(Tree(), QStringLiteral("Paper 3")), nullptr);
    // Shows that the tree still has its items, so the missing Paper 3 is not due to an empty tree.
    EXPECT_NE(FindText(Tree(), QStringLiteral("Paper 2")), nullptr);
}

}  // namespace
