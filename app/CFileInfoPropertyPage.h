#pragma once

#include "platform/PropertyPage.h"

#include <QString>

class CQK2Doc;

// The read-only page about the document's file: name, type, folder, size, times and attributes.
// A document without a path shows an empty page; a file whose status cannot be read shows no
// size, times or attributes.
class CFileInfoPropertyPage : public platform::PropertyPage {
    Q_OBJECT

public:
    enum : int {
        kIdFileName = 1008,
        kIdFileType = 1009,
        kIdLocation = 1010,
        kIdSize = 1011,
        kIdCreated = 1012,
        kIdModified = 1013,
        kIdAccessed = 1014,
        kIdReadOnly = 1005,
        kIdHidden = 1024,
        kIdArchive = 1006,
        kIdSystem = 1025,
        kIdIcon = 1021,
    };

    explicit CFileInfoPropertyPage(QWidget* parent = nullptr);

    void SetDocument(const CQK2Doc* document) { m_document = document; }

    // "1.5 MB (1,572,864 bytes)": the size in bytes, KB or MB with one decimal, then the byte
    // count, both with a comma after every third digit of their integer part.
    static QString FormatFileSize(qint64 size);
    // A comma after every third digit, counted from the right, of the part before the first ".".
    static QString InsertThousandsSeparators(const QString& number);

protected:
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    struct EditField;
    struct CheckField;
    static const EditField kEditFields[];
    static const CheckField kCheckFields[];
    void FillFromFile(const QString& path);

    const CQK2Doc* m_document = nullptr;
    QString m_fileName;
    QString m_fileType;
    QString m_location;
    QString m_size;
    QString m_created;
    QString m_modified;
    QString m_accessed;
    int m_readOnly = 0;
    int m_hidden = 0;
    int m_archive = 0;
    int m_system = 0;
};
