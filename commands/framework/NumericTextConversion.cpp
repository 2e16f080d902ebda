/*
 * Wraps NumericCharConverter for reading and writing numbers, points and angles as text, filling
 * in the current formats, precisions, constants and input mode. These live in one shared
 * g_settings object, so a change through the sync, set and reset functions affects later
 * conversions everywhere. Settings wanted from a document must therefore be synchronised before
 * text is converted. Explicit format arguments override a setting for that call only. Two further
 * functions turn unusable numbers into message string ids.
 */
#include "commands/framework/NumericTextConversion.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <cmath>

namespace {

NumericTextConversion::UnitSettings g_settings;

NumericTextConversion::UnitSettings& MutableSettings() {
    return g_settings;
}

// Feet and inch marks are read only when lengths are shown in feet and inches.
bool IsFeetInchLengthFormat(int format) {
    return format == kLengthUnitFeetInchFraction || format == kLengthUnitFeetInchDecimal;
}

bool IsFeetInch() {
    return IsFeetInchLengthFormat(g_settings.lengthUnitFormat);
}

// A negative flag falls back to the shared zeroFlag; 0 means off and a positive value means on,
// whatever the shared setting is.
bool Flag(int flag) {
    return flag < 0 ? g_settings.zeroFlag != 0 : flag > 0;
}

}  // namespace

const NumericTextConversion::UnitSettings& NumericTextConversion::GetUnitSettings() {
    return g_settings;
}

void NumericTextConversion::ResetUnitSettings() {
    // Resets every field at once, including the constants pointer and the point input mode.
    g_settings = UnitSettings();
}

// Each of the four settings is judged on its own: one out of range keeps its former value and
// makes the result false, while the others are still taken. With a distance precision of 9 and all
// else valid, the length format is updated, the distance precision is not, and false comes back.
bool SyncUnitFormatsFromDocument(const Draw2dDocument* document) {
    if (document == nullptr) {
        return false;
    }
    auto& settings = MutableSettings();
    bool all = true;
    const int lengthFormat = document->GetLengthUnitFormatType();
    if (lengthFormat >= kLengthUnitDecimal && lengthFormat <= kLengthUnitFraction) {
        settings.lengthUnitFormat = static_cast<LengthUnitFormatType>(lengthFormat);
    } else {
        all = false;
    }
    const int distPrecision = document->GetDistancePrecision();
    if (distPrecision >= 0 && distPrecision <= 8) {
        settings.distancePrecision = distPrecision;
    } else {
        all = false;
    }
    const int angleFormat = document->GetAngleUnitFormatType();
    if (angleFormat >= kAngleUnitDegree && angleFormat <= kAngleUnitGrad) {
        settings.angleUnitFormat = static_cast<AngleUnitFormatType>(angleFormat);
    } else {
        all = false;
    }
    // Checked against the angle format just taken: d-m-s has at most 6 digits.
    const int anglePrecision = document->GetAnglePrecision();
    const int maxAnglePrecision = settings.angleUnitFormat == kAngleUnitDegreeMinuteSecond ? 6 : 8;
    if (anglePrecision >= 0 && anglePrecision <= maxAnglePrecision) {
        settings.anglePrecision = anglePrecision;
    } else {
        all = false;
    }
    return all;
}

void SetInputConstValue(const InputConstValue* constants) {
    // Only the pointer is stored, so the constants must stay alive while conversions may use them.
    MutableSettings().inputConstValues = constants;
}

bool SetPointInputMode(PointParameterInputMode mode) {
    MutableSettings().pointInputMode = mode;
    return true;
}

bool ParseIntegerText(const QString& text, int& value) {
    return NumericCharConverter::StringToInteger(text, value, MutableSettings().inputConstValues,
                                                 IsFeetInch());
}

bool ParseDoubleText(const QString& text, double& value) {
    return NumericCharConverter::StringToDouble(text, value, MutableSettings().inputConstValues,
                                                IsFeetInch());
}

// The format only decides whether feet and inch marks are read; -1 follows the shared length
// format.
bool ParseLengthText(const QString& text, double& value, int format) {
    return NumericCharConverter::StringToDouble(
        text, value, MutableSettings().inputConstValues,
        format == -1 ? IsFeetInch() : IsFeetInchLengthFormat(format));
}

bool ParseAngleText(const QString& text, double& degrees) {
    return NumericCharConverter::StringToAngle(text, degrees, MutableSettings().inputConstValues);
}

bool ParsePointText(const QString& text, TqGePnt2d& point, int& relative, int& polar) {
    const auto& settings = MutableSettings();
    return NumericCharConverter::StringToPoint(text, point, relative, polar,
                                               settings.inputConstValues, IsFeetInch(),
                                               settings.pointInputMode);
}

namespace {

constexpr unsigned kIdsNumberTooLargeText = 52800;

}  // namespace

unsigned GetUnreadNumberRefusal(const QString& text, unsigned otherwise) {
    const auto& settings = MutableSettings();
    return NumericCharConverter::IsBeyondNumberRange(text, settings.inputConstValues, IsFeetInch(),
                                                     settings.pointInputMode)
               ? kIdsNumberTooLargeText
               : otherwise;
}

// Returns the message id for the first value that fails, or 0 if all pass or the list is empty.
// Non-finite values are caught first. A refused value of magnitude below 1 counts as too small, so
// a refused -0.001 gives 52801 and a refused -2000 gives 52800.
unsigned GetModelNumberRefusal(std::initializer_list<double> values) {
    constexpr unsigned kIdsNotANumberText = 50000;
    constexpr unsigned kIdsNumberTooLarge = kIdsNumberTooLargeText;
    constexpr unsigned kIdsNumberTooSmall = 52801;
    for (const double value : values) {
        if (!std::isfinite(value)) {
            return kIdsNotANumberText;
        }
        if (!TqGe::IsModelNumber(value)) {
            return std::fabs(value) < 1.0 ? kIdsNumberTooSmall : kIdsNumberTooLarge;
        }
    }
    return 0;
}

int GetNumericTextFormatType(const QString& text) {
    return NumericCharConverter::GetFormatType(text, MutableSettings().inputConstValues);
}

bool IsXCoordinatesText(const QString& text) {
    return NumericCharConverter::IsXCoordinatesFormat(text, MutableSettings().inputConstValues);
}

// Only -1 selects the shared format, whereas any negative precision selects the shared one; a
// precision of 0 is passed on as given.
bool FormatDoubleText(double value, QString& text, int format, int precision, int flag) {
    const auto& settings = MutableSettings();
    return NumericCharConverter::DoubleToString(
        value, text, format == -1 ? settings.lengthUnitFormat : format,
        precision < 0 ? settings.distancePrecision : precision, Flag(flag));
}

bool FormatPointText(const TqGePnt2d& point, QString& text, int format, int precision, int flag) {
    const auto& settings = MutableSettings();
    return NumericCharConverter::PointToString(
        point, text, format == -1 ? settings.lengthUnitFormat : format,
        precision < 0 ? settings.distancePrecision : precision, Flag(flag));
}

// Falls back to the angle format and angle precision, not to the length settings used by the two
// functions above.
bool FormatAngleText(double degrees, QString& text, int format, int precision,
                     const QString& suffix, int flag) {
    const auto& settings = MutableSettings();
    return NumericCharConverter::AngleToString(
        degrees, text, format == -1 ? settings.angleUnitFormat : format,
        precision < 0 ? settings.anglePrecision : precision, suffix, Flag(flag));
}
