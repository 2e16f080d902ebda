#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"
#include "core/converters/sxf/SfcFeatureParser.h"
#include "core/converters/sxf/SfcWriter.h"
#include "core/converters/sxf/SxfTextCodec.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QByteArray>
#include <QString>

class Draw2dDocument;

// Writes one paper of a document in the P21 form: the records the SFC
// writer makes, each as an ISO 10303-21 entity instance of the same name and
// arguments, typed (strings, integers, reals, references, lists), texts in
// the standard's escapes so that the file is plain ASCII.
class DADURERUZ_API P21Writer {
public:
    P21Writer(const Draw2dDocument& document, RecordId paperId)
        : m_document(document), m_paperId(paperId) {}

    // Which kinds go out as their parts, as for the SFC form.
    void SetBreakUp(const SfcWriter::BreakUp& breakUp) { m_breakUp = breakUp; }
    // False when paperId names no paper.
    bool Write(QByteArray& out, const QString& fileName);
    // Features of kinds the exchange form has no record for.
    int GetSkippedCount() const { return m_skipped; }

    // Hands each record the SFC writer makes of the paper to sink; false
    // when paperId names no paper. skipped: the features it has no record for.
    static bool ForEachRecord(const Draw2dDocument& document, RecordId paperId,
                              const SfcWriter::BreakUp& breakUp, const QString& fileName,
                              const SfcFeatureParser::RecordSink& sink, int& skipped);
    // The whole file: the header of the SXF mode ("feature_mode",
    // "AP202_mode") naming fileName, then the instances as the DATA section.
    static QByteArray FileText(const char* mode, const QString& fileName,
                               const QByteArray& instances);
    // "#id=NAME(args);" for record; its texts are read with codec.
    static QByteArray InstanceText(const SxfRecord& record, const SxfTextCodec& codec);
    // A quoted string: printable ASCII as it is, a quote doubled, a
    // backslash doubled, every other letter in \X2\ (or \X4\) escapes.
    static QByteArray QuotedString(const QString& text);

private:
    const Draw2dDocument& m_document;
    RecordId m_paperId;
    SfcWriter::BreakUp m_breakUp;
    int m_skipped = 0;
};
