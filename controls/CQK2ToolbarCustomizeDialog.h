#pragma once

#include "platform/ToolBarCustomizeMode.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QToolBar;
class ToolbarCustomizeHost;

// The customise sheet of the toolbars and keys, in three pages:
// - toolbars: every toolbar, checked when shown; new user toolbars, reset;
// - commands: for the toolbar chosen, add, remove and order its buttons and
//   give a button a user picture;
// - keyboard: the keys of each command, assigned and removed.
// Every change goes to the window at once. While the sheet shows, the
// toolbars are in customise mode.
class CQK2ToolbarCustomizeDialog : public QDialog {
    Q_OBJECT

public:
    enum Page { kToolBarsPage, kCommandsPage, kKeyboardPage };
    // The help topics of the pages, in page order.
    static constexpr unsigned kFirstHelpId = 480;

    CQK2ToolbarCustomizeDialog(ToolbarCustomizeHost* host, QWidget* parent);
    ~CQK2ToolbarCustomizeDialog() override;

    QTabWidget* GetPages() const { return m_pages; }
    // The help topic of the page in front; 0 for none.
    unsigned GetHelpId() const;
    void ShowHelp();

    // ---- toolbars page
    QListWidget* GetToolBarPageList() const { return m_toolBarPage; }
    void NewToolBar();
    void ResetToolBar();

    // ---- commands page
    QComboBox* GetToolBarList() const { return m_toolBars; }
    QListWidget* GetButtonList() const { return m_buttons; }
    QListWidget* GetCommandList() const { return m_commands; }
    // The picture of the chosen button: its command's own first, then the
    // user toolbar images.
    QComboBox* GetPictureList() const { return m_pictures; }
    QToolBar* GetCurrentToolBar() const;
    void AddCommand();
    void RemoveButton();
    void MoveButton(int step);
    void AddSeparator();
    // The chosen button shows the picture of that row of the picture list.
    void SetButtonPicture(int row);

    // ---- keyboard page
    QListWidget* GetKeyCommandList() const { return m_keyCommands; }
    QListWidget* GetKeyList() const { return m_keys; }
    QKeySequenceEdit* GetNewKeyEdit() const { return m_newKey; }
    QLabel* GetKeyUserLabel() const { return m_keyUser; }
    // The key typed goes to the chosen command, taken from any other.
    void AssignKey();
    void RemoveKey();
    void ResetKeys();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* MakeToolBarsPage();
    QWidget* MakeCommandsPage();
    QWidget* MakeKeyboardPage();
    QListWidgetItem* MakeCommandItem(unsigned id) const;
    void FillToolBars(const QToolBar* current);
    void FillButtons(int row);
    void Apply(const std::vector<unsigned>& ids, int row);
    // Puts a button (0 a separator) behind the chosen one.
    void InsertButton(unsigned id);
    void FillPictures();
    unsigned GetKeyCommand() const;
    void FillKeys();
    void ShowKeyUser();

    ToolbarCustomizeHost* m_host;
    QTabWidget* m_pages;
    QListWidget* m_toolBarPage = nullptr;
    QComboBox* m_toolBars = nullptr;
    QListWidget* m_buttons = nullptr;
    QListWidget* m_commands = nullptr;
    QComboBox* m_pictures = nullptr;
    QListWidget* m_keyCommands = nullptr;
    QListWidget* m_keys = nullptr;
    QKeySequenceEdit* m_newKey = nullptr;
    QLabel* m_keyUser = nullptr;
    std::optional<platform::ToolBarCustomizeMode::Scope> m_customizing;
};
