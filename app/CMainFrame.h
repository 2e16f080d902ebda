#pragma once

#include "app/AcceleratorEntry.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "controls/ToolbarCustomizeHost.h"
#include "platform/CommandTarget.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QToolBar>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <vector>

class CChildFrame;
class CCommandBar;
class CommandManager;
class CQK2ToolbarComboBoxButton;
class CQK2ToolbarMenuButton;
class CDrawComponentBar;
class CDrawingBar;
class CLayerBar;
class CPropertyBar;
class CQK2TabView;
class CQK2View;
class CSkyViewBar;
class NotifyInfoBase;
class QAbstractButton;
class CQK2PreviewView;
class QDockWidget;
class QLabel;
class QProgressBar;
class QProxyStyle;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class NotifyProgressInfo;
namespace platform {
class CommandRouter;
class Document;
}  // namespace platform
namespace QK2Command {
class FeaturePropertyBase;
}  // namespace QK2Command

// The program's main window: the document windows in tabs, the menus,
// toolbars, status bar and docking panels, and the receiving side of a
// second start's hand-over.
class CMainFrame : public QMainWindow,
                   public platform::CommandTarget,
                   public QK2Command::CommandNotifyTarget,
                   public ToolbarCustomizeHost {
    Q_OBJECT

public:
    // The private message that opens the handed-over paths, kept by number.
    static constexpr unsigned kOpenQueuedPathsMessage = 0x0411;

    // Control ids of the bars; the panels' ids are their classes' kControlId.
    static constexpr int kMenuBarId = 59398;
    static constexpr int kMainToolBarId = 59392;
    static constexpr int kShapeToolBarId = 59473;
    static constexpr int kEditToolBarId = 59474;
    static constexpr int kSettingToolBarId = 59475;
    static constexpr int kViewToolBarId = 59476;
    static constexpr int kStatusBarId = 59393;
    // Status bar panes: coordinates relative to the user origin, the selection.
    static constexpr int kUserOriginPaneId = 168;
    static constexpr int kSelectionPaneId = 169;

    static constexpr platform::CommandId kIdAppExit = 57665;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The window's first place on a work area: the area less a twenty-fifth
    // of its width on each side and of its height at top and bottom.
    static QRect ComputeInitialGeometry(const QRect& workArea);

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    // The print preview takes the frame's place with its toolbar alone, the
    // bars and the status bar hidden; null gives the frame back.
    void SetPreviewMode(CQK2PreviewView* preview);
    CQK2PreviewView* GetPreview() const { return m_preview; }
    // Places a document's window as a tab of the main window.
    void AddChildFrame(QMdiSubWindow* frame);

    // The tab view of the active document window; null when none.
    CQK2TabView* GetActiveTabView() const;
    // The drawing view of the active document window's active tab; null when
    // that tab shows no drawing (the layer table) or no window is open.
    CQK2View* FindActiveDrawingView() const;
    // A change record of a document, for the panels and toolbar pickers.
    void NotifyDocumentChanged(NotifyInfoBase* info);
    // Shows an information text in the status bar for a while (ms; 0 = until replaced).
    void SetStatusInformation(const QString& text, int milliseconds);
    int ShowStatusInformation(const QString& text, int milliseconds) override;
    // The panes of the status bar; text set by their owners.
    QLabel* GetUserOriginPane() const { return m_userOriginPane; }
    QLabel* GetSelectionPane() const { return m_selectionPane; }

    // A second start asks: code 0 "is this path open here?", code 1 "open or
    // show this path". Non-zero answers yes or done. Opening is deferred to
    // the event loop, because the sender waits for the answer.
    quint32 OnCopyData(quint32 code, const QString& path);
    // Opens the queued paths, oldest first; while a long operation runs
    // they wait for its end.
    void OnOpenQueuedPaths();
    // Files to open once the current event is handled (drops, hand-overs).
    void QueueOpen(const QStringList& paths);
    const QStringList& GetQueuedPaths() const { return m_queuedPaths; }

    // Switches the look after the option changed.
    void SetVisualStyle(int style);

    // The router of the menus and toolbars, and the first of its actions
    // carrying id (null when none does).
    platform::CommandRouter* GetCommandRouter() const { return m_router; }
    QAction* GetCommandAction(platform::CommandId id) const;
    QToolBar* GetMainToolBar() const { return m_mainToolBar; }
    QToolBar* GetShapeToolBar() const { return m_shapeToolBar; }
    QToolBar* GetEditToolBar() const { return m_editToolBar; }
    QToolBar* GetViewToolBar() const { return m_viewToolBar; }
    QToolBar* GetSettingToolBar() const { return m_settingToolBar; }

    // The program's picture of a command (":/icons/<id>.svg"); null when it has none.
    static QIcon GetCommandIcon(platform::CommandId id);

    // The command a tool group's button shows: the last one of the group
    // started in this run, at first the group's default; -1 for no group.
    void SetToolGroupCommand(unsigned group, unsigned command);
    int GetToolGroupCommand(unsigned group) const;

    CCommandBar* GetCommandBar() const { return m_commandBar; }
    CommandManager* GetCommandManager() const;
    CPropertyBar* GetPropertyBar() const { return m_propertyBar; }
    CDrawingBar* GetDrawingBar() const { return m_drawingBar; }
    CLayerBar* GetLayerBar() const { return m_layerBar; }
    CDrawComponentBar* GetComponentBar() const { return m_componentBar; }
    CSkyViewBar* GetSkyViewBar() const { return m_skyViewBar; }

    // Show or hide a panel, focus it and bring it back onto a screen when it
    // lies off every one; 1, or 0 when the panel does not exist.
    int ShowDrawingBar(bool show);
    int ShowLayerBar(bool show);
    int ShowCommandBar(bool show) override;
    // What the command manager tells the frame.
    void SetMessageString(unsigned stringId) override;
    void OnDocumentSwitched(UpdatedDocumentInfo& info) override;
    void InvalidateSkyView() override;
    // The overview redraws (a drawing view changed size or the display
    // options changed).
    void UpdateSkyView(int features, int moved);
    int ShowLayerTable() override;
    int ShowFeatureProperties(const std::vector<FeatureLayout>& features, bool show) override;
    bool HasPropertyBar() const override { return m_propertyBar != nullptr; }
    int ShowDrawingTable() override;
    int ActivateDrawingTab(DrawingFeatureBase* drawing) override;
    // The active tab view's, while it shows document.
    int GetActiveViewType(const Draw2dDocument* document) const override;
    DrawingFeatureBase* GetActiveViewDrawing(const Draw2dDocument* document) const override;
    // Selects the drawing in the drawing panel and shows its properties.
    int ShowNewDrawing(Draw2dDocument* document, DrawingFeatureBase* drawing) override;
    int ShowNewPartLayout(Draw2dDocument* document, DrawingFeatureBase* drawing,
                          const PartDrawingLayout* layout) override;
    bool IsViewHostAtScreenPoint(const Draw2dViewHost* host, const QPoint& screen) const override;
    // A command id routed once the current input has been handled.
    int PostCommand(unsigned commandId) override;
    // The selection filter sheet (CFeatureSelectionPropertySheet) over the
    // frame.
    int RunSelectionFilterSheet(const QString& title, Draw2dDocument* document,
                                SelectionFilter& filter) override;
    // The filter command's sheet, with its on/off switch.
    int RunSelectionFilterEditSheet(Draw2dDocument* document, SelectionFilter& filter) override;
    // The options dialog (COptionsTreeDialog) on the application's options.
    int RunOptionsDialog(int startPage) override;
    int RunAddInManagerDialog() override;
    int GetPropertyBarShownKind() const override;
    int ClearFeatureProperties() override;
    // The property bar follows the selection: one adapter per feature.
    int RemoveFeatureProperties(const std::vector<RecordId>& ids) override;
    int SetFeatureProperties(const std::vector<FeatureLayout>& features, bool append) override;
    // The program's file dialog (CQK2FileDialog) over the frame.
    int RunOpenFileDialog(std::uint32_t filterBits, const QString& title, QString& path) override;
    // The image colour dialog (CImageColorSettingDialog), mixed values allowed.
    int RunImageColorSettingDialog(ImageSetting& setting, const QImage& picture) override;
    int RunOleObjectSettingDialog(OleObjectSetting& setting, const Draw2dDocument* document,
                                  RecordId layerId) override;
    // The text edit dialog (CTextEditDialog) over the frame.
    int RunTextEditDialog(QString& text, QK2Command::ParameterHistory* history,
                          bool allowEmpty) override;
    // The tolerance edit dialog (CToleranceEditDialog) over the frame.
    int RunToleranceEditDialog(QString& text, Draw2dDocument* document,
                               const DimensionSetting* option) override;
    // The measure result dialog (CMeasureResultDialog) over the frame.
    int RunMeasureResultDialog(const QK2Command::MeasureResult& result) override;
    int RunColorSettingDialog(ColorFeatureTable& table) override;
    int RunHatchPatternTableDialog(Draw2dDocument* document, RecordId initialPatternId,
                                   unsigned& commandToPost) override;
    int RunShapeHatchPatternDialog(Draw2dDocument* document, ShapeHatchPattern& pattern,
                                   const QStringList& otherNames) override;
    int RunFeatureSettingDialog(Draw2dDocument* document,
                                QK2Command::FeatureSettingEdit& edit) override;
    int GetLastSettingPageKind() const override;
    int RunLineTypeSettingDialog(LineTypeFeatureTable& table, const Draw2dDocument* document,
                                 int& pitchMode, double& standardLineWidth) override;
    int RunLineWidthSettingDialog(LineWidthFeatureTable& table) override;
    int RunDrawSettingDialog(DrawSettingValues& values) override;
    int RunGridSettingDialog(GridSetting& setting, const QString& drawingName,
                             const ColorFeatureTable* table) override;
    // The clipboard: the tabs of the active tab view while it shows
    // document; the copy's document handed to the server item of the
    // program's document that holds source; Paste Special
    // (CQK2OlePasteSpecialDialog) over the frame.
    bool GetViewTabs(const Draw2dDocument* document, std::vector<ViewTab>& tabs,
                     int& active) const override;
    int SetClipboardDocument(Draw2dDocument* source,
                             std::unique_ptr<QK2Command::ClipboardDocument> document,
                             const TqGePnt2d& basePoint) override;
    int RunPasteSpecialDialog(const std::vector<PasteFormat>& formats, int& chosen) override;
    // The context menus of the drawing view, built from their descriptions
    // with this window's command routing.
    unsigned ShowPopupMenu(const platform::MenuDescription& menu, Draw2dViewHost* window,
                           const QPoint& screen, int alignItem) override;

    // The progress display of a long operation in the status bar: a cancel
    // button (167) when asked, a bar (166, kind 0, when the bar has room for
    // it) or an endless animation (171, kinds 1 and 2), and a text (170);
    // the wait cursor while it runs. The user asks to cancel with the button
    // or Esc; begin and end clear the request.
    static constexpr int kCancelPaneId = 167;
    static constexpr int kProgressBarPaneId = 166;
    static constexpr int kProgressTextPaneId = 170;
    int ShowProgress(bool begin, int kind, bool cancelPane, int low, int high, bool infinite,
                     bool busyCursor) override;
    int SetProgressText(const QString& text) override;
    int SetProgressRange(int low, int high) override;
    int SetProgressPos(int position) override;
    int GetProgressPos() const override;
    // Runs the events that came meanwhile: timers and paints; of the keys
    // Esc only, as a cancel request; the pointer only on the cancel button.
    int PumpProgressMessages() override;
    int IsProgressCancelled() const override { return m_cancelRequested; }
    // NotifyProgressCallback with this frame.
    NotifyProgressFunction GetNotifyProgressFunction(void*& userData) override {
        userData = this;
        return &CMainFrame::NotifyProgressCallback;
    }
    bool IsProgressShown() const { return m_progressShown; }
    QAbstractButton* GetProgressCancelPane() const { return m_progressCancel; }
    QProgressBar* GetProgressBar() const { return m_progressBar; }
    QLabel* GetProgressTextPane() const { return m_progressText; }
    int ShowPropertyBar(bool show) override;
    // The property-edit commands' view of the property bar.
    bool GetPropertyBarSelection(QString& label, std::uint16_t& id) const override;
    int SetPropertyBarValue(const QK2Command::ParameterItemBase& item) override;
    int ShowComponentBar(bool show) override;
    int ShowSkyViewBar(bool show);
    bool IsComponentBarVisible() const override;
    int SelectComponentInBar(Draw2dDocument* document, RecordId defineId) override;
    int RunAttributeDialog(int mode, Draw2dDocument* document,
                           std::map<std::int32_t, FeatureAttribute>& sets, int& prompt) override;
    // Drops the property bar's rows when they show objects of kind (1 shape
    // features, 2 layer, 3 drawing).
    void ClearPropertyBar(int kind);
    // Hands one adapter to the property bar, which keeps a clone (null
    // empties it); show also brings the bar up. Nothing without a bar.
    void SetPropertyBarProperty(const QK2Command::FeaturePropertyBase* property, int append,
                                bool show);
    // Hands adapters of one kind to the property bar, which keeps clones.
    void SetPropertyBarProperties(const std::vector<const QK2Command::FeaturePropertyBase*>& list,
                                  int append, bool show);

    // The window layout (bars, panels, size) and the keyboard shortcuts in
    // the user settings.
    void SaveLayout() const;
    bool RestoreLayout();

    // The keyboard shortcuts of the window: each key runs its command through
    // the command routing, and menu entries show their command's first key.
    const QList<AcceleratorEntry>& GetAcceleratorTable() const { return m_accelerators; }
    void SetAcceleratorTable(const QList<AcceleratorEntry>& table);
    // The program's own table, from the language library.
    static QList<AcceleratorEntry> GetDefaultAcceleratorTable();

    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

    // ---- toolbars
    // Ids of the drawing list that a popup's placeholder entry (the first id)
    // turns into, one per drawing of the active document.
    static constexpr unsigned kIdDrawingListFirst = 39491;
    static constexpr unsigned kIdDrawingListLast = 39510;
    // A command string's tool tip: its second line without a "(&X)"
    // mnemonic; empty when it has no second line.
    static QString ToolTipOfCommandString(const QString& text);
    // The tool tip of a command's button: the tool tip of its string, else
    // its name as the menu or the registry shows it.
    QString GetCommandToolTip(platform::CommandId id) const;
    // The commands of a tool group's drop-down, in the registry's order;
    // empty when the id is no group.
    static std::vector<unsigned> GetToolGroupMembers(unsigned group);
    // The tool group a command belongs to; 0 for none.
    static unsigned GetToolGroupOf(unsigned command);
    // The tool-group buttons of group on every toolbar.
    QList<class CCommandToolbarMenuButton*> FindToolGroupButtons(unsigned group) const;
    // The placeholder of the toolbar list (View > Toolbars).
    static constexpr platform::CommandId kIdToolBarList = 33307;
    // What the frame does to every popup before it shows (menu bar menus,
    // drop-downs, context menus):
    // - the toolbar list placeholder becomes the list of every toolbar, each
    //   entry showing and hiding its toolbar, and the customisation entry;
    //   while the toolbars are customised the list is refused (false) and a
    //   submenu holding it is disabled;
    // - the drawing list placeholder becomes the active document's drawings,
    //   as many as the ids hold, followed by an entry opening the drawing
    //   panel when there are more;
    // - the order page entry (34949) goes, and the update check (34951)
    //   wherever the check cannot run (see IsUpdateCheckOffered).
    bool OnShowPopupMenu(QMenu* menu);
    // The update check runs only for the Japanese interface and only while
    // the machine-wide DisableUpdater is not set.
    static bool IsUpdateCheckOffered();
    // The tool tip of a toolbar button: the command's tip; the selection
    // button (34126) adds the selection shape in use.
    QString GetToolbarButtonToolTipText(platform::CommandId id) const;
    // The caption of a torn-off drop-down by its tear-off id; empty for the
    // window's default.
    static QString GetTearOffCaption(unsigned tearOffId);
    // The tear-off id of a tool group's drop-down; 0 for no group.
    static unsigned GetToolGroupTearOffId(unsigned group);

    // The setting pickers (colour, line type, line width) and the angular
    // snap combo on every toolbar: the first follow the document change
    // records they show, the snap combo the program's step.
    void NotifySettingComboButtons(const NotifyInfoBase& info);
    void UpdateAngularSnapButtons();
    // Binds the pickers to the command manager's document.
    void UpdateSettingComboButtons();
    // The combo buttons of class Button on every toolbar.
    template <class Button>
    QList<Button*> FindSettingButtons() const;

    // The pictures the user toolbars' buttons may show, 16 x 16 each, from
    // UserToolbarImages.png in the user's data folder; the program's own
    // pictures are written there when the file is missing. Empty when the
    // file cannot be read.
    static constexpr int kUserToolbarImageSize = 16;
    static QString GetUserToolbarImagesPath();
    void LoadUserToolbarImages();
    const QList<QImage>& GetUserToolbarImages() const override { return m_userToolbarImages; }

    // Customisation: the program's five toolbars, then the user toolbars
    // (control ids 59600 to 59699); their buttons as command ids, 0 a
    // separator.
    static constexpr int kFirstUserToolBarId = 59600;
    static constexpr int kLastUserToolBarId = 59699;
    QList<QToolBar*> GetToolBars() const override;
    std::vector<unsigned> GetToolBarButtonIds(const QToolBar* bar) const override;
    void SetToolBarButtons(QToolBar* bar, const std::vector<unsigned>& ids) override;
    // The user toolbar image a button shows in place of its command's
    // picture: -1 for the command's own. Only plain command buttons take
    // one (not separators, drop-downs or pickers); false when the button
    // or the image does not exist.
    int GetButtonUserImage(const QToolBar* bar, int index) const override;
    bool CanTakeUserImage(const QToolBar* bar, int index) const override;
    bool SetButtonUserImage(QToolBar* bar, int index, int image) override;
    // The commands a toolbar may take.
    static std::vector<unsigned> GetCustomizableCommands();
    // A new, empty user toolbar; null when all its ids are taken.
    QToolBar* CreateUserToolBar() override;
    // The program's buttons again; a user toolbar becomes empty.
    void ResetToolBar(QToolBar* bar) override;
    // The buttons of every toolbar as text, stored with the layout, and
    // back; an unknown toolbar or command is skipped.
    QString SaveToolBarButtons() const;
    void RestoreToolBarButtons(const QString& text);
    // What the customise sheet asks of the window besides the above.
    std::vector<unsigned> GetOfferedCommands() const override;
    QString GetOfferedCommandTip(unsigned id) const override;
    QIcon GetOfferedCommandIcon(unsigned id) const override;
    std::vector<unsigned> GetKeyCommands() const override;
    QList<QKeySequence> GetCommandKeys(unsigned id) const override;
    void SetCommandKeys(unsigned id, const QList<QKeySequence>& keys) override;
    unsigned GetCommandOfKey(const QKeySequence& key) const override;
    void ResetKeys() override;
    void ShowCustomizeHelp(unsigned helpId) override;
    void OnCustomizeSheetClosed() override;

private:
    bool OnToolbarCommand(platform::CommandId id);
    bool OnUpdateToolbarCommand(platform::CommandUI& ui);
    void InitToolGroupCommands();
    void AddToolBarButton(QToolBar* bar, platform::CommandId id);
    QMenu* CreateToolGroupMenu(unsigned group, QWidget* parent);
    // The drop-down menu button of 34126, 34131, 34639, 34649 and 57600;
    // null for any other id.
    CQK2ToolbarMenuButton* CreateToolbarMenuButton(platform::CommandId id, QWidget* parent);
    // The picker of 34646, 34647 or 34648 bound to the command manager's
    // document, or the angular snap combo of 34663; null for any other id.
    CQK2ToolbarComboBoxButton* CreateSettingComboButton(platform::CommandId id, QObject* parent);
    // A snap step chosen or typed in a toolbar combo.
    void OnSnapAngleChosen(double degrees);
    // Makes the menu and its submenus go through OnShowPopupMenu before
    // they show.
    void WatchPopupMenu(QMenu* menu);
    void AddToolBarListPlaceholder(QMenu* menu);
    void FillToolBarList(QMenu* menu);
    void FillDrawingList(QMenu* menu);
    // Icons for the menu entries made before the toolbars.
    void SetMenuIcons();
    // A button's command that nothing handles yet while a document is open:
    // the button stays enabled and says so when pressed.
    bool IsUnbuiltToolbarCommand(platform::CommandId id) const;
    // ---- end toolbars

Q_SIGNALS:
    void DocumentChanged(int kind, int subKind);

protected:
    // The command-bar input commands (37101 to 37202) the main window takes
    // from its keys: some it runs itself, the others go to the bar.
    bool OnInputCommand(platform::CommandId id);
    bool OnUpdateInputCommand(platform::CommandUI& ui);
    // The ids of the running command's context menu (its parameters, their
    // alternative items, the options of its lists), numbered as the command
    // manager numbers them.
    bool OnContextMenuCommand(platform::CommandId id);
    bool OnUpdateContextMenuCommand(platform::CommandUI& ui);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A new arrangement of the panels gets their tabs' pictures.
    bool event(QEvent* event) override;
    // Drawings dropped on the window open as File > Open opens them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The window itself has no context menu: the toolbars are listed in
    // View > Toolbars.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void UpdateFrameTitle();
    // Applies the stored state; done with it once the window has its size.
    void ApplyPendingState();
    CChildFrame* GetActiveChildFrame() const;
    std::vector<platform::CommandTarget*> GetCommandChain();
    void CreateMenus();
    void CreateToolBars();
    void CreateStatusPanes();
    void CreateProgressPanes();
    bool IsProgressBarShown() const;
    void CreatePanels();
    void ArrangeDocking();
    // The tabs of tabbed panels show the panel's picture, and its whole title
    // as a tip where the tab cuts it short.
    void UpdatePanelTabs();
    void QueuePanelTabsUpdate();
    QToolBar* CreateToolBar(int controlId, const char* objectName, unsigned captionId,
                            std::initializer_list<platform::CommandId> buttons);
    QAction* AddMenuCommand(QMenu* menu, platform::CommandId id, unsigned textId);
    // The registered commands of ids by their registry names; 0 adds a separator.
    void AddRegisteredCommands(QMenu* menu, std::span<const unsigned> ids);
    QWidget* FindBar(platform::CommandId id) const;
    // The user's stored table, or the program's when none is stored.
    static QList<AcceleratorEntry> LoadAcceleratorTable();
    void ShowShortcutsInMenus();
    int ShowPanel(QDockWidget* panel, bool show);
    bool IsBarOnScreen(const QDockWidget& panel) const;
    void MoveBarToNearestMonitor(QDockWidget& panel);

    QMdiArea* m_mdiArea = nullptr;
    CQK2PreviewView* m_preview = nullptr;
    // The layout before a preview (what is kept while it shows) and the
    // bars and panels it hid.
    QByteArray m_statePreview;
    std::vector<QPointer<QWidget>> m_hiddenForPreview;
    platform::CommandRouter* m_router = nullptr;
    QToolBar* m_mainToolBar = nullptr;
    QToolBar* m_shapeToolBar = nullptr;
    QToolBar* m_editToolBar = nullptr;
    QToolBar* m_viewToolBar = nullptr;
    QToolBar* m_settingToolBar = nullptr;
    QLabel* m_userOriginPane = nullptr;
    QLabel* m_selectionPane = nullptr;
    QAbstractButton* m_progressCancel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressText = nullptr;
    bool m_progressShown = false;
    bool m_progressCancelPane = false;
    int m_cancelRequested = 0;
    bool m_busyCursor = false;
    CPropertyBar* m_propertyBar = nullptr;
    CDrawingBar* m_drawingBar = nullptr;
    CLayerBar* m_layerBar = nullptr;
    CCommandBar* m_commandBar = nullptr;
    CDrawComponentBar* m_componentBar = nullptr;
    CSkyViewBar* m_skyViewBar = nullptr;
    QStringList m_queuedPaths;
    bool m_openingQueuedPaths = false;
    bool m_panelTabsQueued = false;
    // The style of the panels' tab bars; owned by this window.
    QProxyStyle* m_panelTabStyle = nullptr;
    QObject* m_panelTabTips = nullptr;
    // The stored bars and panels until the window is laid out at the size
    // they were saved at.
    QByteArray m_pendingState;
    QSize m_pendingStateSize;
    std::map<unsigned, unsigned> m_toolGroupCommands;
    QList<AcceleratorEntry> m_accelerators;
    QList<QImage> m_userToolbarImages;
    // One action a command, carrying its keys.
    QList<QAction*> m_shortcutActions;

    // ---- frame commands
public:
    // Whether a key typed with the focus on this control stays the control's
    // own instead of running a shortcut of the window.
    bool KeepsKeysFromShortcuts(const QWidget* focus, const QKeyEvent& key) const;
    // Shift and Ctrl pressed or released while the drawing shows the
    // selection's handles; true when the key was taken.
    bool OnTrackerModifierKey(const QKeyEvent& key);
    // The snap kinds after a snap-kind command (toggle one bit, all, none).
    static quint32 SnapTypeAfterCommand(platform::CommandId id, quint32 current);

private:
    bool OnFrameCommand(platform::CommandId id);
    bool OnUpdateFrameCommand(platform::CommandUI& ui);
    void InstallTypedKeysFilter();
    QToolBar* FindToolBarById(int controlId) const;
    // The document a new window would show: the active window's, when it
    // is a document of its own and not embedded.
    platform::Document* GetNewWindowDocument() const;
    void OpenNewWindow();
    // The first target of the command chain: it disables the commands that
    // do not apply while a component drawing is active.
    platform::CommandTarget* GetComponentDrawingGuard();
    std::unique_ptr<platform::CommandTarget> m_componentDrawingGuard;

protected:
    // The input keys (Enter, Esc, the page and arrow keys) while the window
    // itself has the focus go to the running command.
    void keyPressEvent(QKeyEvent* event) override;
    // ---- end of frame commands

    // ---- status bar
public:
    // Main-area panes: the information icon (recalls the last information)
    // and the prompt of the running command's input; the animation of the
    // progress display of kinds 1 and 2.
    static constexpr int kInformationPaneId = 172;
    static constexpr int kPromptPaneId = 165;
    static constexpr int kAnimationPaneId = 171;
    // The least room the bar of a kind 0 progress display needs.
    static constexpr int kMinimumProgressBarSpace = 20;
    // COLORREF layout (0x00BBGGRR); kDefaultColour takes white text on blue.
    static constexpr std::uint32_t kDefaultColour = 0xFFFFFFFFu;
    static constexpr std::uint32_t kInformationTextColour = 0xFFFFFF;
    static constexpr std::uint32_t kInformationBackColour = 0xFF0000;
    // Shows text in colour for ms milliseconds (0: until replaced, and not
    // kept as the last information); a null text ends the information.
    void SetStatusInformation(const QString& text, int milliseconds, std::uint32_t textColour,
                              std::uint32_t backColour);
    bool IsInformationMode() const { return m_informationMode; }
    bool IsInformationTimerActive() const;
    const QString& GetLastInformation() const { return m_lastInformation; }
    QLabel* GetInformationTextPane() const { return m_informationText; }
    QAbstractButton* GetInformationPane() const { return m_informationPane; }
    QLabel* GetPromptPane() const { return m_promptPane; }
    // The prompt of the input the running command waits for; false when
    // none waits.
    bool GetPromptText(QString& text) const;
    // Refreshes the prompt pane, and the coordinates and selection panes
    // from the active drawing view.
    void UpdatePromptPane();
    void UpdateStatusPanes();
    // The information icon's command: the last information in a box.
    void OnInformationPane();
    // The callback converters and the region search report to, with a
    // main frame as context; 0 asks the caller to stop.
    static std::int32_t NotifyProgressCallback(NotifyProgressInfo* info, void* context);
    // Whether an operation with a progress display runs: closing windows and
    // starting commands wait until it ends.
    bool IsLongOperationRunning() const { return m_progressShown; }
    // The animation pane (171): a kind's icon and the strip's current frame,
    // which moves on every period (ms; 0 while it stands).
    QWidget* GetAnimationPane() const { return m_animationPane; }
    QLabel* GetAnimationIconPane() const { return m_animationIcon; }
    QLabel* GetAnimationFramePane() const { return m_animationFrame; }
    int GetAnimationFrameIndex() const { return m_animationFrameIndex; }
    int GetAnimationFrameCount() const { return static_cast<int>(m_animationFrames.size()); }
    int GetAnimationPeriod() const;
    // The status bar's width less what its shown panes ask for.
    int GetStatusBarFreeSpace() const;

private:
    void EndInformationMode();
    // Puts the main-area panes back: the icon once there is a last
    // information, then the prompt.
    void ShowMainAreaPanes(bool show);
    void StartAnimation(int kind);
    void StopAnimation();
    void ShowNextAnimationFrame();
    QLabel* m_promptPane = nullptr;
    QAbstractButton* m_informationPane = nullptr;
    QLabel* m_informationText = nullptr;
    QWidget* m_informationSeparator = nullptr;
    QTimer* m_informationTimer = nullptr;
    QString m_lastInformation;
    bool m_informationMode = false;
    // The idle message, shown while no command asks for input.
    QString m_idleMessage;
    QWidget* m_animationPane = nullptr;
    QLabel* m_animationIcon = nullptr;
    QLabel* m_animationFrame = nullptr;
    QTimer* m_animationTimer = nullptr;
    std::vector<QPixmap> m_animationFrames;
    int m_animationFrameIndex = 0;
    // ---- end of status bar
};

template <class Button>
inline QList<Button*> CMainFrame::FindSettingButtons() const {
    QList<Button*> found;
    for (const QToolBar* bar : GetToolBars()) {
        for (QAction* action : bar->actions()) {
            if (auto* button = qobject_cast<Button*>(action)) {
                found.append(button);
            }
        }
    }
    return found;
}
