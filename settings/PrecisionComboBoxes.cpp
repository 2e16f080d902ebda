/*
 * Fills combo boxes with sample numbers of rising precision. Both fill functions note the selected
 * index, empty the combo, turn away formats they do not know, add the samples and then restore the
 * selection. Length samples are composed here as text, while angle samples come from
 * NumericCharConverter.
 */
#include "settings/PrecisionComboBoxes.h"

#include "core/vivoru/tools/NumericCharConverter.h"
#include "platform/LoadResString.h"

#include <QComboBox>
#include <QString>

#include <algorithm>

namespace {

constexpr unsigned kIdsDegreeSign = 11580;
constexpr int kMaxPrecision = 8;
constexpr int kMaxDmsPrecision = 6;

// "0." followed by p zeros; "0" for p = 0.
QString DecimalZero(int precision) {
    return precision == 0 ? QStringLiteral("0")
                          : QStringLiteral("0.") + QString(precision, QLatin1Char('0'));
}

// " 1/2", " 1/4", ... for p = 1, 2, ...
QString FractionPart(int precision) {
    // The precision is a power of two: 3 gives 1 << 3 = 8, thus 1/8, and 8 gives 1/256. Callers
    // treat 0 apart, since it would read 1/1.
    return QStringLiteral(" 1/%1").arg(1 << precision);
}

// The sample of precision p in the format; empty for an unknown format.
QString LengthSample(int format, int precision) {
    switch (format) {
        case kLengthUnitDecimal:
            return DecimalZero(precision);
        case kLengthUnitFeetInchFraction:
            return QStringLiteral("0'-0") + (precision > 0 ? FractionPart(precision) : QString()) +
                   QLatin1Char('"');
        case kLengthUnitFeetInchDecimal:
            return QStringLiteral("0'-0") +
                   (precision > 0 ? QLatin1Char('.') + QString(precision, QLatin1Char('0'))
                                  : QString()) +
                   QLatin1Char('"');
        case kLengthUnitScientific:
            return DecimalZero(precision) + QStringLiteral("E+01");
        case kLengthUnitFraction:
            return precision == 0 ? QStringLiteral("0")
                                  : QLatin1Char('0') + FractionPart(precision);
        default:
            return {};
    }
}

bool IsKnownAngleFormat(int format) {
    return format >= kAngleUnitDegree && format <= kAngleUnitGrad;
}

}  // namespace

int FillLengthPrecisionComboBox(int lengthUnitFormat, QComboBox* combo) {
    if (combo == nullptr) {
        return -1;
    }
    // Has to be read before clear, which resets the index to -1.
    const int selected = combo->currentIndex();
    combo->clear();
    // An empty sample is the sign of an unknown format.
    if (LengthSample(lengthUnitFormat, 0).isEmpty()) {
        return -1;
    }
    for (int p = 0; p <= kMaxPrecision; ++p) {
        combo->addItem(LengthSample(lengthUnitFormat, p));
    }
    // The first entry added to an empty combo becomes current, so an earlier -1 has to be set
    // again as well.
    combo->setCurrentIndex(selected);
    return combo->currentIndex();
}

int FillAnglePrecisionComboBox(int angleUnitFormat, QComboBox* combo, const QString& suffix) {
    if (combo == nullptr) {
        return -1;
    }
    const int selected = combo->currentIndex();
    combo->clear();
    if (!IsKnownAngleFormat(angleUnitFormat)) {
        return -1;
    }
    const int highest =
        angleUnitFormat == kAngleUnitDegreeMinuteSecond ? kMaxDmsPrecision : kMaxPrecision;
    const QString degreeSign =
        angleUnitFormat == kAngleUnitDegree ? LoadResString(kIdsDegreeSign) : QString();
    for (int p = 0; p <= highest; ++p) {
        QString text;
        NumericCharConverter::AngleToString(0.0, text, angleUnitFormat, p, suffix, true);
        combo->addItem(text + degreeSign);
    }
    // Index 8 of a longer list becomes 6 on a switch to degrees, minutes and seconds; -1 stays -1.
    combo->setCurrentIndex(selected < 0 ? -1 : std::min(selected, highest));
    return combo->currentIndex();
}
