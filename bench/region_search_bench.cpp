// The region searcher on a grid of N x N squares, each crossed by a diagonal
// and holding a circle (about 1,000, 10,000 and 100,000 curves in view), with
// a pick in the middle square between its bottom and right sides and its
// circle. Reports the search time and where it goes: collection (features
// converted into curve pieces, on demand), start curves and tracing.
// Measured only.

#include "geomtool/RgnSearch.h"

#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

class Host : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return {1920, 1080}; }
    void RequestRepaint(const QRect&) override {}
};

struct Grid {
    Host host;
    Draw2dDocument document;
    Draw2dView view;
    int cells = 0;
    int curves = 0;

    explicit Grid(int wantedCurves) {
        // 4 curves per square: two sides, the diagonal and the circle.
        cells = static_cast<int>(std::lround(std::sqrt(wantedCurves / 4.0)));
        const RecordId layer = document.AddLayer(QStringLiteral("Grid"));
        document.SetCurrentLayerID(layer);
        const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        Line2dFeature line;
        line.SetLayerID(layer);
        Circle2dFeature circle;
        circle.SetLayerID(layer);
        circle.SetRadius(0.4);
        auto addLine = [&](double x1, double y1, double x2, double y2) {
            line.SetPoint(TqGePnt2d(x1, y1), TqGePnt2d(x2, y2));
            document.AddFeature(&line, paper, 0);
            ++curves;
        };
        document.BeginUndoOperation();
        for (int i = 0; i <= cells; ++i) {
            for (int j = 0; j < cells; ++j) {
                addLine(j, i, j + 1, i);
                addLine(i, j, i, j + 1);
            }
        }
        for (int i = 0; i < cells; ++i) {
            for (int j = 0; j < cells; ++j) {
                addLine(i, j, i + 1, j + 1);
                circle.SetCenterPoint(TqGePnt2d(i + 0.5, j + 0.5));
                document.AddFeature(&circle, paper, 0);
                ++curves;
            }
        }
        document.EndUndoOperation();
        view.SetHost(&host);
        view.SetDrawDocument(&document);
        view.SetDrawingFeature(document.ChangeDrawingFeature(paper));
        view.SetAsyncRendering(false);
        view.InitializeView(0);
        view.SetWorldSpace(TqGePnt2d(0, 0), TqGePnt2d(cells, cells));
    }
};

double Milliseconds(RgnSearch::Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_RegionSearchInGrid(benchmark::State& state) {
    Grid grid(static_cast<int>(state.range(0)));
    const double middle = grid.cells / 2;
    // Lower right corner of the middle square, outside its circle.
    const gp_Pnt2d pick(middle + 0.93, middle + 0.07);
    RgnSearch search(&grid.document);
    RgnSearch::PhaseTimes total;
    int found = 0;
    int collected = 0;
    for (auto _ : state) {
        found = search.Search(pick, &grid.view, 0);
        const RgnSearch::PhaseTimes& times = search.GetLastPhaseTimes();
        total.collection += times.collection;
        total.startCurves += times.startCurves;
        total.tracing += times.tracing;
        collected = search.GetCurveCount();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["curves"] = grid.curves;
    state.counters["found"] = found;
    state.counters["members"] =
        search.GetRegion() != nullptr ? search.GetRegion()->GetFeatureCount() : 0;
    state.counters["pieces_collected"] = collected;
    state.counters["collection_ms"] = Milliseconds(total.collection) / runs;
    state.counters["start_curves_ms"] = Milliseconds(total.startCurves) / runs;
    state.counters["tracing_ms"] = Milliseconds(total.tracing) / runs;
}

}  // namespace

BENCHMARK(BM_RegionSearchInGrid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
