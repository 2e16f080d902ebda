/*
 * Sets up a panel toolbar whose fixed button list is passed to the base during construction.
 */
#include "panels/CDrawingToolBar.h"

CDrawingToolBar::CDrawingToolBar(QWidget* parent) : CPanelToolBar(parent) {
    setObjectName(QStringLiteral("DrawingToolBar"));
    AddButtons({34342, 34328, 34344, 0, 34329, 0, 34330, 34336});
}

CDrawingToolBar::~CDrawingToolBar() = default;
