/*
 * Works the layer table view, its list and its preview through clicks, drags, keys and commands,
 * and checks the outcome mainly in the document's layer table. The fixture registers Forward with
 * the document, so changes come back to the view through OnDocumentUpdated, whether the view or
 * the test made them. Rows move as layers are added, moved or deleted, so the helpers take record
 * ids and look up the row at the moment of use. The last test runs the preview window alone with
 * its own document.
 */
#include "panels/CLayerTableView.h"

#include "controls/CSelectColorComboBox.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "panels/CLayerCommandTreeCtrl.h"
#include "panels/CLayerListCtrl.h"
#include "panels/CLayerPreviewWnd.h"
#include "panels/LayerTableViewSetting.h"
#include "platform/MessageBox.h"
#include "tests/support/EnglishLanguageSuite.h"
#include "tests/support/ListDrag.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

// Root: L1 (current), G { A, B }, E (empty group), L2, L3
class LayerTableViewTest : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        // Registered before the layers are added, so notifications can reach the view before
        // OnInitialUpdate has given it the document.
        doc.SetNotifyFunction(&LayerTableViewTest::Forward, this);
        l1 = doc.AddLayer(QStringLiteral("L1"));
        g = doc.AddLayerGroup(QStringLiteral("G"));
        a = doc.AddLayer(QStringLiteral("A"), g);
        b = doc.AddLayer(QStringLiteral("B"), g);
        e = doc.AddLayerGroup(QStringLiteral("E"));
        l2 = doc.AddLayer(QStringLiteral("L2"));
        l3 = doc.AddLayer(QStringLiteral("L3"));
        doc.SetCurrentLayerID(l1);
        // Two lines make L2 the only layer with features: its count reads "2", and it is the one
        // that deleting has to ask about.
        AddLine(l2);
        AddLine(l2);
        // Forgets the steps made above, so an Undo in a test can only take back what that test
        // did.
        doc.ClearUndoRedoHistory();
        view.resize(900, 400);
        view.OnInitialUpdate(&doc, kNoRecord);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        list = view.GetList();
    }

    // The document takes a plain function and a context pointer, so this is static and gets the
    // fixture back from the context.
    static int Forward(NotifyInfoBase* info, void* context) {
        static_cast<LayerTableViewTest*>(context)->view.OnDocumentUpdated(info);
        return 1;
    }

    void AddLine(RecordId layer) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        line.SetLayerID(layer);
        doc.AddFeature(&line);
    }
    int Row(RecordId id) const { return list->FindRow(id); }
    // The row is looked up on each call, so the point is right even after the rows have changed
    // order. The list must be laid out and contain the id.
    QPoint Cell(RecordId id, int column) const {
        return list->GetCellRect(Row(id), column).center();
    }
    void Click(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, point);
    }
    // The first click has no modifier and replaces the old selection; the others hold Ctrl and add
    // to it. Column 7 is used because a click in columns such as 1, 2 or 6 changes the layer. An
    // empty list only moves the focus and leaves the selection alone.
    void SelectRows(std::initializer_list<RecordId> ids) {
        list->setFocus();
        bool first = true;
        for (const RecordId id : ids) {
            Click(Cell(id, 7), first ? Qt::NoModifier : Qt::ControlModifier);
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
    std::vector<RecordId> Children(RecordId parent) const {
        std::vector<RecordId> ids;
        const LayerFeatureTable* table = doc.GetLayerTable();
        for (int i = 0; i < table->GetChildLayerFeatureCount(parent); ++i) {
            ids.push_back(table->GetChildLayerID(parent, i));
        }
        return ids;
    }
    // The target is in viewport coordinates and is worked out before the press, so it refers to
    // the row positions as they were before the drop.
    void Drag(RecordId from, const QPoint& to) {
        DragInViewport(list->viewport(), Cell(from, 7), to);
    }
    const LayerFeatureTable& Table() const { return *doc.GetLayerTable(); }

    // Members are destroyed in reverse order, so the view goes before the setting and the document
    // whose addresses it was given.
    Draw2dDocument doc;
    LayerTableViewSetting setting;
    CLayerTableView view{&setting};
    CLayerListCtrl* list = nullptr;
    RecordId l1 = 0, g = 0, a = 0, b = 0, e = 0, l2 = 0, l3 = 0;
};

TEST_F(LayerTableViewTest, ListsTheGroupWithItsAggregatesAndFollowsChangesMadeElsewhere) {
    // A and B are missing because the list shows one level at a time, here the root.
    EXPECT_EQ(Names(), (std::vector<QString>{"L1", "G", "E", "L2", "L3"}));
    EXPECT_EQ(list->GetCurrentLayer(), l1);
    EXPECT_EQ(list->GetRowCountText(Row(l2)), QStringLiteral("2"));
    EXPECT_EQ(list->GetRowCountText(Row(g)), QString());

    // Changes made by another window reach the rows one by one.
    const RecordId added = doc.AddLayer(QStringLiteral("New"));
    doc.SetLayerName(l3, QStringLiteral("Renamed"));
    doc.DeleteLayer(l2);
    AddLine(l3);
    // New was appended at the end of the root, L3 kept its place under its new name, and the row
    // of L2 is gone.
    EXPECT_EQ(Names(), (std::vector<QString>{"L1", "G", "E", "Renamed", "New"}));
    EXPECT_EQ(list->GetRowCountText(Row(l3)), QStringLiteral("1"));
    doc.MoveBeforeLayer(added, l1);
    EXPECT_EQ(Names(), (std::vector<QString>{"New", "L1", "G", "E", "Renamed"}));
    doc.SetCurrentLayerID(l3);
    EXPECT_EQ(list->GetCurrentLayer(), l3);

    // A double click on a group shows its layers; up one level comes back.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, Cell(g, 0));
    EXPECT_EQ(view.GetShownGroup(), g);
    EXPECT_EQ(Names(), (std::vector<QString>{"A", "B"}));
    doc.SetLayerHide(a, 1);
    EXPECT_EQ(Table().IsLayerHide(a), true);
    view.GetAction(CLayerTableView::kIdUpOneLevel)->trigger();
    // kNoRecord is how the view reports that it shows the root level.
    EXPECT_EQ(view.GetShownGroup(), kNoRecord);
}

TEST_F(LayerTableViewTest, ClicksOnStateAndCheckBoxesChangeTheLayerInOneStep) {
    Click(list->GetCellRect(Row(l2), 1).topLeft() + QPoint(8, list->GetRowHeight() / 2));
    EXPECT_EQ(Table().GetLayerState(l2), 1);
    // Nothing has been selected yet by the test, so L1, the current layer, is the selection the
    // list started with.
    EXPECT_EQ(list->GetSelectedLayerIds(), std::vector<RecordId>{l1})
        << "a state click leaves the selection";
    Click(list->GetCellRect(Row(l2), 2).center());
    EXPECT_TRUE(Table().IsLayerHide(l2));
    Click(list->GetCellRect(Row(l2), 6).center());
    EXPECT_FALSE(Table().IsLayerPrintable(l2));
    // Takes back only the click on the print box. The hide click before it stays, which shows that
    // each click is an undo step of its own.
    doc.Undo();
    EXPECT_TRUE(Table().IsLayerPrintable(l2));
    EXPECT_TRUE(Table().IsLayerHide(l2));

    // The empty group has nothing to change: nothing happens.
    Click(list->GetCellRect(Row(e), 1).topLeft() + QPoint(8, list->GetRowHeight() / 2));
    EXPECT_EQ(list->GetSelectedLayerIds(), std::vector<RecordId>{l1});

    // A click on the icon area makes the layer current.
    Click(list->GetCellRect(Row(l3), 0).topLeft() + QPoint(10, list->GetRowHeight() / 2));
    EXPECT_EQ(doc.GetCurrentLayerID(), l3);
}

TEST_F(LayerTableViewTest, HideTogglesTheWholeSelectionAsOneUndoStep) {
    doc.SetLayerHide(l2, 1);
    doc.SetLayerHide(a, 1);
    doc.SetLayerHide(b, 1);
    // Clears the history again, so the hiding done as preparation cannot be undone in place of a
    // toggle.
    doc.ClearUndoRedoHistory();
    QAction* hide = view.GetAction(CLayerCommandTreeCtrl::kIdHide);
    // One hidden and one visible layer: both hidden, then both shown.
    SelectRows({l2, l3});
    // L2 is hidden and L3 is not, and such a mixed selection reads as unchecked. The first trigger
    // therefore hides both, and only the second one shows them.
    EXPECT_FALSE(hide->isChecked());
    hide->trigger();
    EXPECT_TRUE(Table().IsLayerHide(l2) && Table().IsLayerHide(l3));
    EXPECT_TRUE(hide->isChecked());
    hide->trigger();
    EXPECT_FALSE(Table().IsLayerHide(l2) || Table().IsLayerHide(l3));
    // One Undo brings back both layers, so the toggle of two layers was recorded as a single step.
    doc.Undo();
    EXPECT_TRUE(Table().IsLayerHide(l2) && Table().IsLayerHide(l3));

    // A group whose layers are all hidden with a visible layer: all hidden.
    doc.SetLayerHide(l3, 0);
    // G counts as hidden because A and B both are, and L3 is visible, so the selection is mixed
    // again. Hiding must win: A and B stay hidden instead of being switched on.
    SelectRows({g, l3});
    hide->trigger();
    EXPECT_TRUE(Table().IsLayerHide(a) && Table().IsLayerHide(b) && Table().IsLayerHide(l3));

    // Other layers: everything outside the selection, in one step.
    SelectRows({l1});
    view.OnCommand(CLayerCommandTreeCtrl::kIdOthersNotDisplayed);
    // A and B are not rows of the shown level, yet they change too, because the command covers the
    // whole document. The groups are left out of this check.
    for (const RecordId id : {a, b, l2, l3}) {
        EXPECT_EQ(Table().GetLayerState(id), 2) << id;
    }
    EXPECT_EQ(Table().GetLayerState(l1), 0);
    doc.Undo();
    // A stands for all the others here: a single Undo is enough to return it to 0.
    EXPECT_EQ(Table().GetLayerState(a), 0);
}

TEST_F(LayerTableViewTest, DragAndDropMovesTheSelectionKeepingItsOrder) {
    SelectRows({l1, l2, l3});
    const QRect target = list->GetRowRect(Row(g));
    // Filled in by HitTestDropTarget; these checks look only at the kind of drop it returns.
    int row = -1;
    // The middle of a group row drops into it.
    EXPECT_EQ(list->HitTestDropTarget(target.center(), row), CLayerListCtrl::kDropInto);
    // The upper half of the row right after a selected row is no target.
    EXPECT_EQ(list->HitTestDropTarget(list->GetRowRect(Row(g)).topLeft() + QPoint(30, 1), row),
              CLayerListCtrl::kDropNone);

    // Three layers dropped after G (its lowest fifth) keep their order after it.
    Drag(l1, list->GetRowRect(Row(g)).bottomLeft() + QPoint(30, -1));
    // The point is one pixel above the bottom edge: in a row 20 pixels high that is 18, inside the
    // lowest fifth, 16 to 19. The press lands on L1, which is already selected, and must not
    // reduce the selection to it. L1 came from before G, L2 and L3 from after E, and all three end
    // up side by side.
    EXPECT_EQ(Children(kNoRecord), (std::vector<RecordId>{g, l1, l2, l3, e}));
    EXPECT_EQ(Names(), (std::vector<QString>{"G", "L1", "L2", "L3", "E"}));
    EXPECT_EQ(list->GetSelectedLayerIds(), (std::vector<RecordId>{l1, l2, l3}));
    // The three moves are one step, so one Undo restores the whole order.
    doc.Undo();
    EXPECT_EQ(Children(kNoRecord), (std::vector<RecordId>{l1, g, e, l2, l3}));

    SelectRows({l2});
    Drag(l2, list->GetRowRect(Row(g)).center());
    // A layer dropped into a group goes behind the children already there.
    EXPECT_EQ(Children(g), (std::vector<RecordId>{a, b, l2}));
}

TEST_F(LayerTableViewTest, NameEditsInPlaceAndEscapeKeepsTheName) {
    SelectRows({l2});
    QTest::keyClick(list, Qt::Key_F2);
    // The editor is a child of the list and is found by its object name, so it must keep that
    // name.
    auto* edit = list->findChild<QLineEdit*>(QStringLiteral("recordNameEdit"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(Table().GetLayerName(l2), QStringLiteral("L2"));
    // Lets any work queued by the closing editor run before an editor of the same name is looked
    // up again.
    QApplication::processEvents();

    // The command must lead to the same in-place editor as F2.
    view.GetAction(CLayerCommandTreeCtrl::kIdRename)->trigger();
    edit = list->findChild<QLineEdit*>(QStringLiteral("recordNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("Walls"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Table().GetLayerName(l2), QStringLiteral("Walls"));
    EXPECT_EQ(list->GetRowName(Row(l2)), QStringLiteral("Walls"));
}

TEST_F(LayerTableViewTest, SecondClickOnAColourCellOpensThePicker) {
    list->setFocus();
    Click(Cell(l2, 3));
    EXPECT_EQ(list->GetSelectedLayerIds(), std::vector<RecordId>{l2});
    EXPECT_FALSE(list->IsPickerVisible()) << "the first click only selects";
    // L2 is now the selected row, so this click counts as the second one.
    Click(Cell(l2, 3));
    ASSERT_TRUE(list->IsPickerVisible());
    auto* picker = qobject_cast<CSelectColorComboBox*>(list->GetPicker());
    ASSERT_NE(picker, nullptr);
    // Setting the number only prepares the choice; the signal below stands for the user confirming
    // it, and the layer's colour is checked after that.
    picker->SetSelectedColorNumber(5);
    Q_EMIT picker->selEndOk();
    EXPECT_EQ(Table().GetLayerColorNo(l2), 5);
    // The picker is checked for being closed only after queued events have run.
    QApplication::processEvents();
    EXPECT_FALSE(list->IsPickerVisible());

    // With two rows selected no picker opens.
    SelectRows({l2, l3});
    // L3 is already selected, so this would be a second click. The number of selected rows is what
    // keeps the picker shut.
    Click(Cell(l3, 4));
    EXPECT_FALSE(list->IsPickerVisible());
}

TEST_F(LayerTableViewTest, DeleteChecksFirstAndAsksPerLayerWithFeatures) {
    SelectRows({l1, l3});
    // L3 could go, but one layer that must stay disables the command for the whole selection.
    EXPECT_FALSE(view.IsCommandEnabled(CLayerCommandTreeCtrl::kIdDelete))
        << "the current layer stays";
    SelectRows({l2, l3});
    {
        // Answers No to each box and records it, so nothing waits for a user.
        platform::MessageBoxRecorder boxes(platform::kIdNo);
        view.OnCommand(CLayerCommandTreeCtrl::kIdDelete);
        // Two layers are deleted but only L2 holds features, so there is one question. The No
        // keeps L2 and does not stop L3 from being deleted.
        EXPECT_EQ(boxes.boxes.size(), 1);
    }
    EXPECT_TRUE(Table().IsExistLayerID(l2));
    EXPECT_FALSE(Table().IsExistLayerID(l3));
    EXPECT_EQ(Names(), (std::vector<QString>{"L1", "G", "E", "L2"}));

    // New layer inside a selected group becomes current and shows the group.
    SelectRows({g});
    view.OnCommand(CLayerCommandTreeCtrl::kIdNewLayer);
    EXPECT_EQ(view.GetShownGroup(), g);
    // The new layer is put inside the selected group, not beside it, and the view has to enter the
    // group to show its row.
    EXPECT_EQ(Table().GetParentLayerID(doc.GetCurrentLayerID()), g);
    EXPECT_EQ(list->GetSelectedLayerIds(), std::vector<RecordId>{doc.GetCurrentLayerID()});
}

TEST_F(LayerTableViewTest, ArrangementsAndThumbnailModeGoToTheSetting) {
    view.GetAction(CLayerTableView::kIdViewStrip)->trigger();
    EXPECT_EQ(setting.GetDisplayMode(), 2);
    EXPECT_TRUE(view.GetPreview()->isVisible());
    // With no ids this only gives the list the focus.
    SelectRows({});
    // In the strip all thumbnails stand in one row.
    QApplication::processEvents();
    for (int row = 1; row < list->GetRowCount(); ++row) {
        EXPECT_EQ(list->GetRowRect(row).top(), list->GetRowRect(0).top());
    }
    list->SelectRow(Row(l2));
    // The thumbnail need not be ready when the paint returns. The check below is therefore a
    // retrying one, which keeps the event loop running until it holds or its time is up.
    list->viewport()->repaint();
    // Thumbnails are made between paints.
    QTRY_VERIFY(!list->IsRowThumbnailStale(Row(l2)));
    view.GetPreview()->repaint();
    EXPECT_FALSE(view.GetPreview()->GetImage().isNull());
    EXPECT_FALSE(list->IsRowThumbnailStale(Row(l2)));
    // The thumbnail was just found up to date, so the stale mark that follows can only come from
    // the change of mode.
    view.GetAction(CLayerTableView::kIdThumbnailMode1)->trigger();
    EXPECT_EQ(setting.GetThumbnailOption(), 1);
    EXPECT_TRUE(list->IsRowThumbnailStale(Row(l2)));
    // The strip is display mode 2, and the step after it wraps round to 0, where the preview is
    // hidden.
    view.OnCommand(CLayerTableView::kIdNextViewMode);
    EXPECT_EQ(view.GetViewMode(), 0);
    EXPECT_FALSE(view.GetPreview()->isVisible());
}

TEST(LayerPreviewWndTest, CentresTheImageAndMakesItOnlyWhenSomethingChanged) {
    Draw2dDocument doc;
    const RecordId layer = doc.AddLayer(QStringLiteral("L"));
    CLayerPreviewWnd preview;
    preview.resize(210, 160);
    preview.SetDocument(&doc);
    preview.SetDrawingId(doc.GetDrawingFeatureByIndex(0)->GetDrawingID());
    preview.SetLayer(layer);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.repaint();
    // Showing the window may already have painted it, so the count so far is the base and not a
    // fixed number.
    const int made = preview.GetRenderCount();
    // The image fits the window less a 5-pixel margin on every side.
    const QSize size = preview.GetImage().size();
    // 210 x 160 less 5 on each side leaves 200 x 150. The image may fill only one of the two
    // directions, so either match is enough and the other side just must not exceed its limit.
    EXPECT_TRUE(size.width() == 200 || size.height() == 150)
        << size.width() << "x" << size.height();
    EXPECT_LE(size.width(), 200);
    EXPECT_LE(size.height(), 150);
    // The first call changes the colour and costs one new image. The second sets the same colour,
    // so its repaint uses the image again: two repaints, but only one more in the count.
    preview.SetBackColor(0x00FF00);
    preview.repaint();
    preview.SetBackColor(0x00FF00);
    preview.repaint();
    EXPECT_EQ(preview.GetRenderCount(), made + 1);
    const QImage shot = preview.grab().toImage();
    // (2, 2) lies in the 5-pixel margin, outside the image. It keeps the window's own background
    // and does not take the green set above.
    EXPECT_EQ(shot.pixel(2, 2), 0xFFEEF2FB) << "background";
    EXPECT_EQ(shot.pixel(0, 0), 0xFF808080) << "frame";
}

}  // namespace
