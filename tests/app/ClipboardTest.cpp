// The document's clipboard side: the sizes of the pictures it renders, and in
// the running program a copy from one open drawing pasted into another, and
// what stays on the clipboard when the drawing that copied closes.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2OleDataSource.h"
#include "app/CQK2SrvrItem.h"
#include "app/CQK2TabView.h"
#include "commands/framework/ClipboardDocument.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "platform/ClipboardFormats.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::ClipboardFormats;
using QK2Command::ClipboardDocument;

// The size rule of the content extent and the bitmap's pixels, from the
// selection's size in millimetres: every bitmap keeps between one and nine
// million pixels, whatever the shape, and a flat box divides by nothing.
TEST(ClipboardPictureTest, ExtentsAndPixelsStayWithinTheirBounds) {
    struct Case {
        const char* name;
        double widthMm;
        double heightMm;
        QSize extent;  // HIMETRIC
        QSize pixels;  // empty: only the bounds are checked
    };
    const Case cases[] = {
        {"5 x 5 mm", 5, 5, {1000, 1000}, {1000, 1000}},
        {"50 x 50 mm", 50, 50, {5000, 5000}, {1000, 1000}},
        {"400 x 400 mm", 400, 400, {32000, 32000}, {2519, 2519}},
        {"100 x 50 mm", 100, 50, {10000, 5000}, {2002, 1000}},
        {"1000 x 10 mm", 1000, 10, {100000, 1000}, {}},
        {"a horizontal line of 100 mm", 100, 0, {10000, 1000}, {}},
        {"a vertical line of 2 m", 0, 2000, {1000, 32000}, {}},
        {"a point", 0, 0, {1000, 1000}, {1000, 1000}},
        {"a very long thin box", 1e7, 0.01, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double width = c.widthMm * 100.0;
        double height = c.heightMm * 100.0;
        CQK2SrvrItem::ClampExtent(width, height);
        ASSERT_TRUE(std::isfinite(width) && std::isfinite(height));
        const QSize extent(static_cast<int>(width), static_cast<int>(height));
        if (!c.extent.isEmpty()) {
            EXPECT_EQ(extent, c.extent);
        }
        const QSize pixels = CQK2SrvrItem::GetDibSize(extent);
        if (!c.pixels.isEmpty()) {
            EXPECT_EQ(pixels, c.pixels);
        }
        const double count = double(pixels.width()) * pixels.height();
        EXPECT_GE(count, CQK2SrvrItem::kMinDibPixels);
        EXPECT_LE(count, CQK2SrvrItem::kMaxDibPixels);
        EXPECT_GE(pixels.width(), 1);
        EXPECT_GE(pixels.height(), 1);
        // The vector picture's frame follows the same rule at 1200 per inch.
        const QSize frame = CQK2SrvrItem::GetMetafileSize(extent);
        EXPECT_GE(std::min(frame.width(), frame.height()), 1000);
    }
    // The long thin box keeps its proportion as far as the bound allows.
    const QSize thin = CQK2SrvrItem::GetDibSize(QSize(100000, 1000));
    EXPECT_NEAR(double(thin.width()) / thin.height(), 100.0, 2.0);
}

// A single horizontal line: its box has no height, and still the bitmap has
// its pixels and shows the line, and the vector picture is written.
TEST(ClipboardPictureTest, AFlatDrawingIsDrawnAtTheLeastSize) {
    auto clipboard = std::make_unique<ClipboardDocument>();
    Draw2dDocument& model = clipboard->GetModel();
    const RecordId layer = model.AddLayer(QStringLiteral("A"));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 10), TqGePnt2d(100, 10));
    line.SetLayerID(layer);
    const RecordId paper = model.GetDrawingFeatureByIndex(0)->GetDrawingID();
    ASSERT_NE(model.AddFeature(&line, paper, 1), kNoRecord);
    DrawViewInfo views;
    views.SetCurrentIndex(views.AddViewInfo(kViewTypePaper, paper));
    clipboard->SetDrawViewInfo(views);
    CQK2SrvrItem item(nullptr);
    item.SetClipboardDocument(std::move(clipboard), TqGePnt2d(0, 10));

    QSize extent;
    ASSERT_TRUE(item.GetContentExtent(extent));
    EXPECT_EQ(extent, QSize(10000, 1000));
    const QImage picture = item.RenderDib();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), CQK2SrvrItem::GetDibSize(extent));
    int dark = 0;
    const int middle = picture.height() / 2;
    for (int x = 0; x < picture.width(); x += 7) {
        dark += qGray(picture.pixel(x, middle)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, picture.width() / 7 / 2) << "the line runs across the middle";
    const QByteArray svg = item.RenderMetafile();
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    EXPECT_EQ(item.RenderText(), QString());
}

class ClipboardProgramTest : public apptest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        QApplication::clipboard()->clear();
    }
    void TearDown() override {
        QApplication::clipboard()->clear();
        ProgramTest::TearDown();
    }
};

// Copy in one drawing, paste into another: the program's frame finds the
// tabs and the document; the layer of the same path is taken, not made
// again. Closed, a drawing leaves a small copy on the clipboard as plain
// data; for ten features or more it asks first, and No empties it.
TEST_F(ClipboardProgramTest, CopiesGoBetweenDrawingsAndOutliveTheirDrawingWhenWanted) {
    apptest::RunProgram([](CQK2App& app) {
        CommandManager& manager = *app.GetCommandManager();
        auto* first = qobject_cast<CQK2Doc*>(app.GetMainFrame()->GetActiveTabView()->GetDocument());
        ASSERT_NE(first, nullptr);
        Draw2dDocument& source = *first->GetDraw2dDocument();
        const RecordId line = apptest::AddLine(*first, 0);
        apptest::AddLine(*first, 20);
        const QString path =
            source.GetLayerTable()->GetLayerPath(source.GetFeature(line)->GetLayerID(), u'/');
        ASSERT_EQ(manager.SelectAllFeatures(&source), 1);
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ClipboardCopy")));
        ASSERT_EQ(manager.SetParameterText(manager.GetActiveCommand()->GetCurrentParameter(),
                                           QStringLiteral("0, 0"), true),
                  1);
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
        EXPECT_NE(qobject_cast<const CQK2OleDataSource*>(QApplication::clipboard()->mimeData()),
                  nullptr);

        auto* second = qobject_cast<CQK2Doc*>(app.OnFileNew());
        ASSERT_NE(second, nullptr);
        Draw2dDocument& target = *second->GetDraw2dDocument();
        ASSERT_EQ(manager.GetDocument(), &target);
        const int layers = target.GetLayerTable()->GetLayerFeatureCount();
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ClipboardPaste")));
        ASSERT_EQ(manager.SetParameterText(manager.GetActiveCommand()->GetCurrentParameter(),
                                           QStringLiteral("100, 100"), true),
                  1);
        manager.CancelAllCommands();
        ASSERT_EQ(target.GetFeatureCount(), 2);
        EXPECT_EQ(target.GetLayerTable()->GetLayerFeatureCount(), layers);
        RecordId pasted = kNoRecord;
        for (int i = 0; i < target.GetDrawingFeatureCount() && pasted == kNoRecord; ++i) {
            pasted = target.GetNextFeatureRecordID(
                target.GetDrawingFeatureByIndex(i)->GetDrawingID(), kNoRecord, 0);
        }
        ASSERT_NE(pasted, kNoRecord);
        EXPECT_EQ(
            target.GetLayerTable()->GetLayerPath(target.GetFeature(pasted)->GetLayerID(), u'/'),
            path);

        {
            platform::MessageBoxRecorder boxes;
            first->SetModifiedFlag(false);
            first->OnCloseDocument();
            EXPECT_TRUE(boxes.boxes.isEmpty()) << "two features stay without a word";
        }
        const QMimeData* kept = QApplication::clipboard()->mimeData();
        EXPECT_EQ(qobject_cast<const CQK2OleDataSource*>(kept), nullptr);
        TqGePnt2d base;
        const auto copied =
            ClipboardDocument::LoadNativeData(kept->data(ClipboardFormats::Native()), base);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->GetModel().GetFeatureCount(), 2);
        EXPECT_TRUE(kept->hasImage());

        for (int i = 0; i < 8; ++i) {
            apptest::AddLine(*second, 40.0 + i * 20);
        }
        ASSERT_EQ(manager.SelectAllFeatures(&target), 1);
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ClipboardCopy")));
        ASSERT_EQ(manager.SetParameterText(manager.GetActiveCommand()->GetCurrentParameter(),
                                           QStringLiteral("0, 0"), true),
                  1);
        {
            platform::MessageBoxRecorder boxes(platform::kIdNo);
            second->SetModifiedFlag(false);
            second->OnCloseDocument();
            ASSERT_EQ(boxes.Texts().size(), 1);
            EXPECT_EQ(boxes.Texts()[0], LoadResString(10065));
        }
        EXPECT_FALSE(QApplication::clipboard()->mimeData() != nullptr &&
                     QApplication::clipboard()->mimeData()->hasFormat(ClipboardFormats::Native()));
    });
}

}  // namespace
