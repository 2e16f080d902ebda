// The overview window on a drawing of 1,000,000 short lines: how long its
// picture takes to be complete again after an edit (one line added, the
// document's redraw record handed to the overview as the panel does), and a
// full redraw of it for comparison. The overview is 200 x 240 pixels and
// shows the whole drawing. Rendering runs on the calling thread, so the
// figure is the whole of the work. Measured only.

#include "app/CQK2Doc.h"
#include "bench/BigDrawing.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CSkyViewBarWnd.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

void EnsureSkyApplication() {
    static int argc = 1;
    static char name[] = "skyview_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Left alive at exit, as the windows: Qt's own statics go first.
        new QApplication(argc, argv);
    }
}

struct SkyFixture {
    std::unique_ptr<CQK2Doc> doc;
    std::unique_ptr<CSkyViewBarWnd> window;
    QImage picture{200, 240, QImage::Format_ARGB32_Premultiplied};
};

SkyFixture& CachedSky(int count) {
    EnsureSkyApplication();
    static std::map<int, std::unique_ptr<SkyFixture>> fixtures;
    std::unique_ptr<SkyFixture>& fixture = fixtures[count];
    if (!fixture) {
        fixture = std::make_unique<SkyFixture>();
        fixture->doc = std::make_unique<CQK2Doc>();
        fixture->doc->OnNewDocument();
        bench::FillDrawing(*fixture->doc, count, bench::kShortLines);
        fixture->window = std::make_unique<CSkyViewBarWnd>();
        fixture->window->resize(fixture->picture.size());
        Draw2dView& view = *fixture->window->GetDraw2dView();
        view.SetAsyncRendering(false);
        fixture->window->SetDocument(fixture->doc->GetDraw2dDocument());
        view.InitializeView(0);
        view.ResizeView();
        view.ZoomAll();
        fixture->window->render(&fixture->picture);
    }
    return *fixture;
}

// The overview's picture after one more line: the edit is outside the
// figure, the redraw it causes and the paint are in it.
void BM_OverviewRedrawAfterEdit(benchmark::State& state) {
    SkyFixture& fixture = CachedSky(static_cast<int>(state.range(0)));
    Draw2dDocument& core = *fixture.doc->GetDraw2dDocument();
    const RecordId drawing = core.GetActiveDrawingID();
    Line2dFeature line;
    line.SetLayerID(core.GetCurrentLayerID());
    double x = 10.0;
    for (auto _ : state) {
        state.PauseTiming();
        line.SetPoint(TqGePnt2d(x, 20.0), TqGePnt2d(x + 30.0, 50.0));
        x += 7.0;
        core.BeginUndoOperation();
        core.AddFeature(&line, drawing, 1);
        core.EndUndoOperation();
        state.ResumeTiming();
        fixture.window->UpdateView(1, 0);
        fixture.window->render(&fixture.picture);
    }
}
BENCHMARK(BM_OverviewRedrawAfterEdit)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// Everything drawn again, as after a change of the display options.
void BM_OverviewFullRedraw(benchmark::State& state) {
    SkyFixture& fixture = CachedSky(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.window->UpdateView(1, 1);
        fixture.window->render(&fixture.picture);
    }
}
BENCHMARK(BM_OverviewFullRedraw)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
