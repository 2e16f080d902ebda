#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"

#include <QByteArray>

#include <functional>
#include <vector>

// One feature of an SXF file: "#id = name(arguments)". Arguments keep their
// bytes as written, without their quotes; text arguments stay undecoded.
struct SxfRecord {
    long long instanceId = 0;
    QByteArray name;
    std::vector<QByteArray> arguments;
    // Which arguments were written as texts, for the forms that type values.
    std::vector<bool> textArguments;
    // Where the record starts in the file, for the error text.
    qsizetype offset = 0;
};

// Splits the feature comments of an SFC file ("/*SXF" ... "SXF*/" in the
// DATA section of an ISO 10303-21 file) into records and hands each to a
// sink, so that memory does not grow with the file. The file is outside
// input: every length and count is bounded and a damaged record stops the
// parse with kMalformed and its offset.
class DADURERUZ_API SfcFeatureParser {
public:
    // kRejected: the sink answered false.
    enum Result { kOk, kNotSfc, kMalformed, kTooLarge, kCancelled, kRejected };

    static constexpr qsizetype kMaxRecords = 16'000'000;
    static constexpr int kMaxArguments = 64;
    // Coordinate lists of long polylines are single arguments.
    static constexpr qsizetype kMaxArgumentLength = 16 << 20;
    static constexpr qsizetype kMaxNameLength = 64;

    using RecordSink = std::function<bool(const SxfRecord&)>;

    // progress gets the offset reached now and then; false cancels.
    Result Parse(const QByteArray& data, const RecordSink& sink,
                 const std::function<bool(qsizetype)>& progress = {});
    // Where a kMalformed parse stopped.
    qsizetype GetErrorOffset() const { return m_errorOffset; }

    // The 1-based line of offset in data.
    static int LineOfOffset(const QByteArray& data, qsizetype offset);

private:
    bool ParseRecord(const QByteArray& data, qsizetype& pos, SxfRecord& record);
    bool ParseArgument(const QByteArray& data, qsizetype& pos, QByteArray& argument, bool& text);

    qsizetype m_errorOffset = 0;
};
