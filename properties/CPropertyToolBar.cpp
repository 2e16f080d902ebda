#include "properties/CPropertyToolBar.h"

#include "commands/framework/ParameterItemBase.h"
#include "controls/CQK2ToolbarMenuButton.h"
#include "platform/LoadResString.h"
#include "platform/MenuDescription.h"

#include <QAction>
#include <QIcon>
#include <QToolButton>

namespace {

// Per item type: the drop-down menu resource, the command whose picture the
// button shows, and the button's text.
struct ButtonInfo {
    int itemType;
    unsigned menu;
    unsigned image;
    unsigned text;
};
constexpr ButtonInfo kButtons[] = {
    {QK2Command::kItemLength, 216, 39553, 10344},
    {QK2Command::kItemAngle, 217, 39554, 10345},
    {QK2Command::kItemPoint, 218, 39552, 10343},
};
// The plain point pick at the top of the point menu.
constexpr unsigned kIdsPickPoint = 10342;

}  // namespace

CPropertyToolBar::CPropertyToolBar(QWidget* parent) : CPanelToolBar(parent) {
    setObjectName(QStringLiteral("PropertyToolBar"));
    // The bar keeps its height while buttons come and go, so the rows below
    // never jump under the pointer.
    QToolButton probe;
    probe.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    probe.setIconSize(iconSize());
    probe.setText(QStringLiteral("Xg"));
    probe.setIcon(QIcon(QStringLiteral(":/icons/39553.svg")));
    setFixedHeight(probe.sizeHint().height() + 4);
}

CPropertyToolBar::~CPropertyToolBar() = default;

void CPropertyToolBar::SetItemType(int type, bool show) {
    if (type == m_itemType && show == m_shown) {
        return;
    }
    m_itemType = type;
    m_shown = show;
    const QList<QAction*> old = actions();
    clear();
    for (QAction* action : old) {
        action->deleteLater();
    }
    m_menuButton = nullptr;
    if (!show) {
        return;
    }
    for (const ButtonInfo& info : kButtons) {
        if (info.itemType != type) {
            continue;
        }
        platform::MenuDescription menu;
        if (const platform::MenuDescription resource = platform::LoadMenuResource(info.menu);
            resource.GetItemCount() > 0 && resource.GetItem(0).IsSubmenu()) {
            menu = resource.GetItem(0).submenu;
        }
        if (type == QK2Command::kItemPoint) {
            menu.InsertItem(
                0, platform::MenuItem::Command(kIdPickPoint, LoadResString(kIdsPickPoint)));
        }
        addSeparator();
        m_menuButton = new CQK2ToolbarMenuButton(
            info.image, menu, GetRouter(), QIcon(QStringLiteral(":/icons/%1.svg").arg(info.image)),
            LoadResString(info.text), this);
        m_menuButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The button itself only opens the menu.
        m_menuButton->setPopupMode(QToolButton::InstantPopup);
        addWidget(m_menuButton);
    }
}
