// Drawing annotations: a full-view redraw at 1920 x 1080 of 10,000 linear
// dimensions and 10,000 texts, and of one hatch over a grid of 10,000
// square islands with a two-family line pattern, at a zoom that shows every
// pattern line. Measured only.

#include "bench/core/MixedDrawing.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"
#include "core/vivoru/view/Draw2dView.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds two annotation drawings, one of dimensions and texts and one of a single hatch with many
// islands, and times full redraws of each. Each builder fills its document inside one undo
// operation, clears the history, sets the world rectangle and then shows the view. The result
// stays in a function static, so a benchmark that is entered again reuses it. Building comes
// before the timing loop, which calls Render and nothing else.
struct Drawing {
    // Members are destroyed in reverse order, so the view goes before the host and the document it
    // holds pointers to.
    std::unique_ptr<Draw2dDocument> document = std::make_unique<Draw2dDocument>();
    bench::BenchHost host;
    Draw2dView view{&host};
    TqGePnt2d low;
    TqGePnt2d high;

    // Called once the features are in. It waits for the first render so that this work does not
    // run into the first timed pass.
    void Show() {
        view.SetDrawDocument(document.get());
        view.SetDrawingFeature(document->GetActiveDrawingFeature());
        view.InitializeView(0);
        view.WaitForRender(60000);
    }
    // Sets the same rectangle on each pass, so all passes draw the same picture. The wait keeps
    // the rendering itself inside the measured time.
    void Render() {
        view.SetWorldSpace(low, high);
        view.UpdateView(1, 1);
        view.WaitForRender(60000);
    }
};

// A 100 x 100 grid of cells 30 mm wide; each cell holds a dimension of a
// 20 mm span with its value above, and a text under it.
Drawing& Annotations() {
    bench::EnsureApplication();
    static std::unique_ptr<Drawing> drawing;
    if (!drawing) {
        drawing = std::make_unique<Drawing>();
        Draw2dDocument& document = *drawing->document;
        const RecordId layer = document.AddLayer(QStringLiteral("Notes"));
        document.SetCurrentLayerID(layer);
        DimensionSetting dimensionSetting;
        TextSetting textSetting;
        textSetting.SetTextHeight(2.5);
        document.BeginUndoOperation();
        for (int row = 0; row < 100; ++row) {
            for (int column = 0; column < 100; ++column) {
                // Row 2, column 3 gives x = 90 and y = 60: the dimension runs from (90, 70) to
                // (110, 70) and the text sits at (90, 64).
                const double x = column * 30.0;
                const double y = row * 30.0;
                auto dimension = FeatureCreator::CreateLinearDimensionFeature(
                    TqGePnt2d(x, y + 10), TqGePnt2d(x + 20, y + 10), 5.0, 90.0, 0.0, 0, QString(),
                    0, TqGePnt2d(), 0, &dimensionSetting, 1, 0);
                auto text = FeatureCreator::CreateTextFeature(
                    QStringLiteral("Note %1-%2").arg(row).arg(column), TqGePnt2d(x, y + 4), 0.0,
                    &textSetting);
                // Stops the run, because a skipped feature would make the fixed count of 20000
                // reported below untrue.
                if (!dimension || !text) {
                    std::abort();
                }
                dimension->SetLayerID(layer);
                text->SetLayerID(layer);
                document.AddFeature(dimension.get(), nullptr, 0);
                document.AddFeature(text.get(), nullptr, 0);
            }
        }
        document.EndUndoOperation();
        document.ClearUndoRedoHistory();
        // The cells cover 0 to 3000 both ways (100 x 30), so this leaves a margin of 10 on each
        // side.
        drawing->low = TqGePnt2d(-10, -10);
        drawing->high = TqGePnt2d(3010, 3010);
        drawing->Show();
    }
    return *drawing;
}

void BM_AnnotationFullRedraw(benchmark::State& state) {
    Drawing& drawing = Annotations();
    for (auto _ : state) {
        drawing.Render();
    }
    // 100 x 100 cells with two features each; it is a literal, so it has to follow any change to
    // the grid.
    state.counters["features"] = 20000;
}
BENCHMARK(BM_AnnotationFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(10);

// Builds a closed outline from four lines, running counterclockwise when x0 < x1 and y0 < y1. The
// region takes ownership of each side.
Region2dFeature Square(double x0, double y0, double x1, double y1) {
    Region2dFeature region;
    const TqGePnt2d corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
        auto side = std::make_unique<Line2dFeature>();
        // The remainder closes the loop: for i = 3 the side runs from corner 3 back to corner 0.
        side->SetPoint(corners[i], corners[(i + 1) % 4]);
        region.AddFeature(std::move(side));
    }
    return region;
}

// One hatch over a 1,000 mm square with a 100 x 100 grid of 5 mm square
// islands at a 10 mm pitch, filled with lines at 0 and 90 degrees 2 mm
// apart: about 4 px apart at the full view, so every line is drawn.
Drawing& IslandHatch() {
    bench::EnsureApplication();
    static std::unique_ptr<Drawing> drawing;
    if (!drawing) {
        drawing = std::make_unique<Drawing>();
        Draw2dDocument& document = *drawing->document;
        LineHatchPattern pattern;
        pattern.SetPatternName(QStringLiteral("Grid 2"));
        LineHatchPatternLineItem item;
        item.SetAngle(0.0);
        item.SetSpace(2.0);
        pattern.AddLineItem(item);
        // Only the angle changes, so the second family keeps the spacing of 2.0.
        item.SetAngle(90.0);
        pattern.AddLineItem(item);
        // The pattern goes into the document first, because the hatch refers to it by the id
        // returned here.
        const RecordId patternId = document.AddHatchPattern(pattern);
        Hatch2dFeature hatch;
        if (hatch.SetOuterRegion(Square(0, 0, 1000, 1000)) != 1) {
            std::abort();
        }
        for (int row = 0; row < 100; ++row) {
            for (int column = 0; column < 100; ++column) {
                // The offset of 2.5 centres each island in its cell: column 0 spans 2.5 to 7.5 and
                // column 99 spans 992.5 to 997.5. Neighbours stay 5 apart and none touches the
                // outer square.
                const double x = column * 10.0 + 2.5;
                const double y = row * 10.0 + 2.5;
                if (hatch.AddInnerRegions(Square(x, y, x + 5, y + 5)) != 1) {
                    std::abort();
                }
            }
        }
        hatch.SetHatchType(2);
        hatch.SetPatternID(static_cast<int>(patternId));
        // (1, 1) lies in the filled part, between the outer edge and the first island, which
        // begins at 2.5.
        hatch.SetPoint(TqGePnt2d(1, 1));
        document.BeginUndoOperation();
        document.AddFeature(&hatch, nullptr, 0);
        document.EndUndoOperation();
        document.ClearUndoRedoHistory();
        drawing->low = TqGePnt2d(-10, -10);
        drawing->high = TqGePnt2d(1010, 1010);
        drawing->Show();
    }
    return *drawing;
}

void BM_IslandHatchFullRedraw(benchmark::State& state) {
    Drawing& drawing = IslandHatch();
    for (auto _ : state) {
        drawing.Render();
    }
    state.counters["islands"] = 10000;
}
BENCHMARK(BM_IslandHatchFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
