/*
 * Moves a document's eight texts and its list of user-defined properties between memory and the
 * property sets of a compound file. One table pairs each stored name with the member that holds
 * its text; clearing, comparing, reading and writing walk that table or search it through
 * FindText. Reading replaces the whole content of the object. Writing gathers the object's own
 * values first, then puts the file's other standard properties in front of them and hands over the
 * combined list.
 */
#include "app/QK2DocumentProperties.h"

#include "platform/CompoundFile.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// Property set strings end at a null character.
QString StoredText(const QString& text) {
    // A text "ab", null, "cd" is stored as "ab"; the text in memory keeps its full length.
    const qsizetype end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

// OLE dates span the years 100 to 9999 of local time.
bool IsStorableDate(const QDateTime& time) {
    // The year is taken after conversion to local time: 31 December 9999, 23:30 UTC, falls in the
    // year 10000 east of Greenwich and is refused there.
    const int year = time.toLocalTime().date().year();
    return time.isValid() && year >= 100 && year <= 9999;
}

// Returns false in each case, so a caller can report and leave in one statement; error may be
// null.
bool Fail(QString* error, const QString& text) {
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

}  // namespace

// libgsf knows the standard properties by these names and stores them under the published ids.
struct QK2DocumentProperties::TextField {
    // A pointer to member instead of a reference lets one entry serve two objects, as
    // HasSameValues needs.
    const char16_t* name;
    QString QK2DocumentProperties::*text;
};

// A standard property missing from this table is not read into the object, but WriteToStorage
// still carries it over from the file.
const QK2DocumentProperties::TextField QK2DocumentProperties::kTextFields[] = {
    {u"dc:title", &QK2DocumentProperties::m_title},           // summary information, 2
    {u"dc:subject", &QK2DocumentProperties::m_subject},       // 3
    {u"dc:creator", &QK2DocumentProperties::m_author},        // 4
    {u"dc:keywords", &QK2DocumentProperties::m_keywords},     // 5
    {u"dc:description", &QK2DocumentProperties::m_comments},  // 6
    {u"gsf:category", &QK2DocumentProperties::m_category},    // document summary, 2
    {u"gsf:manager", &QK2DocumentProperties::m_manager},      // 14
    {u"dc:publisher", &QK2DocumentProperties::m_company},     // 15
};

QK2DocumentProperties::QK2DocumentProperties(platform::Document* document) : m_document(document) {}

bool QK2DocumentProperties::HasSameValues(const QK2DocumentProperties& other) const {
    for (const TextField& field : kTextFields) {
        if (this->*field.text != other.*field.text) {
            return false;
        }
    }
    // The lists are compared element by element, so order and reserved numbers count; the owning
    // document does not.
    return m_userDefined == other.m_userDefined;
}

void QK2DocumentProperties::Clear() {
    for (const TextField& field : kTextFields) {
        (this->*field.text).clear();
    }
    m_userDefined.clear();
}

int QK2DocumentProperties::AddUserDefinedProperty(const QK2DocumentUserDefinedProperty& property) {
    m_userDefined.append(property);
    return int(m_userDefined.size()) - 1;
}

void QK2DocumentProperties::RemoveAllUserDefinedProperties() {
    m_userDefined.clear();
}

const QK2DocumentUserDefinedProperty& QK2DocumentProperties::GetUserDefinedProperty(
    int index) const {
    if (index < 0 || index >= m_userDefined.size()) {
        throw std::out_of_range("user-defined property index out of range");
    }
    return m_userDefined[index];
}

// The pointer leads into this object, so writing through the non-const overload changes the member
// itself. Null means that the name is not in the table.
const QString* QK2DocumentProperties::FindText(const QString& name) const {
    for (const TextField& field : kTextFields) {
        if (name == QStringView(field.name)) {
            return &(this->*field.text);
        }
    }
    return nullptr;
}

QString* QK2DocumentProperties::FindText(const QString& name) {
    return const_cast<QString*>(std::as_const(*this).FindText(name));
}

bool QK2DocumentProperties::ReadFromStorage(const platform::CompoundFile& storage, QString* error) {
    // Clearing comes before the read, so a failure cannot leave the values of an earlier file
    // behind.
    Clear();
    const std::optional<platform::CompoundProperties> properties = storage.ReadProperties(error);
    if (!properties) {
        return false;
    }
    for (const platform::CompoundProperty& property : *properties) {
        if (QString* text = FindText(property.name)) {
            *text = property.value.typeId() == QMetaType::QString ? property.value.toString()
                                                                  : QString();
        } else if (platform::CompoundFile::IsUserDefinedPropertyName(property.name)) {
            // The constructor filters the value, so an unsupported kind keeps its name with an
            // empty value. The reserved number is not written to the file and comes back as
            // kDefaultReserved.
            m_userDefined.append(QK2DocumentUserDefinedProperty(property.name, property.value));
        }
    }
    return true;
}

bool QK2DocumentProperties::WriteToStorage(platform::CompoundFile& storage, QString* error) const {
    platform::CompoundProperties own;
    for (const TextField& field : kTextFields) {
        own.append({QString::fromUtf16(field.name), StoredText(this->*field.text)});
    }
    QStringList leftOut;
    QSet<QString> usedNames;
    for (const QK2DocumentUserDefinedProperty& property : m_userDefined) {
        const QString& name = property.GetName();
        const QString foldedName = name.toCaseFolded();
        QVariant value = property.GetValue();
        const bool isDate = value.typeId() == QMetaType::QDateTime;
        // The first property with a name wins: after "Client", a later "CLIENT" is left out. A
        // refused property does not claim its name, so "Due" with an unstorable date does not
        // block a valid "due" after it.
        if (!platform::CompoundFile::IsUserDefinedPropertyName(name) ||
            usedNames.contains(foldedName) || (isDate && !IsStorableDate(value.toDateTime()))) {
            leftOut.append(u'\'' + name + u'\'');
            continue;
        }
        usedNames.insert(foldedName);
        // value is a copy, so these conversions leave the property in memory as it is.
        if (isDate) {
            value = QVariant::fromValue(platform::CompoundOleDate{value.toDateTime()});
        } else if (value.typeId() == QMetaType::QString) {
            value = StoredText(value.toString());
        }
        own.append({name, value});
    }

    // Standard properties that this object does not hold (another program's, say) stay.
    platform::CompoundProperties all;
    // Property sets that cannot be read count as having nothing to keep. Stored user-defined
    // properties are skipped on purpose: own holds the current ones, and copying the old ones
    // would bring removed properties back.
    if (const std::optional<platform::CompoundProperties> stored = storage.ReadProperties()) {
        for (const platform::CompoundProperty& property : *stored) {
            if (FindText(property.name) == nullptr &&
                !platform::CompoundFile::IsUserDefinedPropertyName(property.name)) {
                all.append(property);
            }
        }
    }
    // Has to be noted before own is appended, since the list is never empty afterwards.
    const bool keepsOthers = !all.isEmpty();
    all.append(own);
    QString reason;
    bool written = storage.WriteProperties(all, &reason);
    if (!written && keepsOthers) {
        // A foreign value that cannot be written back must not cost the document its own.
        written = storage.WriteProperties(own, &reason);
    }
    if (!written) {
        return Fail(error, reason);
    }
    // The storage already holds the rest at this point, so false does not mean that nothing was
    // written.
    if (!leftOut.isEmpty()) {
        return Fail(error, QStringLiteral("These user-defined properties cannot be stored in a "
                                          "property set and were left out: %1")
                               .arg(leftOut.join(QStringLiteral(", "))));
    }
    return true;
}
