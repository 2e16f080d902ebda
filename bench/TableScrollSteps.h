#pragma once

// What the table benchmarks share: an offscreen application, and one page
// on (wrapping at the end) with the repaint it causes, the thumbnails
// scrolled in being made between paints, one time budget a turn.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

inline void EnsureOffscreenApplication() {
    static int argc = 1;
    static char name[] = "table_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

inline void RunPageScrollSteps(benchmark::State& state, QAbstractScrollArea& list,
                               QScrollBar& bar) {
    bar.setValue(0);
    QApplication::processEvents();
    for (auto _ : state) {
        const int next = bar.value() + bar.pageStep();
        bar.setValue(next > bar.maximum() ? 0 : next);
        list.viewport()->repaint();
        QApplication::processEvents();
    }
}
