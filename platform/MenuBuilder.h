#pragma once

#include "platform/MenuDescription.h"

#include <QPoint>
#include <QRect>

class QMenu;
class QWidget;

namespace platform {

class CommandRouter;

// Makes a menu description into a QMenu owned by parent. Each command item
// becomes an action carrying its id (without a router as its data()); with
// a router the action is routed there when chosen, and before each (sub)menu shows the router's
// targets refine its enabled and check state, as they do for the menu bar. The description's own
// states are the starting ones; consecutive radio items form one exclusive group.
QMenu* BuildMenu(const MenuDescription& description, CommandRouter* router, QWidget* parent);
// The same, appended to an existing menu (one rebuilt before it shows).
void AddMenuItems(QMenu& menu, const MenuDescription& description, CommandRouter* router);

// The top-left corner of a popup of popupHeight pixels whose item at
// itemTop (pixels below the popup's top) is to lie under the cursor; when
// the popup would reach the work area's bottom it sits on that bottom
// instead. x stays the cursor's.
QPoint PlacePopupAtItem(const QPoint& cursor, int itemTop, int popupHeight, const QRect& workArea);

}  // namespace platform
