#pragma once

#include "app/QK2DocumentUserDefinedProperty.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

// Edits one user-defined property: its type (text, number or date), name and value. OK checks
// the value against the type and keeps the dialog open, with a warning, when it does not fit.
class CUserDefinedPropertyDialog : public QDialog {
    Q_OBJECT

public:
    enum : int { kIdType = 1016, kIdName = 1014, kIdValue = 1015 };
    enum TypeIndex : int { kTypeText = 0, kTypeNumber = 1, kTypeDate = 2 };

    explicit CUserDefinedPropertyDialog(QWidget* parent = nullptr);

    void SetProperty(const QK2DocumentUserDefinedProperty& property);
    void GetProperty(QK2DocumentUserDefinedProperty& property) const { property = m_property; }

    // The type a value is listed under, and its text as the list and the edit show it.
    static int TypeIndexOf(const QVariant& value);
    static QString TypeText(const QVariant& value);
    static QString ValueText(const QVariant& value);
    // The value the typed text stands for under that type; an invalid QVariant when it does not
    // read as one. A number is a whole 32-bit number where it can be, else a floating number.
    static QVariant ParseValue(int typeIndex, const QString& text);

    int DoModal();
    void accept() override;

private:
    QK2DocumentUserDefinedProperty m_property;
    QComboBox* m_type = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_value = nullptr;
};
