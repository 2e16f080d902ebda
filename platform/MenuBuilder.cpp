/*
 * Turns a menu description into live Qt menus by walking its items in order and descending into
 * submenus. Both entry points, for a new menu and for an existing one, share one recursive
 * routine. Without a router the actions carry just their ids; with one, the router creates them
 * and watches each menu level. Popup placement is separate arithmetic.
 */
#include "platform/MenuBuilder.h"

#include "platform/CommandRouter.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QVariant>

namespace platform {

namespace {

void AddItems(QMenu& menu, const MenuDescription& description, CommandRouter* router) {
    QActionGroup* radioGroup = nullptr;
    for (int i = 0; i < description.GetItemCount(); ++i) {
        const MenuItem& item = description.GetItem(i);
        // Anything but a radio command ends the run, so radio items parted by a separator land in
        // separate groups.
        if (!item.IsCommand() || !item.radio) {
            radioGroup = nullptr;
        }
        if (item.IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (item.IsSubmenu()) {
            QMenu* submenu = menu.addMenu(item.text);
            AddItems(*submenu, item.submenu, router);
            continue;
        }
        QAction* action = nullptr;
        if (router != nullptr) {
            action = router->CreateAction(static_cast<CommandId>(item.id), item.text, &menu);
        } else {
            action = new QAction(item.text, &menu);
            action->setData(QVariant::fromValue<uint>(item.id));
        }
        action->setEnabled(item.enabled);
        if (item.checked || item.radio) {
            action->setCheckable(true);
            action->setChecked(item.checked);
        }
        if (item.radio) {
            if (radioGroup == nullptr) {
                radioGroup = new QActionGroup(&menu);
                // Unlike plain exclusive mode, this lets a group stand with no item checked.
                radioGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            radioGroup->addAction(action);
        }
        menu.addAction(action);
    }
    // Runs once per recursion level, so submenus are watched too.
    if (router != nullptr) {
        router->WatchMenu(&menu);
    }
}

}  // namespace

QMenu* BuildMenu(const MenuDescription& description, CommandRouter* router, QWidget* parent) {
    auto* menu = new QMenu(parent);
    AddItems(*menu, description, router);
    return menu;
}

void AddMenuItems(QMenu& menu, const MenuDescription& description, CommandRouter* router) {
    AddItems(menu, description, router);
}

QPoint PlacePopupAtItem(const QPoint& cursor, int itemTop, int popupHeight, const QRect& workArea) {
    int top = cursor.y() - itemTop;
    // The work area's bottom edge is the first row below it.
    const int bottom = workArea.y() + workArea.height();
    // With cursor y 900, itemTop 40, height 200 and bottom 1000, top 860 would end at 1060, so it
    // becomes 800.
    if (top + popupHeight >= bottom) {
        top = bottom - popupHeight;
    }
    return {cursor.x(), top};
}

}  // namespace platform
