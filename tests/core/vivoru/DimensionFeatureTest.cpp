#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/FeatureFactory.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/ParallelDimension2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tools/DimensionText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ValueCase {
    double value;
    double scale;
    int format;
    int precision;
    int zero;
    int separate;
    double round;
    int keepSign;
    const char* expected;
};

TEST(DimensionTextTest, FormatsValuesByTheSetting) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ValueCase cases[] = {
        {12.5, 1, 0, 2, 0, 0, 0, 0, "12.5"},
        {12.5, 1, 0, 2, 1, 0, 0, 0, "12.50"},
        {12.5, 1, 0, 0, 0, 0, 0, 0, "13"},
        {1.0 / 3.0, 1, 0, 8, 1, 0, 0, 0, "0.33333333"},
        {1234567.891, 1, 0, 2, 0, 1, 0, 0, "1,234,567.89"},
        {1234567.891, 1, 0, 2, 0, 2, 0, 0, "1 234 567.89"},
        {999.0, 1, 0, 0, 0, 1, 0, 0, "999"},
        {12.3, 1, 0, 2, 0, 0, 0.5, 0, "12.5"},
        {12.3, 1, 0, 2, 0, 0, 5.0, 0, "10"},
        {12.5, 2, 0, 2, 0, 0, 0, 0, "25"},
        {-3.2, 1, 0, 2, 0, 0, 0, 1, "-3.2"},
        {-3.2, 1, 0, 2, 0, 0, 0, 0, "3.2"},
        {-0.004, 1, 0, 2, 0, 0, 0, 1, "0"},
        {12.5, 1, 4, 1, 0, 0, 0, 0, "12 1/2"},
        {nan, 1, 0, 2, 0, 0, 0, 0, ""},
        {1.0, nan, 0, 2, 0, 0, 0, 0, ""},
        {1.0, 1, 5, 2, 0, 0, 0, 0, ""},
        {1.0, 1, 0, 9, 0, 0, 0, 0, ""},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(DimensionText::ConvertDimValueToText(c.value, c.scale, c.format,
                                                       static_cast<std::int16_t>(c.precision),
                                                       c.zero, c.separate, c.round, c.keepSign),
                  QString::fromUtf8(c.expected))
            << c.value << " format " << c.format << " precision " << c.precision;
    }
}

std::unique_ptr<LinearDimension2dFeature> MakeLinear(TqGePnt2d p1, TqGePnt2d p2, double length,
                                                     double q, double s) {
    auto dim = std::make_unique<LinearDimension2dFeature>();
    EXPECT_EQ(dim->SetGeometry(p1, p2, length, q, s), 1);
    return dim;
}

TEST(LinearDimensionTest, FeetAndValueFollowTheDefinition) {
    struct Case {
        TqGePnt2d p1, p2;
        double length, q, s;
        TqGePnt2d h, g;
        double value;
    } cases[] = {
        // Horizontal at y 20 and vertical at x 20 over (0,0)-(10,5).
        {{0, 0}, {10, 5}, 20, 90, 0, {0, 20}, {10, 20}, 10},
        {{0, 0}, {10, 5}, 20, 0, 90, {20, 0}, {20, 5}, 5},
        // Leftwards: the dimension angle turns with it.
        {{10, 0}, {0, 5}, 20, 90, 180, {10, 20}, {0, 20}, 10},
        // Below the points: the projection angle points down.
        {{0, 0}, {10, 5}, 3, 270, 0, {0, -3}, {10, -3}, 10},
        // Along the points (parallel), 3-4-5.
        {{0, 0}, {3, 4}, 2, 143.13010235415598, 53.13010235415598,
         {-1.6, 1.2}, {1.4, 5.2}, 5},
        // Oblique projection: feet still on the dimension line.
        {{0, 0}, {10, 0}, 5, 45, 0, {3.5355339059327378, 3.5355339059327378},
         {13.535533905932738, 3.5355339059327378}, 10},
        // No projection length: the first foot is the point itself.
        {{0, 0}, {10, 5}, 0, 90, 0, {0, 0}, {10, 0}, 10},
    };
    for (const Case& c : cases) {
        auto dim = MakeLinear(c.p1, c.p2, c.length, c.q, c.s);
        EXPECT_TRUE(dim->GetFirstFoot().IsEqual(c.h, 1e-9)) << c.value;
        EXPECT_TRUE(dim->GetSecondFoot().IsEqual(c.g, 1e-9)) << c.value;
        EXPECT_NEAR(dim->GetMeasuredValue(), c.value, 1e-9);
        EXPECT_TRUE(dim->GetLayout().foot1.IsEqual(c.h, 1e-9));
        EXPECT_TRUE(dim->GetLayout().foot2.IsEqual(c.g, 1e-9));
    }
}

TEST(LinearDimensionTest, SettersRefuseDegenerateDefinitions) {
    auto dim = MakeLinear({0, 0}, {10, 5}, 20, 90, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(dim->SetPoint({1, 1}, {1, 1 + 1e-8}), 0);
    EXPECT_EQ(dim->SetPoint({nan, 0}, {1, 1}), 0);
    EXPECT_EQ(dim->SetDimensionAngle(90), 0);
    EXPECT_EQ(dim->SetDimensionAngle(270), 0);
    EXPECT_EQ(dim->SetProjectionAngle(180), 0);
    EXPECT_EQ(dim->SetProjectionLength(-1), 0);
    EXPECT_EQ(dim->SetProjectionLength(1e15), 0);
    // Points on one projection line measure nothing.
    EXPECT_EQ(dim->SetPoint({0, 0}, {0, 5}), 1);
    EXPECT_FALSE(dim->IsValidDimension());
    EXPECT_TRUE(dim->GetLayout().lines.empty());
    EXPECT_EQ(dim->SetPoint({0, 0}, {10, 5}), 1);
    EXPECT_TRUE(dim->IsValidDimension());
    EXPECT_DOUBLE_EQ(dim->GetProjectionLength(), 20);
    EXPECT_EQ(dim->SetValueTextPosFreeMode(3), 0);
    EXPECT_EQ(dim->SetValueTextPoint({nan, 0}), 0);
}

TEST(LinearDimensionTest, ManualModeShowsTheTypedTextAndStartsFromTheMeasure) {
    auto dim = MakeLinear({0, 0}, {12.345, 0}, 10, 90, 0);
    EXPECT_EQ(dim->GetValueText(), QStringLiteral("12.35"));
    EXPECT_EQ(dim->SetValueTextManualMode(1), 1);
    EXPECT_EQ(dim->GetValueText(), QStringLiteral("12.35"));
    EXPECT_EQ(dim->GetTypedValueText(), QStringLiteral("12.35"));
    dim->SetValueText(QStringLiteral("123.456"));
    EXPECT_EQ(dim->GetValueText(), QStringLiteral("123.456"));
    // Back to the measure; the typed text stays for the next switch.
    dim->SetValueTextManualMode(0);
    EXPECT_EQ(dim->GetValueText(), QStringLiteral("12.35"));
    dim->SetValueTextManualMode(5);
    EXPECT_EQ(dim->GetValueTextManualMode(), 1);
    EXPECT_EQ(dim->GetValueText(), QStringLiteral("123.456"));
    dim->SetValueText(QString());
    EXPECT_EQ(dim->GetValueText(), QString());
}

}  // namespace
