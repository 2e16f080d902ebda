// The document model on a large drawing: one million lines added in one
// operation, undone and redone, saved (into memory and into a file) and
// loaded, and one million mixed features added. Measured only; the peak
// resident size after each step is reported as bytes per line (per
// feature), of the whole process and over what it held before the step.
// Run one benchmark a process (--benchmark_filter) to see each step's own
// peak.

#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "platform/CompoundFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <memory>

namespace {

constexpr int kLines = 1000000;

// The process's peak resident size since the last ResetPeakResident (VmHWM),
// or since it began where that cannot be read.
double PeakResidentBytes() {
    double peak = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kib = 0;
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) {
                peak = static_cast<double>(kib) * 1024.0;
            }
        }
        std::fclose(status);
    }
    if (peak == 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
    }
    return peak;
}

// Starts the peak anew at what the process holds now, so that a step's peak
// is its own and not that of the set-up before it (making the drawing that
// is then saved, or the file that is then loaded).
void ResetPeakResident() {
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

double ResidentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The peak per line from its construction on, of the whole process and over
// what the process held then (the libraries, the runner, and the set-up's
// drawing where the step works on one).
class PeakCounters {
public:
    PeakCounters() {
        // What the set-up freed goes back to the system first, so that it
        // counts neither as held at the start nor in the peak.
        malloc_trim(0);
        m_start = ResidentBytes();
        ResetPeakResident();
    }
    void Report(benchmark::State& state, const char* peak, const char* growth) const {
        const double top = PeakResidentBytes();
        state.counters[peak] = top / kLines;
        state.counters[growth] = (top - m_start) / kLines;
    }

private:
    double m_start = 0;
};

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

void LoadFrom(QIODevice& device) {
    Draw2dDocument document;
    QDataStream stream(&device);
    DrawViewInfo views;
    QString message;
    document.LoadFromArchive(stream, views, message);
    benchmark::DoNotOptimize(document.GetFeatureCount());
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
        auto file =
            platform::CompoundFile::Open(path, platform::CompoundFile::Mode::ReadOnly, nullptr);
        std::unique_ptr<QIODevice> device =
            file != nullptr ? file->OpenStream(kCompoundStreamName) : nullptr;
        if (device == nullptr) {
            state.SkipWithError("the compound file does not open");
            return;
        }
        LoadFrom(*device);
    }
    peaks.Report(state, "peak_bytes_per_line", "growth_bytes_per_line");
}
BENCHMARK(BM_LoadMillionLinesFromCompoundFile)->Unit(benchmark::kMillisecond)->Iterations(3);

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
