// The program's own save and open of a million-line drawing: the document
// stream goes into a compound file piece by piece and is read back from it
// the same way, so a step's peak is the model's, not the model's and the
// stream's. Measured only, as model_bench measures: run one benchmark a
// process (--benchmark_filter) to see each step's own peak.

#include "bench/core/MixedDrawing.h"
#include "bench/core/ModelPeaks.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/CompoundFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace bench;

// The program's own save and open: the stream goes into a compound file
// piece by piece and is read back from it the same way, so the peak is the
// model's, not the model's and the stream's.
const QString kCompoundStreamName = QStringLiteral("QK2Document");

bool SaveToCompoundFile(Draw2dDocument& document, const QString& path) {
    auto file = platform::CompoundFile::Create(path, nullptr);
    return file != nullptr &&
           file->WriteStream(kCompoundStreamName,
                             [&document](QIODevice& device) {
                                 QDataStream stream(&device);
                                 document.SaveToArchive(stream, DrawViewInfo());
                                 return stream.status() == QDataStream::Ok;
                             }) &&
           file->Commit(nullptr);
}

// Reads the program's stream of the compound file at path with read; false
// when the file or its stream does not open.
template <typename Read>
bool ReadCompoundStream(const QString& path, Read&& read) {
    auto file = platform::CompoundFile::Open(path, platform::CompoundFile::Mode::ReadOnly, nullptr);
    std::unique_ptr<QIODevice> device =
        file != nullptr ? file->OpenStream(kCompoundStreamName) : nullptr;
    if (device == nullptr) {
        return false;
    }
    read(*device);
    return true;
}

void BM_SaveMillionLinesToCompoundFile(benchmark::State& state) {
    std::unique_ptr<Draw2dDocument> document = MakeDrawing();
    const PeakCounters peaks;
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines.vmcd"));
    for (auto _ : state) {
        if (!SaveToCompoundFile(*document, path)) {
            state.SkipWithError("the compound file was not written");
            return;
        }
    }
    state.counters["file_bytes_per_line"] = static_cast<double>(QFileInfo(path).size()) / kLines;
    peaks.Report(state, "peak_bytes_per_line", "growth_bytes_per_line");
}
BENCHMARK(BM_SaveMillionLinesToCompoundFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadMillionLinesFromCompoundFile(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines.vmcd"));
    if (!SaveToCompoundFile(*MakeDrawing(), path)) {
        state.SkipWithError("the compound file was not written");
        return;
    }
    const PeakCounters peaks;
    for (auto _ : state) {
        if (!ReadCompoundStream(path, [](QIODevice& device) { LoadFrom(device); })) {
            state.SkipWithError("the compound file does not open");
            return;
        }
    }
    peaks.Report(state, "peak_bytes_per_line", "growth_bytes_per_line");
}
BENCHMARK(BM_LoadMillionLinesFromCompoundFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the file to the first complete picture of the whole drawing in a
// full-HD view, as opening it in the program does. index_wait_ms is what a
// pick right after would still wait for the drawing's index.
void BM_OpenMillionLinesToShown(benchmark::State& state) {
    EnsureApplication();
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines.vmcd"));
    if (!SaveToCompoundFile(*MakeDrawing(), path)) {
        state.SkipWithError("the compound file was not written");
        return;
    }
    double indexWaitMs = 0.0;
    for (auto _ : state) {
        auto document = std::make_unique<Draw2dDocument>();
        const bool read = ReadCompoundStream(path, [&document](QIODevice& device) {
            QDataStream stream(&device);
            DrawViewInfo views;
            QString message;
            document->LoadFromArchive(stream, views, message);
        });
        if (!read) {
            state.SkipWithError("the compound file does not open");
            return;
        }
        BenchHost host;
        {
            Draw2dView view(&host);
            ShowWholeDrawing(view, *document);
            state.PauseTiming();
            const auto waitStart = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(
                document->GetSpatialIndex(document->GetActiveDrawingID())->GetCount());
            indexWaitMs = std::max(indexWaitMs, std::chrono::duration<double, std::milli>(
                                                    std::chrono::steady_clock::now() - waitStart)
                                                    .count());
        }
        document.reset();
        state.ResumeTiming();
    }
    state.counters["index_wait_ms"] = indexWaitMs;
}
BENCHMARK(BM_OpenMillionLinesToShown)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
