// The move and copy commands on large drawings, measured only.
//
// BM_MoveLines and BM_CopyLines: one step of the move (copy) command over
// every line of a drawing of 100,000 or 1,000,000 short lines: the working
// copies, the transformation, the document's update (or add) with its undo
// record and spatial index, and the closing notification. The copy reports
// the heap it adds per copied line (the copy, its record and its undo entry).
// BM_UndoMove and BM_RedoMove: one undo (redo) of that move step.
// BM_RectangularArray: a 100 x 100 array of a part of 100 short lines, close
// to a million new features in one step, with the heap each adds.

#include "bench/core/ManagedDrawing.h"
#include "bench/core/ShortLinesDrawing.h"
#include "commands/modify/Move2dCommand.h"
#include "commands/modify/RectangleArrangeCopy2dCommand.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

double HeapInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

// A manager on a drawing of short lines shown whole, with the move and copy
// commands and every line as a pick seen in the drawing itself.
struct EditFixture : bench::ManagedDrawing {
    explicit EditFixture(int count)
        : ManagedDrawing(
              [count](double& side) { return bench::MakeShortLinesDrawing(count, side); }) {
        move = dynamic_cast<QK2Command::Move2dCommand*>(
            manager.GetOrCreateCommand(QStringLiteral("Talwick.Edit.Move")));
        copy = dynamic_cast<QK2Command::Move2dCommand*>(
            manager.GetOrCreateCommand(QStringLiteral("Talwick.Edit.Copy")));
        const RecordId drawing = document->GetActiveDrawingFeature()->GetDrawingID();
        features.reserve(static_cast<std::size_t>(count));
        for (RecordId id = document->GetNextFeatureRecordID(drawing, -1, 0); id != kNoRecord;
             id = document->GetNextFeatureRecordID(drawing, id, 0)) {
            features.emplace_back(id, kNoRecord);
        }
    }

    QK2Command::Move2dCommand::Outcome Move() {
        return move->MoveFeatures(features, TqGePnt2d(0, 0), 1.0, 1.0, 0.0, TqGePnt2d(3, 4));
    }
    QK2Command::Move2dCommand::Outcome Copy() {
        return copy->CopyFeatures(features, TqGePnt2d(0, 0), 1.0, 1.0, 0.0, TqGePnt2d(3, 4));
    }
    // Back to the drawing as it was made, the undone step forgotten.
    void Restore() {
        document->Undo(1);
        document->ClearRedoHistory();
    }

    QK2Command::Move2dCommand* move = nullptr;
    QK2Command::Move2dCommand* copy = nullptr;
    std::vector<FeatureLayout> features;
};

EditFixture& Cached(int count) {
    return bench::CachedFixture<EditFixture>(count);
}

void BM_MoveLines(benchmark::State& state) {
    EditFixture& fixture = Cached(static_cast<int>(state.range(0)));
    int done = 0;
    for (auto _ : state) {
        done = fixture.Move().done;
        state.PauseTiming();
        fixture.Restore();
        state.ResumeTiming();
    }
    state.counters["moved"] = done;
}
BENCHMARK(BM_MoveLines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyLines(benchmark::State& state) {
    EditFixture& fixture = Cached(static_cast<int>(state.range(0)));
    int done = 0;
    double added = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = HeapInUse();
        state.ResumeTiming();
        done = fixture.Copy().done;
        state.PauseTiming();
        added = HeapInUse() - before;
        fixture.Restore();
        state.ResumeTiming();
    }
    state.counters["copied"] = done;
    state.counters["heap_bytes_per_copy"] = done > 0 ? added / done : 0.0;
}
BENCHMARK(BM_CopyLines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoMove(benchmark::State& state) {
    EditFixture& fixture = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Move();
        state.ResumeTiming();
        fixture.document->Undo(1);
        state.PauseTiming();
        fixture.document->ClearRedoHistory();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoMove)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RedoMove(benchmark::State& state) {
    EditFixture& fixture = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Move();
        fixture.document->Undo(1);
        state.ResumeTiming();
        fixture.document->Redo(1);
        state.PauseTiming();
        fixture.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RedoMove)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RectangularArray(benchmark::State& state) {
    EditFixture& fixture = Cached(100);
    auto* array = dynamic_cast<QK2Command::RectangleArrangeCopy2dCommand*>(
        fixture.manager.GetOrCreateCommand(QStringLiteral("Talwick.Edit.CopyRectangleArrange")));
    const int side = static_cast<int>(state.range(0));
    const double copies = static_cast<double>(side * side - 1) * 100.0;
    double added = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = HeapInUse();
        state.ResumeTiming();
        array->ArrangeCopy(fixture.features, side, side, 0.0, 200.0, 200.0);
        state.PauseTiming();
        added = HeapInUse() - before;
        fixture.Restore();
        state.ResumeTiming();
    }
    state.counters["copied"] = copies;
    state.counters["heap_bytes_per_copy"] = added / copies;
}
BENCHMARK(BM_RectangularArray)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
