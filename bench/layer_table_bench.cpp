// The layer table on a document of 5,000 layers, some lines on each: one
// scroll step of the list and the repaint it causes, in the list and in the
// thumbnail grid (where the rows scrolled in make their thumbnails), and the
// single-row upkeep after a layer is made and deleted elsewhere. Measured only.
#include "bench/TableScrollSteps.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "panels/CLayerListCtrl.h"
#include "panels/CLayerTableView.h"

namespace {

constexpr int kLayers = 5000;

struct LayerTable {
    LayerTable() {
        for (int i = 0; i < kLayers; ++i) {
            const RecordId layer = document.AddLayer(QString(), kNoRecord, 0);
            for (int j = 0; j < 4; ++j) {
                Line2dFeature line;
                line.SetPoint(TqGePnt2d(i % 100 * 10, j * 10),
                              TqGePnt2d(i % 100 * 10 + 8, j * 10 + 5));
                line.SetLayerID(layer);
                document.AddFeature(&line);
            }
        }
        document.ClearUndoRedoHistory();
        document.SetNotifyFunction(
            [](NotifyInfoBase* info, void* context) {
                static_cast<CLayerTableView*>(context)->OnDocumentUpdated(info);
                return 1;
            },
            &view);
        view.resize(1000, 700);
        view.OnInitialUpdate(&document, document.GetDrawingFeatureByIndex(0)->GetDrawingID());
        view.show();
        QApplication::processEvents();
    }

    bool application = (EnsureOffscreenApplication(), true);
    Draw2dDocument document;
    CLayerTableView view{nullptr};
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}

// One page down (wrapping at the end) and the repaint of the list.
void ScrollStep(benchmark::State& state, int arrangement) {
    LayerTable& table = Table();
    table.view.SetViewMode(arrangement);
    CLayerListCtrl* list = table.view.GetList();
    QScrollBar* bar = list->verticalScrollBar();
    RunPageScrollSteps(state, *list, *bar);
    state.counters["rows"] = list->GetRowCount();
}

void BM_ListScrollStep(benchmark::State& state) {
    ScrollStep(state, 0);
}
BENCHMARK(BM_ListScrollStep)->Unit(benchmark::kMillisecond);

void BM_ThumbnailScrollStep(benchmark::State& state) {
    ScrollStep(state, 1);
}
BENCHMARK(BM_ThumbnailScrollStep)->Unit(benchmark::kMillisecond);

// A layer made and deleted elsewhere: the two records reach the rows, which
// take one row in and out again, and the list repaints.
void BM_LayerAddedAndRemoved(benchmark::State& state) {
    LayerTable& table = Table();
    table.view.SetViewMode(0);
    for (auto _ : state) {
        const RecordId id = table.document.AddLayer();
        table.document.DeleteLayer(id);
        table.view.GetList()->viewport()->repaint();
    }
}
BENCHMARK(BM_LayerAddedAndRemoved)->Unit(benchmark::kMillisecond);

}  // namespace
