// DXF import and export of generated files: 100,000 and 1,000,000 lines and
// 100,000 mixed entities (lines, circles, arcs, polylines, texts). Reports
// the time, and the peak memory the import adds, per entity. Measured only.

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/converters/dxf/DxfWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

// Lets the peak of the resident set start again from the current size.
void ResetPeak() {
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

enum Kind { kLines, kMixed };

QByteArray MakeDxf(Kind kind, int count) {
    std::string dxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$INSUNITS\n 70\n4\n"
                      "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    dxf.reserve(static_cast<std::size_t>(count) * 90);
    char buffer[512];
    for (int i = 0; i < count; ++i) {
        const double x = (i % 1000) * 10.0;
        const double y = (i / 1000) * 10.0;
        const int shape = kind == kLines ? 0 : i % 5;
        switch (shape) {
            case 0:
                std::snprintf(buffer, sizeof buffer,
                              "  0\nLINE\n  8\n0\n 10\n%g\n 20\n%g\n 11\n%g\n 21\n%g\n", x, y,
                              x + 8, y + 5);
                break;
            case 1:
                std::snprintf(buffer, sizeof buffer, "  0\nCIRCLE\n  8\nC\n 10\n%g\n 20\n%g\n 40\n3\n",
                              x + 5, y + 5);
                break;
            case 2:
                std::snprintf(buffer, sizeof buffer,
                              "  0\nARC\n  8\nA\n 10\n%g\n 20\n%g\n 40\n4\n 50\n10\n 51\n200\n",
                              x + 5, y + 5);
                break;
            case 3:
                std::snprintf(buffer, sizeof buffer,
                              "  0\nLWPOLYLINE\n  8\nP\n 90\n4\n 70\n1\n 10\n%g\n 20\n%g\n"
                              " 10\n%g\n 20\n%g\n 42\n0.4\n 10\n%g\n 20\n%g\n 10\n%g\n 20\n%g\n",
                              x, y, x + 8, y, x + 8, y + 8, x, y + 8);
                break;
            default:
                std::snprintf(buffer, sizeof buffer,
                              "  0\nTEXT\n  8\nT\n 10\n%g\n 20\n%g\n 40\n2.5\n  1\nNote %d\n", x, y,
                              i);
                break;
        }
        dxf += buffer;
    }
    dxf += "  0\nENDSEC\n  0\nEOF\n";
    return QByteArray::fromStdString(dxf);
}

struct Case {
    Kind kind;
    int count;
};

const Case kCases[] = {{kLines, 100000}, {kLines, 1000000}, {kMixed, 100000}};

const QByteArray& Dxf(int index) {
    static std::map<int, QByteArray> files;
    auto found = files.find(index);
    if (found == files.end()) {
        found = files.emplace(index, MakeDxf(kCases[index].kind, kCases[index].count)).first;
    }
    return found->second;
}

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
BENCHMARK(BM_DxfImport)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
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
