/*
 * Sets up the layer panel's toolbar, handing its button list to CPanelToolBar.
 */
#include "panels/CLayerToolBar.h"

CLayerToolBar::CLayerToolBar(QWidget* parent) : CPanelToolBar(parent) {
    setObjectName(QStringLiteral("LayerToolBar"));
    AddButtons({34227, 34228, 0, 34229, 0, 34230, 34240, 33306});
}

CLayerToolBar::~CLayerToolBar() = default;
