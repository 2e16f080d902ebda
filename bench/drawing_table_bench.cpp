// The drawing table on a document of 500 papers with some lines on each: one
// scroll step and the repaint it causes in the list, the thumbnail grid and
// the strip (where the papers scrolled in make their thumbnails between
// paints), and the row upkeep after a paper is renamed elsewhere. Measured
// only.
#include "bench/TableScrollSteps.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "panels/CDrawingListCtrl.h"
#include "panels/CDrawingTableView.h"

namespace {

constexpr int kPapers = 500;

struct DrawingTable {
    DrawingTable() {
        for (int i = 0; i < kPapers; ++i) {
            const RecordId paper =
                i == 0 ? document.GetDrawingFeatureByIndex(0)->GetDrawingID()
                       : document.AddPaperFeature(QStringLiteral("Sheet %1").arg(i + 1));
            for (int j = 0; j < 20; ++j) {
                Line2dFeature line;
                line.SetPoint(TqGePnt2d(j * 15, (i % 10) * 20),
                              TqGePnt2d(j * 15 + 100, (i % 10) * 20 + j * 5));
                document.AddFeature(&line, document.ChangeDrawingFeature(paper));
            }
        }
        document.ClearUndoRedoHistory();
        document.SetNotifyFunction(
            [](NotifyInfoBase* info, void* context) {
                static_cast<CDrawingTableView*>(context)->OnDocumentUpdated(info);
                return 1;
            },
            &view);
        view.resize(1000, 700);
        view.OnInitialUpdate(&document);
        view.show();
        QApplication::processEvents();
    }

    bool application = (EnsureOffscreenApplication(), true);
    Draw2dDocument document;
    CDrawingTableView view;
};

DrawingTable& Table() {
    static DrawingTable table;
    return table;
}

// One page on (wrapping at the end) and the repaint of the list.
void ScrollStep(benchmark::State& state, int mode) {
    DrawingTable& table = Table();
    table.view.SetViewMode(mode);
    CDrawingListCtrl* list = table.view.GetList();
    QScrollBar* bar = mode == 2 ? list->horizontalScrollBar() : list->verticalScrollBar();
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

void BM_StripScrollStep(benchmark::State& state) {
    ScrollStep(state, 2);
}
BENCHMARK(BM_StripScrollStep)->Unit(benchmark::kMillisecond);

// A paper renamed elsewhere: the record reaches its row, and the list repaints.
void BM_PaperRenamed(benchmark::State& state) {
    DrawingTable& table = Table();
    table.view.SetViewMode(0);
    const RecordId paper = table.document.GetDrawingFeatureByIndex(kPapers / 2)->GetDrawingID();
    int turn = 0;
    for (auto _ : state) {
        table.document.SetDrawingName(paper, QStringLiteral("Renamed %1").arg(++turn));
        table.view.GetList()->viewport()->repaint();
    }
}
BENCHMARK(BM_PaperRenamed)->Unit(benchmark::kMillisecond);

}  // namespace
