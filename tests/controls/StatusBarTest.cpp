// The status bar's information text and its panes, as painted: the band of
// the background colour, the text colour, the cut with an ellipsis, a
// literal ampersand, and the bar's own look while no colour is set.

#include "controls/CRibbonStatusBar.h"
#include "controls/CRibbonStatusBarPane.h"
#include "tests/controls/BothLanguagesSuite.h"
#include "tests/support/PixelTools.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor kBarFace(200, 200, 200);

// The information drawn by the bar into an image of the bar's face.
QImage DrawInformation(CRibbonStatusBar& bar, const QString& text, int width) {
    QImage image(width, 22, QImage::Format_RGB32);
    image.fill(kBarFace);
    QPainter painter(&image);
    painter.setFont(bar.font());
    bar.OnDrawInformation(painter, text, image.rect());
    return image;
}

QRect InkOf(const QImage& image, QColor colour) {
    return testsupport::InkBox(image, [colour](QRgb pixel) { return pixel == colour.rgb(); });
}

// Dark pixels: the text in the bar's own (black) text colour.
QRect DarkInk(const QImage& image) {
    return testsupport::InkBox(image, [](QRgb pixel) {
        return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
    });
}

class StatusBarInformation : public ::testing::Test {
protected:
    void SetUp() override {
        bar.setPalette(PixelTestPalette());
        bar.resize(600, 22);
    }
    CRibbonStatusBar bar;
};

}  // namespace

TEST_F(StatusBarInformation, WithoutColoursTheTextIsTheBarsOwn) {
    EXPECT_EQ(bar.m_clrInfoTextColor, CRibbonStatusBar::kDefaultColour);
    EXPECT_EQ(bar.m_clrInfoBackground, CRibbonStatusBar::kDefaultColour);
    const QImage image = DrawInformation(bar, QStringLiteral("Saved"), 300);
    // Only the face and the black text: no band.
    const QRect text = DarkInk(image);
    ASSERT_FALSE(text.isNull());
    EXPECT_GE(text.left(), 2) << "2 pixels in from the left";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ASSERT_TRUE(pixel == kBarFace || pixel.red() == pixel.green()) << x << "," << y;
        }
    }
}

TEST_F(StatusBarInformation, ColoursGiveABandBehindTheTextOnly) {
    bar.m_clrInfoTextColor = 0x0000FF;   // red
    bar.m_clrInfoBackground = 0x00FF00;  // green
    const QImage image = DrawInformation(bar, QStringLiteral("Saved"), 300);
    const QRect band = InkOf(image, QColor(0, 255, 0));
    ASSERT_FALSE(band.isNull());
    EXPECT_EQ(band.left(), 2);
    EXPECT_LT(band.right(), 150) << "the band ends with the text";
    const QRect text = testsupport::InkBox(
        image, [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 80; });
    ASSERT_FALSE(text.isNull());
    EXPECT_TRUE(band.contains(text));
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 2), kBarFace);
}

TEST_F(StatusBarInformation, ALongTextIsCutAndAnAmpersandIsKept) {
    bar.m_clrInfoBackground = 0x00FF00;
    const QFontMetrics metrics(bar.font());
    // Cut: the band stays within the rectangle less its 2-pixel margins.
    const QString longText(200, QLatin1Char('W'));
    const QImage cut = DrawInformation(bar, longText, 200);
    const QRect band = InkOf(cut, QColor(0, 255, 0));
    ASSERT_FALSE(band.isNull());
    EXPECT_LE(band.right(), 200 - 3);
    EXPECT_EQ(cut.pixelColor(199, 11), kBarFace);
    EXPECT_EQ(band.width(),
              metrics.horizontalAdvance(metrics.elidedText(longText, Qt::ElideRight, 196)));
    // "A&B" keeps its ampersand: the band is as wide as the three characters.
    const QImage ampersand = DrawInformation(bar, QStringLiteral("A&B"), 300);
    EXPECT_EQ(InkOf(ampersand, QColor(0, 255, 0)).width(),
              metrics.horizontalAdvance(QStringLiteral("A&B")));
}

TEST_F(StatusBarInformation, TheInformationPaneShowsTheTextSet) {
    bar.m_clrInfoTextColor = 0xFFFFFF;
    bar.m_clrInfoBackground = 0xFF0000;  // blue
    CRibbonStatusBarPane& pane = *bar.GetInformationPane();
    pane.resize(300, 20);
    bar.SetInformation(QStringLiteral("Imported"));
    EXPECT_EQ(bar.GetInformation(), QStringLiteral("Imported"));
    const QImage shown = pane.grab().toImage();
    EXPECT_FALSE(InkOf(shown, QColor(0, 0, 255)).isNull());
    bar.SetInformation(QString());
    EXPECT_TRUE(InkOf(pane.grab().toImage(), QColor(0, 0, 255)).isNull());
}

TEST(StatusBarPane, KeepsItsTemplatesWidthAndPaintsInItsOwnColour) {
    CRibbonStatusBarPane pane(168, QStringLiteral("x, y"), true, QIcon(),
                              QStringLiteral("x = xx.xxxxxxxx, y = yy.yyyyyyyy"));
    pane.setPalette(PixelTestPalette());
    EXPECT_EQ(pane.GetCommandId(), 168u);
    EXPECT_GE(pane.sizeHint().width(),
              pane.fontMetrics().horizontalAdvance(pane.GetWidthTemplate()));
    pane.resize(pane.sizeHint());
    EXPECT_EQ(pane.m_clrText, CRibbonStatusBarPane::kDefaultColour);
    EXPECT_FALSE(DarkInk(pane.grab().toImage()).isNull()) << "the palette's text";
    pane.m_clrText = 0x0000FF;
    const QImage red = pane.grab().toImage();
    EXPECT_TRUE(DarkInk(red).isNull());
    EXPECT_FALSE(testsupport::InkBox(red, [](QRgb pixel) {
                     return qRed(pixel) > 200 && qGreen(pixel) < 80;
                 }).isNull());
}
