/*
 * Checks the conversion of numbers to text and back for lengths, angles, points and scales, and at
 * the end the table of letter constants that typed expressions may use. Length and Angle wrap the
 * two writers and are used both for fixed expected texts and for round trips, where the written
 * text goes straight into the matching reader. Most tests loop over a table of cases and stream
 * the case into the failure message. Results are preset to a marker such as -1, -99 or "kept", so
 * that a refused call which still writes is noticed. The only state shared between tests is the
 * string loader of TqLanguage, which LanguageGuard resets.
 */
#include "core/vivoru/settings/InputConstValue.h"
#include "core/vivoru/tools/NumericCharConverter.h"
#include "core/vivoru/tools/TqLanguage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The user's default constants.
InputConstValue DefaultConstants() {
    InputConstValue constants;
    constants.Add(QLatin1Char('c'), 10.0);
    constants.Add(QLatin1Char('i'), 25.4);
    constants.Add(QLatin1Char('k'), 1000.0);
    // With m in the table, "10mm" has a competing reading as 10 times 1000 times 1000; the tests
    // expect 10.
    constants.Add(QLatin1Char('m'), 1000.0);
    return constants;
}

// Writes one length and returns the text. It uses EXPECT_TRUE because the ASSERT macros of gtest
// return without a value and so cannot be used in a function that returns one. After a failed
// write the marker "unset" normally comes back and makes the caller's comparison fail too.
QString Length(double value, int format, int precision, bool zeroFlag) {
    QString text = QStringLiteral("unset");
    EXPECT_TRUE(NumericCharConverter::DoubleToString(value, text, format, precision, zeroFlag))
        << value << " format " << format << " precision " << precision;
    return text;
}

// Works like Length, for angles. The suffix comes last here so that it can have a default, while
// AngleToString takes it before the zero flag; keep the two orders apart when changing a call.
QString Angle(double degrees, int format, int precision, bool zeroFlag,
              const QString& suffix = QString()) {
    QString text = QStringLiteral("unset");
    EXPECT_TRUE(
        NumericCharConverter::AngleToString(degrees, text, format, precision, suffix, zeroFlag))
        << degrees << " format " << format << " precision " << precision;
    return text;
}

// Restores the built-in texts after a test that installs a loader.
struct LanguageGuard {
    // The reset sits in a destructor so that it also runs when a failed ASSERT leaves the test
    // early; otherwise later tests in the same process would see the installed loader.
    ~LanguageGuard() { TqLanguage::SetStringLoader(nullptr); }
};

}  // namespace

TEST(NumericCharConverterTest, LengthFormatsWriteTheirForms) {
    struct Case {
        double value;
        int format;
        int precision;
        bool zeroFlag;
        const char* text;
    };
    // Precision counts decimal digits in the decimal and scientific forms, but powers of two in
    // the fraction forms: 2 means quarters and 8 means 256ths. So 63.25 is 5 feet (60) plus 3 1/4,
    // and at precision 8 its 64/256 is reduced to 1/4. Rounding comes before the split into feet
    // and inches: 143.999 at precision 8 rounds to 144 inches and must give 12'-0", not 11'-12".
    // Without the zero flag, trailing zeros and empty feet or inch parts are dropped.
    const Case cases[] = {
        {12.5, kLengthUnitDecimal, 2, true, "12.50"},
        {12.5, kLengthUnitDecimal, 2, false, "12.5"},
        {10.0, kLengthUnitDecimal, 8, false, "10"},
        {25.4, kLengthUnitDecimal, 8, true, "25.40000000"},
        {1234.5678, kLengthUnitDecimal, 3, true, "1234.568"},
        {0.4, kLengthUnitDecimal, 0, true, "0"},
        {-0.001, kLengthUnitDecimal, 2, true, "0.00"},  // no "-0.00"
        {-2.5, kLengthUnitDecimal, 1, true, "-2.5"},
        {63.25, kLengthUnitFeetInchFraction, 2, true, "5'-3 1/4\""},
        {63.25, kLengthUnitFeetInchFraction, 8, true, "5'-3 1/4\""},  // reduced
        {63.25, kLengthUnitFeetInchFraction, 2, false, "5'-3 1/4\""},
        {-63.5, kLengthUnitFeetInchFraction, 1, true, "-5'-3 1/2\""},
        {60.0, kLengthUnitFeetInchFraction, 4, true, "5'-0\""},
        {60.0, kLengthUnitFeetInchFraction, 4, false, "5'"},
        {0.25, kLengthUnitFeetInchFraction, 2, true, "0'-0 1/4\""},
        {0.25, kLengthUnitFeetInchFraction, 2, false, "1/4\""},
        {60.25, kLengthUnitFeetInchFraction, 2, false, "5'-0 1/4\""},
        {3.0, kLengthUnitFeetInchFraction, 3, false, "3\""},
        {0.0, kLengthUnitFeetInchFraction, 3, false, "0\""},
        {11.99, kLengthUnitFeetInchFraction, 0, true, "1'-0\""},  // inches carry into a foot
        {143.999, kLengthUnitFeetInchFraction, 8, true, "12'-0\""},
        {63.25, kLengthUnitFeetInchDecimal, 2, true, "5'-3.25\""},
        {60.5, kLengthUnitFeetInchDecimal, 2, false, "5'-0.5\""},
        {143.999, kLengthUnitFeetInchDecimal, 2, true, "12'-0.00\""},
        {2.0, kLengthUnitFeetInchDecimal, 0, true, "0'-2\""},
        {-3.5, kLengthUnitFeetInchDecimal, 3, false, "-3.5\""},
        {123.456, kLengthUnitScientific, 2, true, "1.23E+02"},
        {0.00123, kLengthUnitScientific, 1, true, "1.2E-03"},
        {100.0, kLengthUnitScientific, 2, false, "1E+02"},
        {0.0, kLengthUnitScientific, 2, true, "0.00E+00"},
        {-5e-7, kLengthUnitScientific, 0, true, "-5E-07"},
        {3.25, kLengthUnitFraction, 2, true, "3 1/4"},
        {0.25, kLengthUnitFraction, 2, true, "0 1/4"},
        {0.25, kLengthUnitFraction, 2, false, "1/4"},
        {2.999, kLengthUnitFraction, 3, true, "3"},
        {-3.125, kLengthUnitFraction, 3, false, "-3 1/8"},
        {-0.01, kLengthUnitFraction, 2, true, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Length(c.value, c.format, c.precision, c.zeroFlag), QString::fromUtf8(c.text))
            << c.value << " format " << c.format << " precision " << c.precision;
    }
}

TEST(NumericCharConverterTest, FormattingRefusesBadArgumentsAndLeavesTheText) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int format;
        int precision;
    };
    // The bad values lie just outside the accepted ranges: formats run from 0 to 4 and precisions
    // from 0 to 8. The last three rows have a valid format and precision, so there only the value
    // can cause the refusal.
    for (const Case& c : {Case{1, -1, 2}, Case{1, 5, 2}, Case{1, 0, -1}, Case{1, 0, 9},
                          Case{inf, 0, 2}, Case{-inf, 1, 2}, Case{nan, 3, 2}}) {
        QString text = QStringLiteral("kept");
        EXPECT_FALSE(NumericCharConverter::DoubleToString(c.value, text, c.format, c.precision, 1));
        // The x coordinate is a plain 0, so in the rows with infinity or NaN only y is bad. A
        // writer that stored x before looking at y would change the text and fail the check below.
        EXPECT_FALSE(NumericCharConverter::PointToString(TqGePnt2d(0, c.value), text, c.format,
                                                         c.precision, 1));
        EXPECT_EQ(text, QStringLiteral("kept"));
    }
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(NumericCharConverter::AngleToString(1, text, 1, 7, QString(), 1));  // d-m-s: 0..6
    // Format 4 is valid for lengths but one past the last angle format, which is 3.
    EXPECT_FALSE(NumericCharConverter::AngleToString(1, text, 4, 2, QString(), 1));
    EXPECT_FALSE(NumericCharConverter::AngleToString(nan, text, 0, 2, QString(), 1));
    EXPECT_EQ(text, QStringLiteral("kept"));
}

// Every length format at several precisions reads back what it wrote, within
// half a step of the precision. Feet-inch texts are read with the feet-inch
// flag, as the program passes it exactly for those two formats.
TEST(NumericCharConverterTest, EveryLengthFormatRoundTripsWithinItsPrecision) {
    // 11.999 and 12.0 sit on either side of a whole foot, where rounding has to carry. The
    // negative values check that the sign covers feet, inches and fraction together.
    const double values[] = {0.0, 0.3, -7.77, 11.999, 12.0, 123.456789, -1000000.1, 98765.4321};
    for (int format = 0; format <= 4; ++format) {
        for (const int precision : {0, 1, 2, 5, 8}) {
            for (const bool zeroFlag : {true, false}) {
                for (const double value : values) {
                    const QString text = Length(value, format, precision, zeroFlag);
                    double back = 0.0;
                    ASSERT_TRUE(NumericCharConverter::StringToDouble(text, back, nullptr,
                                                                     format == 1 || format == 2))
                        << text.toStdString();
                    // One unit of the last written place. Formats 1 and 4 write binary fractions,
                    // so precision 2 gives 0.25; the others write decimals, so it gives 0.01.
                    double step = format == 1 || format == 4 ? std::ldexp(1.0, -precision)
                                                             : std::pow(10.0, -precision);
                    if (format == kLengthUnitScientific) {
                        // Scientific digits count from the leading digit, so the error grows with
                        // the value. At precision 1, 98765.4321 is written as 9.9E+04, about 235
                        // off, and the allowed half step is 0.05 times the value, about 4938. The
                        // lower bound of 1 keeps the step from shrinking to nothing for 0.0.
                        step *= std::fmax(1.0, std::fabs(value));
                    }
                    // Correct rounding is off by at most half a step. The second term, relative to
                    // the value, leaves room for floating-point error in writing and reading,
                    // which matters at precision 8, where half a decimal step is only 5e-9.
                    EXPECT_NEAR(back, value, 0.5 * step + 1e-9 * std::fabs(value))
                        << text.toStdString();
                }
            }
        }
    }
    // Huge values are written in full and read back.
    for (int format = 0; format <= 4; ++format) {
        // Whole feet in 1e300 are far beyond any integer type, so the feet-inch and fraction forms
        // would break here if they were split through integers.
        const QString text = Length(1e300, format, 2, true);
        double back = 0.0;
        // The feet-inch flag is on for all five formats here; that does no harm to the unmarked
        // ones, since a number without a mark counts as inches.
        ASSERT_TRUE(NumericCharConverter::StringToDouble(text, back, nullptr, true)) << format;
        // The tolerance is a relative error of 1e-14, a few dozen times the spacing of doubles at
        // this size.
        EXPECT_NEAR(back, 1e300, 1e286) << format;
    }
}

TEST(NumericCharConverterTest, NumbersAreExpressionsWithConstants) {
    const InputConstValue constants = DefaultConstants();
    struct Case {
        const char* text;
        double value;
    };
    // The cases fix the grammar. Products bind tighter than sums, and division runs from the left,
    // so "8/2/2" is 2 and not 8. A mixed number is one operand, so "2*3 1/2" is 2 times 3.5, or 7,
    // and not 6.5. A constant directly after a number or a closing bracket multiplies it: "(2+3)i"
    // is 5 times 25.4, or 127, and "2*k-c" is 2000 less 10.
    const Case cases[] = {
        {"12.5", 12.5},
        {"  7 ", 7.0},
        {".5", 0.5},
        {"+3", 3.0},
        {"1.5E+03", 1500.0},
        {"2e-2", 0.02},
        {"2+3*4", 14.0},
        {"(2 + 3) * 4", 20.0},
        {"10/4", 2.5},
        {"-(1.5)", -1.5},
        {"2--3", 5.0},
        {"8/2/2", 2.0},
        {"3 1/4", 3.25},    // a mixed number, as the fraction format writes it
        {"-3 1/4", -3.25},  // the sign covers the whole number
        {"2*3 1/2", 7.0},
        {"5i", 127.0},
        {"(2+3)i", 127.0},
        {"i", 25.4},
        {"2*k-c", 1990.0},
        {"1.5m", 1500.0},
        {"10mm", 10.0},  // the drawing unit, not m times m
        {"(2+3)mm", 5.0},
        {"2*3mm+1", 7.0},
        {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x8E\xEF\xBC\x95", 12.5},  // full-width 12.5
        {"\xE2\x88\x92"
         "4",
         -4.0},  // minus sign
    };
    for (const Case& c : cases) {
        // No case expects -1, so a call that reports success without storing a result fails the
        // comparison.
        double value = -1.0;
        EXPECT_TRUE(NumericCharConverter::StringToDouble(QString::fromUtf8(c.text), value,
                                                         &constants, false))
            << c.text;
        // EXPECT_DOUBLE_EQ accepts a difference of a few last bits, which products such as 5 times
        // 25.4 may show.
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(NumericCharConverterTest, BadNumbersAreRefusedAndLeaveTheValue) {
    const InputConstValue constants = DefaultConstants();
    // Several of these are near misses of accepted texts. "5'" and "3"" are valid only with the
    // feet-inch flag, which is off here. "1.5 1/2" fails because a mixed number needs a whole
    // first part, "2 3" because a space does not multiply, and "10 mm" because the unit must
    // follow the number directly. "1e308*10" has two good numbers but an infinite product.
    const char* const texts[] = {
        "",     "   ", "abc",   "5x",   "5ii",     "ii",    "x5",       "1/0",   "2 3", "(1+2",
        "1+2)", "1+",  "*2",    ".",    "1..2",    "1e400", "1e308*10", "1,5",   "5'",  "3\"",
        "#5",   "5<3", "3 1/0", "3 1/", "1.5 1/2", "mm",    "10mmm",    "10 mm",
    };
    for (const char* text : texts) {
        double value = -1.0;
        EXPECT_FALSE(
            NumericCharConverter::StringToDouble(QString::fromUtf8(text), value, &constants, false))
            << text;
        EXPECT_EQ(value, -1.0) << text;
    }
    // Without a table no letter is a number.
    double value = -1.0;
    EXPECT_FALSE(NumericCharConverter::StringToDouble(QStringLiteral("5i"), value));
    // Nesting far beyond any typed text is refused, not a stack overflow.
    EXPECT_FALSE(NumericCharConverter::StringToDouble(
        QString(100000, QLatin1Char('(')) + QLatin1Char('1'), value));
    // Repeated signs are legal in small numbers, as in "2--3", so a long run of them is a second
    // way to nest deeply without any bracket.
    EXPECT_FALSE(
        NumericCharConverter::StringToDouble(QString(100000, QLatin1Char('-')) + "1", value));
    EXPECT_EQ(value, -1.0);
}

// Of the texts refused, the numbers and points too large for any number
// are told apart from those that are no number at all.
TEST(NumericCharConverterTest, NumbersBeyondTheRangeOfNumbersAreToldApart) {
    // A number written too large decides the answer even where the arithmetic would hide it:
    // "1/1e400" would come to 0 and "1e400-1e400" to NaN, yet both count as beyond. When every
    // written number fits, the result decides: "1e308*10" is infinite and counts, but the
    // difference of two such products is NaN and does not. Too small is not beyond, as "1e-400"
    // shows, and a text that is malformed elsewhere, such as "1e400x", is no number at all.
    const struct {
        const char* text;
        bool beyond;
    } cases[] = {
        {"1e400", true},
        {"-1e400", true},
        {"1e308*10", true},
        {"1e400, 5", true},
        {"@5, -1e400", true},
        {"1e400<30", true},
        {"1e308", false},
        {"1e-400", false},
        {"abc", false},
        {"1/0", false},
        {"1e400-1e400", true},
        {"5, x", false},
        {"1e308*10-1e308*10", false},
        {"1/1e400", true},
        {"1e400x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumericCharConverter::IsBeyondNumberRange(QString::fromUtf8(c.text)), c.beyond)
            << c.text;
    }
}

TEST(NumericCharConverterTest, FeetAndInchesAreReadWhenAsked) {
    const InputConstValue constants = DefaultConstants();
    struct Case {
        const char* text;
        double inches;
    };
    // A hyphen directly after a feet mark joins the inches: "5'-3" is 60 plus 3, or 63. With
    // spaces around it, or before a second feet value, it subtracts: "10' - 3" is 120 less 3, or
    // 117, and "10'-2'" is 120 less 24, or 96. A leading sign covers the whole length, so "-5'-3""
    // is -63 and not -57. Constants keep their plain value, so "1i" is 25.4 inches, while "254mm"
    // is divided by 25.4.
    const Case cases[] = {
        {"5'-3 1/2\"", 63.5},
        {"5'-3.25\"", 63.25},
        {"5'3\"", 63.0},
        {"5' 3", 63.0},
        {"5'-3", 63.0},
        {"5'-1/2\"", 60.5},
        {"5' 3 1/2", 63.5},
        {"5'", 60.0},
        {"5.5'", 66.0},
        {"1/2'", 6.0},
        {"3\"", 3.0},
        {"1/2\"", 0.5},
        {"3 1/4\"", 3.25},
        {"63.5", 63.5},  // unmarked numbers are inches
        {"-5'-3\"", -63.0},
        {"-1'-0 1/4\"", -12.25},
        {"10'-2'", 96.0},  // a second feet value is
                           // subtracted, not taken
                           // as inches
        {"10' - 3", 117.0},
        {"2*5'", 120.0},
        {"5'+2\"", 62.0},
        {"(1+1)*2'", 48.0},
        {"1i", 25.4},
        {"254mm", 10.0},  // millimetres become inches
    };
    for (const Case& c : cases) {
        double value = -1.0;
        EXPECT_TRUE(NumericCharConverter::StringToDouble(QString::fromUtf8(c.text), value,
                                                         &constants, true))
            << c.text;
        EXPECT_DOUBLE_EQ(value, c.inches) << c.text;
    }
    // A mark needs a number before it, a joining hyphen needs inches after it, and inches cannot
    // be followed by a feet mark. "5' 3i" shows that a constant cannot be part of the joined
    // inches, although "1i" on its own is accepted.
    for (const char* text : {"5''", "'5", "5'-", "5'\"", "5\"'", "5'-3'-", "5' 3i", "\""}) {
        double value = -1.0;
        EXPECT_FALSE(
            NumericCharConverter::StringToDouble(QString::fromUtf8(text), value, &constants, true))
            << text;
    }
}

TEST(NumericCharConverterTest, IntegersMustBeWholeAndInRange) {
    const InputConstValue constants = DefaultConstants();
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The value must be whole after the calculation, not in each step: "10/3*3" passes through a
    // quotient that no double holds exactly and still has to give 10. The two limits of a 32-bit
    // int are accepted and 2147483648 is refused. The lower limit is spelled as -2147483647 - 1
    // because 2147483648 does not fit in an int before the minus sign applies.
    const Case cases[] = {
        {"12", true, 12},
        {"-7", true, -7},
        {"2*3", true, 6},
        {"10/3*3", true, 10},
        {"1E+01", true, 10},
        {"2k", true, 2000},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2.5", false, 0},
        {"2147483648", false, 0},
        {"3e9", false, 0},
        {"x", false, 0},
    };
    for (const Case& c : cases) {
        int value = -99;
        EXPECT_EQ(NumericCharConverter::StringToInteger(QString::fromUtf8(c.text), value,
                                                        &constants, false),
                  c.ok)
            << c.text;
        // The value column is ignored for refused texts; there the preset -99 must still be in
        // place.
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
}

TEST(NumericCharConverterTest, AngleFormatsWriteTheirForms) {
    const QString degree = QString::fromUtf8("\xC2\xB0");
    struct Case {
        double degrees;
        int format;
        int precision;
        bool zeroFlag;
        const char* text;
    };
    // This is 10°59'59.9999". Rounding to whole seconds or tenths gives 60 seconds, which must
    // carry to 60 minutes and then to 11 degrees; only precision 6, with four decimals of a
    // second, can show it unrounded.
    const double almostMinute = 10.0 + 59.0 / 60.0 + 59.9999 / 3600.0;
    // In the degree-minute-second form, precision 0 stops at degrees, 1 at minutes and 2 at
    // seconds, and 3 to 6 add one to four decimals of a second. For 30.2556 the rest of 0.2556
    // degrees is 15.336 minutes, and 0.336 minutes is 20.16 seconds, hence 30°15'20" at precision
    // 2. A right angle is 100 grads, so -45 degrees becomes -50g.
    const Case cases[] = {
        {30.25, kAngleUnitDegree, 2, true, "30.25"},
        {45.0, kAngleUnitDegree, 3, false, "45"},
        {-0.0001, kAngleUnitDegree, 2, true, "0.00"},
        {30.2556, kAngleUnitDegreeMinuteSecond, 2, true, "30°15'20\""},
        {30.2556, kAngleUnitDegreeMinuteSecond, 1, true, "30°15'"},
        {29.6, kAngleUnitDegreeMinuteSecond, 0, true, "30°"},
        {30.999, kAngleUnitDegreeMinuteSecond, 1, true, "31°00'"},
        {30.999, kAngleUnitDegreeMinuteSecond, 1, false, "31°"},
        // 59.9999 seconds round up through the minutes into the degrees.
        {almostMinute, kAngleUnitDegreeMinuteSecond, 2, true, "11°00'00\""},
        {almostMinute, kAngleUnitDegreeMinuteSecond, 3, true, "11°00'00.0\""},
        {almostMinute, kAngleUnitDegreeMinuteSecond, 6, true, "10°59'59.9999\""},
        {10.0 + 5.5 / 3600.0, kAngleUnitDegreeMinuteSecond, 4, true, "10°00'05.50\""},
        {10.0 + 5.5 / 3600.0, kAngleUnitDegreeMinuteSecond, 4, false, "10°00'05.5\""},
        {45.0, kAngleUnitDegreeMinuteSecond, 2, false, "45°"},
        {45.5, kAngleUnitDegreeMinuteSecond, 2, false, "45°30'"},
        {45.0 + 30.0 / 3600.0, kAngleUnitDegreeMinuteSecond, 2, false, "45°00'30\""},
        {-30.5, kAngleUnitDegreeMinuteSecond, 1, true, "-30°30'"},
        {-1e-9, kAngleUnitDegreeMinuteSecond, 2, true, "0°00'00\""},
        {180.0, kAngleUnitRadian, 4, true, "3.1416r"},
        {90.0, kAngleUnitRadian, 2, false, "1.57r"},
        {90.0, kAngleUnitGrad, 2, true, "100.00g"},
        {90.0, kAngleUnitGrad, 2, false, "100g"},
        {-45.0, kAngleUnitGrad, 0, true, "-50g"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Angle(c.degrees, c.format, c.precision, c.zeroFlag), QString::fromUtf8(c.text))
            << c.degrees << " format " << c.format << " precision " << c.precision;
    }
    // The caller's suffix follows decimal degrees only.
    EXPECT_EQ(Angle(12.5, kAngleUnitDegree, 1, true, degree), QString::fromUtf8("12.5°"));
    EXPECT_EQ(Angle(90.0, kAngleUnitGrad, 0, true, degree), QStringLiteral("100g"));
    // The degree sign in this text is the format's own mark after the 0; the suffix would have
    // stood at the end.
    EXPECT_EQ(Angle(0.5, kAngleUnitDegreeMinuteSecond, 1, true, degree),
              QString::fromUtf8("0°30'"));
}

// The angle precision lists show 0 at every precision with zeros kept; each
// entry must differ from the one before.
TEST(NumericCharConverterTest, ZeroAtEachPrecisionShowsThePrecision) {
    for (int format = 0; format <= 3; ++format) {
        // Each format is tried up to its highest precision, which is 6 for degrees, minutes and
        // seconds and 8 for the others.
        const int last = format == kAngleUnitDegreeMinuteSecond ? 6 : 8;
        // A null QString compares equal to an empty one, so the first round also checks that
        // precision 0 does not give an empty text.
        QString previous;
        for (int precision = 0; precision <= last; ++precision) {
            const QString text = Angle(0.0, format, precision, true);
            EXPECT_NE(text, previous) << format << " " << precision;
            previous = text;
        }
    }
    EXPECT_EQ(Angle(0.0, kAngleUnitDegreeMinuteSecond, 3, true), QString::fromUtf8("0°00'00.0\""));
    EXPECT_EQ(Angle(0.0, kAngleUnitRadian, 3, true), QStringLiteral("0.000r"));
}

TEST(NumericCharConverterTest, AnglesAreReadInEveryForm) {
    const InputConstValue constants = DefaultConstants();
    struct Case {
        const char* text;
        double degrees;
    };
    // The parts add up in sixtieths: 30°15'36" is 30 plus 0.25 plus 0.01, or 30.26. The sign
    // covers all parts, so -30°30' is -30.5 and not -29.5. A single prime means minutes here, not
    // feet. Radians are divided by pi/180, written out as 0.017453292519943295, and grads are
    // multiplied by 0.9, so "50g" is 45.
    const Case cases[] = {
        {"45", 45.0},
        {"2*45", 90.0},
        {"-10.5", -10.5},
        {"45°", 45.0},
        {"30°15'", 30.25},
        {"30d15'36\"", 30.26},
        {"30° 15' 36\"", 30.26},
        {"30°15'36''", 30.26},  // two primes for seconds
        {"-30°30'", -30.5},
        {"15'", 0.25},
        {"36\"", 0.01},
        {"30°15", 30.25},  // an unmarked last number is the next unit
        {"30°15'36", 30.26},
        {"1.5r", 1.5 / 0.017453292519943295},
        {"-0.5r", -0.5 / 0.017453292519943295},
        {"50g", 45.0},
        {"100 g", 90.0},
        {"c", 10.0},
        {"\xEF\xBC\x94\xEF\xBC\x95", 45.0},  // full-width 45
    };
    for (const Case& c : cases) {
        double degrees = -1.0;
        EXPECT_TRUE(
            NumericCharConverter::StringToAngle(QString::fromUtf8(c.text), degrees, &constants))
            << c.text;
        EXPECT_NEAR(degrees, c.degrees, 1e-12) << c.text;
    }
    // Units must run from degrees down to seconds, each at most once, so "30'15°" and "30°°" fail.
    // A sign may only lead the text, and arithmetic may not follow a marked angle: "2*45" is read,
    // but "45°+1" is not. The letters r and g need a number before them.
    for (const char* text : {"", "abc", "r", "g", "1.5rr", "30'15°", "30°°", "30°-15'",
                             "30°15'20\"5", "°", "1°2'3\"4'", "45°+1", "(1r"}) {
        double degrees = -1.0;
        EXPECT_FALSE(
            NumericCharConverter::StringToAngle(QString::fromUtf8(text), degrees, &constants))
            << text;
        EXPECT_EQ(degrees, -1.0) << text;
    }
}

TEST(NumericCharConverterTest, EveryAngleFormatRoundTripsWithinItsPrecision) {
    const double values[] = {0.0, 0.3, 30.2556, 89.99999, 179.5, 359.9999, -45.123456};
    for (int format = 0; format <= 3; ++format) {
        const int last = format == kAngleUnitDegreeMinuteSecond ? 6 : 8;
        for (int precision = 0; precision <= last; ++precision) {
            for (const bool zeroFlag : {true, false}) {
                for (const double value : values) {
                    const QString text = Angle(value, format, precision, zeroFlag);
                    double back = 0.0;
                    // No constants are passed, so the r and g that end the radian and grad texts
                    // must be read as unit marks and not looked up as constants.
                    ASSERT_TRUE(NumericCharConverter::StringToAngle(text, back))
                        << text.toStdString();
                    // The step starts in the unit of the format and is turned into degrees below,
                    // because the values compared are degrees.
                    double step = std::pow(10.0, -precision);
                    if (format == kAngleUnitDegreeMinuteSecond) {
                        // One degree, one minute, or one second divided by ten for each precision
                        // above 2; precision 4 gives 0.01 seconds, or 0.01/3600 degrees.
                        step = precision == 0   ? 1.0
                               : precision == 1 ? 1.0 / 60.0
                                                : std::pow(10.0, 2 - precision) / 3600.0;
                    } else if (format == kAngleUnitRadian) {
                        // A step of 0.01 radians at precision 2 is about 0.573 degrees.
                        step /= 0.017453292519943295;
                    } else if (format == kAngleUnitGrad) {
                        step *= 0.9;
                    }
                    EXPECT_NEAR(back, value, 0.5 * step + 1e-9) << text.toStdString();
                }
            }
        }
    }
}

TEST(NumericCharConverterTest, DegreeMarkComesFromTheLanguageTable) {
    const LanguageGuard guard;
    const QString mark = QString::fromUtf8("\xE5\xBA\xA6");  // the Japanese degree word
    // The lambda holds its own copy of mark. Locals are destroyed in reverse order, so mark is
    // gone before guard takes the loader out, and a captured reference would dangle in between.
    TqLanguage::SetStringLoader(
        [mark](int id) { return id == TqLanguage::kDegreeMark ? mark : QString(); });
    const QString text = Angle(30.5, kAngleUnitDegreeMinuteSecond, 1, true);
    EXPECT_EQ(text, QStringLiteral("30") + mark + QStringLiteral("30'"));
    double degrees = 0.0;
    // The reader has to accept the installed mark as well, or the program could not read back its
    // own text.
    ASSERT_TRUE(NumericCharConverter::StringToAngle(text, degrees));
    EXPECT_DOUBLE_EQ(degrees, 30.5);
    // The usual marks still read.
    ASSERT_TRUE(NumericCharConverter::StringToAngle(QString::fromUtf8("30°30'"), degrees));
    EXPECT_DOUBLE_EQ(degrees, 30.5);
}

TEST(NumericCharConverterTest, PointsAreAbsoluteRelativeOrPolar) {
    const InputConstValue constants = DefaultConstants();
    struct Case {
        const char* text;
        bool feetInch;
        int mode;
        double x;
        double y;
        int relative;
        int polar;
    };
    // For polar points the result holds the distance in x and the angle in degrees in y, not
    // converted coordinates: "10<50g" gives 10 and 45. The mode sets what an unmarked point means;
    // "@" makes it relative in both modes, and "#" makes it absolute where relative is the
    // default. Expressions and constants work in each coordinate, so "@ 2i, c" is 50.8 and 10.
    const Case cases[] = {
        {"10, 20", false, 0, 10, 20, 0, 0},
        {"10,20", false, 0, 10, 20, 0, 0},
        {" -1.5 , 2*3 ", false, 0, -1.5, 6, 0, 0},
        {"@5,-3", false, 0, 5, -3, 1, 0},
        {"@ 2i, c", false, 0, 50.8, 10, 1, 0},
        {"10<90", false, 0, 10, 90, 0, 1},
        {"@10<45°", false, 0, 10, 45, 1, 1},
        {"@10 < 30°30'", false, 0, 10, 30.5, 1, 1},
        {"10<50g", false, 0, 10, 45, 0, 1},
        {"5'-3\", 2'", true, 0, 63, 24, 0, 0},
        {"10, 20", false, kPointInputRelative, 10, 20, 1, 0},
        {"#10, 20", false, kPointInputRelative, 10, 20, 0, 0},
        {"#10<5", false, kPointInputRelative, 10, 5, 0, 1},
        {"@1, 2", false, kPointInputRelative, 1, 2, 1, 0},
    };
    for (const Case& c : cases) {
        TqGePnt2d point(-1, -1);
        int relative = -1;
        int polar = -1;
        ASSERT_TRUE(NumericCharConverter::StringToPoint(QString::fromUtf8(c.text), point, relative,
                                                        polar, &constants, c.feetInch, c.mode))
            << c.text;
        EXPECT_NEAR(point.X(), c.x, 1e-12) << c.text;
        EXPECT_NEAR(point.Y(), c.y, 1e-12) << c.text;
        EXPECT_EQ(relative, c.relative) << c.text;
        EXPECT_EQ(polar, c.polar) << c.text;
    }
    // A point needs exactly one separator with a value on both sides, so "1,2,3" and "1<2,3" fail.
    // The feet-inch text accepted above is refused here because the flag is off.
    for (const char* text : {"", "10", "10,", ",5", "1,2,3", "10<", "<5", "@", "@,", "10<20<30",
                             "1<2,3", "5'-3\", 2'", "a, b", "@@1,2"}) {
        TqGePnt2d point(-1, -1);
        int relative = -1;
        int polar = -1;
        EXPECT_FALSE(NumericCharConverter::StringToPoint(QString::fromUtf8(text), point, relative,
                                                         polar, &constants, false, 0))
            << text;
        // The tolerance is zero, as the point must be untouched even where the first coordinate
        // was readable, as in "10,".
        EXPECT_TRUE(point.IsEqual(TqGePnt2d(-1, -1), 0.0));
        EXPECT_EQ(relative, -1);
        EXPECT_EQ(polar, -1);
    }
}

TEST(NumericCharConverterTest, WrittenPointsAndScalesReadBack) {
    QString text;
    ASSERT_TRUE(NumericCharConverter::PointToString(TqGePnt2d(1.5, -2), text, 0, 2, true));
    EXPECT_EQ(text, QStringLiteral("1.50, -2.00"));
    ASSERT_TRUE(NumericCharConverter::PointToString(TqGePnt2d(63.25, -0.5), text, 1, 2, false));
    // Without the zero flag the -0.5 loses its empty feet and inches but keeps its sign.
    EXPECT_EQ(text, QStringLiteral("5'-3 1/4\", -1/2\""));
    TqGePnt2d point;
    int relative = -1;
    int polar = -1;
    ASSERT_TRUE(
        NumericCharConverter::StringToPoint(text, point, relative, polar, nullptr, true, 0));
    // An exact comparison is possible because 63.25 and 0.5 are sums of powers of two and quarters
    // lose nothing.
    EXPECT_TRUE(point.IsEqual(TqGePnt2d(63.25, -0.5), 0.0));

    struct Case {
        const char* text;
        double x;
        double y;
    };
    // A single number sets both factors, and a comma separates two expressions, so "1/2,3" gives
    // 0.5 and 3.
    for (const Case& c : {Case{"2", 2, 2}, Case{"0.5, 2", 0.5, 2}, Case{"1/2,3", 0.5, 3},
                          Case{" -1 , 1 ", -1, 1}}) {
        double x = 0.0;
        double y = 0.0;
        ASSERT_TRUE(NumericCharConverter::StringToScale(QString::fromUtf8(c.text), x, y)) << c.text;
        EXPECT_DOUBLE_EQ(x, c.x) << c.text;
        EXPECT_DOUBLE_EQ(y, c.y) << c.text;
    }
    // "2i" fails because no constants are passed to StringToScale.
    for (const char* bad : {"", "a", "1,", ",1", "1,2,3", "1/0", "2i"}) {
        double x = -1.0;
        double y = -1.0;
        EXPECT_FALSE(NumericCharConverter::StringToScale(QString::fromUtf8(bad), x, y)) << bad;
        EXPECT_EQ(x, -1.0);
        EXPECT_EQ(y, -1.0);
    }
    // The program writes scales as two decimal factors joined by ", ".
    QString x;
    QString y;
    ASSERT_TRUE(NumericCharConverter::DoubleToString(0.1234, x, 0, 2, false));
    ASSERT_TRUE(NumericCharConverter::DoubleToString(4, y, 0, 2, false));
    double sx = 0.0;
    double sy = 0.0;
    // At precision 2 the joined text is "0.12, 4", so the first factor comes back 0.0034 off,
    // within the half step of 0.005.
    ASSERT_TRUE(NumericCharConverter::StringToScale(x + QStringLiteral(", ") + y, sx, sy));
    EXPECT_NEAR(sx, 0.1234, 0.005);
    EXPECT_DOUBLE_EQ(sy, 4.0);
}

TEST(NumericCharConverterTest, FormatTypeAndLoneXCoordinate) {
    const InputConstValue constants = DefaultConstants();
    struct Case {
        const char* text;
        int type;
        bool loneX;
    };
    // The two answers are independent. "@10" and "#-3" are no complete input and so have an
    // invalid type, yet each can stand as the x coordinate of a point still being typed. Angles
    // are valid texts but no x coordinate, and "10," is neither, since its comma already ends the
    // x part. Feet and inches count as a number without any flag.
    const Case cases[] = {
        {"12.5", kNumericTextNumber, true},
        {"2*(3+4)", kNumericTextNumber, true},
        {"5i", kNumericTextNumber, true},
        {"5'-3\"", kNumericTextNumber, true},
        {"@10", kNumericTextInvalid, true},
        {"#-3", kNumericTextInvalid, true},
        {"30°15'", kNumericTextAngle, false},
        {"1.2r", kNumericTextAngle, false},
        {"10, 20", kNumericTextPoint, false},
        {"#10, 20", kNumericTextPoint, false},
        {"@10, 20", kNumericTextRelativePoint, false},
        {"10<45", kNumericTextPolarPoint, false},
        {"@10<45", kNumericTextRelativePolarPoint, false},
        {"10,", kNumericTextInvalid, false},
        {"", kNumericTextInvalid, false},
        {"abc", kNumericTextInvalid, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(NumericCharConverter::GetFormatType(text, &constants), c.type) << c.text;
        EXPECT_EQ(NumericCharConverter::IsXCoordinatesFormat(text, &constants), c.loneX) << c.text;
    }
}

TEST(InputConstValueTest, KeepsOrderAndFindsTheFirstOfAName) {
    InputConstValue constants;
    EXPECT_EQ(constants.GetData(), nullptr);
    double value = 0.0;
    EXPECT_FALSE(constants.FindValue(QLatin1Char('x'), value));
    // Add returns the index of the new record, which the calls below rely on when they address
    // records by position.
    EXPECT_EQ(constants.Add(QLatin1Char('x'), 2.5), 0);
    EXPECT_EQ(constants.Add(QLatin1Char('x'), 7.0), 1);  // duplicates stay, the first counts
    EXPECT_EQ(constants.Add(InputConstValue::MakeRecord(QLatin1Char('y'), 3.0)), 2);
    ASSERT_TRUE(constants.FindValue(QLatin1Char('x'), value));
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(constants.GetData()[2].value, 3.0);
    EXPECT_EQ(constants.GetAt(2).name[0], u'y');
    // The name is a zero-terminated text in the record, so one letter takes two characters.
    EXPECT_EQ(constants.GetAt(2).name[1], u'\0');

    // Removing the first x uncovers the second one with 7.0, and the later records move down by
    // one, so y goes from index 2 to 1.
    constants.RemoveAt(0);
    ASSERT_TRUE(constants.FindValue(QLatin1Char('x'), value));
    EXPECT_EQ(value, 7.0);
    // SetAt replaces the whole record, name included, so no x is left to find.
    constants.SetAt(0, InputConstValue::MakeRecord(QLatin1Char('z'), 1.0));
    EXPECT_FALSE(constants.FindValue(QLatin1Char('x'), value));

    // The copy must own its records: clearing the original leaves both of them in the copy.
    const InputConstValue copy = constants;
    constants.RemoveAll();
    EXPECT_EQ(constants.GetSize(), 0);
    EXPECT_EQ(copy.GetSize(), 2);
    // Index 2 equals the size, the first position past the end.
    EXPECT_THROW(copy.GetAt(2), std::out_of_range);
    EXPECT_THROW(constants.RemoveAt(0), std::out_of_range);
    EXPECT_THROW(constants.SetAt(-1, InputConstValue::MakeRecord(QLatin1Char('a'), 1)),
                 std::out_of_range);
}
