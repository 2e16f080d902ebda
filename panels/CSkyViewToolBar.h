#pragma once

#include "panels/CPanelToolBar.h"

// A toolbar of the overview panel: the zoom buttons above the overview or
// the registered views below it.
class CSkyViewToolBar : public CPanelToolBar {
    Q_OBJECT

public:
    static constexpr int kZoomToolBarId = 415;
    static constexpr int kRegisteredViewToolBarId = 315;

    // controlId: kZoomToolBarId or kRegisteredViewToolBarId.
    explicit CSkyViewToolBar(int controlId, QWidget* parent = nullptr);
    ~CSkyViewToolBar() override;
};
