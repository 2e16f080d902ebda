/*
 * Checks that lengths and angles written as text read back as nearly the same number, for each
 * format and precision tried. The formats live in settings shared by the whole program, so each
 * test starts and ends with a reset and then binds formats through a document. The round-trip
 * tests format a value, parse the text and allow an error of half the last written place. The rest
 * covers feet-and-inch input and how a document's formats reach the settings.
 */
#include "commands/framework/NumericTextConversion.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NumericText : public ::testing::Test {
protected:
    void SetUp() override { NumericTextConversion::ResetUnitSettings(); }
    void TearDown() override { NumericTextConversion::ResetUnitSettings(); }

    // Binds the program's formats to a document's.
    void Use(int lengthFormat, int lengthPrecision, int angleFormat, int anglePrecision) {
        // This document is gone once Use returns, so later conversions rely on the program's
        // settings alone.
        Draw2dDocument document;
        document.SetLengthUnitFormatType(lengthFormat);
        document.SetDistancePrecision(lengthPrecision);
        document.SetAngleUnitFormatType(angleFormat);
        document.SetAnglePrecision(anglePrecision);
        // A failed assertion here leaves only Use; the calling test runs on.
        ASSERT_TRUE(SyncUnitFormatsFromDocument(&document));
    }
};

// What a length written in the format and precision may lose.
double LengthResolution(int format, int precision, double value) {
    // Half the smallest written step: at precision 3 a fraction steps by 1/8, so 1/16 may be lost.
    // Scientific steps grow with the value: 1234.56789 at precision 2 reads back as 1230, within
    // the allowed 5. The value must be above zero for its logarithm, hence the absolute value
    // passed in.
    switch (format) {
        case kLengthUnitFeetInchFraction:
        case kLengthUnitFraction:
            return 0.5 / std::pow(2.0, precision);
        case kLengthUnitScientific:
            return 0.5 * std::pow(10.0, -precision) * std::pow(10.0, std::floor(std::log10(value)));
        default:
            return 0.5 * std::pow(10.0, -precision);
    }
}

}  // namespace

TEST_F(NumericText, LengthsComeBackWithinTheirPrecisionInEveryFormat) {
    for (int format = kLengthUnitDecimal; format <= kLengthUnitFraction; ++format) {
        for (int precision = 0; precision <= 8; ++precision) {
            Use(format, precision, kAngleUnitDegree, 0);
            for (const double value : {0.375, 12.5, 17.0625, 1234.56789, -40.25}) {
                QString text;
                ASSERT_TRUE(FormatDoubleText(value, text)) << format << " " << precision;
                double back = 0.0;
                ASSERT_TRUE(ParseDoubleText(text, back))
                    << text << " format " << format << " precision " << precision;
                // The small factor absorbs floating-point noise where a value lies exactly
                // halfway, as 12.5 does at precision 0.
                EXPECT_LE(std::abs(back - value),
                          LengthResolution(format, precision, std::abs(value)) * (1 + 1e-9))
                    << text << " format " << format << " precision " << precision;
                // Writing the value read back must give the same text, so repeated edits do not
                // drift.
                QString again;
                FormatDoubleText(back, again);
                EXPECT_EQ(again, text) << "format " << format << " precision " << precision;
            }
        }
    }
}

TEST_F(NumericText, FeetAndInchesAreReadOnlyInTheFeetInchFormats) {
    double value = 0.0;
    for (const int format : {kLengthUnitFeetInchFraction, kLengthUnitFeetInchDecimal}) {
        Use(format, 2, kAngleUnitDegree, 0);
        // One foot is 12 units, so this reads as 12 + 6.
        ASSERT_TRUE(ParseDoubleText(QStringLiteral("1'-6\""), value)) << format;
        EXPECT_DOUBLE_EQ(value, 18.0);
        int whole = 0;
        ASSERT_TRUE(ParseIntegerText(QStringLiteral("2'"), whole));
        EXPECT_EQ(whole, 24);
    }
    Use(kLengthUnitScientific, 2, kAngleUnitDegree, 0);
    EXPECT_FALSE(ParseDoubleText(QStringLiteral("1'-6\""), value));
}

TEST_F(NumericText, AnglesComeBackWithinTheirPrecisionInEveryFormat) {
    // Format units per degree, indexed by the format's value, so the order must match the
    // constants. Dividing by it turns an error into degrees: radians at precision 2 may lose 0.005
    // / 0.01745, about 0.29 degrees.
    const double units[] = {1.0, 1.0, 3.141592653589793 / 180.0, 400.0 / 360.0};
    for (int format = kAngleUnitDegree; format <= kAngleUnitGrad; ++format) {
        const int highest = format == kAngleUnitDegreeMinuteSecond ? 6 : 8;
        for (int precision = 0; precision <= highest; ++precision) {
            Use(kLengthUnitDecimal, 2, format, precision);
            // In d-m-s 30.2575 is 30 degrees 15 minutes 27 seconds; precision 1 may drop the 27
            // seconds, 0.0075 degrees, within 0.5 / 60.
            for (const double degrees : {0.5, 30.2575, 271.123456789, -45.0}) {
                QString text;
                ASSERT_TRUE(FormatAngleText(degrees, text));
                double back = 0.0;
                ASSERT_TRUE(NumericCharConverter::StringToAngle(text, back)) << text;
                // d-m-s: 0 whole degrees, 1 minutes, 2 seconds, then decimals.
                const double resolution =
                    format == kAngleUnitDegreeMinuteSecond
                        ? (precision == 0   ? 0.5
                           : precision == 1 ? 0.5 / 60
                                            : 0.5 / 3600 * std::pow(10.0, -(precision - 2)))
                        : 0.5 * std::pow(10.0, -precision) / units[format];
                EXPECT_LE(std::abs(back - degrees), resolution * (1 + 1e-9))
                    << text << " format " << format << " precision " << precision;
            }
        }
    }
}

TEST_F(NumericText, TheDocumentsFormatsAreTakenOnlyWithinTheirRanges) {
    QString text;
    FormatDoubleText(3.14159, text);
    EXPECT_EQ(text, QStringLiteral("3.14")) << "before any document: decimal, 2 digits";
    FormatAngleText(30.4, text);
    EXPECT_EQ(text, QStringLiteral("30"));

    // The document keeps its own values consistent (it refuses 7 digits of
    // d-m-s), so what it holds is taken whole.
    Draw2dDocument document;
    document.SetAnglePrecision(7);
    document.SetDistancePrecision(4);
    EXPECT_TRUE(SyncUnitFormatsFromDocument(&document));
    // Held by reference, so the check after the null call sees the live settings.
    const NumericTextConversion::UnitSettings& settings = NumericTextConversion::GetUnitSettings();
    EXPECT_EQ(settings.anglePrecision, 7);
    EXPECT_EQ(settings.distancePrecision, 4);
    EXPECT_FALSE(SyncUnitFormatsFromDocument(nullptr));
    EXPECT_EQ(settings.distancePrecision, 4) << "no document changes nothing";

    // An explicit format with the program's precision.
    FormatDoubleText(2.5, text, kLengthUnitDecimal, -1, 1);
    // The -1 takes the precision 4 synced above.
    EXPECT_EQ(text, QStringLiteral("2.5000"));
}
