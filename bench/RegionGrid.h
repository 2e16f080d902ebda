#pragma once

// The drawing the region-search benchmarks share: a grid of N x N unit
// squares, each crossed by a diagonal and holding a circle, on the paper of
// a document, shown whole in a full-HD view that renders on the calling
// thread.

#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"

#include <cmath>

namespace bench {

struct RegionGrid {
    class Host : public Draw2dViewHost {
    public:
        QSize GetClientSize() const override { return {1920, 1080}; }
        void RequestRepaint(const QRect&) override {}
    };

    Host host;
    Draw2dDocument document;
    Draw2dView view;
    RecordId paper = kNoRecord;
    int cells = 0;
    int curves = 0;

    // About wantedCurves curves in view.
    explicit RegionGrid(int wantedCurves) {
        // 4 curves per square: two sides, the diagonal and the circle.
        cells = static_cast<int>(std::lround(std::sqrt(wantedCurves / 4.0)));
        const RecordId layer = document.AddLayer(QStringLiteral("Grid"));
        document.SetCurrentLayerID(layer);
        paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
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

    // Lower right corner of the middle square, between its bottom and right
    // sides, its diagonal and its circle.
    TqGePnt2d MiddlePick() const {
        const double middle = cells / 2;
        return TqGePnt2d(middle + 0.93, middle + 0.07);
    }
};

}  // namespace bench
