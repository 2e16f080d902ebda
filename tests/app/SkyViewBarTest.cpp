// The overview panel in the running program: its frame follows the drawing
// view, the mouse on the frame steers the drawing view, and registered views
// come back with one click, also after the drawing was saved and reopened.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/ViewCommand.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CDrawComponentBar.h"
#include "panels/CSkyViewBar.h"
#include "panels/CSkyViewBarWnd.h"
#include "panels/CSkyViewToolBar.h"
#include "platform/LoadResString.h"
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using SkyViewBar = apptest::ProgramTest;
using apptest::Pointer;

struct WorldArea {
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    double Width() const { return upperRight.X() - lowerLeft.X(); }
    double Height() const { return upperRight.Y() - lowerLeft.Y(); }
    TqGePnt2d Centre() const {
        return TqGePnt2d((lowerLeft.X() + upperRight.X()) / 2,
                         (lowerLeft.Y() + upperRight.Y()) / 2);
    }
};

WorldArea AreaOf(const Draw2dView& view) {
    WorldArea area;
    view.GetWorldSpace(area.lowerLeft, area.upperRight);
    return area;
}

// A press on the toolbar button of id, as the user clicks it.
void ClickButton(CSkyViewToolBar& bar, platform::CommandId id) {
    bar.UpdateButtons();
    QAction* action = bar.GetButton(id);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << id;
    QWidget* button = bar.widgetForAction(action);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

bool IsEnabled(CSkyViewToolBar& bar, platform::CommandId id) {
    bar.UpdateButtons();
    return bar.GetButton(id)->isEnabled();
}

bool IsChecked(CSkyViewToolBar& bar, platform::CommandId id) {
    bar.UpdateButtons();
    return bar.GetButton(id)->isChecked();
}

// The panel shown, its overview fitted to the drawing view with the fit
// button; the overview window.
CSkyViewBarWnd& ShowOverview(CMainFrame& frame) {
    CSkyViewBar& bar = *frame.GetSkyViewBar();
    frame.ShowSkyViewBar(true);
    QApplication::processEvents();
    ClickButton(*bar.GetZoomToolBar(), CSkyViewBar::kIdFitOverview);
    return *bar.GetWindow();
}

// The overview shown and fitted, the drawing view it steers and a pointer
// on it.
struct ShownOverview {
    explicit ShownOverview(CQK2App& app)
        : manager(*app.GetCommandManager()),
          window(ShowOverview(*app.GetMainFrame())),
          main(*manager.GetView()),
          own(*window.GetDraw2dView()),
          pointer(window) {}
    CommandManager& manager;
    CSkyViewBarWnd& window;
    Draw2dView& main;
    const Draw2dView& own;
    Pointer pointer;
};

TEST_F(SkyViewBar, TheFrameMarksTheDrawingViewsAreaAndFollowsItsZoomAndPan) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        CSkyViewBarWnd& window = ShowOverview(frame);
        ASSERT_FALSE(window.size().isEmpty());
        ASSERT_NE(manager.GetView(), nullptr);

        // Fitted: the frame is centred and fills 1/1.1 of the limiting side.
        const QRect fitted = *window.GetFrameRect();
        EXPECT_NEAR(fitted.center().x(), window.width() / 2, 2);
        EXPECT_NEAR(fitted.center().y(), window.height() / 2, 2);
        const double fill = std::max(fitted.width() / double(window.width()),
                                     fitted.height() / double(window.height()));
        EXPECT_NEAR(fill, 1 / CSkyViewBarWnd::kFitMargin, 0.02);
        // Painted red on its left edge, the drawing inside it.
        const QImage picture = window.grab().toImage();
        EXPECT_EQ(picture.pixelColor(fitted.left(), fitted.center().y()), QColor(255, 0, 0));
        EXPECT_NE(picture.pixelColor(fitted.center()), QColor(255, 0, 0));

        // Zooming and panning the drawing view moves the frame with it.
        manager.ZoomIn(0.2);
        const QRect zoomed = *window.GetFrameRect();
        EXPECT_NEAR(zoomed.width(), fitted.width() / 1.2, 2);
        EXPECT_NEAR(zoomed.center().x(), fitted.center().x(), 2);
        manager.PanView(-40, 0);
        EXPECT_GT(window.GetFrameRect()->center().x(), zoomed.center().x());
        EXPECT_EQ(window.GetFrameRect()->width(), zoomed.width());

        // The overview's own zoom and pan leave the drawing view alone.
        const WorldArea main = AreaOf(*manager.GetView());
        const double ownScale = window.GetDraw2dView()->GetScale();
        Pointer pointer(window);
        pointer.Wheel(QPoint(10, 10), 120);
        EXPECT_GT(window.GetDraw2dView()->GetScale(), ownScale);
        const QRect beforeKey = *window.GetFrameRect();
        pointer.Key(Qt::Key_Left);
        EXPECT_EQ(window.GetFrameRect()->left(), beforeKey.left() + 30);
        pointer.Press(Qt::MiddleButton, QPoint(20, 20));
        pointer.Move(QPoint(20, 40));
        EXPECT_EQ(window.GetFrameRect()->top(), beforeKey.top() + 20);
        pointer.Key(Qt::Key_Escape);
        EXPECT_FALSE(window.IsPanActive()) << "Esc ends the overview's pan";
        pointer.Release(Qt::MiddleButton, QPoint(20, 40));
        EXPECT_DOUBLE_EQ(AreaOf(*manager.GetView()).lowerLeft.X(), main.lowerLeft.X());
        EXPECT_DOUBLE_EQ(AreaOf(*manager.GetView()).upperRight.Y(), main.upperRight.Y());
        EXPECT_DOUBLE_EQ(AreaOf(*manager.GetView()).Width(), main.Width());
    });
}

// Counts the paints a window gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& window) { window.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST_F(SkyViewBar, TheFrameFollowsARealTimePanWhileItRuns) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        CSkyViewBarWnd& window = ShowOverview(frame);
        CQK2View& view = *frame.FindActiveDrawingView();
        manager.SetViewCommandMode(QK2Command::ViewCommand::kModeRealtimePan);
        Pointer pointer(view);
        const QPoint start = view.rect().center();
        pointer.Press(Qt::LeftButton, start);
        QApplication::processEvents();
        const QRect before = *window.GetFrameRect();
        PaintCounter paints(window);
        pointer.Move(start + QPoint(60, 0));
        QApplication::processEvents();
        EXPECT_GT(paints.count, 0) << "repainted before the button is released";
        EXPECT_LT(window.GetFrameRect()->left(), before.left());
        pointer.Release(Qt::LeftButton, start + QPoint(60, 0));
        manager.CancelViewOperation();
    });
}

TEST_F(SkyViewBar, DraggingTheFrameOrACornerMovesAndZoomsTheDrawingView) {
    apptest::RunProgram([](CQK2App& app) {
        ShownOverview shown(app);
        auto& [manager, window, main, own, pointer] = shown;

        // The frame follows the pointer, also after the button is released,
        // until the next press drops it.
        const WorldArea before = AreaOf(main);
        const QPoint grip = window.GetFrameRect()->center();
        pointer.Press(Qt::LeftButton, grip);
        EXPECT_TRUE(window.IsFrameDragActive());
        pointer.Move(grip + QPoint(20, 0));
        pointer.Release(Qt::LeftButton, grip + QPoint(20, 0));
        pointer.Move(grip + QPoint(20, 10));
        const double perPixel = 1 / own.GetScale();
        EXPECT_NEAR(AreaOf(main).Centre().X() - before.Centre().X(), 20 * perPixel,
                    2 / main.GetScale());
        EXPECT_NEAR(AreaOf(main).Centre().Y() - before.Centre().Y(), -10 * perPixel,
                    2 / main.GetScale());
        EXPECT_DOUBLE_EQ(AreaOf(main).Width(), before.Width()) << "a move keeps the scale";
        pointer.Click(grip);
        EXPECT_FALSE(window.IsFrameDragActive());
        const WorldArea dropped = AreaOf(main);
        pointer.Move(grip + QPoint(40, 40));
        EXPECT_DOUBLE_EQ(AreaOf(main).lowerLeft.X(), dropped.lowerLeft.X());

        // A corner grows the area towards the pointer on both axes, keeping
        // the opposite corner and the aspect.
        const QRect frame = *window.GetFrameRect();
        const QPoint corner(frame.left() + frame.width(), frame.top() + frame.height());
        const QPoint target = corner + QPoint(12, 30);
        pointer.Press(Qt::LeftButton, corner);
        EXPECT_EQ(window.cursor().shape(), Qt::SizeFDiagCursor);
        pointer.Move(target);
        pointer.Click(target);
        const WorldArea grown = AreaOf(main);
        const TqGePnt2d cursor = own.ConvertPointClientToWorld(target, 1);
        const double t = std::max((cursor.X() - dropped.lowerLeft.X()) / dropped.Width(),
                                  (dropped.upperRight.Y() - cursor.Y()) / dropped.Height());
        EXPECT_NEAR(grown.Width(), t * dropped.Width(), 2 / main.GetScale());
        EXPECT_NEAR(grown.Height() / grown.Width(), dropped.Height() / dropped.Width(), 0.01);
        EXPECT_NEAR(grown.lowerLeft.X(), dropped.lowerLeft.X(), 2 / main.GetScale());
        EXPECT_NEAR(grown.upperRight.Y(), dropped.upperRight.Y(), 2 / main.GetScale());

        // Dragged past the opposite corner the area stops 10 units wide.
        const QRect small = *window.GetFrameRect();
        const QPoint topLeft = small.topLeft();
        pointer.Press(Qt::LeftButton, topLeft);
        pointer.Move(topLeft + QPoint(small.width() + 60, small.height() + 60));
        pointer.Click(topLeft + QPoint(small.width() + 60, small.height() + 60));
        EXPECT_NEAR(AreaOf(main).Width(), 10.0, 0.05);
        EXPECT_NEAR(AreaOf(main).upperRight.X(), grown.upperRight.X(), 2 / main.GetScale());
    });
}

TEST_F(SkyViewBar, AFrameDragWaitsForFourPixelsOfTheDrawingView) {
    apptest::RunProgram([](CQK2App& app) {
        ShownOverview shown(app);
        auto& [manager, window, main, own, pointer] = shown;
        // Zoomed in until an overview pixel is less than three of the view's.
        while (main.GetScale() / window.GetDraw2dView()->GetScale() >= 3.0) {
            pointer.Wheel(window.GetFrameRect()->center(), 120);
        }
        const double ratio = main.GetScale() / window.GetDraw2dView()->GetScale();
        const int below = static_cast<int>(std::floor(3.9 / ratio));
        const int above = static_cast<int>(std::ceil(4.1 / ratio));
        const WorldArea before = AreaOf(main);
        const QPoint grip = window.GetFrameRect()->center();
        ASSERT_GE(below, 1);
        pointer.Press(Qt::LeftButton, grip);
        pointer.Move(grip + QPoint(below, 0));
        EXPECT_DOUBLE_EQ(AreaOf(main).lowerLeft.X(), before.lowerLeft.X());
        // The start point stays, so the small moves add up.
        pointer.Move(grip + QPoint(above, 0));
        EXPECT_GT(AreaOf(main).lowerLeft.X(), before.lowerLeft.X());
        pointer.Click(grip + QPoint(above, 0));
    });
}

TEST_F(SkyViewBar, AClickOutsideCentresTheDrawingViewAndADragThereZoomsToIt) {
    apptest::RunProgram([](CQK2App& app) {
        ShownOverview shown(app);
        auto& [manager, window, main, own, pointer] = shown;
        manager.ZoomIn(2.0);
        ASSERT_FALSE(window.GetFrameRect()->contains(QPoint(8, 8)));

        const double width = AreaOf(main).Width();
        pointer.Click(QPoint(8, 8));
        // The frame's centre is taken in whole overview pixels.
        const TqGePnt2d clicked = own.ConvertPointClientToWorld(QPoint(8, 8), 1);
        EXPECT_NEAR(AreaOf(main).Centre().X(), clicked.X(), 1.5 / own.GetScale());
        EXPECT_NEAR(AreaOf(main).Centre().Y(), clicked.Y(), 1.5 / own.GetScale());
        EXPECT_DOUBLE_EQ(AreaOf(main).Width(), width);

        // The rectangle starts where the pointer first moved, and takes the
        // drawing view's aspect from its wider side.
        const QPoint press(window.width() - 10, window.height() - 10);
        const QPoint anchor = press - QPoint(2, 2);
        const QPoint end = anchor - QPoint(40, 10);
        const double aspect = AreaOf(main).Height() / AreaOf(main).Width();
        pointer.Press(Qt::LeftButton, press);
        pointer.Move(anchor);
        pointer.Move(end);
        pointer.Release(Qt::LeftButton, end);
        const TqGePnt2d a = own.ConvertPointClientToWorld(anchor, 1);
        const TqGePnt2d b = own.ConvertPointClientToWorld(end, 1);
        const WorldArea zoomed = AreaOf(main);
        EXPECT_NEAR(zoomed.Width(), a.X() - b.X(), 2 / main.GetScale());
        EXPECT_NEAR(zoomed.Height(), (a.X() - b.X()) * aspect, 2 / main.GetScale());
        // Left of and above the anchor: the anchor is the bottom-right corner.
        EXPECT_NEAR(zoomed.upperRight.X(), a.X(), 2 / main.GetScale());
        EXPECT_NEAR(zoomed.lowerLeft.Y(), a.Y(), 2 / main.GetScale());
    });
}

TEST_F(SkyViewBar, RegisteredViewsAreStoredRestoredSteppedAndKeptInTheFile) {
    const QString path =
        testsupport::MakeScratchDir(QStringLiteral("skyview")) + QStringLiteral("/views.vmcd");
    apptest::RunProgram([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        CSkyViewBar& bar = *frame.GetSkyViewBar();
        CSkyViewToolBar& views = *bar.GetRegisteredViewToolBar();
        ShowOverview(frame);
        Draw2dView& main = *manager.GetView();
        QStringList offered;
        int preselected = -2;
        int answer = 0;
        bar.SetSlotChooser([&](const QStringList& names, int preselect) {
            offered = names;
            preselected = preselect;
            return answer;
        });

        // Nothing registered: the slots and the steps are off, registering on.
        for (const platform::CommandId id : {37071u, 37078u, 37081u, 37082u}) {
            EXPECT_FALSE(IsEnabled(views, id)) << id;
        }
        ClickButton(views, CSkyViewBar::kIdRegisterView);
        ASSERT_EQ(offered.size(), 8);
        EXPECT_EQ(offered[7], LoadResString(10383).arg(8));
        EXPECT_EQ(preselected, 0);
        const double firstScale = main.GetScale();

        // A second view: the first used slot is named after its drawing, and
        // the next free one is offered.
        manager.ZoomIn(0.5);
        answer = 1;
        ClickButton(views, CSkyViewBar::kIdRegisterView);
        const QString paper = main.GetDrawingFeature()->GetDrawingName();
        EXPECT_EQ(offered[0], QStringLiteral("1 - %1").arg(paper));
        EXPECT_EQ(preselected, 1);
        EXPECT_TRUE(IsChecked(views, 37072));
        EXPECT_FALSE(IsChecked(views, 37071));
        // No choice stores nothing.
        answer = -1;
        ClickButton(views, CSkyViewBar::kIdRegisterView);
        EXPECT_FALSE(IsEnabled(views, 37073));

        ClickButton(views, 37071);
        EXPECT_DOUBLE_EQ(main.GetScale(), firstScale);
        EXPECT_TRUE(IsChecked(views, 37071));
        ClickButton(views, CSkyViewBar::kIdNextView);
        EXPECT_TRUE(IsChecked(views, 37072));
        ClickButton(views, CSkyViewBar::kIdNextView);
        EXPECT_TRUE(IsChecked(views, 37071)) << "next wraps round";
        ClickButton(views, CSkyViewBar::kIdPreviousView);
        EXPECT_TRUE(IsChecked(views, 37072));

        // The menu's commands reach the panel through the frame.
        EXPECT_TRUE(apptest::StateOf(frame, 37071).IsEnabled());
        EXPECT_FALSE(apptest::StateOf(frame, 37075).IsEnabled());
        frame.GetCommandRouter()->RouteCommand(37071);
        EXPECT_DOUBLE_EQ(main.GetScale(), firstScale);

        auto* doc = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->DoSave(path, true));
        doc->OnCloseDocument();
        QApplication::processEvents();
        EXPECT_FALSE(IsEnabled(views, 37071)) << "no document, no views";
        EXPECT_FALSE(IsEnabled(views, CSkyViewBar::kIdRegisterView));
        // Without a document the overview shows only the paper colour.
        const QImage empty = bar.GetWindow()->grab().toImage();
        EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2), QColor(Qt::white));

        ASSERT_NE(app.OpenDocumentFile(path), nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(IsEnabled(views, 37071));
        EXPECT_TRUE(IsEnabled(views, 37072));
        EXPECT_FALSE(IsEnabled(views, 37073));
        ClickButton(views, 37072);
        EXPECT_DOUBLE_EQ(manager.GetView()->GetScale(), firstScale * 1.5);
    });
}

TEST_F(SkyViewBar, TheOverviewShowsTheDrawingInFrontAndDropsOneThatIsDeleted) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2TabView& tabs = *frame.GetActiveTabView();
        CSkyViewBarWnd& window = ShowOverview(frame);
        Draw2dDocument& core = *tabs.GetDraw2dDocument();
        const Draw2dView& own = *window.GetDraw2dView();
        EXPECT_EQ(own.GetDrawingFeature(), tabs.GetDrawingView(0)->GetDrawingFeature());

        tabs.setCurrentIndex(1);
        QApplication::processEvents();
        DrawingFeatureBase* part = tabs.GetDrawingView(1)->GetDrawingFeature();
        ASSERT_TRUE(part->IsPartFeature());
        EXPECT_EQ(own.GetDrawingFeature(), part);

        // A line drawn there shows in the overview.
        ClickButton(*frame.GetSkyViewBar()->GetZoomToolBar(), CSkyViewBar::kIdFitOverview);
        const QImage before = window.grab().toImage();
        auto* doc = qobject_cast<CQK2Doc*>(tabs.GetDocument());
        const WorldArea area = AreaOf(*app.GetCommandManager()->GetView());
        const auto line = FeatureCreator::CreateLineFeature(area.lowerLeft, area.upperRight);
        line->SetLayerID(core.GetCurrentLayerID());
        core.BeginUndoOperation();
        core.AddFeature(line.get(), part->GetDrawingID(), 1);
        core.EndUndoOperation();
        ASSERT_NE(doc, nullptr);
        window.GetDraw2dView()->WaitForRender(5000);
        EXPECT_NE(window.grab().toImage(), before);

        // Deleted, the overview goes on with a drawing that exists.
        const RecordId partId = part->GetDrawingID();
        core.BeginUndoOperation();
        ASSERT_EQ(core.DeleteDrawingFeature(partId), 1);
        core.EndUndoOperation();
        QApplication::processEvents();
        const DrawingFeatureBase* shown = own.GetDrawingFeature();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(core.ChangeDrawingFeature(shown->GetDrawingID()), shown);
        EXPECT_NE(shown->GetDrawingID(), partId);
        window.grab();
    });
}

// Back from a component's editor, whose small drawing the overview zoomed
// in on, the overview shows the whole paper in front again.
TEST_F(SkyViewBar, LeavingAComponentEditorShowsThePaperInFrontWhole) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2TabView& tabs = *frame.GetActiveTabView();
        Draw2dDocument& core = *tabs.GetDraw2dDocument();
        CSkyViewBarWnd& window = ShowOverview(frame);
        const Draw2dView& own = *window.GetDraw2dView();
        const auto* paper = dynamic_cast<const Paper2dFeature*>(own.GetDrawingFeature());
        ASSERT_NE(paper, nullptr);
        const auto showsWholePaper = [&] {
            const WorldArea area = AreaOf(own);
            return area.lowerLeft.X() <= 0.0 && area.lowerLeft.Y() <= 0.0 &&
                   area.upperRight.X() >= paper->GetPaperWidth() &&
                   area.upperRight.Y() >= paper->GetPaperHeight();
        };
        ASSERT_TRUE(showsWholePaper());

        const RecordId pin = apptest::AddComponentDefine(core, QStringLiteral("Pin"), 2);
        ASSERT_EQ(frame.SelectComponentInBar(&core, pin), 1);
        ASSERT_TRUE(frame.GetComponentBar()->OnCommand(CDrawComponentBar::kIdEdit));
        QApplication::processEvents();
        ASSERT_EQ(tabs.GetActiveViewType(), kViewTypeComponentEditor);
        ClickButton(*frame.GetSkyViewBar()->GetZoomToolBar(), CSkyViewBar::kIdFitOverview);
        ASSERT_LT(AreaOf(own).Width(), paper->GetPaperWidth()) << "the editor's zoom";

        tabs.setCurrentIndex(0);
        QApplication::processEvents();
        EXPECT_EQ(own.GetDrawingFeature(), paper);
        EXPECT_TRUE(showsWholePaper());
    });
}

TEST_F(SkyViewBar, OneRegisteredViewIsBothThePreviousAndTheNext) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        CSkyViewToolBar& views = *frame.GetSkyViewBar()->GetRegisteredViewToolBar();
        ShowOverview(frame);
        manager.ZoomIn(0.5);
        ASSERT_EQ(manager.SaveViewControlSetting(5), 1);
        const double scale = manager.GetView()->GetScale();
        for (const platform::CommandId id :
             {CSkyViewBar::kIdPreviousView, CSkyViewBar::kIdNextView}) {
            manager.ZoomOut(0.5);
            ClickButton(views, id);
            EXPECT_DOUBLE_EQ(manager.GetView()->GetScale(), scale) << id;
        }
    });
}

}  // namespace
