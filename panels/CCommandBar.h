#pragma once

#include <QDockWidget>

class CommandManager;
class NotifyInfoBase;

// The command bar: the running command's name and its parameter rows.
class CCommandBar : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59424;

    explicit CCommandBar(QWidget* parent = nullptr);
    ~CCommandBar() override;

    void SetCommandManager(CommandManager* manager) { m_commandManager = manager; }
    CommandManager* GetCommandManager() const { return m_commandManager; }
    // A change record of the active document.
    void OnDocumentNotify(NotifyInfoBase* info);

private:
    CommandManager* m_commandManager = nullptr;
};
