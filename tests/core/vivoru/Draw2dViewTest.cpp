#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/model/RenderGate.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/DrawingManager.h"
#include "core/vivoru/view/GraphicManager.h"
#include "core/vivoru/view/OverlayList.h"
#include "core/vivoru/view/RenderJob.h"
#include "tests/core/vivoru/ReferenceImage.h"
#include "tests/core/vivoru/TestViewHost.h"
#include "tests/support/PixelTools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

namespace {

using testsupport::kBlue;
using testsupport::kRed;
constexpr ColorRef kDarkGreen = 0x00A000;

using TestHost = TestViewHost;

template <typename T>
std::unique_ptr<T> Colored(std::unique_ptr<T> feature, ColorRef color) {
    feature->SetColorNo(-1);
    feature->SetColor(color);
    return feature;
}

std::unique_ptr<Line2dFeature> ColoredLine(double x0, double y0, double x1, double y1,
                                           ColorRef color = kRed) {
    auto line = std::make_unique<Line2dFeature>();
    line->SetPoint(TqGePnt2d(x0, y0), TqGePnt2d(x1, y1));
    return Colored(std::move(line), color);
}

// An A3 paper with a dotted grid, a print range, features of its own and a
// part drawing shown through a turned, half-size layout clipped to a
// rectangle.
struct Sheet {
    Draw2dDocument document;
    TestHost host;
    Draw2dView view{&host};
    RecordId paper = kNoRecord;
    RecordId part = kNoRecord;
    RecordId layoutId = kNoRecord;
    RecordId line = kNoRecord;
    RecordId layer = kNoRecord;

    RecordId Add(std::unique_ptr<Feature2dBase> feature, RecordId drawing) {
        feature->SetLayerID(layer);
        return document.AddFeature(feature.get(), drawing, 1);
    }

    Sheet() {
        host.size = QSize(320, 230);
        paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        part = document.AddPartDrawingFeature(QStringLiteral("Part"));
        GridSetting grid;
        grid.ShowGrid(1);
        grid.SetStep(20, 20);
        grid.SetColorRef1(0x808080);
        grid.SetColorRef2(0xC0C0C0);
        document.SetDrawingGridSetting(paper, grid);
        document.SetDrawingPrintRange(paper, TqGeBndBox2d(20, 20, 400, 277));
        // Layers in a group, as drafters arrange them.
        const RecordId group = document.AddLayerGroup(QStringLiteral("Group"));
        layer = document.AddLayer(QStringLiteral("Lines"), group);
        document.SetCurrentLayerID(layer);

        line = Add(ColoredLine(30, 40, 390, 260), paper);
        auto marker = Colored(std::make_unique<PointMarker2dFeature>(TqGePnt2d(250, 60)), kBlue);
        marker->SetMarkerType(3);
        marker->SetSize(6);
        Add(std::move(marker), paper);
        Add(Colored(std::make_unique<InfiniteLine2dFeature>(TqGePnt2d(0, 280), TqGeDir2d(1, -0.2)),
                    kDarkGreen),
            paper);
        Add(Colored(std::make_unique<Circle2dFeature>(TqGePnt2d(0, 0), 90), kBlue), part);
        auto chain = Colored(std::make_unique<Polyline2dFeature>(), kDarkGreen);
        chain->SetPointArray({{-150, -60}, {-50, 60}, {50, -60}, {150, 60}});
        Add(std::move(chain), part);
        PartDrawingLayout layout;
        layout.SetPaperID(paper);
        layout.SetDrawingID(part);
        layout.SetOrigin(TqGePnt2d(120, 150));
        layout.SetScale(1, 2, 0, 1, 1);
        layout.SetAngle(20);
        layout.SetRectangleRegion(TqGePnt2d(-120, -70), TqGePnt2d(120, 70));
        layoutId = document.AddPartLayout(layout);

        view.SetDrawDocument(&document);
        view.SetDrawingFeature(document.ChangeDrawingFeature(paper));
        view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(
            document.ChangeDrawingFeature(paper)->GetSelfPartLayoutID()));
        view.SetGraphicsMode(2);
        view.InitializeView(2);
        view.ZoomPaper();
    }

    // Short grey lines strewn over the paper, as a busy drawing has them.
    void AddShortLines(int count, unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> x(0, 420);
        std::uniform_real_distribution<double> y(0, 297);
        document.BeginUndoOperation();
        for (int i = 0; i < count; ++i) {
            const double x0 = x(random);
            const double y0 = y(random);
            auto line = ColoredLine(x0, y0, x0 + 3, y0 + 1, 0x404040);
            line->SetLayerID(layer);
            document.AddFeature(line.get(), paper, 0);
        }
        document.EndUndoOperation();
    }

    QImage Paint(int* result = nullptr) {
        QImage image(host.size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        const int drawn = view.DrawView(painter);
        if (result != nullptr) {
            *result = drawn;
        }
        return image;
    }

    QImage PaintSynchronously() {
        view.SetAsyncRendering(false);
        return Paint();
    }

    // The picture rendered on the worker threads.
    QImage PaintAsynchronously() {
        view.SetAsyncRendering(true);
        view.UpdateView(1, 1);
        EXPECT_TRUE(view.WaitForRender(10000));
        return Paint();
    }
};

QRgb At(const QImage& image, const QPointF& client) {
    return image.pixel(static_cast<int>(client.x()), static_cast<int>(client.y()));
}

bool IsReddish(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}

// Whether ink of the colour lies within radius pixels of the point.
bool InkNear(const QImage& image, const QPointF& client, QRgb color, int radius = 2) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = static_cast<int>(client.x()) + dx;
            const int y = static_cast<int>(client.y()) + dy;
            if (image.rect().contains(x, y) && image.pixel(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

// The document's active drawing on white paper and ground, lowerLeft to
// upperRight in view, rendered on the calling thread.
void ShowOnWhite(Draw2dView& view, Draw2dDocument& document, int graphicsMode,
                 const TqGePnt2d& lowerLeft, const TqGePnt2d& upperRight) {
    view.SetDrawDocument(&document);
    view.SetDrawingFeature(document.GetActiveDrawingFeature());
    view.SetPaperBackColor(0xFFFFFF, 0xFFFFFF);
    view.InitializeView(graphicsMode);
    view.SetWorldSpace(lowerLeft, upperRight);
    view.SetAsyncRendering(false);
}

}  // namespace

// The whole picture of a paper view and of a part view, as a drafter sees it:
// ground, paper, grid, features, a clipped layout with its frame, print
// range, and the selection in its colour.
TEST(Draw2dViewTest, PaperAndPartViewsMatchTheirStoredPictures) {
    Sheet sheet;
    sheet.view.SetPrintRangeVisible(1);
    sheet.document.GetSelectionManager()->SelectFeature(FeatureLayout(sheet.line, -1));
    sheet.view.UpdateSelection(0);
    reference::ExpectMatchesReference(sheet.PaintSynchronously(), QStringLiteral("view-paper"));

    Draw2dView partView(&sheet.host);
    GridSetting lines;
    lines.ShowGrid(1);
    lines.SetType(kGridDrawLine);
    lines.SetStep(25, 25);
    lines.SetColorRef1(0x606060);
    lines.SetColorRef2(0x303030);
    sheet.document.SetDrawingGridSetting(sheet.part, lines);
    partView.SetDrawDocument(&sheet.document);
    partView.SetDrawingFeature(sheet.document.ChangeDrawingFeature(sheet.part));
    partView.InitializeView(2);
    ASSERT_EQ(partView.ZoomAll(), 1);
    partView.SetAsyncRendering(false);
    QImage image(sheet.host.size, QImage::Format_RGB32);
    QPainter painter(&image);
    ASSERT_EQ(partView.DrawView(painter), 1);
    painter.end();
    reference::ExpectMatchesReference(image, QStringLiteral("view-part"));
}

// A plain line is drawn from the ends and style its record holds, without
// its full value: every style draws as the same line held whole (a direct
// width of -0.0 keeps a line's value, drawing as 0), on the paper and in the
// turned part, by the one thread and in tiles, zoomed out and in.
TEST(Draw2dViewTest, PlainLinesDrawAsTheSameLinesHeldWhole) {
    struct Style {
        std::int16_t colorNo;
        ColorRef color;
        std::int16_t lineTypeNo;
        std::int16_t lineWidthNo;
        int layer;  // 0 the sheet's, 1 hidden, 2 locked, 3 by-layer styles
    };
    const Style styles[] = {
        {-1, 0x2040C0, 1, 1, 0}, {3, 0, 1, 1, 0},         {0, 0, 1, 1, 3},
        {5, 0, 2, 1, 0},         {-1, 0x00A000, 3, 4, 0}, {2, 0, 1, 8, 0},
        {0, 0, 0, 0, 3},         {1, 0, 1, 1, 1},         {4, 0, 2, 6, 2},
    };
    const auto add = [](Sheet& sheet, RecordId drawing, const QLineF& ends, const Style& style,
                        RecordId layer, double directWidth) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(ends.x1(), ends.y1()), TqGePnt2d(ends.x2(), ends.y2()));
        line.SetColorNo(style.colorNo);
        line.SetColor(style.color);
        line.SetLineTypeNo(style.lineTypeNo);
        line.SetLineWidthNo(style.lineWidthNo);
        line.SetLineWidth(directWidth);
        line.SetLayerID(layer);
        const RecordId id = sheet.document.AddFeature(&line, drawing, 0);
        ASSERT_EQ(sheet.document.GetFeatureRecordTable()->FindLive(id)->IsCompact(),
                  !std::signbit(directWidth));
    };
    const auto build = [&](Sheet& sheet, double directWidth) {
        Draw2dDocument& document = sheet.document;
        const RecordId hidden = document.AddLayer(QStringLiteral("Hidden"));
        const RecordId locked = document.AddLayer(QStringLiteral("Locked"));
        const RecordId byLayer = document.AddLayer(QStringLiteral("ByLayer"));
        document.SetLayerHide(hidden, 1);
        document.SetLayerState(locked, LayerFeature::kStateDisplayOnlyValue);
        document.SetLayerColorNo(byLayer, 6);
        document.SetLayerLineTypeNo(byLayer, 2);
        document.SetLayerLineWidthNo(byLayer, 5);
        const RecordId layers[] = {sheet.layer, hidden, locked, byLayer};
        for (std::size_t i = 0; i < std::size(styles); ++i) {
            const Style& style = styles[i];
            const double at = 12.0 * static_cast<double>(i);
            const std::pair<RecordId, QLineF> placed[] = {
                {sheet.paper, QLineF(40 + at, 30, 160 + at, 250)},
                {sheet.paper, QLineF(250, 30 + at, 250.4 + at / 50, 30.3 + at)},
                {sheet.part, QLineF(-110 + 2 * at, -60, -40 + 2 * at, 60)},
                {sheet.part, QLineF(-100, -50 + at, -99.6, -49.8 + at)},
            };
            for (const auto& [drawing, ends] : placed) {
                add(sheet, drawing, ends, style, layers[style.layer], directWidth);
            }
        }
    };
    Sheet plain;
    Sheet whole;
    Sheet empty;
    build(plain, 0.0);
    build(whole, -0.0);
    for (const bool zoomedIn : {false, true}) {
        for (Sheet* sheet : {&plain, &whole, &empty}) {
            if (zoomedIn) {
                sheet->view.SetWorldSpace(TqGePnt2d(30, 20), TqGePnt2d(200, 140));
            }
        }
        if (zoomedIn) {
            // The widest pen beside every tile edge: upright lines a pixel
            // apart from band to band, whose strokes reach over an edge
            // their ends stay short of.
            const Style widest{-1, 0x804000, 1, 9, 0};
            for (const auto& [sheet, directWidth] : {std::pair{&plain, 0.0}, {&whole, -0.0}}) {
                const auto world = [&](double x, double y) {
                    const TqGePnt2d point = sheet->view.ConvertPointClientToWorld(QPointF(x, y));
                    return QPointF(point.X(), point.Y());
                };
                for (int band = 0; band < 9; ++band) {
                    for (double x = band; x < 320; x += 9) {
                        add(*sheet, sheet->paper,
                            QLineF(world(x + 0.5, band * 25 + 2), world(x + 0.5, band * 25 + 20)),
                            widest, sheet->layer, directWidth);
                    }
                }
            }
        }
        for (const bool tiles : {false, true}) {
            const auto paint = [tiles](Sheet& sheet) {
                return tiles ? sheet.PaintAsynchronously() : sheet.PaintSynchronously();
            };
            const QImage shown = paint(plain);
            EXPECT_EQ(shown, paint(whole)) << zoomedIn << tiles;
            EXPECT_NE(shown, paint(empty)) << zoomedIn << tiles;
        }
    }
    // The drawings' pictures in the drawing list: the paper with its part.
    const auto listed = [](const Sheet& sheet) {
        return DrawingManager::CreateDrawingFeatureImage(sheet.document, {sheet.paper, sheet.part},
                                                         0, 400, 200, 0xFFFFFF, 1);
    };
    const QImage thumbnail = listed(plain);
    EXPECT_EQ(thumbnail, listed(whole));
    EXPECT_NE(thumbnail, listed(empty));
}

// The mean of each channel over blocks of 4 x 4 pixels: pictures that lay
// about the same ink in about the same places have about the same blocks.
std::vector<int> InkBlocks(const QImage& image) {
    std::vector<int> blocks;
    for (int by = 0; by + 4 <= image.height(); by += 4) {
        for (int bx = 0; bx + 4 <= image.width(); bx += 4) {
            int sums[3] = {0, 0, 0};
            for (int y = by; y < by + 4; ++y) {
                for (int x = bx; x < bx + 4; ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    sums[0] += qRed(pixel);
                    sums[1] += qGreen(pixel);
                    sums[2] += qBlue(pixel);
                }
            }
            for (const int sum : sums) {
                blocks.push_back(sum / 16);
            }
        }
    }
    return blocks;
}

// Curves, outlines, texts, dimensions, hatches and short lines of thin and
// wide pens, on the paper and inside the turned half-scale clipped part, or
// the part shown as itself: drawn as large as a drafter works with them,
// the view's shortcuts for shapes of a few pixels change no pixel; zoomed
// out until they are a few pixels, they lay about the same ink in the same
// places as the shapes drawn in full.
TEST(Draw2dViewTest, SmallShapesDrawAsInFullAtWorkingSizeAndAlikeWhenTiny) {
    // The widest first: the thinner strokes lie over its ink where they meet.
    const std::int16_t widths[] = {9, 5, 1};
    const ColorRef colors[] = {0x2040C0, 0x00A000, 0xC02080};
    const auto build = [&](Sheet& sheet) {
        for (int w = 0; w < 3; ++w) {
            for (const bool inPart : {false, true}) {
                const RecordId drawing = inPart ? sheet.part : sheet.paper;
                // The part is drawn at half size: twice the local sizes.
                const double size = inPart ? 40.0 : 20.0;
                const double x0 = inPart ? -110.0 : 40.0;
                const double y0 = (inPart ? -60.0 : 40.0) + w * size * 1.6;
                const auto place = [&](std::unique_ptr<Feature2dBase> feature) {
                    feature->SetColorNo(-1);
                    feature->SetColor(colors[w]);
                    feature->SetLineTypeNo(1);
                    feature->SetLineWidthNo(widths[w]);
                    sheet.Add(std::move(feature), drawing);
                };
                const auto at = [&](int column, double dx, double dy) {
                    return TqGePnt2d(x0 + column * size * 1.5 + dx * size, y0 + dy * size);
                };
                place(std::make_unique<Circle2dFeature>(at(0, 0.5, 0.5), size / 2));
                auto arc = std::make_unique<Arc2dFeature>();
                arc->SetCenterPoint(at(1, 0.5, 0.5));
                arc->SetRadius(size / 2);
                arc->SetAngle(10, 250);
                place(std::move(arc));
                auto square = std::make_unique<Polyline2dFeature>();
                square->SetPointArray(
                    {at(2, 0, 0), at(2, 1, 0), at(2, 1, 1), at(2, 0, 1), at(2, 0, 0)});
                place(std::move(square));
                place(ColoredLine(at(3, 0, 0).X(), at(3, 0, 0).Y(), at(3, 1, 0.7).X(),
                                  at(3, 1, 0.7).Y()));
                auto dimension = std::make_unique<LinearDimension2dFeature>();
                ASSERT_EQ(dimension->SetGeometry(at(4, 0, 0), at(4, 1, 0), size * 0.6, 90, 0), 1);
                place(std::move(dimension));
                for (const double height : {size * 0.25, size * 0.8}) {
                    auto text = std::make_unique<Text2dFeature>();
                    TextSetting setting;
                    setting.SetTextHeight(height);
                    text->SetTextSetting(setting);
                    text->SetText(QStringLiteral("Ab"));
                    text->SetPoint(at(5, 0, height == size * 0.25 ? 0 : 0.3));
                    place(std::move(text));
                }
                auto hatch = std::make_unique<Hatch2dFeature>();
                Region2dFeature area;
                auto outline = std::make_unique<Polyline2dFeature>();
                outline->SetPointArray(
                    {at(6, 0, 0), at(6, 1, 0), at(6, 1, 1), at(6, 0, 1), at(6, 0, 0)});
                area.AddFeature(std::move(outline));
                hatch->SetOuterRegion(area);
                hatch->SetHatchType(0);
                hatch->SetSolidColorNo(static_cast<std::int16_t>(3 + w));
                // Its boundary shown or not.
                hatch->SetRegionDisplayMode(w == 1 ? 1 : 0);
                place(std::move(hatch));
            }
        }
    };
    Sheet full;
    Sheet simplified;
    Sheet empty;
    build(full);
    build(simplified);
    full.view.SetSmallShapesSimplified(false);
    for (const bool onModel : {false, true}) {
        for (const int widthMode : {0, 2}) {
            for (const double zoom : {1.0, 4.0, 0.1}) {
                for (Sheet* sheet : {&full, &simplified, &empty}) {
                    Draw2dView& view = sheet->view;
                    if (onModel) {
                        view.SetDrawingFeature(sheet->document.ChangeDrawingFeature(sheet->part));
                    }
                    view.SetDisplayModeOverride(widthMode, -1);
                    // About the paper's middle or the part's origin.
                    const TqGePnt2d middle = onModel ? TqGePnt2d(0, 0) : TqGePnt2d(210, 148);
                    const double halfWidth = (onModel ? 160.0 : 215.0) / zoom;
                    view.SetWorldSpace(
                        TqGePnt2d(middle.X() - halfWidth, middle.Y() - halfWidth * 0.72),
                        TqGePnt2d(middle.X() + halfWidth, middle.Y() + halfWidth * 0.72));
                }
                for (const bool tiles : {false, true}) {
                    const auto paint = [tiles](Sheet& sheet) {
                        return tiles ? sheet.PaintAsynchronously() : sheet.PaintSynchronously();
                    };
                    const QImage shown = paint(simplified);
                    const QImage drawnInFull = paint(full);
                    const QImage none = paint(empty);
                    const auto where = testing::Message()
                                       << "model " << onModel << " width mode " << widthMode
                                       << " zoom " << zoom << " tiles " << tiles;
                    ASSERT_NE(drawnInFull, none) << where;
                    if (zoom >= 1.0) {
                        EXPECT_EQ(shown, drawnInFull) << where;
                        continue;
                    }
                    if (widthMode == 2) {
                        EXPECT_NE(shown, drawnInFull) << where << ": no shortcut taken";
                    }
                    const std::vector<int> blocks = InkBlocks(shown);
                    const std::vector<int> fullBlocks = InkBlocks(drawnInFull);
                    const std::vector<int> noBlocks = InkBlocks(none);
                    int worst = 0;
                    long long ink = 0;
                    long long fullInk = 0;
                    for (std::size_t i = 0; i < blocks.size(); ++i) {
                        worst = std::max(worst, std::abs(blocks[i] - fullBlocks[i]));
                        ink += std::abs(blocks[i] - noBlocks[i]);
                        fullInk += std::abs(fullBlocks[i] - noBlocks[i]);
                    }
                    EXPECT_LE(worst, 40) << where;
                    EXPECT_NEAR(static_cast<double>(ink), static_cast<double>(fullInk),
                                0.08 * static_cast<double>(fullInk))
                        << where;
                }
            }
        }
    }
    // The render threads measured texts in fonts, which each keeps for
    // itself until it ends: ended here, as the program ends them.
    GraphicManager::Dispose();
}

// A view its window does not show (a tab behind another) renders nothing
// until it shows, or until someone waits for its picture.
TEST(Draw2dViewTest, AHiddenViewRendersOnceShownOrWaitedFor) {
    for (const bool waited : {false, true}) {
        Sheet sheet;
        const QImage shown = sheet.PaintAsynchronously();
        Sheet hidden;
        hidden.host.shown = false;
        hidden.view.SetAsyncRendering(true);
        hidden.view.UpdateView(1, 1);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(5);
        }
        EXPECT_TRUE(hidden.view.IsRendering()) << waited;
        EXPECT_NE(hidden.Paint(), shown) << waited;
        if (waited) {
            ASSERT_TRUE(hidden.view.WaitForRender(10000));
        } else {
            hidden.host.shown = true;
            hidden.view.HostShown();
            timer.restart();
            while (hidden.view.IsRendering() && timer.elapsed() < 10000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                QThread::msleep(1);
            }
            EXPECT_FALSE(hidden.view.IsRendering());
        }
        EXPECT_EQ(hidden.Paint(), shown) << waited;
    }
}

// Tiles rendered on worker threads join into the same picture the calling
// thread renders in one piece, also across tile edges and after a zoom.
TEST(Draw2dViewTest, TiledRenderingGivesThePictureOfTheSynchronousOne) {
    Sheet sheet;
    sheet.host.size = QSize(700, 530);  // several tiles each way
    sheet.view.ResizeView();
    sheet.view.ZoomPaper();
    const QImage tiled = sheet.PaintAsynchronously();
    const QImage whole = sheet.PaintSynchronously();
    EXPECT_LT(reference::DifferentShare(tiled, whole), 0.0005);

    ASSERT_EQ(sheet.view.ZoomIn(QPoint(300, 200), 1.5), 1);
    const QImage zoomedTiles = sheet.PaintAsynchronously();
    EXPECT_LT(reference::DifferentShare(zoomedTiles, sheet.PaintSynchronously()), 0.0005);
}

// Until the new picture arrives, the last one is shown moved and scaled to the
// new view, so the line stays under the same world point.
TEST(Draw2dViewTest, APendingPictureShowsTheLastOneMovedToTheNewView) {
    Sheet sheet;
    sheet.PaintAsynchronously();
    const TqGePnt2d onLine(210, 150);  // the middle of the red line
    ASSERT_TRUE(
        InkNear(sheet.Paint(), sheet.view.ConvertPointWorldToClient(onLine), qRgb(255, 0, 0)));

    ASSERT_EQ(sheet.view.MoveView(40, -25), 1);
    ASSERT_TRUE(sheet.view.IsRendering());
    const QImage moved = sheet.Paint();  // no events processed: the old picture, moved
    const QPointF now = sheet.view.ConvertPointWorldToClient(onLine);
    int reddish = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            reddish += IsReddish(At(moved, now + QPointF(dx, dy))) ? 1 : 0;
        }
    }
    EXPECT_GT(reddish, 0);
    ASSERT_TRUE(sheet.view.WaitForRender(10000));
    EXPECT_TRUE(InkNear(sheet.Paint(), now, qRgb(255, 0, 0)));
}

// A zoom shows the last picture scaled to the new view at once, before any
// new tile is rendered.
TEST(Draw2dViewTest, AZoomShowsTheLastPictureScaledAtOnce) {
    Sheet sheet;
    sheet.PaintAsynchronously();
    const TqGePnt2d onLine(210, 150);
    sheet.host.repaints.clear();
    ASSERT_EQ(sheet.view.ZoomIn(QPoint(160, 115), 1.5), 1);
    ASSERT_TRUE(sheet.view.IsRendering());
    ASSERT_FALSE(sheet.host.repaints.empty());
    EXPECT_EQ(sheet.host.repaints.back(), QRect(QPoint(0, 0), sheet.host.size));
    const QImage scaled = sheet.Paint();  // no events processed
    const QPointF now = sheet.view.ConvertPointWorldToClient(onLine);
    int reddish = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            reddish += IsReddish(At(scaled, now + QPointF(dx, dy))) ? 1 : 0;
        }
    }
    EXPECT_GT(reddish, 0);
    ASSERT_TRUE(sheet.view.WaitForRender(10000));
    EXPECT_LT(reference::DifferentShare(sheet.Paint(), sheet.PaintSynchronously()), 0.0005);
}

// A zoom's renders wait for the paint that shows the last picture scaled, so
// that paint has the processors to itself; a window that does not paint
// still gets its picture.
TEST(Draw2dViewTest, AZoomRendersAfterThePaintThatShowsItOrSoonWithout) {
    Sheet sheet;
    sheet.PaintAsynchronously();
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(sheet.view.ZoomIn(QPoint(160, 115), 0.5), 1);
    QCoreApplication::processEvents();
    // Only while the wait for the paint lasts (a loaded machine may take
    // longer to get here).
    if (clock.elapsed() < 10) {
        EXPECT_EQ(sheet.document.GetRenderGate()->GetRunningJobCount(), 0);
    }
    sheet.Paint();
    ASSERT_TRUE(sheet.view.WaitForRender(10000));
    EXPECT_LT(reference::DifferentShare(sheet.Paint(), sheet.PaintSynchronously()), 0.0005);

    // No paint at all.
    sheet.view.SetAsyncRendering(true);
    ASSERT_EQ(sheet.view.ZoomOut(QPoint(160, 115), 0.5), 1);
    ASSERT_TRUE(sheet.view.WaitForRender(10000));
    EXPECT_LT(reference::DifferentShare(sheet.Paint(), sheet.PaintSynchronously()), 0.0005);
}

// The tiles stay fixed to the drawing with a margin around the window: a
// small pan shows the whole new picture at once and renders no tile in view
// again.
TEST(Draw2dViewTest, APanWithinTheMarginShowsTheCompletePictureAtOnce) {
    Sheet sheet;
    sheet.PaintAsynchronously();
    for (const QPoint step : {QPoint(30, 20), QPoint(-45, 12), QPoint(7, -60)}) {
        sheet.host.repaints.clear();
        ASSERT_EQ(sheet.view.MoveView(step.x(), step.y()), 1);
        // Asked for at once, before any event is processed.
        ASSERT_FALSE(sheet.host.repaints.empty());
        const QImage atOnce = sheet.Paint();
        sheet.host.repaints.clear();
        ASSERT_TRUE(sheet.view.WaitForRender(10000));
        // Only tiles outside the window were rendered: nothing in it changed.
        EXPECT_TRUE(sheet.host.repaints.empty());
        EXPECT_EQ(atOnce, sheet.Paint());
    }
    const QImage panned = sheet.Paint();
    EXPECT_LT(reference::DifferentShare(panned, sheet.PaintSynchronously()), 0.0005);
}

// Curves smaller than a pixel show as the pixel their box lies in, whatever
// their kind, on the paper and through the turned layout, in tiles and in
// one piece, and in the selection colour when selected.
TEST(Draw2dViewTest, CurvesSmallerThanAPixelShowAsThePixelTheyLieIn) {
    Sheet sheet;
    const TqGePnt2d onPaper(330.3, 120.4);
    const TqGePnt2d inPart(-60.2, 25.1);
    const TqGePnt2d picked(350.2, 140.6);
    const TqGePnt2d arcCentre(300.4, 100.3);
    sheet.Add(Colored(std::make_unique<Circle2dFeature>(onPaper, 0.2), kBlue), sheet.paper);
    // A kind kept on the heap, as most kinds are.
    auto arc = Colored(std::make_unique<Arc2dFeature>(), kDarkGreen);
    arc->SetCenterPoint(arcCentre);
    arc->SetRadius(0.2);
    arc->SetAngle(0.0, 120.0);
    sheet.Add(std::move(arc), sheet.paper);
    sheet.Add(Colored(std::make_unique<Circle2dFeature>(inPart, 0.3), kBlue), sheet.part);
    const RecordId selected =
        sheet.Add(Colored(std::make_unique<Circle2dFeature>(picked, 0.2), kBlue), sheet.paper);
    sheet.document.GetSelectionManager()->SelectFeature(FeatureLayout(selected, -1));
    sheet.view.UpdateSelection(0);
    const PartDrawingLayout* layout =
        sheet.document.ChangeDrawingFeature(sheet.paper)->GetPartLayoutByID(sheet.layoutId);
    TqGePnt2d partWorld;
    sheet.view.ConvertPointLocalToWorld(nullptr, layout, inPart, partWorld);
    const QColor selection = ColorRefToQColor(sheet.view.GetSelectedFeatureColor());
    for (const bool tiles : {false, true}) {
        const QImage image = tiles ? sheet.PaintAsynchronously() : sheet.PaintSynchronously();
        EXPECT_TRUE(
            InkNear(image, sheet.view.ConvertPointWorldToClient(onPaper), qRgb(0, 0, 255), 1))
            << tiles;
        EXPECT_TRUE(
            InkNear(image, sheet.view.ConvertPointWorldToClient(partWorld), qRgb(0, 0, 255), 1))
            << tiles;
        EXPECT_TRUE(
            InkNear(image, sheet.view.ConvertPointWorldToClient(picked), selection.rgb(), 1))
            << tiles;
        EXPECT_TRUE(
            InkNear(image, sheet.view.ConvertPointWorldToClient(arcCentre), qRgb(0, 0xA0, 0), 1))
            << tiles;
    }
}

// Zoomed far out the picture draws a hairline smaller than a pixel as the
// pixels of its ends, in tiles. Against the same lines drawn one by one
// exactly: where the exact picture is the line's colour the picture is too,
// it inks nothing the exact one leaves blank, and long lines, lines with wide
// pens, selected and highlighted lines keep their exact picture.
TEST(Draw2dViewTest, LinesSmallerThanAPixelKeepTheExactPictureWhereItShows) {
    struct Case {
        const char* name;
        std::vector<QLineF> lines;  // client pixels
        double widthMm = 0.0;       // 0: the layer's hairline
        bool selected = false;
        bool highlighted = false;
        bool exact = false;  // the whole picture as the exact one
        int inkedPixels = -1;
    };
    std::vector<QLineF> cluster;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Two lines from each pixel across its right and lower edges.
            cluster.emplace_back(40.6 + x, 30.2 + y, 41.3 + x, 30.6 + y);
            cluster.emplace_back(40.3 + x, 30.7 + y, 40.6 + x, 31.2 + y);
        }
    }
    const std::vector<Case> cases = {
        {"inside one pixel", {{30.2, 20.3, 30.8, 20.9}}, 0.0, false, false, true, 1},
        {"across a pixel edge", {{30.6, 20.2, 31.3, 20.9}}, 0.0, false, false, false, 2},
        {"across a pixel corner", {{30.7, 20.7, 31.2, 21.2}}, 0.0, false, false, false, 2},
        {"across a tile edge", {{255.6, 20.2, 256.3, 20.9}}, 0.0, false, false, false, 2},
        {"long thin line", {{10.3, 10.6, 110.4, 62.2}}, 0.0, false, false, true, -1},
        {"dense cluster", cluster, 0.0, false, false, false, 120},
        {"wide pen", {{30.6, 20.2, 31.3, 20.9}}, 0.5, false, false, true, -1},
        {"selected", {{30.6, 20.2, 31.3, 20.9}, {60.3, 40.6, 61.2, 41.1}}, 0.0, true},
        {"highlighted", {{30.6, 20.2, 31.3, 20.9}}, 0.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw2dDocument document;
        TestHost host;
        host.size = QSize(300, 80);
        Draw2dView view(&host);
        ShowOnWhite(view, document, 0, TqGePnt2d(20, 20), TqGePnt2d(320, 100));
        view.SetDisplayModeOverride(c.widthMm > 0.0 ? 2 : 1, -1);
        const auto paint = [&] {
            QImage image(host.size, QImage::Format_RGB32);
            QPainter painter(&image);
            view.DrawView(painter);
            return image;
        };
        const QImage ground = paint();

        std::vector<std::unique_ptr<Line2dFeature>> lines;
        std::vector<RecordId> ids;
        for (const QLineF& client : c.lines) {
            lines.push_back(ColoredLine(0, 0, 1, 1));
            lines.back()->SetPoint(view.ConvertPointClientToWorld(client.p1()),
                                   view.ConvertPointClientToWorld(client.p2()));
            if (c.widthMm > 0.0) {
                lines.back()->SetLineWidthNo(-1);
                lines.back()->SetLineWidth(c.widthMm);
            }
            ids.push_back(document.AddFeature(lines.back().get(), nullptr, 1));
        }
        view.UpdateView(1, 1);
        RenderStyle highlight;
        highlight.color = QColor(0, 160, 0);
        RenderStyle selection;
        selection.color = ColorRefToQColor(view.GetSelectedFeatureColor());
        // The picture with nothing marked, and the marks drawn exactly over it.
        QImage marked;
        if (c.selected || c.highlighted) {
            marked = paint();
        }
        if (c.selected) {
            // Handles would cover the lines.
            document.GetSelectionManager()->SetFeatureTrackerEnabled(0);
            for (const RecordId id : ids) {
                document.GetSelectionManager()->SelectFeature(FeatureLayout(id, -1));
            }
            view.UpdateSelection(0);
        }
        if (c.highlighted) {
            ASSERT_TRUE(view.BeginDrawTemporaryFeature(nullptr));
            view.DrawTemporaryFeature(*lines.front(), &highlight);
            view.EndDrawTemporaryFeature();
        }
        const QImage shown = paint();

        QImage exact = ground;
        const auto drawExactly = [&](QImage& image, bool features, bool marks) {
            QPainter painter(&image);
            FeatureRenderer renderer(document, painter, view.GetTransform().GetWorldToClient(),
                                     view.GetScale(), TqGeBndBox2d(0, 0, 420, 297),
                                     RenderJob::GetRenderSettings(view));
            for (const auto& line : lines) {
                if (features) {
                    renderer.Draw(*line);
                }
            }
            for (const auto& line : lines) {
                if (marks && (c.selected || (c.highlighted && line == lines.front()))) {
                    renderer.Draw(*line, c.selected ? &selection : &highlight);
                }
            }
        };
        drawExactly(exact, true, true);
        if (!marked.isNull()) {
            drawExactly(marked, false, true);
        }
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 3;
        };
        const QRgb ink = qRgb(255, 0, 0);
        int differing = 0;
        int differingFromMarked = 0;
        int inkedOutside = 0;
        int inkLost = 0;
        int inked = 0;
        for (int y = 0; y < ground.height(); ++y) {
            for (int x = 0; x < ground.width(); ++x) {
                const QRgb picture = shown.pixel(x, y);
                const QRgb reference = exact.pixel(x, y);
                differing += near(picture, reference) ? 0 : 1;
                if (!marked.isNull()) {
                    differingFromMarked += near(picture, marked.pixel(x, y)) ? 0 : 1;
                }
                const bool blank = reference == ground.pixel(x, y);
                inkedOutside += blank && !near(picture, ground.pixel(x, y)) ? 1 : 0;
                inkLost += reference == ink && picture != ink ? 1 : 0;
                inked += picture == ink ? 1 : 0;
            }
        }
        if (c.exact) {
            EXPECT_EQ(differing, 0);
        }
        EXPECT_EQ(differingFromMarked, 0);
        EXPECT_EQ(inkedOutside, 0);
        EXPECT_EQ(inkLost, 0);
        if (c.inkedPixels >= 0) {
            EXPECT_EQ(inked, c.inkedPixels);
        }
    }
}

// New input never waits for a long render: zooming again and changing the
// document cancel the running job, and the final picture is the newest one.
TEST(Draw2dViewTest, ZoomAndDocumentChangesCancelTheRunningRender) {
    Sheet sheet;
    sheet.AddShortLines(60000, 3);
    sheet.view.SetAsyncRendering(true);
    sheet.view.UpdateView(1, 1);
    QCoreApplication::processEvents();  // the render starts
    EXPECT_EQ(sheet.view.ZoomIn(QPoint(100, 100), 0.5), 1);
    QCoreApplication::processEvents();
    // The document waits for nothing but the jobs that read it, which stop.
    const RecordId added = sheet.Add(ColoredLine(0, 0, 420, 297, kBlue), sheet.paper);
    EXPECT_EQ(sheet.document.GetRenderGate()->GetRunningJobCount(), 0);
    sheet.view.UpdateView(1, 0);
    ASSERT_TRUE(sheet.view.WaitForRender(20000));
    EXPECT_EQ(sheet.document.GetRenderGate()->GetRunningJobCount(), 0);
    const QImage latest = sheet.Paint();
    EXPECT_LT(reference::DifferentShare(latest, sheet.PaintSynchronously()), 0.0005);
    EXPECT_NE(added, kNoRecord);
}

// A zoom step that the next one interrupts leaves what it had drawn to stand
// in; however far it had come, the steps end with the exact picture of the
// last scale. A step back to a scale whose complete picture is at hand shows
// it at once, and after a change of the drawing that picture is drawn anew.
TEST(Draw2dViewTest, InterruptedZoomStepsEndWithTheExactPictureOfTheLastScale) {
    Sheet sheet;
    sheet.host.size = QSize(700, 530);  // several tiles each way
    sheet.view.ResizeView();
    sheet.view.ZoomPaper();
    sheet.AddShortLines(20000, 7);
    sheet.PaintAsynchronously();
    const QPoint at(300, 200);
    for (const int waitMs : {0, 2, 8, 30, 200}) {
        SCOPED_TRACE(waitMs);
        ASSERT_EQ(sheet.view.ZoomIn(at, 0.3), 1);
        sheet.Paint();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < waitMs) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
        // Neither back to the scale before nor on to the same grid.
        ASSERT_EQ(sheet.view.ZoomOut(QPoint(410, 260), 0.5), 1);
        sheet.Paint();
        ASSERT_TRUE(sheet.view.WaitForRender(20000));
        EXPECT_LT(reference::DifferentShare(sheet.Paint(), sheet.PaintSynchronously()), 0.0005);
        sheet.view.SetAsyncRendering(true);
    }

    const QImage left = sheet.PaintAsynchronously();
    ASSERT_EQ(sheet.view.ZoomIn(at, 0.3), 1);
    ASSERT_TRUE(sheet.view.WaitForRender(20000));
    ASSERT_EQ(sheet.view.ZoomOut(at, 0.3), 1);
    EXPECT_FALSE(sheet.view.IsRendering());
    EXPECT_EQ(sheet.Paint(), left);

    ASSERT_EQ(sheet.view.ZoomIn(at, 0.3), 1);
    ASSERT_TRUE(sheet.view.WaitForRender(20000));
    sheet.Add(ColoredLine(40, 250, 380, 30, kBlue), sheet.paper);
    sheet.view.UpdateView(1, 0);
    ASSERT_TRUE(sheet.view.WaitForRender(20000));
    ASSERT_EQ(sheet.view.ZoomOut(at, 0.3), 1);
    ASSERT_TRUE(sheet.view.WaitForRender(20000));
    const QImage changed = sheet.Paint();
    EXPECT_NE(changed, left);
    EXPECT_LT(reference::DifferentShare(changed, sheet.PaintSynchronously()), 0.0005);
}

// Shrunk to stand in while a zoom out renders, the last picture keeps every
// hairline where it now lies (greyed), where taking every n-th pixel would
// drop some of them.
TEST(Draw2dViewTest, AShrunkStandInKeepsEveryHairline) {
    Draw2dDocument document;
    TestHost host;
    host.size = QSize(600, 400);
    Draw2dView view(&host);
    ShowOnWhite(view, document, 2, TqGePnt2d(0, 0), TqGePnt2d(600, 400));
    const RecordId drawing = document.GetActiveDrawingFeature()->GetDrawingID();
    std::vector<double> heights;
    for (double y = 40.0; y < 360.0; y += 7.0) {
        // Through the middle of a pixel row.
        const double world = view.ConvertPointClientToWorld(QPointF(0.0, y + 0.5)).Y();
        auto line = ColoredLine(100, world, 500, world, 0x000000);
        document.AddFeature(line.get(), drawing, 0);
        heights.push_back(world);
    }
    view.SetAsyncRendering(true);
    view.UpdateView(1, 1);
    ASSERT_TRUE(view.WaitForRender(20000));
    const QPoint middle(300, 200);
    for (const double factor : {0.25, 0.6, 1.0}) {
        SCOPED_TRACE(factor);
        ASSERT_EQ(view.ZoomOut(middle, factor), 1);
        QImage image(host.size, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            view.DrawView(painter);  // no events processed: the stand-in
        }
        int missing = 0;
        for (const double world : heights) {
            const QPointF client = view.ConvertPointWorldToClient(TqGePnt2d(300, world));
            int darkest = 255;
            for (int dy = -1; dy <= 1; ++dy) {
                const int row = static_cast<int>(std::floor(client.y())) + dy;
                darkest = std::min(darkest, qGray(image.pixel(static_cast<int>(client.x()), row)));
            }
            missing += darkest < 235 ? 0 : 1;
        }
        EXPECT_EQ(missing, 0);
        ASSERT_TRUE(view.WaitForRender(20000));
        ASSERT_EQ(view.ZoomIn(middle, factor), 1);
        ASSERT_TRUE(view.WaitForRender(20000));
    }
}

// The synchronous form asks the break procedure every 256 features and
// abandons the picture when it answers 0; the next draw renders it whole.
TEST(Draw2dViewTest, TheBreakProcedureAbandonsASynchronousDrawing) {
    Sheet sheet;
    sheet.document.BeginUndoOperation();
    for (int i = 0; i < 3000; ++i) {
        auto line = ColoredLine(10 + i % 400, 10, 10 + i % 400, 280);
        line->SetLayerID(sheet.layer);
        sheet.document.AddFeature(line.get(), sheet.paper, 0);
    }
    sheet.document.EndUndoOperation();
    static int calls = 0;
    static int answer = 0;
    calls = 0;
    answer = 0;
    sheet.view.SetBreakProc([](Draw2dView*) {
        ++calls;
        return answer;
    });
    sheet.view.SetAsyncRendering(false);
    sheet.view.UpdateView(1, 1);
    int drawn = -1;
    sheet.Paint(&drawn);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(calls, 1);

    answer = 1;
    calls = 0;
    const QImage whole = sheet.Paint(&drawn);
    EXPECT_EQ(drawn, 1);
    EXPECT_GE(calls, 3000 / 256);
    EXPECT_TRUE(
        InkNear(whole, sheet.view.ConvertPointWorldToClient(TqGePnt2d(210, 150)), qRgb(255, 0, 0)));
}

// Adding a feature renders only its own neighbourhood again.
TEST(Draw2dViewTest, AChangeRendersOnlyItsDirtyBox) {
    Sheet sheet;
    sheet.PaintAsynchronously();
    sheet.host.repaints.clear();
    sheet.Add(ColoredLine(300, 100, 310, 110, kBlue), sheet.paper);
    sheet.view.UpdateView(1, 0);
    ASSERT_TRUE(sheet.view.WaitForRender(10000));
    ASSERT_FALSE(sheet.host.repaints.empty());
    QRect repainted;
    for (const QRect& rect : sheet.host.repaints) {
        repainted |= rect;
    }
    EXPECT_LT(repainted.width() * repainted.height(),
              sheet.host.size.width() * sheet.host.size.height() / 10);
    const QPointF middle = sheet.view.ConvertPointWorldToClient(TqGePnt2d(305, 105));
    EXPECT_TRUE(repainted.contains(middle.toPoint()));
    EXPECT_TRUE(InkNear(sheet.Paint(), middle, qRgb(0, 0, 255)));
}

TEST(Draw2dViewTest, SetUpAccessorsAnswerTheWindowDocumentAndDrawingKind) {
    Draw2dView view;
    EXPECT_EQ(view.GetHWnd(), nullptr) << "no window";
    EXPECT_EQ(view.GetDrawDocument(), nullptr);
    EXPECT_EQ(view.IsPaperView(), 0);
    TestHost host;
    view.SetHost(&host);
    EXPECT_EQ(view.GetHWnd(), &host);

    Draw2dDocument document;
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    view.SetDrawDocument(&document);
    EXPECT_EQ(view.GetDrawDocument(), &document);
    view.SetDrawingFeature(document.GetDrawingFeatureByIndex(0));
    EXPECT_EQ(view.IsPaperView(), 1);
    EXPECT_EQ(view.IsPartView(), 0);
    view.SetDrawingFeature(document.ChangeDrawingFeature(part));
    EXPECT_EQ(view.IsPaperView(), 0);
    EXPECT_EQ(view.IsPartView(), 1);
    EXPECT_EQ(view.IsDrawComponentView(), 0);
    view.SetHost(nullptr);
    EXPECT_EQ(view.GetHWnd(), nullptr);
}

TEST(Draw2dViewTest, ZoomAndPanAnswerWhetherTheViewChanged) {
    Sheet sheet;
    EXPECT_EQ(sheet.view.MoveView(0, 0), 0);
    EXPECT_EQ(sheet.view.ZoomRealtime(30, 0), 0);
    const double scale = sheet.view.GetScale();
    EXPECT_EQ(sheet.view.ZoomRealtime(0, 200), 1);
    EXPECT_NEAR(sheet.view.GetScale(), scale * 2.0, 1e-9);
    EXPECT_EQ(sheet.view.ZoomWindow(QPoint(10, 10), QPoint(10, 10)), 0);
    EXPECT_EQ(sheet.view.ZoomAll(), 1);
    const double fitted = sheet.view.GetScale();
    // Zoom all answers whether there is anything to show: a view already
    // fitted stays as it is and is no empty drawing.
    EXPECT_EQ(sheet.view.ZoomAll(), 1);
    EXPECT_DOUBLE_EQ(sheet.view.GetScale(), fitted);
    EXPECT_EQ(sheet.view.SetViewControlSetting(TqGePnt2d(1, 2), 3.0, sheet.part, -1), 0);
    EXPECT_EQ(sheet.view.SetViewControlSetting(TqGePnt2d(1, 2), 0.0, sheet.paper, -1), 0);
    EXPECT_EQ(sheet.view.SetViewControlSetting(TqGePnt2d(1, 2), 3.0, sheet.paper, -1), 1);
    EXPECT_DOUBLE_EQ(sheet.view.GetScale(), 3.0);

    // A part drawing without features zooms to the region a paper gives it.
    Draw2dDocument empty;
    const RecordId part = empty.AddPartDrawingFeature(QStringLiteral("Empty"));
    TestHost host;
    Draw2dView view(&host);
    view.SetDrawDocument(&empty);
    view.SetDrawingFeature(empty.ChangeDrawingFeature(part));
    view.InitializeView(0);
    EXPECT_EQ(view.ZoomAll(), 0);
    EXPECT_EQ(view.ZoomPaper(), 0);
    EXPECT_EQ(view.ZoomLayout(), 1);
    TqGePnt2d lowerLeft;
    TqGePnt2d upperRight;
    view.GetWorldSpace(lowerLeft, upperRight);
    EXPECT_LT(lowerLeft.X(), 0.0);
    EXPECT_GT(upperRight.X(), 420.0);
}

TEST(Draw2dViewTest, GridHitsSnapWithinTheApertureThroughTheActiveLayout) {
    Sheet sheet;
    TqGePnt2d out;
    EXPECT_EQ(sheet.view.HitGrid(TqGePnt2d(41, 59), out, 2.0, 1), 1);
    EXPECT_NEAR(out.X(), 40, 1e-9);
    EXPECT_NEAR(out.Y(), 60, 1e-9);
    EXPECT_EQ(sheet.view.HitGrid(TqGePnt2d(45, 59), out, 2.0, 1), 0);
    EXPECT_EQ(sheet.view.HitGrid(TqGePnt2d(41, 59), out, 2.0, 0), 0);
    sheet.view.SetGridVisible(0);
    EXPECT_EQ(sheet.view.HitGrid(TqGePnt2d(41, 59), out, 2.0, 1), 0);
    sheet.view.SetGridVisible(1);

    // Through the part layout the part drawing's grid counts, in its space.
    GridSetting grid;
    grid.ShowGrid(1);
    grid.SetStep(10, 10);
    sheet.document.SetDrawingGridSetting(sheet.part, grid);
    PartDrawingLayout* layout =
        sheet.document.ChangeDrawingFeature(sheet.paper)->ChangePartLayoutByID(sheet.layoutId);
    sheet.view.SetActiveLayout(layout);
    TqGePnt2d world;
    sheet.view.ConvertPointLocalToWorld(nullptr, layout, TqGePnt2d(30, -20), world);
    ASSERT_EQ(sheet.view.HitGrid(TqGePnt2d(world.X() + 0.5, world.Y()), out, 1.0, 1), 1);
    EXPECT_NEAR(out.X(), world.X(), 1e-9);
    EXPECT_NEAR(out.Y(), world.Y(), 1e-9);

    // More layouts on the paper move its layouts in memory: the view still
    // finds its own (the sanitizer catches a stale one).
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(sheet.document.AddPartLayout(sheet.paper, sheet.part, QString()), kNoRecord);
    }
    ASSERT_NE(sheet.view.GetActiveLayout(), nullptr);
    EXPECT_EQ(sheet.view.GetActiveLayout()->GetLayoutID(), sheet.layoutId);
    EXPECT_EQ(sheet.view.HitGrid(TqGePnt2d(world.X() + 0.5, world.Y()), out, 1.0, 1), 1);
}

// The overlay is recorded and repainted where it changed; the picture is not
// rendered again for it. With a painter the marks go straight onto it.
TEST(Draw2dViewTest, OverlaySessionsRepaintOnlyWhatChanged) {
    Sheet sheet;
    sheet.PaintAsynchronously();
    sheet.host.repaints.clear();

    ASSERT_TRUE(sheet.view.BeginDraw(nullptr));
    sheet.view.DrawRectangleMarquee(QPoint(20, 30), QPoint(120, 90), 2);
    sheet.view.DrawMouseCursor(QPoint(120, 90), 1, 7, 0, 0x0080FF, 0);
    sheet.view.DrawSnapMark(TqGePnt2d(30, 40), 5, 0xFF00FF, 0x02);
    sheet.view.EndDraw();
    ASSERT_EQ(sheet.host.repaints.size(), 1u);
    const QRect marks = sheet.host.repaints.front();
    EXPECT_TRUE(marks.contains(QRect(20, 30, 107, 67)));
    EXPECT_FALSE(sheet.view.IsRendering());
    EXPECT_EQ(sheet.view.GetOverlay(0).GetCount(), 3);

    // The same marks again: nothing to repaint.
    ASSERT_TRUE(sheet.view.BeginDraw(nullptr));
    sheet.view.DrawRectangleMarquee(QPoint(20, 30), QPoint(120, 90), 2);
    sheet.view.DrawMouseCursor(QPoint(120, 90), 1, 7, 0, 0x0080FF, 0);
    sheet.view.DrawSnapMark(TqGePnt2d(30, 40), 5, 0xFF00FF, 0x02);
    sheet.view.EndDraw();
    EXPECT_EQ(sheet.host.repaints.size(), 1u);

    const QImage shown = sheet.Paint();
    const QPointF snap = sheet.view.ConvertPointWorldToClient(TqGePnt2d(30, 40));
    EXPECT_TRUE(InkNear(shown, snap + QPointF(5, 0), qRgb(255, 0, 255), 1));
    EXPECT_TRUE(InkNear(shown, QPointF(127, 90), qRgb(255, 128, 0), 1));  // the aperture box

    // A temporary feature of the part drawing lands where its layout puts it.
    const PartDrawingLayout* layout =
        sheet.document.ChangeDrawingFeature(sheet.paper)->GetPartLayoutByID(sheet.layoutId);
    ASSERT_TRUE(sheet.view.BeginDrawTemporaryFeature(nullptr));
    sheet.view.DrawTemporaryFeature(nullptr, layout, *ColoredLine(-40, 0, 40, 0, kBlue));
    sheet.view.EndDrawTemporaryFeature();
    TqGePnt2d end;
    sheet.view.ConvertPointLocalToWorld(nullptr, layout, TqGePnt2d(40, 0), end);
    EXPECT_TRUE(InkNear(sheet.Paint(), sheet.view.ConvertPointWorldToClient(end), qRgb(0, 0, 255)));

    sheet.host.repaints.clear();
    sheet.view.RestoreView();
    EXPECT_EQ(sheet.view.GetOverlay(0).GetCount(), 0);
    EXPECT_EQ(sheet.view.GetOverlay(1).GetCount(), 0);
    ASSERT_EQ(sheet.host.repaints.size(), 1u);
    EXPECT_TRUE(sheet.host.repaints.front().contains(marks));
    EXPECT_FALSE(InkNear(sheet.Paint(), snap + QPointF(5, 0), qRgb(255, 0, 255), 1));

    // Given a painter, a session draws on it and records nothing.
    QImage direct(sheet.host.size, QImage::Format_RGB32);
    direct.fill(Qt::white);
    QPainter painter(&direct);
    ASSERT_TRUE(sheet.view.BeginDraw(&painter));
    sheet.view.DrawLineMarquee(QPoint(10, 10), QPoint(200, 10));
    sheet.view.EndDraw();
    painter.end();
    EXPECT_EQ(sheet.view.GetOverlay(0).GetCount(), 0);
    EXPECT_NE(direct.pixel(100, 10), qRgb(255, 255, 255));

    // Without a host or a painter there is nothing to draw on.
    Draw2dView alone;
    EXPECT_FALSE(alone.BeginDraw(nullptr));
}

// On a high-density screen the picture has device pixels, and graphics mode 0
// smooths edges while mode 2 does not.
TEST(Draw2dViewTest, PicturesUseDevicePixelsAndTheGraphicsModeSmoothing) {
    class DenseHost : public TestHost {
    public:
        qreal GetDevicePixelRatio() const override { return 2.0; }
    };
    Draw2dDocument document;
    document.AddFeature(ColoredLine(10, 10, 90, 37).get(), nullptr, 1);
    DenseHost host;
    host.size = QSize(100, 50);
    Draw2dView view(&host);
    ShowOnWhite(view, document, 2, TqGePnt2d(0, 0), TqGePnt2d(100, 50));

    const auto paint = [&]() {
        QImage image(QSize(200, 100), QImage::Format_RGB32);
        image.setDevicePixelRatio(2.0);
        QPainter painter(&image);
        view.DrawView(painter);
        return image;
    };
    const auto shades = [](const QImage& image) {
        std::set<QRgb> colors;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                colors.insert(image.pixel(x, y));
            }
        }
        return colors.size();
    };
    const QImage crisp = paint();
    // A line one device pixel wide: half a client pixel.
    const QPointF middle = view.ConvertPointWorldToClient(TqGePnt2d(50, 23.5)) * 2.0;
    EXPECT_TRUE(InkNear(crisp, middle, qRgb(255, 0, 0), 1));
    EXPECT_LE(shades(crisp), 3u);  // ground, paper, ink

    ASSERT_EQ(view.SetGraphicsMode(0), 1);
    EXPECT_GT(shades(paint()), 6u);
    EXPECT_EQ(view.SetGraphicsMode(5), 0);
    view.SetLineSmoothMode(0);
    EXPECT_LE(shades(paint()), 3u);
}

// Through a layout with a y scale of its own a circle is an ellipse in world
// coordinates, and back.
TEST(Draw2dViewTest, CirclesThroughAnUnevenLayoutBecomeEllipses) {
    PartDrawingLayout layout;
    layout.SetScale(1, 1, 1, 1, 2);
    layout.SetOrigin(TqGePnt2d(100, 50));
    Draw2dView view;
    const Circle2dFeature circle(TqGePnt2d(10, 10), 4);
    const std::unique_ptr<Feature2dBase> world =
        view.ConvertFeatureLocalToWorld(nullptr, &layout, circle, 1);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetFeatureType(), kFeatureEllipse);
    TqGeBndBox2d box;
    ASSERT_TRUE(world->GetBox(box));
    EXPECT_NEAR(box.GetWidth(), 8.0, 1e-7);
    EXPECT_NEAR(box.GetHeight(), 4.0, 1e-7);
    EXPECT_NEAR(box.GetCenter().X(), 110.0, 1e-7);
    EXPECT_NEAR(box.GetCenter().Y(), 55.0, 1e-7);
    const std::unique_ptr<Feature2dBase> back =
        view.ConvertFeatureWorldToLocal(nullptr, &layout, *world, 1);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->GetBox(box));
    EXPECT_NEAR(box.GetWidth(), 8.0, 1e-7);
    EXPECT_NEAR(box.GetHeight(), 8.0, 1e-7);
}

// Fast turns of the wheel in and out, each step interrupting the last one's
// rendering at another point: the pictures standing in meanwhile join
// without a gap, so the ground never shows through the paper.
TEST(Draw2dViewTest, PicturesStandingInDuringFastZoomsLeaveNoGap) {
    Sheet sheet;
    sheet.host.size = QSize(900, 640);
    sheet.view.ResizeView();
    sheet.view.ZoomPaper();
    sheet.AddShortLines(40000, 7);
    sheet.PaintAsynchronously();
    const auto isGround = [](QRgb pixel) {
        return qRed(pixel) < 100 && qGreen(pixel) > 150 && qBlue(pixel) > 200;
    };
    for (int turn = 0; turn < 8; ++turn) {
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << " step " << step);
            const QPoint at(450 + turn, 320);
            ASSERT_EQ(turn % 2 == 0 ? sheet.view.ZoomIn(at, 0.25) : sheet.view.ZoomOut(at, 0.25),
                      1);
            const QImage shown = sheet.Paint();
            const QRect paper = QRectF(sheet.view.ConvertPointWorldToClient(TqGePnt2d(5, 5)),
                                       sheet.view.ConvertPointWorldToClient(TqGePnt2d(415, 292)))
                                    .normalized()
                                    .toAlignedRect()
                                    .adjusted(2, 2, -2, -2) &
                                shown.rect();
            int ground = 0;
            for (int row = paper.top(); row <= paper.bottom(); ++row) {
                for (int column = paper.left(); column <= paper.right(); ++column) {
                    ground += isGround(shown.pixel(column, row)) ? 1 : 0;
                }
            }
            EXPECT_EQ(ground, 0);
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 3 + 4 * step) {
                QCoreApplication::processEvents();
                QThread::usleep(200);
            }
        }
        ASSERT_TRUE(sheet.view.WaitForRender(20000));
    }
}
