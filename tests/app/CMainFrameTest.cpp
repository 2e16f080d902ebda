/*
 * Checks the main window from the outside: the arrangement of panels and toolbars, menus,
 * shortcuts, drag and drop, document tabs, titles, print preview and the layout kept between
 * starts. Some tests build a bare CMainFrame; others pass a lambda to Run, which hands it the
 * started application. Input goes in as Qt events or routed commands, and results are read back
 * from the document, the command manager, the widgets or a grabbed image. Tests with several runs
 * hand state from one to the next through the user registry, so what one run stores at its end is
 * what the next finds at its start.
 */
#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2PreviewView.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "app/PrinterSupport.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/shape/Line2dCommand.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/OverlayList.h"
#include "panels/CCommandBar.h"
#include "panels/CDrawComponentBar.h"
#include "panels/CDrawingBar.h"
#include "panels/CLayerBar.h"
#include "panels/CSkyViewBar.h"
#include "platform/CommandRouter.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "properties/CPropertyBar.h"
#include "properties/CPropertyListCtrl.h"
#include "properties/LayerFeatureProperty.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace {

// Adds a short way to start the program to the shared fixture. The tests ignore the returned int
// and carry results out through variables captured by reference. A failed ASSERT inside a lambda
// leaves just that lambda, so the code after Run still executes.
class CMainFrameTest : public apptest::ProgramTest {
protected:
    // Runs the program; inside runs once the event loop turns.
    static int Run(const std::function<void(CQK2App&)>& inside) {
        return apptest::RunProgram(inside);
    }
};

using apptest::DocumentCount;

}  // namespace

TEST(CMainFrameGeometry, WorkAreaLosesATwentyFifthOnEachSide) {
    struct Case {
        QRect workArea;
        QRect expected;
    };
    // Each share is the width or height divided by 25 in integers and is taken off both sides. For
    // 1280 x 1000 at (100, 50) the shares are 51 and 40, which gives the corner (151, 90) and the
    // size 1178 x 920. For 24 x 24 both shares are 0.
    const Case cases[] = {
        {QRect(0, 0, 1000, 750), QRect(40, 30, 920, 690)},
        // Truncated shares, and an area that does not start at the origin.
        {QRect(100, 50, 1280, 1000), QRect(151, 90, 1178, 920)},
        {QRect(-1920, 0, 1920, 1040), QRect(-1844, 41, 1768, 958)},
        // Too small for a share: unchanged.
        {QRect(0, 0, 24, 24), QRect(0, 0, 24, 24)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMainFrame::ComputeInitialGeometry(c.workArea), c.expected) << c.workArea.x();
    }
}

TEST_F(CMainFrameTest, FirstRunArrangesBarsAndPanels) {
    CMainFrame frame;
    frame.show();
    // Docks and toolbars get their positions when the pending layout events run; the coordinates
    // and visible regions checked below mean nothing before that.
    QCoreApplication::processEvents();

    // Layer, drawing and component panels share a tab group on the left, the
    // layer panel in front, the property bar below them.
    CLayerBar* layer = frame.GetLayerBar();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(frame.dockWidgetArea(layer), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame.dockWidgetArea(frame.GetPropertyBar()), Qt::LeftDockWidgetArea);
    // tabifiedDockWidgets() leaves out the panel it is asked about, so two entries mean a group of
    // three.
    const QList<QDockWidget*> tabbed = frame.tabifiedDockWidgets(layer);
    EXPECT_EQ(tabbed.size(), 2);
    EXPECT_TRUE(tabbed.contains(frame.GetDrawingBar()));
    EXPECT_TRUE(tabbed.contains(frame.GetComponentBar()));
    // isVisible() is true for the panels behind a tab as well, as the loop over the panels below
    // checks. What tells the front panel from the others is a visible region that is not empty.
    EXPECT_FALSE(layer->visibleRegion().isEmpty()) << "layer panel in front";
    EXPECT_TRUE(frame.GetDrawingBar()->visibleRegion().isEmpty());
    EXPECT_GT(frame.GetPropertyBar()->y(), layer->y());
    EXPECT_FALSE(frame.tabifiedDockWidgets(frame.GetPropertyBar()).contains(layer));
    // The command bar on the right with the overview below it.
    EXPECT_EQ(frame.dockWidgetArea(frame.GetCommandBar()), Qt::RightDockWidgetArea);
    EXPECT_EQ(frame.dockWidgetArea(frame.GetSkyViewBar()), Qt::RightDockWidgetArea);
    EXPECT_GT(frame.GetSkyViewBar()->y(), frame.GetCommandBar()->y());
    EXPECT_GT(frame.GetCommandBar()->x(), layer->x());

    // Panel ids and names, the keys of the saved layout.
    const std::pair<QDockWidget*, const char*> panels[] = {
        {frame.GetCommandBar(), "CommandBar"},         {frame.GetPropertyBar(), "PropertyBar"},
        {frame.GetDrawingBar(), "DrawingBar"},         {frame.GetLayerBar(), "LayerBar"},
        {frame.GetComponentBar(), "DrawComponentBar"}, {frame.GetSkyViewBar(), "SkyViewBar"}};
    for (const auto& [panel, name] : panels) {
        EXPECT_EQ(panel->objectName(), QLatin1String(name));
        EXPECT_TRUE(panel->isVisible()) << name;
        // Comparing two truth values covers both cases in one line: the overview panel must have
        // no icon, and the other five must have one.
        EXPECT_EQ(panel->windowIcon().isNull(), panel == frame.GetSkyViewBar()) << name;
    }
    // The tabs of the left group show the panels' pictures; those behind
    // are only as wide as their picture, so the front one has room for its
    // title.
    const QList<QTabBar*> tabBars =
        frame.findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    // The search is limited to direct children, where QMainWindow keeps the tab bars of its docks.
    // The tab bar inside the MDI area lies deeper and is not counted.
    ASSERT_EQ(tabBars.size(), 1);
    QTabBar& tabs = *tabBars.first();
    ASSERT_EQ(tabs.count(), 3);
    for (int i = 0; i < tabs.count(); ++i) {
        EXPECT_FALSE(tabs.tabIcon(i).isNull()) << i;
        if (i != tabs.currentIndex()) {
            // Three icon widths leave room for the picture and its padding but hardly for a title.
            // With icons 16 pixels wide, a tab behind must stay under 48.
            EXPECT_LT(tabs.tabRect(i).width(), tabs.iconSize().width() * 3) << i;
        }
    }
    // A tab showing only its picture names its panel in its tip.
    frame.GetComponentBar()->setWindowTitle(QStringLiteral("Components"));
    QCoreApplication::processEvents();
    // Tabs are numbered from 0, so the component panel is the third in its group. The tip checked
    // below confirms that this index belongs to it.
    const int component = 2;
    ASSERT_NE(tabs.currentIndex(), component) << "the layer panel is in front";
    ASSERT_EQ(tabs.tabToolTip(component), QStringLiteral("Components"));
    // The help event is built by hand, so the test needs no hovering cursor and no delay. Its
    // local position picks the tab and its global one places the tip; sendEvent() returns after
    // delivery, so the tip's text can be read at once.
    QHelpEvent help(QEvent::ToolTip, tabs.tabRect(component).center(),
                    tabs.mapToGlobal(tabs.tabRect(component).center()));
    QApplication::sendEvent(&tabs, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Components"));
    QToolTip::hideText();

    // Another look of the program: the tabs follow the new style.
    const QString startStyle = QApplication::style()->name();
    // The other style must differ from the running one, otherwise a tab bar that ignored the
    // change would pass. Starting from Fusion gives "windows", starting from anything else gives
    // "fusion".
    const QString otherStyle = startStyle.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("windows")
                                   : QStringLiteral("fusion");
    QApplication::setStyle(QStyleFactory::create(otherStyle));
    QCoreApplication::processEvents();
    // The tab bar has a proxy style of its own, which an application-wide change does not replace.
    // Its base has to be exchanged for the new style, so it is the base that is compared here.
    const auto* tabStyle = qobject_cast<const QProxyStyle*>(tabs.style());
    ASSERT_NE(tabStyle, nullptr);
    EXPECT_EQ(tabStyle->baseStyle()->name().toCaseFolded(), otherStyle);
    // setStyle() deletes the style it replaces, so the first one is created again from its name
    // and not kept by pointer. The style belongs to the whole process and would otherwise stay
    // changed for later tests.
    QApplication::setStyle(QStyleFactory::create(startStyle));
    QCoreApplication::processEvents();

    // Two toolbar rows at the top: main and setting, then shape, edit, view.
    QToolBar* rows[] = {frame.GetMainToolBar(), frame.GetSettingToolBar(), frame.GetShapeToolBar(),
                        frame.GetEditToolBar(), frame.GetViewToolBar()};
    for (QToolBar* bar : rows) {
        EXPECT_EQ(frame.toolBarArea(bar), Qt::TopToolBarArea) << bar->objectName();
        EXPECT_FALSE(bar->objectName().isEmpty());
    }
    // toolBarBreak() tells whether a new row starts at the given bar. The setting bar has no break
    // and shares the first row with the main bar; the shape bar has one and opens the second row.
    EXPECT_FALSE(frame.toolBarBreak(frame.GetSettingToolBar()));
    EXPECT_TRUE(frame.toolBarBreak(frame.GetShapeToolBar()));
    EXPECT_EQ(frame.GetMainToolBar()->y(), frame.GetSettingToolBar()->y());
    EXPECT_LT(frame.GetMainToolBar()->x(), frame.GetSettingToolBar()->x());
    EXPECT_GT(frame.GetShapeToolBar()->y(), frame.GetMainToolBar()->y());
    EXPECT_EQ(frame.GetShapeToolBar()->y(), frame.GetViewToolBar()->y());
    EXPECT_LT(frame.GetShapeToolBar()->x(), frame.GetEditToolBar()->x());
    EXPECT_LT(frame.GetEditToolBar()->x(), frame.GetViewToolBar()->x());

    // The status panes.
    ASSERT_NE(frame.GetUserOriginPane(), nullptr);
    // The panes are looked up by object name and compared by address, so the getters must return
    // the very labels that sit in the status bar.
    EXPECT_EQ(frame.statusBar()->findChild<QLabel*>(QStringLiteral("UserOriginPane")),
              frame.GetUserOriginPane());
    EXPECT_EQ(frame.statusBar()->findChild<QLabel*>(QStringLiteral("SelectionPane")),
              frame.GetSelectionPane());
}

TEST_F(CMainFrameTest, PanelsAreAsWideUnderTheJapaneseFontAsUnderTheEnglish) {
    // The Japanese interface's CJK font counts full-width glyphs in its own
    // average character width; the panels must not grow with it.
    const QFont desktop = QApplication::font();
    // A new frame is built after each font change, so the panels take their widths from the font
    // under test. The frame is destroyed on return, before the next font is set.
    auto panelWidths = [](const QString& family) {
        QFont font = QApplication::font();
        font.setFamilies({family});
        QApplication::setFont(font);
        CMainFrame frame;
        frame.resize(1600, 1000);
        frame.show();
        QCoreApplication::processEvents();
        return std::pair(frame.GetLayerBar()->width(), frame.GetCommandBar()->width());
    };
    const auto latin = panelWidths(QStringLiteral("DejaVu Sans"));
    const auto japanese = panelWidths(QStringLiteral("Noto Sans CJK JP"));
    // The font is put back before the first ASSERT, since a failure there returns at once and
    // would leave later tests with the Japanese font.
    QApplication::setFont(desktop);
    // Qt silently substitutes another font for a family that is not installed. Without this check
    // the two measurements could use the same glyphs and their comparison would prove nothing.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK JP")));
    for (const auto& [english, ja] :
         {std::pair(latin.first, japanese.first), std::pair(latin.second, japanese.second)}) {
        EXPECT_GE(english, 200);
        // The panel may grow by a quarter at most: an English width of 200 allows 250 under the
        // Japanese font.
        EXPECT_LE(ja, english * 5 / 4) << english;
    }
}

TEST_F(CMainFrameTest, MenusAndToolbarsAreThereAndPainted) {
    CMainFrame frame;
    frame.show();
    QCoreApplication::processEvents();
    const QList<QAction*> menus = frame.menuBar()->actions();
    ASSERT_EQ(menus.size(), 10);
    // Separators and sub-menus counted; the Shape menu lists the 36 drawing
    // commands in six sections and the component commands, Annotate the texts,
    // dimensions (three chained kinds as sub-menus), leads, frames and
    // hatches, Insert the picture and the embedded object, Modify the moves,
    // mirrors and cuts, their copies with the two arrays, the layer moves, the
    // trims, offset, stretch, fillet and chamfer, then divide, adjust and the
    // around-catcher, the two explodes, group and ungroup, and the image
    // colours and object settings, View the zooms, the registered views, the toolbars and panels,
    // Tools the four measurements, the attributes, the user origin with its
    // reset, the four table dialogs, the draw and grid settings and the
    // feature settings' sub-menu, the selection filter with its switch, the
    // add-in manager and the options. Help holds the update check until it
    // shows.
    const int entries[] = {19, 11, 44, 26, 2, 40, 11, 24, 3, 4};
    // The loop stops before Help, the tenth menu, because its entries change when it is shown. An
    // entry added to one of the nine menus before it needs its number in the table raised as well.
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(menus[i]->menu(), nullptr);
        EXPECT_EQ(menus[i]->menu()->actions().size(), entries[i]) << i;
    }
    EXPECT_EQ(frame.GetMainToolBar()->actions().size(), 24);
    EXPECT_EQ(frame.GetViewToolBar()->actions().size(), 7);
    for (const platform::CommandId id :
         {57600u, 57601u, 57602u, 57603u, 57604u, 33204u, 33205u, 33206u, 33207u, 57665u, 57643u,
          57644u, 57635u, 57634u, 57637u, 57632u, 34134u, 34135u, 34126u, 34025u, 34032u, 57666u,
          57664u, 33303u, 32312u, 33412u, 34732u, 34733u, 34734u, 34735u, 34345u, 34346u}) {
        EXPECT_NE(frame.GetCommandAction(id), nullptr) << id;
    }

    const QImage shot = frame.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The toolbar rows paint something besides their background.
    const QRect row = frame.GetViewToolBar()->geometry();
    ASSERT_TRUE(row.isValid());
    // The background is sampled just inside the lower right corner of the toolbar. QRect::right()
    // is already the last column, so one less is still well within the bar.
    const QRgb background = shot.pixel(row.right() - 1, row.bottom() - 1);
    bool painted = false;
    // Both loop conditions test painted, so the search ends at the first pixel that differs from
    // the sample. A bar of one flat colour runs through to the end and leaves painted false.
    for (int x = row.left(); x < row.right() && !painted; ++x) {
        for (int y = row.top(); y < row.bottom() && !painted; ++y) {
            painted = shot.pixel(x, y) != background;
        }
    }
    EXPECT_TRUE(painted);
}

TEST_F(CMainFrameTest, ShowOperationsAndPanelCommands) {
    CMainFrame frame;
    frame.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(frame.ShowComponentBar(true), 1);
    EXPECT_TRUE(frame.IsComponentBarVisible());
    // Showing a panel that sits in a tab group has to raise its tab too. IsComponentBarVisible()
    // alone would not reveal a panel that stayed behind the layer panel.
    EXPECT_FALSE(frame.GetComponentBar()->visibleRegion().isEmpty()) << "brought to the front";
    EXPECT_EQ(frame.ShowComponentBar(false), 1);
    EXPECT_FALSE(frame.IsComponentBarVisible());

    // A panel's control id toggles it through the command chain, with a check mark.
    QAction* entry = frame.GetCommandRouter()->CreateAction(CCommandBar::kControlId, {}, &frame);
    // The check mark is brought up to date by a refresh, which reads the panel's present state.
    // That is why the action is refreshed once before the trigger and again after it.
    frame.GetCommandRouter()->RefreshAction(*entry);
    EXPECT_TRUE(entry->isChecked());
    entry->trigger();
    EXPECT_FALSE(frame.GetCommandBar()->isVisible());
    frame.GetCommandRouter()->RefreshAction(*entry);
    EXPECT_FALSE(entry->isChecked());
    // A toolbar is toggled by the same path as a panel, here without an action: the router returns
    // true when a handler took the command.
    EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(CMainFrame::kMainToolBarId));
    EXPECT_FALSE(frame.GetMainToolBar()->isVisible());

    // A floating panel whose centre lies off every screen comes back as a
    // 320 x 240 window centred on the nearest one.
    CSkyViewBar* sky = frame.GetSkyViewBar();
    sky->setFloating(true);
    // At this place the panel's centre is near (-19900, -19850), which is far from a screen. The
    // events are processed afterwards so that the frame works with the moved geometry.
    sky->setGeometry(-20000, -20000, 200, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.ShowSkyViewBar(true), 1);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(sky->isFloating());
    EXPECT_EQ(sky->size(), QSize(320, 240));
    // The expected corner is the middle of the screen less half the window, 160 of 320 and 120 of
    // 240. On a 1920 x 1080 screen at the origin that is (800, 420).
    EXPECT_EQ(sky->pos(), QPoint(screen.left() + screen.width() / 2 - 160,
                                 screen.top() + screen.height() / 2 - 120));
    // A floating panel on the screen stays where it is.
    sky->setGeometry(screen.left() + 10, screen.top() + 10, 200, 300);
    QCoreApplication::processEvents();
    const QPoint kept = sky->pos();
    // The same call moved the panel a moment ago. With its centre on the screen it must leave the
    // position alone, so a place chosen by the user is not lost each time the panel is shown.
    frame.ShowSkyViewBar(true);
    EXPECT_EQ(sky->pos(), kept);

    // Nothing is shown yet, so there is nothing to clear.
    EXPECT_EQ(frame.GetPropertyBar()->GetShownKind(), CPropertyBar::kKindNone);
    for (const int kind : {0, 1, 2, 3}) {
        EXPECT_EQ(frame.GetPropertyBar()->ClearProperties(kind), 0) << kind;
    }
    // Clearing through the frame with nothing shown must do no harm; reaching the next check is
    // the test.
    frame.ClearPropertyBar(2);

    // A layer adapter reaches the bar as a clone; show brings the bar up.
    frame.ShowPropertyBar(false);
    {
        // The adapter lives in a block of its own and is destroyed before the bar is examined
        // further. The reads after the block would fail if the bar had kept this pointer instead
        // of a clone.
        const QK2Command::LayerFeatureProperty layer(nullptr, 5);
        frame.SetPropertyBarProperty(&layer, 0, false);
        EXPECT_FALSE(frame.GetPropertyBar()->isVisible());
        frame.SetPropertyBarProperty(&layer, 0, true);
    }
    EXPECT_TRUE(frame.GetPropertyBar()->isVisible());
    // The same adapter was set twice, first hidden and then shown. One entry in the list means
    // that the second call replaced the first and did not add to it.
    ASSERT_EQ(frame.GetPropertyBar()->GetFeatureProperties().size(), 1u);
    EXPECT_EQ(frame.GetPropertyBarShownKind(), CPropertyBar::kKindLayer);
    // A clear works by kind: 1 does not match the layer adapter on show and leaves it alone, 2
    // matches and empties the bar. A caller can therefore clear its own kind without wiping what
    // somebody else has put there since.
    frame.ClearPropertyBar(1);
    EXPECT_EQ(frame.GetPropertyBar()->GetFeatureProperties().size(), 1u);
    frame.ClearPropertyBar(2);
    EXPECT_TRUE(frame.GetPropertyBar()->GetFeatureProperties().empty());
}

TEST_F(CMainFrameTest, MenuCommandsReachTheApplicationAndTheDocument) {
    // The start values make the checks after Run fail if the lambda ends early. With the counts
    // still at -1, the first check would compare -1 with 0, and exitRouted would still be false.
    int before = -1;
    int afterNew = -1;
    int afterClose = -1;
    bool exitRouted = false;
    bool frameVisible = true;
    Run([&](CQK2App& app) {
        CMainFrame* frame = app.GetMainFrame();
        before = DocumentCount(app);
        QAction* fileNew = frame->GetCommandAction(57600);
        ASSERT_NE(fileNew, nullptr);
        // Whether an action is enabled is settled by a refresh through the router, so the refresh
        // has to come before the state is read.
        frame->GetCommandRouter()->RefreshAction(*fileNew);
        ASSERT_TRUE(fileNew->isEnabled());
        fileNew->trigger();
        afterNew = DocumentCount(app);
        // Close goes to the active document, the one just made.
        EXPECT_TRUE(frame->GetCommandRouter()->RouteCommand(57602));
        afterClose = DocumentCount(app);
        // Nothing handles undo yet: disabled, not routed.
        QAction* undo = frame->GetCommandAction(57643);
        frame->GetCommandRouter()->RefreshAction(*undo);
        EXPECT_FALSE(undo->isEnabled());
        // Exit is routed last because it closes the window. Its visibility is copied into a
        // variable here, since the frame cannot be asked once Run has returned.
        exitRouted = frame->GetCommandRouter()->RouteCommand(CMainFrame::kIdAppExit);
        frameVisible = frame->isVisible();
    });
    EXPECT_EQ(afterNew, before + 1);
    EXPECT_EQ(afterClose, before);
    EXPECT_TRUE(exitRouted);
    EXPECT_FALSE(frameVisible) << "Exit closes the main window";
}

TEST_F(CMainFrameTest, LayoutIsSavedAtCloseAndRestoredAtStart) {
    QRect savedGeometry;
    Run([&](CQK2App& app) {
        CMainFrame* frame = app.GetMainFrame();
        frame->ShowCommandBar(false);
        frame->GetViewToolBar()->hide();
        // adjusted() adds its numbers to the four edges. The left and top edges move by 5, the
        // right by -30 and the bottom by -20, so the window becomes 35 narrower and 25 lower and
        // differs from the size of a first start.
        frame->setGeometry(frame->geometry().adjusted(5, 5, -30, -20));
        QCoreApplication::processEvents();
        savedGeometry = frame->geometry();
        frame->close();
    });

    // These start with the opposite of the expected values, so a second run that did not reach its
    // lambda would fail the checks.
    bool commandBarVisible = true;
    bool viewToolBarVisible = true;
    bool layerVisible = false;
    QRect restoredGeometry;
    QByteArray state;
    Run([&](CQK2App& app) {
        CMainFrame* frame = app.GetMainFrame();
        commandBarVisible = frame->GetCommandBar()->isVisible();
        viewToolBarVisible = frame->GetViewToolBar()->isVisible();
        layerVisible = frame->GetLayerBar()->isVisible();
        restoredGeometry = frame->geometry();
        // A direct subkey of Settings, so the reset at start takes it away.
        platform::RegistryKey layout =
            platform::Registry::Instance(platform::RegistryScope::User)
                .OpenKey(CQK2App::GetSectionKeyPath(QStringLiteral("Settings")) +
                         QStringLiteral("\\MainFrame"));
        state = layout.Binary(QStringLiteral("State"));
    });
    EXPECT_FALSE(commandBarVisible);
    EXPECT_FALSE(viewToolBarVisible);
    EXPECT_TRUE(layerVisible);
    // Sizes are compared and positions are not, since a window manager may place the window
    // somewhere else.
    EXPECT_EQ(restoredGeometry.size(), savedGeometry.size());
    EXPECT_FALSE(state.isEmpty());
}

TEST_F(CMainFrameTest, ADamagedLayoutLeavesTheFirstRunArrangement) {
    bool written = false;
    bool restored = true;
    bool commandBarVisible = false;
    // Both stored values are spoiled while the program runs, and RestoreLayout() is then called
    // directly, so no second start is needed. It has to report false and leave the panels as they
    // are, which the still visible command bar shows.
    Run([&](CQK2App& app) {
        platform::RegistryKey layout =
            platform::Registry::Instance(platform::RegistryScope::User)
                .CreateKey(CQK2App::GetSectionKeyPath(QStringLiteral("Settings")) +
                           QStringLiteral("\\MainFrame"));
        written = layout.SetBinary(QStringLiteral("State"), QByteArray("garbage"));
        layout.SetBinary(QStringLiteral("Geometry"), QByteArray("\x01\x02", 2));
        layout.Close();
        restored = app.GetMainFrame()->RestoreLayout();
        commandBarVisible = app.GetMainFrame()->GetCommandBar()->isVisible();
    });
    EXPECT_TRUE(written);
    EXPECT_FALSE(restored);
    EXPECT_TRUE(commandBarVisible);
}

TEST_F(CMainFrameTest, CloseAsksTheDocumentsAndStaysOpenOnCancel) {
    int answer = platform::kIdCancel;
    int asked = 0;
    // The hook captures answer by reference. Changing the variable later switches the reply from
    // Cancel to No without installing a second hook, and asked counts the questions of both
    // attempts.
    const platform::ScopedMessageBoxHook hook{[&](const platform::MessageBoxRequest&) {
        ++asked;
        return answer;
    }};
    bool visibleAfterCancel = false;
    bool layoutAfterCancel = true;
    bool visibleAfterNo = true;
    bool layoutAfterNo = false;
    Run([&](CQK2App& app) {
        QList<CQK2Doc*> documents;
        app.GetAllDocuments(documents);
        ASSERT_FALSE(documents.isEmpty());
        // Setting the flag is enough to make the close ask; the drawing's content stays untouched.
        documents.front()->SetModifiedFlag(true);
        const QString layoutPath =
            CQK2App::GetSectionKeyPath(QStringLiteral("Settings")) + QStringLiteral("\\MainFrame");
        platform::Registry& user = platform::Registry::Instance(platform::RegistryScope::User);
        CMainFrame* frame = app.GetMainFrame();

        // QWidget::close() returns false when the close event is ignored. The refusal must also
        // come before the layout is stored, so the registry key must still be absent afterwards.
        EXPECT_FALSE(frame->close());
        visibleAfterCancel = frame->isVisible();
        layoutAfterCancel = user.OpenKey(layoutPath).IsValid();

        answer = platform::kIdNo;
        EXPECT_TRUE(frame->close());
        visibleAfterNo = frame->isVisible();
        layoutAfterNo = user.OpenKey(layoutPath).IsValid();
    });
    // Each of the two attempts asks at least once. The bound is not exact, so further questions do
    // not fail the test.
    EXPECT_GE(asked, 2);
    EXPECT_TRUE(visibleAfterCancel);
    EXPECT_FALSE(layoutAfterCancel) << "a refused close saves nothing";
    EXPECT_FALSE(visibleAfterNo);
    EXPECT_TRUE(layoutAfterNo);
}

TEST_F(CMainFrameTest, ActiveDrawingViewIsTheActiveTabsView) {
    Run([&](CQK2App& app) {
        CMainFrame* frame = app.GetMainFrame();
        CQK2TabView* tabs = frame->GetActiveTabView();
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(frame->FindActiveDrawingView(), nullptr) << "the paper tab shows a drawing";
        EXPECT_EQ(frame->FindActiveDrawingView(), tabs->GetActiveDrawingView());
        // Changing the tab changes what counts as the active drawing view. The tab view stays
        // active and the answer is null, so callers must test for null even while a document is
        // open.
        tabs->setCurrentIndex(tabs->FindLayerTableTab());
        EXPECT_EQ(frame->FindActiveDrawingView(), nullptr) << "the layer table is no drawing";
    });
}

TEST_F(CMainFrameTest, StatusPanesShowTheCursorAndTheSelection) {
    Run([&](CQK2App& app) {
        CMainFrame* frame = app.GetMainFrame();
        CQK2View* view = frame->FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(app.GetCommandManager()->GetView(), view->GetDraw2dView())
            << "the active tab's view is the command manager's";
        // The event goes straight to the view and does not move the real cursor. It carries the
        // local and the global position, and because sendEvent() is synchronous the pane can be
        // read right after the call.
        const auto move = [&](const QPoint& at) {
            QMouseEvent event(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        move(QPoint(40, 50));
        QString expected;
        // The expected text comes from the same formatter and from the manager's own cursor point.
        // The check therefore concerns which point is shown and does not depend on units or number
        // of decimals.
        FormatPointText(app.GetCommandManager()->GetCursorLocalPoint(), expected, -1, -1, -1);
        EXPECT_EQ(frame->GetUserOriginPane()->text(), expected);
        EXPECT_TRUE(frame->GetSelectionPane()->text().isEmpty()) << "nothing selected";

        // A user origin shows first, in red.
        Draw2dDocument* document = view->GetDraw2dView()->GetDrawDocument();
        const RecordId drawing = document->GetActiveDrawingID();
        // The change to the model is made between a begin and an end call, which makes it one step
        // for undo.
        document->BeginUndoOperation();
        document->SetDrawingUserOrigin(drawing, TqGePnt2d(10, 10));
        document->EndUndoOperation();
        // The cursor goes to the same place as before. What differs is the origin set in between,
        // so the changed text and colour cannot come from another position.
        move(QPoint(40, 50));
        EXPECT_TRUE(frame->GetUserOriginPane()->text().startsWith(QStringLiteral("* ")));
        EXPECT_EQ(frame->GetUserOriginPane()->palette().color(QPalette::Window), QColor(255, 0, 0));
    });
}

TEST_F(CMainFrameTest, ViewInputReachesTheCommandManager) {
    Run([&](CQK2App& app) {
        CQK2View* view = app.GetMainFrame()->FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        Draw2dView& core = *view->GetDraw2dView();
        const auto key = [&](int code) {
            QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        const double scale = core.GetScale();
        key(Qt::Key_PageUp);
        EXPECT_GT(core.GetScale(), scale) << "Page Up zooms in";
        key(Qt::Key_PageDown);
        // Page Down has to cancel Page Up. The scale has been through two floating-point steps by
        // then, so it is compared within a relative tolerance and not for equality.
        EXPECT_NEAR(core.GetScale(), scale, scale * 1e-9);

        TqGePnt2d low, high, movedLow, movedHigh;
        core.GetWorldSpace(low, high);
        key(Qt::Key_Left);
        core.GetWorldSpace(movedLow, movedHigh);
        // A lower X at the low corner means that the visible section has moved left over the
        // drawing, which looks like the drawing moving right. Y must not change with it.
        EXPECT_LT(movedLow.X(), low.X()) << "the view pans: the drawing moves right";
        EXPECT_NEAR(movedLow.Y(), low.Y(), 1e-9);

        QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 40),
                          view->mapToGlobal(QPointF(30, 40)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        // The view has been zoomed and panned by now, so the manager gets the right point only if
        // it converts with the present view. The expected value is worked out from the same client
        // pixel as the press.
        const TqGePnt2d expected = core.ConvertPointClientToWorld(QPoint(30, 40), 1);
        EXPECT_NEAR(app.GetCommandManager()->GetCursorWorldPoint().X(), expected.X(), 1e-9);
        EXPECT_NEAR(app.GetCommandManager()->GetCursorWorldPoint().Y(), expected.Y(), 1e-9);
    });
}

TEST_F(CMainFrameTest, TheLineCommandFromTheMenuDrawsLinesWithARubberBandAndUndoTakesOneBack) {
    Run([&](CQK2App& app) {
        CMainFrame* frame = app.GetMainFrame();
        CQK2View* view = frame->FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        Draw2dView& core = *view->GetDraw2dView();
        Draw2dDocument* document = core.GetDrawDocument();
        // Walks the features of the active drawing: -1 asks for the first record, each id found
        // leads to the next, and kNoRecord ends the walk. The type is tested because a drawing can
        // hold other features than lines.
        const auto lineCount = [document] {
            int count = 0;
            const RecordId drawing = document->GetActiveDrawingID();
            for (RecordId id = document->GetNextFeatureRecordID(drawing, -1, 0); id != kNoRecord;
                 id = document->GetNextFeatureRecordID(drawing, id, 0)) {
                count += document->GetFeature(id)->GetFeatureType() == kFeatureLine ? 1 : 0;
            }
            return count;
        };
        // On a release the event names the button, but the set of held buttons is already empty,
        // as in a real event. A move passes NoButton, and both fields are then empty.
        const auto mouse = [&](QEvent::Type type, const QPoint& at, Qt::MouseButton button) {
            QMouseEvent event(
                type, QPointF(at), view->mapToGlobal(QPointF(at)), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        const auto click = [&](const QPoint& at) {
            mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
        };

        QAction* line = frame->GetCommandAction(33412);
        ASSERT_NE(line, nullptr);
        line->trigger();
        CommandManager& manager = *app.GetCommandManager();
        ASSERT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("Talwick.Shape.Line"));
        click(QPoint(40, 40));
        mouse(QEvent::MouseMove, QPoint(120, 90), Qt::NoButton);
        // One point has been clicked and the cursor has moved, so a preview must exist in overlay
        // 1 while the document still has no line.
        EXPECT_GT(core.GetOverlay(1).GetCount(), 0) << "the rubber band follows the cursor";
        click(QPoint(120, 90));
        EXPECT_EQ(lineCount(), 1);
        click(QPoint(60, 120));
        click(QPoint(150, 40));
        // Two clicks make a line, so four clicks make two: from (40, 40) to (120, 90) and from
        // (60, 120) to (150, 40). A command that ended after the first line would leave the count
        // at 1.
        EXPECT_EQ(lineCount(), 2) << "the command repeats";
        EXPECT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("Talwick.Shape.Line"));

        // Undo from the menu takes the last line back, and the line
        // command goes on.
        QAction* undo = frame->GetCommandAction(57643);
        // Triggering a disabled action does nothing, so the refresh must come first to let the
        // entry notice that there is now something to undo.
        frame->GetCommandRouter()->RefreshAction(*undo);
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
        EXPECT_EQ(lineCount(), 1);
        EXPECT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("Talwick.Shape.Line"));

        // Another tab ends nothing but starts the line afresh.
        click(QPoint(40, 40));
        CQK2TabView* tabs = frame->GetActiveTabView();
        // The click before this set the start point of a third line. The change of tab keeps the
        // command running but drops that point, which is why parameter 0 is empty again.
        tabs->setCurrentIndex(1);
        EXPECT_EQ(manager.GetActiveCommandIdentifier(), QStringLiteral("Talwick.Shape.Line"));
        EXPECT_TRUE(manager.GetActiveCommand()->IsParameterEmpty(0));
    });
}

TEST_F(CMainFrameTest, TheRunningLineCommandTakesATypedLengthAndAngle) {
    Run([&](CQK2App& app) {
        CQK2View* view = app.GetMainFrame()->FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        Draw2dDocument* document = view->GetDraw2dView()->GetDrawDocument();
        CommandManager& manager = *app.GetCommandManager();
        // The command is started by its id, without going through the menu. From here on it waits
        // for its first point.
        ASSERT_TRUE(manager.StartCommandById(33412));
        const auto click = [&](const QPoint& at) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), view->mapToGlobal(QPointF(at)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
        };
        // The start point has to be set before the length and the angle, which describe where the
        // end lies from there.
        click(QPoint(60, 120));
        QK2Command::LengthParameterItem length;
        length.SetId(QK2Command::Line2dCommand::kLength);
        length.SetValue(25.0);
        // The first argument is the parameter's place in the line command: 2 for the length here,
        // 3 for the angle below. A return of 1 means that the value was taken.
        EXPECT_EQ(manager.SetLengthParameter(2, length, true), 1);
        QK2Command::AngleParameterItem angle;
        angle.SetId(QK2Command::Line2dCommand::kAngle);
        angle.SetValue(90.0);
        EXPECT_EQ(manager.SetAngleParameter(3, angle, true), 1);
        click(QPoint(70, 40));  // above the start: the line goes up
        const RecordId drawing = document->GetActiveDrawingID();
        // The drawing was empty before the command, so the first feature found is the new line.
        const RecordId id = document->GetNextFeatureRecordID(drawing, -1, 0);
        ASSERT_NE(id, kNoRecord);
        const auto* line = dynamic_cast<const Line2dFeature*>(document->GetFeature(id));
        ASSERT_NE(line, nullptr);
        // The last click lies 10 pixels right of the start and 80 above it. The line must still be
        // 25 long and exactly upright, since the typed values win over the clicked point, which
        // settles just the side.
        EXPECT_NEAR(line->GetStartPoint().Distance(line->GetEndPoint()), 25.0, 1e-9);
        EXPECT_NEAR(line->GetStartPoint().X(), line->GetEndPoint().X(), 1e-9);
        EXPECT_GT(line->GetEndPoint().Y(), line->GetStartPoint().Y());
        // The typed values are remembered for the drop-downs.
        EXPECT_EQ(manager.GetParameterHistory().GetCount(QK2Command::kItemLength), 1);
        EXPECT_EQ(manager.GetParameterHistory().GetCount(QK2Command::kItemAngle), 1);
    });
}

TEST_F(CMainFrameTest, ChangedDisplayOptionsRepaintTheOpenDrawings) {
    Run([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto* second = qobject_cast<CQK2Doc*>(app.OnFileNew());
        ASSERT_NE(second, nullptr);
        CQK2TabView& tabs = *second->GetTabViews().value(0);
        CQK2View* paper = tabs.GetDrawingView(0);
        CQK2View* part = tabs.GetDrawingView(1);
        ASSERT_NE(paper, nullptr);
        frame.resize(900, 700);
        QCoreApplication::processEvents();

        SystemEnvironment options = *app.GetSystemEnvironment();
        // The part view serves as a control: its background is noted before the options are
        // applied and must be the same after them.
        const ColorRef partBack = part->GetDraw2dView()->GetPartBackColor();
        options.SetPaperColor(0x0000FF);  // COLORREF red
        // The mode is flipped from whatever it is now, so the applied options differ from the
        // running ones whichever value was the default.
        options.SetLineSmoothMode(options.GetLineSmoothMode() == 0 ? 1 : 0);
        ASSERT_TRUE(app.ApplySystemEnvironment(options));
        EXPECT_EQ(app.GetSystemEnvironment()->GetPaperColor(), 0x0000FFu);

        // Every open drawing takes the change, each only where it concerns it.
        QList<CQK2Doc*> documents;
        app.GetAllDocuments(documents);
        ASSERT_EQ(documents.size(), 2);
        // The options must reach the document that was open before as well as the new one, though
        // just one of them is in front.
        for (CQK2Doc* doc : documents) {
            CQK2TabView& view = *doc->GetTabViews().value(0);
            EXPECT_EQ(view.GetDrawingView(0)->GetDraw2dView()->GetPaperColor(), 0x0000FFu);
            EXPECT_EQ(view.GetDrawingView(0)->GetDraw2dView()->GetLineSmoothMode(),
                      options.GetLineSmoothMode());
        }
        EXPECT_EQ(part->GetDraw2dView()->GetPartBackColor(), partBack);

        // The paper in front paints in its new colour.
        paper->GetDraw2dView()->SetAsyncRendering(false);
        const QImage shot = paper->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        // A COLORREF holds red in its low byte, so 0x0000FF is red here. Reading it in the RGB
        // order of QColor would give blue and fail this check.
        EXPECT_EQ(centre, QColor(255, 0, 0)) << centre.name().toStdString();
    });
}

namespace {

const QString kKeyboardKey =
    QStringLiteral("Software\\Talwick\\Talwick CAD Meridel\\4.0\\Settings\\Keyboard");

// Makes the stored settings look as if a given program version had written them. The program
// compares this at its start, so it must be called before Run.
void StoreSettingsVersion(quint32 major, quint32 minor) {
    platform::RegistryKey version =
        platform::Registry::Instance(platform::RegistryScope::User)
            .CreateKey(QStringLiteral("Software\\Talwick\\Talwick CAD Meridel\\4.0\\Version"));
    version.SetDWord(QStringLiteral("Major"), major);
    version.SetDWord(QStringLiteral("Minor"), minor);
}

// Stores a key table as text with one entry per line: the command id, a tab, then the key, as in
// "57643\tF9\n". The text is written as given, so a damaged table can be stored too.
void StoreAccelerators(const QString& table) {
    platform::RegistryKey key =
        platform::Registry::Instance(platform::RegistryScope::User).CreateKey(kKeyboardKey);
    key.SetString(QStringLiteral("Accelerators"), table);
}

QString StoredAccelerators() {
    return platform::Registry::Instance(platform::RegistryScope::User)
        .OpenKey(kKeyboardKey)
        .String(QStringLiteral("Accelerators"));
}

// Compares the parsed key and the id together, so the same key bound to another command does not
// count. The position in the table plays no part.
bool HasEntry(const QList<AcceleratorEntry>& table, const char* key, unsigned id) {
    return table.contains(AcceleratorEntry{QKeySequence(QString::fromLatin1(key)), id});
}

}  // namespace

TEST_F(CMainFrameTest, KeyboardShortcutsRunTheirCommandsAndShowInTheMenus) {
    Run([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        // Qt matches shortcuts in the active window, so the frame is activated here and the view
        // gets the focus further down, before the first key is sent.
        frame.activateWindow();
        const QList<AcceleratorEntry>& table = frame.GetAcceleratorTable();
        EXPECT_TRUE(HasEntry(table, "Ctrl+Z", 57643));
        EXPECT_TRUE(HasEntry(table, "Ctrl+Y", 57644));
        EXPECT_TRUE(HasEntry(table, "Ctrl+Shift+Z", 57644));
        EXPECT_TRUE(HasEntry(table, "L", 37152));
        EXPECT_TRUE(HasEntry(table, "M", 37159));

        // The menu entry shows its command's first key after a tab.
        const QAction* save = frame.GetCommandAction(57603);
        ASSERT_NE(save, nullptr);
        // The part after the tab is compared in the platform's native spelling, since that is how
        // the menu shows a key to the user.
        EXPECT_TRUE(save->text().endsWith(
            QLatin1Char('\t') +
            QKeySequence(QStringLiteral("Ctrl+S")).toString(QKeySequence::NativeText)))
            << save->text();
        const QAction* redo = frame.GetCommandAction(57644);
        EXPECT_TRUE(redo->text().endsWith(QStringLiteral("Ctrl+Y"))) << redo->text();

        auto* doc = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        CQK2View* view = frame.FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        view->setFocus();
        Draw2dDocument& core = *doc->GetDraw2dDocument();
        apptest::AddLine(*doc, 0);
        ASSERT_TRUE(core.CanUndo());
        QApplication::processEvents();
        // The shortcut of a disabled action does not fire. The line has just made Undo possible,
        // and the refresh passes that on to the action; it is repeated before each key whose
        // command may have changed its state.
        platform::CommandRouter::RefreshAllRouters();
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(core.CanUndo()) << "Ctrl+Z undid the line";
        platform::CommandRouter::RefreshAllRouters();
        // Redo has two keys. The menu shows Ctrl+Y, the first one, so the second is pressed here
        // to show that it works without being displayed.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(core.CanUndo()) << "Ctrl+Shift+Z redid it";

        // Ctrl+S saves a drawing that has a file.
        const QString path =
            testsupport::MakeScratchDir(QStringLiteral("keys")) + QStringLiteral("/plan.vmcd");
        // The drawing gets its path before Ctrl+S is pressed, so the shortcut can write to that
        // file. The line added next makes it modified again, and the flag going off proves that a
        // save took place.
        ASSERT_TRUE(doc->DoSave(path, true));
        apptest::AddLine(*doc, 30);
        ASSERT_TRUE(doc->IsModified());
        platform::CommandRouter::RefreshAllRouters();
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(doc->IsModified());

        // A plain letter whose command cannot run now goes on to the view.
        platform::CommandRouter::RefreshAllRouters();
        QAction* modifier = nullptr;
        for (QAction* action : frame.actions()) {
            if (platform::CommandRouter::GetActionCommandId(action) == 37152) {
                modifier = action;
            }
        }
        ASSERT_NE(modifier, nullptr);
        // The action for L is disabled while its command cannot run. A disabled shortcut does not
        // consume its key, so the letter stays free for the view.
        EXPECT_FALSE(modifier->isEnabled());
    });
    // The table is kept with the user's settings.
    EXPECT_TRUE(StoredAccelerators().contains(QStringLiteral("57603\tCtrl+S")));
}

TEST_F(CMainFrameTest, NewCommandBarKeysAreMergedOnceIntoOlderSettings) {
    // A table saved by 3.49 lacks the modifier keys and has moved Undo to F9;
    // the user's own choices stay, the free command-bar keys join them.
    const QString older = QStringLiteral("57643\tF9\n57603\tCtrl+S\n37153\tL\n");
    struct Case {
        quint32 major;
        quint32 minor;
        bool merged;
    };
    // The boundary lies between 3.49 and 3.50. The case 4.32 has a minor number below 49 and still
    // must not merge, so the major number has to be compared first.
    for (const Case& c : {Case{3, 49, true}, Case{3, 50, false}, Case{4, 32, false}}) {
        SCOPED_TRACE(c.minor);
        // SetUp() is called again by hand so that a case does not start from the table the one
        // before it left. It must come before the two Store calls, whose values it would otherwise
        // clear.
        SetUp();
        StoreSettingsVersion(c.major, c.minor);
        StoreAccelerators(older);
        Run([&](CQK2App& app) {
            const QList<AcceleratorEntry>& table = app.GetMainFrame()->GetAcceleratorTable();
            EXPECT_TRUE(HasEntry(table, "F9", 57643));
            EXPECT_FALSE(HasEntry(table, "Ctrl+Z", 57643)) << "not a command-bar key";
            EXPECT_TRUE(HasEntry(table, "L", 37153)) << "the user's key stays";
            EXPECT_FALSE(HasEntry(table, "L", 37152)) << "a taken key is not merged";
            EXPECT_EQ(HasEntry(table, "M", 37159), c.merged);
            EXPECT_EQ(HasEntry(table, "F5", 37106), c.merged);
            // The older table has 3 entries, and 11 command-bar keys are still free, which makes
            // 14. The key L is not among those added, because the user has given it to 37153.
            EXPECT_EQ(table.size(), c.merged ? 3 + 11 : 3);
        });
    }
    // A damaged stored table gives the program's own.
    SetUp();
    StoreAccelerators(QStringLiteral("no table"));
    Run([](CQK2App& app) {
        EXPECT_TRUE(HasEntry(app.GetMainFrame()->GetAcceleratorTable(), "Ctrl+Z", 57643));
    });
}

TEST_F(CMainFrameTest, DroppedDrawingsOpenAsFileOpenOpensThem) {
    const QString folder = testsupport::MakeScratchDir(QStringLiteral("drop"));
    const QString drawing = folder + QStringLiteral("/plan.vmcd");
    const QString notes = folder + QStringLiteral("/notes.txt");
    {
        // The block closes the file before the drop, so its text is on disk when the program tries
        // to read it.
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a drawing");
    }
    Run([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto* first = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        // The drawing is saved and then closed. The count starts at 0, and a document found after
        // the drop can only have come from it.
        ASSERT_TRUE(first->DoSave(drawing, true));
        first->OnCloseDocument();
        ASSERT_EQ(DocumentCount(app), 0);

        QMimeData data;
        // Three links are dropped: a drawing, a text file and a web address. One document and one
        // message box are expected, so the web address must cause neither.
        data.setUrls({QUrl::fromLocalFile(drawing), QUrl::fromLocalFile(notes),
                      QUrl(QStringLiteral("https://example.com/x.vmcd"))});
        const QPoint at = frame.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The recorder must exist before the drop is sent, because the box for the text file comes
        // up while the drop is handled and would otherwise wait for an answer.
        platform::MessageBoxRecorder boxes;
        QApplication::sendEvent(&frame, &drop);
        EXPECT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();

        ASSERT_EQ(DocumentCount(app), 1);
        QList<CQK2Doc*> documents;
        app.GetAllDocuments(documents);
        EXPECT_TRUE(documents[0]->IsPathName(drawing));
        // The text file gets File > Open's answer for a file it cannot read.
        ASSERT_EQ(boxes.Texts().size(), 1);
        EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("notes"))) << boxes.Texts()[0];

        // A drag without files is refused.
        QMimeData text;
        text.setText(QStringLiteral("words"));
        QDragEnterEvent other(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &other);
        EXPECT_FALSE(other.isAccepted());
    });
}

namespace {

// The start view of a drawing view, as its initial zoom should have left it:
// false when zooming afresh moves the drawing.
bool ShowsItsStartView(CQK2View& view) {
    // Notes the scale and the world point under the top left pixel, applies the initial zoom and
    // compares. The call is not neutral: the view is left at its initial zoom, whatever it showed
    // before. The scale is compared relatively and the corner within a fixed distance.
    Draw2dView& core = *view.GetDraw2dView();
    const double scale = core.GetScale();
    const TqGePnt2d corner = core.ConvertPointClientToWorld(QPoint(0, 0));
    view.ZoomInitial();
    const TqGePnt2d fresh = core.ConvertPointClientToWorld(QPoint(0, 0));
    return std::abs(core.GetScale() - scale) < 1e-9 * scale &&
           std::abs(fresh.X() - corner.X()) < 1e-6 && std::abs(fresh.Y() - corner.Y()) < 1e-6;
}

}  // namespace

TEST_F(CMainFrameTest, EveryDocumentOpensAsAMaximisedTabFillingTheArea) {
    const QString folder = testsupport::MakeScratchDir(QStringLiteral("tabs"));
    const QString opened = folder + QStringLiteral("/opened.vmcd");
    const QString handed = folder + QStringLiteral("/handed.vmcd");
    Run([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        QMdiArea& area = *frame.GetMdiArea();
        // Two drawings on disk, then a start without any window.
        auto* start = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        ASSERT_NE(start, nullptr);
        // One document is written to two paths, which gives two files to open, and is then closed
        // so that the area starts empty.
        ASSERT_TRUE(start->DoSave(opened, false));
        ASSERT_TRUE(start->DoSave(handed, false));
        start->OnCloseDocument();
        ASSERT_TRUE(area.subWindowList().isEmpty());

        const std::function<void()> opens[] = {
            [&] { frame.GetCommandRouter()->RouteCommand(57600); },  // File > New
            [&] { app.OpenDocumentFile(opened); },                   // what File > Open does
            [&] {  // a second start hands its file over
                // The hand-over does not have to open the file within the call, so the events are
                // processed before the windows are counted.
                frame.OnCopyData(1, handed);
                QCoreApplication::processEvents();
            },
        };
        CQK2View* first = nullptr;
        double firstScale = 0;
        qsizetype count = 0;
        for (const auto& open : opens) {
            open();
            const QList<QMdiSubWindow*> windows = area.subWindowList();
            // The expected count is raised inside the check, so each way of opening must add
            // exactly one window: 1, 2 and then 3.
            ASSERT_EQ(windows.size(), ++count);
            EXPECT_EQ(area.viewMode(), QMdiArea::TabbedView);
            // The windows opened earlier are checked again in each round, since a new one could
            // undo the maximised state of those behind it.
            for (const QMdiSubWindow* window : windows) {
                EXPECT_TRUE(window->isMaximized()) << windows.indexOf(window);
                EXPECT_EQ(window->geometry(), area.viewport()->rect()) << windows.indexOf(window);
            }
            CQK2View* view = frame.FindActiveDrawingView();
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(ShowsItsStartView(*view)) << "zoomed for the size it is shown at";
            if (first == nullptr) {
                first = view;
                // The scale is kept from the first round. Opening two more drawings must not zoom
                // this view again, which is why it is compared for exact equality at the end.
                firstScale = view->GetDraw2dView()->GetScale();
            }
        }
        EXPECT_EQ(area.subWindowList().size(), 3);
        EXPECT_EQ(first->GetDraw2dView()->GetScale(), firstScale) << "the first kept its zoom";

        // Its tab brings the first back, still filling the area.
        auto* bar = area.findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->count(), 3);
        // A real click on the first tab is used here, not a call to the area, so the way from the
        // tab bar to the active window is tested as well.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
        EXPECT_EQ(frame.FindActiveDrawingView(), first);
        EXPECT_EQ(area.subWindowList().front()->geometry(), area.viewport()->rect());
        EXPECT_TRUE(ShowsItsStartView(*first));
    });
}

TEST_F(CMainFrameTest, TheLayoutComesBackExactlyAsSavedAtEveryStart) {
    // The user drags the split between the layer and property panels.
    Run([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        // The split differs clearly from an even one, with 260 asked for the layer panel and 180
        // for the property panel. Closing the window then stores it for the runs that follow.
        frame.resizeDocks({frame.GetLayerBar(), frame.GetPropertyBar()}, {260, 180}, Qt::Vertical);
        QCoreApplication::processEvents();
        frame.close();
    });

    QByteArray firstState;
    QByteArray firstGeometry;
    int layerHeight = -1;
    int propertyHeight = -1;
    // Closed by the user or ended by the session (the exit saves then).
    for (const bool closeWindow : {true, false, true, false, true}) {
        Run([&](CQK2App& app) {
            // What the last run saved, and what this one shows of it.
            platform::RegistryKey key =
                platform::Registry::Instance(platform::RegistryScope::User)
                    .OpenKey(CQK2App::GetSectionKeyPath(QStringLiteral("Settings")) +
                             QStringLiteral("\\MainFrame"));
            const QByteArray savedState = key.Binary(QStringLiteral("State"));
            const QByteArray savedGeometry = key.Binary(QStringLiteral("Geometry"));
            key.Close();
            CMainFrame& frame = *app.GetMainFrame();
            QCoreApplication::processEvents();
            // The number 1 is the version that saveState() writes into its data, so the byte
            // comparison holds only with the number used for the stored state.
            EXPECT_TRUE(frame.saveState(1) == savedState) << "restored and saved again, unchanged";
            EXPECT_TRUE(frame.saveGeometry() == savedGeometry);
            // The first run takes the reference values. Later runs are compared with them as well
            // as with the previous save, which catches a drift that each single restore would
            // reproduce faithfully.
            if (firstState.isEmpty()) {
                ASSERT_FALSE(savedState.isEmpty());
                firstState = savedState;
                firstGeometry = savedGeometry;
                layerHeight = frame.GetLayerBar()->height();
                propertyHeight = frame.GetPropertyBar()->height();
                EXPECT_GT(layerHeight, propertyHeight) << "the dragged split";
            }
            EXPECT_TRUE(savedState == firstState) << closeWindow;
            EXPECT_TRUE(savedGeometry == firstGeometry) << closeWindow;
            EXPECT_EQ(frame.GetLayerBar()->height(), layerHeight);
            EXPECT_EQ(frame.GetPropertyBar()->height(), propertyHeight);
            if (closeWindow) {
                frame.close();
            }
        });
    }
}

TEST_F(CMainFrameTest, ALayoutSavedAtAnotherSizeComesBackWhenTheWindowGetsThatSize) {
    // A maximised window is shown at its normal size first; the window
    // manager gives it the saved size a moment later.
    QString layoutPath;
    QByteArray smallerGeometry;
    QByteArray savedState;
    int layerHeight = -1;
    Run([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        const QSize saved = frame.size();
        // The window is made smaller just to record a geometry that does not fit the layout. It
        // then goes back to its size, and the split is set there, so state and geometry belong to
        // different sizes.
        frame.resize(saved - QSize(60, 90));
        QCoreApplication::processEvents();
        smallerGeometry = frame.saveGeometry();
        frame.resize(saved);
        frame.resizeDocks({frame.GetLayerBar(), frame.GetPropertyBar()}, {300, 120}, Qt::Vertical);
        QCoreApplication::processEvents();
        layerHeight = frame.GetLayerBar()->height();
        savedState = frame.saveState(1);
        layoutPath =
            CQK2App::GetSectionKeyPath(QStringLiteral("Settings")) + QStringLiteral("\\MainFrame");
    });
    {
        platform::RegistryKey key =
            platform::Registry::Instance(platform::RegistryScope::User).CreateKey(layoutPath);
        // The lambda above did not close the window, so this also shows that the exit stored the
        // state. Of the two values, the geometry alone is replaced below.
        ASSERT_EQ(key.Binary(QStringLiteral("State")), savedState);
        ASSERT_TRUE(key.SetBinary(QStringLiteral("Geometry"), smallerGeometry));
    }
    Run([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        QCoreApplication::processEvents();
        // Adds what was taken off before. A window of 1000 x 800 would have been stored as 940 x
        // 710 and gets its 1000 x 800 back here. The dock sizes squeezed in the meantime must
        // return as well.
        frame.resize(frame.size() + QSize(60, 90));
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame.saveState(1) == savedState);
        EXPECT_EQ(frame.GetLayerBar()->height(), layerHeight);
    });
}

TEST_F(CMainFrameTest, AModifiedDocumentIsMarkedInItsTabAndTheWindowTitle) {
    const QString path =
        testsupport::MakeScratchDir(QStringLiteral("mark")) + QStringLiteral("/plan.vmcd");
    Run([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        QMdiArea& area = *frame.GetMdiArea();
        auto* bar = area.findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(bar, nullptr);
        auto* doc = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        ASSERT_NE(doc, nullptr);
        // Processes the pending events first, so that a title updated later is seen too. The
        // window title is the tab text plus a fixed ending. The caller's line is printed with a
        // failure, because the checks sit in this one place.
        const auto expectTitles = [&](const QString& tab, int line) {
            QCoreApplication::processEvents();
            EXPECT_EQ(bar->tabText(0), tab) << "line " << line;
            EXPECT_EQ(frame.windowTitle(), tab + QStringLiteral(" - Talwick CAD"))
                << "line " << line;
        };
        expectTitles(QStringLiteral("Drawing1"), __LINE__);

        // A change through the model, undone back to the saved state, redone.
        apptest::AddLine(*doc, 0);
        expectTitles(QStringLiteral("Drawing1*"), __LINE__);
        QAction* undo = frame.GetCommandAction(57643);
        // Undo is run through the menu and the redo below directly on the model. The mark must
        // follow both, and it must go when undo reaches the saved state again.
        frame.GetCommandRouter()->RefreshAction(*undo);
        undo->trigger();
        expectTitles(QStringLiteral("Drawing1"), __LINE__);
        doc->GetDraw2dDocument()->Redo(1);
        expectTitles(QStringLiteral("Drawing1*"), __LINE__);

        // A save clears the mark; the file's name is the title now.
        ASSERT_TRUE(doc->DoSave(path, true));
        expectTitles(QStringLiteral("plan.vmcd"), __LINE__);
        doc->SetModifiedFlag(true);
        expectTitles(QStringLiteral("plan.vmcd*"), __LINE__);
        // The mark belongs to the name, before the suffix of a recovered copy.
        doc->MarkRecovered(path, path + QStringLiteral(".vmcr"), QStringLiteral("Entry1"));
        expectTitles(QStringLiteral("plan.vmcd* (Recovered)"), __LINE__);
        // With the flag off the star goes and the suffix stays: the two parts of the title are
        // independent of each other.
        doc->SetModifiedFlag(false);
        expectTitles(QStringLiteral("plan.vmcd (Recovered)"), __LINE__);

        // The window's title names the document in front, and none when all are closed.
        auto* second = qobject_cast<CQK2Doc*>(app.OnFileNew());
        ASSERT_NE(second, nullptr);
        apptest::AddLine(*second, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Drawing2* - Talwick CAD"));
        EXPECT_EQ(bar->tabText(1), QStringLiteral("Drawing2*"));
        // Bringing the first window to the front is enough to change the title, and it is read
        // without processing events in between.
        area.setActiveSubWindow(area.subWindowList().front());
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("plan.vmcd (Recovered) - Talwick CAD"));
        second->SetModifiedFlag(false);
        doc->OnCloseDocument();
        second->OnCloseDocument();
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Talwick CAD"));
    });
}

TEST_F(CMainFrameTest, ALineOfATypedLengthIsPaintedAtOnce) {
    Run([&](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2View* view = frame.FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        Draw2dView& core = *view->GetDraw2dView();
        // Drawing is rendered in the background. The image taken as "before" must be complete, or
        // pixels finished later would count as changes made by the line.
        ASSERT_TRUE(core.WaitForRender(5000));
        CCommandBar& bar = *frame.GetCommandBar();
        CPropertyListCtrl& list = *bar.GetList();
        const auto click = [&](const QPoint& at) {
            QTest::mouseMove(view, at);
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
        };
        const QImage before = view->grab().toImage();

        ASSERT_TRUE(app.GetCommandManager()->StartCommandById(33412));
        click(QPoint(30, 250));
        // The length is typed in the command bar's list as a user would do it, and a click on the
        // label of row 2 selects it. This is the same index 2 that the length has as a parameter.
        QTest::mouseClick(&list, Qt::LeftButton, {}, list.GetLabelTextArea(2).center());
        ASSERT_EQ(list.GetSelectedIndex(), 2);
        // The widget with the focus is looked up again for each key, so the typing follows the
        // focus if an editor opens on the first digit.
        for (const char c : {'1', '2', '0'}) {
            QTest::keyClick(QApplication::focusWidget(), c);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The end click only gives the direction: to the right.
        click(QPoint(view->width() - 30, 250));
        // The cross-hair goes elsewhere, so the line is seen alone.
        QTest::mouseMove(view, QPoint(20, view->height() - 20));
        ASSERT_TRUE(core.WaitForRender(5000));
        QApplication::processEvents();

        const Draw2dDocument& document = *core.GetDrawDocument();
        const RecordId id = document.GetNextFeatureRecordID(document.GetActiveDrawingID(), -1, 0);
        const auto* line = dynamic_cast<const Line2dFeature*>(document.GetFeature(id));
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->GetStartPoint().Distance(line->GetEndPoint()), 120.0, 1e-9);
        const QPointF a = core.ConvertPointWorldToClient(line->GetStartPoint());
        const QPointF b = core.ConvertPointWorldToClient(line->GetEndPoint());
        const QImage after = view->grab().toImage();
        int changed = 0;
        // Nine points between the ends are compared, at 10 to 90 percent of the line. On a line
        // from x = 30 to x = 230 the first lies at 50. Eight changes are enough, so one sample may
        // miss the line through rounding.
        for (int step = 1; step < 10; ++step) {
            const QPointF on = a + (b - a) * step / 10.0;
            const QPoint at(static_cast<int>(on.x()), static_cast<int>(on.y()));
            changed += after.pixel(at) != before.pixel(at) ? 1 : 0;
        }
        EXPECT_GE(changed, 8) << "the new line shows without a redraw of the whole view";
        // The line command repeats and is still waiting for a point, so it is cancelled before the
        // program ends.
        app.GetCommandManager()->CancelAllCommands();
    });
}

TEST_F(CMainFrameTest, APreviewGivesBackTheLayoutItTookAndLeavesItStored) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sends print output to a file in the temporary folder, so the preview does not depend on a
    // printer. The setting lasts beyond one run and is put back at the end.
    printersupport::SetPrintToFile(dir.filePath(QStringLiteral("out.pdf")));
    Run([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto* doc = qobject_cast<CQK2Doc*>(app.OnFileNew());
        ASSERT_NE(doc, nullptr);
        frame.resize(1000, 760);
        QCoreApplication::processEvents();
        // The area of the documents and the command bar are measured before the preview, once the
        // resize has taken effect. These are the values the layout must return to.
        const QRect documents = frame.GetMdiArea()->geometry();
        const QRect commandBar = frame.GetCommandBar()->geometry();
        ASSERT_TRUE(frame.GetViewToolBar()->isVisible());

        CQK2View* view = doc->GetTabViews().value(0)->GetActiveDrawingView();
        ASSERT_NE(view, nullptr);
        view->OnCommand(CQK2View::kIdPrintPreview);
        ASSERT_TRUE(view->IsPreviewing());
        EXPECT_FALSE(frame.GetCommandBar()->isVisible());
        EXPECT_FALSE(frame.GetViewToolBar()->isVisible());
        // The preview fits the page into its room at once.
        CQK2PreviewView* preview = view->GetPreview();
        EXPECT_TRUE(preview->isVisible());
        // The page must use more than four fifths of the height, so over 480 pixels in a viewport
        // 600 high. The next check keeps its lower edge and margin inside, with one pixel allowed
        // for rounding.
        EXPECT_GT(preview->GetPageRect().height(), 0.8 * preview->viewport()->height());
        EXPECT_LE(preview->GetPageRect().bottom() + CQK2PreviewView::kMargin,
                  preview->viewport()->height() + 1);

        preview->OnPreviewClose();
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame.GetViewToolBar()->isVisible());
        EXPECT_EQ(frame.GetMdiArea()->geometry(), documents);
        // Corner and width are compared for the command bar and its height is left out, while the
        // document area has to match completely.
        EXPECT_EQ(frame.GetCommandBar()->geometry().topLeft(), commandBar.topLeft());
        EXPECT_EQ(frame.GetCommandBar()->width(), commandBar.width());

        // Closing the window while the preview shows closes the preview only.
        view->OnCommand(CQK2View::kIdPrintPreview);
        ASSERT_TRUE(view->IsPreviewing());
        // The first close is spent on the preview: close() returns false, the window stays and its
        // panels come back. A second close would be needed to end the program.
        EXPECT_FALSE(frame.close());
        QCoreApplication::processEvents();
        EXPECT_FALSE(view->IsPreviewing());
        EXPECT_TRUE(frame.isVisible());
        EXPECT_TRUE(frame.GetCommandBar()->isVisible());

        // Ended in the middle of a preview, the program keeps the layout
        // from before it.
        view->OnCommand(CQK2View::kIdPrintPreview);
        // The lambda ends here with the preview still open and the bars hidden. The next run shows
        // whether the layout from before the preview was stored or the reduced one.
        ASSERT_TRUE(view->IsPreviewing());
    });
    bool viewToolBarVisible = false;
    bool commandBarVisible = false;
    Run([&](CQK2App& app) {
        viewToolBarVisible = app.GetMainFrame()->GetViewToolBar()->isVisible();
        commandBarVisible = app.GetMainFrame()->GetCommandBar()->isVisible();
    });
    // The print target is shared by the whole process, so it is put back before the checks and
    // before the temporary folder is removed.
    printersupport::SetPrintToFile(QString());
    EXPECT_TRUE(viewToolBarVisible);
    EXPECT_TRUE(commandBarVisible);
}
