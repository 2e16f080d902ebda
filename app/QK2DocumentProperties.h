#pragma once

#include "app/QK2DocumentUserDefinedProperty.h"

#include <QList>
#include <QString>

namespace platform {
class CompoundFile;
class Document;
}  // namespace platform

// The descriptive properties of a document and its ordered user-defined properties, kept in the
// native file's standard property sets (summary information, document summary information and
// its user-defined section) so that other programs can read them. UI thread only.
class QK2DocumentProperties {
public:
    // The document owns the object; it may be null where no document is involved.
    explicit QK2DocumentProperties(platform::Document* document);

    platform::Document* GetDocument() const { return m_document; }

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetSubject() const { return m_subject; }
    void SetSubject(const QString& subject) { m_subject = subject; }
    const QString& GetAuthor() const { return m_author; }
    void SetAuthor(const QString& author) { m_author = author; }
    const QString& GetKeywords() const { return m_keywords; }
    void SetKeywords(const QString& keywords) { m_keywords = keywords; }
    const QString& GetComments() const { return m_comments; }
    void SetComments(const QString& comments) { m_comments = comments; }
    const QString& GetManager() const { return m_manager; }
    void SetManager(const QString& manager) { m_manager = manager; }
    const QString& GetCompany() const { return m_company; }
    void SetCompany(const QString& company) { m_company = company; }
    const QString& GetCategory() const { return m_category; }
    void SetCategory(const QString& category) { m_category = category; }

    // Empties the eight texts and removes every user-defined property.
    void Clear();
    // The same texts and user-defined properties, in the same order.
    bool HasSameValues(const QK2DocumentProperties& other) const;

    // Appends a copy; answers its index.
    int AddUserDefinedProperty(const QK2DocumentUserDefinedProperty& property);
    void RemoveAllUserDefinedProperties();
    int GetUserDefinedPropertyCount() const { return int(m_userDefined.size()); }
    // Throws std::out_of_range for an index outside 0 .. count - 1.
    const QK2DocumentUserDefinedProperty& GetUserDefinedProperty(int index) const;

    // Clears the object, then takes the texts and the user-defined properties (in their stored
    // order) from the storage's property sets; a file without them reads as empty. A standard
    // property that is not a text reads as an empty text. False, with the object left cleared,
    // when the property sets cannot be read.
    bool ReadFromStorage(const platform::CompoundFile& storage, QString* error = nullptr);

    // Writes the eight texts (empty ones too) and replaces the user-defined section with this
    // object's properties; the storage's other standard properties stay. Texts end at a null
    // character, as property set strings do. A user-defined property that a property set cannot
    // hold is left out: a name that is empty, longer than 127 characters, that of a standard
    // property or one already used (names compare case-insensitively, as in property sets), and
    // a date outside the years 100 to 9999. False when such properties were left out (the rest
    // is written) or when the storage refused the write (nothing changes); the error says which.
    bool WriteToStorage(platform::CompoundFile& storage, QString* error = nullptr) const;

private:
    struct TextField;
    static const TextField kTextFields[];
    const QString* FindText(const QString& name) const;
    QString* FindText(const QString& name);

    platform::Document* m_document;
    QString m_title;
    QString m_subject;
    QString m_author;
    QString m_keywords;
    QString m_comments;
    QString m_manager;
    QString m_company;
    QString m_category;
    QList<QK2DocumentUserDefinedProperty> m_userDefined;
};
