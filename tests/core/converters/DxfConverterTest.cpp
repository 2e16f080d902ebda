/*
 * Checks that the converter refuses DWG files and a missing document with fixed result codes, and
 * that default line width numbers and widths convert into each other.
 */
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <gtest/gtest.h>

#include <memory>

TEST(DxfConverterTest, DwgIsRefusedAsNotReadableBothWays) {
    std::unique_ptr<AcadConvert> converter(RuRuvaRari_CreateAcadConvert());
    ASSERT_NE(converter, nullptr);
    Draw2dDocument document;
    ACadConvSetting setting;
    EXPECT_EQ(converter->ReadFile(QStringLiteral("/nonexistent/plan.DWG"), &document, &setting),
              AcadConvert::kNotReadable);
    EXPECT_EQ(converter->WriteFile(QStringLiteral("/tmp/plan.dwg"), &document, &setting),
              AcadConvert::kNotReadable);
    // With IsDxf at 0 even a path ending in .dxf is refused for writing, so the setting counts
    // besides the suffix.
    setting.IsDxf = 0;
    EXPECT_EQ(converter->WriteFile(QStringLiteral("/tmp/plan.dxf"), &document, &setting),
              AcadConvert::kNotReadable);
    EXPECT_EQ(converter->ReadFile(QStringLiteral("/tmp/plan.dxf"), nullptr, &setting),
              AcadConvert::kNoDocument);
}

TEST(DxfConverterTest, DefaultLineWidthNumbersMapBothWays) {
    // Numbers start at 1. The way back works because the nearest width is chosen and a width is
    // nearest to itself; two equal widths in the table would break it.
    for (int number = 1; number <= static_cast<int>(ACadConvSetting::kDefaultLineWidths.size());
         ++number) {
        EXPECT_EQ(ACadConvSetting::ConvertDefaultLineWidthNo(
                      ACadConvSetting::ConvertDefaultLineWidth(number)),
                  number);
    }
    EXPECT_EQ(ACadConvSetting::ConvertDefaultLineWidthNo(0.25), 3);
    EXPECT_EQ(ACadConvSetting::ConvertDefaultLineWidthNo(0.26), 3) << "nearest";
    EXPECT_DOUBLE_EQ(ACadConvSetting::ConvertDefaultLineWidth(0), 0.13);
    EXPECT_DOUBLE_EQ(ACadConvSetting::ConvertDefaultLineWidth(99), 2.0);
}
