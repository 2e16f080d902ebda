#pragma once

#include "panels/CPanelToolBar.h"

class CQK2ToolbarMenuButton;

// The property bar's toolbar: for a selected length, angle or point row, a
// menu button offering ways to take the value from the drawing instead of
// typing it (the property-edit commands, some with a measuring modifier).
// Its buttons follow the selected row and are never saved with the window
// layout.
class CPropertyToolBar : public CPanelToolBar {
    Q_OBJECT

public:
    static constexpr int kControlId = 1012;
    // The menu commands (37152-37159 with a modifier, 37160 a plain point).
    static constexpr platform::CommandId kIdFirstCommand = 37152;
    static constexpr platform::CommandId kIdPickPoint = 37160;
    static constexpr platform::CommandId kIdLastCommand = 37202;

    explicit CPropertyToolBar(QWidget* parent = nullptr);
    ~CPropertyToolBar() override;

    int GetItemType() const { return m_itemType; }
    // The button of an item type (lengths, angles, points; none for the
    // others), shown only with show (the row can be edited); nothing
    // changes while the type and show stay the same.
    void SetItemType(int type, bool show);
    // The menu button shown; null when there is none.
    CQK2ToolbarMenuButton* GetMenuButton() const { return m_menuButton; }

private:
    int m_itemType = 0;
    bool m_shown = true;
    CQK2ToolbarMenuButton* m_menuButton = nullptr;
};
