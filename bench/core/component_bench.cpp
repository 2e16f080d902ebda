// A full view of 10,000 placements of one 100-line component at 1920 x 1080,
// rendered afresh on the worker threads, and the same picture of the
// placements grouped 100 to a group. Measured only.

#include "bench/core/MixedDrawing.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/DrawGroup2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times full redraws of a grid of component placements, added either straight to the sheet or
// gathered into groups. The component is defined first, since placements refer to it by id, and
// the view is bound and shown after the sheet is filled. Each variant is built on first request
// and cached, so the timed loop holds only the update and the wait for the render.
constexpr QSize kComponentViewSize(1920, 1080);
constexpr int kPlacementsPerSide = 100;
constexpr int kMembersPerComponent = 100;
constexpr double kPlacementPitch = 20.0;

// Stands in for a window: the size is fixed and repaint requests are dropped.
class ComponentBenchHost : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return kComponentViewSize; }
    void RequestRepaint(const QRect&) override {}
};

struct ComponentDrawing {
    Draw2dDocument document;
    ComponentBenchHost host;
    Draw2dView view{&host};
    // 100 x 20 = 2000, one pitch past the last origin at 1980.
    double side = kPlacementsPerSide * kPlacementPitch;
};

// A component of 100 short lines in a 10 by 10 square, placed 10,000 times
// on a grid, turned a little each time; grouped: the same placements in
// groups of 100.
std::unique_ptr<ComponentDrawing> MakeComponentDrawing(bool grouped) {
    auto drawing = std::make_unique<ComponentDrawing>();
    Draw2dDocument& document = drawing->document;
    const RecordId layer = document.AddLayer(QStringLiteral("Parts"));
    DrawComponent2dFeatureDefine define;
    define.SetComponentName(QStringLiteral("Plate"));
    for (int i = 0; i < kMembersPerComponent; ++i) {
        Line2dFeature line;
        // Ten rows of ten: i = 37 runs from (7, 3) to (7.8, 3.6), a line of length 1 that stays in
        // its own unit cell.
        const double x = i % 10;
        const double y = i / 10;
        line.SetPoint(TqGePnt2d(x, y), TqGePnt2d(x + 0.8, y + 0.6));
        line.SetLayerID(layer);
        define.AddComponentFeature(line);
    }
    const RecordId defineId = document.AddDrawComponentDefine(define);
    DrawingFeatureBase* sheet = document.GetActiveDrawingFeature();
    DrawGroup2dFeature group;
    for (int i = 0; i < kPlacementsPerSide * kPlacementsPerSide; ++i) {
        DrawComponent2dFeature placed;
        placed.SetDrawComponentDefineID(defineId);
        // Placement 250 falls in column 50 of row 2, at (1000, 40).
        placed.SetOrigin(TqGePnt2d((i % kPlacementsPerSide) * kPlacementPitch,
                                   (i / kPlacementsPerSide) * kPlacementPitch));
        // Angles cycle through 0 to 30 degrees in steps of 5.
        placed.SetAngle((i % 7) * 5.0);
        if (!grouped) {
            document.AddFeature(&placed, sheet, 0);
            continue;
        }
        placed.BindMembers(document.GetDrawComponentMembers(defineId));
        group.AddFeature(&placed);
        // The side of the grid is also the group size, so a group is one full row. The total
        // divides evenly by it; otherwise the last, part-filled group would never reach the sheet.
        if (group.GetFeatureCount() == kPlacementsPerSide) {
            document.AddFeature(&group, sheet, 0);
            // Starts again from an empty group; without this the count would pass 100 and the test
            // above would not match again.
            group = DrawGroup2dFeature();
        }
    }
    drawing->view.SetDrawDocument(&document);
    drawing->view.SetDrawingFeature(sheet);
    drawing->view.InitializeView(0);
    drawing->view.WaitForRender(60000);
    return drawing;
}

// Slot 0 holds the plain drawing and slot 1 the grouped one, so both can stay alive side by side.
ComponentDrawing& CachedComponentDrawing(bool grouped) {
    bench::EnsureApplication();
    static std::unique_ptr<ComponentDrawing> drawings[2];
    std::unique_ptr<ComponentDrawing>& drawing = drawings[grouped ? 1 : 0];
    if (!drawing) {
        drawing = MakeComponentDrawing(grouped);
    }
    return *drawing;
}

void BM_ComponentFullViewRender(benchmark::State& state) {
    ComponentDrawing& drawing = CachedComponentDrawing(state.range(0) != 0);
    drawing.view.SetWorldSpace(TqGePnt2d(-10, -10), TqGePnt2d(drawing.side, drawing.side));
    for (auto _ : state) {
        drawing.view.UpdateView(1, 1);
        drawing.view.WaitForRender(60000);
    }
    state.counters["placements"] = kPlacementsPerSide * kPlacementsPerSide;
}
// Rendering runs on worker threads, so wall-clock time is used; the CPU time of the calling thread
// would leave that work out.
BENCHMARK(BM_ComponentFullViewRender)
    ->ArgName("grouped")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
