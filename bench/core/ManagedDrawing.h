#pragma once

// A command manager bound to a generated drawing in an offscreen view, and
// the one-drawing-at-a-time cache the benchmarks keep their fixtures in.

#include "bench/core/MixedDrawing.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"

#include <functional>
#include <memory>

namespace bench {

struct ManagedDrawing {
    // make builds the drawing (and gives its side) once the application
    // exists; the view shows it whole, or from (0, 0) to corner when given.
    explicit ManagedDrawing(const std::function<std::unique_ptr<Draw2dDocument>(double&)>& make,
                            const TqGePnt2d* corner = nullptr) {
        EnsureApplication();
        document = make(side);
        view.SetHost(&host);
        view.SetDrawDocument(document.get());
        view.SetDrawingFeature(document->GetActiveDrawingFeature());
        view.SetAsyncRendering(false);
        view.InitializeView(0);
        view.SetWorldSpace(TqGePnt2d(0, 0), corner != nullptr ? *corner : TqGePnt2d(side, side));
        manager.SetDocument(document.get());
        manager.SetView(&view);
    }
    ManagedDrawing(const ManagedDrawing&) = delete;
    ManagedDrawing& operator=(const ManagedDrawing&) = delete;
    ~ManagedDrawing() { manager.Terminate(); }

    BenchHost host;
    std::unique_ptr<Draw2dDocument> document;
    double side = 0.0;
    Draw2dView view;
    CommandManager manager;
};

// The fixture for count features, made anew only when count changes: a
// million features take their memory, so one drawing lives at a time.
template <class Fixture>
Fixture& CachedFixture(int count) {
    static std::unique_ptr<Fixture> fixture;
    static int cachedCount = 0;
    if (!fixture || cachedCount != count) {
        fixture.reset();
        fixture = std::make_unique<Fixture>(count);
        cachedCount = count;
    }
    return *fixture;
}

}  // namespace bench
