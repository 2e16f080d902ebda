// The rectangle trim among 1,000,000 lines, measured only: 990,000 short
// lines of about a millimetre scattered over a square of 2,000 mm, and
// 10,000 long level lines across it, 0.2 mm apart. A rectangle 10 mm wide
// and as high as the square, in a band the short lines keep clear of, cuts
// every long line in two. From the second corner (the command's step: the
// trimming service, the 10,000 deletions and 20,000 pieces in one undo step)
// to the view's picture of the whole drawing drawn again in full on the
// render threads. The trim is undone between runs, outside the measured time;
// the redraw of the unchanged drawing is measured beside it.

#include "bench/core/ManagedDrawing.h"
#include "commands/framework/CommandManager.h"
#include "commands/modify/Trim2dCommand.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int kLines = 1000000;
constexpr int kCutLines = 10000;
// The band the rectangle spans and the short lines keep out of.
constexpr double kBandLeft = 990.0;
constexpr double kBandRight = 1010.0;
constexpr double kCutLeft = 995.0;
constexpr double kCutRight = 1005.0;

std::unique_ptr<Draw2dDocument> MakeDrawing(double& side) {
    auto document = std::make_unique<Draw2dDocument>();
    const RecordId layer = document->AddLayer(QStringLiteral("Lines"));
    document->SetCurrentLayerID(layer);
    side = std::sqrt(static_cast<double>(kLines)) * 2.0;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0.0, side);
    std::uniform_real_distribution<double> offset(-0.7, 0.7);
    Line2dFeature line;
    line.SetLayerID(layer);
    document->BeginUndoOperation();
    for (int i = 0; i < kLines - kCutLines;) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        const TqGePnt2d end(x + offset(random) + 0.8, y + offset(random));
        if (std::max(x, end.X()) >= kBandLeft && std::min(x, end.X()) <= kBandRight) {
            continue;
        }
        line.SetPoint(TqGePnt2d(x, y), end);
        document->AddFeature(&line, nullptr, 0);
        ++i;
    }
    const double pitch = side / kCutLines;
    for (int i = 0; i < kCutLines; ++i) {
        const double y = (i + 0.5) * pitch;
        line.SetPoint(TqGePnt2d(0.0, y), TqGePnt2d(side, y));
        document->AddFeature(&line, nullptr, 0);
    }
    document->EndUndoOperation();
    document->ClearUndoRedoHistory();
    return document;
}

struct TrimFixture : bench::ManagedDrawing {
    explicit TrimFixture(int) : ManagedDrawing(MakeDrawing) {
        // As the program's views render: on the worker threads.
        view.SetAsyncRendering(true);
        view.UpdateView(1, 1);
        view.WaitForRender(60000);
    }
};

void BM_TrimRectangleAcrossTenThousandLines(benchmark::State& state) {
    TrimFixture& drawing = bench::CachedFixture<TrimFixture>(kLines);
    CommandManager& manager = drawing.manager;
    if (!manager.StartCommand(QStringLiteral("Talwick.Edit.TrimRect"))) {
        state.SkipWithError("the rectangle trim did not start");
        return;
    }
    const TqGePnt2d first(kCutLeft, -10.0);
    const TqGePnt2d second(kCutRight, drawing.side + 10.0);
    using Clock = std::chrono::steady_clock;
    Clock::duration step{};
    Clock::duration redraw{};
    int features = 0;
    for (auto _ : state) {
        state.PauseTiming();
        manager.SetPointValue(0, first, false, false);
        state.ResumeTiming();
        const Clock::time_point corner = Clock::now();
        manager.SetPointValue(1, second, false, false);
        const Clock::time_point stepped = Clock::now();
        drawing.view.UpdateView(1, 0);
        drawing.view.WaitForRender(60000);
        step += stepped - corner;
        redraw += Clock::now() - stepped;
        state.PauseTiming();
        features = drawing.document->GetFeatureCount();
        drawing.document->Undo();
        drawing.document->ClearRedoHistory();
        drawing.view.UpdateView(1, 0);
        drawing.view.WaitForRender(60000);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["step_ms"] = std::chrono::duration<double, std::milli>(step).count() / runs;
    state.counters["redraw_ms"] = std::chrono::duration<double, std::milli>(redraw).count() / runs;
    // Every long line in two pieces: 10,000 more features.
    state.counters["features_after"] = features;
    manager.CancelAllCommands();
}

// For comparison: the same picture drawn again in full with nothing changed.
void BM_RedrawUnchangedDrawing(benchmark::State& state) {
    TrimFixture& drawing = bench::CachedFixture<TrimFixture>(kLines);
    for (auto _ : state) {
        drawing.view.UpdateView(1, 1);
        drawing.view.WaitForRender(60000);
    }
}

}  // namespace

BENCHMARK(BM_TrimRectangleAcrossTenThousandLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RedrawUnchangedDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);
