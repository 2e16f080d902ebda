/*
 * Keeps a recent-commands list in two parallel stores, the widget's items and m_identifiers, which
 * share one index. AddCommand edits both in the same steps, and OnSelEndOk turns a picked index
 * back into an identifier for the manager to start.
 */
#include "panels/CCommandComboBox.h"

#include "commands/framework/CommandManager.h"

CCommandComboBox::CCommandComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("CommandComboBox"));
    setEditable(false);
    // activated fires for the user's choices only, so the setCurrentIndex calls in AddCommand and
    // ClearSelection start nothing.
    connect(this, &QComboBox::activated, this, &CCommandComboBox::OnSelEndOk);
}

CCommandComboBox::~CCommandComboBox() = default;

void CCommandComboBox::AddCommand(const QString& name, const QString& identifier) {
    // Equal identifiers, also empty ones, stand in the list once.
    const qsizetype listed = m_identifiers.indexOf(identifier);
    if (listed >= 0) {
        m_identifiers.removeAt(listed);
        removeItem(static_cast<int>(listed));
    }
    // Checked after the duplicate is gone, so with 20 entries a repeated command goes 20, 19, 20
    // and pushes nothing out, while a new one drops the last.
    if (m_identifiers.size() >= kMaxEntries) {
        m_identifiers.removeLast();
        removeItem(count() - 1);
    }
    m_identifiers.prepend(identifier);
    insertItem(0, name);
    setCurrentIndex(0);
}

void CCommandComboBox::ClearSelection() {
    setCurrentIndex(-1);
}

QString CCommandComboBox::GetIdentifier(int index) const {
    return index >= 0 && index < m_identifiers.size() ? m_identifiers.at(index) : QString();
}

void CCommandComboBox::OnSelEndOk(int index) {
    if (index < 0 || index >= m_identifiers.size()) {
        return;
    }
    // Copied: starting the command shows it again, which rebuilds the list.
    const QString identifier = m_identifiers.at(index);
    if (identifier.isEmpty()) {
        ClearSelection();
        return;
    }
    if (m_manager == nullptr) {
        return;
    }
    const int id = CommandManager::GetCommandId(identifier);
    if (id == -1) {
        m_manager->StartCommand(identifier);
    } else {
        // By id, so the start counts in the command history.
        m_manager->StartCommandById(static_cast<unsigned>(id));
    }
}
