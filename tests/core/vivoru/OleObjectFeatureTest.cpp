/*
 * Checks a feature that holds an embedded file together with a picture shown in its place. Each
 * test starts from a fresh object made by PlacedObject, so the expected numbers go back to its
 * rectangle from (10, 5) to (50, 25) and its natural size of 20 x 10. The tests take it through
 * the archive and copying, through transforms, through the renderer and through the setting that
 * reads and changes it. Setters and converters report success as 1 and refusal as 0.
 */
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/FeatureFactory.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/OleObjectSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/view/FeatureRenderer.h"
#include "core/vivoru/view/RenderStyle.h"
#include "tests/core/vivoru/FeatureArchive.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A 4 x 2 picture, red with a transparent right half, in 40 x 20 mm at
// (10, 5), natural size 20 x 10 mm.
OleObject2dFeature PlacedObject() {
    QImage picture(4, 2, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared first; columns 2 and 3 then stay
    // transparent.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y) {
        picture.setPixel(0, y, qRgb(255, 0, 0));
        picture.setPixel(1, y, qRgb(255, 0, 0));
    }
    OleObject2dFeature object;
    object.SetContent(QByteArray("%PDF-1.4 body"), QStringLiteral("plan.pdf"),
                      QStringLiteral("application/pdf"));
    EXPECT_EQ(object.SetPicture(picture), 1);
    object.SetPoint(TqGePnt2d(10, 5));
    object.SetWidth(40);
    object.SetHeight(20);
    object.SetNaturalWidth(20);
    object.SetNaturalHeight(10);
    return object;
}

}  // namespace

TEST(OleObjectFeatureTest, KeepsFileAndPictureThroughTheArchiveAndCopies) {
    OleObject2dFeature object = PlacedObject();
    object.SetBackgroundMode(1);
    object.SetBackColorNo(5);
    object.SetReservedValue(0);
    auto back = featurearchive::ExpectRoundTrip(object);
    // This must be an ASSERT, because the pointer is dereferenced in the next statement.
    ASSERT_NE(back, nullptr);
    const auto& read = static_cast<const OleObject2dFeature&>(*back);
    EXPECT_EQ(read.GetContentData(), QByteArray("%PDF-1.4 body"));
    EXPECT_EQ(read.GetFileName(), QStringLiteral("plan.pdf"));
    EXPECT_EQ(read.GetMimeType(), QStringLiteral("application/pdf"));
    EXPECT_EQ(read.GetPictureFeature().GetImage().size(), QSize(4, 2));
    EXPECT_EQ(read.GetItemFlag(), 1);
    EXPECT_EQ(read.GetItemNumber(), 8);
    EXPECT_NE(FeatureFactory::Create(kFeatureOleObject), nullptr);

    // A copy shares the file's bytes instead of holding them again.
    auto copy = object.CopyObject(kCopyAll);
    // Compares the addresses and not the bytes: QByteArray shares its data until one side is
    // changed, so equal pointers prove that nothing was duplicated.
    EXPECT_EQ(static_cast<const OleObject2dFeature&>(*copy).GetContentData().constData(),
              object.GetContentData().constData());

    // Values no object has are refused on reading.
    OleObject2dFeature setter;
    EXPECT_EQ(setter.SetWidth(0.0), 0);
    EXPECT_EQ(setter.SetBackColorNo(300), 0);
    EXPECT_EQ(setter.SetBackgroundMode(2), 0);
    EXPECT_EQ(setter.SetPicture(QImage()), 0);
}

TEST(OleObjectFeatureTest, MovesAndScalesUprightAndRefusesTurns) {
    struct Case {
        const char* name;
        TqGeGTrsf2d map;
        bool accepted;
        TqGePnt2d point;
        double width;
        double height;
    };
    TqGeGTrsf2d move;
    // The first three values give the new x and the last three the new y, each as factor of x,
    // factor of y and offset. Here x grows by 5 and y falls by 5, so (10, 5) moves to (15, 0).
    move.SetValues(1, 0, 5, 0, 1, -5);
    TqGeGTrsf2d scale;
    scale.SetValues(2, 0, 0, 0, 0.5, 0);
    TqGeGTrsf2d mirror;  // about x = 0
    // The x range 10 to 50 becomes -50 to -10. The point stays the lower left corner, so it lands
    // at -50 and the width stays positive.
    mirror.SetValues(-1, 0, 0, 0, 1, 0);
    TqGeGTrsf2d turn;  // a quarter turn
    turn.SetValues(0, -1, 0, 1, 0, 0);
    const Case cases[] = {
        {"move", move, true, TqGePnt2d(15, 0), 40, 20},
        {"uneven scale", scale, true, TqGePnt2d(20, 2.5), 80, 10},
        {"mirror", mirror, true, TqGePnt2d(-50, 5), 40, 20},
        {"quarter turn", turn, false, TqGePnt2d(10, 5), 40, 20},
    };
    for (const Case& c : cases) {
        OleObject2dFeature object = PlacedObject();
        // For the refused turn the table repeats the starting values, so the checks below also
        // prove that a refusal leaves the object as it was.
        EXPECT_EQ(object.Transform(c.map), c.accepted) << c.name;
        EXPECT_TRUE(object.GetPoint().IsEqual(c.point, 1e-9)) << c.name;
        EXPECT_DOUBLE_EQ(object.GetWidth(), c.width) << c.name;
        EXPECT_DOUBLE_EQ(object.GetHeight(), c.height) << c.name;
        // The picture follows the rectangle.
        TqGeBndBox2d box;
        TqGeBndBox2d pictureBox;
        object.GetBox(box);
        object.GetPictureFeature().GetBox(pictureBox);
        EXPECT_TRUE(box.GetMinPoint().IsEqual(pictureBox.GetMinPoint(), 1e-9)) << c.name;
        EXPECT_TRUE(box.GetMaxPoint().IsEqual(pictureBox.GetMaxPoint(), 1e-9)) << c.name;
    }
}

TEST(OleObjectFeatureTest, DrawsItsBackgroundUnderThePictureAndOnlyTheFrameSelected) {
    Draw2dDocument document;
    const ColorRef green = 0x00FF00;  // COLORREF: 0x00BBGGRR
    auto render = [&](const OleObject2dFeature& object, bool selected) {
        // 1 px per mm, y up, over (0, 0)-(60, 30).
        QImage target(60, 30, QImage::Format_RGB32);
        target.fill(Qt::black);
        QPainter painter(&target);
        TqGeBndBox2d view;
        view.Set(0, 0, 60, 30);
        FeatureRenderer::Settings settings;
        // Without smoothing, pixels take exact colours and can be compared with ==.
        settings.antialias = false;
        {
            // The transform turns y up into y down: y maps to 30 - y, so the object covers rows 5
            // to 25. The inner block ends the renderer's life before the painter is ended.
            FeatureRenderer renderer(document, painter, QTransform(1, 0, 0, -1, 0, 30), 1.0, view,
                                     settings);
            RenderStyle style = renderer.ResolveStyle(object);
            if (selected) {
                style.color = QColor(255, 0, 255);
            }
            renderer.Draw(object, &style);
        }
        painter.end();
        return target;
    };
    ColorFeatureTable colors = *document.GetColorFeatureTable();
    ASSERT_EQ(colors.SetColor(20, green), 1);
    // The changed copy has to be handed back to the document before drawing, since the renderer
    // looks up colour 20 there.
    document.SetColorFeatureTable(colors);

    OleObject2dFeature object = PlacedObject();
    QImage plain = render(object, false);
    // x 20 lies a quarter of the way across the object, in the red half; x 40 lies three quarters
    // across, in the clear half.
    EXPECT_EQ(plain.pixel(20, 15), qRgb(255, 0, 0));  // the picture's red half
    EXPECT_EQ(plain.pixel(40, 15), qRgb(0, 0, 0));    // its clear half shows the ground

    object.SetBackgroundMode(1);
    object.SetBackColorNo(20);
    QImage filled = render(object, false);
    EXPECT_EQ(filled.pixel(20, 15), qRgb(255, 0, 0));
    EXPECT_EQ(filled.pixel(40, 15), qRgb(0, 255, 0));
    EXPECT_EQ(filled.pixel(5, 15), qRgb(0, 0, 0));  // outside the object

    const QImage selected = render(object, true);
    // The top edge at y 25 falls on row 30 - 25, or 5.
    EXPECT_EQ(selected.pixel(30, 5), qRgb(255, 0, 255));  // the top edge
    // The filled background is still switched on, so black here shows that a selected object draws
    // neither its picture nor its ground.
    EXPECT_EQ(selected.pixel(20, 15), qRgb(0, 0, 0));
}

TEST(OleObjectFeatureTest, SettingTakesSizesOrScalesOfTheNaturalSize) {
    OleObject2dFeature object = PlacedObject();
    OleObjectSetting read;
    ASSERT_EQ(FeatureSettingConverter::GetOleObjectSettingFromFeature(&object, read), 1);
    EXPECT_EQ(read.GetWidth(), 40.0);
    // Scales are percentages of the natural size: 40 over 20 and 20 over 10 both give 200.
    EXPECT_FLOAT_EQ(read.GetScaleX(), 200.0f);
    EXPECT_FLOAT_EQ(read.GetScaleY(), 200.0f);
    EXPECT_EQ(read.GetNaturalHeight(), 10.0);
    EXPECT_EQ(read.GetBackColorNo(), 0x7FFF);

    // Width given, height by scale: each object takes its own natural size.
    OleObjectSetting change;
    // Marks all values as not given, so that only those set afterwards are applied to the object.
    change.SetUndefined();
    change.SetWidth(30);
    change.SetScaleY(50.0f);
    change.SetBackgroundMode(1);
    ASSERT_EQ(FeatureSettingConverter::SetOleObjectSettingToFeature(&object, change), 1);
    EXPECT_EQ(object.GetWidth(), 30.0);
    // Half of the natural height of 10, not half of the current 20.
    EXPECT_EQ(object.GetHeight(), 5.0);
    EXPECT_EQ(object.GetBackgroundMode(), 1);
    EXPECT_EQ(object.GetPoint().X(), 10.0);

    // An unset setting changes nothing; another kind is refused.
    OleObjectSetting unset;
    unset.SetUndefined();
    const auto before = object.Clone();
    EXPECT_EQ(FeatureSettingConverter::SetOleObjectSettingToFeature(&object, unset), 1);
    // The clone taken before the call is compared with zero tolerance, so even a rounding change
    // from converting sizes to scales and back would show.
    EXPECT_TRUE(object.IsEqual(*before, 0.0));
    Image2dFeature image;
    EXPECT_EQ(FeatureSettingConverter::SetOleObjectSettingToFeature(&image, change), 0);
}
