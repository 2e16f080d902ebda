// The preview samples of the setting pages: the annotation dimensions sit
// where the value they explain is, and the text sample puts its block on the
// origin box and changes the setting so the explained value shows.

#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/view/DrawingManager.h"
#include "platform/LoadResString.h"
#include "settings/SettingSampleBuilders.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the order of the list. The pointers still belong to the list, so the result must not be
// used after the list is gone.
std::vector<const Feature2dBase*> OfKind(const Feature2dList& list, FeatureType kind) {
    std::vector<const Feature2dBase*> found;
    for (int i = 0; i < list.GetFeatureSize(); ++i) {
        if (list.GetFeature(i)->GetFeatureType() == kind) {
            found.push_back(list.GetFeature(i));
        }
    }
    return found;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. With no dimension
// in the list, at(0) throws, so no invalid reference is handed out. The returned reference lives
// as long as the list.
const LinearDimension2dFeature& OnlyLinear(const Feature2dList& list) {
    const auto dims = OfKind(list, kFeatureParallelDimension);
    EXPECT_EQ(dims.size(), 1u);
    return *static_cast<const LinearDimension2dFeature*>(dims.at(0));
}

class SettingSampleBuilders : public EnglishLanguageSuite {};

TEST_F(SettingSampleBuilders, LinearSamplePutsMeasuredPointsBelowByTheLargerExtension) {
    Feature2dList list;
    // The length of 8 is centred on x = 10, so the ends lie at 6 and 14. The larger extension, 5,
    // puts the measured points at y = 20 - 5 = 15. The first side needs an extension of only 2 and
    // so gets an offset of 5 - 2 = 3, the second gets 0.
    BuildLinearDimensionSample(list, TqGePnt2d(10.0, 20.0), 8.0, 0.0, 0.0, 2.0, 5.0, QString(), 0);
    const LinearDimension2dFeature& dim = OnlyLinear(list);
    EXPECT_NEAR(dim.GetStartPoint().X(), 6.0, 1e-9);
    EXPECT_NEAR(dim.GetStartPoint().Y(), 15.0, 1e-9);
    EXPECT_NEAR(dim.GetEndPoint().X(), 14.0, 1e-9);
    EXPECT_NEAR(dim.GetEndPoint().Y(), 15.0, 1e-9);
    const DimensionSetting& s = dim.GetDimensionSetting();
    EXPECT_DOUBLE_EQ(s.GetProjectionOffsetOrLineLength1(), 3.0);
    EXPECT_DOUBLE_EQ(s.GetProjectionOffsetOrLineLength2(), 0.0);
    EXPECT_EQ(dim.GetColorNo(), 4);

    // Turned a quarter: the measured points lie to the right of the centre.
    Feature2dList turned;
    // The extensions are swapped as well, so the offsets change sides: 0 for the first and 5 - 2 =
    // 3 for the second. The start point lies half the length down, at y = -4.
    BuildLinearDimensionSample(turned, TqGePnt2d(0.0, 0.0), 8.0, 90.0, 0.0, 5.0, 2.0, QString(), 0);
    const LinearDimension2dFeature& up = OnlyLinear(turned);
    EXPECT_NEAR(up.GetStartPoint().X(), 5.0, 1e-9);
    EXPECT_NEAR(up.GetStartPoint().Y(), -4.0, 1e-9);
    EXPECT_DOUBLE_EQ(up.GetDimensionSetting().GetProjectionOffsetOrLineLength1(), 0.0);
    EXPECT_DOUBLE_EQ(up.GetDimensionSetting().GetProjectionOffsetOrLineLength2(), 3.0);
}

TEST_F(SettingSampleBuilders, LinearSampleArrowsFollowTheOutsideLength) {
    struct Case {
        double outside;
        double arrowSize;
        int arrowPosition;
    };
    // Both cases measure the same length of 10 and differ only in the outside length, so the
    // change of arrow size and position comes from that value alone.
    for (const Case c : {Case{0.0, 1.2, 0}, Case{10.0, 2.2, 1}}) {
        Feature2dList list;
        BuildLinearDimensionSample(list, TqGePnt2d(0.0, 0.0), 10.0, 0.0, c.outside, 1.0, 1.0,
                                   QString(), 0);
        const DimensionSetting& s = OnlyLinear(list).GetDimensionSetting();
        EXPECT_DOUBLE_EQ(s.GetArrowSize1(), c.arrowSize) << c.outside;
        EXPECT_DOUBLE_EQ(s.GetArrowSize2(), c.arrowSize) << c.outside;
        EXPECT_EQ(s.GetArrowPosition(), c.arrowPosition) << c.outside;
        EXPECT_DOUBLE_EQ(s.GetOutsideLength1(), c.outside);
    }
}

TEST_F(SettingSampleBuilders, AngularSampleDrawsGuideLinesWhenProjectionReachesTheVertex) {
    Feature2dList full;
    // The arc's radius is 10 and so is the projection length, which therefore reaches the vertex.
    // The sides are then drawn as two separate lines, and the dimension's own projection lines are
    // switched off.
    BuildAngularDimensionSample(full, TqGePnt2d(0.0, 0.0), TqGePnt2d(10.0, 0.0), 30.0, 6, 0, 10.0,
                                true);
    ASSERT_EQ(OfKind(full, kFeatureLine).size(), 2u);
    const auto dims = OfKind(full, kFeatureAngularDimension);
    ASSERT_EQ(dims.size(), 1u);
    const DimensionSetting& s =
        static_cast<const AngularDimension2dFeature*>(dims[0])->GetDimensionSetting();
    EXPECT_EQ(s.GetProjectionShow1(), 0);
    EXPECT_EQ(s.GetProjectionShow2(), 0);
    EXPECT_DOUBLE_EQ(s.GetArrowSize1(), 0.8);
    ASSERT_EQ(OfKind(full, kFeaturePointMarker).size(), 1u);

    Feature2dList partial;
    // A projection of 4 stops short of the vertex, so the dimension draws it itself and no
    // separate lines are added. The last argument is false here, and the point marker is missing
    // too.
    BuildAngularDimensionSample(partial, TqGePnt2d(0.0, 0.0), TqGePnt2d(10.0, 0.0), 30.0, 6, 0, 4.0,
                                false);
    EXPECT_TRUE(OfKind(partial, kFeatureLine).empty());
    EXPECT_TRUE(OfKind(partial, kFeaturePointMarker).empty());
    const auto partialDims = OfKind(partial, kFeatureAngularDimension);
    ASSERT_EQ(partialDims.size(), 1u);
    EXPECT_EQ(static_cast<const AngularDimension2dFeature*>(partialDims[0])
                  ->GetDimensionSetting()
                  .GetProjectionShow1(),
              1);
}

TEST_F(SettingSampleBuilders, ArrowSampleSizesByArrowType) {
    struct Case {
        int type;
        double size;
        double leadLength;
    };
    // Type 6 has a size and a lead length of its own. The unknown type 99 gets the same values as
    // types 2 and 8 instead of failing.
    for (const Case c :
         {Case{2, 2.5, 5.0}, Case{8, 2.5, 5.0}, Case{6, 1.0, 4.2}, Case{99, 2.5, 5.0}}) {
        Feature2dList list;
        BuildArrowSample(list, c.type, 3);
        const auto leads = OfKind(list, kFeatureLead);
        ASSERT_EQ(leads.size(), 1u) << c.type;
        const auto* lead = static_cast<const Lead2dFeature*>(leads[0]);
        EXPECT_DOUBLE_EQ(lead->GetLeadSetting().GetSize(), c.size) << c.type;
        EXPECT_EQ(lead->GetColorNo(), 3);
        EXPECT_NEAR(lead->GetPoint(0).Distance(lead->GetPoint(1)), c.leadLength, 1e-9);
        const LinearDimension2dFeature& dim = OnlyLinear(list);
        // The dimension in the sample measures the arrow itself, so its length must equal the size
        // set on the lead.
        EXPECT_NEAR(dim.GetStartPoint().Distance(dim.GetEndPoint()), c.size, 1e-9) << c.type;
    }
}

TEST_F(SettingSampleBuilders, TextSampleWidthItemWidensAndMarksPercent) {
    TextSetting setting;
    setting.SetTextHeight(10.0);
    // Slant and italic are set beforehand so that their removal can be seen. The builder changes
    // the caller's setting, which is why the checks below read it after the call.
    setting.SetSlantAngle(20.0);
    setting.SetItalic(1);
    Feature2dList list;
    const double width = BuildTextSample(list, setting, TqGePnt2d(50.0, 50.0), 0.0,
                                         kTextSampleWidthFactor, QString(), true);
    EXPECT_DOUBLE_EQ(setting.GetWidthFactor(), 1.3);
    EXPECT_DOUBLE_EQ(setting.GetSlantAngle(), 0.0);
    EXPECT_EQ(setting.GetItalic(), 0);
    EXPECT_GT(width, 0.0);
    const LinearDimension2dFeature& dim = OnlyLinear(list);
    // The measured value is a percentage here, so the dimension's text carries the sign.
    EXPECT_EQ(dim.GetDimensionSetting().GetPreAdditionText(), QStringLiteral("%"));
    EXPECT_EQ(dim.GetDimensionSetting().GetVerticalPos(), 2);
    // The outline lies 0.12 of the height outside the block.
    const auto outlines = OfKind(list, kFeaturePolyline);
    ASSERT_EQ(outlines.size(), 1u);
    const auto* outline = static_cast<const Polyline2dFeature*>(outlines[0]);
    EXPECT_EQ(outline->GetColorNo(), 8);
    // With a text height of 10 the margin is 0.12 * 10 = 1.2. The block starts at the origin, so
    // the outline's first corner is at -1.2 both ways.
    EXPECT_NEAR(outline->GetPoint(0).X(), -1.2, 1e-9);
    EXPECT_NEAR(outline->GetPoint(0).Y(), -1.2, 1e-9);
    const auto texts = OfKind(list, kFeatureText);
    ASSERT_EQ(texts.size(), 1u);
    // The block is moved onto the origin whatever position was given.
    EXPECT_NEAR(static_cast<const Text2dFeature*>(texts[0])->GetPoint().X(), 0.0, 1e-9);
}

TEST_F(SettingSampleBuilders, TextSampleBasePointFollowsAlignment) {
    TextSetting setting;
    setting.SetTextHeight(10.0);
    // With this alignment the base point is the corner of the block opposite the origin, so the
    // text's point must lie at the full width and height.
    setting.SetAlignment(8);
    Feature2dList list;
    BuildTextSample(list, setting, TqGePnt2d(50.0, 50.0), 0.0, kTextSampleBasePoint, QString(),
                    false);
    const auto texts = OfKind(list, kFeatureText);
    ASSERT_EQ(texts.size(), 1u);
    const auto* text = static_cast<const Text2dFeature*>(texts[0]);
    double w = 0.0;
    double h = 0.0;
    // The size is measured from the text that was built, so the expected position does not depend
    // on the font in use.
    DrawingManager::GetTextSize(*text, w, h);
    // An empty text argument makes the builder use its own sample string.
    EXPECT_EQ(text->GetText(), QStringLiteral("ABC"));
    EXPECT_NEAR(text->GetPoint().X(), w, 1e-9);
    EXPECT_NEAR(text->GetPoint().Y(), h, 1e-9);
    const auto markers = OfKind(list, kFeaturePointMarker);
    ASSERT_EQ(markers.size(), 1u);
    // The marker must sit on the base point it explains, not on the origin of the block.
    EXPECT_NEAR(static_cast<const PointMarker2dFeature*>(markers[0])->GetPoint().X(), w, 1e-9);
    EXPECT_EQ(OfKind(list, kFeaturePolyline).size(), 1u);  // the block's box
}

TEST_F(SettingSampleBuilders, TextSampleWithoutItemKeepsPlacementAndTurns) {
    TextSetting setting;
    setting.SetTextHeight(5.0);
    setting.SetAlignment(4);
    setting.SetSlantAngle(15.0);
    // The builder takes the setting by reference and may change it. This copy shows that without
    // an item to explain it changes nothing.
    const TextSetting before = setting;
    Feature2dList list;
    BuildTextSample(list, setting, TqGePnt2d(7.0, 8.0), 45.0, kTextSampleNone,
                    QStringLiteral("Note"), false);
    EXPECT_TRUE(setting == before);
    // The text is the only feature: no outline, dimension or marker is added. It also keeps the
    // given position and angle and is not moved to the origin, as happens when an item is
    // explained.
    ASSERT_EQ(list.GetFeatureSize(), 1);
    const auto* text = static_cast<const Text2dFeature*>(list.GetFeature(0));
    EXPECT_EQ(text->GetText(), QStringLiteral("Note"));
    EXPECT_DOUBLE_EQ(text->GetPoint().X(), 7.0);
    EXPECT_DOUBLE_EQ(text->GetPoint().Y(), 8.0);
    EXPECT_DOUBLE_EQ(text->GetAngle(), 45.0);
    EXPECT_EQ(text->GetAlignment(), 4);
}

TEST_F(SettingSampleBuilders, TextSampleSpacingItemsMeasureHalfTheHeight) {
    for (const int item : {kTextSampleCharSpacing, kTextSampleLineSpacing}) {
        TextSetting setting;
        setting.SetTextHeight(10.0);
        Feature2dList list;
        BuildTextSample(list, setting, TqGePnt2d(0.0, 0.0), 0.0, item, QString(), false);
        // The builder writes the spacing into the setting, and the item decides which of the two
        // spacings it is. Half the height of 10 gives 5, and the dimension must measure that same
        // distance.
        const double spacing =
            item == kTextSampleCharSpacing ? setting.GetCharSpacing() : setting.GetLineSpacing();
        EXPECT_DOUBLE_EQ(spacing, 5.0) << item;
        const LinearDimension2dFeature& dim = OnlyLinear(list);
        EXPECT_NEAR(dim.GetStartPoint().Distance(dim.GetEndPoint()), 5.0, 1e-9) << item;
    }
}

TEST_F(SettingSampleBuilders, TextSampleStringsFollowTheWritingDirection) {
    struct Case {
        int layout;
        int item;
        QString expected;
    };
    // Layout 0 uses letters and layout 1 uses strings from the resources. The samples are as long
    // as the explained value needs: a single letter for the height, two lines for the line
    // spacing. In layout 1 the line spacing joins a different second string than the plain sample
    // does.
    const Case cases[] = {
        {0, kTextSampleNone, QStringLiteral("ABC")},
        {0, kTextSampleHeight, QStringLiteral("A")},
        {0, kTextSampleLineSpacing, QStringLiteral("ABC\r\nDEF")},
        {1, kTextSampleNone, LoadResString(10181) + LoadResString(10182)},
        {1, kTextSampleSlant, LoadResString(10181)},
        {1, kTextSampleLineSpacing, LoadResString(10181) + LoadResString(10183)},
    };
    for (const Case& c : cases) {
        TextSetting setting;
        setting.SetLayout(c.layout);
        Feature2dList list;
        BuildTextSample(list, setting, TqGePnt2d(0.0, 0.0), 0.0, c.item, QString(), false);
        const auto texts = OfKind(list, kFeatureText);
        // Even the sample of two lines is one text feature with a line break inside it, not one
        // feature per line.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(static_cast<const Text2dFeature*>(texts[0])->GetText(), c.expected)
            << c.layout << " " << c.item;
    }
}

}  // namespace
