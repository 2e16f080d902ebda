#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <QString>

class InputConstValue;

// How lengths and plain numbers are written. Feet-inch values are inches.
enum LengthUnitFormatType : int {
    kLengthUnitDecimal = 0,           // 12.50
    kLengthUnitFeetInchFraction = 1,  // 1'-0 1/2"  (inch fraction 1/2^precision)
    kLengthUnitFeetInchDecimal = 2,   // 1'-0.50"
    kLengthUnitScientific = 3,        // 1.25E+01
    kLengthUnitFraction = 4,          // 12 1/2     (fraction 1/2^precision)
};

// How angles (degrees inside the program) are written.
enum AngleUnitFormatType : int {
    kAngleUnitDegree = 0,              // 30.25, followed by the caller's suffix
    kAngleUnitDegreeMinuteSecond = 1,  // 30°15'00"
    kAngleUnitRadian = 2,              // 0.53r
    kAngleUnitGrad = 3,                // 33.61g
};

// How a typed point without a prefix is taken: mode 0 absolute ("@" makes it
// relative to the last point), mode 1 relative ("#" makes it absolute).
enum PointParameterInputMode : int {
    kPointInputAbsolute = 0,
    kPointInputRelative = 1,
};

// The shape of a numeric text, as GetFormatType tells it.
enum NumericTextFormatType : int {
    kNumericTextInvalid = 0,
    kNumericTextNumber = 1,              // one value: 12.5, 5i, 2*(3+4), 5'-3"
    kNumericTextAngle = 2,               // an angle only: 30°15', 1.2r, 50g
    kNumericTextPoint = 3,               // x, y
    kNumericTextRelativePoint = 4,       // @x, y
    kNumericTextPolarPoint = 5,          // length<angle
    kNumericTextRelativePolarPoint = 6,  // @length<angle
};

// Numbers, lengths, angles, points and scales as the user reads and types
// them.
//
// Input: a number is an expression of + - * / and parentheses over decimal
// numbers (12, .5, 1.5E+03) and mixed numbers ("3 1/4"). A number or a
// parenthesis directly followed by one letter is multiplied by the user
// constant of that letter ("5i"); a letter on its own is the constant. The
// mark "mm" right behind a number or parenthesis gives millimetres, the
// drawing unit ("10mm"; with feetInch it is converted to inches). With
// feetInch, ' marks feet and " inches, and a feet value takes the inches
// that follow it, after a space or a dash right behind the mark: 5'-3 1/2",
// 5' 3, 5'-0.25", 5' and 3" (values are inches). A text that does not parse,
// or whose value is not finite (overflow, division by zero), is refused;
// refused input leaves every output unchanged. Full-width characters are
// read as their ASCII forms.
//
// Output: precisions 0 to 8 (0 to 6 for degree-minute-second angles). With
// zeroFlag every digit of the precision is written; without it, zeros that
// carry nothing are left out: trailing decimal zeros, the zero whole part of
// a fraction below one ("1/4"), zero feet, zero inches after feet, and
// trailing zero minutes and seconds. Whatever is written parses back to the
// value within the precision.
class VIVORU_API NumericCharConverter {
public:
    NumericCharConverter() = delete;

    static bool StringToDouble(const QString& text, double& value,
                               const InputConstValue* constants = nullptr, bool feetInch = false);
    // Whether text, which StringToDouble or StringToPoint refuse, is a
    // well-formed number, or point, with a number beyond the range of
    // numbers ("1e400"): too large rather than no number.
    static bool IsBeyondNumberRange(const QString& text, const InputConstValue* constants = nullptr,
                                    bool feetInch = false, int pointInputMode = 0);
    // A number that lies within 1e-9 of a whole number in the int range.
    static bool StringToInteger(const QString& text, int& value,
                                const InputConstValue* constants = nullptr, bool feetInch = false);
    // Degrees. Reads the forms AngleToString writes: a number of degrees
    // (an expression, with an optional degree mark), degrees-minutes-seconds
    // (30°15'20.5", 30d15'20", 15'30", 30°15 = 30°15'), radians ("1.2r") and
    // grads ("50g"); a sign in front applies to the whole angle. The letters
    // d, r and g mean the units here, not user constants.
    static bool StringToAngle(const QString& text, double& degrees,
                              const InputConstValue* constants = nullptr);
    // "x, y", or the polar form "length<angle" (the angle as StringToAngle
    // reads it), each optionally preceded by "@" (relative to the last point)
    // or "#" (absolute); pointInputMode says what a text without either is.
    // relative and polar report the form (0 or 1); a polar point holds the
    // length in x and the angle in degrees in y, for the caller to apply.
    static bool StringToPoint(const QString& text, TqGePnt2d& point, int& relative, int& polar,
                              const InputConstValue* constants = nullptr, bool feetInch = false,
                              int pointInputMode = kPointInputAbsolute);
    // "x, y" as the program writes scales, or one factor for both.
    static bool StringToScale(const QString& text, double& x, double& y);

    // The shape of a text (NumericTextFormatType); feet and inch marks are
    // always recognised here.
    static int GetFormatType(const QString& text, const InputConstValue* constants = nullptr);
    // True for a lone x coordinate ("10", "@5i"): a point text that still
    // lacks ", y".
    static bool IsXCoordinatesFormat(const QString& text,
                                     const InputConstValue* constants = nullptr);

    // format is a LengthUnitFormatType; false (text unchanged) for another
    // format, a precision outside 0..8 or a value that is not finite.
    static bool DoubleToString(double value, QString& text, int format, int precision,
                               bool zeroFlag);
    // "x, y", both in the length format.
    static bool PointToString(const TqGePnt2d& point, QString& text, int format, int precision,
                              bool zeroFlag);
    // format is an AngleUnitFormatType; the suffix follows decimal degrees
    // only (the other forms carry their own marks: the degree mark of
    // TqLanguage, ' and " for d-m-s, "r" and "g"). In d-m-s, precision 0
    // writes whole degrees, 1 minutes, 2 seconds and p > 2 seconds with p - 2
    // decimals; 59.9999 seconds round up into the next minute.
    static bool AngleToString(double degrees, QString& text, int format, int precision,
                              const QString& suffix, bool zeroFlag);
};
