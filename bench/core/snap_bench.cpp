// Snapping as the cursor moves, measured only.
//
// BM_SnapUpdate: the core's part on a drawing of 1,000,000 short lines: the
// features near the cursor are picked by their boxes through the spatial
// index, moved to world coordinates and fed to a snap with every kind on.
//
// BM_ManagerCalculateSnap and BM_ManagerMouseMove: the command manager's
// whole snap while a line command waits for its end point, on drawings of
// 10,000, 100,000 and 1,000,000 lines, arcs, circles and polylines at the
// density of a busy drawing: the pick, the layer and drawing rules, the
// feature points, the intersections of the curves near the cursor, the
// command's remembered points, its base point with angular snapping, the
// recent tracking curves and, when nothing snaps, the grid. The mouse move
// adds the cursor update around it and the overlay (the rubber band, the
// cursor, the snap mark and text).

#include "bench/core/ManagedDrawing.h"
#include "bench/core/ShortLinesDrawing.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/SnapInfo.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/selection/FeatureSelector.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/tools/Snap.h"
#include "core/vivoru/view/Draw2dView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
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
    state.counters["fed"] =
        benchmark::Counter(static_cast<double>(fed), benchmark::Counter::kAvgIterations);
    state.counters["snapped"] =
        benchmark::Counter(static_cast<double>(snapped), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SnapUpdate)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// ---- the manager

// The mixed drawing with its grid shown, so that the grid is tried too.
std::unique_ptr<Draw2dDocument> MakeSnapDrawing(int count, double& side) {
    std::unique_ptr<Draw2dDocument> document = bench::MakeMixedDrawing(count, side);
    GridSetting grid;
    grid.ShowGrid(1);
    document->SetDrawingGridSetting(document->GetActiveDrawingID(), grid);
    return document;
}
// A manager bound to a drawing, with a line command that has its start
// point and waits for the end point.
struct ManagerFixture : bench::ManagedDrawing {
    // 7 pixels a millimetre: the 7-pixel snap box is a millimetre.
    static inline const TqGePnt2d kCorner{1920.0 / 7.0, 1080.0 / 7.0};

    explicit ManagerFixture(int count)
        : ManagedDrawing([count](double& side) { return MakeSnapDrawing(count, side); },
                         &kCorner) {
        CommandManager::InputOptions options;
        options.snapBoxSize = 7;
        manager.SetInputOptions(options);
        manager.StartCommand(QStringLiteral("Talwick.Shape.Line"));
        manager.OnLButtonDown(CommandManager::kLeftButton, QPoint(960, 540));
    }
};

ManagerFixture& Cached(int count) {
    return bench::CachedFixture<ManagerFixture>(count);
}

// Anywhere in the drawing.
TqGePnt2d NextCursor(ManagerFixture& fixture, std::mt19937& random) {
    std::uniform_real_distribution<double> coordinate(0.0, fixture.side);
    return TqGePnt2d(coordinate(random), coordinate(random));
}

void BM_ManagerCalculateSnap(benchmark::State& state) {
    ManagerFixture& fixture = Cached(static_cast<int>(state.range(0)));
    CommandManager& manager = fixture.manager;
    std::mt19937 random(17);
    const QK2Command::SnapInfo& record = manager.GetSnapInfo();
    // Points the command remembers and its start point as the base.
    TqArrayOfGePnt2d remembered;
    long snapped = 0;
    long grid = 0;
    const double aperture = fixture.view.ConvertLengthClientToWorld(7);
    for (auto _ : state) {
        const TqGePnt2d cursor = NextCursor(fixture, random);
        const TqGePnt2d base(cursor.X() + 20.0, cursor.Y() + 7.0);
        remembered.Clear();
        remembered.Add(base);
        QK2Command::SnapInfo out;
        if (manager.CalculateSnap(cursor, out, &remembered, &base, 0.0, record.recentHorzVertCurves,
                                  record.recentExtendedCurves, record.recentPerpendicularCurves,
                                  true)) {
            ++snapped;
        } else {
            TqGePnt2d point;
            grid += fixture.view.HitGrid(cursor, point, aperture, 1);
        }
    }
    state.counters["snapped"] =
        benchmark::Counter(static_cast<double>(snapped), benchmark::Counter::kAvgIterations);
    state.counters["grid"] =
        benchmark::Counter(static_cast<double>(grid), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ManagerCalculateSnap)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

void BM_ManagerMouseMove(benchmark::State& state) {
    ManagerFixture& fixture = Cached(static_cast<int>(state.range(0)));
    CommandManager& manager = fixture.manager;
    // The view shows the middle of the drawing; the pointer moves across it.
    const double middle = fixture.side / 2.0;
    fixture.view.SetWorldSpace(TqGePnt2d(middle - 960.0 / 7.0, middle - 540.0 / 7.0),
                               TqGePnt2d(middle + 960.0 / 7.0, middle + 540.0 / 7.0));
    std::mt19937 random(17);
    std::uniform_int_distribution<int> x(0, 1919);
    std::uniform_int_distribution<int> y(0, 1079);
    long snapped = 0;
    for (auto _ : state) {
        manager.OnMouseMove(0, QPoint(x(random), y(random)));
        snapped += manager.GetSnapInfo().kind != 0 || manager.GetSnapInfo().angularFlag != 0;
    }
    state.counters["snapped"] =
        benchmark::Counter(static_cast<double>(snapped), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ManagerMouseMove)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
