#pragma once

#include "platform/CommandTarget.h"

#include <QDockWidget>
#include <QStringList>

#include <functional>

class CommandManager;
class CSkyViewBarWnd;
class CSkyViewToolBar;
class NotifyInfoBase;

// The overview panel: the zoom toolbar, the overview window and the
// registered-view toolbar. It passes change records to the window, sends
// the zoom buttons to the active drawing view and keeps the active
// document's registered views: eight slots that bring back a drawing, its
// centre and scale with one click.
class CSkyViewBar : public QDockWidget, public platform::CommandTarget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59429;
    static constexpr platform::CommandId kIdZoomIn = 37050;
    static constexpr platform::CommandId kIdZoomOut = 37051;
    static constexpr platform::CommandId kIdZoomAll = 37052;
    static constexpr platform::CommandId kIdZoomPaper = 37053;
    static constexpr platform::CommandId kIdFitOverview = 37054;
    static constexpr platform::CommandId kIdRegisterView = 37055;
    static constexpr platform::CommandId kIdRegisteredViewFirst = 37071;
    static constexpr platform::CommandId kIdRegisteredViewLast = 37080;
    static constexpr platform::CommandId kIdPreviousView = 37081;
    static constexpr platform::CommandId kIdNextView = 37082;
    // The slots offered for registering.
    static constexpr int kRegisterSlotCount = 8;

    explicit CSkyViewBar(QWidget* parent = nullptr);
    ~CSkyViewBar() override;

    // The manager whose document and view the panel works on; not owned.
    void SetCommandManager(CommandManager* manager);
    CommandManager* GetCommandManager() const { return m_manager; }
    // Asks for the slot to store the view in: the slots' names and the one
    // to preselect; the chosen slot, or -1 when the user chose none.
    using SlotChooser = std::function<int(const QStringList& names, int preselect)>;
    void SetSlotChooser(SlotChooser chooser) { m_slotChooser = std::move(chooser); }

    CSkyViewBarWnd* GetWindow() const { return m_window; }
    CSkyViewToolBar* GetZoomToolBar() const { return m_zoomToolBar; }
    CSkyViewToolBar* GetRegisteredViewToolBar() const { return m_viewToolBar; }

    // A change record of the active document.
    void OnDocumentNotify(NotifyInfoBase* info);
    void UpdateView(int features, int moved);
    int SetGraphicsMode(int mode);
    void InitializeView(int graphicsMode);
    // The main view moved or zoomed: the frame and the buttons follow.
    void InvalidateView();

    // The registered views, also reached from the main frame's menus.
    void OnRegisteredView(platform::CommandId id);
    void OnUpdateRegisteredView(platform::CommandUI& ui);
    void OnPreviousNextView(platform::CommandId id);
    void OnUpdatePreviousNextView(platform::CommandUI& ui);
    // The register dialog's entry for each of the eight slots.
    QStringList GetSlotNames() const;

    // platform::CommandTarget
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

private:
    void OnRegisterView();
    void PostViewCommand(platform::CommandId id);
    void UpdateButtons();

    CommandManager* m_manager = nullptr;
    CSkyViewBarWnd* m_window = nullptr;
    CSkyViewToolBar* m_zoomToolBar = nullptr;
    CSkyViewToolBar* m_viewToolBar = nullptr;
    SlotChooser m_slotChooser;
    // The drawing the window shows, to notice when it goes away.
    long long m_shownDrawingId = -1;
};
