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

    // The part of the stream that is damaged, for the report.
    enum Part : int {
        kPartUnknown = 0,
        kPartDocumentValues = 1,
        kPartTables = 2,  // colours, line types and line widths
        kPartHatchPatterns = 3,
        kPartLayers = 4,
        kPartSettings = 5,
        kPartComponents = 6,
        kPartDrawings = 7,
        kPartViews = 8,
        kPartSelectionFilter = 9,
        kPartPlot = 10,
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

    // Where the damage lies: the part of the stream; within the drawings and
    // the component definitions, the name of the one being read (empty when
    // its name could not be read) and the feature being read in it (kind 0
    // when none; number 0 when its number could not be read).
    int GetPart() const { return m_part; }
    void SetPart(int part) { m_part = part; }
    const QString& GetOwnerName() const { return m_ownerName; }
    void SetOwnerName(const QString& name) { m_ownerName = name; }
    int GetFeatureKind() const { return m_featureKind; }
    int GetFeatureNo() const { return m_featureNo; }
    void SetFeature(int kind, int number) {
        m_featureKind = kind;
        m_featureNo = number;
    }

private:
    int m_cause;
    QString m_fileName;
    QString m_detail;
    int m_part = kPartUnknown;
    QString m_ownerName;
    int m_featureKind = 0;
    int m_featureNo = 0;
};
