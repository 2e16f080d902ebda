/*
 * Moves numbers and combo texts between dialog controls and the caller's variables, loading or
 * saving as dx says. The three numeric entry points hold their value as a double in a
 * NumberExchange, let ExchangeNumber fill or read the control, and copy the result back before the
 * range check, so a refused number has already replaced the caller's value. ExchangeNumber returns
 * true when that check is due: it is false on load, after a failure and for the unset marker. Once
 * dx has failed, later exchanges return at once and leave their values alone.
 */
#include "controls/QK2DataExchange.h"

#include "commands/framework/NumericTextConversion.h"
#include "controls/CQK2DoubleEdit.h"
#include "platform/DataExchange.h"
#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

// "Enter a value from %1 to %2." and its three open-bound forms.
constexpr unsigned kIdsRangeClosed = 10124;
// The names tell which bound is excluded: Open means both, UpperOpen the maximum, LowerOpen the
// minimum. CheckRange picks the message by this pairing.
constexpr unsigned kIdsRangeOpen = 10125;
constexpr unsigned kIdsRangeUpperOpen = 10126;
constexpr unsigned kIdsRangeLowerOpen = 10127;

// What a numeric exchange holds on the way: the value as a double.
enum class ExchangedNumber { kDouble, kFloat, kUnsigned };

struct NumberExchange {
    ExchangedNumber type;
    // DBL_MAX, FLT_MAX or 0xFFFFFFFF by type. A double holds each of these exactly, so comparing
    // value with == is reliable.
    double marker;
    bool allowUnset;
    double value;
    // The control, when it is the program's numeric edit.
    CQK2DoubleEdit* edit = nullptr;
};

// The digits are held to what the type can carry: a float 0.1 widens to about 0.1000000015 and
// still shows as 0.1 with FLT_DIG, which is 6.
QString PlainNumberText(ExchangedNumber type, double value) {
    switch (type) {
        case ExchangedNumber::kFloat:
            return QString::number(value, 'g', FLT_DIG);
        case ExchangedNumber::kUnsigned:
            return QString::number(static_cast<unsigned>(value));
        case ExchangedNumber::kDouble:
            break;
    }
    return QString::number(value, 'g', DBL_DIG);
}

// value is overwritten even when the read fails, so the caller must test the result before using
// it.
bool ParsePlainNumber(ExchangedNumber type, const QString& text, double& value) {
    bool ok = false;
    if (type == ExchangedNumber::kUnsigned) {
        const unsigned read = text.trimmed().toUInt(&ok);
        value = read;
        return ok;
    }
    value = text.trimmed().toDouble(&ok);
    return ok;
}

unsigned ParseFailureMessage(ExchangedNumber type) {
    return type == ExchangedNumber::kUnsigned ? platform::kIdpParseUInt : platform::kIdpParseReal;
}

// A parsed double brought to the exchanged type; out-of-range numbers,
// which the cast cannot represent, become what the range check refuses.
double ToExchangedType(ExchangedNumber type, double read) {
    switch (type) {
        case ExchangedNumber::kFloat:
            // 1e39 becomes infinity and -1e39 minus infinity, so finite bounds refuse both.
            // Casting such a number straight to float would be undefined.
            if (std::isfinite(read) && std::fabs(read) > FLT_MAX) {
                return std::copysign(HUGE_VAL, read);
            }
            return static_cast<float>(read);
        case ExchangedNumber::kUnsigned: {
            // Cut toward zero and the low 32 bits kept, as a typed -1 gives
            // the largest number.
            constexpr double kInt64Limit = 9223372036854775808.0;
            // The way through 64-bit integers keeps the cast defined for negative numbers: 2.9
            // gives 2, 4294967298.7 also gives 2, and -1 gives 4294967295. A number beyond the
            // 64-bit range, or one that is not finite, gives 0.
            const std::int64_t whole =
                std::isfinite(read) && read > -kInt64Limit && read < kInt64Limit
                    ? static_cast<std::int64_t>(read)
                    : 0;
            return static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole));
        }
        case ExchangedNumber::kDouble:
            break;
    }
    return read;
}

// Loads or saves x.value; true when a saved value is to be range-checked.
bool ExchangeNumber(platform::DataExchange& dx, int id, NumberExchange& x) {
    if (dx.HasFailed()) {
        return false;
    }
    QWidget* control = dx.PrepareCtrl(id);
    x.edit = qobject_cast<CQK2DoubleEdit*>(control);
    // A control has to pass this cast to be exchanged at all; x.edit then selects the numeric
    // edit's own route over plain text.
    auto* plain = qobject_cast<QLineEdit*>(control);
    if (plain == nullptr) {
        return false;
    }
    if (!dx.IsSaving()) {
        if (x.allowUnset && x.value == x.marker) {
            if (x.edit != nullptr) {
                x.edit->SetUnset();
            } else {
                plain->clear();
            }
        } else if (x.edit != nullptr) {
            DDX_QK2DoubleEditValue(false, x.edit, nullptr, x.value);
        } else {
            plain->setText(PlainNumberText(x.type, x.value));
        }
        return false;
    }
    double read = x.value;
    if (x.edit != nullptr) {
        if (x.allowUnset && x.edit->IsUnset()) {
            // The marker skips the range check, since a number as large as DBL_MAX would fall
            // outside ordinary bounds.
            x.value = x.marker;
            return false;
        }
        if (!DDX_QK2DoubleEditValue(true, x.edit, &read, x.value)) {
            dx.Warn(LoadResString(ParseFailureMessage(x.type)), platform::mb::kOk);
            dx.Fail();
            return false;
        }
    } else {
        const QString text = plain->text().left(32);
        // The text is tested untrimmed, so a single blank is not unset: it goes on to
        // ParsePlainNumber, which trims it and refuses it.
        if (x.allowUnset && text.isEmpty()) {
            x.value = x.marker;
            return false;
        }
        if (!ParsePlainNumber(x.type, text, read)) {
            dx.Warn(LoadResString(ParseFailureMessage(x.type)), platform::mb::kOk);
            dx.Fail();
            return false;
        }
    }
    x.value = ToExchangedType(x.type, read);
    // With allowUnset, a typed number equal to the marker counts as unset too and goes unchecked.
    return !x.allowUnset || x.value != x.marker;
}

// Bounds read as the user types them: in the edit's own form where that is
// not a plain number, else with the significant digits of the type.
QString BoundText(const NumberExchange& x, double bound) {
    if (x.type == ExchangedNumber::kFloat) {
        return QString::number(bound, 'g', 6);
    }
    if (x.edit != nullptr) {
        const auto& units = NumericTextConversion::GetUnitSettings();
        const int kind = x.edit->GetValueKind();
        const bool ownForm =
            (kind >= 0 && kind <= 2 &&
             (units.lengthUnitFormat == kLengthUnitFeetInchFraction ||
              units.lengthUnitFormat == kLengthUnitFeetInchDecimal)) ||
            (kind == CQK2DoubleEdit::kKindAngle &&
             units.angleUnitFormat == kAngleUnitDegreeMinuteSecond);
        QString text;
        if (ownForm && x.edit->FormatValue(bound, text, -1)) {
            return text;
        }
    }
    return QString::number(bound, 'g', DBL_DIG);
}

void CheckRange(platform::DataExchange& dx, const NumberExchange& x, double min, double max,
                bool minInclusive, bool maxInclusive) {
    const double value = x.value;
    // A NaN fails both comparisons whatever the bounds are, so it is refused.
    const bool aboveMin = minInclusive ? value >= min : value > min;
    const bool belowMax = maxInclusive ? value <= max : value < max;
    if (aboveMin && belowMax) {
        return;
    }
    const unsigned id = minInclusive ? (maxInclusive ? kIdsRangeClosed : kIdsRangeUpperOpen)
                                     : (maxInclusive ? kIdsRangeLowerOpen : kIdsRangeOpen);
    dx.Warn(LoadResString(id).arg(BoundText(x, min), BoundText(x, max)),
            platform::mb::kOk | platform::mb::kIconWarning);
    dx.Fail();
}

}  // namespace

bool DDX_QK2DoubleEditValue(bool save, CQK2DoubleEdit* edit, double* out, double value) {
    if (!save) {
        edit->SetValue(value);
        return true;
    }
    // Text the user left alone is not parsed again, so digits rounded away on display are not lost
    // from the edit's value. A failed parse returns before SetValue, which leaves the typed text
    // in place and out unwritten.
    if (edit->IsModified()) {
        double parsed = 0.0;
        if (!edit->ParseText(edit->text(), parsed)) {
            return false;
        }
        edit->SetValue(parsed);
    }
    *out = edit->GetValue();
    return true;
}

void DDX_QK2Double(platform::DataExchange& dx, int id, double& value, double min, double max,
                   bool minInclusive, bool maxInclusive, bool allowUnset) {
    NumberExchange x{ExchangedNumber::kDouble, DBL_MAX, allowUnset, value};
    const bool check = ExchangeNumber(dx, id, x);
    value = x.value;
    if (check) {
        CheckRange(dx, x, min, max, minInclusive, maxInclusive);
    }
}

void DDX_QK2Float(platform::DataExchange& dx, int id, float& value, float min, float max,
                  bool minInclusive, bool maxInclusive, bool allowUnset) {
    NumberExchange x{ExchangedNumber::kFloat, FLT_MAX, allowUnset, value};
    const bool check = ExchangeNumber(dx, id, x);
    // A number beyond the float range keeps the refused value's sign.
    value = std::isinf(x.value) ? std::copysign(FLT_MAX, x.value) : static_cast<float>(x.value);
    // The check sees x.value, still infinite for an oversized number. The FLT_MAX stored in value
    // would pass where max is FLT_MAX itself.
    if (check) {
        CheckRange(dx, x, min, max, minInclusive, maxInclusive);
    }
}

void DDX_QK2UInt(platform::DataExchange& dx, int id, unsigned& value, unsigned min, unsigned max,
                 bool allowUnset) {
    NumberExchange x{ExchangedNumber::kUnsigned, static_cast<double>(kQK2UnsetUInt), allowUnset,
                     static_cast<double>(value)};
    const bool check = ExchangeNumber(dx, id, x);
    // ToExchangedType has brought a saved number into 0 to 4294967295, so this cast loses nothing.
    value = static_cast<unsigned>(x.value);
    if (check) {
        platform::DDV_MinMaxUInt(dx, value, min, max);
    }
}

void DDX_QK2ComboString(platform::DataExchange& dx, int id, QString& value, int maxChars,
                        bool allowUnset, bool valuePresent) {
    if (dx.HasFailed()) {
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
    if (combo == nullptr) {
        return;
    }
    // A present value switches the marker off: an empty text is then saved as empty, and a value
    // spelled like the marker is shown as it stands.
    const bool unsetAllowed = allowUnset && !valuePresent;
    if (dx.IsSaving()) {
        const QString text = combo->currentText();
        value = text.isEmpty() && unsetAllowed ? kQK2UnsetComboString : text;
    } else {
        if (unsetAllowed && value == kQK2UnsetComboString) {
            value.clear();
        }
        int found = -1;
        // Every text starts with the empty string, so without this test an empty value would
        // choose the first item.
        if (!value.isEmpty()) {
            for (int i = 0; i < combo->count() && found < 0; ++i) {
                // The first match in list order wins, not the closest: "A1" chooses "A10" when
                // that stands before "A1".
                if (combo->itemText(i).startsWith(value, Qt::CaseInsensitive)) {
                    found = i;
                }
            }
        }
        combo->setCurrentIndex(found);
        // This has to follow setCurrentIndex, because choosing index -1 empties the edit text.
        if (found < 0 && combo->isEditable()) {
            combo->setEditText(value);
        }
    }
    platform::DDV_MaxChars(dx, value, maxChars);
}
