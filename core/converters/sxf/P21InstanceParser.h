#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"
#include "core/converters/sxf/SfcFeatureParser.h"
#include "core/converters/sxf/SxfTextCodec.h"

#include <QByteArray>

#include <functional>

// Reads the entity instances of an ISO 10303-21 file ("#id = NAME(...);" in
// its DATA sections) as SXF records, the same records the SFC parser gives,
// so that one builder makes the document from either form. Values come out
// as the SFC form holds them: numbers and references as their text, texts
// decoded from the file's escapes and handed on as UTF-8, lists as
// "(a,b,c)", typed values as the value inside (in an AP202 file as
// "type(value)", the type in lower case). A complex instance (several
// partial entities) is one record named by its parts joined with '+'.
//
// The file is outside input: the record count, the arguments of a record,
// the length of a value and the nesting of lists are bounded, and a damaged
// instance stops the parse with kMalformed and its offset.
class DADURERUZ_API P21InstanceParser {
public:
    using Result = SfcFeatureParser::Result;

    static constexpr qsizetype kMaxRecords = SfcFeatureParser::kMaxRecords;
    static constexpr int kMaxArguments = SfcFeatureParser::kMaxArguments;
    static constexpr qsizetype kMaxArgumentLength = SfcFeatureParser::kMaxArgumentLength;
    static constexpr qsizetype kMaxNameLength = SfcFeatureParser::kMaxNameLength;
    static constexpr int kMaxDepth = 16;
    // Partial entities of one complex instance.
    static constexpr int kMaxParts = 16;

    // Raw bytes above 0x7F inside a text (which the standard does not allow,
    // but Japanese writers put Shift-JIS there) are read with codec.
    explicit P21InstanceParser(const SxfTextCodec& codec = SxfTextCodec(false)) : m_codec(codec) {}

    Result Parse(const QByteArray& data, const SfcFeatureParser::RecordSink& sink,
                 const std::function<bool(qsizetype)>& progress = {});
    qsizetype GetErrorOffset() const { return m_errorOffset; }
    // Whether the last parse met an instance of a feature record (a name
    // ending in "_feature"): STEP files of other schemas have none.
    bool HasFeatureRecords() const { return m_featureRecords; }
    // Whether the last parse met a header naming the AP202 form of SXF.
    bool IsAp202() const { return m_ap202; }
    // Reads the instances of an AP202 file too, rather than stopping at its
    // header with kNotSfc.
    void SetReadAp202(bool read) { m_readAp202 = read; }

    // The text of a quoted string body (between the quotes, '' still
    // doubled) with its escapes resolved; false for a broken escape.
    bool DecodeString(const QByteArray& body, QString& text) const;

private:
    struct Cursor;
    bool ParseHeader(Cursor& cursor);
    bool ParseInstance(Cursor& cursor, SxfRecord& record);
    bool ParseEntity(Cursor& cursor, QByteArray& name, SxfRecord* record);
    bool ParseValue(Cursor& cursor, int depth, QByteArray& value, bool& text);
    bool ParseString(Cursor& cursor, QByteArray& value);

    SxfTextCodec m_codec;
    qsizetype m_errorOffset = 0;
    bool m_featureRecords = false;
    // The header names the AP202 form of SXF (STEP entities, not feature
    // records): unless those are asked for, the parse stops after it with
    // kNotSfc.
    bool m_ap202 = false;
    bool m_readAp202 = false;
};
