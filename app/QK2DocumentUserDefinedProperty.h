#pragma once

#include <QString>
#include <QVariant>

// One named user-defined document property. Its value is text (QString), a whole number (int or
// qint64), a floating number (double), a date (QDateTime) or a flag (bool); a value of any other
// kind is held as empty (an invalid QVariant), so only values a property set can store get in.
class QK2DocumentUserDefinedProperty {
public:
    // The reserved number of every property the program makes.
    static constexpr int kDefaultReserved = -1;

    QK2DocumentUserDefinedProperty() = default;
    QK2DocumentUserDefinedProperty(const QString& name, const QVariant& value,
                                   int reserved = kDefaultReserved);

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

    int GetReserved() const { return m_reserved; }
    void SetReserved(int reserved) { m_reserved = reserved; }

    const QVariant& GetValue() const { return m_value; }
    void SetValue(const QVariant& value);

    // Whether a value of this kind is kept rather than made empty.
    static bool IsSupportedValue(const QVariant& value);

    // Values are equal only when they are of the same kind: 1, 1.0 and "1" differ.
    bool operator==(const QK2DocumentUserDefinedProperty& other) const;

private:
    QString m_name;
    int m_reserved = kDefaultReserved;
    QVariant m_value;
};
