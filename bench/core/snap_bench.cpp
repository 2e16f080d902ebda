// A snap update as the cursor moves over a drawing of 1,000,000 short lines:
// the features near the cursor are picked by their boxes through the spatial
// index, moved to world coordinates and fed to a snap with every kind on,
// which then finds the point. Measured only.

#include "bench/core/ShortLinesDrawing.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/tools/Snap.h"
#include "core/vivoru/view/Draw2dView.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

void BM_SnapUpdate(benchmark::State& state) {
    double side = 0.0;
    static std::unique_ptr<Draw2dDocument> document;
    static double cachedSide = 0.0;
    if (document == nullptr) {
        document = bench::MakeShortLinesDrawing(static_cast<int>(state.range(0)), cachedSide);
    }
    side = cachedSide;
    Draw2dView view;
    view.SetDrawDocument(document.get());
    view.SetDrawingFeature(document->GetActiveDrawingFeature());
    view.GetTransform().SetClientSize(QSize(1920, 1080));
    // Zoomed so that a 7-pixel aperture is 1 mm: a few lines lie under it.
    view.GetTransform().SetScale(7.0);
    const double aperture = view.ConvertLengthClientToWorld(7.0);
    std::mt19937 random(17);
    std::uniform_real_distribution<double> coordinate(0.0, side);
    const TqArrayOfGeEntity2d recent;
    long fed = 0;
    long snapped = 0;
    for (auto _ : state) {
        const TqGePnt2d cursor(coordinate(random), coordinate(random));
        FeatureSelector selector(document.get());
        selector.SetSelectBoundary(FeatureSelector::kSelectBoundaryBox);
        selector.PickByPoint(view, cursor, aperture);
        Snap snap;
        for (const FeatureLayout& found : selector.GetAllSelectedObjects()) {
            const Feature2dBase* feature = document->GetFeature(found.GetRecordID());
            if (std::unique_ptr<Feature2dBase> world =
                    view.ConvertFeatureLocalToWorld(nullptr, nullptr, *feature, 1)) {
                snap.AddFeature(*world);
                ++fed;
            }
        }
        snap.SetHorzVertCurves(recent);
        snap.SetExtendedCurves(recent);
        snap.SetPerpendicularCurves(recent);
        snap.SetDivisionCount(4);
        snap.SetSnapOrigin(TqGePnt2d(side / 2, side / 2), 0.0);
        snap.SetAngularAngle(15.0);
        snapped += snap.UpdateSnapPoint(cursor, aperture);
    }
    state.counters["fed"] = benchmark::Counter(static_cast<double>(fed), benchmark::Counter::kAvgIterations);
    state.counters["snapped"] = benchmark::Counter(static_cast<double>(snapped), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SnapUpdate)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
