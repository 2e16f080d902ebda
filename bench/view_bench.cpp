// The program's drawing view on a generated drawing of lines and arcs
// (100,000 and 1,000,000 features): opening the saved file, a full redraw of
// a 1920 x 1080 view, a zoom step, and how soon a redraw that input made
// pointless stops. Measured only.

#include "app/CQK2Doc.h"
#include "app/CQK2View.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "app_view_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication application(argc, argv);
    }
}

// Half lines, half arcs of about a millimetre, at the density of a busy drawing.
void Fill(CQK2Doc& doc, int count) {
    Draw2dDocument& core = *doc.GetDraw2dDocument();
    const DrawingFeatureBase* part = core.GetDrawingFeatureByIndex(1);
    core.ActivateDrawingFeature(part->GetDrawingID(), kNoRecord, 0);
    const double side = std::sqrt(static_cast<double>(count)) * 2.0;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0.0, side);
    Line2dFeature line;
    line.SetLayerID(core.GetCurrentLayerID());
    Arc2dFeature arc;
    arc.SetLayerID(core.GetCurrentLayerID());
    arc.SetRadius(0.5);
    core.BeginUndoOperation();
    for (int i = 0; i < count; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        if (i % 2 == 0) {
            line.SetPoint(TqGePnt2d(x, y), TqGePnt2d(x + 0.8, y + 0.3));
            core.AddFeature(&line, part->GetDrawingID(), 0);
        } else {
            arc.SetCenterPoint(TqGePnt2d(x, y));
            arc.SetAngle(10.0 * (i % 36), 10.0 * (i % 36) + 120.0);
            core.AddFeature(&arc, part->GetDrawingID(), 0);
        }
    }
    core.EndUndoOperation();
    core.ClearUndoRedoHistory();
}

struct Fixture {
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<CQK2Doc> doc;
    std::unique_ptr<CQK2View> view;
};

Fixture& Cached(int count) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture>& fixture = fixtures[count];
    if (!fixture) {
        EnsureApplication();
        fixture = std::make_unique<Fixture>();
        fixture->path = QDir(fixture->folder.path()).filePath(QStringLiteral("plan.vmcd"));
        CQK2Doc made;
        made.OnNewDocument();
        Fill(made, count);
        made.DoSave(fixture->path, true);
        fixture->doc = std::make_unique<CQK2Doc>();
        fixture->doc->OnOpenDocument(fixture->path);
        fixture->view = std::make_unique<CQK2View>(fixture->doc->GetDraw2dDocument());
        fixture->view->resize(1920, 1080);
        Draw2dView& view = *fixture->view->GetDraw2dView();
        view.SetAsyncRendering(false);
        view.SetDrawingFeature(fixture->doc->GetDraw2dDocument()->GetActiveDrawingFeature());
        view.InitializeView(0);
        view.ResizeView();
        view.ZoomAll();
        view.RenderNow();
    }
    return *fixture;
}

void BM_OpenDocument(benchmark::State& state) {
    Fixture& fixture = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CQK2Doc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(fixture.path));
    }
}
BENCHMARK(BM_OpenDocument)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FullRedraw(benchmark::State& state) {
    Draw2dView& view = *Cached(static_cast<int>(state.range(0))).view->GetDraw2dView();
    view.ZoomAll();
    for (auto _ : state) {
        view.UpdateView(1, 1);
        benchmark::DoNotOptimize(view.RenderNow());
    }
}
BENCHMARK(BM_FullRedraw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZoomStep(benchmark::State& state) {
    Draw2dView& view = *Cached(static_cast<int>(state.range(0))).view->GetDraw2dView();
    view.ZoomAll();
    bool in = true;
    for (auto _ : state) {
        if (in) {
            view.ZoomIn(QPoint(960, 540), CQK2View::kZoomFactor);
        } else {
            view.ZoomOut(QPoint(960, 540), CQK2View::kZoomFactor);
        }
        in = !in;
        benchmark::DoNotOptimize(view.RenderNow());
    }
}
BENCHMARK(BM_ZoomStep)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Input arrives 5 ms into a full redraw; the figure is the time from then
// until the redraw has given up.
QElapsedTimer g_clock;
qint64 g_inputAt = 0;
int StopAfterInput(Draw2dView*) {
    if (g_inputAt == 0 && g_clock.elapsed() >= 5) {
        g_inputAt = g_clock.nsecsElapsed();
    }
    return g_inputAt == 0 ? 1 : 0;
}

void BM_InterruptedRedrawStops(benchmark::State& state) {
    Draw2dView& view = *Cached(static_cast<int>(state.range(0))).view->GetDraw2dView();
    view.ZoomAll();
    double worstMs = 0;
    for (auto _ : state) {
        view.SetBreakProc(&StopAfterInput);
        view.UpdateView(1, 1);
        g_inputAt = 0;
        g_clock.start();
        const int finished = view.RenderNow();
        const qint64 stoppedAt = g_clock.nsecsElapsed();
        view.SetBreakProc(&CQK2View::DrawInterruptCallback);
        if (finished == 0 && g_inputAt != 0) {
            worstMs = std::max(worstMs, double(stoppedAt - g_inputAt) / 1e6);
        }
    }
    state.counters["stop_ms_worst"] = worstMs;
}
BENCHMARK(BM_InterruptedRedrawStops)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
