#pragma once

#include "controls/CQK2ToolbarMenuButton.h"

#include <functional>

class CommandManager;
class QMenu;

// The drop-down button of a group of related commands on the main frame's
// toolbars: its id is the group's, and it shows the name, picture and tool
// tip of the group's command used last. A click on the button itself runs
// the group id's action (the group's command); the arrow opens the group's
// menu.
class CCommandToolbarMenuButton : public CQK2ToolbarMenuButton {
    Q_OBJECT

public:
    // The command the frame records for a group; -1 when none.
    using GroupCommandProvider = std::function<int(unsigned groupId)>;

    CCommandToolbarMenuButton(unsigned groupId, const CommandManager* manager, QMenu* menu,
                              QWidget* parent = nullptr);
    ~CCommandToolbarMenuButton() override;

    unsigned GetGroupId() const { return GetCommandId(); }
    // Asked whenever the button is put on a toolbar.
    void SetGroupCommandProvider(GroupCommandProvider provider);
    // Shows a command of the group; an id that is not registered shows no
    // name and no picture.
    void SetCommand(int commandId);
    int GetCommand() const { return m_commandId; }
    // The command chosen in the group's popup shows at once.
    void OnPopupCommandChosen(unsigned commandId) override {
        SetCommand(static_cast<int>(commandId));
    }

protected:
    bool event(QEvent* event) override;

private:
    const CommandManager* m_manager;
    GroupCommandProvider m_provider;
    int m_commandId = -1;
};
