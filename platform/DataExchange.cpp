/*
 * Carries values between a dialog's controls and the caller's variables, in the direction IsSaving
 * gives, and checks them on save. Each DDX function finds its control through PrepareCtrl, which
 * also remembers it as the prepared control. The DDV checks take no id and rely on that memory for
 * the focus and the length limit, so each one must directly follow the DDX call for its value.
 * After Fail, the exchange functions return at once, so the first refusal ends the run.
 */
#include "platform/DataExchange.h"

#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <cfloat>

namespace platform {

QWidget* DataExchange::PrepareCtrl(int id) {
    // The id is matched as decimal text, so id 1001 finds the object named "1001" at any depth
    // below the dialog. A failed lookup also clears the previously prepared control.
    m_prepared = m_dialog != nullptr ? m_dialog->findChild<QWidget*>(QString::number(id)) : nullptr;
    return m_prepared;
}

void DataExchange::Warn(const QString& text, unsigned style) const {
    MessageBox::Show(m_dialog, text, QString(), style);
}

void DataExchange::Fail() {
    m_failed = true;
    if (m_prepared != nullptr) {
        m_prepared->setFocus();
    }
}

void DDX_Check(DataExchange& dx, int id, int& value) {
    if (dx.HasFailed()) {
        return;
    }
    auto* box = qobject_cast<QAbstractButton*>(dx.PrepareCtrl(id));
    if (box == nullptr) {
        return;
    }
    // Only a check box with its third state switched on keeps this pointer; every other button is
    // handled as plain on or off.
    auto* threeState = qobject_cast<QCheckBox*>(box);
    if (threeState != nullptr && !threeState->isTristate()) {
        threeState = nullptr;
    }
    if (dx.IsSaving()) {
        // The partial state is tested first because such a box also reports isChecked() as true
        // and would otherwise be saved as 1.
        value = threeState != nullptr && threeState->checkState() == Qt::PartiallyChecked
                    ? 2
                    : (box->isChecked() ? 1 : 0);
    } else if (threeState != nullptr && value == 2) {
        threeState->setCheckState(Qt::PartiallyChecked);
    } else {
        box->setChecked(value != 0);
    }
}

void DDX_Radio(DataExchange& dx, std::initializer_list<int> ids, int& value) {
    if (dx.HasFailed()) {
        return;
    }
    // Counts positions in `ids`, including controls the dialog lacks, so with the second of three
    // missing the third is still index 2.
    int index = 0;
    int chosen = -1;
    for (const int id : ids) {
        if (auto* radio = qobject_cast<QAbstractButton*>(dx.PrepareCtrl(id))) {
            if (dx.IsSaving()) {
                if (radio->isChecked()) {
                    chosen = index;
                }
            } else {
                // Auto-exclusive radios cannot all be cleared by unchecking
                // one; a value outside the group leaves the group unchosen.
                const bool exclusive = radio->autoExclusive();
                radio->setAutoExclusive(false);
                radio->setChecked(index == value);
                radio->setAutoExclusive(exclusive);
            }
        }
        ++index;
    }
    if (dx.IsSaving()) {
        value = chosen;
    }
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
    if (dx.HasFailed()) {
        return;
    }
    auto* list = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
    if (list == nullptr) {
        return;
    }
    if (dx.IsSaving()) {
        index = list->currentIndex();
    } else {
        // An index outside the list clears the selection: with three entries, 3 becomes -1.
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    }
}

void DDX_Text(DataExchange& dx, int id, int& value) {
    if (dx.HasFailed()) {
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(dx.PrepareCtrl(id));
    if (edit == nullptr) {
        return;
    }
    if (!dx.IsSaving()) {
        edit->setText(QString::number(value));
        return;
    }
    bool ok = false;
    // " 42 " gives 42, while empty text, "4.5" or a number too large for int leaves `value`
    // untouched and fails the run.
    const int typed = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        dx.Warn(LoadResString(kIdpParseInt), mb::kOk);
        dx.Fail();
        return;
    }
    value = typed;
}

void DDV_MinMaxInt(DataExchange& dx, int value, int min, int max) {
    if (!dx.IsSaving() || dx.HasFailed() || (value >= min && value <= max)) {
        return;
    }
    dx.Warn(LoadResString(kIdpParseIntRange).arg(min).arg(max), mb::kOk | mb::kIconWarning);
    dx.Fail();
}

void DDV_MinMaxDouble(DataExchange& dx, double value, double min, double max) {
    // Both bounds are allowed. A NaN fails both comparisons and is therefore refused.
    if (!dx.IsSaving() || dx.HasFailed() || (value >= min && value <= max)) {
        return;
    }
    dx.Warn(LoadResString(kIdpParseRealRange)
                .arg(QString::number(min, 'g', DBL_DIG), QString::number(max, 'g', DBL_DIG)),
            mb::kOk | mb::kIconWarning);
    dx.Fail();
}

void DDV_MinMaxUInt(DataExchange& dx, unsigned value, unsigned min, unsigned max) {
    if (!dx.IsSaving() || dx.HasFailed() || (value >= min && value <= max)) {
        return;
    }
    dx.Warn(LoadResString(kIdpParseIntRange).arg(min).arg(max), mb::kOk | mb::kIconWarning);
    dx.Fail();
}

void DDV_MaxChars(DataExchange& dx, const QString& value, int maxChars) {
    if (dx.HasFailed()) {
        return;
    }
    QWidget* control = dx.PreparedCtrl();
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Null for a combo that is not editable, in which case loading sets no limit.
        edit = combo->lineEdit();
    }
    if (!dx.IsSaving()) {
        if (edit != nullptr) {
            edit->setMaxLength(maxChars);
        }
        return;
    }
    // The size counts UTF-16 units, so a character outside the basic plane counts as two.
    if (value.size() > maxChars) {
        dx.Warn(LoadResString(kIdpParseStringSize).arg(maxChars), mb::kOk | mb::kIconWarning);
        dx.Fail();
    }
}

}  // namespace platform
