#pragma once

// The continue check of long view computations (snapping, picking, previews
// on every cursor move): they give up once newer view input has come, so a
// cursor update never lags behind the mouse.
//
// Qt cannot peek at its event queue, so an event filter on the application
// notes the input that makes a running computation pointless as Qt delivers
// it: a mouse move or a wheel turn anywhere, a repaint, and a first key press
// that is Page Up, Page Down or an arrow. A computation opens a watch when it
// starts; the check answers 0 once such input was delivered since. Input only
// gets delivered meanwhile when something lets events run (a progress
// display, a nested loop); moves queued behind a running handler Qt folds
// into one itself.
class ViewInputWatch {
public:
    // Watches nest: an inner watch counts from the outermost one's start.
    ViewInputWatch();
    ~ViewInputWatch();
    ViewInputWatch(const ViewInputWatch&) = delete;
    ViewInputWatch& operator=(const ViewInputWatch&) = delete;
};

// 1 while no newer view input came since the open watch began (and without
// a watch or an application), 0 otherwise: the core's continue callback.
int IsViewInputQueueIdle();
