// The idle selection on large drawings, measured only.
//
// BM_SelectAll and BM_InvertSelection: the command manager's Select All
// (from an empty selection) and Invert Selection (with every other feature
// selected) on drawings of 100,000 and 1,000,000 lines, arcs, circles and
// polylines: the walk over what the view lets the user select, the
// document's filter, the selection itself and its notification.
// BM_InvertEverythingSelected: Invert Selection after Select All, which
// unselects the million.
//
// BM_WindowMarquee and BM_CrossingMarquee: the two clicks of a rectangle
// marquee through the manager, over a square holding about 100,000 of the
// features (a tenth of the million), inside and crossing.

#include "bench/core/ManagedDrawing.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

// A manager bound to a drawing shown whole, with no command running.
struct SelectionFixture : bench::ManagedDrawing {
    explicit SelectionFixture(int count)
        : ManagedDrawing([count](double& side) { return bench::MakeMixedDrawing(count, side); }) {}

    SelectionManager& Selection() const { return *document->GetSelectionManager(); }
    QPoint ClientOf(double x, double y) const {
        QPoint client;
        manager.ConvertPointWorldToClient(TqGePnt2d(x, y), client);
        return client;
    }
};

SelectionFixture& Cached(int count) {
    return bench::CachedFixture<SelectionFixture>(count);
}

void BM_SelectAll(benchmark::State& state) {
    SelectionFixture& fixture = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Selection().UnselectAll(1);
        state.ResumeTiming();
        fixture.manager.SelectAllFeatures(nullptr);
    }
    state.counters["selected"] = fixture.Selection().GetSelectedFeatureCount();
}
BENCHMARK(BM_SelectAll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_InvertSelection(benchmark::State& state) {
    SelectionFixture& fixture = Cached(static_cast<int>(state.range(0)));
    std::vector<FeatureLayout> everyOther;
    RecordId layout = kNoRecord;
    int i = 0;
    for (RecordId id = fixture.view.GetNextSelectableFeatureRecordID(layout, kNoRecord, 0);
         id != kNoRecord; id = fixture.view.GetNextSelectableFeatureRecordID(layout, id, 0)) {
        if (i++ % 2 == 0) {
            everyOther.emplace_back(id, layout);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Selection().SelectFeatures(everyOther, 1, 0);
        state.ResumeTiming();
        fixture.manager.InvertSelection();
    }
    state.counters["selected"] = fixture.Selection().GetSelectedFeatureCount();
}
BENCHMARK(BM_InvertSelection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Everything selectable selected already: inverting unselects it all.
void BM_InvertEverythingSelected(benchmark::State& state) {
    SelectionFixture& fixture = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.manager.SelectAllFeatures(nullptr);
        state.ResumeTiming();
        fixture.manager.InvertSelection();
    }
    state.counters["selected"] = fixture.Selection().GetSelectedFeatureCount();
}
BENCHMARK(BM_InvertEverythingSelected)->Arg(1000000)->Unit(benchmark::kMillisecond);

void RunMarquee(benchmark::State& state, int partMode) {
    SelectionFixture& fixture = Cached(1000000);
    CommandManager::InputOptions options = fixture.manager.GetInputOptions();
    options.selectionShapeMode = 1;
    options.selectionPartMode = partMode;
    fixture.manager.SetInputOptions(options);
    // A square over a tenth of the drawing's area from its lower left
    // corner, begun just outside, where the first click finds no feature.
    const double outside = fixture.side * 0.02;
    const double edge = fixture.side * std::sqrt(0.1);
    const QPoint first = fixture.ClientOf(-outside, -outside);
    const QPoint second = fixture.ClientOf(edge, edge);
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Selection().UnselectAll(1);
        fixture.manager.ClearMarquee();
        fixture.manager.OnLButtonDown(CommandManager::kLeftButton, first);
        if (!fixture.manager.IsMarqueeActive()) {
            state.SkipWithError("the first click found a feature");
            break;
        }
        state.ResumeTiming();
        fixture.manager.OnLButtonDown(CommandManager::kLeftButton, second);
    }
    state.counters["selected"] = fixture.Selection().GetSelectedFeatureCount();
}

void BM_WindowMarquee(benchmark::State& state) {
    RunMarquee(state, 1);
}
BENCHMARK(BM_WindowMarquee)->Unit(benchmark::kMillisecond);

void BM_CrossingMarquee(benchmark::State& state) {
    RunMarquee(state, 2);
}
BENCHMARK(BM_CrossingMarquee)->Unit(benchmark::kMillisecond);

}  // namespace
