// Picking on a generated drawing of short lines (100,000 and 1,000,000):
// indexing a loaded drawing, a point pick and a rectangle pick of 1% of the
// drawing's area. Measured only. Rendering joins these with the view.

#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/view/Draw2dView.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace {

// Lines of about 1 mm scattered over a square whose side grows with the
// count, so the density stays that of a busy drawing.
std::unique_ptr<Draw2dDocument> MakeDrawing(int lines, double& side) {
    auto document = std::make_unique<Draw2dDocument>();
    const RecordId layer = document->AddLayer(QStringLiteral("Lines"));
    document->SetCurrentLayerID(layer);
    side = std::sqrt(static_cast<double>(lines)) * 2.0;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0.0, side);
    std::uniform_real_distribution<double> offset(-0.7, 0.7);
    Line2dFeature line;
    line.SetLayerID(layer);
    document->BeginUndoOperation();
    for (int i = 0; i < lines; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        line.SetPoint(TqGePnt2d(x, y), TqGePnt2d(x + offset(random) + 0.8, y + offset(random)));
        document->AddFeature(&line, nullptr, 0);
    }
    document->EndUndoOperation();
    document->ClearUndoRedoHistory();
    return document;
}

struct Drawing {
    std::unique_ptr<Draw2dDocument> document;
    Draw2dView view;
    double side = 0.0;
};

Drawing& Cached(int lines) {
    static std::map<int, std::unique_ptr<Drawing>> drawings;
    std::unique_ptr<Drawing>& drawing = drawings[lines];
    if (!drawing) {
        drawing = std::make_unique<Drawing>();
        drawing->document = MakeDrawing(lines, drawing->side);
        drawing->view.SetDrawDocument(drawing->document.get());
        drawing->view.SetDrawingFeature(drawing->document->GetActiveDrawingFeature());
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

}  // namespace
