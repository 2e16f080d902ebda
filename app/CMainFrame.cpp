/*
 * Builds the main window's menus, toolbars and dock panels, hands the command router its ordered
 * targets, and answers those commands and state queries that belong to the window itself. Other
 * code reaches panels and modal dialogs through the Run, Show and Set methods. The document acted
 * on is usually that of the active child window, looked up afresh at each call. Layout and
 * shortcuts come from the registry during construction and go back there when the window closes.
 * Work that must not run inside an event, such as opening dropped files, is queued to the event
 * loop.
 */
#include "app/CMainFrame.h"

#include "commands/framework/ClipboardDocument.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandInfo.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureSettingEdit.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/ParameterItemBase.h"

#include "controls/CQK2MenuBar.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "core/vivoru/settings/ImageSetting.h"

#include "app/CChildFrame.h"
#include "app/CMeasureResultDialog.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2FileDialog.h"
#include "app/CQK2OlePasteSpecialDialog.h"
#include "app/CQK2PreviewView.h"
#include "app/CQK2SrvrItem.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "app/CSplashWnd.h"
#include "app/CTextEditDialog.h"
#include "app/SystemEnvironment.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "panels/CAttributeDialog.h"
#include "panels/CCommandBar.h"
#include "panels/CDrawComponentBar.h"
#include "panels/CDrawingBar.h"
#include "panels/CLayerBar.h"
#include "panels/CSkyViewBar.h"
#include "panels/CSkyViewBarWnd.h"
#include "platform/CommandRouter.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/LanguageLibrary.h"
#include "platform/LoadResString.h"
#include "platform/MenuBuilder.h"
#include "platform/MenuDescription.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "properties/CPropertyBar.h"
#include "properties/CToleranceEditDialog.h"
#include "properties/DrawingFeatureProperty.h"
#include "properties/FeaturePropertyBase.h"
#include "properties/PropertyListItem.h"
#include "properties/ShapeFeaturePropertyBase.h"
#include "settings/CColorSettingDialog.h"
#include "settings/CDrawSettingDialog.h"
#include "settings/CFeatureSelectionPropertySheet.h"
#include "settings/CFeatureSettingTreeDialog.h"
#include "settings/CGridSettingDialog.h"
#include "settings/CHatchPatternTableDialog.h"
#include "settings/CHatchSettingPage.h"
#include "settings/CImageColorSettingDialog.h"
#include "settings/CLineTypeSettingDialog.h"
#include "settings/CLineWidthSettingDialog.h"
#include "settings/COleObjectSettingDialog.h"
#include "settings/CShapeHatchPatternSettingDialog.h"
#include "settings/CViewControlSettingDialog.h"
#include "settings/OptionsStartPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

namespace {

constexpr unsigned kIdsMainFrameTitle = 110;

// A group of tabbed panels is as narrow as one panel: the tabs behind show
// only their pictures, the front one its title too, and every tab's tip
// names its panel.
class PanelTabStyle : public QProxyStyle {
public:
    // Over a copy of the application's style as it is now.
    PanelTabStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    // Shrinks the tab to its picture before the base style adds its own margins. The test must be
    // the same as in drawControl: a tab narrowed here but drawn with its title would show the text
    // cut off.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = contents;
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
            type == CT_TabBarTab && tab != nullptr && IsCompact(*tab)) {
            // The tab bar gave the text's width and the gap after the picture.
            constexpr int kGapAfterIcon = 4;
            // For contents 90 wide with a text of 60, 64 is taken off and 26 is left for the
            // picture. Measuring with TextShowMnemonic leaves the ampersand of a mnemonic out of
            // the width.
            size.rwidth() -=
                tab->fontMetrics.size(Qt::TextShowMnemonic, tab->text).width() + kGapAfterIcon;
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
            element == CE_TabBarTabLabel && tab != nullptr && IsCompact(*tab)) {
            // The option is const and belongs to the tab bar, so the text is cleared in a copy.
            // Shape and background are other control elements and pass through unchanged.
            QStyleOptionTab pictureOnly(*tab);
            pictureOnly.text.clear();
            QProxyStyle::drawControl(element, &pictureOnly, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    static bool IsCompact(const QStyleOptionTab& tab) {
        // The selected tab keeps its title so that the panel in front can be read by name. A tab
        // without a picture keeps it too, as it would otherwise be blank.
        return !tab.state.testFlag(State_Selected) && !tab.icon.isNull();
    }
};

// Docking shows a tab's tip only while its bar is cut short; a tab that
// shows only its picture needs it always.
class PanelTabTips : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* tabs = qobject_cast<QTabBar*>(watched);
        if (event->type() != QEvent::ToolTip || tabs == nullptr) {
            // False passes the event on, so other events and tabs without a tip get their usual
            // handling.
            return false;
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabs->tabAt(help->pos());
        if (index < 0 || tabs->tabToolTip(index).isEmpty()) {
            return false;
        }
        QToolTip::showText(help->globalPos(), tabs->tabToolTip(index), tabs);
        // True ends the handling here; the tab bar's own treatment of the event would follow
        // otherwise.
        return true;
    }
};

// Menu texts.
constexpr unsigned kIdsMenuFile = 49100;
constexpr unsigned kIdsMenuFileNew = 49101;
constexpr unsigned kIdsMenuFileOpen = 49102;
constexpr unsigned kIdsMenuFileClose = 49103;
constexpr unsigned kIdsMenuFileSave = 49104;
constexpr unsigned kIdsMenuFileSaveAs = 49105;
constexpr unsigned kIdsMenuFileSaveTemplate = 49106;
constexpr unsigned kIdsMenuFileImport = 49107;
constexpr unsigned kIdsMenuImportDwgDxf = 49108;
constexpr unsigned kIdsMenuImportSxf = 49109;
constexpr unsigned kIdsMenuImportJwcad = 49110;
constexpr unsigned kIdsMenuInsertJws = 52508;
constexpr unsigned kIdsMenuInsertJwk = 52509;
constexpr unsigned kIdsMenuFileExport = 49112;
constexpr unsigned kIdsMenuExportDxf = 49113;
constexpr unsigned kIdsMenuExportDwg = 49114;
constexpr unsigned kIdsMenuExportSfc = 49115;
constexpr unsigned kIdsMenuExportP21 = 49116;
constexpr unsigned kIdsMenuExportJww = 49117;
constexpr unsigned kIdsMenuExportPdf = 49118;
constexpr unsigned kIdsMenuConverterSettings = 49119;
constexpr unsigned kIdsMenuFileExit = 49111;
constexpr unsigned kIdsMenuFilePageSetup = 49192;
constexpr unsigned kIdsMenuFilePrintPreview = 49193;
constexpr unsigned kIdsMenuFilePrint = 49194;
constexpr unsigned kIdsMenuFileProperties = 52432;
constexpr unsigned kIdsMenuEdit = 49120;
constexpr unsigned kIdsMenuShape = 49182;
constexpr unsigned kIdsMenuModify = 49183;
constexpr unsigned kIdsMenuInsert = 51306;
constexpr unsigned kIdsMenuAnnotate = 49184;
constexpr unsigned kIdsMenuContinuedDimensions = 49185;
constexpr unsigned kIdsMenuBaselineDimensions = 49186;
constexpr unsigned kIdsMenuProgressiveDimensions = 49187;
// The drawing commands of the Shape menu: point markers through B-splines.
constexpr unsigned kFirstShapeMenuCommand = 33402;
// Both ends are inclusive. CreateMenus takes the commands of the registry table that fall into
// this range, so a newly registered command with an id inside it appears in the Shape menu by
// itself.
constexpr unsigned kLastShapeMenuCommand = 33503;
// The input commands of the command bar and the main window's keys.
constexpr platform::CommandId kIdEndCommand = 37101;
constexpr platform::CommandId kIdNextInput = 37102;
constexpr platform::CommandId kIdClearInput = 37103;
constexpr platform::CommandId kIdBarLast = 37151;
// The range is wider than kModifierTypes: 37152 to 37159 start a modifier, while 37160 to 37202
// are accepted by OnInputCommand without any effect.
constexpr platform::CommandId kIdModifierFirst = 37152;
constexpr platform::CommandId kIdModifierLast = 37202;
// 37152 to 37159: the modifier each starts on the fitting parameter.
constexpr int kModifierTypes[] = {1, 2, 10, 11, 12, 13, 20, 21};
constexpr platform::CommandId kIdOptions = 34644;
// The options dialog's page of the input settings.
constexpr int kOptionsInputPage = 7;
constexpr unsigned kShapeMenuSections[] = {33412, 33431, 33442, 33462, 33482};
// The construction lines close the lines' section, though their ids lie
// outside the drawing commands' range.
constexpr unsigned kConstructionLineCommands[] = {33522, 33523};
// The Modify menu: the move family, then its copies and arrays, then the layer moves,
// then trim, offset, fillet and chamfer, then divide, adjust and the
// around-catcher, then the explodes, then group and ungroup, then the image
// colours and the embedded objects' settings; 0 is a separator.
constexpr unsigned kModifyMenuCommands[] = {33723, 33725, 33726, 33727, 33728, 33729, 33731, 33730,
                                            0,     33724, 33732, 33733, 33734, 33736, 33735, 33737,
                                            33738, 0,     33739, 33740, 0,     33753, 33754, 33774,
                                            33773, 33763, 33764, 0,     33765, 33776, 33775, 0,
                                            33793, 33794, 0,     33602, 33603, 0,     33831, 33832};
// The Shape menu's tail: registering and placing components.
constexpr unsigned kShapeMenuComponentCommands[] = {0, 33613, 33612};
// The Insert menu: pictures and embedded objects.
constexpr unsigned kInsertMenuCommands[] = {33622, 57856};
// The Annotate menu: texts, the dimensions (the chained kinds in submenus
// after them), leads, balloons and tolerance frames, hatches; 0 is a separator.
constexpr unsigned kAnnotateMenuCommands[] = {33512, 33513, 0,     33552, 33553, 33554, 33555,
                                              0,     33556, 33557, 0,     33558, 33559};
constexpr unsigned kContinuedDimensionCommands[] = {33560, 33561, 33562, 33563, 33564, 33565};
constexpr unsigned kBaselineDimensionCommands[] = {33566, 33567, 33568, 33569, 33570, 33571};
constexpr unsigned kProgressiveDimensionCommands[] = {33580, 33581, 33582, 33583, 33584, 33585};
constexpr unsigned kAnnotateMenuTail[] = {0, 33532, 33533, 33542, 33547, 0, 33572, 33573, 33574};
// The Tools menu: the measurements, then the attributes, then the user origin,
// then the document's tables; 0 is a separator.
constexpr unsigned kToolsMenuCommands[] = {34732, 34733, 34734, 34735, 0, 33632, 0, 34345};
// The leading 0 separates these entries from the reset of the user origin, which CreateMenus puts
// between the two Tools lists because its text does not come from the registry table.
constexpr unsigned kToolsMenuTableCommands[] = {0, 34640, 34641, 34642, 34665, 0, 34643, 34638};
// The Tools menu's feature settings: the kinds whose pages exist.
constexpr unsigned kFeatureSettingMenuCommands[] = {34631, 34632, 34634, 34636, 34637};
constexpr unsigned kIdsMenuFeatureSettings = 10197;
constexpr platform::CommandId kIdMenuSelectionFilterSheet = 34132;
constexpr platform::CommandId kIdMenuSelectionFilterSwitch = 34131;
constexpr platform::CommandId kIdAddInManagerMenu = 34998;
constexpr unsigned kIdsMenuSelectionFilter = 49709;
constexpr unsigned kIdsMenuSelectionFilterMode = 49708;
constexpr unsigned kIdsMenuAddInManager = 52180;
constexpr unsigned kIdsMenuOptions = 52181;
constexpr unsigned kIdsMenuTools = 49890;
constexpr unsigned kIdsMenuResetUserOrigin = 49891;
constexpr platform::CommandId kIdResetUserOrigin = 34346;
constexpr unsigned kIdsMenuEditUndo = 49121;
constexpr unsigned kIdsMenuEditRedo = 49122;
constexpr unsigned kIdsMenuEditCut = 49123;
constexpr unsigned kIdsMenuEditCopy = 49124;
constexpr unsigned kIdsMenuEditPaste = 49125;
constexpr unsigned kIdsMenuEditPasteSpecial = 14207;
constexpr unsigned kIdsMenuEditDelete = 49126;
constexpr unsigned kIdsMenuEditSelectAll = 49127;
constexpr unsigned kIdsMenuEditInvertSelection = 49128;
constexpr unsigned kIdsMenuView = 49140;
constexpr unsigned kIdsMenuRegisteredViews = 52302;
constexpr unsigned kIdsMenuRegisterView = 52303;
// "Registered View &%1"
constexpr unsigned kIdsMenuRegisteredView = 52304;
constexpr unsigned kIdsMenuPreviousView = 52305;
constexpr unsigned kIdsMenuNextView = 52306;
constexpr unsigned kIdsMenuZoomAll = 49141;
constexpr unsigned kIdsMenuZoomWindow = 49142;
constexpr unsigned kIdsMenuZoomRealTime = 49143;
constexpr unsigned kIdsMenuPanRealTime = 49144;
constexpr unsigned kIdsMenuZoomIn = 49145;
constexpr unsigned kIdsMenuZoomOut = 49146;
constexpr unsigned kIdsMenuZoomPaper = 49147;
constexpr unsigned kIdsMenuToolBars = 49148;
constexpr unsigned kIdsMenuPanels = 49149;
constexpr unsigned kIdsMenuHelp = 49160;
constexpr unsigned kIdsMenuWindow = 49150;
constexpr unsigned kIdsMenuNewWindow = 49151;
// The window list's menu text.
constexpr unsigned kIdsMenuWindowList = 10269;
constexpr unsigned kIdsMenuHelpIndex = 49161;
constexpr unsigned kIdsMenuAbout = 49162;
constexpr unsigned kIdsMenuUpdateCheck = 49163;

// Panel captions, also the texts of their show/hide entries.
constexpr unsigned kIdsCommandBar = 10293;
constexpr unsigned kIdsPropertyBar = 10303;
constexpr unsigned kIdsDrawingBar = 11547;
constexpr unsigned kIdsLayerBar = 10795;
constexpr unsigned kIdsComponentBar = 11546;
constexpr unsigned kIdsSkyViewBar = 10313;

constexpr platform::CommandId kIdFileNew = 57600;
constexpr platform::CommandId kIdFileOpen = 57601;
constexpr platform::CommandId kIdFileClose = 57602;
constexpr platform::CommandId kIdFileSave = 57603;
constexpr platform::CommandId kIdFileSaveAs = 57604;
constexpr platform::CommandId kIdFilePageSetup = 57605;
constexpr platform::CommandId kIdFilePrint = 57607;
constexpr platform::CommandId kIdFileProperties = 33202;
constexpr platform::CommandId kIdFilePrintPreview = 57609;
constexpr platform::CommandId kIdFileSaveTemplate = 33204;
constexpr platform::CommandId kIdImportDwgDxf = 33205;
constexpr platform::CommandId kIdImportSxf = 33206;
constexpr platform::CommandId kIdImportJwcad = 33207;
constexpr platform::CommandId kIdInsertJws = 33215;
constexpr platform::CommandId kIdInsertJwk = 33201;
constexpr platform::CommandId kIdExportDxf = 33208;
constexpr platform::CommandId kIdExportDwg = 33209;
constexpr platform::CommandId kIdExportSfc = 33210;
constexpr platform::CommandId kIdExportP21 = 33211;
constexpr platform::CommandId kIdExportJww = 33212;
constexpr platform::CommandId kIdExportPdf = 33216;
constexpr platform::CommandId kIdDxfSettings = 33213;
constexpr platform::CommandId kIdSxfSettings = 33214;
constexpr platform::CommandId kIdPdfSettings = 33218;
constexpr platform::CommandId kIdEditUndo = 57643;
constexpr platform::CommandId kIdEditRedo = 57644;
constexpr platform::CommandId kIdEditCut = 57635;
constexpr platform::CommandId kIdEditCopy = 57634;
constexpr platform::CommandId kIdEditPaste = 57637;
constexpr platform::CommandId kIdEditPasteSpecial = 57639;
constexpr platform::CommandId kIdEditClear = 57632;
constexpr platform::CommandId kIdEditSelectAll = 34134;
constexpr platform::CommandId kIdEditInvertSelection = 34135;
constexpr platform::CommandId kIdZoomAll = 34025;
constexpr platform::CommandId kIdZoomWindow = 34027;
constexpr platform::CommandId kIdZoomRealTime = 34028;
constexpr platform::CommandId kIdPanRealTime = 34029;
constexpr platform::CommandId kIdZoomIn = 34030;
constexpr platform::CommandId kIdZoomOut = 34031;
constexpr platform::CommandId kIdZoomPaper = 34032;
constexpr platform::CommandId kIdHelpIndex = 57666;
constexpr platform::CommandId kIdNewWindow = 57648;
constexpr platform::CommandId kIdWindowList = 34895;
constexpr platform::CommandId kIdAppAbout = 57664;
constexpr platform::CommandId kIdUpdateCheck = 34951;
// View > Panels: each shows its panel and brings it to the front.
constexpr platform::CommandId kIdShowDrawingBar = 33301;
constexpr platform::CommandId kIdShowLayerBar = 33302;
constexpr platform::CommandId kIdShowCommandBar = 33303;
constexpr platform::CommandId kIdShowPropertyBar = 33304;
constexpr platform::CommandId kIdShowComponentBar = 33305;
constexpr platform::CommandId kIdShowSkyViewBar = 32312;

// The window layout lives in a direct subkey of Settings, so that the
// reset at start-up (Ctrl+Alt) takes it away with the other settings.
const char* const kLayoutSubKey = "\\MainFrame";
const char* const kLayoutStateValue = "State";
// The buttons of every toolbar, and the user toolbars.
const char* const kLayoutToolBarsValue = "ToolBars";
// The keyboard shortcuts, also a direct subkey of Settings (the reset takes them too).
const char* const kKeyboardSubKey = "\\Keyboard";
const char* const kAcceleratorsValue = "Accelerators";
const char* const kLayoutGeometryValue = "Geometry";
// The window's size when the state was saved: the panels' sizes are exact for it.
const char* const kLayoutWidthValue = "StateWidth";
// Width and height together form the size at which ApplyPendingState regards the saved state as
// finally applied.
const char* const kLayoutHeightValue = "StateHeight";
// How long after the first show a maximised window may still get its final size.
constexpr int kFinalSizeWaitMs = 1000;
// Raised when the set of bars changes, so that an older layout is ignored.
constexpr int kLayoutVersion = 1;

// A width in pixels for a font of kPanelFontCharWidth; ArrangeDocking scales it up for wider
// fonts.
constexpr int kPanelWidth = 200;
// The panels' sizes were chosen for the classic 8-point dialog font, five
// pixels per average character; a wider font gets wider panels, so labels
// and tabs still fit.
constexpr double kPanelFontCharWidth = 5.0;

// A CJK font's own average character width counts its full-width glyphs and
// would nearly double the panels, although the Japanese labels are no wider
// than the English: such a font is measured by its Latin letters, the way
// dialog units are.
double PanelCharWidth(const QFont& font) {
    static const QString kLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetricsF metrics(font);
    // The smaller of the two measures is taken: the average over the 52 letters limits a font
    // whose own average is raised by full-width glyphs.
    return std::min(metrics.averageCharWidth(),
                    metrics.horizontalAdvance(kLetters) / kLetters.size());
}
constexpr int kPanelHeight = 200;
constexpr int kSkyViewHeight = 300;
constexpr int kPropertyBarFallbackHeight = 300;
// A panel smaller than this in either direction cannot be seen or grabbed.
constexpr int kMinVisibleBarSize = 20;
constexpr int kRescuedBarWidth = 320;
constexpr int kRescuedBarHeight = 240;

// Name of the dynamic property under which a bar carries its command id. FindBar compares it with
// the id of a show or hide command, so a bar without the property cannot be toggled that way.
const char* const kControlIdProperty = "controlId";

QString SettingsSubKeyPath(const char* subKey) {
    const QString settings = CQK2App::GetSectionKeyPath(QStringLiteral("Settings"));
    // An empty path is passed on as empty instead of becoming the bare subkey, and callers treat
    // it as having no place to store settings.
    return settings.isEmpty() ? QString() : settings + QLatin1String(subKey);
}

QString LayoutKeyPath() {
    return SettingsSubKeyPath(kLayoutSubKey);
}

// A menu entry's text without the key shown after its tab.
QString WithoutShortcut(const QString& text) {
    // "Open\tCtrl+O" gives "Open". Stripping the old key first lets ShowShortcutsInMenus run again
    // after a change of shortcuts without adding a second key to the text.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

QRect AvailableWorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the rectangle is null, hence invalid; callers test isValid and fall back on
    // fixed sizes.
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

// The order of the steps matters. The router comes before the menus, whose actions it creates;
// menus and toolbars come before the shortcut table, which writes its keys into their texts and
// tips; the panels come before they are arranged. RestoreLayout is last, because a saved state can
// place only bars and panels that already exist.
CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(LoadResString(kIdsMainFrameTitle));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setViewMode(QMdiArea::TabbedView);
    m_mdiArea->setTabsClosable(true);
    m_mdiArea->setTabsMovable(true);
    m_mdiArea->setDocumentMode(true);
    // Every document window stays maximised: the area would otherwise restore
    // the window that was in front whenever another one comes to the front.
    m_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(m_mdiArea);
    // The document windows' own key: Ctrl+F4 (and Ctrl+W) closes the window in
    // front, through its close and so through the save question.
    auto* closeWindow = new QAction(this);
    closeWindow->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)});
    connect(closeWindow, &QAction::triggered, this, [this] {
        if (CChildFrame* child = GetActiveChildFrame()) {
            child->close();
        }
    });
    addAction(closeWindow);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateFrameTitle);

    m_router = new platform::CommandRouter(this);
    // The chain is asked for through a callback rather than stored, so each request sees the child
    // window that is active at that moment.
    m_router->SetChainProvider([this] { return GetCommandChain(); });
    m_router->SetIconProvider(&CMainFrame::GetCommandIcon);
    InitToolGroupCommands();

    const QRect workArea = AvailableWorkArea();
    if (workArea.isValid()) {
        // The first-run geometry is only a start: RestoreLayout at the end replaces it when a
        // saved one can be read.
        setGeometry(ComputeInitialGeometry(workArea));
    } else {
        resize(1024, 720);
    }
    setAcceptDrops(true);
    CSplashWnd::ShowSplashScreen(this);
    CreateMenus();
    CreateToolBars();
    // Runs after CreateMenus and CreateToolBars because it ends by writing each command's key into
    // the actions found under this window.
    SetAcceleratorTable(LoadAcceleratorTable());
    InstallTypedKeysFilter();
    CreateStatusPanes();
    CreatePanels();
    ArrangeDocking();
    LoadUserToolbarImages();
    RestoreLayout();
}

QRect CMainFrame::ComputeInitialGeometry(const QRect& workArea) {
    // One twenty-fifth is left free on each side, by integer division. A work area of 1920 by 1040
    // gives margins of 76 and 41, so the window starts 1768 wide and 958 high.
    const int dx = workArea.width() / 25;
    const int dy = workArea.height() / 25;
    return workArea.adjusted(dx, dy, -dx, -dy);
}

// Lists the command targets from the most specific to the most general: the drawing guard, the
// active tab view, its document, this window, the application. Without a child window the view and
// document are left out, and the commands of window and application still have their targets.
std::vector<platform::CommandTarget*> CMainFrame::GetCommandChain() {
    std::vector<platform::CommandTarget*> chain;
    // A command started from inside a long operation (a queued menu command,
    // one the pump let through) would act on a document the operation holds.
    if (IsLongOperationRunning()) {
        // An empty chain leaves the command without a target, so it is dropped rather than kept
        // for later.
        return chain;
    }
    chain.push_back(GetComponentDrawingGuard());
    if (CChildFrame* child = GetActiveChildFrame()) {
        // The cast goes across the class hierarchy: the tab view joins the chain only if it also
        // implements CommandTarget, and a null tab view simply yields null.
        if (auto* view = dynamic_cast<platform::CommandTarget*>(child->GetTabView())) {
            chain.push_back(view);
        }
        if (platform::Document* document = child->GetDocument()) {
            chain.push_back(document);
        }
    }
    chain.push_back(this);
    if (CQK2App* app = CQK2App::GetCurrent()) {
        chain.push_back(app);
    }
    return chain;
}

// The menu becomes the action's parent, and this is more than ownership: GetCommandAction and
// ShowShortcutsInMenus recognise a menu entry by its QMenu parent.
QAction* CMainFrame::AddMenuCommand(QMenu* menu, platform::CommandId id, unsigned textId) {
    QAction* action = m_router->CreateAction(id, LoadResString(textId), menu);
    menu->addAction(action);
    return action;
}

// Adds entries in the order of the id list, taking each name from the command registry. An id the
// registry does not hold is left out silently, so a list may name commands that are not
// registered.
void CMainFrame::AddRegisteredCommands(QMenu* menu, std::span<const unsigned> ids) {
    for (const unsigned id : ids) {
        // Tested before the search because 0 is also the id that ends the registry table.
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        for (const QK2Command::CommandInfo* entry = QK2Command::GetCommandInfoTable();
             entry->commandId != 0; ++entry) {
            if (entry->commandId == id) {
                AddMenuCommand(menu, id, entry->nameStringId);
                break;
            }
        }
    }
}

// Builds the menu bar from three sources: fixed entries with their own texts, id lists named by
// the registry, and the registry range of the Shape menu. Each menu and submenu is given to the
// router's WatchMenu, and the top menus also to WatchPopupMenu once they are complete. A new
// submenu needs its own WatchMenu call.
void CMainFrame::CreateMenus() {
    auto* bar = new CQK2MenuBar(this);
    setMenuBar(bar);
    bar->setObjectName(QStringLiteral("MenuBar"));
    bar->setProperty(kControlIdProperty, kMenuBarId);

    QMenu* file = bar->addMenu(LoadResString(kIdsMenuFile));
    AddMenuCommand(file, kIdFileNew, kIdsMenuFileNew);
    AddMenuCommand(file, kIdFileOpen, kIdsMenuFileOpen);
    AddMenuCommand(file, kIdFileClose, kIdsMenuFileClose);
    file->addSeparator();
    AddMenuCommand(file, kIdFileSave, kIdsMenuFileSave);
    AddMenuCommand(file, kIdFileSaveAs, kIdsMenuFileSaveAs);
    AddMenuCommand(file, kIdFileSaveTemplate, kIdsMenuFileSaveTemplate);
    file->addSeparator();
    QMenu* import = file->addMenu(LoadResString(kIdsMenuFileImport));
    AddMenuCommand(import, kIdImportDwgDxf, kIdsMenuImportDwgDxf);
    AddMenuCommand(import, kIdImportSxf, kIdsMenuImportSxf);
    AddMenuCommand(import, kIdImportJwcad, kIdsMenuImportJwcad);
    // Figures go into the open drawing.
    import->addSeparator();
    AddMenuCommand(import, kIdInsertJws, kIdsMenuInsertJws);
    AddMenuCommand(import, kIdInsertJwk, kIdsMenuInsertJwk);
    m_router->WatchMenu(import);
    QMenu* exports = file->addMenu(LoadResString(kIdsMenuFileExport));
    AddMenuCommand(exports, kIdExportDxf, kIdsMenuExportDxf);
    AddMenuCommand(exports, kIdExportDwg, kIdsMenuExportDwg);
    AddMenuCommand(exports, kIdExportSfc, kIdsMenuExportSfc);
    AddMenuCommand(exports, kIdExportP21, kIdsMenuExportP21);
    AddMenuCommand(exports, kIdExportJww, kIdsMenuExportJww);
    AddMenuCommand(exports, kIdExportPdf, kIdsMenuExportPdf);
    m_router->WatchMenu(exports);
    QMenu* converters = file->addMenu(LoadResString(kIdsMenuConverterSettings));
    // The settings entries reuse the import and export captions, since they name the same formats.
    AddMenuCommand(converters, kIdDxfSettings, kIdsMenuImportDwgDxf);
    AddMenuCommand(converters, kIdSxfSettings, kIdsMenuImportSxf);
    AddMenuCommand(converters, kIdPdfSettings, kIdsMenuExportPdf);
    m_router->WatchMenu(converters);
    file->addSeparator();
    AddMenuCommand(file, kIdFilePageSetup, kIdsMenuFilePageSetup);
    AddMenuCommand(file, kIdFilePrintPreview, kIdsMenuFilePrintPreview);
    AddMenuCommand(file, kIdFilePrint, kIdsMenuFilePrint);
    file->addSeparator();
    AddMenuCommand(file, kIdFileProperties, kIdsMenuFileProperties);
    file->addSeparator();
    AddMenuCommand(file, kIdAppExit, kIdsMenuFileExit);
    m_router->WatchMenu(file);

    QMenu* edit = bar->addMenu(LoadResString(kIdsMenuEdit));
    AddMenuCommand(edit, kIdEditUndo, kIdsMenuEditUndo);
    AddMenuCommand(edit, kIdEditRedo, kIdsMenuEditRedo);
    edit->addSeparator();
    AddMenuCommand(edit, kIdEditCut, kIdsMenuEditCut);
    AddMenuCommand(edit, kIdEditCopy, kIdsMenuEditCopy);
    AddMenuCommand(edit, kIdEditPaste, kIdsMenuEditPaste);
    AddMenuCommand(edit, kIdEditPasteSpecial, kIdsMenuEditPasteSpecial);
    AddMenuCommand(edit, kIdEditClear, kIdsMenuEditDelete);
    edit->addSeparator();
    AddMenuCommand(edit, kIdEditSelectAll, kIdsMenuEditSelectAll);
    AddMenuCommand(edit, kIdEditInvertSelection, kIdsMenuEditInvertSelection);
    m_router->WatchMenu(edit);

    // One entry per registered drawing command, named as the registry names
    // it, in sections: markers, lines (with the construction lines),
    // polylines, circles, arcs, curves.
    QMenu* shape = bar->addMenu(LoadResString(kIdsMenuShape));
    // Walks the registry table up to its entry with id 0. The menu follows the table's order, not
    // that of the ids, so the section starts below split it correctly only while each of them is
    // the first of its section in the table.
    for (const QK2Command::CommandInfo* entry = QK2Command::GetCommandInfoTable();
         entry->commandId != 0; ++entry) {
        if (entry->commandId < kFirstShapeMenuCommand || entry->commandId > kLastShapeMenuCommand) {
            continue;
        }
        // At 33431, the start of the section after the lines, the construction lines go in before
        // the separator is added. In the other order they would stand at the head of the next
        // section.
        if (entry->commandId == kShapeMenuSections[1]) {
            AddRegisteredCommands(shape, kConstructionLineCommands);
        }
        if (std::find(std::begin(kShapeMenuSections), std::end(kShapeMenuSections),
                      entry->commandId) != std::end(kShapeMenuSections)) {
            shape->addSeparator();
        }
        AddMenuCommand(shape, entry->commandId, entry->nameStringId);
    }
    AddRegisteredCommands(shape, kShapeMenuComponentCommands);
    m_router->WatchMenu(shape);

    QMenu* annotate = bar->addMenu(LoadResString(kIdsMenuAnnotate));
    AddRegisteredCommands(annotate, kAnnotateMenuCommands);
    annotate->addSeparator();
    for (const auto& [title, commands] :
         {std::pair{kIdsMenuContinuedDimensions,
                    std::span<const unsigned>(kContinuedDimensionCommands)},
          std::pair{kIdsMenuBaselineDimensions,
                    std::span<const unsigned>(kBaselineDimensionCommands)},
          std::pair{kIdsMenuProgressiveDimensions,
                    std::span<const unsigned>(kProgressiveDimensionCommands)}}) {
        // Each pass makes one submenu, so the three kinds of chained dimensions stay together
        // between the simple dimensions above and the tail list below.
        QMenu* chained = annotate->addMenu(LoadResString(title));
        AddRegisteredCommands(chained, commands);
        m_router->WatchMenu(chained);
    }
    AddRegisteredCommands(annotate, kAnnotateMenuTail);
    m_router->WatchMenu(annotate);

    QMenu* insert = bar->addMenu(LoadResString(kIdsMenuInsert));
    AddRegisteredCommands(insert, kInsertMenuCommands);
    m_router->WatchMenu(insert);

    QMenu* modify = bar->addMenu(LoadResString(kIdsMenuModify));
    AddRegisteredCommands(modify, kModifyMenuCommands);
    m_router->WatchMenu(modify);

    QMenu* view = bar->addMenu(LoadResString(kIdsMenuView));
    AddMenuCommand(view, kIdZoomAll, kIdsMenuZoomAll);
    AddMenuCommand(view, kIdZoomWindow, kIdsMenuZoomWindow);
    AddMenuCommand(view, kIdZoomRealTime, kIdsMenuZoomRealTime);
    AddMenuCommand(view, kIdPanRealTime, kIdsMenuPanRealTime);
    AddMenuCommand(view, kIdZoomIn, kIdsMenuZoomIn);
    AddMenuCommand(view, kIdZoomOut, kIdsMenuZoomOut);
    AddMenuCommand(view, kIdZoomPaper, kIdsMenuZoomPaper);
    view->addSeparator();
    QMenu* registered = view->addMenu(LoadResString(kIdsMenuRegisteredViews));
    registered->setObjectName(QStringLiteral("RegisteredViewMenu"));
    AddMenuCommand(registered, CSkyViewBar::kIdRegisterView, kIdsMenuRegisterView);
    registered->addSeparator();
    // Without a language library the format is empty and takes no number.
    const QString slotFormat = LoadResString(kIdsMenuRegisteredView);
    // Slots count from 0 and their texts from 1: slot 0 has the id kIdRegisteredViewFirst and
    // takes the number 1 in its caption. The ids must stay consecutive for this sum to hold.
    for (int slot = 0; slot < CSkyViewBar::kRegisterSlotCount; ++slot) {
        const platform::CommandId id = CSkyViewBar::kIdRegisteredViewFirst + slot;
        registered->addAction(m_router->CreateAction(
            id, slotFormat.isEmpty() ? slotFormat : slotFormat.arg(slot + 1), registered));
    }
    registered->addSeparator();
    AddMenuCommand(registered, CSkyViewBar::kIdPreviousView, kIdsMenuPreviousView);
    AddMenuCommand(registered, CSkyViewBar::kIdNextView, kIdsMenuNextView);
    m_router->WatchMenu(registered);
    // The list of every toolbar, made each time it opens (OnShowPopupMenu).
    QMenu* toolBars = view->addMenu(LoadResString(kIdsMenuToolBars));
    toolBars->setObjectName(QStringLiteral("ToolBarListMenu"));
    AddToolBarListPlaceholder(toolBars);
    m_router->WatchMenu(toolBars);
    QMenu* panels = view->addMenu(LoadResString(kIdsMenuPanels));
    AddMenuCommand(panels, kIdShowCommandBar, kIdsCommandBar);
    AddMenuCommand(panels, kIdShowPropertyBar, kIdsPropertyBar);
    AddMenuCommand(panels, kIdShowDrawingBar, kIdsDrawingBar);
    AddMenuCommand(panels, kIdShowLayerBar, kIdsLayerBar);
    AddMenuCommand(panels, kIdShowComponentBar, kIdsComponentBar);
    AddMenuCommand(panels, kIdShowSkyViewBar, kIdsSkyViewBar);
    m_router->WatchMenu(panels);
    m_router->WatchMenu(view);

    QMenu* tools = bar->addMenu(LoadResString(kIdsMenuTools));
    AddRegisteredCommands(tools, kToolsMenuCommands);
    AddMenuCommand(tools, kIdResetUserOrigin, kIdsMenuResetUserOrigin);
    AddRegisteredCommands(tools, kToolsMenuTableCommands);
    QMenu* featureSettings = tools->addMenu(LoadResString(kIdsMenuFeatureSettings));
    AddRegisteredCommands(featureSettings, kFeatureSettingMenuCommands);
    m_router->WatchMenu(featureSettings);
    tools->addSeparator();
    AddMenuCommand(tools, kIdMenuSelectionFilterSheet, kIdsMenuSelectionFilter);
    AddMenuCommand(tools, kIdMenuSelectionFilterSwitch, kIdsMenuSelectionFilterMode);
    tools->addSeparator();
    AddMenuCommand(tools, kIdAddInManagerMenu, kIdsMenuAddInManager);
    AddMenuCommand(tools, kIdOptions, kIdsMenuOptions);
    m_router->WatchMenu(tools);

    QMenu* window = bar->addMenu(LoadResString(kIdsMenuWindow));
    AddMenuCommand(window, kIdNewWindow, kIdsMenuNewWindow);
    window->addSeparator();
    AddMenuCommand(window, kIdWindowList, kIdsMenuWindowList);
    m_router->WatchMenu(window);

    QMenu* help = bar->addMenu(LoadResString(kIdsMenuHelp));
    AddMenuCommand(help, kIdHelpIndex, kIdsMenuHelpIndex);
    help->addSeparator();
    AddMenuCommand(help, kIdUpdateCheck, kIdsMenuUpdateCheck);
    AddMenuCommand(help, kIdAppAbout, kIdsMenuAbout);
    m_router->WatchMenu(help);

    for (const QAction* top : bar->actions()) {
        // Done in one loop at the end, when the top menus have their entries. Each action on the
        // bar comes from addMenu, so its menu is not null.
        WatchPopupMenu(top->menu());
    }
}

// Creates the six dock panels and wires them to the command manager and to this window. They are
// only created here; ArrangeDocking gives them their places. Until this has run the panel pointers
// are null, which is why the public methods below test them.
void CMainFrame::CreatePanels() {
    m_commandBar = new CCommandBar(this);
    m_propertyBar = new CPropertyBar(this);
    m_drawingBar = new CDrawingBar(this);
    m_layerBar = new CLayerBar(this);
    m_componentBar = new CDrawComponentBar(this);
    m_skyViewBar = new CSkyViewBar(this);

    // Without an application object the manager stays null and the panels are told so.
    CommandManager* manager = nullptr;
    if (const CQK2App* app = CQK2App::GetCurrent()) {
        manager = app->GetCommandManager();
    }
    m_commandBar->SetCommandManager(manager);
    if (manager != nullptr) {
        // The link goes both ways: the bar passes input to the manager, and the manager needs the
        // bar for the running command's parameters.
        manager->SetCommandBar(m_commandBar);
    }
    connect(m_commandBar, &CCommandBar::InputOptionsRequested, this, [this] {
        // The start page is a shared variable read when the dialog opens, so it is set before the
        // command is queued. Queuing lets the bar's signal handler return first, instead of
        // running a modal dialog inside it.
        OptionsStartPage = kOptionsInputPage;
        QMetaObject::invokeMethod(
            this, [this] { m_router->RouteCommand(kIdOptions); }, Qt::QueuedConnection);
    });
    m_propertyBar->SetCommandManager(this, manager);
    // The control ids double as the ids of the show and hide commands; FindBar relies on these
    // properties.
    m_commandBar->setProperty(kControlIdProperty, CCommandBar::kControlId);
    m_propertyBar->setProperty(kControlIdProperty, CPropertyBar::kControlId);
    m_drawingBar->setProperty(kControlIdProperty, CDrawingBar::kControlId);
    m_layerBar->setProperty(kControlIdProperty, CLayerBar::kControlId);
    m_componentBar->setProperty(kControlIdProperty, CDrawComponentBar::kControlId);
    m_skyViewBar->setProperty(kControlIdProperty, CSkyViewBar::kControlId);
    // Every panel but the overview shows its picture in its tab.
    const std::pair<QDockWidget*, int> panelIcons[] = {
        {m_commandBar, 453}, {m_propertyBar, 450},  {m_drawingBar, 452},
        {m_layerBar, 451},   {m_componentBar, 454},
    };
    // The window icon is not only for a floating panel: UpdatePanelTabs copies it into the panel's
    // tab, and a tab without a picture keeps its full title.
    for (const auto& [panel, icon] : panelIcons) {
        panel->setWindowIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)));
    }
    for (QDockWidget* panel : std::initializer_list<QDockWidget*>{
             m_commandBar, m_propertyBar, m_drawingBar, m_layerBar, m_componentBar, m_skyViewBar}) {
        // Moving, docking or floating a panel can create or rearrange tab bars, whose pictures and
        // tips then have to be set again.
        connect(panel, &QDockWidget::dockLocationChanged, this, &CMainFrame::QueuePanelTabsUpdate);
        connect(panel, &QDockWidget::topLevelChanged, this, &CMainFrame::QueuePanelTabsUpdate);
    }
    // These two panels share a base class and can show properties of what is selected in them, so
    // they alone get the signals to the property bar and the hook for context menus.
    for (CPanelBar* bar : std::initializer_list<CPanelBar*>{m_layerBar, m_drawingBar}) {
        bar->SetMainFrame(this);
        bar->SetCommandManager(manager);
        connect(bar, &CPanelBar::ShowProperty, this,
                [this](const QK2Command::FeaturePropertyBase* property, bool show) {
                    // Append is 0, so the panel's selection takes the place of what the property
                    // bar showed.
                    SetPropertyBarProperty(property, 0, show);
                });
        connect(bar, &CPanelBar::ClearProperty, this, &CMainFrame::ClearPropertyBar);
        connect(bar, &CPanelBar::DocumentChangeNotified, this, &CMainFrame::NotifyDocumentChanged);
        bar->SetPopupMenuHook([this](QMenu* menu) { return OnShowPopupMenu(menu); });
    }
    m_componentBar->SetMainFrame(this);
    // The panel's Edit opens the definition in a tab of the window the
    // commands work in; steps done before it are no longer undone.
    m_componentBar->SetComponentEditorOpener([this](Draw2dDocument& document, RecordId defineId) {
        // The checks run from left to right, so editing is not begun in a document other than the
        // one in the active window. A result of false tells the panel that no editor was opened.
        CQK2TabView* tabView = GetActiveTabView();
        if (tabView == nullptr || tabView->GetDraw2dDocument() != &document ||
            document.BeginEditDrawComponentDefine(defineId, 1, 1) == 0) {
            return false;
        }
        // The definition's id also names its drawing, which the tab view brings to the front or
        // opens.
        tabView->ActivateDrawingTab(document.ChangeDrawingFeature(defineId));
        document.ClearUndoRedoHistory();
        return true;
    });
    m_componentBar->SetCommandManager(manager);
    m_skyViewBar->SetCommandManager(manager);
    // Gives the overview panel a way to ask for a slot without knowing the dialog. The result is
    // the chosen index, or -1 when the user cancels; preselect is the row marked at the start.
    m_skyViewBar->SetSlotChooser([this](const QStringList& names, int preselect) {
        CViewControlSettingDialog dialog(this);
        for (const QString& name : names) {
            dialog.AddSlotName(name);
        }
        dialog.m_selection = preselect;
        return dialog.exec() == QDialog::Accepted ? dialog.m_selection : -1;
    });
    // The colours are collected at each request instead of once, so a change in the options takes
    // effect at the next drawing. Without an application or its options the structure's own
    // defaults are returned.
    m_skyViewBar->GetWindow()->SetDisplayOptionsProvider([] {
        CSkyViewBarWnd::DisplayOptions shown;
        const CQK2App* app = CQK2App::GetCurrent();
        const SystemEnvironment* options = app != nullptr ? app->GetSystemEnvironment() : nullptr;
        if (options != nullptr) {
            shown.paperColor = options->GetPaperColor();
            shown.paperBackColor1 = options->GetPaperBackColor1();
            shown.paperBackColor2 = options->GetPaperBackColor2();
            shown.partBackColor = options->GetPartBackColor();
            shown.componentBackColor = options->GetComponentEditerBackColor();
            shown.selectionColor = options->GetSelectionColor();
            shown.layoutRegionVisible = options->GetLayoutRegionVisible();
            shown.greekTextSize = options->GetGreekTextSize();
        }
        return shown;
    });
}

// Sets the first-run arrangement, over which RestoreLayout later puts a saved one. The order
// counts: an area gets its first panel, then is split, and only then are further panels tabbed
// onto the upper one, so the property panel stays below the whole group.
void CMainFrame::ArrangeDocking() {
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                   QMainWindow::AllowTabbedDocks);
    // Two rows at the top: the main and setting toolbars, then shape, edit, view.
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);
    addToolBar(Qt::TopToolBarArea, m_settingToolBar);
    // The break starts the second row; without it the five toolbars would try to share one.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_shapeToolBar);
    addToolBar(Qt::TopToolBarArea, m_editToolBar);
    addToolBar(Qt::TopToolBarArea, m_viewToolBar);

    addDockWidget(Qt::LeftDockWidgetArea, m_layerBar);
    addDockWidget(Qt::RightDockWidgetArea, m_commandBar);
    splitDockWidget(m_layerBar, m_propertyBar, Qt::Vertical);
    splitDockWidget(m_commandBar, m_skyViewBar, Qt::Vertical);
    tabifyDockWidget(m_layerBar, m_drawingBar);
    tabifyDockWidget(m_layerBar, m_componentBar);
    // Each tabbed panel was laid over the layer panel, so it has to be brought back to the front.
    m_layerBar->raise();

    const QRect workArea = AvailableWorkArea();
    const int propertyHeight = workArea.isValid() ? workArea.height() : kPropertyBarFallbackHeight;
    // A font averaging 6.5 pixels a character gives a scale of 1.3 and panels 260 wide. The lower
    // bound of 1.0 keeps a narrow font from shrinking them below 200.
    const double fontScale = std::max(1.0, PanelCharWidth(font()) / kPanelFontCharWidth);
    const int panelWidth = static_cast<int>(std::lround(kPanelWidth * fontScale));
    resizeDocks({m_layerBar, m_commandBar}, {panelWidth, panelWidth}, Qt::Horizontal);
    // The heights add up to more than the window has. Qt then shares the room out by their
    // proportion, so the property panel gets by far the larger part of the left side beside its
    // 200-pixel neighbour.
    resizeDocks({m_layerBar, m_propertyBar, m_commandBar, m_skyViewBar},
                {kPanelHeight, propertyHeight, kPanelHeight, kSkyViewHeight}, Qt::Vertical);
}

// Returns 1 when the tab was shown and 0 when no document window exists, the convention of the
// other Show methods here.
int CMainFrame::ShowLayerTable() {
    CQK2TabView* tabs = GetActiveTabView();
    if (tabs == nullptr) {
        return 0;
    }
    tabs->ShowLayerTableTab();
    return 1;
}

int CMainFrame::ShowFeatureProperties(const std::vector<FeatureLayout>& features, bool show) {
    if (m_propertyBar == nullptr) {
        return 0;
    }
    // Appending is off, so the features replace what the bar shows. The return value tells that
    // the bar exists, not that properties were found for the features.
    SetFeatureProperties(features, false);
    if (show) {
        ShowPropertyBar(true);
    }
    return 1;
}

// Reports the selected row of the property bar. With no bar or no selection it returns false and
// leaves label and id as the caller passed them.
bool CMainFrame::GetPropertyBarSelection(QString& label, std::uint16_t& id) const {
    const PropertyListItem* row =
        m_propertyBar != nullptr ? m_propertyBar->GetSelectedItem() : nullptr;
    if (row == nullptr) {
        return false;
    }
    label = row->GetLabelText();
    id = m_propertyBar->GetSelectedPropertyId();
    return true;
}

int CMainFrame::SetPropertyBarValue(const QK2Command::ParameterItemBase& item) {
    return m_propertyBar != nullptr && m_propertyBar->SetPropertyValue(&item) ? 1 : 0;
}

int CMainFrame::RemoveFeatureProperties(const std::vector<RecordId>& ids) {
    return m_propertyBar != nullptr && m_propertyBar->RemoveFeatureProperties(ids) ? 1 : 0;
}

int CMainFrame::SetFeatureProperties(const std::vector<FeatureLayout>& features, bool append) {
    if (m_propertyBar == nullptr) {
        return 0;
    }
    // The features are the bound document's, which the bar shows.
    const CommandManager* manager = GetCommandManager();
    // The document the commands work on is preferred; the bar's own is used only when there is no
    // command manager at all.
    Draw2dDocument* document =
        manager != nullptr ? manager->GetDocument() : m_propertyBar->GetDocument();
    // One property object per feature is built first, and the bar receives the finished list in a
    // single call.
    CPropertyBar::PropertyList properties =
        QK2Command::ShapeFeaturePropertyBase::CreateFeatureProperties(document, features);
    return m_propertyBar->SetFeatureProperties(properties, append, false) ? 1 : 0;
}

// Swaps the central area between the documents and a print preview; null ends the preview. Leaving
// and entering are separate blocks, so a direct change from one preview to another first restores
// the window fully and then hides it again.
void CMainFrame::SetPreviewMode(CQK2PreviewView* preview) {
    if (preview == m_preview) {
        return;
    }
    if (m_preview != nullptr) {
        // The toolbar goes back to its preview, so that it is owned and deleted together with it
        // and no longer belongs to this window.
        QToolBar* bar = m_preview->GetToolBar();
        removeToolBar(bar);
        bar->setParent(m_preview);
        // The central widget is taken out rather than replaced: setCentralWidget would delete the
        // one it replaces, here the preview that is still closing.
        takeCentralWidget();
        m_preview = nullptr;
        setCentralWidget(m_mdiArea);
        // Shown at once: a hidden central widget would leave the panels
        // below all the room.
        m_mdiArea->show();
        // Bars and panels come back where and as large as they were.
        for (const QPointer<QWidget>& widget : m_hiddenForPreview) {
            // The pointers are guarded, so a bar deleted while the preview was showing is skipped.
            if (widget) {
                widget->show();
            }
        }
        m_hiddenForPreview.clear();
        statusBar()->show();
    }
    if (preview != nullptr) {
        // Saved before anything is hidden. SaveLayout stores this copy when it runs during a
        // preview; the live state would then record the bars as hidden.
        m_statePreview = saveState(kLayoutVersion);
        m_hiddenForPreview.clear();
        // Only direct children are taken, so toolbars inside panels are left alone. Those already
        // hidden are not noted down and therefore stay hidden when the preview ends.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if ((qobject_cast<QToolBar*>(child) != nullptr ||
                 qobject_cast<QDockWidget*>(child) != nullptr) &&
                child->isVisible()) {
                m_hiddenForPreview.emplace_back(child);
                child->hide();
            }
        }
        statusBar()->hide();
        // The documents' area stays the frame's, hidden, for its return.
        takeCentralWidget();
        m_mdiArea->setParent(this);
        m_mdiArea->hide();
        m_preview = preview;
        setCentralWidget(preview);
        addToolBar(Qt::TopToolBarArea, preview->GetToolBar());
        preview->GetToolBar()->show();
        // Shown and laid out now, so that the preview fits its real size.
        preview->show();
        layout()->activate();
    }
}

// Queues the command for the event loop, so the caller finishes before it starts. The command is
// routed with the chain valid at that later time, and the result 1 says only that it was queued.
int CMainFrame::PostCommand(unsigned commandId) {
    QMetaObject::invokeMethod(
        this, [this, commandId] { m_router->RouteCommand(commandId); }, Qt::QueuedConnection);
    return 1;
}

// The pattern of the Run methods: the caller's value goes into a modal dialog, the dialog works on
// it, and it is written back only after OK. On cancel the caller's object is unchanged and the
// dialog's answer is returned.
int CMainFrame::RunSelectionFilterSheet(const QString& title, Draw2dDocument* document,
                                        SelectionFilter& filter) {
    CFeatureSelectionPropertySheet sheet(title, this, 0);
    sheet.SetDocument(document);
    const int answer = sheet.DoModal();
    if (answer == platform::kIdOk) {
        sheet.GetSelectionFilter(&filter);
    }
    return answer;
}

// Lets the user pick exactly one file. An answer other than a single chosen path counts as cancel,
// and path is then left untouched.
int CMainFrame::RunOpenFileDialog(std::uint32_t filterBits, const QString& title, QString& path) {
    CQK2FileDialog dialog(true, this);
    dialog.SetMultiSelect(false);
    dialog.SetFilter(filterBits);
    dialog.SetTitle(title);
    if (dialog.DoModal() != 1 || dialog.GetPathCount() != 1) {
        return platform::kIdCancel;
    }
    path = dialog.GetPathName(0);
    return platform::kIdOk;
}

int CMainFrame::RunImageColorSettingDialog(ImageSetting& setting, const QImage& picture) {
    CImageColorSettingDialog dialog(this, true);
    dialog.SetImageSetting(setting);
    dialog.SetImage(picture);
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        dialog.GetImageSetting(setting);
    }
    return answer;
}

int CMainFrame::RunOleObjectSettingDialog(OleObjectSetting& setting, const Draw2dDocument* document,
                                          RecordId layerId) {
    COleObjectSettingDialog dialog(this, true);
    // Without a document the dialog runs all the same, but gets no colour table or layer table.
    if (document != nullptr) {
        dialog.SetColorTable(document->GetColorFeatureTable(), document->GetLayerTable(), layerId);
    }
    dialog.SetOleObjectSetting(setting);
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        dialog.GetOleObjectSetting(setting);
    }
    return answer;
}

int CMainFrame::RunTextEditDialog(QString& text, QK2Command::ParameterHistory* history,
                                  bool allowEmpty) {
    CTextEditDialog dialog(this);
    dialog.SetText(text);
    dialog.SetHistory(history);
    dialog.SetEmptyAllowed(allowEmpty);
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        text = dialog.GetText();
    }
    return answer;
}

int CMainFrame::RunToleranceEditDialog(QString& text, Draw2dDocument* document,
                                       const DimensionSetting* option) {
    CToleranceEditDialog dialog(this, document);
    dialog.SetText(text);
    // The pointer is passed as an integer. It has to stay valid while the dialog runs, which holds
    // because the call is modal and the caller waits.
    dialog.SetOptionValue(reinterpret_cast<std::uintptr_t>(option));
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        text = dialog.GetText();
    }
    return answer;
}

int CMainFrame::RunMeasureResultDialog(const QK2Command::MeasureResult& result) {
    CMeasureResultDialog dialog(this);
    dialog.SetValues(result);
    return dialog.DoModal();
}

int CMainFrame::RunColorSettingDialog(ColorFeatureTable& table) {
    CColorSettingDialog dialog(this);
    dialog.SetColorFeatureTable(table);
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        table = dialog.GetColorFeatureTable();
    }
    return answer;
}

int CMainFrame::RunHatchPatternTableDialog(Draw2dDocument* document, RecordId initialPatternId,
                                           unsigned& commandToPost) {
    CHatchPatternTableDialog dialog(this);
    dialog.m_document = document;
    dialog.m_initialPatternId = initialPatternId;
    const int answer = dialog.DoModal();
    // Handed out after a cancel as well as after OK, so the caller has to look at it whatever the
    // answer was.
    commandToPost = dialog.GetCommandToPost();
    return answer;
}

int CMainFrame::RunShapeHatchPatternDialog(Draw2dDocument* document, ShapeHatchPattern& pattern,
                                           const QStringList& otherNames) {
    CShapeHatchPatternSettingDialog dialog(this);
    dialog.m_document = document;
    dialog.m_confirmOverwrite = true;
    dialog.m_otherNames = otherNames;
    // The dialog edits its own copy, which leaves the caller's pattern intact until it is copied
    // back after OK.
    dialog.m_pattern.Copy(pattern);
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        pattern.Copy(dialog.m_pattern);
    }
    return answer;
}

// Edits the settings and styles of several feature kinds in one dialog. The two arrays run in
// parallel over kKindCount, and a null entry means that kind is not part of this edit. After a
// confirmed dialog an entry may become null, so callers must test the entries again.
int CMainFrame::RunFeatureSettingDialog(Draw2dDocument* document,
                                        QK2Command::FeatureSettingEdit& edit) {
    CFeatureSettingTreeDialog dialog(document, edit.layerId, edit.startPageKind,
                                     edit.selectedFeatureMode, this);
    for (int i = 0; i < QK2Command::FeatureSettingEdit::kKindCount; ++i) {
        if (edit.settings[i] != nullptr) {
            dialog.SetFeatureSetting(*edit.settings[i]);
        }
        if (edit.styles[i] != nullptr) {
            dialog.SetFeatureSettingStyles(*edit.styles[i]);
        }
    }
    // Settings of a kind whose page this build lacks: say so rather than
    // open an empty dialog.
    constexpr int kLastFeatureSettingPageKind = 12;
    // Stops at the first page found among kinds 1 to 12; one is enough to make the dialog worth
    // opening.
    bool anyPage = false;
    for (int kind = 1; kind <= kLastFeatureSettingPageKind && !anyPage; ++kind) {
        anyPage = dialog.GetPage(kind) != nullptr;
    }
    if (!anyPage) {
        platform::MessageBox::NotAvailable(this, dialog.windowTitle());
        return platform::kIdCancel;
    }
    // The hatch page's pattern button confirms the dialog too, and asks
    // for the pattern table afterwards.
    const int result = dialog.exec();
    // Three outcomes are kept apart: the pattern table request goes to the caller unchanged,
    // acceptance becomes kIdOk, and the rest counts as cancel. The request is not a cancel, so the
    // settings are still written back for it.
    const int answer = result == CHatchSettingPage::kResultPatternTable ? result
                       : result == QDialog::Accepted                    ? platform::kIdOk
                                                                        : platform::kIdCancel;
    if (CQK2App* app = CQK2App::GetCurrent()) {
        // Remembered before the cancel test, so that looking at a page and cancelling still
        // decides where the next dialog can open.
        app->m_nLastSettingPageKind = dialog.GetPageKind();
    }
    if (answer == platform::kIdCancel) {
        return answer;
    }
    for (int i = 0; i < QK2Command::FeatureSettingEdit::kKindCount; ++i) {
        // A result of 0 means the dialog has no setting to give for this kind; the entry is
        // emptied so the caller does not apply the old values as if they were edited.
        if (edit.settings[i] != nullptr && dialog.GetFeatureSetting(*edit.settings[i]) == 0) {
            edit.settings[i].reset();
        }
        const FeatureSettingStylesBase* styles =
            dialog.GetFeatureSettingStyles(QK2Command::FeatureSettingEdit::kKinds[i]);
        // The styles belong to the dialog, which ends with this method, so the caller gets a copy.
        // This is done for each kind, including those that came in without styles.
        edit.styles[i] = styles != nullptr ? styles->CopyObject() : nullptr;
    }
    return answer;
}

int CMainFrame::GetLastSettingPageKind() const {
    const CQK2App* app = CQK2App::GetCurrent();
    return app != nullptr ? app->m_nLastSettingPageKind : 0;
}

// Besides the table, two values of the drawing travel through the dialog. They are written back
// together with it, so a cancel cannot leave the table and its pitch mode out of step.
int CMainFrame::RunLineTypeSettingDialog(LineTypeFeatureTable& table,
                                         const Draw2dDocument* document, int& pitchMode,
                                         double& standardLineWidth) {
    CLineTypeSettingDialog dialog(this);
    dialog.SetLineTypeFeatureTable(table, document);
    dialog.m_pitchMode = pitchMode;
    dialog.m_standardLineWidth = standardLineWidth;
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        table = dialog.GetLineTypeFeatureTable();
        pitchMode = dialog.m_pitchMode;
        standardLineWidth = dialog.m_standardLineWidth;
    }
    return answer;
}

int CMainFrame::RunLineWidthSettingDialog(LineWidthFeatureTable& table) {
    CLineWidthSettingDialog dialog(this);
    dialog.SetLineWidthFeatureTable(table);
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        table = dialog.GetLineWidthFeatureTable();
    }
    return answer;
}

// Carries ten values in and, after OK, the same ten out. A value added to the structure needs a
// line in both halves, or the user's change to it is lost.
int CMainFrame::RunDrawSettingDialog(DrawSettingValues& values) {
    CDrawSettingDialog dialog(this);
    dialog.SetPaperLinePitchDisplayMode(values.paperLinePitchDisplayMode);
    dialog.SetPaperLineWidthDisplayMode(values.paperLineWidthDisplayMode);
    dialog.SetPartLinePitchDisplayMode(values.partLinePitchDisplayMode);
    dialog.SetPartLineWidthDisplayMode(values.partLineWidthDisplayMode);
    dialog.SetLineCapMode(values.lineCapMode);
    dialog.SetLineJoinMode(values.lineJoinMode);
    dialog.m_lengthUnitFormatType = values.lengthUnitFormat;
    dialog.m_distPrecision = values.distPrecision;
    dialog.m_angleUnitFormatType = values.angleUnitFormat;
    dialog.m_anglePrecision = values.anglePrecision;
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        values.paperLinePitchDisplayMode = dialog.GetPaperLinePitchDisplayMode();
        values.paperLineWidthDisplayMode = dialog.GetPaperLineWidthDisplayMode();
        values.partLinePitchDisplayMode = dialog.GetPartLinePitchDisplayMode();
        values.partLineWidthDisplayMode = dialog.GetPartLineWidthDisplayMode();
        values.lineCapMode = dialog.GetLineCapMode();
        values.lineJoinMode = dialog.GetLineJoinMode();
        values.lengthUnitFormat = dialog.m_lengthUnitFormatType;
        values.distPrecision = dialog.m_distPrecision;
        values.angleUnitFormat = dialog.m_angleUnitFormatType;
        values.anglePrecision = dialog.m_anglePrecision;
    }
    return answer;
}

int CMainFrame::RunGridSettingDialog(GridSetting& setting, const QString& drawingName,
                                     const ColorFeatureTable* table) {
    CGridSettingDialog dialog(this);
    dialog.m_captionPrefix = drawingName;
    dialog.SetColorTable(table);
    dialog.SetGridSetting(setting);
    const int answer = dialog.DoModal();
    // Tested against cancel rather than OK: an answer that is neither also brings the settings
    // back, and the caller learns from the answer which it was.
    if (answer != platform::kIdCancel) {
        dialog.GetGridSetting(setting);
    }
    return answer;
}

int CMainFrame::GetPropertyBarShownKind() const {
    return m_propertyBar != nullptr ? m_propertyBar->GetShownKind() : CPropertyBar::kKindNone;
}

int CMainFrame::ClearFeatureProperties() {
    // Clears shape features only; properties of another kind, such as a drawing's, stay in the
    // bar.
    return m_propertyBar != nullptr
               ? m_propertyBar->ClearProperties(CPropertyBar::kKindShapeFeature)
               : 0;
}

int CMainFrame::ShowDrawingTable() {
    CQK2TabView* tabs = GetActiveTabView();
    if (tabs == nullptr) {
        return 0;
    }
    tabs->ShowDrawingTableTab();
    return 1;
}

// Brings a drawing's tab to the front in the active window. Ids may repeat between documents, so
// the drawing found under the id in the active document must be the very same object.
int CMainFrame::ActivateDrawingTab(DrawingFeatureBase* drawing) {
    CQK2TabView* tabs = GetActiveTabView();
    const Draw2dDocument* core = tabs != nullptr ? tabs->GetDraw2dDocument() : nullptr;
    // Only a drawing of the document in front: a tab of another document's
    // drawing would show it in the wrong window.
    if (drawing == nullptr || core == nullptr ||
        core->ChangeDrawingFeature(drawing->GetDrawingID()) != drawing) {
        return 0;
    }
    return tabs->ActivateDrawingTab(drawing) ? 1 : 0;
}

// Returns -1 when the document is not the one in the active window; the view type is meaningful
// only for the window in front.
int CMainFrame::GetActiveViewType(const Draw2dDocument* document) const {
    const CQK2TabView* tabs = GetActiveTabView();
    if (tabs == nullptr || document == nullptr || tabs->GetDraw2dDocument() != document) {
        return -1;
    }
    return tabs->GetActiveViewType();
}

DrawingFeatureBase* CMainFrame::GetActiveViewDrawing(const Draw2dDocument* document) const {
    const CQK2TabView* tabs = GetActiveTabView();
    if (tabs == nullptr || document == nullptr || tabs->GetDraw2dDocument() != document) {
        return nullptr;
    }
    const CQK2View* view = tabs->GetActiveDrawingView();
    // Null also when the tab in front holds no drawing view, so null does not by itself mean that
    // the document is in the background.
    return view != nullptr ? view->GetDrawingFeature() : nullptr;
}

bool CMainFrame::GetViewTabs(const Draw2dDocument* document, std::vector<ViewTab>& tabs,
                             int& active) const {
    const CQK2TabView* view = GetActiveTabView();
    if (view == nullptr || document == nullptr || view->GetDraw2dDocument() != document) {
        return false;
    }
    tabs.clear();
    for (int i = 0; i < view->count(); ++i) {
        const CQK2View* drawingView = view->GetDrawingView(i);
        // A tab without a drawing view gets an entry with a null drawing. Leaving it out would
        // shift the later entries, and active, the tab bar's own index, would point to the wrong
        // one.
        tabs.push_back({view->GetTabViewType(i),
                        drawingView != nullptr ? drawingView->GetDrawingFeature() : nullptr});
    }
    active = view->currentIndex();
    return true;
}

// Copies through the embedded item of the document that owns source. The clipboard document is
// taken over by this call: it moves on to the item when the owner is found, and is destroyed on
// return when none is.
int CMainFrame::SetClipboardDocument(Draw2dDocument* source,
                                     std::unique_ptr<QK2Command::ClipboardDocument> document,
                                     const TqGePnt2d& basePoint) {
    const CQK2App* app = CQK2App::GetCurrent();
    QList<CQK2Doc*> documents;
    if (app == nullptr || source == nullptr || document == nullptr) {
        return 0;
    }
    app->GetAllDocuments(documents);
    for (CQK2Doc* doc : std::as_const(documents)) {
        if (doc->GetDraw2dDocument() == source) {
            // The search ends at the first match, so the moved pointer is not used a second time.
            CQK2SrvrItem* item = doc->GetEmbeddedItem();
            item->SetClipboardDocument(std::move(document), basePoint);
            return item->CopyToClipboard() ? 1 : 0;
        }
    }
    return 0;
}

int CMainFrame::RunPasteSpecialDialog(const std::vector<PasteFormat>& formats, int& chosen) {
    CQK2OlePasteSpecialDialog dialog(this);
    for (const PasteFormat& format : formats) {
        dialog.AddFormat(format.name, format.result);
    }
    dialog.SetSelection(chosen);
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        // On entry chosen is the row to preselect and after OK the row picked; it keeps its value
        // on cancel.
        chosen = dialog.GetSelection();
    }
    return answer;
}

// Presents a drawing just made: it is selected in the drawing panel, its properties go to the
// property bar, and that bar comes to the front last. The drawing panel may be absent without
// stopping the rest.
int CMainFrame::ShowNewDrawing(Draw2dDocument* document, DrawingFeatureBase* drawing) {
    if (document == nullptr || drawing == nullptr) {
        return 0;
    }
    if (m_drawingBar != nullptr) {
        m_drawingBar->SelectDrawing(drawing);
    }
    const QK2Command::DrawingFeatureProperty property(document, drawing, nullptr);
    SetPropertyBarProperty(&property, 0, false);
    ShowPropertyBar(true);
    return 1;
}

int CMainFrame::ShowNewPartLayout(Draw2dDocument* document, DrawingFeatureBase* drawing,
                                  const PartDrawingLayout* layout) {
    if (document == nullptr || drawing == nullptr || layout == nullptr) {
        return 0;
    }
    if (m_drawingBar != nullptr) {
        m_drawingBar->SelectPartLayout(layout);
    }
    // The layout is passed as the third argument, where ShowNewDrawing passes null; this makes the
    // properties those of the part in its layout.
    const QK2Command::DrawingFeatureProperty property(document, drawing, layout);
    SetPropertyBarProperty(&property, 0, false);
    ShowPropertyBar(true);
    return 1;
}

bool CMainFrame::IsViewHostAtScreenPoint(const Draw2dViewHost* host, const QPoint& screen) const {
    for (QWidget* widget = QApplication::widgetAt(screen); widget != nullptr;
         widget = widget->parentWidget()) {
        // The widget under the point may be a child of the view, so the parents are climbed. The
        // first view met decides, and a window lying over it hides it, since widgetAt names the
        // topmost widget.
        if (const auto* view = qobject_cast<const CQK2View*>(widget)) {
            // The conversion to the base class comes first, because with several bases the host's
            // address can differ from the view's.
            return static_cast<const Draw2dViewHost*>(view) == host;
        }
    }
    return false;
}

QAction* CMainFrame::GetCommandAction(platform::CommandId id) const {
    // Menu entries first, so that a toolbar takes its text from the menu.
    const QList<QAction*> actions = findChildren<QAction*>();
    // Holds the first action outside a menu, used when no menu entry exists for the id. If neither
    // is found, null is returned.
    QAction* found = nullptr;
    for (QAction* action : actions) {
        if (platform::CommandRouter::GetActionCommandId(action) != id) {
            continue;
        }
        if (qobject_cast<QMenu*>(action->parent()) != nullptr) {
            return action;
        }
        if (found == nullptr) {
            found = action;
        }
    }
    return found;
}

QWidget* CMainFrame::FindBar(platform::CommandId id) const {
    const std::initializer_list<QWidget*> bars = {m_mainToolBar,  m_shapeToolBar,   m_editToolBar,
                                                  m_viewToolBar,  m_settingToolBar, m_commandBar,
                                                  m_propertyBar,  m_drawingBar,     m_layerBar,
                                                  m_componentBar, m_skyViewBar};
    // Some of these pointers are still null while the window is being built, so they are tested
    // before the property is read.
    for (QWidget* bar : bars) {
        if (bar != nullptr &&
            bar->property(kControlIdProperty).toUInt() == static_cast<unsigned>(id)) {
            return bar;
        }
    }
    return nullptr;
}

CommandManager* CMainFrame::GetCommandManager() const {
    const CQK2App* app = CQK2App::GetCurrent();
    return app != nullptr ? app->GetCommandManager() : nullptr;
}

// Handles the ids of the command bar and the input keys. True means the id belongs here, even when
// there was nothing to do, and keeps the later handlers in OnCommand from trying it; false is for
// ids outside these ranges or refused by the bar.
bool CMainFrame::OnInputCommand(platform::CommandId id) {
    CommandManager* manager = GetCommandManager();
    // An empty identifier means that no command is running, and the checks below use this instead
    // of asking for the command itself.
    const bool running = manager != nullptr && !manager->GetActiveCommandIdentifier().isEmpty();
    if (id == kIdEndCommand) {
        if (running) {
            manager->EndCommand(nullptr, true);
        }
        return true;
    }
    if (id == kIdNextInput) {
        if (manager != nullptr) {
            // Passed on without a running command as well, so the manager decides what the Enter
            // key means when it is idle.
            manager->OnEnterKey();
        }
        return true;
    }
    if (id == kIdClearInput) {
        QK2Command::CommandBase* command = running ? manager->GetActiveCommand() : nullptr;
        if (command == nullptr) {
            return true;
        }
        // A modifier waiting for input takes the clear; else the current parameter.
        if (command->GetModifier() != nullptr) {
            // The modifier has its own parameter index, separate from the command's. Only a value
            // that is present is cleared; an empty or unset one is left alone.
            const int index = command->GetModifierCurrentParameterIndex();
            const QK2Command::ParameterItemBase* item = command->GetModifierCurrentParameter();
            if (index >= 0 && item != nullptr && !item->IsEmpty()) {
                manager->ClearModifierParameterValue(index, false);
            }
        } else if (const int index = command->GetCurrentParameter(); index >= 0) {
            const QK2Command::ParameterItemBase* item = command->GetCurrentItem(index);
            if (item != nullptr && !item->IsEmpty()) {
                manager->ClearParameterValue(index, false);
            }
        }
        return true;
    }
    if (id >= kIdModifierFirst && id <= kIdModifierLast) {
        // 37154 gives n = 2 and so type 10. The bound on n is needed because the id range reaches
        // far beyond the table.
        const std::size_t n = id - kIdModifierFirst;
        if (running && n < std::size(kModifierTypes)) {
            manager->StartModifierOnFittingParameter(kModifierTypes[n]);
        }
        return true;
    }
    if (id > kIdClearInput && id <= kIdBarLast) {
        // Covers 37104 to 37151. The first three input ids have returned above, and the modifier
        // range begins right after the last of these.
        return m_commandBar != nullptr && m_commandBar->OnCommand(id);
    }
    return false;
}

// Gives the state for the same ids as OnInputCommand. The two must cover the same ranges: an id
// handled there but not here would have no state set by this window.
bool CMainFrame::OnUpdateInputCommand(platform::CommandUI& ui) {
    const platform::CommandId id = ui.GetId();
    CommandManager* manager = GetCommandManager();
    QK2Command::CommandBase* command =
        manager != nullptr && !manager->GetActiveCommandIdentifier().isEmpty()
            ? manager->GetActiveCommand()
            : nullptr;
    if (id == kIdEndCommand) {
        ui.Enable(command != nullptr);
        return true;
    }
    if (id == kIdNextInput) {
        // Enabled when the command or its modifier is waiting for a parameter; -1 means that none
        // is.
        ui.Enable(command != nullptr && (command->GetCurrentParameter() >= 0 ||
                                         command->GetModifierCurrentParameterIndex() >= 0));
        return true;
    }
    if (id == kIdClearInput) {
        // Picks the item OnInputCommand would clear: the modifier's when one is active, otherwise
        // that of the command's current parameter. With nothing to pick it stays null and the
        // entry is disabled.
        const QK2Command::ParameterItemBase* item = nullptr;
        if (command != nullptr && command->GetModifier() != nullptr) {
            item = command->GetModifierCurrentParameter();
        } else if (command != nullptr && command->GetCurrentParameter() >= 0) {
            item = command->GetCurrentItem(command->GetCurrentParameter());
        }
        ui.Enable(item != nullptr && item->IsClearable());
        return true;
    }
    if (id >= kIdModifierFirst && id <= kIdModifierLast) {
        // The modifier keys need only a running command here; whether the modifier fits a
        // parameter is settled when it starts.
        ui.Enable(command != nullptr);
        return true;
    }
    if (id > kIdClearInput && id <= kIdBarLast) {
        return m_commandBar != nullptr && m_commandBar->OnUpdateCommand(ui);
    }
    return false;
}

namespace {

// Where a context-menu id of the running command points: the parameter,
// and the alternative or list option (-1 for a parameter's own entry).
// False for an id outside the three ranges; a choice the command no longer
// offers counts as handled, with parameter -1.
bool FindContextMenuChoice(const QK2Command::CommandBase* command, platform::CommandId id,
                           CommandManager::MenuChoice& choice, bool& isOption) {
    choice = {};
    isOption = false;
    const unsigned value = id;
    // Reads one choice by its offset. An offset past the end leaves the choice at its default,
    // which the callers see as parameter -1; this happens when the command has moved on since the
    // menu was built.
    const auto pick = [&choice](const std::vector<CommandManager::MenuChoice>& choices,
                                unsigned offset) {
        if (offset < choices.size()) {
            choice = choices[offset];
        }
    };
    if (value >= CommandManager::kParameterMenuIdFirst &&
        value < CommandManager::kParameterMenuIdFirst + CommandManager::kParameterMenuIdCount) {
        // The offset is the parameter index itself: the third id of the range gives parameter 2
        // with index -1, which stands for the parameter's own entry.
        const int index = static_cast<int>(value - CommandManager::kParameterMenuIdFirst);
        if (command != nullptr && index < command->GetParameterCount()) {
            choice = {index, -1};
        }
        return true;
    }
    if (value >= CommandManager::kAlternativeMenuIdFirst &&
        value < CommandManager::kAlternativeMenuIdFirst + CommandManager::kAlternativeMenuIdCount) {
        // The ids carry no more than a position in this list. It is made again from the command
        // for each query, so it must come out in the same order as when the menu was built.
        pick(CommandManager::GetAlternativeMenuChoices(command),
             value - CommandManager::kAlternativeMenuIdFirst);
        return true;
    }
    if (value >= CommandManager::kListOptionMenuIdFirst &&
        value < CommandManager::kListOptionMenuIdFirst + CommandManager::kListOptionMenuIdCount) {
        // Alternatives and list options share the same pair of numbers, so this flag tells the
        // caller how to read the index.
        isOption = true;
        pick(CommandManager::GetListOptionMenuChoices(command),
             value - CommandManager::kListOptionMenuIdFirst);
        return true;
    }
    return false;
}

}  // namespace

// Carries out a choice from the running command's context menu. The three cases are told apart by
// the index and the option flag: make a parameter current, switch it to another alternative, or
// choose an entry of its list.
bool CMainFrame::OnContextMenuCommand(platform::CommandId id) {
    CommandManager* manager = GetCommandManager();
    QK2Command::CommandBase* command =
        manager != nullptr && !manager->GetActiveCommandIdentifier().isEmpty()
            ? manager->GetActiveCommand()
            : nullptr;
    CommandManager::MenuChoice choice;
    bool isOption = false;
    if (!FindContextMenuChoice(command, id, choice, isOption)) {
        return false;
    }
    if (choice.parameter < 0) {
        // The id was one of this menu's but its choice is gone, so it is consumed without effect
        // rather than offered to other handlers.
        return true;
    }
    if (choice.index < 0) {
        manager->SetCurrentParameter(command, choice.parameter);
    } else if (!isOption) {
        // The alternative is changed first and the parameter made current afterwards, so that the
        // next input goes to the form just chosen.
        manager->ChangeParameterItem(command, choice.parameter, choice.index);
        manager->SetCurrentParameter(command, choice.parameter);
    } else {
        // The list is the parameter's only alternative.
        const auto* list = dynamic_cast<const QK2Command::ListParameterItem*>(
            command->GetParameter(choice.parameter)->GetItem(0));
        if (list != nullptr) {
            // The command's own item is read-only here. A copy takes the new selection and is
            // given to the manager, which then treats it like a value the user entered; an index
            // the list refuses sends nothing.
            std::unique_ptr<QK2Command::ParameterItemBase> copy = list->Clone();
            auto* chosen = static_cast<QK2Command::ListParameterItem*>(copy.get());
            if (chosen->SetSelectedIndex(choice.index)) {
                manager->SetListParameter(choice.parameter, *chosen, false);
            }
        }
    }
    return true;
}

bool CMainFrame::OnUpdateContextMenuCommand(platform::CommandUI& ui) {
    const CommandManager* manager = GetCommandManager();
    const QK2Command::CommandBase* command =
        manager != nullptr && !manager->GetActiveCommandIdentifier().isEmpty()
            ? manager->GetActiveCommand()
            : nullptr;
    CommandManager::MenuChoice choice;
    bool isOption = false;
    if (!FindContextMenuChoice(command, ui.GetId(), choice, isOption)) {
        return false;
    }
    // A choice that no longer exists is shown disabled and needs no mark, so the method ends
    // there.
    ui.Enable(choice.parameter >= 0);
    if (choice.parameter < 0) {
        return true;
    }
    const QK2Command::CommandParameter* parameter = command->GetParameter(choice.parameter);
    if (choice.index < 0) {
        // A parameter's own entry gets a check mark when it is the current one. Alternatives and
        // list options exclude one another and get a radio mark instead.
        ui.SetCheck(choice.parameter == command->GetCurrentParameter() ? 1 : 0);
    } else if (!isOption) {
        ui.SetRadio(choice.index == parameter->GetCurrentItemIndex());
    } else {
        const auto* list =
            dynamic_cast<const QK2Command::ListParameterItem*>(parameter->GetItem(0));
        ui.SetRadio(list != nullptr && choice.index == list->GetSelectedIndex());
    }
    return true;
}

// Shows a context menu at a screen position and waits for its end. The result is the chosen
// command's id, or 0 when the menu was dismissed; the command itself has already been routed by
// then, so the caller must not run it again.
unsigned CMainFrame::ShowPopupMenu(const platform::MenuDescription& description,
                                   Draw2dViewHost* /*window*/, const QPoint& screen,
                                   int alignItem) {
    // The menu is built for this one showing and deleted on return, together with its actions.
    const std::unique_ptr<QMenu> menu(platform::BuildMenu(description, m_router, this));
    WatchPopupMenu(menu.get());
    // Done now as well, so that the alignment counts the entries it keeps.
    OnShowPopupMenu(menu.get());
    QPoint at = screen;
    const QList<QAction*> actions = menu->actions();
    const QScreen* display = QGuiApplication::screenAt(screen);
    // A point between or outside the screens belongs to none, and the primary one supplies the
    // limits then.
    if (display == nullptr) {
        display = QGuiApplication::primaryScreen();
    }
    // An alignItem outside the menu, such as -1, leaves the menu at the given point. Otherwise it
    // is moved so that this entry lies at the point, within the screen's usable area.
    if (alignItem >= 0 && alignItem < actions.size() && display != nullptr) {
        const QRect item = menu->actionGeometry(actions[alignItem]);
        at = platform::PlacePopupAtItem(screen, item.top(), menu->sizeHint().height(),
                                        display->availableGeometry());
    }
    // The chosen entry's command is routed as the menu closes.
    const QAction* chosen = menu->exec(at);
    return chosen != nullptr ? platform::CommandRouter::GetActionCommandId(chosen) : 0;
}

// Tries the groups of commands in turn: exit, input, context menu, toolbars, frame, options, and
// finally the bars shown or hidden by their own id. The first that accepts an id ends the search.
// False hands the command on to the next target in the chain.
bool CMainFrame::OnCommand(platform::CommandId id) {
    if (id == kIdAppExit) {
        close();
        return true;
    }
    if (OnInputCommand(id) || OnContextMenuCommand(id) || OnToolbarCommand(id) ||
        OnFrameCommand(id)) {
        return true;
    }
    if (id == kIdOptions) {
        // The options can be edited with no document open, so the frame runs them itself.
        if (CommandManager* manager = GetCommandManager()) {
            manager->StartNestedCommandById(kIdOptions);
        }
        return true;
    }
    QWidget* bar = FindBar(id);
    if (bar == nullptr) {
        // Commands that are known but have no implementation get a message. They count as handled,
        // so the user sees an answer instead of nothing.
        if (IsUnbuiltToolbarCommand(id)) {
            platform::MessageBox::NotAvailable(this, GetCommandToolTip(id));
            return true;
        }
        return false;
    }
    if (auto* panel = qobject_cast<QDockWidget*>(bar)) {
        // Panels go through ShowPanel, which also raises them in their tab group and rescues those
        // off the screen; a toolbar needs only its visibility changed.
        ShowPanel(panel, !panel->isVisible());
    } else {
        bar->setVisible(!bar->isVisible());
    }
    return true;
}

// Follows the order of OnCommand, so that an id gets its state from the same group that will carry
// it out.
bool CMainFrame::OnUpdateCommand(platform::CommandUI& ui) {
    if (ui.GetId() == kIdAppExit) {
        ui.Enable(true);
        return true;
    }
    if (OnUpdateInputCommand(ui) || OnUpdateContextMenuCommand(ui) || OnUpdateToolbarCommand(ui) ||
        OnUpdateFrameCommand(ui)) {
        return true;
    }
    if (ui.GetId() == kIdOptions) {
        ui.Enable(true);
        return true;
    }
    const QWidget* bar = FindBar(ui.GetId());
    if (bar == nullptr) {
        if (IsUnbuiltToolbarCommand(ui.GetId())) {
            // Kept enabled on purpose: a disabled entry could not be chosen, and its message would
            // not be seen.
            ui.Enable(true);
            return true;
        }
        return false;
    }
    ui.Enable(true);
    // A bar of a window not yet shown counts by what it will show.
    ui.SetCheck(bar->isVisibleTo(this) ? 1 : 0);
    return true;
}

// Closes in a fixed order: leave the preview, ask about unsaved documents, store the layout, then
// close. A refusal at the question returns before the layout is written, so the window goes on as
// if nothing had happened.
void CMainFrame::closeEvent(QCloseEvent* event) {
    CQK2App* app = CQK2App::GetCurrent();
    // A session ending without the user has kept every change in a recovery
    // copy already; nobody is there to answer the save questions.
    const bool unattended = app != nullptr && app->IsQuitRequested();
    if (m_preview != nullptr) {
        // The documents' area and bars come back before the layout is kept.
        m_preview->OnPreviewClose();
        // Closing the window while the preview shows closes the preview.
        if (!unattended) {
            event->ignore();
            return;
        }
    }
    // The questions are skipped for an unattended end by the order of these tests: SaveAllModified
    // is not called then.
    if (app != nullptr && !unattended && !app->SaveAllModified()) {
        event->ignore();
        return;
    }
    SaveLayout();
    QMainWindow::closeEvent(event);
}

namespace {

// The local files a drag carries, in its order.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        // Web links and other addresses without a local path are left out, so a mixed drag still
        // opens its files and one with links only is refused.
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

// Qt asks again as the drag moves, and the answer of the last move decides whether a drop is
// possible, so the test from the entry is repeated.
void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedFiles(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The program that dragged waits for the drop to end: open afterwards,
    // where the open's questions and messages do not hold it up.
    QueueOpen(paths);
}

// Adds the paths and asks for one pass of OnOpenQueuedPaths. Several calls in a row queue several
// passes; the first empties the list and the rest find nothing to do.
void CMainFrame::QueueOpen(const QStringList& paths) {
    m_queuedPaths.append(paths);
    QMetaObject::invokeMethod(this, &CMainFrame::OnOpenQueuedPaths, Qt::QueuedConnection);
}

// Stores bars, buttons, geometry and size in one registry key and the shortcuts in another. A
// missing path or key ends it quietly, as a layout that cannot be kept should not stop the window
// from closing.
void CMainFrame::SaveLayout() const {
    const QString path = LayoutKeyPath();
    if (path.isEmpty()) {
        return;
    }
    platform::RegistryKey key =
        platform::Registry::Instance(platform::RegistryScope::User).CreateKey(path);
    if (!key.IsValid()) {
        return;
    }
    // During a preview the bars and panels are hidden for it: the layout to
    // keep is the one it returns to.
    key.SetBinary(QLatin1String(kLayoutStateValue),
                  m_preview != nullptr ? m_statePreview : saveState(kLayoutVersion));
    // Kept apart from the state, which knows toolbars only by name; RestoreLayout needs the
    // buttons first.
    key.SetString(QLatin1String(kLayoutToolBarsValue), SaveToolBarButtons());
    key.SetBinary(QLatin1String(kLayoutGeometryValue), saveGeometry());
    // RestoreLayout reads width and height back as the size at which the state has to be applied
    // once more.
    key.SetDWord(QLatin1String(kLayoutWidthValue), static_cast<quint32>(width()));
    key.SetDWord(QLatin1String(kLayoutHeightValue), static_cast<quint32>(height()));
    key.Close();
    platform::RegistryKey keyboard = platform::Registry::Instance(platform::RegistryScope::User)
                                         .CreateKey(SettingsSubKeyPath(kKeyboardSubKey));
    if (keyboard.IsValid()) {
        keyboard.SetString(QLatin1String(kAcceleratorsValue),
                           AcceleratorEntry::ToText(m_accelerators));
        keyboard.Close();
    }
}

// Builds the table that ships with the attached language library; without a library it is empty. A
// key Qt cannot read is dropped alone here, whereas a stored table with such a key is rejected as
// a whole.
QList<AcceleratorEntry> CMainFrame::GetDefaultAcceleratorTable() {
    QList<AcceleratorEntry> table;
    const platform::LanguageLibrary* library = platform::LanguageLibrary::Attached();
    if (library == nullptr) {
        return table;
    }
    for (const auto& entry : library->Accelerators()) {
        const QKeySequence key = QKeySequence::fromString(entry.key, QKeySequence::PortableText);
        if (!key.isEmpty()) {
            table.append({key, entry.commandId});
        }
    }
    return table;
}

// The user's stored table comes first. A missing key, a missing value and a table that yields no
// entries end in the same fallback, so the caller gets a usable table wherever the library has
// one.
QList<AcceleratorEntry> CMainFrame::LoadAcceleratorTable() {
    const QString path = SettingsSubKeyPath(kKeyboardSubKey);
    if (!path.isEmpty()) {
        platform::RegistryKey key =
            platform::Registry::Instance(platform::RegistryScope::User).OpenKey(path);
        if (key.IsValid() && key.HasValue(QLatin1String(kAcceleratorsValue))) {
            // A damaged table falls back on the program's.
            const QList<AcceleratorEntry> stored =
                AcceleratorEntry::FromText(key.String(QLatin1String(kAcceleratorsValue)));
            if (!stored.isEmpty()) {
                return stored;
            }
        }
    }
    return GetDefaultAcceleratorTable();
}

// Replaces the window's shortcuts and can be called again at any time. The table is kept for
// SaveLayout and for the key texts in menus and tips.
void CMainFrame::SetAcceleratorTable(const QList<AcceleratorEntry>& table) {
    m_accelerators = table;
    // The old actions go first. Deleting an action also removes it from the window, so its keys
    // are free before the new ones claim them.
    qDeleteAll(m_shortcutActions);
    m_shortcutActions.clear();
    // One action a command with all its keys: two actions on one key would
    // make Qt ignore the key as ambiguous.
    std::map<unsigned, QList<QKeySequence>> keys;
    // Keeps the commands in the order of their first entry, as the map sorts by id.
    std::vector<unsigned> order;
    for (const AcceleratorEntry& entry : table) {
        if (keys.find(entry.commandId) == keys.end()) {
            order.push_back(entry.commandId);
        }
        // Two entries such as Ctrl+C and Ctrl+Insert for one id end up in one list, and so on one
        // action with two keys.
        keys[entry.commandId].append(entry.key);
    }
    for (const unsigned id : order) {
        QAction* action =
            m_router->CreateAction(static_cast<platform::CommandId>(id), QString(), this);
        action->setShortcuts(keys[id]);
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only once its action is attached to a widget; having the window as
        // parent is not enough.
        addAction(action);
        m_shortcutActions.append(action);
        m_router->RefreshAction(*action);
    }
    // Comes last, when both the new table and the list of shortcut actions, which it has to skip,
    // are complete.
    ShowShortcutsInMenus();
}

// Writes the current keys into the actions under this window: into the text for menu entries, into
// the tip for toolbar buttons. It searches the window afresh, so actions made after a call keep no
// key until the next one.
void CMainFrame::ShowShortcutsInMenus() {
    for (QAction* action : findChildren<QAction*>()) {
        // The shortcut actions carry no text of their own and are not seen anywhere.
        if (m_shortcutActions.contains(action)) {
            continue;
        }
        const platform::CommandId id = platform::CommandRouter::GetActionCommandId(action);
        if (id == 0) {
            continue;
        }
        // Takes the first entry for the command, so of several keys only the one listed first is
        // displayed, while the others still work.
        const auto entry =
            std::find_if(m_accelerators.cbegin(), m_accelerators.cend(),
                         [id](const AcceleratorEntry& e) { return e.commandId == id; });
        const QString key = entry != m_accelerators.cend()
                                ? entry->key.toString(QKeySequence::NativeText)
                                : QString();
        const QString text = WithoutShortcut(action->text());
        if (qobject_cast<QMenu*>(action->parent()) != nullptr) {
            // A menu shows the text after a tab as the entry's key.
            action->setText(key.isEmpty() ? text : text + QLatin1Char('\t') + key);
        } else if (!text.isEmpty()) {
            // The tip is taken from the command again instead of from the action, so a key written
            // there earlier does not pile up.
            QString tip = GetCommandToolTip(id);
            action->setToolTip(key.isEmpty() ? tip
                                             : tip + QStringLiteral(" (") + key + QLatin1Char(')'));
        }
    }
}

// Reads the saved layout and applies as much of it as is usable; true means that geometry or state
// could be restored. The state may be needed again after the window shows, so it is kept in
// m_pendingState for showEvent and resizeEvent.
bool CMainFrame::RestoreLayout() {
    const QString path = LayoutKeyPath();
    if (path.isEmpty()) {
        return false;
    }
    platform::RegistryKey key =
        platform::Registry::Instance(platform::RegistryScope::User).OpenKey(path);
    if (!key.IsValid()) {
        return false;
    }
    const QByteArray geometry = key.Binary(QLatin1String(kLayoutGeometryValue));
    const QByteArray state = key.Binary(QLatin1String(kLayoutStateValue));
    // The buttons and user toolbars first: the state places the toolbars.
    RestoreToolBarButtons(key.String(QLatin1String(kLayoutToolBarsValue)));
    UpdateSettingComboButtons();
    const QSize stateSize(static_cast<int>(key.DWord(QLatin1String(kLayoutWidthValue))),
                          static_cast<int>(key.DWord(QLatin1String(kLayoutHeightValue))));
    key.Close();
    // A damaged value leaves the first-run arrangement as it is.
    const bool geometryRestored = !geometry.isEmpty() && restoreGeometry(geometry);
    // restoreState refuses a state saved under another version number, which is how raising
    // kLayoutVersion retires old layouts.
    const bool stateRestored = !state.isEmpty() && restoreState(state, kLayoutVersion);
    // The panels get their saved sizes only in a window laid out at the size
    // they were saved at. Before the first show the panels of a tab group
    // come out as other shares of the height, and a maximised window gets its
    // size only after it shows; a save would store those shares, and the
    // split would creep at every start. So the state is applied again when
    // the window shows and once more when it reaches the saved size.
    m_pendingState = stateRestored && !isVisible() ? state : QByteArray();
    m_pendingStateSize = stateSize;
    return geometryRestored || stateRestored;
}

// Applies the kept state and drops it once the window has its saved size, or when no size was
// saved. Saved at 1920 by 1040 but shown at 1768 by 958, it is applied and kept; the resize to
// 1920 by 1040 applies it again and ends the wait.
void CMainFrame::ApplyPendingState() {
    restoreState(m_pendingState, kLayoutVersion);
    if (m_pendingStateSize.isEmpty() || size() == m_pendingStateSize) {
        m_pendingState.clear();
    }
}

bool CMainFrame::event(QEvent* event) {
    // The base class goes first, so a new tab bar is in place before the update for it is queued.
    const bool handled = QMainWindow::event(event);
    // Docking makes its tab bars itself, without the panels' pictures; a
    // new tab bar or a rearrangement may have added tabs.
    switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::ChildAdded:
        case QEvent::Show:
        case QEvent::StyleChange:
            QueuePanelTabsUpdate();
            break;
        default:
            break;
    }
    return handled;
}

// A single rearrangement can send many events. The flag lets only the first of them queue an
// update, which then sees the final arrangement.
void CMainFrame::QueuePanelTabsUpdate() {
    if (!m_panelTabsQueued) {
        m_panelTabsQueued = true;
        QMetaObject::invokeMethod(this, &CMainFrame::UpdatePanelTabs, Qt::QueuedConnection);
    }
}

void CMainFrame::UpdatePanelTabs() {
    // Reset before the work, so that a change arriving during the update can queue another one.
    // The update touches styles and icons only where they differ, so it does not keep setting
    // itself off.
    m_panelTabsQueued = false;
    const QList<QDockWidget*> panels =
        findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QTabBar* tabs : findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A new look of the program brings a new application style.
        const QString lookStyle = QApplication::style()->name();
        // The wrapper was made over the style in use at that time. When the names differ, the user
        // has changed the look and a new wrapper is needed.
        if (m_panelTabStyle == nullptr ||
            m_panelTabStyle->baseStyle()->name().compare(lookStyle, Qt::CaseInsensitive) != 0) {
            // Holds the old style until the end of this block: the tab bars still use it, and a
            // widget does not own its style, so it may go only after each bar has received the new
            // one.
            std::unique_ptr<QProxyStyle> old(m_panelTabStyle);
            m_panelTabStyle = new PanelTabStyle;
            m_panelTabStyle->setParent(this);
            for (QTabBar* other : findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
                other->setStyle(m_panelTabStyle);
            }
        }
        // Setting a style causes a StyleChange event and a new layout, so it is done only for a
        // bar that lacks it.
        if (tabs->style() != m_panelTabStyle) {
            tabs->setStyle(m_panelTabStyle);
        }
        if (m_panelTabTips == nullptr) {
            m_panelTabTips = new PanelTabTips(this);
        }
        // Installed again it stays one filter.
        tabs->installEventFilter(m_panelTabTips);
        // Finds the panel behind each tab and gives the tab that panel's icon and title. A tab
        // that matches no panel is left as docking made it.
        for (int i = 0; i < tabs->count(); ++i) {
            // Docking keeps the panel's address as the tab's data; the title
            // serves should it not.
            const quintptr data = tabs->tabData(i).value<quintptr>();
            const QString title = tabs->tabText(i);
            const auto panel = std::find_if(panels.begin(), panels.end(), [&](QDockWidget* p) {
                return data != 0 ? reinterpret_cast<quintptr>(p) == data
                                 : !title.isEmpty() && p->windowTitle() == title;
            });
            if (panel == panels.end()) {
                continue;
            }
            // Set only when it changed: a new icon lays the tabs out again.
            if (tabs->tabIcon(i).cacheKey() != (*panel)->windowIcon().cacheKey()) {
                tabs->setTabIcon(i, (*panel)->windowIcon());
            }
            tabs->setTabToolTip(i, (*panel)->windowTitle());
        }
    }
}

// First chance to apply the saved state at a real size. Where the window already has its saved
// size this settles it, otherwise a resize is awaited for a limited time.
void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_pendingState.isEmpty()) {
        return;
    }
    ApplyPendingState();
    if (!m_pendingState.isEmpty()) {
        // The size never came (another screen): the layout stays as shown.
        QTimer::singleShot(kFinalSizeWaitMs, this, [this] { m_pendingState.clear(); });
    }
}

// Second chance: applies the state only at exactly the saved size. Other sizes on the way there
// are passed over, and once nothing is pending a resize by the user leaves the panels alone.
void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!m_pendingState.isEmpty() && isVisible() && size() == m_pendingStateSize) {
        ApplyPendingState();
    }
}

// Shows or hides a panel and returns 0 only when the panel does not exist. When showing, it also
// takes the focus, and a panel that would appear too small or off the screens is moved to where it
// can be seen.
int CMainFrame::ShowPanel(QDockWidget* panel, bool show) {
    if (panel == nullptr) {
        return 0;
    }
    panel->setVisible(show);
    if (show) {
        // In a tab group the panel comes to the front.
        panel->raise();
        panel->setFocus();
        // Sizes of a window never shown say nothing about the screen.
        if (isVisible() && !IsBarOnScreen(*panel)) {
            MoveBarToNearestMonitor(*panel);
        }
    }
    return 1;
}

// This and the following methods differ only in the panel. Before CreatePanels has run they pass
// null and return 0.
int CMainFrame::ShowDrawingBar(bool show) {
    return ShowPanel(m_drawingBar, show);
}

int CMainFrame::ShowLayerBar(bool show) {
    return ShowPanel(m_layerBar, show);
}

int CMainFrame::ShowCommandBar(bool show) {
    return ShowPanel(m_commandBar, show);
}

int CMainFrame::ShowPropertyBar(bool show) {
    return ShowPanel(m_propertyBar, show);
}

int CMainFrame::ShowComponentBar(bool show) {
    return ShowPanel(m_componentBar, show);
}

int CMainFrame::ShowSkyViewBar(bool show) {
    return ShowPanel(m_skyViewBar, show);
}

bool CMainFrame::IsComponentBarVisible() const {
    return m_componentBar != nullptr && m_componentBar->isVisible();
}

// Returns 1 for OK and 0 for cancel, unlike the Run methods that return dialog codes. The sets go
// in one at a time under their keys and come back as a whole, so sets the user removed disappear
// from the map as well.
int CMainFrame::RunAttributeDialog(int mode, Draw2dDocument* document,
                                   std::map<std::int32_t, FeatureAttribute>& sets, int& prompt) {
    CAttributeDialog dialog(mode, document, this);
    for (const auto& [key, set] : sets) {
        dialog.SetAttribute(set, key);
    }
    dialog.m_prompt = prompt;
    if (dialog.exec() != QDialog::Accepted) {
        return 0;
    }
    sets = dialog.GetAttributes();
    prompt = dialog.m_prompt;
    return 1;
}

// Marks a component definition in its panel. The document is switched first when the panel shows
// another, because the definition can be found only in the document being shown.
int CMainFrame::SelectComponentInBar(Draw2dDocument* document, RecordId defineId) {
    if (m_componentBar == nullptr) {
        return 0;
    }
    // The panel shows the document, chosen or as the active one, in front
    // of the panels it shares a place with.
    if (m_componentBar->GetShownDocument() != document) {
        m_componentBar->SelectDocument(document);
    }
    m_componentBar->show();
    // Shown and raised but not given the focus, so the command that asks for this keeps receiving
    // the keys.
    m_componentBar->raise();
    return m_componentBar->SelectComponent(defineId);
}

void CMainFrame::ClearPropertyBar(int kind) {
    if (m_propertyBar != nullptr) {
        m_propertyBar->ClearProperties(kind);
    }
}

void CMainFrame::SetPropertyBarProperty(const QK2Command::FeaturePropertyBase* property, int append,
                                        bool show) {
    if (m_propertyBar == nullptr) {
        return;
    }
    // A zero append replaces the bar's content; another value adds to it. The bar is brought to
    // the front only afterwards, and only on request.
    m_propertyBar->SetFeatureProperty(property, append);
    if (show) {
        ShowPropertyBar(true);
    }
}

void CMainFrame::SetPropertyBarProperties(
    const std::vector<const QK2Command::FeaturePropertyBase*>& list, int append, bool show) {
    if (m_propertyBar == nullptr || list.empty()) {
        // An empty list leaves the bar as it is; clearing it is the task of ClearPropertyBar.
        return;
    }
    CPropertyBar::PropertyList clones;
    for (const QK2Command::FeaturePropertyBase* property : list) {
        if (property != nullptr) {
            // The caller keeps its objects, so the bar gets clones. Null entries are skipped,
            // which can make the new list shorter than the one passed in.
            clones.push_back(property->Clone());
        }
    }
    m_propertyBar->SetFeatureProperties(clones, append != 0, false);
    if (show) {
        ShowPropertyBar(true);
    }
}

// Tells whether the user can see and grab the panel. The size is tested for docked and floating
// panels alike; beyond that a docked panel counts as visible, because it lies inside the window.
bool CMainFrame::IsBarOnScreen(const QDockWidget& panel) const {
    if (panel.width() < kMinVisibleBarSize || panel.height() < kMinVisibleBarSize) {
        return false;
    }
    if (!panel.isFloating()) {
        return true;
    }
    const QRect frame = panel.frameGeometry();
    // The frame's centre decides: a panel with its middle on a screen has enough showing to be
    // dragged, while one with only a corner there counts as lost.
    const QPoint centre(frame.right() - frame.width() / 2, frame.bottom() - frame.height() / 2);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(centre)) {
            return true;
        }
    }
    return false;
}

// Puts the panel, floating and at a fixed size, in the middle of the nearest screen. Its old size
// is given up on purpose, since it may have been the reason why the panel could not be seen.
void CMainFrame::MoveBarToNearestMonitor(QDockWidget& panel) {
    const QRect frame = panel.frameGeometry();
    const QPoint centre = frame.center();
    const QScreen* nearest = QGuiApplication::primaryScreen();
    qint64 bestDistance = -1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        // The distance along one axis is 0 while the centre lies within the screen's span. For a
        // screen ending at 1919 and a centre at 2100 it is 181, and with dy 0 the squared distance
        // is 32761.
        const qint64 dx = std::max({area.left() - centre.x(), 0, centre.x() - area.right()});
        const qint64 dy = std::max({area.top() - centre.y(), 0, centre.y() - area.bottom()});
        const qint64 distance = dx * dx + dy * dy;
        // The strict comparison keeps the first screen on a tie; -1 marks that none has been
        // measured yet.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            nearest = screen;
        }
    }
    if (nearest == nullptr) {
        return;
    }
    const QRect area = nearest->geometry();
    // On a screen of 1920 by 1080 at the origin this gives left 800 and top 420 for the panel of
    // 320 by 240.
    const int left = area.left() + area.width() / 2 - kRescuedBarWidth / 2;
    const int top = area.top() + area.height() / 2 - kRescuedBarHeight / 2;
    if (!panel.isFloating()) {
        panel.show();
        // Made floating before it is resized and moved, since a docked panel gets its size and
        // place from the window's layout.
        panel.setFloating(true);
    }
    // move() places the floating window with its frame, as the user sees it.
    panel.resize(kRescuedBarWidth, kRescuedBarHeight);
    panel.move(left, top);
}

void CMainFrame::AddChildFrame(QMdiSubWindow* frame) {
    // The tab carries the title and the close button. Without a frame the
    // window has no system menu either, whose Close would take Ctrl+F4 and
    // Ctrl+W from the main window's own close key.
    m_mdiArea->addSubWindow(frame, Qt::FramelessWindowHint);
    // Title changes, activation and closing all end in UpdateFrameTitle, which looks up the active
    // window itself, so it does not matter which window sent the signal.
    connect(frame, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateFrameTitle);
    // Once the window has gone the area names the next one, or none.
    connect(frame, &QObject::destroyed, this, &CMainFrame::UpdateFrameTitle, Qt::QueuedConnection);
    // Its title shows as soon as it is shown and comes to the front.
    connect(frame, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::UpdateFrameTitle);
}

// Puts the active window's title before the program's, for example "Drawing1:2*" followed by a
// dash and the program name. Without a document window, or while its title is still empty, the
// program name stands alone.
void CMainFrame::UpdateFrameTitle() {
    // The active document's title comes first, as in other desktop programs.
    const QString title = LoadResString(kIdsMainFrameTitle);
    const CChildFrame* active = GetActiveChildFrame();
    if (active == nullptr || active->windowTitle().isEmpty()) {
        setWindowTitle(title);
        return;
    }
    setWindowTitle(active->windowTitle() + QStringLiteral(" - ") + title);
}

CMainFrame::~CMainFrame() {
    // A display left open (an operation that threw) must not keep the wait
    // cursor.
    if (m_busyCursor) {
        QGuiApplication::restoreOverrideCursor();
    }
}

// Answers another instance of the program. Code 0 only asks whether the file is open here; code 1
// shows it, opening it if need be, and brings this window forward. Unknown codes, empty paths and
// files that do not exist return 0.
quint32 CMainFrame::OnCopyData(quint32 code, const QString& path) {
    if (code != 0 && code != 1) {
        return 0;
    }
    // The sender names the file as its user typed it; only an existing file
    // has a full form to compare with the documents' paths.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        return 0;
    }
    // Made absolute, since the sender's path may be relative and the documents are compared by
    // full path.
    const QString fullPath = info.absoluteFilePath();
    platform::Document* open = nullptr;
    if (auto* app = CQK2App::GetCurrent()) {
        for (const platform::MultiDocTemplate* docTemplate : app->GetDocTemplates()) {
            for (platform::Document* document : docTemplate->GetDocuments()) {
                if (document->IsPathName(fullPath)) {
                    open = document;
                    break;
                }
            }
            // The inner break leaves only the documents of one template, so the outer loop has to
            // be ended separately.
            if (open != nullptr) {
                break;
            }
        }
    }
    if (code == 0) {
        return open != nullptr ? 1 : 0;
    }
    // While a long operation runs even showing an open drawing waits: it
    // would switch the document under the operation.
    if (open != nullptr && !IsLongOperationRunning()) {
        const QList<QWidget*> frames = open->GetFrames();
        if (!frames.isEmpty()) {
            // A document shown in several windows is brought forward by its first one.
            platform::MultiDocTemplate::ActivateFrame(*frames.first());
        }
    } else {
        QueueOpen({fullPath});
    }
    // The sender cannot raise another program's window; the receiver does.
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
    // Reported before a queued file is opened, so 1 means that the request was accepted, not that
    // the opening succeeded.
    return 1;
}

// Opens the queued files one after another. Opening can run the event loop, and a further call may
// arrive meanwhile; the flag turns that call away, and the loop already running picks up the paths
// it added.
void CMainFrame::OnOpenQueuedPaths() {
    // A long operation keeps the queue until it ends; an open under way (its
    // import or its message) opens what came meanwhile after itself.
    if (m_openingQueuedPaths) {
        return;
    }
    auto* app = CQK2App::GetCurrent();
    m_openingQueuedPaths = true;
    // Both conditions are tested before each file, because opening one can add paths or start a
    // long operation. In the latter case the remaining paths stay in the queue.
    while (!m_queuedPaths.isEmpty() && !IsLongOperationRunning()) {
        // Taken out before it is opened, so a file that fails is not tried again in the next
        // round.
        const QString path = m_queuedPaths.takeFirst();
        if (app != nullptr) {
            app->OpenDocumentFile(path);
        }
    }
    m_openingQueuedPaths = false;
}

void CMainFrame::SetVisualStyle(int style) {
    CQK2App::SelectVisualManager(style);
}

// Finds the document window to act on in three steps: the active one, the current one, and the one
// used last. Null therefore means that there is no document window, not merely that the program is
// in the background.
CChildFrame* CMainFrame::GetActiveChildFrame() const {
    auto* child = qobject_cast<CChildFrame*>(m_mdiArea->activeSubWindow());
    if (child == nullptr) {
        // Before the main window is active the MDI area names no active window.
        child = qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
    }
    if (child == nullptr) {
        // A window that was never activated (no window manager gave the
        // program the focus yet) still has its documents: the one used last.
        const QList<QMdiSubWindow*> frames =
            m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        // In activation order the last entry is the most recent.
        child = frames.isEmpty() ? nullptr : qobject_cast<CChildFrame*>(frames.last());
    }
    return child;
}

CQK2TabView* CMainFrame::GetActiveTabView() const {
    const CChildFrame* child = GetActiveChildFrame();
    return child != nullptr ? child->GetTabView() : nullptr;
}

CQK2View* CMainFrame::FindActiveDrawingView() const {
    const CQK2TabView* tabView = GetActiveTabView();
    // Null both without a document window and when the tab in front is not a drawing, such as a
    // table.
    return tabView != nullptr ? tabView->GetActiveDrawingView() : nullptr;
}

void CMainFrame::InvalidateSkyView() {
    // Calls can come while the window is still being built, before the overview panel exists, and
    // are ignored then.
    if (m_skyViewBar != nullptr) {
        m_skyViewBar->InvalidateView();
    }
}

void CMainFrame::UpdateSkyView(int features, int moved) {
    if (m_skyViewBar != nullptr) {
        // Both values go to the panel as they are; the panel decides how much of its picture they
        // affect.
        m_skyViewBar->UpdateView(features, moved);
    }
}
