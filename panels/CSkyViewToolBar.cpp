/*
 * Fills a panel toolbar with one of two fixed sets of command buttons; any control id other than
 * kZoomToolBarId gets the registered-view set.
 */
#include "panels/CSkyViewToolBar.h"

CSkyViewToolBar::CSkyViewToolBar(int controlId, QWidget* parent) : CPanelToolBar(parent) {
    if (controlId == kZoomToolBarId) {
        setObjectName(QStringLiteral("SkyViewZoomToolBar"));
        AddButtons({37050, 37051, 0, 37052, 37053, 0, 37054});
    } else {
        setObjectName(QStringLiteral("SkyViewRegisteredViewToolBar"));
        AddButtons(
            {37055, 0, 37071, 37072, 37073, 37074, 37075, 37076, 37077, 37078, 0, 37081, 37082});
    }
}

CSkyViewToolBar::~CSkyViewToolBar() = default;
