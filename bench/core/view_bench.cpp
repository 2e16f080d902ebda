// The view on a generated drawing of short lines (100,000 and 1,000,000):
// indexing a loaded drawing, a point pick and a rectangle pick of 1% of the
// drawing's area, a full-view and a zoomed-in render at 1920 x 1080 on the
// worker threads, and the redraw after adding one feature. Measured only.

#include "bench/core/ShortLinesDrawing.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace {

// Rendering posts its tiles to the UI thread's event loop.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "view_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
}

class BenchHost : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return QSize(1920, 1080); }
    void RequestRepaint(const QRect&) override {}
};

struct Drawing {
    std::unique_ptr<Draw2dDocument> document;
    BenchHost host;
    Draw2dView view{&host};
    double side = 0.0;
};

Drawing& Cached(int lines) {
    static std::map<int, std::unique_ptr<Drawing>> drawings;
    std::unique_ptr<Drawing>& drawing = drawings[lines];
    if (!drawing) {
        EnsureApplication();
        drawing = std::make_unique<Drawing>();
        drawing->document = bench::MakeShortLinesDrawing(lines, drawing->side);
        drawing->view.SetDrawDocument(drawing->document.get());
        drawing->view.SetDrawingFeature(drawing->document->GetActiveDrawingFeature());
        drawing->view.InitializeView(0);
        drawing->view.WaitForRender(60000);
    }
    return *drawing;
}

void BM_LoadAndIndex(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        drawing.document->SaveToArchive(stream, DrawViewInfo());
    }
    for (auto _ : state) {
        Draw2dDocument document;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        DrawViewInfo views;
        QString message;
        document.LoadFromArchive(stream, views, message);
        benchmark::DoNotOptimize(document.GetSpatialIndex(document.GetActiveDrawingID()));
    }
}
BENCHMARK(BM_LoadAndIndex)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PointPick(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)));
    FeatureSelector selector(drawing.document.get());
    std::mt19937 random(9);
    std::uniform_real_distribution<double> coordinate(0.0, drawing.side);
    for (auto _ : state) {
        benchmark::DoNotOptimize(selector.PickByPoint(
            drawing.view, TqGePnt2d(coordinate(random), coordinate(random)), 0.5));
    }
}
BENCHMARK(BM_PointPick)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_RectanglePickOnePercent(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)));
    FeatureSelector selector(drawing.document.get());
    selector.SetSelectPart(kSelectPartCrossing);
    const double edge = drawing.side / 10.0;  // 1% of the area
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0.0, drawing.side - edge);
    int found = 0;
    for (auto _ : state) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        found =
            selector.PickByRectangle(drawing.view, TqGePnt2d(x, y), TqGePnt2d(x + edge, y + edge));
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_RectanglePickOnePercent)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Shows the square of side `edge` centred on the drawing, rendered afresh.
void Render(Drawing& drawing, double edge) {
    const double middle = drawing.side / 2.0;
    drawing.view.SetWorldSpace(TqGePnt2d(middle - edge / 2, middle - edge / 2),
                               TqGePnt2d(middle + edge / 2, middle + edge / 2));
    drawing.view.UpdateView(1, 1);
    drawing.view.WaitForRender(60000);
}

void BM_FullViewRender(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Render(drawing, drawing.side);
    }
}
BENCHMARK(BM_FullViewRender)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// About 1% of the drawing's area in view.
void BM_ZoomedInRender(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Render(drawing, drawing.side / 10.0);
    }
}
BENCHMARK(BM_ZoomedInRender)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One line added in the full view: the document's change, then the redraw of
// its dirty box.
void BM_AddOneFeature(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)));
    Render(drawing, drawing.side);
    Line2dFeature line;
    const double middle = drawing.side / 2.0;
    line.SetPoint(TqGePnt2d(middle, middle), TqGePnt2d(middle + 1.0, middle + 0.5));
    for (auto _ : state) {
        drawing.document->AddFeature(&line, nullptr, 1);
        drawing.view.UpdateView(1, 0);
        drawing.view.WaitForRender(60000);
    }
}
BENCHMARK(BM_AddOneFeature)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
