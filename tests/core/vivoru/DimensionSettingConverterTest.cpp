/*
 * Checks that the setting of a dimension or a tolerance frame can be read out of a feature,
 * written back unchanged, and changed in part through FeatureSettingConverter.
 * OneFeatureOfEachKind builds the seven features the three tests draw from, and OwnSetting and
 * LayoutOf look inside a feature after the converter has worked on it. The first test reads,
 * writes back and then partly changes each feature, so its later checks depend on its earlier
 * steps. The second checks that refused calls return 0 and touch neither side, and the third makes
 * a partial change through FeatureCreator::UpdateDimensionFeature instead.
 */
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/ParallelDimension2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/Tolerance2dFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The casts are unchecked: whatever is not kFeatureTolerance is taken for a
// Dimension2dFeatureBase, so a line or a text must not be passed here. The reference must not be
// used after the feature is gone.
const DimensionLayout& LayoutOf(const Feature2dBase& feature) {
    if (feature.GetFeatureType() == kFeatureTolerance) {
        return static_cast<const Tolerance2dFeature&>(feature).GetLayout();
    }
    return static_cast<const Dimension2dFeatureBase&>(feature).GetLayout();
}

// Picks the class by feature type as LayoutOf does, with the same precondition. It gives the
// setting the feature stores, which the tests compare with the colour and line width held by the
// feature itself.
const DimensionSetting& OwnSetting(const Feature2dBase& feature) {
    if (feature.GetFeatureType() == kFeatureTolerance) {
        return static_cast<const Tolerance2dFeature&>(feature).GetDimensionSetting();
    }
    return static_cast<const Dimension2dFeatureBase&>(feature).GetDimensionSetting();
}

// One feature of each kind the pair serves, made with a precision of 3 and
// colour 5, then given colour 9 directly, as a property row does.
std::vector<std::unique_ptr<Feature2dBase>> OneFeatureOfEachKind() {
    DimensionSetting setting;
    setting.SetPrecision(3);
    setting.SetColorNo(5);
    std::vector<std::unique_ptr<Feature2dBase>> features;
    features.push_back(FeatureCreator::CreateLinearDimensionFeature(
        {0, 0}, {30, 0}, 10, 90, 0, 0, QString(), 0, {15, 10}, 0, &setting, 1, 0));
    features.push_back(FeatureCreator::CreateRadiusDimensionFeature({10, 0}, {0, 0}, 0, QString(),
                                                                    0, {5, 0}, &setting, 0));
    features.push_back(FeatureCreator::CreateDiameterDimensionFeature(
        {-10, 0}, {10, 0}, 0, QString(), 0, {0, 0}, &setting, 0));
    features.push_back(FeatureCreator::CreateAngularDimensionFeature(
        {0, 0}, {20, 0}, {0, 20}, 15, 0, QString(), 0, {10, 10}, &setting, 0));
    features.push_back(FeatureCreator::CreateArcDimensionFeature({0, 0}, 10, 0, 90, 3, 0, QString(),
                                                                 0, {10, 10}, &setting, 0));
    // 53.13 degrees is atan2(4, 3), the direction from (0, 0) to (3, 4), and 143.13 is that plus
    // 90. The 1 ahead of the setting, where the first call passes 0, makes the same creator return
    // the kind listed as 55 in the first test instead of 50.
    features.push_back(FeatureCreator::CreateLinearDimensionFeature(
        {0, 0}, {3, 4}, 2, 143.13010235415598, 53.13010235415598, 0, QString(), 0, {0, 0}, 1,
        &setting, 1, 0));
    features.push_back(FeatureCreator::CreateToleranceFeature(
        nullptr, QStringLiteral("\\u\\|0.1\\|A"), {0, 0}, &setting));
    // ASSERT macros need a function returning void, so a null feature is reported with EXPECT and
    // then stepped over.
    for (const auto& feature : features) {
        EXPECT_NE(feature, nullptr);
        if (feature != nullptr) {
            // Differs from the 5 in the creation setting on purpose: a reader that returned the
            // stored colour of old instead of the feature's own would give 5 and fail.
            feature->SetColorNo(9);
        }
    }
    return features;
}

TEST(DimensionSettingConverterTest, EveryKindGivesAndTakesItsSetting) {
    // Must stay in the order in which OneFeatureOfEachKind adds its features, since both are
    // walked with one index.
    const std::vector<int> kinds = {50, 51, 52, 53, 54, 55, 59};
    auto features = OneFeatureOfEachKind();
    ASSERT_EQ(features.size(), kinds.size());
    for (std::size_t i = 0; i < features.size(); ++i) {
        Feature2dBase& feature = *features[i];
        SCOPED_TRACE(kinds[i]);
        ASSERT_EQ(feature.GetFeatureType(), kinds[i]);

        // Get: the feature's own setting with the feature's numbers; the
        // flag is the caller's.
        DimensionSetting read;
        read.SetForEqualXYScaleSettingFlg(false);
        ASSERT_EQ(FeatureSettingConverter::GetDimensionSettingFromFeature(&feature, &read), 1);
        EXPECT_EQ(read.GetPrecision(), 3);
        EXPECT_EQ(read.GetColorNo(), 9);
        EXPECT_FALSE(read.IsForEqualXYScaleSetting());
        EXPECT_TRUE(Dimension2dFeatureBase::IsSettingEqual(read, OwnSetting(feature)));

        // Writing back what was read changes nothing.
        const auto before = feature.Clone();
        ASSERT_EQ(FeatureSettingConverter::SetDimensionSettingToFeature(&feature, &read), 1);
        EXPECT_TRUE(feature.IsEqual(*before));
        EXPECT_EQ(feature.GetColorNo(), 9);

        // A partial setting: its values are taken, the unset ones kept, and
        // the feature is laid out anew.
        TqGeBndBox2d oldBox;
        // Measured before the change, because the box is compared with the one after it at the end
        // of the loop.
        ASSERT_TRUE(feature.GetBox(oldBox));
        DimensionSetting change;
        // Comes before the setters, so that just the arrow size, line width and text height set
        // below count as given.
        change.SetUndefined();
        change.SetArrowSize1(4);
        change.SetLineWidthNo(3);
        // The font is copied out, changed and put back. It comes from the undefined setting, so
        // the height is the one font value that change carries.
        TextSetting font = change.GetDimTextFont();
        font.SetTextHeight(7);
        change.SetDimTextFont(font);
        ASSERT_EQ(FeatureSettingConverter::SetDimensionSettingToFeature(&feature, &change), 1);
        const DimensionSetting& own = OwnSetting(feature);
        EXPECT_DOUBLE_EQ(own.GetArrowSize1(), 4);
        // Neither change nor the fixture sets the second arrow size, so 2.5 is what the feature
        // had from its creation. It has to outlive the write just as the precision of 3 does.
        EXPECT_DOUBLE_EQ(own.GetArrowSize2(), 2.5);
        EXPECT_EQ(own.GetPrecision(), 3);
        EXPECT_DOUBLE_EQ(own.GetDimTextHight(), 7);
        // Colour and line width are held twice, on the feature and in its stored setting, and a
        // write has to leave both alike: 9 was put on the feature earlier and is kept, 3 comes
        // from change.
        EXPECT_EQ(feature.GetColorNo(), 9);
        EXPECT_EQ(feature.GetLineWidthNo(), 3);
        EXPECT_EQ(own.GetColorNo(), 9);
        EXPECT_EQ(own.GetLineWidthNo(), 3);
        const DimensionLayout& layout = LayoutOf(feature);
        ASSERT_FALSE(layout.texts.empty());
        // The height in the laid-out text shows that the layout was computed again; storing the
        // new setting alone would leave the old height here.
        EXPECT_DOUBLE_EQ(layout.texts.back().height, 7);
        TqGeBndBox2d newBox;
        ASSERT_TRUE(feature.GetBox(newBox));
        EXPECT_GT(newBox.GetWidth() * newBox.GetHeight(), oldBox.GetWidth() * oldBox.GetHeight());
    }
}

TEST(DimensionSettingConverterTest, OtherKindsAndMissingArgumentsAreRefused) {
    auto features = OneFeatureOfEachKind();
    // Borrowed from the vector, which stays the owner. By the order of OneFeatureOfEachKind the
    // first is the linear dimension and the last the tolerance frame.
    Feature2dBase* dimension = features.front().get();
    Feature2dBase* tolerance = features.back().get();
    Line2dFeature line;
    ASSERT_EQ(line.SetPoint({0, 0}, {10, 0}), 1);
    Text2dFeature text;
    ASSERT_EQ(text.SetText(QStringLiteral("A")), 1);
    DimensionSetting change;
    change.SetColorNo(3);

    using Get = int (*)(const Feature2dBase*, DimensionSetting*);
    using Set = int (*)(Feature2dBase*, const DimensionSetting*);
    const Get getDimension = FeatureSettingConverter::GetDimensionSettingFromFeature;
    const Set setDimension = FeatureSettingConverter::SetDimensionSettingToFeature;
    const Get getTolerance = FeatureSettingConverter::GetToleranceSettingFromFeature;
    const Set setTolerance = FeatureSettingConverter::SetToleranceSettingToFeature;
    // One refused call per row. A null feature or a null setting is the missing argument under
    // test, and the name goes into the failure trace.
    struct Case {
        const char* name;
        Get get;
        Set set;
        Feature2dBase* feature;
        const DimensionSetting* setting;
    } cases[] = {
        {"line", getDimension, setDimension, &line, &change},
        {"text", getDimension, setDimension, &text, &change},
        {"no feature", getDimension, setDimension, nullptr, &change},
        {"no setting", getDimension, setDimension, dimension, nullptr},
        {"dimension as tolerance", getTolerance, setTolerance, dimension, &change},
        {"tolerance without setting", getTolerance, setTolerance, tolerance, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = c.feature != nullptr ? c.feature->Clone() : nullptr;
        EXPECT_EQ(c.set(c.feature, c.setting), 0);
        if (c.feature != nullptr) {
            EXPECT_TRUE(c.feature->IsEqual(*before));
        }
        // In the rows without a setting the feature is a valid one for its pair, so reading it
        // would succeed; there the write alone is tried.
        if (c.setting != nullptr) {
            DimensionSetting out;
            // A mark that differs from the fixture's precision of 3, so a getter that filled the
            // output before refusing would be noticed.
            out.SetPrecision(6);
            EXPECT_EQ(c.get(c.feature, &out), 0);
            EXPECT_EQ(out.GetPrecision(), 6);
        }
    }

    // The tolerance pair serves frames.
    DimensionSetting read;
    ASSERT_EQ(FeatureSettingConverter::GetToleranceSettingFromFeature(tolerance, &read), 1);
    EXPECT_EQ(read.GetColorNo(), 9);
    // The refused writes above left the frame at colour 9, as the read just showed; this accepted
    // one takes it to the 3 in change.
    ASSERT_EQ(FeatureSettingConverter::SetToleranceSettingToFeature(tolerance, &change), 1);
    EXPECT_EQ(tolerance->GetColorNo(), 3);
}

TEST(DimensionSettingConverterTest, UpdateKeepsNumbersTheSettingLeavesUnset) {
    auto features = OneFeatureOfEachKind();
    Feature2dBase& dimension = *features.front();
    DimensionSetting change;
    change.SetUndefined();
    change.SetArrowSize1(4);
    ASSERT_TRUE(FeatureCreator::UpdateDimensionFeature(&dimension, &change, 0, 1.0, 1.0));
    // The update names no colour, so the 9 set on the feature must stay and must not fall back to
    // the 5 it was created with.
    EXPECT_EQ(dimension.GetColorNo(), 9);
    EXPECT_DOUBLE_EQ(OwnSetting(dimension).GetArrowSize1(), 4);
}

}  // namespace
