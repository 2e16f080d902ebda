#pragma once

#include "panels/CPanelToolBar.h"

// The drawing panel's toolbar: add paper, part drawing and layout, delete,
// activate and properties.
class CDrawingToolBar : public CPanelToolBar {
    Q_OBJECT

public:
    static constexpr int kControlId = 1021;

    explicit CDrawingToolBar(QWidget* parent = nullptr);
    ~CDrawingToolBar() override;
};
