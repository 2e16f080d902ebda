#pragma once

// How soon a view shows a zoom or pan step: the time from the step until a
// paint that the view asked for shows a picture that differs from the one
// before, and until the last repaint the step's rendering asked for (the
// complete picture). Shared by the core and the program benchmarks.

#include "core/tqge/TqGePnt2d.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// What the timer needs of a view and its window.
struct WatchedView {
    // Repaints asked for so far, and the clock time (ns) of the last one.
    std::function<int()> requests;
    std::function<qint64()> lastRequestNs;
    // The picture as a paint shows it now, painted where the last paint
    // went (as into a window's backing store: a fresh image would first
    // cost its pages).
    std::function<const QImage&()> shown;
    std::function<bool()> rendering;
    // The clock time (ns) of the paint that showed the picture shown() gave;
    // unset: shown() is that paint.
    std::function<qint64()> paintedNs;
};

struct StepTime {
    double firstChangeMs = -1.0;  // -1: no change within the wait
    double completeMs = -1.0;
};

inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return -1.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Runs step at clock time 0 and delivers the view's events until its
// rendering is over, or for waitMs when that is given (a drag moves on).
// before: a copy of the picture shown before the step.
inline StepTime TimeStep(const WatchedView& view, QElapsedTimer& clock, const QImage& before,
                         const std::function<void()>& step, int waitMs = 60000) {
    StepTime time;
    const int requestsBefore = view.requests();
    clock.start();
    step();
    int seen = requestsBefore;
    const bool untilDone = waitMs >= 60000;
    while (clock.elapsed() < waitMs) {
        if (view.requests() > seen) {
            seen = view.requests();
            if (time.firstChangeMs < 0.0) {
                const QImage& now = view.shown();
                const qint64 at = view.paintedNs ? view.paintedNs() : clock.nsecsElapsed();
                if (now != before) {
                    time.firstChangeMs = static_cast<double>(at) / 1e6;
                }
            }
        }
        if (untilDone && !view.rendering() && view.requests() == seen) {
            // Late repaints of the finished picture.
            QCoreApplication::processEvents();
            if (view.requests() == seen) {
                break;
            }
            continue;
        }
        QCoreApplication::processEvents();
        if (view.requests() == seen) {
            QThread::usleep(50);
        }
    }
    if (view.requests() > requestsBefore) {
        time.completeMs = static_cast<double>(view.lastRequestNs()) / 1e6;
    }
    return time;
}

// Moves a drawing view by a third of a pixel, so that no picture of an
// earlier step fits it: a step back to a scale the view showed before takes
// that picture back at once, which would hide what rendering costs.
template <typename View>
void MoveOffEarlierPictures(View& view) {
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    view.GetWorldSpace(lowerLeft, upperRight);
    const double third = view.ConvertLengthClientToWorld(1.0 / 3.0);
    view.SetWorldSpace(TqGePnt2d(lowerLeft.X() + third, lowerLeft.Y() + third),
                       TqGePnt2d(upperRight.X() + third, upperRight.Y() + third));
}

// Delivers events until the view has rendered everything it wants.
inline void Settle(const WatchedView& view) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        if (!view.rendering()) {
            QCoreApplication::processEvents();
            if (!view.rendering()) {
                return;
            }
        }
        QThread::usleep(100);
    }
}

}  // namespace bench
