// The grid control with 100,000 rows of 8 typed columns, as a large attribute
// table shows them. Measured only; run it with QT_SCALE_FACTOR=2 for 200 %.
//
// BM_FillGrid: the rows inserted without redraw, then the scroll bars.
// BM_PaintAll: one full repaint of a 1200 x 800 grid.
// BM_ScrollLine, BM_ScrollPage, BM_ScrollThumb, BM_WheelNotch: one scroll
// step as the scroll bar, the thumb or the mouse wheel asks for it, with the
// repaint it causes; a step must stay well inside one frame (16 ms).
// BM_SelectAll: the corner's select all and clear, with the repaint.

#include "controls/CGridCtrl.h"

#include <QApplication>
#include <QDate>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100000;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "grid_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

GridColumnItem Column(const char* title, int type, int width) {
    GridColumnItem column;
    column.m_title = QString::fromLatin1(title);
    column.m_type = type;
    column.m_width = width;
    return column;
}

void AddColumns(CGridCtrl& grid) {
    grid.InsertColumn(0, Column("Name", GCT_TEXT, 160));
    grid.InsertColumn(1, Column("Note", GCT_EDIT, 200));
    GridColumnItem column = Column("Length", GCT_EDIT, 90);
    column.m_alignment = 2;
    grid.InsertColumn(2, column);
    column = Column("Kind", GCT_DROPDOWNLIST, 110);
    column.m_listItems = {"Line", "Arc", "Circle", "Text"};
    column.m_displayTexts = column.m_listItems;
    grid.InsertColumn(3, column);
    column = Column("Layer", GCT_COMBO, 140);
    column.m_listItems = {"Walls", "Doors", "Windows"};
    grid.InsertColumn(4, column);
    grid.InsertColumn(5, Column("Shown", GCT_CHECK, 60));
    column = Column("Weight", GCT_CYCLE, 90);
    column.m_listItems = {"Thin", "Medium", "Thick"};
    column.m_displayTexts = column.m_listItems;
    grid.InsertColumn(6, column);
    grid.InsertColumn(7, Column("Changed", GCT_DATE, 110));
}

void AddRows(CGridCtrl& grid) {
    for (int i = 0; i < kRows; ++i) {
        GridRowItem row;
        row.SetUserData(i);
        row.SetCellValue(0, QStringLiteral("Feature %1").arg(i));
        row.SetCellValue(
            1, QStringLiteral("a note on feature %1 that is longer than its cell").arg(i));
        row.SetCellValue(2, QString::number(i * 0.25, 'f', 2));
        row.SetCellValue(3, i % 4);
        row.SetCellValue(4, QStringLiteral("Walls"));
        row.SetCellValue(5, i % 2 == 0);
        row.SetCellValue(6, i % 3);
        row.SetCellValue(7, QDate(2024, 1, 1).addDays(i % 365));
        grid.InsertRow(i, row, false);
    }
    grid.UpdateScrollBars();
}

struct FilledGrid {
    FilledGrid() {
        grid.resize(1200, 800);
        AddColumns(grid);
        AddRows(grid);
        grid.show();
        QApplication::processEvents();
        grid.SetCurrentCell(10, 1);
    }
    // Before the grid: widgets need the application.
    bool application = (EnsureApplication(), true);
    CGridCtrl grid;
};

FilledGrid& Grid() {
    static auto* filled = new FilledGrid();
    return *filled;
}

void BM_FillGrid(benchmark::State& state) {
    EnsureApplication();
    for (auto _ : state) {
        CGridCtrl grid;
        grid.resize(1200, 800);
        AddColumns(grid);
        AddRows(grid);
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintAll(benchmark::State& state) {
    CGridCtrl& grid = Grid().grid;
    for (auto _ : state) {
        grid.viewport()->repaint();
    }
    state.counters["visible_rows"] = grid.GetVisibleRowCount();
    state.counters["scale"] = grid.devicePixelRatioF();
}
BENCHMARK(BM_PaintAll)->Unit(benchmark::kMillisecond);

// Runs one scroll step of the vertical bar and the repaint it asks for,
// going back to the top when the end is near.
void ScrollSteps(benchmark::State& state, QAbstractSlider::SliderAction action) {
    CGridCtrl& grid = Grid().grid;
    QScrollBar* bar = grid.verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    for (auto _ : state) {
        if (grid.GetLastVisibleRow() >= kRows - 1) {
            state.PauseTiming();
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            grid.viewport()->repaint();
            state.ResumeTiming();
        }
        bar->triggerAction(action);
        grid.viewport()->repaint();
    }
}

void BM_ScrollLine(benchmark::State& state) {
    ScrollSteps(state, QAbstractSlider::SliderSingleStepAdd);
}
BENCHMARK(BM_ScrollLine)->Unit(benchmark::kMillisecond);

void BM_ScrollPage(benchmark::State& state) {
    ScrollSteps(state, QAbstractSlider::SliderPageStepAdd);
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond);

void BM_ScrollThumb(benchmark::State& state) {
    CGridCtrl& grid = Grid().grid;
    QScrollBar* bar = grid.verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        // Jumps across the whole range, as a dragged thumb does.
        position = (position + 37813) % bar->maximum();
        bar->setSliderPosition(position);
        grid.viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollThumb)->Unit(benchmark::kMillisecond);

void BM_WheelNotch(benchmark::State& state) {
    CGridCtrl& grid = Grid().grid;
    grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    QWidget* port = grid.viewport();
    const QPointF at(300, 300);
    int direction = -120;
    for (auto _ : state) {
        if (grid.GetTopRow() == 0) {
            direction = -120;
        } else if (grid.GetLastVisibleRow() >= kRows - 1) {
            direction = 120;
        }
        QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, direction), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &wheel);
        port->repaint();
    }
}
BENCHMARK(BM_WheelNotch)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state) {
    CGridCtrl& grid = Grid().grid;
    bool select = true;
    for (auto _ : state) {
        grid.SelectAllRows(select);
        grid.viewport()->repaint();
        select = !select;
    }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

}  // namespace
