// The region searcher on a grid of N x N squares, each crossed by a diagonal
// and holding a circle (about 1,000, 10,000 and 100,000 curves in view), with
// a pick in the middle square between its bottom and right sides and its
// circle. Reports the search time and where it goes: collection (features
// converted into curve pieces, on demand), start curves and tracing.
// Measured only.

#include "bench/RegionGrid.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "geomtool/RgnSearch.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

double Milliseconds(RgnSearch::Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_RegionSearchInGrid(benchmark::State& state) {
    bench::RegionGrid grid(static_cast<int>(state.range(0)));
    const TqGePnt2d corner = grid.MiddlePick();
    const gp_Pnt2d pick(corner.X(), corner.Y());
    RgnSearch search(&grid.document);
    RgnSearch::PhaseTimes total;
    int found = 0;
    int collected = 0;
    for (auto _ : state) {
        found = search.Search(pick, &grid.view, 0);
        const RgnSearch::PhaseTimes& times = search.GetLastPhaseTimes();
        total.collection += times.collection;
        total.startCurves += times.startCurves;
        total.tracing += times.tracing;
        collected = search.GetCurveCount();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["curves"] = grid.curves;
    state.counters["found"] = found;
    state.counters["members"] =
        search.GetRegion() != nullptr ? search.GetRegion()->GetFeatureCount() : 0;
    state.counters["pieces_collected"] = collected;
    state.counters["collection_ms"] = Milliseconds(total.collection) / runs;
    state.counters["start_curves_ms"] = Milliseconds(total.startCurves) / runs;
    state.counters["tracing_ms"] = Milliseconds(total.tracing) / runs;
}

}  // namespace

BENCHMARK(BM_RegionSearchInGrid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
