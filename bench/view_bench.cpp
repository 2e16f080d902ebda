// The program's drawing view on a generated drawing of lines and arcs
// (100,000 and 1,000,000 features): opening the saved file, a full redraw of
// a 1920 x 1080 view, a zoom step, and how soon a redraw that input made
// pointless stops. Then, in a shown view rendering on its worker threads as
// the program does, how soon a wheel step or a pan step shows a changed
// picture and the complete one, and how a fast turn of the wheel follows,
// on 100,000 and 1,000,000 short lines and 1,000,000 mixed curves. Measured
// only.

#include "app/CQK2Doc.h"
#include "app/CQK2View.h"
#include "bench/BigDrawing.h"
#include "bench/core/ViewLatency.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWheelEvent>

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
        // Left alive at exit, as the shown views: Qt's own statics go first.
        new QApplication(argc, argv);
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
    // The application first: the views need it.
    EnsureApplication();
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture>& fixture = fixtures[count];
    if (!fixture) {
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

// ---- feedback in a shown view

// The program's view, telling when it painted.
class TimedView : public CQK2View {
public:
    using CQK2View::CQK2View;

    QElapsedTimer clock;
    int paints = 0;
    qint64 lastPaintNs = 0;

    // The picture the window shows now; not counted as a paint.
    const QImage& Grab() {
        m_grabbing = true;
        m_grabbed = grab().toImage();
        m_grabbing = false;
        return m_grabbed;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        CQK2View::paintEvent(event);
        if (!m_grabbing) {
            ++paints;
            lastPaintNs = clock.isValid() ? clock.nsecsElapsed() : 0;
        }
    }

private:
    bool m_grabbing = false;
    QImage m_grabbed;
};

struct Shown {
    std::unique_ptr<CQK2Doc> doc;
    std::unique_ptr<TimedView> view;
    double side = 0.0;

    bench::WatchedView Watched() {
        TimedView* timed = view.get();
        return {[timed] { return timed->paints; }, [timed] { return timed->lastPaintNs; },
                [timed]() -> const QImage& { return timed->Grab(); },
                [timed] { return timed->GetDraw2dView()->IsRendering(); },
                [timed] { return timed->lastPaintNs; }};
    }
};

Shown& CachedShown(int count, int kind) {
    EnsureApplication();
    // Left alive at exit: Qt's accessibility, set up when a view first
    // shows, is gone before a static map here would close the windows.
    static auto* shown = new std::map<std::pair<int, int>, std::unique_ptr<Shown>>;
    std::unique_ptr<Shown>& fixture = (*shown)[{count, kind}];
    if (!fixture) {
        fixture = std::make_unique<Shown>();
        fixture->doc = std::make_unique<CQK2Doc>();
        fixture->doc->OnNewDocument();
        bench::FillDrawing(*fixture->doc, count, kind);
        fixture->side = std::sqrt(static_cast<double>(count)) * 2.0;
        fixture->view = std::make_unique<TimedView>(fixture->doc->GetDraw2dDocument());
        fixture->view->resize(1920, 1080);
        fixture->view->show();
        Draw2dView& view = *fixture->view->GetDraw2dView();
        view.SetDrawingFeature(fixture->doc->GetDraw2dDocument()->GetActiveDrawingFeature());
        view.InitializeView(0);
        view.ResizeView();
        view.ZoomAll();
        bench::Settle(fixture->Watched());
    }
    return *fixture;
}

// One wheel step in or out over the middle of the view.
void TurnWheel(Shown& shown, bool in) {
    const QPointF point(960, 540);
    QWheelEvent wheel(point, shown.view->mapToGlobal(point), QPoint(), QPoint(0, in ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shown.view.get(), &wheel);
}

// Wheel steps over the middle of the view, in and out by turns, each from a
// complete picture of the whole drawing that no earlier step drew.
void BM_WheelStepLatency(benchmark::State& state) {
    Shown& shown = CachedShown(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    shown.view->GetDraw2dView()->ZoomAll();
    const bench::WatchedView watched = shown.Watched();
    std::vector<double> first;
    std::vector<double> complete;
    bool in = true;
    for (auto _ : state) {
        bench::MoveOffEarlierPictures(*shown.view->GetDraw2dView());
        bench::Settle(watched);
        const QImage before = shown.view->Grab().copy();
        const bench::StepTime time =
            bench::TimeStep(watched, shown.view->clock, before, [&] { TurnWheel(shown, in); });
        in = !in;
        first.push_back(time.firstChangeMs);
        complete.push_back(time.completeMs);
        state.SetIterationTime(std::max(time.completeMs, 0.0) / 1000.0);
    }
    state.counters["first_change_ms"] = bench::Median(first);
    state.counters["complete_ms"] = bench::Median(complete);
}

// A fast turn of the wheel: four steps in, 40 ms apart, from a complete
// picture of the whole drawing that no earlier turn drew, then four back
// out. Counted: the slowest first change of a step, and the time from the
// last step of a turn to the complete picture, for the turns in and out
// apart (what each step's rendering left unfinished stands in for the next
// one; a turn out ends on the scale the turn in started from, whose picture
// is still at hand).
void BM_WheelTurnLatency(benchmark::State& state) {
    Shown& shown = CachedShown(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    shown.view->GetDraw2dView()->ZoomAll();
    const bench::WatchedView watched = shown.Watched();
    std::vector<double> first;
    std::vector<double> completeIn;
    std::vector<double> completeOut;
    bool in = true;
    for (auto _ : state) {
        if (in) {
            bench::MoveOffEarlierPictures(*shown.view->GetDraw2dView());
        }
        bench::Settle(watched);
        QImage before = shown.view->Grab().copy();
        double complete = 0.0;
        for (int step = 0; step < 4; ++step) {
            const bool last = step == 3;
            const bench::StepTime time = bench::TimeStep(
                watched, shown.view->clock, before, [&] { TurnWheel(shown, in); },
                last ? 60000 : 40);
            first.push_back(time.firstChangeMs);
            if (last) {
                complete = std::max(time.completeMs, 0.0);
            } else {
                before = shown.view->Grab().copy();
            }
        }
        (in ? completeIn : completeOut).push_back(complete);
        state.SetIterationTime(complete / 1000.0);
        in = !in;
    }
    state.counters["first_change_ms_worst"] =
        first.empty() ? -1.0 : *std::max_element(first.begin(), first.end());
    state.counters["first_change_ms"] = bench::Median(first);
    state.counters["complete_after_in_ms"] = bench::Median(completeIn);
    state.counters["complete_after_out_ms"] = bench::Median(completeOut);
}

// Pan steps of 30 x 20 pixels (the view moved as the command manager's drag
// moves it), eight one way and eight back, each from a complete picture, on
// a view of a third of the drawing's side.
void BM_PanStepLatency(benchmark::State& state) {
    Shown& shown = CachedShown(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Draw2dView& view = *shown.view->GetDraw2dView();
    const double third = shown.side / 3.0;
    view.SetWorldSpace(TqGePnt2d(third, third), TqGePnt2d(2 * third, 2 * third));
    const bench::WatchedView watched = shown.Watched();
    std::vector<double> first;
    std::vector<double> complete;
    int step = 0;
    for (auto _ : state) {
        bench::Settle(watched);
        const QImage before = shown.view->Grab().copy();
        const int sign = (step++ / 8) % 2 == 0 ? 1 : -1;
        const bench::StepTime time = bench::TimeStep(watched, shown.view->clock, before,
                                                     [&] { view.MoveView(30 * sign, 20 * sign); });
        first.push_back(time.firstChangeMs);
        complete.push_back(time.completeMs);
        state.SetIterationTime(std::max(time.completeMs, 0.0) / 1000.0);
    }
    state.counters["first_change_ms"] = bench::Median(first);
    state.counters["complete_ms"] = bench::Median(complete);
}

void LatencyArgs(benchmark::internal::Benchmark* bench) {
    bench->Args({100000, bench::kShortLines})
        ->Args({1000000, bench::kShortLines})
        ->Args({1000000, bench::kMixed})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}
BENCHMARK(BM_WheelStepLatency)->Apply(LatencyArgs)->Iterations(12);
BENCHMARK(BM_WheelTurnLatency)->Apply(LatencyArgs)->Iterations(6);
BENCHMARK(BM_PanStepLatency)->Apply(LatencyArgs)->Iterations(16);

}  // namespace
