#pragma once

#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

class QToolBar;

// What the toolbar customise sheet needs of the window whose toolbars and
// keys it edits. Buttons are command ids, 0 a separator.
class ToolbarCustomizeHost {
public:
    virtual ~ToolbarCustomizeHost() = default;

    // ---- toolbars
    virtual QList<QToolBar*> GetToolBars() const = 0;
    virtual std::vector<unsigned> GetToolBarButtonIds(const QToolBar* bar) const = 0;
    virtual void SetToolBarButtons(QToolBar* bar, const std::vector<unsigned>& ids) = 0;
    // A new, empty user toolbar; null when no more can be made.
    virtual QToolBar* CreateUserToolBar() = 0;
    virtual void ResetToolBar(QToolBar* bar) = 0;
    // The user picture a button shows in place of its command's (-1 none).
    virtual int GetButtonUserImage(const QToolBar* bar, int index) const = 0;
    virtual bool CanTakeUserImage(const QToolBar* bar, int index) const = 0;
    virtual bool SetButtonUserImage(QToolBar* bar, int index, int image) = 0;
    virtual const QList<QImage>& GetUserToolbarImages() const = 0;

    // ---- commands
    // The commands a toolbar may take, in the order they are offered.
    virtual std::vector<unsigned> GetOfferedCommands() const = 0;
    virtual QString GetOfferedCommandTip(unsigned id) const = 0;
    virtual QIcon GetOfferedCommandIcon(unsigned id) const = 0;

    // ---- keyboard
    // The commands that may take keys, in the order they are offered.
    virtual std::vector<unsigned> GetKeyCommands() const = 0;
    virtual QList<QKeySequence> GetCommandKeys(unsigned id) const = 0;
    virtual void SetCommandKeys(unsigned id, const QList<QKeySequence>& keys) = 0;
    // The command a key starts; 0 for none.
    virtual unsigned GetCommandOfKey(const QKeySequence& key) const = 0;
    // The program's own keys again.
    virtual void ResetKeys() = 0;

    // ---- the sheet
    virtual void ShowCustomizeHelp(unsigned helpId) = 0;
    // The sheet has closed: the toolbars' own buttons follow the documents again.
    virtual void OnCustomizeSheetClosed() = 0;
};
