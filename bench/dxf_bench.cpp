// DXF import and export of generated files: 100,000 and 1,000,000 lines,
// 100,000 mixed entities (lines, circles, arcs, polylines, texts) and a
// drawing of 200,000 entities of every common kind (lines, arcs, circles,
// texts, hatches, dimensions, block inserts). Reports the time, and the peak
// memory the import adds, per entity; from a file on disk to the first
// complete picture of a full-HD view; and beside it the floor: the file read
// and cut into its group code / value pairs with nothing built. Measured only.

#include "bench/core/MixedDrawing.h"
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/converters/dxf/DxfWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace {

// A field of /proc/self/status in kB (VmRSS, VmHWM).
long StatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

// The calling thread's CPU time so far.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Lets the peak of the resident set start again from the current size,
// after handing the heap that earlier runs freed back to the system (else a
// run that fits in it shows no growth).
void ResetPeak() {
    malloc_trim(0);
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

enum Kind { kLines, kMixed, kDrafting };

enum Shape { kLine, kCircle, kArc, kPolyline, kText, kHatch, kDimension, kInsert };

// One entity about (x, y); i numbers texts and turns inserts.
void AppendEntity(std::string& dxf, Shape shape, int i, double x, double y) {
    char buffer[1024];
    switch (shape) {
        case kLine:
            std::snprintf(buffer, sizeof buffer,
                          "  0\nLINE\n  8\n0\n 10\n%g\n 20\n%g\n 11\n%g\n 21\n%g\n", x, y, x + 8,
                          y + 5);
            break;
        case kCircle:
            std::snprintf(buffer, sizeof buffer, "  0\nCIRCLE\n  8\nC\n 10\n%g\n 20\n%g\n 40\n3\n",
                          x + 5, y + 5);
            break;
        case kArc:
            std::snprintf(buffer, sizeof buffer,
                          "  0\nARC\n  8\nA\n 10\n%g\n 20\n%g\n 40\n4\n 50\n10\n 51\n200\n", x + 5,
                          y + 5);
            break;
        case kPolyline:
            std::snprintf(buffer, sizeof buffer,
                          "  0\nLWPOLYLINE\n  8\nP\n 90\n4\n 70\n1\n 10\n%g\n 20\n%g\n"
                          " 10\n%g\n 20\n%g\n 42\n0.4\n 10\n%g\n 20\n%g\n 10\n%g\n 20\n%g\n",
                          x, y, x + 8, y, x + 8, y + 8, x, y + 8);
            break;
        case kText:
            std::snprintf(buffer, sizeof buffer,
                          "  0\nTEXT\n  8\nT\n 10\n%g\n 20\n%g\n 40\n2.5\n  1\nNote %d\n", x, y, i);
            break;
        case kHatch:
            // A solid square of four line edges.
            std::snprintf(buffer, sizeof buffer,
                          "  0\nHATCH\n  8\nH\n 10\n0\n 20\n0\n 30\n0\n210\n0\n220\n0\n230\n1\n"
                          "  2\nSOLID\n 70\n1\n 71\n0\n 91\n1\n 92\n1\n 93\n4\n"
                          " 72\n1\n 10\n%g\n 20\n%g\n 11\n%g\n 21\n%g\n"
                          " 72\n1\n 10\n%g\n 20\n%g\n 11\n%g\n 21\n%g\n"
                          " 72\n1\n 10\n%g\n 20\n%g\n 11\n%g\n 21\n%g\n"
                          " 72\n1\n 10\n%g\n 20\n%g\n 11\n%g\n 21\n%g\n"
                          " 97\n0\n 75\n0\n 76\n1\n 98\n0\n",
                          x, y, x + 6, y, x + 6, y, x + 6, y + 6, x + 6, y + 6, x, y + 6, x, y + 6,
                          x, y);
            break;
        case kDimension:
            std::snprintf(buffer, sizeof buffer,
                          "  0\nDIMENSION\n  8\nD\n  3\nSTANDARD\n 10\n%g\n 20\n%g\n"
                          " 11\n%g\n 21\n%g\n 70\n32\n  1\n\n 13\n%g\n 23\n%g\n"
                          " 14\n%g\n 24\n%g\n 50\n0\n",
                          x + 8, y + 4, x + 4, y + 4, x, y, x + 8, y);
            break;
        case kInsert:
            std::snprintf(buffer, sizeof buffer,
                          "  0\nINSERT\n  8\nB\n  2\nSEAT\n 10\n%g\n 20\n%g\n 41\n1\n 42\n1\n"
                          " 50\n%d\n",
                          x, y, (i % 4) * 90);
            break;
    }
    dxf += buffer;
}

// Lines only; lines, circles, arcs, polylines and texts by turns; or the
// drafting mix: lines, arcs, circles, texts, hatches, dimensions and inserts
// of a block of four lines by turns.
QByteArray MakeDxf(Kind kind, int count) {
    std::string dxf =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$INSUNITS\n 70\n4\n"
        "  0\nENDSEC\n";
    if (kind == kDrafting) {
        dxf +=
            "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nSEAT\n 70\n0\n 10\n0\n 20\n0\n"
            "  3\nSEAT\n";
        for (const char* edge :
             {" 10\n0\n 20\n0\n 11\n4\n 21\n0\n", " 10\n4\n 20\n0\n 11\n4\n 21\n4\n",
              " 10\n4\n 20\n4\n 11\n0\n 21\n4\n", " 10\n0\n 20\n4\n 11\n0\n 21\n0\n"}) {
            dxf += std::string("  0\nLINE\n  8\n0\n") + edge;
        }
        dxf += "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n";
    }
    dxf += "  0\nSECTION\n  2\nENTITIES\n";
    dxf.reserve(static_cast<std::size_t>(count) * (kind == kDrafting ? 160 : 90));
    constexpr Shape kMixedShapes[] = {kLine, kCircle, kArc, kPolyline, kText};
    constexpr Shape kDraftingShapes[] = {kLine, kArc, kCircle, kText, kHatch, kDimension, kInsert};
    for (int i = 0; i < count; ++i) {
        const Shape shape = kind == kLines   ? kLine
                            : kind == kMixed ? kMixedShapes[i % 5]
                                             : kDraftingShapes[i % 7];
        AppendEntity(dxf, shape, i, (i % 1000) * 10.0, (i / 1000) * 10.0);
    }
    dxf += "  0\nENDSEC\n  0\nEOF\n";
    return QByteArray::fromStdString(dxf);
}

struct Case {
    Kind kind;
    int count;
};

const Case kCases[] = {{kLines, 100000}, {kLines, 1000000}, {kMixed, 100000}, {kDrafting, 200000}};

const QByteArray& Dxf(int index) {
    static std::map<int, QByteArray> files;
    auto found = files.find(index);
    if (found == files.end()) {
        found = files.emplace(index, MakeDxf(kCases[index].kind, kCases[index].count)).first;
    }
    return found->second;
}

// The read into the model from memory. Run in a process of its own it has no
// application, so texts and dimension values are measured as square cells;
// BM_DxfOpenToShown measures them in their fonts, as the program does.
void BM_DxfImport(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const QByteArray& data = Dxf(index);
    long peakKb = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = StatusKb("VmRSS");
        auto document = std::make_unique<Draw2dDocument>();
        document->InitDocument();
        ACadConvSetting setting;
        const int result = DxfReader(*document, setting).ReadData(data);
        if (result < 0) {
            state.SkipWithError("the reader refused the file");
            break;
        }
        peakKb = std::max(peakKb, StatusKb("VmHWM") - before);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    const double entities = kCases[index].count;
    state.counters["entities"] = entities;
    state.counters["us_per_entity"] = benchmark::Counter(
        entities * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_bytes_per_entity"] = peakKb * 1024.0 / entities;
    state.counters["peak_MB"] = peakKb / 1024.0;
}

// The generated file of a case written once to a temporary folder.
QString DxfPath(int index) {
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/case%1.dxf").arg(index);
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(Dxf(index));
        }
    }
    return path;
}

// The floor of an import: the file read from disk and cut into group code /
// value pairs, the codes and the coordinates parsed, nothing else built.
void BM_DxfReadAndTokenise(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const QString path = DxfPath(index);
    std::size_t pairs = 0;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the file did not open");
            break;
        }
        const QByteArray data = file.readAll();
        const char* at = data.constData();
        const char* const end = at + data.size();
        double sum = 0.0;
        pairs = 0;
        while (at < end) {
            const char* codeEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
            if (codeEnd == nullptr) {
                break;
            }
            while (at < codeEnd && *at == ' ') {
                ++at;
            }
            int code = 0;
            std::from_chars(at, codeEnd, code);
            const char* value = codeEnd + 1;
            const char* valueEnd = static_cast<const char*>(std::memchr(value, '\n', end - value));
            if (valueEnd == nullptr) {
                valueEnd = end;
            }
            if (code >= 10 && code < 60) {
                double number = 0.0;
                std::from_chars(value, valueEnd, number);
                sum += number;
            }
            ++pairs;
            at = valueEnd + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["entities"] = kCases[index].count;
    state.counters["pairs"] = static_cast<double>(pairs);
}
// The two cases of the goals: a million lines and the drafting mix.
void GoalCases(benchmark::internal::Benchmark* bench) {
    bench->Arg(1)->Arg(3)->ArgName("case")->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_DxfReadAndTokenise)->Apply(GoalCases);

// From the file on disk to the first complete picture of the whole drawing
// in a full-HD view, as opening it in the program does; the peak memory
// over what the process held before. direct:0 passes every entity through
// dxflib, as the reader did before it handed the kinds kept beside the
// stream to the adapter itself.
void BM_DxfOpenToShown(benchmark::State& state) {
    bench::EnsureApplication();
    const int index = static_cast<int>(state.range(0));
    const bool direct = state.range(1) != 0;
    // paper:1 places the model space on the paper as a part drawing, as the
    // import does unless the user turns it off.
    const bool onPaper = state.range(2) != 0;
    const QString path = DxfPath(index);
    long peakKb = 0;
    // The first open of the process, as a program just started opens a
    // file: later ones also count what the allocator kept of the ones
    // before.
    long firstPeakKb = -1;
    // The peak once the file is read, before the view shows it.
    long readPeakKb = 0;
    int features = 0;
    // The read alone (file to document), the worst of the runs: the rest
    // is the view's set-up and its first picture.
    double readMs = 0.0;
    // From the document read to its first complete picture, the mean of
    // the runs: the view's share.
    double showMs = 0.0;
    // The reading thread's CPU time of the read, the least of the runs:
    // steadier than the wall time on a loaded machine, and beside it what
    // the read waits for (the builder threads, the disk).
    double readCpuMs = std::numeric_limits<double>::infinity();
    // From the document read to its first complete picture, the worst of
    // the runs: the view's share.
    double viewMs = 0.0;
    for (auto _ : state) {
        ResetPeak();
        const long before = StatusKb("VmRSS");
        auto document = std::make_unique<Draw2dDocument>();
        document->InitDocument();
        ACadConvSetting setting;
        setting.ModelSpaceOnlyRead = onPaper ? 0 : 1;
        DxfReader reader(*document, setting);
        reader.SetDirectEntities(direct);
        const auto readStart = std::chrono::steady_clock::now();
        const double readCpuStart = ThreadCpuMs();
        if (reader.Read(path) < 0) {
            state.SkipWithError("the reader refused the file");
            break;
        }
        readCpuMs = std::min(readCpuMs, ThreadCpuMs() - readCpuStart);
        const auto readEnd = std::chrono::steady_clock::now();
        readMs = std::max(readMs,
                          std::chrono::duration<double, std::milli>(readEnd - readStart).count());
        readPeakKb = std::max(readPeakKb, StatusKb("VmHWM") - before);
        bench::BenchHost host;
        {
            const auto showStart = std::chrono::steady_clock::now();
            Draw2dView view(&host);
            bench::ShowWholeDrawing(view, *document);
            showMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                showStart)
                          .count();
            viewMs = std::max(viewMs, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - readEnd)
                                          .count());
            peakKb = std::max(peakKb, StatusKb("VmHWM") - before);
            if (firstPeakKb < 0) {
                firstPeakKb = StatusKb("VmHWM") - before;
            }
            features = document->GetFeatureCount();
            state.PauseTiming();
        }
        document.reset();
        state.ResumeTiming();
    }
    state.counters["entities"] = kCases[index].count;
    state.counters["features"] = features;
    state.counters["peak_MB"] = peakKb / 1024.0;
    state.counters["first_peak_MB"] = firstPeakKb / 1024.0;
    state.counters["read_ms"] = readMs;
    state.counters["read_cpu_ms"] = readCpuMs;
    state.counters["view_ms"] = viewMs;
    state.counters["read_peak_MB"] = readPeakKb / 1024.0;
    state.counters["show_ms"] =
        state.iterations() > 0 ? showMs / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_DxfOpenToShown)
    ->Args({1, 1, 0})
    ->Args({3, 1, 0})
    ->Args({1, 0, 0})
    ->Args({3, 0, 0})
    ->Args({1, 1, 1})
    ->Args({3, 1, 1})
    ->ArgNames({"case", "direct", "paper"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_DxfImport)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("case")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_DxfExport(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    auto document = std::make_unique<Draw2dDocument>();
    document->InitDocument();
    ACadConvSetting setting;
    if (DxfReader(*document, setting).ReadData(Dxf(index)) < 0) {
        state.SkipWithError("the reader refused the file");
        return;
    }
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/out.dxf");
    setting.InitTqToDwgOptions(document.get());
    for (auto _ : state) {
        if (DxfWriter(*document, setting).Write(path) < 0) {
            state.SkipWithError("the writer failed");
            break;
        }
    }
    const double entities = kCases[index].count;
    state.counters["entities"] = entities;
    state.counters["us_per_entity"] = benchmark::Counter(
        entities * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DxfExport)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("case")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
