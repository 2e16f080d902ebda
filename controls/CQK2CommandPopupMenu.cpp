/*
 * Passes the command id of a triggered entry on to the button that owns the menu.
 */
#include "controls/CQK2CommandPopupMenu.h"

#include "controls/CQK2ToolbarMenuButton.h"
#include "platform/CommandRouter.h"

#include <QAction>

CQK2CommandPopupMenu::CQK2CommandPopupMenu(QWidget* parent) : QMenu(parent) {
    connect(this, &QMenu::triggered, this, &CQK2CommandPopupMenu::OnSendCommand);
}

CQK2CommandPopupMenu::~CQK2CommandPopupMenu() = default;

void CQK2CommandPopupMenu::OnSendCommand(QAction* action) {
    const unsigned id = platform::CommandRouter::GetActionCommandId(action);
    // The pointer turns null when the button is deleted, so a menu that outlives its button
    // reports nothing.
    if (id != 0 && m_parentButton != nullptr && m_parentButton->parentWidget() != nullptr) {
        m_parentButton->OnPopupCommandChosen(id);
    }
}
