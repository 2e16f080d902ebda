#pragma once

// A drawing view's host for tests: a client size, and the repaints and
// cursor shapes the view asked for.

#include "core/vivoru/view/Draw2dViewHost.h"

#include <vector>

class TestViewHost : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return size; }
    void RequestRepaint(const QRect& rect) override { repaints.push_back(rect); }
    void SetCursorShape(int shape) override { cursor = shape; }
    bool IsShown() const override { return shown; }

    QSize size{400, 300};
    std::vector<QRect> repaints;
    int cursor = -1;
    bool shown = true;
};
