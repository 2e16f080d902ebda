// A DXF text's height is the height of its capitals: a 5-unit TEXT stands
// 5 units from its base line to its cap line, on screen and in the PDF.

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/converters/pdf/PdfConvert.h"
#include "core/converters/pdf/PdfSetting.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "tests/core/vivoru/TestViewHost.h"
#include "tests/support/PixelTools.h"

#include "DxfEzdxf.h"
#include "DxfTestFiles.h"
#include "InflateStream.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

// "H" 5 high on its base line at (100, 100) as a TEXT, and as an MTEXT at
// (200, 100).
constexpr char kCapitals[] = R"PY(
msp.add_text('H', dxfattribs={'height': 5, 'insert': (100, 100)})
msp.add_mtext('H', dxfattribs={'char_height': 5, 'insert': (200, 105), 'attachment_point': 1})
)PY";

// Each test gets its own document, read from a DXF that ezdxf has just written, so the reader is
// measured against a height set by another program. A failed ASSERT in SetUp keeps the test body
// from running on a half-read document.
class DxfTextHeightTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("capitals.dxf"));
        ASSERT_TRUE(dxftest::WriteWithEzdxf(kCapitals, path, QStringLiteral("R2000")));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Straight onto the paper, whose coordinates are the page's.
        ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
        ASSERT_EQ(DxfReader(m_document, setting).ReadData(file.readAll()), AcadConvert::kDone);
    }

    QTemporaryDir m_dir;
    Draw2dDocument m_document;
};

// Half-dark counts as ink, so an antialiased edge row moves the measured box by a fraction of a
// pixel at most.
bool IsInk(QRgb pixel) {
    return qGray(pixel) < 128;
}

TEST_F(DxfTextHeightTest, OnScreenTheCapitalsStandFromTheBaseLineAtTheHeight) {
    TestViewHost host;
    host.size = QSize(800, 600);
    Draw2dView view(&host);
    DrawingFeatureBase* paper = m_document.GetActiveDrawingFeature();
    view.SetDrawDocument(&m_document);
    view.SetDrawingFeature(paper);
    view.SetActiveLayout(paper->ChangePartLayoutByID(paper->GetSelfPartLayoutID()));
    view.SetGraphicsMode(2);
    view.InitializeView(2);
    // The image is measured as soon as DrawView returns, so the drawing has to be done within that
    // call.
    view.SetAsyncRendering(false);
    // 100 is the TEXT and 200 the MTEXT. The MTEXT hangs from its top left at y 105, so with
    // capitals 5 high both have their base line at y 100.
    for (const double x : {100.0, 200.0}) {
        SCOPED_TRACE(x);
        // About 0.02 units a pixel.
        view.ZoomPaper();
        // The window is 16 by 12 units, the same 4:3 as the 800 by 600 image, so 16 / 800 gives
        // 0.02 units a pixel. ZoomPaper comes first because both corners are converted through the
        // current view, which the round before has changed.
        view.ZoomWindow(view.ConvertPointWorldToClient(TqGePnt2d(x - 2, 96)).toPoint(),
                        view.ConvertPointWorldToClient(TqGePnt2d(x + 14, 108)).toPoint());
        QImage image(host.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter has to be gone before the image is read, hence the block around it.
            QPainter painter(&image);
            view.DrawView(painter);
        }
        const QRect ink = testsupport::InkBox(image, IsInk);
        ASSERT_FALSE(ink.isNull());
        const double pixel = view.ConvertLengthClientToWorld(1.0);
        // A pixel must be finer than the 0.1 tolerance below, or the measurement would prove
        // nothing.
        ASSERT_LT(pixel, 0.05);
        // QRect::bottom() is the last row inside the box, so the lower edge of the ink is one row
        // further down. Rows 10 to 259 are 250 rows, which at 0.02 units make 5.
        const double base = view.ConvertPointClientToWorld(QPointF(0, ink.bottom() + 1)).Y();
        const double cap = view.ConvertPointClientToWorld(QPointF(0, ink.top())).Y();
        EXPECT_NEAR(cap - base, 5.0, 0.1) << "the capitals' height";
        EXPECT_NEAR(base, 100.0, 0.1) << "on the base line";
    }
}

using convtest::Inflate;

// The height is worked out from the PDF alone: the glyph's outline in ems, times the font size,
// times the glyph's and the page's matrices.
TEST_F(DxfTextHeightTest, InThePdfTheCapitalsStandFromTheBaseLineAtTheHeight) {
    const QString path = m_dir.filePath(QStringLiteral("capitals.pdf"));
    const std::unique_ptr<PdfConvert> converter(DaVazOdir_CreatePdfConvert());
    PdfSetting setting;
    ASSERT_EQ(converter->WriteFile(path, &m_document, m_document.GetActiveDrawingID(), &setting),
              PdfConvert::kDone);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // The embedded font program: the H's outline gives its capitals' height,
    // in ems.
    const QRegularExpressionMatch fontFile =
        QRegularExpression(QStringLiteral("/FontFile2\\s+(\\d+)\\s+0\\s+R"))
            .match(QString::fromLatin1(pdf));
    ASSERT_TRUE(fontFile.hasMatch());
    const qsizetype object = pdf.indexOf(QByteArray(fontFile.captured(1).toLatin1() + " 0 obj"));
    ASSERT_GE(object, 0);
    const qsizetype fontStart = pdf.indexOf('\n', pdf.indexOf("stream", object)) + 1;
    QRawFont font;
    // Loaded at 1000 pixels to the em and without hinting, the outline comes out unrounded in
    // thousandths of an em.
    font.loadFromData(Inflate(pdf.mid(fontStart, pdf.indexOf("endstream", fontStart) - fontStart)),
                      1000.0, QFont::PreferNoHinting);
    ASSERT_TRUE(font.isValid());
    QByteArray content;
    for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 1)) {
        const qsizetype start = pdf.indexOf('\n', at) + 1;
        const qsizetype end = pdf.indexOf("endstream", start);
        const QByteArray inflated = Inflate(pdf.mid(start, end - start));
        if (inflated.contains(" Tf")) {
            content = inflated;
            break;
        }
    }
    ASSERT_FALSE(content.isEmpty());
    // The page's matrix first, then each glyph's before its BT ... Tf.
    const QRegularExpression matrix(
        QStringLiteral("([-0-9.]+) 0 0 ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) cm"));
    const QString text = QString::fromLatin1(content);
    const QRegularExpressionMatch page = matrix.match(text);
    ASSERT_TRUE(page.hasMatch());
    const double pageScale = page.captured(2).toDouble();  // y down
    const double pageTop = page.captured(4).toDouble();
    int glyphs = 0;
    for (auto it =
             QRegularExpression(QStringLiteral("BT\\s*/F\\d+ ([0-9.]+) Tf")).globalMatch(text);
         it.hasNext();) {
        const QRegularExpressionMatch tf = it.next();
        QRegularExpressionMatch glyph;
        // The last matrix before the Tf is the glyph's own, so the loop runs through to the final
        // match.
        for (auto m = matrix.globalMatch(text.left(tf.capturedStart())); m.hasNext();) {
            glyph = m.next();
        }
        ASSERT_TRUE(glyph.hasMatch());
        // The page's scale is negative because its y runs down, and a height needs only its size.
        const double scale = glyph.captured(1).toDouble() * std::fabs(pageScale);
        const QRegularExpressionMatch shown =
            QRegularExpression(QStringLiteral("<([0-9A-Fa-f]+)> Tj")).match(text, tf.capturedEnd());
        ASSERT_TRUE(shown.hasMatch());
        const double capitals =
            font.pathForGlyph(shown.captured(1).toUInt(nullptr, 16)).boundingRect().height() /
            1000.0;
        const double points = capitals * tf.captured(1).toDouble() * scale;
        const double baseline = pageTop + glyph.captured(4).toDouble() * pageScale;
        // PDF units are 72 to the inch, so 5 mm are about 14.17 points.
        EXPECT_NEAR(points * 25.4 / 72.0, 5.0, 0.05) << "the capitals' height in millimetres";
        EXPECT_NEAR(baseline * 25.4 / 72.0, 100.0, 0.05) << "the base line above the page's foot";
        ++glyphs;
    }
    // One glyph from the TEXT and one from the MTEXT. Without this count a pattern that matched
    // nothing would pass.
    EXPECT_EQ(glyphs, 2);
}

}  // namespace
