/*
 * Checks the converter that carries values between a feature and a setting object, for point
 * markers and images. Reading fills a setting from the feature; writing passes on the defined
 * values and leaves the others on the feature as they were. Both directions answer 1 on success,
 * and 0 is expected when the feature is of another kind.
 */
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "core/vivoru/settings/PointMarkerSetting.h"

#include <gtest/gtest.h>

namespace {

TEST(MarkerSettingConverterTest, APointMarkerSettingRoundTripsAndUnsetValuesKeepTheMarkers) {
    PointMarker2dFeature marker(TqGePnt2d(1, 2));
    ASSERT_EQ(marker.SetMarkerType(3), 1);
    ASSERT_EQ(marker.SetSize(4), 1);
    ASSERT_EQ(marker.SetAngle(30), 1);
    ASSERT_EQ(marker.SetColorNo(5), 1);
    PointMarkerSetting read;
    ASSERT_EQ(FeatureSettingConverter::GetPointMarkerSettingFromFeature(&marker, read), 1);
    EXPECT_EQ(read.GetType(), 3);
    EXPECT_EQ(read.GetColorNo(), 5);
    EXPECT_DOUBLE_EQ(read.GetSize(), 4);
    EXPECT_DOUBLE_EQ(read.GetRotateAngle(), 30);

    // Only the defined size reaches the marker.
    PointMarkerSetting size;
    // SetUndefined comes first because it empties the whole setting; SetSize then makes the size
    // the one defined value. The marker goes from 4 to 6 while type 3, angle 30 and colour 5 stay.
    size.SetUndefined();
    ASSERT_EQ(size.SetSize(6), 1);
    ASSERT_EQ(FeatureSettingConverter::SetPointMarkerSettingToFeature(&marker, size), 1);
    EXPECT_DOUBLE_EQ(marker.GetSize(), 6);
    EXPECT_EQ(marker.GetMarkerType(), 3);
    EXPECT_DOUBLE_EQ(marker.GetAngle(), 30);
    EXPECT_EQ(marker.GetColorNo(), 5);

    // Another kind is no marker.
    Line2dFeature line;
    EXPECT_EQ(FeatureSettingConverter::GetPointMarkerSettingFromFeature(&line, read), 0);
    EXPECT_EQ(FeatureSettingConverter::SetPointMarkerSettingToFeature(&line, size), 0);
}

TEST(MarkerSettingConverterTest, AnImageSettingCarriesContrastAndBrightness) {
    Image2dFeature image;
    ASSERT_EQ(image.SetContrast(0.25f), 1);
    ASSERT_EQ(image.SetBrightness(0.75f), 1);
    ImageSetting read;
    ASSERT_EQ(FeatureSettingConverter::GetImageSettingFromFeature(&image, read), 1);
    EXPECT_FLOAT_EQ(read.GetContrast(), 0.25f);
    EXPECT_FLOAT_EQ(read.GetBrightness(), 0.75f);

    ImageSetting brighter;
    brighter.SetUndefined();
    // Brightness is the one defined value, so writing takes it from 0.75 to 0.9 and must not touch
    // the contrast.
    ASSERT_EQ(brighter.SetBrightness(0.9f), 1);
    ASSERT_EQ(FeatureSettingConverter::SetImageSettingToFeature(&image, brighter), 1);
    EXPECT_FLOAT_EQ(image.GetBrightness(), 0.9f);
    EXPECT_FLOAT_EQ(image.GetContrast(), 0.25f) << "unset keeps the image's";
    Line2dFeature line;
    EXPECT_EQ(FeatureSettingConverter::SetImageSettingToFeature(&line, brighter), 0);
}

}  // namespace
