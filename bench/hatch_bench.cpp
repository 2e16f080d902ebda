// The hatch command by a picked point in the grid of the region-search
// benchmark (about 1,000, 10,000 and 100,000 curves in view): from the click
// (the step with the point in the middle square) to the hatch added and the
// view drawn again in full. The hatch is undone between runs, outside the
// measured time. Measured only.

#include "bench/RegionGrid.h"
#include "bench/core/MixedDrawing.h"
#include "commands/annotation/Hatch2dCommand.h"
#include "commands/framework/CommandManager.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_HatchByPointInGrid(benchmark::State& state) {
    bench::EnsureApplication();
    bench::RegionGrid grid(static_cast<int>(state.range(0)));
    // As the program's paper views show the paper: through its own layout.
    DrawingFeatureBase* paper = grid.document.ChangeDrawingFeature(grid.paper);
    grid.view.SetActiveLayout(paper->ChangePartLayoutByID(paper->GetSelfPartLayoutID()));
    grid.view.RenderNow();
    grid.document.ClearUndoRedoHistory();

    CommandManager manager;
    manager.SetDocument(&grid.document);
    manager.SetView(&grid.view);
    if (!manager.StartCommand(QStringLiteral("Talwick.Shape.Hatch"))) {
        state.SkipWithError("the hatch command did not start");
        return;
    }
    const TqGePnt2d pick = grid.MiddlePick();
    using Clock = std::chrono::steady_clock;
    int added = 0;
    Clock::duration step{};
    Clock::duration redraw{};
    for (auto _ : state) {
        const Clock::time_point click = Clock::now();
        added += manager.SetPointValue(QK2Command::Hatch2dCommand::kBoundaryParameter, pick, false,
                                       false);
        const Clock::time_point stepped = Clock::now();
        grid.view.UpdateView(1, 1);
        grid.view.RenderNow();
        step += stepped - click;
        redraw += Clock::now() - stepped;
        state.PauseTiming();
        grid.document.Undo();
        grid.view.UpdateView(1, 1);
        grid.view.RenderNow();
        state.ResumeTiming();
    }
    state.counters["curves"] = grid.curves;
    const double runs = static_cast<double>(state.iterations());
    state.counters["step_ms"] = std::chrono::duration<double, std::milli>(step).count() / runs;
    state.counters["redraw_ms"] = std::chrono::duration<double, std::milli>(redraw).count() / runs;
    state.counters["hatched"] = static_cast<double>(added) / runs;
    manager.Terminate();
}

}  // namespace

BENCHMARK(BM_HatchByPointInGrid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
