// The property bar over a large selection, measured only.
//
// BM_SelectAllShowsProperties: Select All through the command manager on a
// drawing of 100,000 lines, arcs, circles and polylines, from an empty
// selection and an empty bar to the bar showing the rows the features
// share: the selection, one adapter per feature and the rows merged over
// all of them.
// BM_ColourChangeOfAll: one colour chosen in the bar's colour row with all
// of them shown: the edit applied to every feature in one undo step, the
// document's records, and the rows read again as the bar does when idle.
//
// On a million short lines, as the program holds them after a DXF import:
// BM_SelectAllOfLines: Select All from an empty selection to the bar's
// rows; BM_DeleteAllSelected: the Delete command on that selection;
// BM_UndoDeleteAll: the undo of that delete. Counters: the process's peak
// over what it held before the step, and what it holds after, in bytes a
// line (held_B_per_line, peak_B_per_line).

#include "bench/core/ManagedDrawing.h"
#include "bench/core/ModelPeaks.h"
#include "bench/core/ShortLinesDrawing.h"
#include "commands/framework/ColorParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "properties/CFeaturePropertyListCtrl.h"
#include "properties/CPropertyBar.h"
#include "properties/PropertyListItem.h"
#include "properties/ShapeFeaturePropertyBase.h"
#include "tests/properties/PropertyBarFrame.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

struct BarFixture : bench::ManagedDrawing {
    explicit BarFixture(int count)
        : BarFixture([count](double& side) { return bench::MakeMixedDrawing(count, side); }) {}
    explicit BarFixture(const std::function<std::unique_ptr<Draw2dDocument>(double&)>& make)
        : ManagedDrawing(make), target(bar) {
        bar.resize(300, 800);
        manager.SetNotifyTarget(&target);
        bar.SetCommandManager(nullptr, &manager);
        UpdatedDocumentInfo switched(document.get());
        bar.OnDocumentNotify(&switched);
        document->SetNotifyFunction(
            [](NotifyInfoBase* info, void* context) {
                auto* self = static_cast<BarFixture*>(context);
                self->bar.OnDocumentNotify(info);
                self->manager.OnDocumentNotify(info);
                return 1;
            },
            this);
    }
    void ClearAll() {
        document->GetSelectionManager()->UnselectAll(1);
        bar.ClearProperties(CPropertyBar::kKindShapeFeature);
    }

    CPropertyBar bar;
    proptest::PropertyBarFrame target;
};

BarFixture& Cached(int count) {
    return bench::CachedFixture<BarFixture>(count);
}

struct LinesBarFixture : BarFixture {
    explicit LinesBarFixture(int count)
        : BarFixture([count](double& side) { return bench::MakeShortLinesDrawing(count, side); }) {}
    void SelectAll() {
        ClearAll();
        manager.SelectAllFeatures(nullptr);
    }
    // The Delete command, which deletes the selection it starts on.
    void DeleteSelected() { manager.StartCommand(QStringLiteral("Talwick.Edit.Delete")); }
};

// The step's peak and what stays of it, in bytes a line.
struct StepMemory {
    double before = 0;
    void Begin() {
        malloc_trim(0);
        bench::ResetPeakResident();
        before = bench::ResidentBytes();
    }
    void Report(benchmark::State& state, int lines) const {
        state.counters["peak_B_per_line"] = (bench::PeakResidentBytes() - before) / lines;
        state.counters["held_B_per_line"] = (bench::ResidentBytes() - before) / lines;
    }
};

void BM_SelectAllShowsProperties(benchmark::State& state) {
    BarFixture& fixture = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.ClearAll();
        state.ResumeTiming();
        fixture.manager.SelectAllFeatures(nullptr);
    }
    state.counters["targets"] = static_cast<double>(fixture.bar.GetFeatureProperties().size());
    state.counters["rows"] = fixture.bar.GetList()->GetItemCount();
}
BENCHMARK(BM_SelectAllShowsProperties)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ColourChangeOfAll(benchmark::State& state) {
    BarFixture& fixture = Cached(static_cast<int>(state.range(0)));
    fixture.ClearAll();
    fixture.manager.SelectAllFeatures(nullptr);
    QK2Command::ColorParameterItem colour;
    colour.SetId(QK2Command::ShapeFeaturePropertyBase::kIdColor);
    colour.SetColorNo(7);
    PropertyListItem row;
    row.SetValue(&colour);
    int applied = 0;
    for (auto _ : state) {
        PropertyListNotify notify;
        notify.item = &row;
        Q_EMIT fixture.bar.GetList()->ValueEdited(notify);
        fixture.bar.GetList()->OnIdleUpdate();
        applied = notify.result;
        state.PauseTiming();
        fixture.document->Undo(1);
        fixture.document->ClearRedoHistory();
        fixture.bar.GetList()->OnIdleUpdate();
        state.ResumeTiming();
    }
    state.counters["applied"] = applied;
    state.counters["targets"] = static_cast<double>(fixture.bar.GetFeatureProperties().size());
}
BENCHMARK(BM_ColourChangeOfAll)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SelectAllOfLines(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    LinesBarFixture& fixture = bench::CachedFixture<LinesBarFixture>(lines);
    StepMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.ClearAll();
        memory.Begin();
        state.ResumeTiming();
        fixture.manager.SelectAllFeatures(nullptr);
    }
    memory.Report(state, lines);
    state.counters["selected"] = fixture.document->GetSelectionManager()->GetSelectedFeatureCount();
    state.counters["targets"] = static_cast<double>(fixture.bar.GetFeatureProperties().size());
    state.counters["rows"] = fixture.bar.GetList()->GetItemCount();
}
BENCHMARK(BM_SelectAllOfLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteAllSelected(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    LinesBarFixture& fixture = bench::CachedFixture<LinesBarFixture>(lines);
    StepMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.SelectAll();
        memory.Begin();
        state.ResumeTiming();
        fixture.DeleteSelected();
        state.PauseTiming();
        memory.Report(state, lines);
        state.counters["left"] = fixture.document->GetFeatureCount();
        fixture.document->Undo(1);
        fixture.document->ClearRedoHistory();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAllSelected)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoDeleteAll(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    LinesBarFixture& fixture = bench::CachedFixture<LinesBarFixture>(lines);
    StepMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.SelectAll();
        fixture.DeleteSelected();
        memory.Begin();
        state.ResumeTiming();
        fixture.document->Undo(1);
        state.PauseTiming();
        memory.Report(state, lines);
        state.counters["restored"] = fixture.document->GetFeatureCount();
        fixture.document->ClearRedoHistory();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoDeleteAll)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
