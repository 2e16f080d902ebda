/*
 * Checks a picture feature: where its rectangle and pixels lie, how it follows transformations,
 * and how it is picked, archived and drawn. Most tests start from a 2 x 2 picture of four
 * different colours, so that a turned or mirrored result shows in single pixels. The last test
 * draws a very large picture instead and reads the process's peak memory from /proc. It resets
 * that peak after loading, so that the growth measured belongs to the drawing.
 */
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/FeatureFactory.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "core/vivoru/view/RenderStyle.h"
#include "tests/core/vivoru/FeatureArchive.h"
#include "tests/core/vivoru/ImagePixels.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using imagepixels::PixelCentre;

namespace {

// 2 x 2 pixels: red, green on the top row, blue, white below.
QImage Quadrants() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return image;
}

// The defaults give a picture that is not turned and has its base point at the lower left corner;
// the angle is in degrees. The check uses EXPECT because ASSERT cannot stand in a function that
// returns a value.
Image2dFeature Placed(double x, double y, double width, double height, int alignment = 0,
                      double angle = 0.0) {
    Image2dFeature image;
    EXPECT_EQ(image.SetImage(Quadrants()), 1);
    image.SetPoint(TqGePnt2d(x, y));
    image.SetWidth(width);
    image.SetHeight(height);
    image.SetAlignment(alignment);
    image.SetAngle(angle);
    return image;
}

}  // namespace

TEST(ImageFeatureTest, AlignmentPlacesTheBasePointOnTheRectangle) {
    struct Case {
        int alignment;
        double left, bottom;
    };
    // A 40 x 20 picture with its base point at (100, 50).
    for (const Case& c : {Case{0, 100, 50}, Case{1, 80, 50}, Case{2, 60, 50}, Case{4, 80, 40},
                          Case{8, 60, 30}, Case{6, 100, 30}}) {
        SCOPED_TRACE(c.alignment);
        const Image2dFeature image = Placed(100, 50, 40, 20, c.alignment);
        TqGeBndBox2d box;
        ASSERT_TRUE(image.GetBox(box));
        EXPECT_NEAR(box.GetMinPoint().X(), c.left, 1e-9);
        EXPECT_NEAR(box.GetMinPoint().Y(), c.bottom, 1e-9);
        EXPECT_NEAR(box.GetWidth(), 40, 1e-9);
        EXPECT_NEAR(box.GetHeight(), 20, 1e-9);
    }
    Image2dFeature image;
    EXPECT_EQ(image.SetAlignment(9), 0);
    EXPECT_EQ(image.SetWidth(0.0), 0);
    EXPECT_EQ(image.SetHeight(NAN), 0);
    EXPECT_EQ(image.SetContrast(1.5f), 0);
    EXPECT_EQ(image.SetImageData("not a picture"), 0);
    EXPECT_FALSE(image.HasImage());
}

TEST(ImageFeatureTest, EveryPixelFollowsTheMapAndShearsAreRefused) {
    TqGeGTrsf2d turn;
    turn.SetRotation(TqGePnt2d(10, 5), 0.7);
    TqGeGTrsf2d mirror;
    mirror.SetMirror(TqGePnt2d(0, 0), TqGeDir2d(1, 1));
    // Uneven along the picture's own axes (it lies at 30 degrees).
    TqGeGTrsf2d along;
    along.SetRotation(TqGePnt2d(0, 0), 30.0 * TqGe::kDegToRad);
    TqGeGTrsf2d stretch;
    stretch.SetValues(3, 0, 7, 0, 0.5, -2);
    // Turning back by 30 degrees, stretching and turning forward again scales along the picture's
    // own sides, so the rectangle stays one: 40 x 20 becomes 120 x 10. SetRotation() takes
    // radians, while the feature's angle is in degrees.
    const TqGeGTrsf2d uneven = along.Multiplied(stretch).Multiplied(along.Inverted());
    TqGeGTrsf2d flipY;
    flipY.SetValues(1, 0, 0, 0, -1, 0);
    for (const TqGeGTrsf2d& map : {turn, mirror, uneven, flipY, mirror.Multiplied(turn)}) {
        for (int alignment : {0, 4, 7}) {
            SCOPED_TRACE(alignment);
            Image2dFeature image = Placed(20, 10, 40, 20, alignment, 30.0);
            Image2dFeature moved = image;
            ASSERT_TRUE(moved.Transform(map));
            // The source is not mirrored, so the result must be mirrored exactly when the map
            // reverses orientation.
            EXPECT_EQ(moved.IsMirrored(), map.IsNegative());
            EXPECT_TRUE(moved.GetPoint().IsEqual(map.Transform(image.GetPoint()), 1e-9));
            // Comparing pixel centres rather than the outline matters, because a flipped picture
            // can fill the same rectangle.
            for (double px : {0.0, 1.0}) {
                for (double py : {0.0, 1.0}) {
                    EXPECT_TRUE(PixelCentre(moved, px, py)
                                    .IsEqual(map.Transform(PixelCentre(image, px, py)), 1e-9))
                        << px << "," << py;
                }
            }
        }
    }
    TqGeGTrsf2d shear;
    // x becomes x + 0.5 y, which pushes the top edge 10 units sideways against the bottom one. The
    // result would be a parallelogram, which a width, a height and an angle cannot describe.
    shear.SetValues(1, 0.5, 0, 0, 1, 0);
    Image2dFeature image = Placed(0, 0, 40, 20);
    const Image2dFeature before = image;
    EXPECT_FALSE(image.Transform(shear));
    EXPECT_TRUE(image.IsEqual(before));
}

TEST(ImageFeatureTest, TheCreatorPlacesAPictureOrRefusesWhatMakesNone) {
    const std::unique_ptr<Image2dFeature> made =
        FeatureCreator::CreateImageFeature(Quadrants(), TqGePnt2d(3, 4), 0, 200, 150, 30);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetImage().size(), QSize(2, 2));
    EXPECT_EQ(made->GetPoint(), TqGePnt2d(3, 4));
    EXPECT_DOUBLE_EQ(made->GetWidth(), 200);
    EXPECT_DOUBLE_EQ(made->GetHeight(), 150);
    EXPECT_DOUBLE_EQ(made->GetAngle(), 30);
    EXPECT_EQ(FeatureCreator::CreateImageFeature(QImage(), TqGePnt2d(), 0, 1, 1, 0), nullptr);
    EXPECT_EQ(FeatureCreator::CreateImageFeature(Quadrants(), TqGePnt2d(), 9, 1, 1, 0), nullptr);
    EXPECT_EQ(FeatureCreator::CreateImageFeature(Quadrants(), TqGePnt2d(), 0, 0, 1, 0), nullptr);
    EXPECT_EQ(FeatureCreator::CreateImageFeature(Quadrants(), TqGePnt2d(NAN, 0), 0, 1, 1, 0),
              nullptr);
}

TEST(ImageFeatureTest, PicksByFrameAndInside) {
    const Image2dFeature image = Placed(0, 0, 40, 20, 0, 90.0);  // x in -20..0, y in 0..40
    // Near the frame the result is the distance to it, here 0.5 from the edge x = 0. Inside it is
    // the full tolerance, so a line passing closer to the point has the smaller distance; beyond
    // the tolerance it is negative.
    EXPECT_NEAR(image.HitTest(TqGePnt2d(0.5, 10), 1.0), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(image.HitTest(TqGePnt2d(-10, 20), 1.0), 1.0);
    EXPECT_LT(image.HitTest(TqGePnt2d(10, 20), 1.0), 0.0);
    EXPECT_LT(image.HitTest(TqGePnt2d(-10, 45), 1.0), 0.0);
}

TEST(ImageFeatureTest, KeepsItsFileBytesThroughTheArchive) {
    // A JPEG stays the bytes it was loaded from.
    const QByteArray jpeg = imagepixels::Encoded(Quadrants().scaled(16, 16), "JPEG");
    ASSERT_FALSE(jpeg.isEmpty());
    Image2dFeature image = Placed(1, 2, 30, 30, 5, 45.0);
    ASSERT_EQ(image.SetImageData(jpeg), 1);
    image.SetMirrored(true);
    image.SetContrast(0.8f);
    image.SetBrightness(0.25f);
    image.SetColorNo(3);
    auto back = featurearchive::ExpectRoundTrip(image);
    ASSERT_NE(back, nullptr);
    const auto& read = static_cast<const Image2dFeature&>(*back);
    EXPECT_EQ(read.GetImageData(), jpeg);
    EXPECT_EQ(read.GetImage().size(), QSize(16, 16));
    EXPECT_NE(read.GetDisplayImage().pixel(0, 0), read.GetImage().pixel(0, 0));
    EXPECT_NE(FeatureFactory::Create(kFeatureImage), nullptr);

    // A picture whose bytes no longer decode is refused, not shown as garbage.
    QByteArray bytes = featurearchive::Written(image);
    const qsizetype at = bytes.indexOf(jpeg);
    ASSERT_GE(at, 0);
    // Sixteen bytes replace sixteen, so lengths in the archive still hold and reading fails on the
    // picture alone. They overwrite the start of the JPEG, where its signature is.
    bytes.replace(at, 16, QByteArray(16, 'x'));
    EXPECT_THROW(featurearchive::ReadBack(bytes), CQK2ArchiveException);
}

TEST(ImageFeatureTest, DrawsThePictureTheRightWayUp) {
    Draw2dDocument document;
    auto render = [&](const Image2dFeature& image, bool selected) {
        // 4 px per mm, y up, over (0, 0)-(20, 20).
        QImage target(80, 80, QImage::Format_RGB32);
        target.fill(Qt::black);
        QPainter painter(&target);
        TqGeBndBox2d view;
        view.Set(0, 0, 20, 20);
        FeatureRenderer::Settings settings;
        settings.antialias = false;
        {
            FeatureRenderer renderer(document, painter, QTransform(4, 0, 0, -4, 0, 80), 4.0, view,
                                     settings);
            RenderStyle style = renderer.ResolveStyle(image);
            if (selected) {
                style.color = QColor(255, 0, 255);
            }
            renderer.Draw(image, &style);
        }
        painter.end();
        return target;
    };
    Image2dFeature image = Placed(0, 0, 20, 20);
    // Each of the four picture pixels covers 40 x 40 px, so probes 10 px from the corners sit well
    // inside them.
    const QImage upright = render(image, false);
    EXPECT_EQ(upright.pixel(10, 10), qRgb(255, 0, 0));      // top left
    EXPECT_EQ(upright.pixel(70, 10), qRgb(0, 255, 0));      // top right
    EXPECT_EQ(upright.pixel(10, 70), qRgb(0, 0, 255));      // bottom left
    EXPECT_EQ(upright.pixel(70, 70), qRgb(255, 255, 255));  // bottom right
    EXPECT_EQ(upright.pixel(0, 0), qRgb(255, 0, 0));        // no frame of its own

    TqGeGTrsf2d flip;
    // y becomes 20 - y, which keeps the rectangle on the same spot and swaps the rows: blue comes
    // to the top left and green to the bottom right.
    flip.SetValues(1, 0, 0, 0, -1, 20);  // upside down in place
    ASSERT_TRUE(image.Transform(flip));
    const QImage flipped = render(image, false);
    EXPECT_EQ(flipped.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(flipped.pixel(70, 70), qRgb(0, 255, 0));

    // Selected: the frame alone, over what the view already shows.
    const QImage selected = render(image, true);
    EXPECT_EQ(selected.pixel(40, 0), qRgb(255, 0, 255));
    EXPECT_EQ(selected.pixel(10, 10), qRgb(0, 0, 0));
}

namespace {

// The most memory the process has held, in bytes, since the last reset.
// What a bound on the growth of resident memory allows for: ThreadSanitizer
// keeps shadow memory several times the size of what the program touches.
#if defined(KESTRAD_THREAD_SANITIZER)
constexpr qint64 kResidentScale = 8;
#else
constexpr qint64 kResidentScale = 1;
#endif

// Reads the peak resident size from the VmHWM line of /proc/self/status, which gives it in kB: a
// value of 2048 yields 2048 * 1024 bytes. Returns -1 where the file or the line is missing, which
// the caller's check for a positive start value catches.
qint64 PeakResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
        }
    }
    return -1;
}

// Writing 5 to clear_refs makes Linux set the peak back to the memory now in use. The text goes
// out at the latest when the QFile closes on return, so the peak is read after this call.
void ResetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
    clear.write("5");
}

}  // namespace

// A scan of 10,000 x 10,000 grey pixels (100 MB decoded), dark on the left
// half and light on the right, drawn whole into a small view, then a few of
// its pixels into a large one, then lightened: each shows what it should,
// and drawing never takes as much again as the picture itself.
TEST(ImageFeatureTest, DrawsALargePictureWithoutASecondFullCopy) {
    constexpr int kSide = 10000;
    Image2dFeature image;
    {
        QImage scan(kSide, kSide, QImage::Format_Grayscale8);
        for (int y = 0; y < kSide; ++y) {
            uchar* line = scan.scanLine(y);
            std::fill(line, line + kSide / 2, uchar(40));
            std::fill(line + kSide / 2, line + kSide, uchar(220));
        }
        ASSERT_EQ(image.SetImageData(imagepixels::Encoded(scan, "PNG")), 1);
    }
    // At one byte per pixel the picture takes 100 MB; as RGB32 it would take 400 MB, and the limit
    // below would no longer stand for one copy.
    ASSERT_EQ(image.GetImage().format(), QImage::Format_Grayscale8);
    image.SetPoint(TqGePnt2d(0, 0));
    image.SetWidth(100);
    image.SetHeight(100);
    Draw2dDocument document;
    // side px showing the square (x0, y0)-(x0 + extent, y0 + extent), y up.
    auto render = [&](int side, double x0, double y0, double extent) {
        QImage target(side, side, QImage::Format_RGB32);
        target.fill(Qt::black);
        QPainter painter(&target);
        const double scale = side / extent;
        TqGeBndBox2d view;
        view.Set(x0, y0, x0 + extent, y0 + extent);
        FeatureRenderer renderer(document, painter,
                                 QTransform(scale, 0, 0, -scale, -x0 * scale, side + y0 * scale),
                                 scale, view, FeatureRenderer::Settings());
        renderer.Draw(image);
        painter.end();
        return target;
    };
    ResetPeakResident();
    const qint64 before = PeakResidentBytes();
    ASSERT_GT(before, 0);

    // 100 mm across 10,000 pixels makes 0.01 mm per pixel, so here 100 x 100 picture pixels fall
    // on one target pixel.
    const QImage whole = render(100, 0, 0, 100);
    EXPECT_NEAR(qGray(whole.pixel(20, 50)), 40, 2);
    EXPECT_NEAR(qGray(whole.pixel(80, 50)), 220, 2);
    // 0.02 mm around the middle: 2 x 2 picture pixels over 400 x 400.
    const QImage close = render(400, 49.99, 49.99, 0.02);
    EXPECT_NEAR(qGray(close.pixel(20, 200)), 40, 2);
    EXPECT_NEAR(qGray(close.pixel(380, 200)), 220, 2);
    ASSERT_EQ(image.SetBrightness(0.75f), 1);
    // This is 50 px per mm from x = 40: column 100 is at 42 mm in the dark half, and column 900 at
    // 58 mm in the light half, where the lightened value stops at 255.
    const QImage lighter = render(1000, 40, 40, 20);
    EXPECT_GT(qGray(lighter.pixel(100, 500)), 40 + 100);
    EXPECT_EQ(qGray(lighter.pixel(900, 500)), 255);

    // The peak does not fall when memory is freed, so this takes in the highest point of the three
    // renderings, including buffers already gone.
    const qint64 grown = PeakResidentBytes() - before;
    EXPECT_LT(grown, qint64(kSide) * kSide * kResidentScale)
        << grown / (1 << 20) << " MB more while drawing";
    // A copy shares the halved pictures instead of making its own.
    auto copy = image.CopyObject();
    // Equal addresses prove shared pixels; equal content alone would not.
    EXPECT_EQ(static_cast<const Image2dFeature&>(*copy).GetReducedImage(3).constBits(),
              image.GetReducedImage(3).constBits());
}
