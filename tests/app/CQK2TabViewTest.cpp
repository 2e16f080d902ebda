/*
 * Checks the tabs of a child frame against the drawing document beneath them, in both directions:
 * switching tabs sets the core's active drawing and layout, while core records add, rename and
 * remove tabs. The fixture attaches a shown frame to a new document, whose tabs are the paper at
 * 0, part drawings at 1 and 2 and the layer table at 3; the tests build on these indexes. Saved
 * tabs are checked by writing a file and opening it in a second window. The painting and zoom
 * tests need the shown, sized window, since they grab pixels and send input to live views.
 */
#include "app/CChildFrame.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CLayerListCtrl.h"
#include "panels/CLayerTableView.h"
#include "panels/CTabViewSortDialog.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One id serves both ways: OnUpdateCommand tells whether the active tab may be closed, and
// OnCommand closes it.
constexpr platform::CommandId kIdCloseTab = 39532;

// A new document in a shown child frame, with the English texts.
class CQK2TabViewTest : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_frame = std::make_unique<CChildFrame>(m_doc);
        m_doc.AddFrame(m_frame.get());
        // Sized before it is shown, so that the views start with a real area to fit their drawings
        // into.
        m_frame->resize(640, 480);
        m_frame->show();
        ASSERT_TRUE(Tabs().IsInitialised());
    }

    // The frame goes before the document it was built on. The order of the members below would
    // give the same result, so keep m_doc declared ahead of m_frame.
    void TearDown() override { m_frame.reset(); }

    CQK2TabView& Tabs() { return *m_frame->GetTabView(); }
    Draw2dDocument& Core() { return *m_doc.GetDraw2dDocument(); }
    DrawingFeatureBase* Drawing(int index) { return Core().GetDrawingFeatureByIndex(index); }

    // Puts the line on the current layer and wraps the addition in an undo operation of its own.
    void AddLine(DrawingFeatureBase* drawing, TqGePnt2d from, TqGePnt2d to) {
        const auto line = FeatureCreator::CreateLineFeature(from, to);
        line->SetLayerID(Core().GetCurrentLayerID());
        Core().BeginUndoOperation();
        Core().AddFeature(line.get(), drawing->GetDrawingID(), 1);
        Core().EndUndoOperation();
    }

    // Saves the document and opens the file in a window of its own, whose
    // tabs check gets.
    void SaveAndReopen(const QString& name,
                       const std::function<void(CQK2Doc&, CQK2TabView&)>& check) {
        const QString path = testsupport::MakeScratchDir(QStringLiteral("tabs")) + '/' + name;
        // A failed ASSERT leaves just this helper: check is then not called, and the calling test
        // goes on.
        ASSERT_TRUE(m_doc.DoSave(path, true));
        // Declared before the frame, so it outlives it. Both are gone when the helper returns, so
        // check must not keep the references it gets.
        CQK2Doc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(path));
        CChildFrame frame(reopened);
        reopened.AddFrame(&frame);
        frame.show();
        check(reopened, *frame.GetTabView());
    }

    CQK2Doc m_doc;
    std::unique_ptr<CChildFrame> m_frame;
};

TEST_F(CQK2TabViewTest, NewDocumentShowsItsDrawingsAndTheLayerTable) {
    CQK2TabView& tabs = Tabs();
    ASSERT_EQ(tabs.count(), 4);
    const int types[] = {kViewTypePaper, kViewTypePartDrawing, kViewTypePartDrawing,
                         kViewTypeLayerTable};
    // Stops before the layer table, which has no drawing to compare with; its type and text are
    // checked separately below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs.GetTabViewType(i), types[i]) << i;
        EXPECT_EQ(tabs.tabText(i), Drawing(i)->GetDrawingName()) << i;
        EXPECT_EQ(tabs.GetDrawingView(i)->GetDrawingFeature(), Drawing(i)) << i;
        EXPECT_EQ(tabs.GetDrawingView(i)->GetHostTabView(), &tabs) << i;
    }
    EXPECT_EQ(tabs.GetTabViewType(3), kViewTypeLayerTable);
    EXPECT_EQ(tabs.tabText(3), LoadResString(10117));
    // One past the last tab: an index without a tab gives -1.
    EXPECT_EQ(tabs.GetTabViewType(4), -1);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_TRUE(tabs.IsDrawingViewActive());
    // The paper shows the layout the document works through.
    EXPECT_EQ(tabs.GetDrawingView(0)->GetActiveLayout()->GetLayoutID(), Core().GetActiveLayoutID());

    // A second window on the document copies the tabs.
    CChildFrame second(m_doc);
    m_doc.AddFrame(&second);
    second.show();
    ASSERT_EQ(second.GetTabView()->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(second.GetTabView()->GetTabViewType(i), tabs.GetTabViewType(i)) << i;
        EXPECT_EQ(second.GetTabView()->tabText(i), tabs.tabText(i)) << i;
    }
}

TEST(CQK2TabViewEmbedded, AnEmbeddedPaperKeepsItsViewAndPartDrawingsStillZoom) {
    CQK2Doc doc;
    // Set before the document is filled and the frame is built, so that both already find it
    // embedded.
    doc.SetEmbedded(true);
    ASSERT_TRUE(doc.OnNewDocument());
    CChildFrame frame(doc);
    doc.AddFrame(&frame);
    frame.resize(640, 480);
    frame.show();
    for (int i = 0; i < 2; ++i) {
        Draw2dView* core = frame.GetTabView()->GetDrawingView(i)->GetDraw2dView();
        const double scale = core->GetScale();
        if (i == 0) {
            core->ZoomPaper();
        } else {
            core->ZoomLayout();
        }
        // The zoom serves as a probe: it leaves the scale alone only if the view was fitted
        // before. The embedded paper at 0 was not, so its scale moves; the part drawing at 1 was
        // fitted when shown, so its scale stays exactly equal.
        EXPECT_EQ(core->GetScale() != scale, i == 0) << i;
    }
}

TEST_F(CQK2TabViewTest, ActiveTabActivatesItsDrawing) {
    CQK2TabView& tabs = Tabs();
    DrawingFeatureBase* paper = Drawing(0);
    // A part drawing tab works on the drawing alone.
    tabs.setCurrentIndex(2);
    EXPECT_EQ(Core().GetActiveDrawingID(), Drawing(2)->GetDrawingID());
    // Without a paper there is no layout to work through, so the drawing is active and the layout
    // id is empty.
    EXPECT_EQ(Core().GetActiveLayoutID(), kNoRecord);
    // From one part drawing alone to another.
    tabs.setCurrentIndex(1);
    EXPECT_EQ(Core().GetActiveDrawingID(), Drawing(1)->GetDrawingID());
    // Back on the paper the drawing worked on stays, now through its layout.
    tabs.setCurrentIndex(0);
    // The expected layout is looked up by the drawing that was active last, 1. This tells it apart
    // from the layout of drawing 2, which was active earlier.
    const PartDrawingLayout* layout = paper->FindPartLayoutByDrawingID(Drawing(1)->GetDrawingID());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(Core().GetActiveDrawingID(), Drawing(1)->GetDrawingID());
    EXPECT_EQ(Core().GetActiveLayoutID(), layout->GetLayoutID());
    // The layer table keeps whatever is active.
    tabs.setCurrentIndex(3);
    EXPECT_EQ(Core().GetActiveLayoutID(), layout->GetLayoutID());
    EXPECT_FALSE(Core().CanUndo()) << "activation is view state";
}

TEST_F(CQK2TabViewTest, SavedCurrentIndexCountsSavedTabsOnly) {
    CQK2TabView& tabs = Tabs();
    // A tab that is not saved before the active one (a drawing table stands
    // in here as a page of another type).
    tabs.insertTab(1, new QWidget, QStringLiteral("table"));
    tabs.setCurrentIndex(3);
    // The live tabs are now paper, table, part, part and layer table. Index 3 is the second part
    // drawing; leaving out the table before it makes it 2 among the saved tabs.
    DrawViewInfo info;
    EXPECT_EQ(tabs.SaveViewInfo(info), 3);
    // Five tabs are open, but the inserted page is left out.
    ASSERT_EQ(info.GetViewInfoCount(), 4);
    EXPECT_EQ(info.GetViewType(1), kViewTypePartDrawing);
    EXPECT_EQ(info.GetViewID(2), Drawing(2)->GetDrawingID());
    EXPECT_EQ(info.GetViewType(3), kViewTypeLayerTable);
    EXPECT_EQ(info.GetViewID(3), kNoRecord);
    EXPECT_EQ(info.GetCurrentIndex(), 2) << "the second part drawing, as saved";
    // Active on the unsaved tab: none current.
    tabs.setCurrentIndex(1);
    // The same info object is filled again, so the 2 from the first save must be replaced and not
    // kept.
    tabs.SaveViewInfo(info);
    EXPECT_EQ(info.GetCurrentIndex(), -1);
}

TEST_F(CQK2TabViewTest, SavedTabsOpenAgainAsTheyWereLeft) {
    CQK2TabView& tabs = Tabs();
    tabs.CloseTab(1);
    // Closing tab 1 left paper, part 2 and layers. The list names former indexes in their new
    // order, so {0, 2, 1} gives paper, layers and part 2, and index 2 is the part drawing.
    tabs.ReorderTabs({0, 2, 1});
    tabs.setCurrentIndex(2);
    // The first window is still open, so its live tab text can serve as the expected value.
    SaveAndReopen(QStringLiteral("tabs.vmcd"), [&](CQK2Doc&, CQK2TabView& again) {
        ASSERT_EQ(again.count(), 3);
        EXPECT_EQ(again.GetTabViewType(0), kViewTypePaper);
        EXPECT_EQ(again.GetTabViewType(1), kViewTypeLayerTable);
        EXPECT_EQ(again.tabText(2), tabs.tabText(2));
        EXPECT_EQ(again.currentIndex(), 2);
    });
}

TEST_F(CQK2TabViewTest, AComponentEditorTabFollowsTheCoreAndOpensAgainWithTheFile) {
    CQK2TabView& tabs = Tabs();
    Draw2dDocument& core = Core();
    DrawComponent2dFeatureDefine define;
    define.SetComponentName(QStringLiteral("Bolt"));
    const auto line = FeatureCreator::CreateLineFeature(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    line->SetLayerID(core.GetCurrentLayerID());
    define.AddComponentFeature(*line);
    const RecordId bolt = core.AddDrawComponentDefine(define);
    ASSERT_GT(bolt, 0);

    // Opening the definition in the core adds its tab, not activated...
    ASSERT_EQ(core.BeginEditDrawComponentDefine(bolt, 0, 1), 1);
    // The four tabs of a new document plus the editor, which is appended at index 4.
    ASSERT_EQ(tabs.count(), 5);
    EXPECT_EQ(tabs.GetTabViewType(4), kViewTypeComponentEditor);
    EXPECT_EQ(tabs.tabText(4), QStringLiteral("Bolt"));
    EXPECT_EQ(tabs.currentIndex(), 0);
    // ... and a rename of the definition renames the tab.
    ASSERT_EQ(core.SetDrawComponentDefineName(bolt, QStringLiteral("Pin")), 1);
    EXPECT_EQ(tabs.tabText(4), QStringLiteral("Pin"));
    // The definition's id also works as a drawing id: it finds the feature here and is the active
    // drawing afterwards.
    EXPECT_TRUE(tabs.ActivateDrawingTab(core.ChangeDrawingFeature(bolt)));
    EXPECT_EQ(core.GetActiveDrawingID(), bolt);
    platform::CommandUI ui(kIdCloseTab);
    ASSERT_TRUE(tabs.OnUpdateCommand(ui));
    EXPECT_TRUE(ui.IsEnabled());

    // Saved with the editor in front, the file opens with it there again.
    SaveAndReopen(QStringLiteral("editor.vmcd"), [&](CQK2Doc& reopened, CQK2TabView& again) {
        ASSERT_EQ(again.count(), 5);
        EXPECT_EQ(again.GetTabViewType(4), kViewTypeComponentEditor);
        EXPECT_EQ(again.tabText(4), QStringLiteral("Pin"));
        EXPECT_EQ(again.currentIndex(), 4);
        // Compared with the id from the first document, so this also shows that the id survives
        // saving and that the edit itself is resumed, not just its tab.
        EXPECT_EQ(reopened.GetDraw2dDocument()->IsEditingDrawComponent(bolt), 1);
        EXPECT_EQ(reopened.GetDraw2dDocument()->GetActiveDrawingID(), bolt);
    });

    // Closing the tab ends the edit; the core's record takes the tab away.
    EXPECT_TRUE(tabs.OnCommand(kIdCloseTab));
    EXPECT_EQ(core.IsEditingDrawComponent(bolt), 0);
    ASSERT_EQ(tabs.count(), 4);
    // The closed editor was the last tab and its left neighbour, tab 3, is the layer table. That
    // one is passed over and the paper comes to the front.
    EXPECT_EQ(tabs.GetActiveViewType(), kViewTypePaper)
        << "the layer table never takes over from a closed editor";
    EXPECT_EQ(core.GetActiveDrawingID(), Drawing(0)->GetDrawingID());
}

TEST_F(CQK2TabViewTest, ClosingTabsPicksTheSuccessor) {
    CQK2TabView& tabs = Tabs();
    platform::CommandUI ui(kIdCloseTab);
    ASSERT_TRUE(tabs.OnUpdateCommand(ui));
    EXPECT_FALSE(ui.IsEnabled()) << "papers stay";
    EXPECT_FALSE(tabs.CloseTab(0));

    // The next tab takes over...
    tabs.setCurrentIndex(1);
    EXPECT_TRUE(tabs.OnCommand(kIdCloseTab));
    ASSERT_EQ(tabs.count(), 3);
    // Part 2 moves from index 2 to 1 as tab 1 goes, so the number stays the same while the drawing
    // changes. The next check therefore looks at the drawing.
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(tabs.GetActiveDrawingView()->GetDrawingFeature(), Drawing(2));
    EXPECT_EQ(Core().GetActiveDrawingID(), Drawing(2)->GetDrawingID());
    // ... or the one to the left of the last.
    tabs.CloseLayerTableTab();
    tabs.setCurrentIndex(1);
    // With the layer table gone only the paper and part 2 are left, so the closed tab is the last
    // and the front goes left.
    EXPECT_TRUE(tabs.CloseTab(1));
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.GetActiveViewType(), kViewTypePaper);
    // Names the paper through the active layout, which shows that the core works through a layout
    // again and not on a drawing alone.
    EXPECT_EQ(Core().GetPartLayoutByID(Core().GetActiveLayoutID())->GetPaperID(),
              Drawing(0)->GetDrawingID());

    // Activating a part drawing without a tab brings its tab back, active.
    EXPECT_TRUE(tabs.ActivateDrawingTab(Drawing(1)));
    // Drawing(1) counts the document's drawings, not the tabs. Closing the tab left the drawing in
    // the document, so it can be shown again.
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.GetActiveDrawingView()->GetDrawingFeature(), Drawing(1));
    // Adding never changes the active tab.
    tabs.ShowLayerTableTab();
    // The call before this one brought the layer table to the front; adding the part drawing's tab
    // must leave it there.
    tabs.AddPartDrawingTab(Drawing(2));
    EXPECT_EQ(tabs.GetActiveViewType(), kViewTypeLayerTable);
}

TEST_F(CQK2TabViewTest, DrawingRecordsAddRenameRemoveAndActivateTabs) {
    CQK2TabView& tabs = Tabs();
    Draw2dDocument& core = Core();
    core.BeginUndoOperation();
    // The tab has to come from the core's own record of the addition, as the test does not touch
    // the tab view here.
    const RecordId added = core.AddPartDrawingFeature(QStringLiteral("Detail"));
    core.EndUndoOperation();
    ASSERT_EQ(tabs.count(), 5);
    EXPECT_EQ(tabs.tabText(4), QStringLiteral("Detail"));
    EXPECT_EQ(tabs.currentIndex(), 0) << "a new drawing's tab is not activated";

    core.BeginUndoOperation();
    core.SetDrawingName(added, QStringLiteral("Section"));
    core.EndUndoOperation();
    EXPECT_EQ(tabs.tabText(4), QStringLiteral("Section"));

    // What the core's activation record does (the document hands it only
    // to the tab view in front of the main window).
    EXPECT_TRUE(tabs.ActivateDrawingTab(core.ChangeDrawingFeature(added)));
    EXPECT_EQ(tabs.currentIndex(), 4);
    EXPECT_EQ(core.GetActiveDrawingID(), added);

    // Deleting the active drawing hands the front to its left neighbour.
    core.BeginUndoOperation();
    core.DeleteDrawingFeature(added);
    core.EndUndoOperation();
    ASSERT_EQ(tabs.count(), 4);
    // Tab 4 was the last, so 3 takes over. Here that is the layer table, which a deleted part
    // drawing does hand the front to, unlike a closed component editor.
    EXPECT_EQ(tabs.currentIndex(), 3);
    for (int i = 0; i < tabs.count(); ++i) {
        // Null for a tab without a drawing view, such as the layer table. The remaining views must
        // not still refer to the deleted drawing.
        if (CQK2View* view = tabs.GetDrawingView(i)) {
            EXPECT_NE(view->GetDrawingFeature()->GetDrawingID(), added) << i;
        }
    }
}

TEST_F(CQK2TabViewTest, DisplayOptionsReachTheTabTypesTheyConcern) {
    CQK2TabView& tabs = Tabs();
    // Two different values, so that a colour reaching the wrong kind of view shows up in the
    // inequality checks below.
    tabs.SetPaperColor(0x123456);
    tabs.SetPartBackColor(0x654321);
    EXPECT_EQ(tabs.GetDrawingView(0)->GetDraw2dView()->GetPaperColor(), 0x123456u);
    EXPECT_NE(tabs.GetDrawingView(0)->GetDraw2dView()->GetPartBackColor(), 0x654321u);
    for (int i = 1; i < 3; ++i) {
        EXPECT_NE(tabs.GetDrawingView(i)->GetDraw2dView()->GetPaperColor(), 0x123456u) << i;
        EXPECT_EQ(tabs.GetDrawingView(i)->GetDraw2dView()->GetPartBackColor(), 0x654321u) << i;
    }
    EXPECT_TRUE(tabs.SetGraphicsMode(2));
    // A mode that is not accepted is reported by the return value.
    EXPECT_FALSE(tabs.SetGraphicsMode(7));
}

TEST_F(CQK2TabViewTest, ReorderKeepsTheActiveTab) {
    CQK2TabView& tabs = Tabs();
    tabs.setCurrentIndex(2);
    const QString active = tabs.tabText(2);
    // Each entry is a former index: old tab 3 comes first and old tab 2, the active one, second.
    // The current index must therefore change from 2 to 1 for the same tab to stay in front.
    tabs.ReorderTabs({3, 2, 0, 1});
    EXPECT_EQ(tabs.GetTabViewType(0), kViewTypeLayerTable);
    EXPECT_EQ(tabs.tabText(1), active);
    EXPECT_EQ(tabs.GetTabViewType(2), kViewTypePaper);
    EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST_F(CQK2TabViewTest, TabMenuClosesTheActiveTabAndOffersSorting) {
    CQK2TabView& tabs = Tabs();
    const int before = tabs.count();
    tabs.setCurrentIndex(0);  // a paper: it cannot be closed
    // Created without a parent, so the test owns the menu and has to delete it. Its first action
    // closes the active tab and its second opens the sorting.
    std::unique_ptr<QMenu> menu(tabs.CreateTabContextMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    tabs.setCurrentIndex(1);  // a part drawing
    // Built again after the switch, so that the close action is judged for the part drawing now in
    // front.
    menu.reset(tabs.CreateTabContextMenu(nullptr));
    ASSERT_TRUE(menu->actions()[0]->isEnabled());
    menu->actions()[0]->trigger();
    EXPECT_EQ(tabs.count(), before - 1);
}

TEST_F(CQK2TabViewTest, ARightClickOnATabMakesItTheOneTheMenuActsOn) {
    CQK2TabView& tabs = Tabs();
    tabs.setCurrentIndex(0);
    const int before = tabs.count();
    QTabBar* bar = tabs.tabBar();
    // The paper at 0 is in front when tab 2 is clicked. If the click did not switch tabs, the
    // menu's close action would be disabled, since papers stay.
    QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(Core().GetActiveDrawingID(), Drawing(2)->GetDrawingID());
    // Close Tab of that menu closes the clicked part drawing, not the paper.
    std::unique_ptr<QMenu> menu(tabs.CreateTabContextMenu(nullptr));
    ASSERT_TRUE(menu->actions()[0]->isEnabled());
    menu->actions()[0]->trigger();
    EXPECT_EQ(tabs.count(), before - 1);
    // -1 means that the drawing has no tab; the paper is still found at 0.
    EXPECT_EQ(tabs.FindDrawingTab(Drawing(2)), -1);
    EXPECT_EQ(tabs.FindDrawingTab(Drawing(0)), 0);
}

TEST_F(CQK2TabViewTest, PartDrawingViewPaintsItsLinesAndZoomsWithTheWheel) {
    CQK2TabView& tabs = Tabs();
    tabs.setCurrentIndex(1);
    CQK2View* view = tabs.GetActiveDrawingView();
    ASSERT_NE(view, nullptr);
    Draw2dView* core = view->GetDraw2dView();
    // Drawing in step with the paint makes sure that a grab holds the finished picture and not an
    // earlier state.
    core->SetAsyncRendering(false);
    const QSize size = view->size();
    ASSERT_FALSE(size.isEmpty());

    // A light ground, so that the line in its default colour stands out.
    core->SetPartBackColor(0xFFFFFF);
    const QImage before = view->grab().toImage();
    // Reaches from -1000 to 1000 while the world window set next is only 200 wide, so the line
    // crosses the whole view and its ends stay outside.
    AddLine(Drawing(1), TqGePnt2d(-1000, 0), TqGePnt2d(1000, 0));
    core->SetWorldSpace(TqGePnt2d(-100, -100), TqGePnt2d(100, 100));
    // The grabbed image is in device pixels but client coordinates are logical, so y is multiplied
    // by the pixel ratio. At a ratio of 2, client row 100 is image row 200.
    const QImage after = view->grab().toImage();
    // The horizontal line through the world origin crosses the middle.
    const int y =
        qRound(core->ConvertPointWorldToClient(TqGePnt2d(0, 0)).y() * after.devicePixelRatio());
    const int x = after.width() / 2;
    bool changed = false;
    // Rounding can put the line one row off, so the rows next to the computed one count as well.
    for (int dy = -1; dy <= 1 && !changed; ++dy) {
        changed = after.pixel(x, y + dy) != before.pixel(x, y + dy);
    }
    EXPECT_TRUE(changed);
    EXPECT_NE(after.pixel(x, y), after.pixel(x, 2)) << "line differs from the background";

    // Wheel forward zooms in about the cursor, back zooms out.
    const double scale = core->GetScale();
    // Away from the middle on purpose: a zoom about the centre of the view would shift the world
    // point under this position, and the anchor checks would notice.
    const QPointF at(40, 30);
    const TqGePnt2d anchor = core->ConvertPointClientToWorld(at);
    // An angle delta of 120 is one notch of a common wheel, and one notch multiplies the scale by
    // 1.2.
    QWheelEvent forward(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &forward);
    EXPECT_NEAR(core->GetScale(), scale * 1.2, scale * 1e-9);
    const TqGePnt2d still = core->ConvertPointClientToWorld(at);
    EXPECT_NEAR(still.X(), anchor.X(), 1e-6);
    EXPECT_NEAR(still.Y(), anchor.Y(), 1e-6);
    QWheelEvent back(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &back);
    // The step back has to divide by 1.2. Multiplying by 0.8 instead would end at 0.96 of the
    // first scale and fail.
    EXPECT_NEAR(core->GetScale(), scale, scale * 1e-9);

    // The zoom paper command is for papers only.
    platform::CommandUI ui(34032);
    // The return value says that the tab view knows the command; whether it may be used now is a
    // separate answer, held in ui.
    ASSERT_TRUE(tabs.OnUpdateCommand(ui));
    EXPECT_FALSE(ui.IsEnabled());
    for (const platform::CommandId zoom : {34025, 34030, 34031}) {
        platform::CommandUI state(zoom);
        ASSERT_TRUE(tabs.OnUpdateCommand(state)) << zoom;
        EXPECT_TRUE(state.IsEnabled()) << zoom << ": menus and keys reach it";
    }
    EXPECT_TRUE(tabs.OnCommand(34030));
    // The command zooms by the same factor as one wheel notch, starting from the scale the wheel
    // test returned to.
    EXPECT_NEAR(core->GetScale(), scale * 1.2, scale * 1e-9);
}

TEST_F(CQK2TabViewTest, APartDrawingShowsItsLinesOnTheDarkGroundAndTheTabsTheirKind) {
    CQK2TabView& tabs = Tabs();
    tabs.setCurrentIndex(1);
    CQK2View* view = tabs.GetActiveDrawingView();
    Draw2dView* core = view->GetDraw2dView();
    core->SetAsyncRendering(false);
    ASSERT_EQ(core->GetPartBackColor(), 0x000000u) << "the ground a part drawing starts on";
    AddLine(Drawing(1), TqGePnt2d(-1000, 0), TqGePnt2d(1000, 0));
    core->SetWorldSpace(TqGePnt2d(-100, -100), TqGePnt2d(100, 100));
    const QImage image = view->grab().toImage();
    const int y =
        qRound(core->ConvertPointWorldToClient(TqGePnt2d(0, 0)).y() * image.devicePixelRatio());
    // Row 2 lies near the top edge, far from the line in the middle, so it shows the bare ground.
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, 2)), QColor(Qt::black));
    // The line in its default black shows light on the dark ground.
    int brightest = 0;
    // Takes the lightest of three rows on the 0 to 255 grey scale. The limit of 100 leaves room
    // for a line whose light is spread over neighbouring rows, while a black line would give 0.
    for (int dy = -1; dy <= 1; ++dy) {
        brightest = std::max(brightest, qGray(image.pixel(image.width() / 2, y + dy)));
    }
    EXPECT_GE(brightest, 100);

    // Each kind of tab carries its icon; the layer table lists the document's layers.
    for (int i = 0; i < tabs.count(); ++i) {
        EXPECT_FALSE(tabs.tabIcon(i).isNull()) << i;
    }
    tabs.setCurrentIndex(3);
    auto* table = tabs.currentWidget()->findChild<CLayerTableView*>();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    // The list shows one group at a time, so its rows are compared with the layers of that group
    // and not with the whole table.
    EXPECT_EQ(table->GetList()->GetRowCount(),
              Core().GetLayerTable()->GetChildLayerFeatureCount(table->GetShownGroup()));
    // Without this, an empty list beside an empty group would pass the comparison above.
    EXPECT_GT(table->GetList()->GetRowCount(), 0);
}

TEST_F(CQK2TabViewTest, ATabFirstShownLaterFitsItsRealSizeUntilTheUserZooms) {
    CQK2TabView& tabs = Tabs();
    // Tall, so that the height the tab gets decides the scale.
    AddLine(Drawing(2), TqGePnt2d(0, 0), TqGePnt2d(100, 300));
    // Fits the views while tab 2 is still behind the paper and has not had the size it will be
    // shown at.
    tabs.ZoomDrawingViews();
    tabs.setCurrentIndex(2);
    // Delivers the pending layout and resize events, so that the scale read next belongs to the
    // size on screen.
    QApplication::processEvents();
    Draw2dView* core = tabs.GetActiveDrawingView()->GetDraw2dView();
    const double shown = core->GetScale();
    // Fits again at the present size. If the scale does not move, the tab had already been fitted
    // to that size when it was shown.
    tabs.GetActiveDrawingView()->ZoomInitial();
    EXPECT_DOUBLE_EQ(shown, core->GetScale()) << "fitted at the size it shows at";

    // Once zoomed by the user, a new size keeps the user's scale.
    core->ZoomIn(0.2);
    const double zoomed = core->GetScale();
    // Larger in both directions, so a fit made in answer to the resize would change the scale and
    // be noticed.
    m_frame->resize(800, 600);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(core->GetScale(), zoomed);
}

}  // namespace

TEST(CQK2TabViewSort, SortDialogGivesTheFormerIndexesInTheNewOrder) {
    CTabViewSortDialog dialog;
    dialog.SetTabs({QStringLiteral("Paper 1"), QStringLiteral("Part 1"), QStringLiteral("Part 2"),
                    QStringLiteral("Layers")},
                   2);
    // Part 2 up twice, then down once: Part 2 ends second.
    auto* up = dialog.findChild<QPushButton*>(QStringLiteral("MoveUp"));
    auto* down = dialog.findChild<QPushButton*>(QStringLiteral("MoveDown"));
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // From 0 1 2 3 with index 2 selected, the clicks give 0 2 1 3, then 2 0 1 3, then no change at
    // the top, and the step down gives 0 2 1 3. The selection has to travel with the moved row for
    // this to work.
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);  // already first: nothing moves
    QTest::mouseClick(down, Qt::LeftButton);
    // Former indexes in their new order, the same form that ReorderTabs takes.
    EXPECT_EQ(dialog.GetOrder(), (std::vector<int>{0, 2, 1, 3}));
}
