#include "app/DrawEnvironment.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawEnvironment, HoldsTheStandardTablesOnceInitialised) {
    DrawEnvironment environment;
    EXPECT_EQ(environment.GetColorTable(), nullptr);
    EXPECT_EQ(environment.GetLineTypeTable(), nullptr);
    EXPECT_EQ(environment.GetLineWidthTable(), nullptr);

    ColorFeatureTable colors;
    colors.InitializeColors();
    LineTypeFeatureTable lineTypes;
    lineTypes.InitializeLineTypes();
    LineWidthFeatureTable lineWidths;
    lineWidths.InitializeLineWidths();
    for (int round = 0; round < 2; ++round) {
        environment.InitTables();
        ASSERT_NE(environment.GetColorTable(), nullptr);
        ASSERT_NE(environment.GetLineTypeTable(), nullptr);
        ASSERT_NE(environment.GetLineWidthTable(), nullptr);
        EXPECT_EQ(environment.GetColorTable()->GetColorSize(), 256);
        EXPECT_EQ(*environment.GetColorTable(), colors);
        EXPECT_EQ(*environment.GetLineTypeTable(), lineTypes);
        EXPECT_EQ(*environment.GetLineWidthTable(), lineWidths);
    }
}

}  // namespace
