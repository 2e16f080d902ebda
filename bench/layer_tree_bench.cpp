// The layer panel on a document of 10,000 layers in 1,000 groups, as drawings
// brought from other programs can have: filling the tree when the document
// becomes active, and bringing the tree up to date after one layer change
// (a state change, a rename, and a move into another group). Measured only.
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "panels/CLayerBar.h"
#include "panels/CLayerCommandTreeCtrl.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kGroups = 1000;
constexpr int kLayersPerGroup = 10;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "layer_tree_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// The document, the panel bound to it through the change records, and the ids.
struct LayeredPanel {
    LayeredPanel() {
        for (int group = 0; group < kGroups; ++group) {
            const RecordId id = document.AddLayerGroup(QString(), kNoRecord, 0);
            groups.push_back(id);
            for (int layer = 0; layer < kLayersPerGroup; ++layer) {
                layers.push_back(document.AddLayer(QString(), id, 0));
            }
        }
        document.SetCurrentLayerID(layers.front(), 0);
        document.ClearUndoRedoHistory();
        document.SetNotifyFunction(
            [](NotifyInfoBase* info, void* context) {
                static_cast<CLayerBar*>(context)->OnDocumentNotify(info);
                return 1;
            },
            &bar);
        bar.resize(280, 800);
        bar.show();
    }
    void Activate() {
        UpdatedDocumentInfo info(&document);
        bar.OnDocumentNotify(&info);
    }

    // Before the panel: widgets need the application.
    bool application = (EnsureApplication(), true);
    Draw2dDocument document;
    CLayerBar bar;
    std::vector<RecordId> groups;
    std::vector<RecordId> layers;
};

LayeredPanel& Panel() {
    static auto* panel = new LayeredPanel();
    return *panel;
}

void BM_FillTree(benchmark::State& state) {
    LayeredPanel& panel = Panel();
    for (auto _ : state) {
        panel.Activate();
        QApplication::processEvents();
    }
    state.counters["items"] = panel.bar.GetTree()->topLevelItem(0)->childCount();
}
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond);

void BM_UpdateAfterStateChange(benchmark::State& state) {
    LayeredPanel& panel = Panel();
    panel.Activate();
    const RecordId layer = panel.layers[panel.layers.size() / 2];
    int next = 1;
    for (auto _ : state) {
        panel.document.SetLayerState(layer, next);
        QApplication::processEvents();
        next = 1 - next;
    }
}
BENCHMARK(BM_UpdateAfterStateChange)->Unit(benchmark::kMillisecond);

void BM_UpdateAfterRename(benchmark::State& state) {
    LayeredPanel& panel = Panel();
    panel.Activate();
    const RecordId layer = panel.layers[panel.layers.size() / 3];
    int n = 0;
    for (auto _ : state) {
        panel.document.SetLayerName(layer, QStringLiteral("Name %1").arg(++n));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_UpdateAfterRename)->Unit(benchmark::kMillisecond);

void BM_UpdateAfterMove(benchmark::State& state) {
    LayeredPanel& panel = Panel();
    panel.Activate();
    const RecordId layer = panel.layers[5];
    int n = 0;
    for (auto _ : state) {
        panel.document.MoveInLayer(layer, panel.groups[(++n * 37) % kGroups], -1);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_UpdateAfterMove)->Unit(benchmark::kMillisecond);

}  // namespace
