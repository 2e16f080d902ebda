#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QString>

#include <exception>

// Raised when a document stream cannot be read. The program maps the cause
// to its message texts, so the numbers are fixed.
class VIVORU_API CQK2ArchiveException : public std::exception {
public:
    enum Cause : int {
        kCorrupt = 0,       // corrupt or truncated
        kNewerVersion = 1,  // written by a newer format version
        kNotDocument = 2,   // not a document stream of this program
    };

    explicit CQK2ArchiveException(int cause, QString fileName = QString())
        : m_cause(cause), m_fileName(std::move(fileName)) {}
    ~CQK2ArchiveException() override;

    int GetCause() const { return m_cause; }
    const QString& GetFileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    // What an unexpected failure inside the reader said, when this exception
    // stands for it; empty for the reader's own refusals. For logs and for
    // the fuzzers, which count it as a fault to mend.
    const QString& GetDetail() const { return m_detail; }
    void SetDetail(const QString& detail) { m_detail = detail; }
    const char* what() const noexcept override;

private:
    int m_cause;
    QString m_fileName;
    QString m_detail;
};
