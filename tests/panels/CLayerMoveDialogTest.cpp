/*
 * Drives the layer move dialog with simulated mouse and key input over a small document of nested
 * groups. The fixture fills the document, passes it and the moved ids to the dialog, and shows the
 * window first, because clicks are aimed at the rectangles of rows on screen. A test picks a
 * target with Click, then reads which placements and whether OK are enabled, or which target and
 * placement an accepted dialog reports. As gtest builds a new fixture for each test, no choice
 * carries over from one test to another.
 */
#include "panels/CLayerMoveDialog.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "panels/CLayerTreeCtrl.h"
#include "platform/MessageBox.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// root
//   Walls (group, moved)
//     Outer
//     Openings (group)
//       Doors
//   Text (moved)
//   Notes
//   Spare (group)
class LayerMoveDialogTest : public EnglishLanguageSuite {
protected:
    // The waiting at the end is checked with EXPECT_TRUE because gtest's fatal ASSERT macros
    // cannot be used in a constructor.
    LayerMoveDialogTest() {
        walls = document.AddLayerGroup(QStringLiteral("Walls"));
        outer = document.AddLayer(QStringLiteral("Outer"), walls);
        openings = document.AddLayerGroup(QStringLiteral("Openings"), walls);
        doors = document.AddLayer(QStringLiteral("Doors"), openings);
        text = document.AddLayer(QStringLiteral("Text"));
        notes = document.AddLayer(QStringLiteral("Notes"));
        spare = document.AddLayerGroup(QStringLiteral("Spare"));
        dialog.SetDocument(&document);
        // Moving Walls and Text gives one moved group with nested contents and one moved plain
        // layer, and leaves Notes and Spare as free targets.
        dialog.SetMovedLayerIDs({walls, text});
        dialog.resize(360, 480);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        tree = dialog.GetTree();
    }

    // Clicks the row as a user would, then checks that it really became the current one, so that a
    // missed click is not taken for a wrong button state later. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    void Click(RecordId id) {
        QTreeWidgetItem* item = tree->FindLayerItem(id);
        ASSERT_NE(item, nullptr) << id;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
        ASSERT_EQ(tree->currentItem(), item) << id;
    }
    QRadioButton* Placement(int placement) const { return dialog.GetPlacementButton(placement); }
    // Which placements can be chosen, before / after / into.
    std::vector<bool> Enabled() const {
        return {Placement(0)->isEnabled(), Placement(1)->isEnabled(), Placement(2)->isEnabled()};
    }

    // The dialog holds a pointer to the document, so the document is declared first and is
    // destroyed last.
    Draw2dDocument document;
    CLayerMoveDialog dialog;
    CLayerTreeCtrl* tree = nullptr;
    RecordId walls = 0, outer = 0, openings = 0, doors = 0, text = 0, notes = 0, spare = 0;
};

using Flags = std::vector<bool>;

}  // namespace

TEST_F(LayerMoveDialogTest, StartsOnTheRootGroupWithNoPlacementAndNoOk) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Move Layer"));
    ASSERT_NE(tree->topLevelItem(0), nullptr);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("All Layers"));
    ASSERT_NE(tree->GetTargetLayer(), nullptr);
    EXPECT_EQ(tree->GetTargetLayer()->GetLayerID(), LayerFeatureTable::GetRootLayerID());
    EXPECT_EQ(Enabled(), Flags({false, false, false}));
    // "Before" is checked although its button is disabled, so a choice already stands when a valid
    // target is picked.
    EXPECT_TRUE(Placement(CLayerMoveDialog::kPlacementBefore)->isChecked());
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    EXPECT_EQ(dialog.focusWidget(), tree);
    EXPECT_FALSE(dialog.GetHelpButton()->icon().isNull());
    {
        // Without the program around there is no help to open: the user is told so.
        int boxes = 0;
        // The hook answers in place of the user, so no box waits for input, and it counts how
        // often one was asked for.
        platform::ScopedMessageBoxHook hook([&](const platform::MessageBoxRequest&) {
            ++boxes;
            return platform::kIdOk;
        });
        QTest::mouseClick(dialog.GetHelpButton(), Qt::LeftButton);
        EXPECT_EQ(boxes, 1);
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(dialog.findChild<QRadioButton*>(QString::number(CLayerMoveDialog::kIdInto)),
              Placement(CLayerMoveDialog::kPlacementInto));

    // Back to the root from a valid target takes everything away again.
    Click(spare);
    // Spare is a group outside the moved entries, so all three placements and OK come on.
    EXPECT_EQ(Enabled(), Flags({true, true, true}));
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(tree->topLevelItem(0)).center());
    EXPECT_EQ(Enabled(), Flags({false, false, false}));
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
}

TEST_F(LayerMoveDialogTest, TheMovedEntriesAndWhatLiesInsideThemAreNoTarget) {
    // Two separate rules are checked here. The placements depend only on whether the entry is a
    // group, while OK depends on whether it is moved or lies inside something moved. Walls shows
    // the difference: all three placements are enabled, yet OK is off.
    const struct {
        const char* name;
        RecordId id;
        bool ok;
        Flags placements;
    } cases[] = {
        {"moved layer", text, false, {true, true, false}},
        {"moved group", walls, false, {true, true, true}},
        {"layer in moved group", outer, false, {true, true, false}},
        {"group in moved group", openings, false, {true, true, true}},
        {"layer two levels down", doors, false, {true, true, false}},
        {"other layer", notes, true, {true, true, false}},
        {"other group", spare, true, {true, true, true}},
    };
    for (const auto& c : cases) {
        Click(c.id);
        EXPECT_EQ(dialog.GetOkButton()->isEnabled(), c.ok) << c.name;
        EXPECT_EQ(Enabled(), c.placements) << c.name;
    }

    // Setting the moved ids judges the chosen target again.
    dialog.SetMovedLayerIDs({spare});
    // The loop ended on Spare, which is still the chosen target, so OK goes off without a new
    // click.
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    // Spare is neither Doors nor inside it, so the same target becomes valid again.
    dialog.SetMovedLayerIDs({doors});
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
}

TEST_F(LayerMoveDialogTest, FromAGroupWithIntoChosenToALayerTheChoiceFallsBackToBefore) {
    Click(spare);
    QTest::mouseClick(Placement(CLayerMoveDialog::kPlacementInto), Qt::LeftButton);
    // Without this check the test could pass for the wrong reason, as "before" is the choice the
    // dialog starts with.
    ASSERT_TRUE(Placement(CLayerMoveDialog::kPlacementInto)->isChecked());
    // A plain layer cannot take "into", so the check mark must leave a button that is being
    // disabled.
    Click(notes);
    EXPECT_TRUE(Placement(CLayerMoveDialog::kPlacementBefore)->isChecked());
    EXPECT_FALSE(Placement(CLayerMoveDialog::kPlacementInto)->isChecked());
    EXPECT_FALSE(Placement(CLayerMoveDialog::kPlacementInto)->isEnabled());

    // "After" survives the switch to a layer.
    Click(spare);
    QTest::mouseClick(Placement(CLayerMoveDialog::kPlacementAfter), Qt::LeftButton);
    Click(notes);
    EXPECT_TRUE(Placement(CLayerMoveDialog::kPlacementAfter)->isChecked());
}

TEST_F(LayerMoveDialogTest, OkAnswersTheTargetAndThePlacement) {
    Click(spare);
    QTest::mouseClick(Placement(CLayerMoveDialog::kPlacementInto), Qt::LeftButton);
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // The answers are read after the dialog has closed, as a caller would do, so they must outlast
    // the window's hiding.
    EXPECT_EQ(dialog.GetTargetLayerID(), spare);
    EXPECT_EQ(dialog.GetPlacement(), CLayerMoveDialog::kPlacementInto);
}

TEST_F(LayerMoveDialogTest, EnterChoosesOnlyAValidTargetAndEscCancels) {
    // On the root Enter does nothing.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    Click(text);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "a moved layer is no target";

    QTest::keyClick(tree, Qt::Key_Down);  // to Notes
    QTest::mouseClick(Placement(CLayerMoveDialog::kPlacementAfter), Qt::LeftButton);
    // The click on the radio button may have taken the focus, so it is put back on the tree.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetTargetLayerID(), notes);
    EXPECT_EQ(dialog.GetPlacement(), CLayerMoveDialog::kPlacementAfter);

    // The same dialog is shown a second time, so the earlier Accepted must give way to Rejected.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(LayerMoveDialogTest, ARightClickOnEmptySpaceKeepsTheChosenTarget) {
    Click(spare);
    const QRect last = tree->visualItemRect(tree->FindLayerItem(spare));
    // Spare is the last row, so a point three row heights below it hits no item. With a row from
    // 140 to 159, 20 pixels high, y is 159 + 60 = 219.
    const QPoint empty(last.left(), last.bottom() + 3 * last.height());
    // Both checks guard the set-up: the point must be inside the viewport and on no row, or the
    // right click would test something else.
    ASSERT_LT(empty.y(), tree->viewport()->height());
    ASSERT_EQ(tree->itemAt(empty), nullptr);
    // Through the window, where the platform turns a right press into a menu request.
    QTest::mouseClick(dialog.windowHandle(), Qt::RightButton, {},
                      tree->viewport()->mapTo(&dialog, empty));
    // A click on a disabled OK would do nothing, so the test stops here if the target was lost.
    ASSERT_TRUE(dialog.GetOkButton()->isEnabled());
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetTargetLayerID(), spare);
}
