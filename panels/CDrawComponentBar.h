#pragma once

#include "core/vivoru/model/ViVoruTypes.h"
#include "panels/CPanelToolBar.h"
#include "platform/CommandTarget.h"

#include <QDockWidget>

#include <functional>

class CMainFrame;
class CommandManager;
class CDrawComponentCommandListCtrl;
class Draw2dDocument;
class NotifyInfoBase;
class QComboBox;

// The component panel's toolbar: register, edit, duplicate, delete,
// attributes, and the two views.
class CDrawComponentToolBar : public CPanelToolBar {
    Q_OBJECT

public:
    static constexpr int kControlId = 1042;

    explicit CDrawComponentToolBar(QWidget* parent = nullptr);
    ~CDrawComponentToolBar() override;
};

// The component panel: the component definitions of one open document (the
// active one, or one chosen in the combo) as thumbnails, with the commands
// that place, edit, duplicate, rename and delete them. The combo's choice is
// also where the placement command takes its components from.
class CDrawComponentBar : public QDockWidget, public platform::CommandTarget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59428;
    enum CommandId : platform::CommandId {
        kIdRegister = 33613,
        kIdDelete = 34429,
        kIdRename = 34430,
        kIdLargeIcons = 34431,
        kIdList = 34432,
        kIdAttributes = 34433,
        kIdInsert = 34434,
        kIdEdit = 34435,
        kIdDuplicate = 34436,
    };

    explicit CDrawComponentBar(QWidget* parent = nullptr);
    ~CDrawComponentBar() override;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    void SetCommandManager(CommandManager* manager) { m_commandManager = manager; }
    CommandManager* GetCommandManager() const { return m_commandManager; }

    // The documents' own entries of the combo; 0 when absent (remove).
    int AddDocument(const QString& title, Draw2dDocument* document);
    int RemoveDocument(Draw2dDocument* document);
    int SetDocumentTitle(const QString& title, Draw2dDocument* document);
    // Chooses the document's entry; 0 when absent.
    int SelectDocument(Draw2dDocument* document);
    // The chosen document; null for the active-document entry.
    Draw2dDocument* GetSelectedDocument() const;
    Draw2dDocument* GetShownDocument() const { return m_shownDocument; }
    int SelectComponent(RecordId defineId);
    int RefreshThumbnails();
    // A change record of any document.
    void OnDocumentNotify(NotifyInfoBase* info);

    CDrawComponentCommandListCtrl* GetList() const { return m_list; }
    CDrawComponentToolBar* GetToolBar() const { return m_toolBar; }
    QComboBox* GetDocumentCombo() const { return m_combo; }

    // Opens a definition in its component-editor tab.
    using ComponentEditorOpener = std::function<bool(Draw2dDocument& document, RecordId defineId)>;
    void SetComponentEditorOpener(ComponentEditorOpener opener) {
        m_editorOpener = std::move(opener);
    }

    // platform::CommandTarget
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

private:
    void OnDocumentChosen();
    void ShowDocument(Draw2dDocument* document);
    // The editing commands act only on the document the commands work in.
    bool CanEditShownDocument() const;
    void DeleteSelectedComponent();
    void EditSelectedAttributes();
    void DuplicateSelectedComponent();
    void InsertSelectedComponent();
    void ShowListMenu(const QPoint& globalPos);
    int FindDocumentEntry(const Draw2dDocument* document) const;

    CMainFrame* m_mainFrame = nullptr;
    CommandManager* m_commandManager = nullptr;
    CDrawComponentToolBar* m_toolBar = nullptr;
    CDrawComponentCommandListCtrl* m_list = nullptr;
    QComboBox* m_combo = nullptr;
    Draw2dDocument* m_shownDocument = nullptr;
    ComponentEditorOpener m_editorOpener;
};
