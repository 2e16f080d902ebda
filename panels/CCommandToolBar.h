#pragma once

#include "platform/CommandUI.h"

#include <QToolBar>

#include <map>

namespace platform {
class CommandRouter;
class CommandTarget;
}  // namespace platform

// The command bar's toolbar: ending the command, the next input and
// clearing a value always, and after them the buttons that fit the item
// type of the selected row (modifiers for lengths, angles and points,
// removing a sequence's last point, the selection filter for feature
// groups), and last the input options. The buttons' commands and their
// enabled states go to the owner, not through the main window.
class CCommandToolBar : public QToolBar {
    Q_OBJECT

public:
    static constexpr int kControlId = 1002;

    // The buttons' command ids.
    enum CommandId : platform::CommandId {
        kIdEndCommand = 37101,
        kIdNextInput = 37102,
        kIdClearValue = 37103,
        kIdRemoveLastPoint = 37104,
        kIdInputOptions = 37105,
        kIdSelectionFilter = 34133,
        kIdLengthOf2Point = 37152,
        kIdFeatureLength = 37153,
        kIdAngleOf2Point = 37154,
        kIdAngleOf3Point = 37155,
        kIdFeatureAngle = 37156,
        kIdFeatureRelativeAngle = 37157,
        kIdRelativePoint = 37158,
        kIdMiddlePoint = 37159,
    };

    explicit CCommandToolBar(QWidget* parent = nullptr);
    ~CCommandToolBar() override;

    // Handles the buttons' commands (OnCommand) and decides their states
    // (OnUpdateCommand); not owned. Without one every button is disabled.
    void SetOwner(platform::CommandTarget* owner);
    platform::CommandTarget* GetOwner() const { return m_owner; }
    int GetItemType() const { return m_itemType; }
    // The buttons for an item type; nothing changes while the type stays
    // the same, whatever modifiersAllowed says. True.
    bool SetItemType(int type, bool modifiersAllowed);
    // The fixed buttons, then those of the current item type; true.
    bool RebuildButtons(bool modifiersAllowed);
    // Asks the owner for every button's state again.
    void UpdateButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    void AddButton(platform::CommandId id);
    // A click first brings the focus into the bar, unless it is there.
    void FocusOwnerWindow();

    platform::CommandRouter* m_router = nullptr;
    platform::CommandTarget* m_owner = nullptr;
    int m_itemType = 0;
    // One action per command id, kept across rebuilds: a rebuild may run
    // inside a button's own command.
    std::map<platform::CommandId, QAction*> m_actions;
};
