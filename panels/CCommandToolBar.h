#pragma once

#include "panels/CPanelToolBar.h"

// The command bar's toolbar: ending the command, the next input and
// clearing a value always, and after them the buttons that fit the item
// type of the selected row (modifiers for lengths, angles and points,
// removing a sequence's last point, the selection filter for feature
// groups), and last the input options. The buttons' commands and their
// enabled states go to the owner, not through the main window.
class CCommandToolBar : public CPanelToolBar {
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

    int GetItemType() const { return m_itemType; }
    // The buttons for an item type and its modifier permission; nothing
    // changes while both stay the same. True.
    bool SetItemType(int type, bool modifiersAllowed);
    bool AreModifiersAllowed() const { return m_modifiersAllowed; }
    // The fixed buttons, then those of the current item type; true.
    bool RebuildButtons(bool modifiersAllowed);

private:
    void AddButton(platform::CommandId id);

    int m_itemType = 0;
    bool m_modifiersAllowed = false;
};
