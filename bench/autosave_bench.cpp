// One auto-save pass over a drawing of 100,000 and 1,000,000 lines: the copy
// of a changed drawing written to the recovery folder, with its entry. The
// pass runs on the UI thread, so this is how long the program stands still.
// Measured only; folders and settings are private to the run.

#include "app/CQK2Doc.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "platform/Application.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace {

platform::Application& EnsureApplication() {
    static int argc = 1;
    static char name[] = "autosave_bench";
    static char* argv[] = {name, nullptr};
    static QTemporaryDir home;
    static std::unique_ptr<platform::Application> application;
    if (!application) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
        application = std::make_unique<platform::Application>(argc, argv);
        application->SetRegistryKey(QStringLiteral("Talwick"));
        application->SetProfileName(QStringLiteral("Talwick CAD Meridel\\4.0"));
    }
    return *application;
}

void AddLines(CQK2Doc& doc, int count, std::mt19937& random) {
    Draw2dDocument& core = *doc.GetDraw2dDocument();
    const double side = std::sqrt(static_cast<double>(count)) * 2.0;
    std::uniform_real_distribution<double> coordinate(0.0, side);
    Line2dFeature line;
    line.SetLayerID(core.GetCurrentLayerID());
    core.BeginUndoOperation();
    for (int i = 0; i < count; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        line.SetPoint(TqGePnt2d(x, y), TqGePnt2d(x + 0.8, y + 0.3));
        core.AddFeature(&line, core.GetActiveDrawingID(), 0);
    }
    core.EndUndoOperation();
}

CQK2Doc& Cached(int count) {
    static std::map<int, std::unique_ptr<CQK2Doc>> documents;
    std::unique_ptr<CQK2Doc>& doc = documents[count];
    if (!doc) {
        EnsureApplication();
        doc = std::make_unique<CQK2Doc>();
        doc->OnNewDocument();
        doc->SetTitle(QStringLiteral("Lines%1").arg(count));
        std::mt19937 random(5);
        AddLines(*doc, count, random);
    }
    return *doc;
}

void BM_AutoSavePass(benchmark::State& state) {
    CQK2Doc& doc = Cached(static_cast<int>(state.range(0)));
    std::mt19937 random(7);
    for (auto _ : state) {
        state.PauseTiming();
        AddLines(doc, 1, random);  // one edit since the previous pass
        state.ResumeTiming();
        if (!doc.AutoSaveRecoveryFile()) {
            state.SkipWithError("the copy was not written");
            break;
        }
    }
    state.counters["copy_MB"] =
        static_cast<double>(QFileInfo(doc.GetRecoveryFilePath()).size()) / 1e6;
}
BENCHMARK(BM_AutoSavePass)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pass's first half: the drawing's stream built in memory, before any of
// it reaches the disk.
void BM_DocumentStream(benchmark::State& state) {
    CQK2Doc& doc = Cached(static_cast<int>(state.range(0)));
    const DrawViewInfo views;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.GetDraw2dDocument()->SaveToArchive(QByteArray(), views));
    }
}
BENCHMARK(BM_DocumentStream)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
