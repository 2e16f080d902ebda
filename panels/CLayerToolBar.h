#pragma once

#include "panels/CPanelToolBar.h"

// The layer panel's toolbar: new layer and group, delete, make current,
// properties and the layer table.
class CLayerToolBar : public CPanelToolBar {
    Q_OBJECT

public:
    static constexpr int kControlId = 1031;

    explicit CLayerToolBar(QWidget* parent = nullptr);
    ~CLayerToolBar() override;
};
