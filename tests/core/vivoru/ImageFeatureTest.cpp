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

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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
    const TqGeGTrsf2d uneven = along.Multiplied(stretch).Multiplied(along.Inverted());
    TqGeGTrsf2d flipY;
    flipY.SetValues(1, 0, 0, 0, -1, 0);
    for (const TqGeGTrsf2d& map : {turn, mirror, uneven, flipY, mirror.Multiplied(turn)}) {
        for (int alignment : {0, 4, 7}) {
            SCOPED_TRACE(alignment);
            Image2dFeature image = Placed(20, 10, 40, 20, alignment, 30.0);
            Image2dFeature moved = image;
            ASSERT_TRUE(moved.Transform(map));
            EXPECT_EQ(moved.IsMirrored(), map.IsNegative());
            EXPECT_TRUE(moved.GetPoint().IsEqual(map.Transform(image.GetPoint()), 1e-9));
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
    const QImage upright = render(image, false);
    EXPECT_EQ(upright.pixel(10, 10), qRgb(255, 0, 0));      // top left
    EXPECT_EQ(upright.pixel(70, 10), qRgb(0, 255, 0));      // top right
    EXPECT_EQ(upright.pixel(10, 70), qRgb(0, 0, 255));      // bottom left
    EXPECT_EQ(upright.pixel(70, 70), qRgb(255, 255, 255));  // bottom right
    EXPECT_EQ(upright.pixel(0, 0), qRgb(255, 0, 0));        // no frame of its own

    TqGeGTrsf2d flip;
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
