#include "controls/QK2DataExchange.h"

#include "commands/framework/NumericTextConversion.h"
#include "controls/CQK2DoubleEdit.h"
#include "platform/DataExchange.h"
#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QLineEdit>

#include <cfloat>

namespace {

// "Enter a value from %1 to %2." and its three open-bound forms.
constexpr unsigned kIdsRangeClosed = 10124;
constexpr unsigned kIdsRangeOpen = 10125;
constexpr unsigned kIdsRangeUpperOpen = 10126;
constexpr unsigned kIdsRangeLowerOpen = 10127;

// Bounds read as the user types them: in the edit's own form where that is
// not a plain number, else with all significant digits.
QString BoundText(const CQK2DoubleEdit* edit, double bound) {
    if (edit != nullptr) {
        const auto& units = NumericTextConversion::GetUnitSettings();
        const int kind = edit->GetValueKind();
        const bool ownForm =
            (kind >= 0 && kind <= 2 &&
             (units.lengthUnitFormat == kLengthUnitFeetInchFraction ||
              units.lengthUnitFormat == kLengthUnitFeetInchDecimal)) ||
            (kind == CQK2DoubleEdit::kKindAngle &&
             units.angleUnitFormat == kAngleUnitDegreeMinuteSecond);
        QString text;
        if (ownForm && edit->FormatValue(bound, text, -1)) {
            return text;
        }
    }
    return QString::number(bound, 'g', DBL_DIG);
}

void CheckRange(platform::DataExchange& dx, const CQK2DoubleEdit* edit, double value, double min,
                double max, bool minInclusive, bool maxInclusive) {
    const bool aboveMin = minInclusive ? value >= min : value > min;
    const bool belowMax = maxInclusive ? value <= max : value < max;
    if (aboveMin && belowMax) {
        return;
    }
    const unsigned id = minInclusive ? (maxInclusive ? kIdsRangeClosed : kIdsRangeUpperOpen)
                                     : (maxInclusive ? kIdsRangeLowerOpen : kIdsRangeOpen);
    dx.Warn(LoadResString(id).arg(BoundText(edit, min), BoundText(edit, max)),
            platform::mb::kOk | platform::mb::kIconWarning);
    dx.Fail();
}

}  // namespace

bool DDX_QK2DoubleEditValue(bool save, CQK2DoubleEdit* edit, double* out, double value) {
    if (!save) {
        edit->SetValue(value);
        return true;
    }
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
    if (dx.HasFailed()) {
        return;
    }
    QWidget* control = dx.PrepareCtrl(id);
    auto* edit = qobject_cast<CQK2DoubleEdit*>(control);
    auto* plain = qobject_cast<QLineEdit*>(control);
    if (plain == nullptr) {
        return;
    }
    if (!dx.IsSaving()) {
        if (allowUnset && value == DBL_MAX) {
            if (edit != nullptr) {
                edit->SetUnset();
            } else {
                plain->clear();
            }
        } else if (edit != nullptr) {
            DDX_QK2DoubleEditValue(false, edit, nullptr, value);
        } else {
            plain->setText(QString::number(value, 'g', DBL_DIG));
        }
        return;
    }
    if (edit != nullptr) {
        if (allowUnset && edit->IsUnset()) {
            value = DBL_MAX;
            return;
        }
        double read = value;
        if (!DDX_QK2DoubleEditValue(true, edit, &read, value)) {
            dx.Warn(LoadResString(platform::kIdpParseReal), platform::mb::kOk);
            dx.Fail();
            return;
        }
        value = read;
    } else {
        const QString text = plain->text().left(32);
        if (allowUnset && text.isEmpty()) {
            value = DBL_MAX;
            return;
        }
        bool ok = false;
        const double read = text.trimmed().toDouble(&ok);
        if (!ok) {
            dx.Warn(LoadResString(platform::kIdpParseReal), platform::mb::kOk);
            dx.Fail();
            return;
        }
        value = read;
    }
    if (!allowUnset || value != DBL_MAX) {
        CheckRange(dx, edit, value, min, max, minInclusive, maxInclusive);
    }
}
