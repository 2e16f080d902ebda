#pragma once

#include <QComboBox>
#include <QStringList>

class CommandManager;

// The command bar's list of the commands it showed, the newest on top and
// selected. Choosing an entry starts its command again; an entry without an
// identifier (a command that is not listed among the recent commands) only
// shows its name.
class CCommandComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kControlId = 1001;
    static constexpr int kMaxEntries = 20;

    explicit CCommandComboBox(QWidget* parent = nullptr);
    ~CCommandComboBox() override;

    // The manager that starts the chosen commands; not owned.
    void SetCommandManager(CommandManager* manager) { m_manager = manager; }
    CommandManager* GetCommandManager() const { return m_manager; }
    // Puts the command on top and selects it; an entry of the same
    // identifier moves up, and the oldest goes when the list is full.
    void AddCommand(const QString& name, const QString& identifier);
    // No entry selected.
    void ClearSelection();
    // The identifier of entry index; empty outside the list.
    QString GetIdentifier(int index) const;

private:
    // The user confirmed entry index.
    void OnSelEndOk(int index);

    CommandManager* m_manager = nullptr;
    // One per entry, in the list's order.
    QStringList m_identifiers;
};
