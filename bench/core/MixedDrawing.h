#pragma once

// What the benchmarks that drive the command manager share: an application
// for the widgets' fonts and timers, a view host of a full-HD window, and a
// generated drawing of mixed curves.

#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"

#include <QApplication>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>

namespace bench {

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kestrad_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication application(argc, argv);
    }
}

class BenchHost : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return {1920, 1080}; }
    void RequestRepaint(const QRect&) override {}
};

// Shows the document's active drawing whole and waits for its complete
// picture, as the program does after an open.
inline void ShowWholeDrawing(Draw2dView& view, Draw2dDocument& document) {
    view.SetDrawDocument(&document);
    view.SetDrawingFeature(document.GetActiveDrawingFeature());
    view.InitializeView(0);
    view.ZoomAll();
    view.WaitForRender(60000);
}

// Lines, arcs, circles and polylines of about a millimetre, a quarter each,
// scattered over a square whose side grows with the count.
inline std::unique_ptr<Draw2dDocument> MakeMixedDrawing(int count, double& side) {
    auto document = std::make_unique<Draw2dDocument>();
    const RecordId layer = document->AddLayer(QStringLiteral("Shapes"));
    document->SetCurrentLayerID(layer);
    side = std::sqrt(static_cast<double>(count)) * 2.0;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0.0, side);
    std::uniform_real_distribution<double> offset(-0.7, 0.7);
    Line2dFeature line;
    Arc2dFeature arc;
    arc.SetRadius(0.5);
    Circle2dFeature circle(TqGePnt2d(), 0.4);
    Polyline2dFeature polyline;
    for (Feature2dBase* feature :
         std::initializer_list<Feature2dBase*>{&line, &arc, &circle, &polyline}) {
        feature->SetLayerID(layer);
    }
    document->BeginUndoOperation();
    for (int i = 0; i < count; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        switch (i % 4) {
            case 0:
                line.SetPoint(TqGePnt2d(x, y),
                              TqGePnt2d(x + offset(random) + 0.8, y + offset(random)));
                document->AddFeature(&line, nullptr, 0);
                break;
            case 1:
                arc.SetCenterPoint(TqGePnt2d(x, y));
                arc.SetAngle(10.0 * (i % 36), 10.0 * (i % 36) + 120.0);
                document->AddFeature(&arc, nullptr, 0);
                break;
            case 2:
                circle.SetCenterPoint(TqGePnt2d(x, y));
                document->AddFeature(&circle, nullptr, 0);
                break;
            default:
                polyline.SetPointArray({TqGePnt2d(x, y), TqGePnt2d(x + 0.6, y + offset(random)),
                                        TqGePnt2d(x + 0.9, y + 0.8),
                                        TqGePnt2d(x + 0.2, y + 1.0 + offset(random))});
                document->AddFeature(&polyline, nullptr, 0);
                break;
        }
    }
    document->EndUndoOperation();
    document->ClearUndoRedoHistory();
    return document;
}

}  // namespace bench
