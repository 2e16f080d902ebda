// The document model on a large drawing: one million lines added in one
// operation, undone and redone, saved and loaded (in memory and through a
// file), and one million mixed features added. Measured only; the peak
// resident size after each step is reported as bytes per line (per
// feature), of the whole process and over what it held before the step.
// Run one benchmark a process (--benchmark_filter) to see each step's own
// peak. The program's own save and open through its compound file are in
// model_file_bench, which links the libraries they need.

#include "bench/core/ModelPeaks.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>

namespace {

using namespace bench;

QByteArray Save(Draw2dDocument& document) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    document.SaveToArchive(stream, DrawViewInfo());
    return bytes;
}

void BM_AddMillionLines(benchmark::State& state) {
    const PeakCounters peaks;
    for (auto _ : state) {
        std::unique_ptr<Draw2dDocument> document = MakeDrawing();
        benchmark::DoNotOptimize(document->GetFeatureCount());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    peaks.Report(state, "peak_bytes_per_line", "growth_bytes_per_line");
}
BENCHMARK(BM_AddMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoRedoMillionLines(benchmark::State& state) {
    std::unique_ptr<Draw2dDocument> document = MakeDrawing();
    const PeakCounters peaks;
    for (auto _ : state) {
        document->Undo(1);
        document->Redo(1);
    }
    peaks.Report(state, "peak_bytes_per_line", "growth_bytes_per_line");
}
BENCHMARK(BM_UndoRedoMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveMillionLines(benchmark::State& state) {
    std::unique_ptr<Draw2dDocument> document = MakeDrawing();
    const PeakCounters peaks;
    qsizetype size = 0;
    for (auto _ : state) {
        size = Save(*document).size();
    }
    state.counters["file_bytes_per_line"] = static_cast<double>(size) / kLines;
    peaks.Report(state, "peak_bytes_per_line", "growth_bytes_per_line");
}
BENCHMARK(BM_SaveMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same save into a file, as the streamed path writes it piece by
// piece: the peak is the model's own, without the bytes of the file that
// the buffer above holds.
void BM_SaveMillionLinesToFile(benchmark::State& state) {
    std::unique_ptr<Draw2dDocument> document = MakeDrawing();
    const PeakCounters peaks;
    qint64 size = 0;
    for (auto _ : state) {
        QTemporaryFile file;
        if (!file.open()) {
            state.SkipWithError("no temporary file");
            return;
        }
        QDataStream stream(&file);
        document->SaveToArchive(stream, DrawViewInfo());
        size = file.size();
    }
    state.counters["file_bytes_per_line"] = static_cast<double>(size) / kLines;
    peaks.Report(state, "peak_bytes_per_line", "growth_bytes_per_line");
}
BENCHMARK(BM_SaveMillionLinesToFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadMillionLines(benchmark::State& state) {
    QByteArray bytes;
    {
        std::unique_ptr<Draw2dDocument> document = MakeDrawing();
        bytes = Save(*document);
    }
    const PeakCounters peaks;
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        LoadFrom(buffer);
    }
    peaks.Report(state, "peak_bytes_per_line", "growth_bytes_per_line");
}
BENCHMARK(BM_LoadMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same load from a file, read piece by piece as the program reads its
// stream: the peak is the model's own, without the bytes of the file that
// the buffer above holds.
void BM_LoadMillionLinesFromFile(benchmark::State& state) {
    QTemporaryFile file;
    if (!file.open()) {
        state.SkipWithError("no temporary file");
        return;
    }
    {
        std::unique_ptr<Draw2dDocument> document = MakeDrawing();
        QDataStream stream(&file);
        document->SaveToArchive(stream, DrawViewInfo());
    }
    const PeakCounters peaks;
    for (auto _ : state) {
        if (!file.seek(0)) {
            state.SkipWithError("the file does not rewind");
            return;
        }
        LoadFrom(file);
    }
    peaks.Report(state, "peak_bytes_per_line", "growth_bytes_per_line");
}
BENCHMARK(BM_LoadMillionLinesFromFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Lines, arcs, circles and polylines, a quarter each.
void BM_AddMillionMixedFeatures(benchmark::State& state) {
    const PeakCounters peaks;
    for (auto _ : state) {
        auto document = std::make_unique<Draw2dDocument>();
        const RecordId layer = document->AddLayer(QStringLiteral("Shapes"));
        Line2dFeature line;
        Arc2dFeature arc;
        arc.SetRadius(0.5);
        Circle2dFeature circle(TqGePnt2d(), 0.4);
        Polyline2dFeature polyline;
        for (Feature2dBase* feature :
             std::initializer_list<Feature2dBase*>{&line, &arc, &circle, &polyline}) {
            feature->SetLayerID(layer);
        }
        document->BeginUndoOperation();
        for (int i = 0; i < kLines; ++i) {
            const double x = i % 1000;
            const double y = i / 1000;
            switch (i % 4) {
                case 0:
                    line.SetPoint(TqGePnt2d(x, y), TqGePnt2d(x + 0.75, y + 0.5));
                    document->AddFeature(&line, nullptr, 0);
                    break;
                case 1:
                    arc.SetCenterPoint(TqGePnt2d(x, y));
                    arc.SetAngle(10.0 * (i % 36), 10.0 * (i % 36) + 120.0);
                    document->AddFeature(&arc, nullptr, 0);
                    break;
                case 2:
                    circle.SetCenterPoint(TqGePnt2d(x, y));
                    document->AddFeature(&circle, nullptr, 0);
                    break;
                default:
                    polyline.SetPointArray({TqGePnt2d(x, y), TqGePnt2d(x + 0.6, y + 0.2),
                                            TqGePnt2d(x + 0.9, y + 0.8)});
                    document->AddFeature(&polyline, nullptr, 0);
                    break;
            }
        }
        document->EndUndoOperation();
        benchmark::DoNotOptimize(document->GetFeatureCount());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    peaks.Report(state, "peak_bytes_per_feature", "growth_bytes_per_feature");
}
BENCHMARK(BM_AddMillionMixedFeatures)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
