#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class TestHost : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return size; }
    void RequestRepaint(const QRect& rect) override { repaints.push_back(rect); }

    QSize size{200, 150};
    std::vector<QRect> repaints;
};

QImage Paint(Draw2dView& view, int* result = nullptr) {
    QImage image(view.GetTransform().GetClientSize(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    const int drawn = view.DrawView(painter);
    if (result != nullptr) {
        *result = drawn;
    }
    return image;
}

}  // namespace

TEST(Draw2dViewTest, Smoke) {
    Draw2dDocument document;
    Line2dFeature line;
    line.SetColorNo(-1);
    line.SetColor(0x0000FF);
    line.SetPoint(TqGePnt2d(10, 10), TqGePnt2d(400, 280));
    document.AddFeature(&line, nullptr, 1);
    TestHost host;
    Draw2dView view(&host);
    view.SetDrawDocument(&document);
    view.SetDrawingFeature(document.GetActiveDrawingFeature());
    view.SetActiveLayout(document.GetActiveDrawingFeature()->ChangePartLayoutByID(document.GetActiveLayoutID()));
    view.ZoomPaper();
    view.SetAsyncRendering(false);
    QImage sync = Paint(view);
    sync.save("/tmp/k/sync.png");
    view.SetAsyncRendering(true);
    view.ZoomIn(0.5);
    ASSERT_TRUE(view.WaitForRender(5000));
    QImage async = Paint(view);
    async.save("/tmp/k/async.png");
}
