/*
 * Shows a number, length or angle as text and steps it up or down by an amount that fits the
 * displayed precision. SetValue keeps text and m_value in step, and the value kind selects how
 * text is formatted, parsed and stepped. OnDeltaPos drives a spin step: it first has the owning
 * page take over typed text, then settles m_step through ComputeStep and stores the result with
 * SetValue. During a long run of repeats, CanWidenStep decides when m_stepDigit may move to the
 * next higher digit.
 */
#include "controls/CQK2DoubleEdit.h"

#include "commands/framework/NumericTextConversion.h"
#include "platform/LoadResString.h"
#include "platform/PropertyPage.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr unsigned kIdsDegreeMark = 11580;
// 180 divided by pi.
constexpr double kDegreesPerRadian = 57.29577951308232;

bool IsLengthKind(int kind) {
    return kind >= 0 && kind <= 2;
}

}  // namespace

CQK2DoubleEdit::CQK2DoubleEdit(QWidget* parent) : CQK2Edit(parent) {
    // The signal also fires for setText, so code that sets the text itself has to clear the flag
    // afterwards.
    connect(this, &QLineEdit::textChanged, this, [this] { m_modified = true; });
}

// An own format of -1 means the program's unit setting, which is read at each call, so a changed
// setting counts from the next call on. The three methods below work alike.
int CQK2DoubleEdit::EffectiveLengthFormat() const {
    return m_lengthFormat != -1 ? m_lengthFormat
                                : NumericTextConversion::GetUnitSettings().lengthUnitFormat;
}

int CQK2DoubleEdit::EffectiveLengthPrecision() const {
    return m_lengthPrecision != -1 ? m_lengthPrecision
                                   : NumericTextConversion::GetUnitSettings().distancePrecision;
}

int CQK2DoubleEdit::EffectiveAngleFormat() const {
    return m_angleFormat != -1 ? m_angleFormat
                               : NumericTextConversion::GetUnitSettings().angleUnitFormat;
}

int CQK2DoubleEdit::EffectiveAnglePrecision() const {
    return m_anglePrecision != -1 ? m_anglePrecision
                                  : NumericTextConversion::GetUnitSettings().anglePrecision;
}

void CQK2DoubleEdit::SetValueKind(int kind) {
    m_valueKind = kind;
    // The step depends on the kind, so it is worked out again, starting from the last displayed
    // digit.
    ComputeStep(1);
}

bool CQK2DoubleEdit::FormatValue(double value, QString& text, int zeroFlag) const {
    switch (m_valueKind) {
        case kKindAngle:
            if (!FormatAngleText(value, text, m_angleFormat, m_anglePrecision, QString(),
                                 zeroFlag)) {
                return false;
            }
            if (EffectiveAngleFormat() == kAngleUnitDegree) {
                text += LoadResString(kIdsDegreeMark);
            }
            return true;
        case kKindNumber:
            return FormatDoubleText(value, text, kLengthUnitDecimal, 2, zeroFlag);
        // These kinds are shown without decimals.
        case 5:
        case 6:
        case 7:
            return FormatDoubleText(value, text, kLengthUnitDecimal, 0, zeroFlag);
        default:
            return FormatDoubleText(value, text, m_lengthFormat, m_lengthPrecision, zeroFlag);
    }
}

bool CQK2DoubleEdit::ParseText(const QString& text, double& value) const {
    switch (m_valueKind) {
        case kKindAngle:
            return ParseAngleText(text, value);
        case kKindNumber:
        case 5:
        case 6:
        case 7:
            return ParseDoubleText(text, value);
        default:
            // Formatted as a length, so read as one.
            return ParseLengthText(text, value, m_lengthFormat);
    }
}

bool CQK2DoubleEdit::SetValue(double value) {
    QString text;
    // Formatting comes first, so a value that can't be formatted leaves text, value and flag
    // untouched.
    if (!FormatValue(value, text, -1)) {
        return false;
    }
    setText(text);
    m_value = value;
    // Cleared after setText, whose change signal has just set it.
    m_modified = false;
    return true;
}

double CQK2DoubleEdit::UnsetMarker() const {
    return m_valueKind == kKindFloat ? static_cast<double>(FLT_MAX) : DBL_MAX;
}

void CQK2DoubleEdit::SetUnset() {
    m_value = UnsetMarker();
    setText(QString());
}

// Empty text alone is not enough: after the user erases a 5, m_value still holds 5 and the field
// does not count as unset. The float kind accepts the double marker as well.
bool CQK2DoubleEdit::IsUnset() const {
    if (!text().isEmpty()) {
        return false;
    }
    return m_value == UnsetMarker() || (m_valueKind == kKindFloat && m_value == DBL_MAX);
}

void CQK2DoubleEdit::ComputeStep(int digit) {
    if (m_valueKind == kKindAngle) {
        const int precision = EffectiveAnglePrecision();
        const double fine = std::pow(10.0, -(precision - digit + 1));
        switch (EffectiveAngleFormat()) {
            case kAngleUnitDegreeMinuteSecond:
                // Precision 0 steps by a degree, 1 by a minute and 2 by a second; beyond that come
                // decimals of a second, so 4 gives 0.01 / 3600.
                m_step = precision <= 0   ? 1.0
                         : precision == 1 ? 1.0 / 60.0
                         : precision == 2 ? 1.0 / 3600.0
                                          : std::pow(10.0, -(precision - 2)) / 3600.0;
                return;
            case kAngleUnitRadian:
                m_step = fine * kDegreesPerRadian;
                return;
            case kAngleUnitGrad:
                // One grad is 0.9 degrees.
                m_step = fine * 0.9;
                return;
            default:
                m_step = fine;
                return;
        }
    }
    if (IsLengthKind(m_valueKind)) {
        const int precision = EffectiveLengthPrecision();
        switch (EffectiveLengthFormat()) {
            case kLengthUnitFeetInchFraction:
            case kLengthUnitFraction:
                // Precision is a power of two here: 3 steps by 1/8.
                m_step = 1.0 / std::pow(2.0, precision);
                return;
            case kLengthUnitFeetInchDecimal:
                m_step = std::pow(10.0, -precision);
                return;
            case kLengthUnitScientific:
                m_step = GetScientificStep(m_value, precision);
                return;
            default:
                m_step = std::pow(10.0, -(precision - digit + 1));
                return;
        }
    }
    // Numbers step by their own precision only, whatever the program's.
    m_step = m_lengthPrecision == -1 ? 1.0 : std::pow(10.0, -(m_lengthPrecision - digit + 1));
}

// Finds the step that changes the last mantissa digit. For a text such as 1.23E+03 with precision
// 2 the exponent is 3, so the step is 10 to the power 3 - 2, which is 10. A text that can't be
// made or read falls back to the precision alone.
double CQK2DoubleEdit::GetScientificStep(double value, int precision) {
    const double fallback = std::pow(10.0, -precision);
    QString text;
    if (!NumericCharConverter::DoubleToString(value, text, kLengthUnitScientific, precision,
                                              true)) {
        return fallback;
    }
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    if (e < 0 || text.size() < 2) {
        return fallback;
    }
    // The exponent without its plus sign and leading zeros.
    QString exponent;
    bool leading = true;
    const QString rest = text.mid(e + 1);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (leading) {
            if ((i == 0 && c == QLatin1Char('+')) || c == QLatin1Char('0')) {
                continue;
            }
            exponent += c;
            // A minus sign is kept but does not end the leading part, so the zeros after it still
            // drop out: -03 becomes -3.
            if (!(i == 0 && c == QLatin1Char('-'))) {
                leading = false;
            }
            continue;
        }
        exponent += c;
    }
    double power = 0.0;
    if (!NumericCharConverter::StringToDouble(exponent, power)) {
        return fallback;
    }
    return std::pow(10.0, power - precision);
}

// The step may widen once the digit it now changes shows 0, so that the larger step runs on from a
// round value. With 1.50 and digit 1 the last 0 allows digit 2, a step of 0.1.
bool CQK2DoubleEdit::CanWidenStep() const {
    QString text;
    if (!FormatValue(m_value, text, 1)) {
        return false;
    }
    const QString degree = LoadResString(kIdsDegreeMark);
    if (!degree.isEmpty() && text.endsWith(degree)) {
        // The unit mark has to go first, since digits are counted from the end of the text.
        text.chop(degree.size());
    } else if (text.endsWith(QLatin1Char('r')) || text.endsWith(QLatin1Char('g'))) {
        text.chop(1);
    }
    if (m_valueKind == kKindAngle) {
        if (EffectiveAngleFormat() == kAngleUnitDegreeMinuteSecond) {
            return false;
        }
    } else if (IsLengthKind(m_valueKind) && EffectiveLengthFormat() != kLengthUnitDecimal) {
        return false;
    }
    const qsizetype n = text.size();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Stops at the leading digit; the decimal point takes one place that is not a digit.
    if (point < 0 ? m_stepDigit >= n : m_stepDigit + 1 >= n) {
        return false;
    }
    qsizetype at = n - m_stepDigit;
    // Skips the decimal point: in 10.00 digit 3 first lands on the point and moves left to the 0
    // of the units.
    if (point >= 0 && point >= at) {
        --at;
    }
    return at >= 0 && text.at(at) == QLatin1Char('0');
}

// Asks the nearest property page above the edit to take over its fields; without one there is
// nothing to refuse the step.
bool CQK2DoubleEdit::UpdateOwnerData() {
    for (QWidget* owner = parentWidget(); owner != nullptr; owner = owner->parentWidget()) {
        if (auto* page = qobject_cast<platform::PropertyPage*>(owner)) {
            return page->UpdateData(true);
        }
    }
    return true;
}

// A negative delta raises the value and a positive one lowers it. The size of the delta only tells
// a single step (1) from a repeat (more).
void CQK2DoubleEdit::OnDeltaPos(int delta) {
    if (text().isEmpty()) {
        // An empty field steps from 0, which also replaces the huge unset marker.
        m_value = 0.0;
    }
    bool remodify = false;
    if (m_modified && std::fabs(m_value) > 1e-7) {
        // The page's own checks tell the user what is wrong with the text.
        if (!UpdateOwnerData()) {
            return;
        }
        m_modified = false;
        remodify = true;
    }
    // Read after the page's update, so that a value stored by it is the one stepped.
    const double v = m_value;
    if (std::abs(delta) == 1) {
        m_repeatCount = 0;
        m_stepDigit = 1;
        // From the eighth repeat on, each further one tries to widen until a digit allows it; then
        // the count starts again.
        ComputeStep(1);
    } else if (++m_repeatCount >= 8 && CanWidenStep()) {
        ++m_stepDigit;
        ComputeStep(m_stepDigit);
        m_repeatCount = 0;
    }
    if (m_valueKind != kKindAngle && EffectiveLengthFormat() == kLengthUnitScientific) {
        // The scientific step follows the size of m_value, which earlier steps may have moved to
        // another power of ten.
        ComputeStep(m_stepDigit);
    }
    double x = 0.0;
    if (delta < 0) {
        x = v + m_step;
    } else {
        x = v - m_step;
        // Only a downward step is held at 0 when negative values are not allowed.
        if (!m_allowNegative && x < 0.0) {
            x = 0.0;
        }
    }
    // Sums of decimal steps gather binary noise (1.0099999999999989 for
    // 1 + 10 x 0.001); fifteen significant digits keep the value the user
    // sees.
    SetValue(QString::number(x, 'g', 15).toDouble());
    // SetValue cleared the flag, but the user's earlier typing still has to count as a change.
    if (remodify) {
        m_modified = true;
    }
}
