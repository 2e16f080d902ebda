/*
 * Turns a property's value into editable text and back again, with one of three types chosen in a
 * combo box. SetProperty stores a copy, DoModal fills the fields from it and runs the dialog, and
 * accept parses the text and writes the copy only when it fits the type. GetProperty therefore
 * holds the new values after kIdOk and the unchanged ones after a cancel. The static helpers work
 * without a dialog, so the property list can use the same type names and value texts.
 */
#include "app/CUserDefinedPropertyDialog.h"

#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// The combo rows, the TypeIndex values and these strings share one order; index 2, the date, is
// string 10404. Changing one of them means changing all three.
constexpr unsigned kIdsTypeText = 10402;  // then number and date
constexpr unsigned kIdsBadNumber = 10406;
constexpr unsigned kIdsBadDate = 10407;
constexpr unsigned kIdsDialogCaption = 52428;
constexpr unsigned kIdsTypeLabel = 52429;
constexpr unsigned kIdsNameLabel = 52430;
constexpr unsigned kIdsValueLabel = 52431;

// Starts with the locale's short form, the one ValueText writes, then tries the long form and last
// the ISO form. In each form a full date and time is tried before a bare date, which becomes the
// first moment of that day in local time. Text that fits none gives an invalid QDateTime.
QDateTime ReadDateText(const QString& text) {
    const QString trimmed = text.trimmed();
    const QLocale locale;
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        QDateTime time = locale.toDateTime(trimmed, format);
        if (time.isValid()) {
            return time;
        }
        const QDate date = locale.toDate(trimmed, format);
        if (date.isValid()) {
            return date.startOfDay();
        }
    }
    QDateTime time = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!time.isValid()) {
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        if (date.isValid()) {
            time = date.startOfDay();
        }
    }
    return time;
}

}  // namespace

CUserDefinedPropertyDialog::CUserDefinedPropertyDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsDialogCaption));
    m_type = new QComboBox(this);
    m_type->setObjectName(QString::number(kIdType));
    for (unsigned i = 0; i < 3; ++i) {
        m_type->addItem(LoadResString(kIdsTypeText + i));
    }
    m_name = new QLineEdit(this);
    m_name->setObjectName(QString::number(kIdName));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QString::number(kIdValue));
    m_value->setMinimumWidth(260);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    AddDialogHelpButton(buttons);
    // accept is virtual, so OK reaches the override below and its check, although QDialog's is
    // named here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(LoadResString(kIdsTypeLabel), m_type);
    form->addRow(LoadResString(kIdsNameLabel), m_name);
    form->addRow(LoadResString(kIdsValueLabel), m_value);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int CUserDefinedPropertyDialog::TypeIndexOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::Double:
        case QMetaType::LongLong:
            return kTypeNumber;
        case QMetaType::QDateTime:
            return kTypeDate;
        // Types outside the cases above, and an empty variant, count as text.
        default:
            return kTypeText;
    }
}

QString CUserDefinedPropertyDialog::TypeText(const QVariant& value) {
    return LoadResString(kIdsTypeText + unsigned(TypeIndexOf(value)));
}

QString CUserDefinedPropertyDialog::ValueText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Double:
            // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 shows as
            // 0.3.
            return QString::number(value.toDouble(), 'g', 15);
        case QMetaType::QDateTime:
            // Shown in local time because typed dates are read as local time too.
            return QLocale().toString(value.toDateTime().toLocalTime(), QLocale::ShortFormat);
        default:
            return value.toString();
    }
}

// For a number, "42" gives the int 42. "3000000000" reads as a whole number but exceeds the int
// range, so it falls through and becomes a double, as "1.5" does. Both conversions use the C
// locale, so the decimal sign is a point whatever the user's language.
QVariant CUserDefinedPropertyDialog::ParseValue(int typeIndex, const QString& text) {
    if (typeIndex == kTypeNumber) {
        bool ok = false;
        const qlonglong whole = text.trimmed().toLongLong(&ok, 10);
        if (ok && whole >= std::numeric_limits<int>::min() &&
            whole <= std::numeric_limits<int>::max()) {
            return int(whole);
        }
        const double number = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(number)) {
            return number;
        }
        return {};
    }
    if (typeIndex == kTypeDate) {
        const QDateTime time = ReadDateText(text);
        return time.isValid() ? QVariant(time) : QVariant();
    }
    // Text is kept as typed, outer spaces included, and is valid even when empty, so this type
    // never fails the check in accept.
    return text;
}

void CUserDefinedPropertyDialog::SetProperty(const QK2DocumentUserDefinedProperty& property) {
    m_property = property;
}

int CUserDefinedPropertyDialog::DoModal() {
    // The fields are refilled on each run, so SetProperty has to be called before this.
    const QVariant& value = m_property.GetValue();
    m_type->setCurrentIndex(TypeIndexOf(value));
    m_name->setText(m_property.GetName());
    m_value->setText(ValueText(value));
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CUserDefinedPropertyDialog::accept() {
    const int type = m_type->currentIndex();
    const QVariant value = ParseValue(type, m_value->text());
    // Only a number or a date can fail, hence the choice between two messages. Returning without
    // QDialog::accept keeps the dialog open and the stored property untouched.
    if (!value.isValid()) {
        platform::MessageBox::Warning(
            this, LoadResString(type == kTypeDate ? kIdsBadDate : kIdsBadNumber));
        m_value->setFocus();
        m_value->selectAll();
        return;
    }
    m_property.SetName(m_name->text());
    m_property.SetValue(value);
    QDialog::accept();
}
