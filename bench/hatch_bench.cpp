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
    int added = 0;
    for (auto _ : state) {
        added += manager.SetPointValue(QK2Command::Hatch2dCommand::kBoundaryParameter, pick, false,
                                       false);
        grid.view.UpdateView(1, 1);
        grid.view.RenderNow();
        state.PauseTiming();
        grid.document.Undo();
        grid.view.UpdateView(1, 1);
        grid.view.RenderNow();
        state.ResumeTiming();
    }
    state.counters["curves"] = grid.curves;
    state.counters["hatched"] =
        static_cast<double>(added) / static_cast<double>(state.iterations());
    manager.Terminate();
}

}  // namespace

BENCHMARK(BM_HatchByPointInGrid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
