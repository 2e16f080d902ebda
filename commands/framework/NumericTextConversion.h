#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/tools/NumericCharConverter.h"

#include <QString>

#include <initializer_list>

class Draw2dDocument;
class InputConstValue;

// The program-wide unit settings that every shown or typed number goes
// through. They follow the active document; the user options supply the
// constant table and the point input mode. UI thread only.
namespace NumericTextConversion {

struct UnitSettings {
    LengthUnitFormatType lengthUnitFormat = kLengthUnitDecimal;
    int distancePrecision = 2;
    AngleUnitFormatType angleUnitFormat = kAngleUnitDegree;
    int anglePrecision = 0;
    int zeroFlag = 0;
    // Not owned: the user options own the table.
    const InputConstValue* inputConstValues = nullptr;
    PointParameterInputMode pointInputMode = kPointInputAbsolute;
};

const UnitSettings& GetUnitSettings();
// Back to the start-up values (tests).
void ResetUnitSettings();

}  // namespace NumericTextConversion

// Takes each of the document's four unit values that lies in its range; true
// only when all four were taken.
bool SyncUnitFormatsFromDocument(const Draw2dDocument* document);
void SetInputConstValue(const InputConstValue* constants);
bool SetPointInputMode(PointParameterInputMode mode);

bool ParseIntegerText(const QString& text, int& value);
bool ParseDoubleText(const QString& text, double& value);
// A length in that length format's form (-1: the program's): feet and
// inches are read only in the feet-inch formats.
bool ParseLengthText(const QString& text, double& value, int format = -1);
// Degrees from any angle form (30, 30d15', 30°15'20", 0.5r, 50g), with the
// constants.
bool ParseAngleText(const QString& text, double& degrees);
bool ParsePointText(const QString& text, TqGePnt2d& point, int& relative, int& polar);
// Why typed numbers cannot enter a drawing (TqGe::IsModelNumber): the string
// id of the first refused one's reason, 0 when all can.
unsigned GetModelNumberRefusal(std::initializer_list<double> values);
// Why a typed text that reads as no number or point is refused: the "too
// large" string id for a number beyond the range of numbers ("1e400"),
// else otherwise.
unsigned GetUnreadNumberRefusal(const QString& text, unsigned otherwise);
int GetNumericTextFormatType(const QString& text);
bool IsXCoordinatesText(const QString& text);

// A format of -1 is the program's format, a negative precision its precision,
// a negative flag its zero flag.
bool FormatDoubleText(double value, QString& text, int format = -1, int precision = -1,
                      int flag = -1);
bool FormatPointText(const TqGePnt2d& point, QString& text, int format = -1, int precision = -1,
                     int flag = -1);
bool FormatAngleText(double degrees, QString& text, int format = -1, int precision = -1,
                     const QString& suffix = QString(), int flag = -1);
