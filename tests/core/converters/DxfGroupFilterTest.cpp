#include "core/converters/dxf/DxfGroupFilter.h"

#include "DxfTestFiles.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What dxflib itself makes of the entities when it reads their numbers.
struct DxflibEntities : DL_CreationAdapter {
    std::vector<DL_TextData> texts;
    std::vector<DL_MTextData> mtexts;
    std::vector<DL_InsertData> inserts;
    // Each dimension's numbers by their codes, as far as its kind reads them.
    std::vector<std::map<int, double>> dimensions;

    void addText(const DL_TextData& data) override { texts.push_back(data); }
    void addMText(const DL_MTextData& data) override { mtexts.push_back(data); }
    void addInsert(const DL_InsertData& data) override { inserts.push_back(data); }
    void addDimLinear(const DL_DimensionData& data, const DL_DimLinearData& edata) override {
        std::map<int, double> numbers = Common(data);
        numbers.insert({{13, edata.dpx1},
                        {23, edata.dpy1},
                        {14, edata.dpx2},
                        {24, edata.dpy2},
                        {50, edata.angle},
                        {52, edata.oblique}});
        dimensions.push_back(numbers);
    }
    void addDimRadial(const DL_DimensionData& data, const DL_DimRadialData& edata) override {
        std::map<int, double> numbers = Common(data);
        numbers.insert({{15, edata.dpx}, {25, edata.dpy}, {40, edata.leader}});
        dimensions.push_back(numbers);
    }
    void addDimAngular(const DL_DimensionData& data, const DL_DimAngular2LData& edata) override {
        std::map<int, double> numbers = Common(data);
        numbers.insert({{13, edata.dpx1},
                        {23, edata.dpy1},
                        {14, edata.dpx2},
                        {24, edata.dpy2},
                        {15, edata.dpx3},
                        {25, edata.dpy3},
                        {16, edata.dpx4},
                        {26, edata.dpy4}});
        dimensions.push_back(numbers);
    }

    static std::map<int, double> Common(const DL_DimensionData& data) {
        return {{10, data.dpx}, {20, data.dpy}, {11, data.mpx}, {21, data.mpy}, {53, data.angle}};
    }
};

DxflibEntities ReadByDxflib(const QByteArray& file) {
    DxflibEntities entities;
    std::istringstream stream(file.toStdString());
    DL_Dxf().in(stream, &entities);
    return entities;
}

// Both not a number, or the same number to the last bit.
void ExpectSame(double kept, double parsed) {
    if (std::isnan(parsed)) {
        EXPECT_TRUE(std::isnan(kept));
    } else {
        EXPECT_EQ(kept, parsed);
    }
}

// Texts, multi-line texts, inserts and dimensions reach the reader without their numbers in
// the stream: the values kept beside it must be exactly what dxflib parses
// from the file, defaults for missing numbers and odd spellings included.
TEST(DxfGroupFilterTest, NumbersKeptBesideTheStreamAreTheOnesDxflibParses) {
    const QByteArray entities =
        // Every number given, a comma for the point, an alignment point.
        "0 TEXT|8 T|10 1,5|20 -2|40 3.5|41 0.8|50 30|1 A|72 1|11 4|21 5"
        // A plus sign, an exponent; height, width, angle and alignment missing.
        "|0 TEXT|10 +2|20 1.5E+02|1 B"
        // A number given twice (the last counts), blanks about a value.
        "|0 TEXT|10 1|20 2|10 7|20 8|40  4.25 |1 C"
        // A direction, a spacing; then an angle alone, then nothing of either.
        "|0 MTEXT|10 3|20 4|11 0,6|21 0.8|40 1.25|44 1.5|71 5|1 M"
        "|0 MTEXT|10 -1|20 -2|50 30|1 N"
        "|0 MTEXT|10 1e1|20 2|1 O"
        "|0 INSERT|5 2F|2 B|10 1|20 2|41 2|42 -1|50 90|70 2|71 3|44 5|45 6"
        // Leading points, the scales missing.
        "|0 INSERT|2 B|10 ,5|20 -.25"
        "|0 DIMENSION|2 *D1|3 STANDARD|10 8|20 4|11 4|21 5|70 32|1 |13 0|23 0|14 8|24 0"
        "|50 15|52 3|53 10"
        "|0 DIMENSION|10 0|20 0|11 1|21 1|70 36|15 3|25 4|40 0,5"
        "|0 DIMENSION|10 1|20 0|11 2|21 2|70 34|13 0|23 0|14 1|24 1|15 2|25 0|16 3|26 3"
        "|0 DIMENSION|10 1|20 1|11 2|21 2|70 0|13 1|13 2|23 3|14 4|24 5";
    const QByteArray file = dxftest::DxfFile(entities);
    const DxflibEntities parsed = ReadByDxflib(file);
    ASSERT_EQ(parsed.texts.size(), 3u);
    ASSERT_EQ(parsed.mtexts.size(), 3u);
    ASSERT_EQ(parsed.inserts.size(), 2u);
    ASSERT_EQ(parsed.dimensions.size(), 4u);

    DxfGroupFilter filter;
    ASSERT_EQ(filter.Run(file, [](qsizetype) { return true; }), DxfGroupFilter::kOk);

    const std::vector<DxfGroupFilter::TextValues>& texts = filter.GetTextValues();
    ASSERT_EQ(texts.size(), parsed.texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "text " << i);
        const DL_TextData& want = parsed.texts[i];
        ExpectSame(texts[i].x, want.ipx);
        ExpectSame(texts[i].y, want.ipy);
        ExpectSame(texts[i].alignX, want.apx);
        ExpectSame(texts[i].alignY, want.apy);
        ExpectSame(texts[i].height, want.height);
        ExpectSame(texts[i].widthFactor, want.xScaleFactor);
        ExpectSame(texts[i].degrees * 2 * M_PI / 360.0, want.angle);
        EXPECT_EQ(texts[i].attribute, 0u);
    }

    // dxflib takes an angle as it stands; the filter makes it the direction
    // dxflib reads the same way in every version.
    const std::vector<DxfGroupFilter::MTextValues>& mtexts = filter.GetMTextValues();
    ASSERT_EQ(mtexts.size(), parsed.mtexts.size());
    for (std::size_t i = 0; i < mtexts.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "mtext " << i);
        const DL_MTextData& want = parsed.mtexts[i];
        ExpectSame(mtexts[i].x, want.ipx);
        ExpectSame(mtexts[i].y, want.ipy);
        ExpectSame(mtexts[i].height, want.height);
        ExpectSame(mtexts[i].lineSpacing, want.lineSpacingFactor);
        if (i != 1) {
            ExpectSame(mtexts[i].directionX, want.dirx);
            ExpectSame(mtexts[i].directionY, want.diry);
        }
    }
    EXPECT_NEAR(mtexts[1].directionX, std::sqrt(3.0) / 2.0, 1e-15);
    EXPECT_NEAR(mtexts[1].directionY, 0.5, 1e-15);

    const std::vector<DxfGroupFilter::InsertValues>& inserts = filter.GetInsertValues();
    ASSERT_EQ(inserts.size(), parsed.inserts.size());
    for (std::size_t i = 0; i < inserts.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "insert " << i);
        const DL_InsertData& want = parsed.inserts[i];
        ExpectSame(inserts[i].x, want.ipx);
        ExpectSame(inserts[i].y, want.ipy);
        ExpectSame(inserts[i].scaleX, want.sx);
        ExpectSame(inserts[i].scaleY, want.sy);
        ExpectSame(inserts[i].degrees, want.angle);
        ExpectSame(inserts[i].columnSpacing, want.colSp);
        ExpectSame(inserts[i].rowSpacing, want.rowSp);
    }
    // The insert's own handle stays with it for the GROUPs that name it.
    EXPECT_EQ(inserts[0].handle, 0x2F);
    EXPECT_EQ(inserts[1].handle, 0);

    const std::vector<DxfGroupFilter::DimensionValues>& dimensions = filter.GetDimensionValues();
    ASSERT_EQ(dimensions.size(), parsed.dimensions.size());
    for (std::size_t i = 0; i < dimensions.size(); ++i) {
        for (const auto& [code, number] : parsed.dimensions[i]) {
            SCOPED_TRACE(testing::Message() << "dimension " << i << ", code " << code);
            ExpectSame(dimensions[i].At(code), number);
        }
    }
}

// Group codes as other writers spell them: blanks, a plus sign and leading
// zeros are the same code; anything else is no code, and costs only its
// entity.
TEST(DxfGroupFilterTest, GroupCodesReadAsTheyAreSpelled) {
    const auto filtered = [](const QByteArray& code) {
        const QByteArray file = dxftest::DxfFile(
                                    "0 LINE|8 A|10 1|20 2|11 3|21 4|0 CIRCLE|8 A|"
                                    "@@@ 5|20 6|40 7|0 LINE|8 A|10 0|20 0|11 1|21 1")
                                    .replace("@@@", code);
        DxfGroupFilter filter;
        const DxfGroupFilter::Result result = filter.Run(file, [](qsizetype) { return true; });
        return std::make_tuple(
            result, filter.GetRefusedEntityCount(), filter.GetOutput(),
            filter.GetCircleValues().empty() ? -1.0 : filter.GetCircleValues()[0].cx);
    };
    const auto plain = filtered("10");
    ASSERT_EQ(std::get<0>(plain), DxfGroupFilter::kOk);
    ASSERT_EQ(std::get<1>(plain), 0);
    EXPECT_EQ(std::get<3>(plain), 5.0);
    for (const char* same :
         {" 10", "  10  ", "\t10\r", "+10", "+0010", "010", "00000000000000000010"}) {
        SCOPED_TRACE(same);
        EXPECT_EQ(filtered(same), plain);
    }
    // Read as codes, but not the circle's x: it takes its default.
    for (const char* other : {"-5", "-1", "1071"}) {
        SCOPED_TRACE(other);
        const auto read = filtered(other);
        EXPECT_EQ(std::get<0>(read), DxfGroupFilter::kOk);
        EXPECT_EQ(std::get<1>(read), 0);
        EXPECT_NE(std::get<3>(read), 5.0);
    }
    // No code: the circle is lost, the lines around it are not.
    for (const char* none : {"1 0", "+-10", "--10", "-", "+", "10.0", "1e1", "0x10", "1072", "-6",
                             "99999999999999999999", "000000000000000000010", "10a"}) {
        SCOPED_TRACE(none);
        const auto read = filtered(none);
        EXPECT_EQ(std::get<0>(read), DxfGroupFilter::kOk);
        EXPECT_EQ(std::get<1>(read), 1);
        EXPECT_EQ(std::get<3>(read), -1.0);
        EXPECT_EQ(filtered(none), read);
    }
}

}  // namespace
