// The view on a generated drawing of short lines (100,000 and 1,000,000)
// and of 1,000,000 mixed curves: indexing a loaded drawing, a point pick and
// a rectangle pick of 1% of the drawing's area, a full-view and a zoomed-in
// render at 1920 x 1080 on the worker threads, the redraw after adding one
// feature, how soon a zoom or pan step or a Zoom All shows a changed
// picture and the complete one, the full-view render on one thread against
// drawing the same lines straight into an image with one painter, and the
// view four wheel steps in rendered on one thread, its collection and its
// painting apart. Measured only.

#include "bench/core/MixedDrawing.h"
#include "bench/core/ShortLinesDrawing.h"
#include "bench/core/ViewLatency.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"
#include "core/vivoru/view/RenderJob.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr QSize kViewSize(1920, 1080);
// The program's zoom step (CQK2View::kZoomFactor).
constexpr double kZoomFactor = 0.2;

// Counts the repaints the view asks for, with the time of the last one.
class TimingHost : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return kViewSize; }
    void RequestRepaint(const QRect&) override {
        ++requests;
        lastRequestNs = clock.isValid() ? clock.nsecsElapsed() : 0;
    }

    QElapsedTimer clock;
    int requests = 0;
    qint64 lastRequestNs = 0;
};

struct Drawing {
    std::unique_ptr<Draw2dDocument> document;
    TimingHost host;
    Draw2dView view{&host};
    double side = 0.0;

    QImage screen{kViewSize, QImage::Format_RGB32};

    // The picture as the host's paint shows it.
    const QImage& Shown() {
        QPainter painter(&screen);
        view.DrawView(painter);
        return screen;
    }
    bench::WatchedView Watched() {
        return {[this] { return host.requests; }, [this] { return host.lastRequestNs; },
                [this]() -> const QImage& { return Shown(); },
                [this] { return view.IsRendering(); }, nullptr};
    }
    // The whole drawing in view.
    void ShowAll() {
        view.SetWorldSpace(TqGePnt2d(0, 0), TqGePnt2d(side, side));
        bench::Settle(Watched());
    }
};

enum Kind : int { kShortLines = 0, kMixed = 1 };

// Rendering posts its tiles to the UI thread's event loop.
Drawing& Cached(int count, int kind = kShortLines) {
    // The application first, so the drawings go before it at exit.
    bench::EnsureApplication();
    static std::map<std::pair<int, int>, std::unique_ptr<Drawing>> drawings;
    std::unique_ptr<Drawing>& drawing = drawings[{count, kind}];
    if (!drawing) {
        drawing = std::make_unique<Drawing>();
        drawing->document = kind == kMixed ? bench::MakeMixedDrawing(count, drawing->side)
                                           : bench::MakeShortLinesDrawing(count, drawing->side);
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

// Zoom steps about the middle of the view, in and out by turns, each from a
// complete picture of the whole drawing that no earlier step drew.
void BM_ZoomStepLatency(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    drawing.ShowAll();
    const bench::WatchedView watched = drawing.Watched();
    std::vector<double> first;
    std::vector<double> complete;
    bool in = true;
    for (auto _ : state) {
        bench::MoveOffEarlierPictures(drawing.view);
        bench::Settle(watched);
        const QImage before = drawing.Shown().copy();
        const bench::StepTime time = bench::TimeStep(watched, drawing.host.clock, before, [&] {
            if (in) {
                drawing.view.ZoomIn(QPoint(960, 540), kZoomFactor);
            } else {
                drawing.view.ZoomOut(QPoint(960, 540), kZoomFactor);
            }
        });
        in = !in;
        first.push_back(time.firstChangeMs);
        complete.push_back(time.completeMs);
        state.SetIterationTime(time.completeMs / 1000.0);
    }
    state.counters["first_change_ms"] = bench::Median(first);
    state.counters["complete_ms"] = bench::Median(complete);
}

// Zoom All from a view of a tenth of the drawing's side, each from a
// complete picture of that view, drawn anew as after a change of the
// drawing: the view would otherwise take back the last Zoom All's picture.
void BM_ZoomAllLatency(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const bench::WatchedView watched = drawing.Watched();
    const double middle = drawing.side / 2.0;
    const double half = drawing.side / 20.0;
    std::vector<double> first;
    std::vector<double> complete;
    for (auto _ : state) {
        drawing.view.SetWorldSpace(TqGePnt2d(middle - half, middle - half),
                                   TqGePnt2d(middle + half, middle + half));
        drawing.view.UpdateView(1, 1);
        bench::Settle(watched);
        const QImage before = drawing.Shown().copy();
        const bench::StepTime time =
            bench::TimeStep(watched, drawing.host.clock, before, [&] { drawing.view.ZoomAll(); });
        first.push_back(time.firstChangeMs);
        complete.push_back(time.completeMs);
        state.SetIterationTime(std::max(time.completeMs, 0.0) / 1000.0);
    }
    state.counters["first_change_ms"] = bench::Median(first);
    state.counters["complete_ms"] = bench::Median(complete);
}

// Pan steps of 30 x 20 pixels, eight one way and eight back, each from a
// complete picture, on a view of a third of the drawing's side.
void BM_PanStepLatency(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const double third = drawing.side / 3.0;
    drawing.view.SetWorldSpace(TqGePnt2d(third, third), TqGePnt2d(2 * third, 2 * third));
    const bench::WatchedView watched = drawing.Watched();
    std::vector<double> first;
    std::vector<double> complete;
    int step = 0;
    for (auto _ : state) {
        bench::Settle(watched);
        const QImage before = drawing.Shown().copy();
        const int sign = (step++ / 8) % 2 == 0 ? 1 : -1;
        const bench::StepTime time = bench::TimeStep(watched, drawing.host.clock, before, [&] {
            drawing.view.MoveView(30 * sign, 20 * sign);
        });
        first.push_back(time.firstChangeMs);
        complete.push_back(time.completeMs);
        state.SetIterationTime(std::max(time.completeMs, 0.0) / 1000.0);
    }
    state.counters["first_change_ms"] = bench::Median(first);
    state.counters["complete_ms"] = bench::Median(complete);
}

// A drag as the mouse makes it: a pan step of 24 pixels every 16 ms, 30 in
// all, with no wait for the picture between them. Counted: the steps that
// showed no change within their 16 ms, the slowest first change, and the
// time from the last step to the complete picture.
void BM_PanDrag(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const double third = drawing.side / 3.0;
    const bench::WatchedView watched = drawing.Watched();
    int unchanged = 0;
    std::vector<double> first;
    std::vector<double> complete;
    int sign = 1;
    for (auto _ : state) {
        drawing.view.SetWorldSpace(TqGePnt2d(third, third), TqGePnt2d(2 * third, 2 * third));
        bench::Settle(watched);
        QImage before = drawing.Shown().copy();
        for (int i = 0; i < 30; ++i) {
            const bench::StepTime time = bench::TimeStep(
                watched, drawing.host.clock, before, [&] { drawing.view.MoveView(24 * sign, 0); },
                16);
            if (time.firstChangeMs < 0.0) {
                ++unchanged;
            } else {
                first.push_back(time.firstChangeMs);
            }
            before = drawing.Shown().copy();
        }
        const bench::StepTime last = bench::TimeStep(watched, drawing.host.clock, before, [] {});
        complete.push_back(std::max(last.completeMs, 0.0));
        sign = -sign;
    }
    state.counters["unchanged_steps"] =
        benchmark::Counter(unchanged, benchmark::Counter::kAvgIterations);
    state.counters["first_change_ms_worst"] =
        first.empty() ? -1.0 : *std::max_element(first.begin(), first.end());
    state.counters["first_change_ms"] = bench::Median(first);
    state.counters["complete_after_ms"] = bench::Median(complete);
}

void LatencyArgs(benchmark::internal::Benchmark* bench) {
    bench->Args({100000, kShortLines})
        ->Args({1000000, kShortLines})
        ->Args({1000000, kMixed})
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ZoomStepLatency)->Apply(LatencyArgs)->UseManualTime()->Iterations(12);
BENCHMARK(BM_ZoomAllLatency)->Apply(LatencyArgs)->UseManualTime()->Iterations(6);
BENCHMARK(BM_PanStepLatency)->Apply(LatencyArgs)->UseManualTime()->Iterations(16);
BENCHMARK(BM_PanDrag)->Apply(LatencyArgs)->Iterations(3);

// The whole picture on this thread, then the same lines drawn straight into
// an image of the same size with one painter and one pen; the ratio of the
// two in one run.
void BM_OneThreadRenderAgainstDirect(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)));
    drawing.ShowAll();
    std::vector<QLineF> lines;
    const RecordTable& records = *drawing.document->GetFeatureRecordTable();
    records.ForEach([&](RecordId, const FeatureSlot& record) {
        const Feature2dBase* value = records.GetValue(record);
        if (!record.IsDeleted() && value != nullptr && value->GetFeatureType() == kFeatureLine) {
            const auto& line = static_cast<const Line2dFeature&>(*value);
            lines.emplace_back(line.GetStartPoint().X(), line.GetStartPoint().Y(),
                               line.GetEndPoint().X(), line.GetEndPoint().Y());
        }
    });
    const QTransform worldToDevice = drawing.view.GetTransform().GetWorldToClient(1.0);
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> render;
    std::vector<double> renderCpu;
    std::vector<double> direct;
    QElapsedTimer clock;
    // The thread's own processor time too: on a loaded machine the clock
    // also counts the time other processes had the core.
    const auto threadCpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    for (auto _ : state) {
        clock.start();
        const double cpuStart = threadCpuMs();
        const std::shared_ptr<const RenderJob> job =
            RenderJob::Create(drawing.view, RenderJob::kBaseLayer);
        {
            QPainter painter(&image);
            job->Render(painter, QRect(QPoint(0, 0), kViewSize));
        }
        render.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        renderCpu.push_back(threadCpuMs() - cpuStart);

        clock.start();
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, drawing.view.IsAntialiased());
            QPen pen(Qt::black, 1.0);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.setTransform(worldToDevice);
            painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        }
        direct.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        state.SetIterationTime(render.back() / 1000.0);
    }
    state.counters["render_ms"] = bench::Median(render);
    state.counters["render_cpu_ms"] = bench::Median(renderCpu);
    state.counters["direct_ms"] = bench::Median(direct);
    state.counters["ratio"] = bench::Median(render) / bench::Median(direct);
}
BENCHMARK(BM_OneThreadRenderAgainstDirect)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The view four wheel steps in (1.2 times each) from Zoom All (the drawing
// and a margin of a twentieth each side), rendered on this thread as the
// workers render it: the records collected once for the view's tiles, then
// each tile painted. Counted apart: the collection and the painting.
void BM_OneThreadTurnedInRender(benchmark::State& state) {
    Drawing& drawing = Cached(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const double middle = drawing.side / 2.0;
    const double edge = drawing.side * 1.1 / std::pow(1.0 + kZoomFactor, 4);
    drawing.view.SetWorldSpace(TqGePnt2d(middle - edge / 2, middle - edge / 2),
                               TqGePnt2d(middle + edge / 2, middle + edge / 2));
    bench::Settle(drawing.Watched());
    constexpr int kTile = 256;
    std::vector<QRect> tiles;
    for (int y = 0; y < kViewSize.height(); y += kTile) {
        for (int x = 0; x < kViewSize.width(); x += kTile) {
            tiles.emplace_back(x, y, kTile, kTile);
        }
    }
    QImage image(kTile, kTile, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> collect;
    std::vector<double> paint;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const std::shared_ptr<const RenderJob> job =
            RenderJob::Create(drawing.view, RenderJob::kBaseLayer, RenderJob::kWithoutGround);
        const std::shared_ptr<RenderJob::Collection> collection = job->BeginCollection(tiles, 1);
        for (int part = 0; part < RenderJob::GetPartCount(*collection); ++part) {
            job->CollectPart(*collection, part);
        }
        collect.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        clock.start();
        for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            job->Render(painter, *collection, i);
        }
        paint.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        state.SetIterationTime((collect.back() + paint.back()) / 1000.0);
    }
    state.counters["collect_ms"] = bench::Median(collect);
    state.counters["paint_ms"] = bench::Median(paint);
}
BENCHMARK(BM_OneThreadTurnedInRender)
    ->Args({1000000, kShortLines})
    ->Args({1000000, kMixed})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
