// The document model on a large drawing: one million lines added in one
// operation, undone and redone, saved and loaded. Measured only; the peak
// resident size after each step is reported as bytes per line.

#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

constexpr int kLines = 1000000;

double PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

std::unique_ptr<Draw2dDocument> MakeDrawing() {
    auto document = std::make_unique<Draw2dDocument>();
    const RecordId layer = document->AddLayer(QStringLiteral("Lines"));
    Line2dFeature line;
    line.SetLayerID(layer);
    document->BeginUndoOperation();
    for (int i = 0; i < kLines; ++i) {
        const double x = i % 1000;
        const double y = i / 1000;
        line.SetPoint(TqGePnt2d(x, y), TqGePnt2d(x + 0.75, y + 0.5));
        document->AddFeature(&line, nullptr, 0);
    }
    document->EndUndoOperation();
    return document;
}

QByteArray Save(Draw2dDocument& document) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    document.SaveToArchive(stream, DrawViewInfo());
    return bytes;
}

void BM_AddMillionLines(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<Draw2dDocument> document = MakeDrawing();
        benchmark::DoNotOptimize(document->GetFeatureCount());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_line"] = PeakResidentBytes() / kLines;
}
BENCHMARK(BM_AddMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoRedoMillionLines(benchmark::State& state) {
    std::unique_ptr<Draw2dDocument> document = MakeDrawing();
    for (auto _ : state) {
        document->Undo(1);
        document->Redo(1);
    }
    state.counters["peak_bytes_per_line"] = PeakResidentBytes() / kLines;
}
BENCHMARK(BM_UndoRedoMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveMillionLines(benchmark::State& state) {
    std::unique_ptr<Draw2dDocument> document = MakeDrawing();
    qsizetype size = 0;
    for (auto _ : state) {
        size = Save(*document).size();
    }
    state.counters["file_bytes_per_line"] = static_cast<double>(size) / kLines;
    state.counters["peak_bytes_per_line"] = PeakResidentBytes() / kLines;
}
BENCHMARK(BM_SaveMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadMillionLines(benchmark::State& state) {
    QByteArray bytes;
    {
        std::unique_ptr<Draw2dDocument> document = MakeDrawing();
        bytes = Save(*document);
    }
    for (auto _ : state) {
        Draw2dDocument document;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        DrawViewInfo views;
        QString message;
        document.LoadFromArchive(stream, views, message);
        benchmark::DoNotOptimize(document.GetFeatureCount());
    }
    state.counters["peak_bytes_per_line"] = PeakResidentBytes() / kLines;
}
BENCHMARK(BM_LoadMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
