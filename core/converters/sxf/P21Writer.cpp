#include "core/converters/sxf/P21Writer.h"

#include "core/converters/sxf/SfcWriter.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

bool IsP21Integer(const QByteArray& text) {
    qsizetype i = text.startsWith('-') || text.startsWith('+') ? 1 : 0;
    if (i >= text.size() || text.size() > 19) {
        return false;
    }
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// A real as the standard writes it, from its text: a point always, an
// upper-case exponent ("1e-05" becomes "1.E-05"), the digits as they were.
QByteArray P21Real(const QByteArray& number) {
    QByteArray text = number.toUpper();
    const qsizetype digits = text.startsWith('-') || text.startsWith('+') ? 1 : 0;
    if (digits >= text.size() || text[digits] < '0' || text[digits] > '9') {
        text.insert(digits, '0');
    }
    if (!text.contains('.')) {
        const qsizetype exponent = text.indexOf('E');
        text.insert(exponent < 0 ? text.size() : exponent, '.');
    }
    return text;
}

bool IsP21Reference(const QByteArray& text) {
    return text.size() > 1 && text.size() <= 19 && text.startsWith('#') &&
           IsP21Integer(text.mid(1)) && text[1] != '-' && text[1] != '+';
}

// A value the SFC form wrote bare or in plain quotes: a number, a
// reference, a list of them, or else a string.
QByteArray P21PlainValue(const QByteArray& raw, int depth = 0) {
    const QByteArray value = raw.trimmed();
    if (value == "$") {
        return value;
    }
    if (IsP21Integer(value)) {
        return value.startsWith('+') ? value.mid(1) : value;
    }
    if (IsP21Reference(value)) {
        return value;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Only plain decimal texts: "inf", "nan" and hex forms are no P21 reals.
    const bool plain = std::all_of(value.cbegin(), value.cend(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    });
    if (ok && plain && std::isfinite(number)) {
        return P21Real(value);
    }
    if (depth == 0 && value.size() >= 2 && value.front() == '(' && value.back() == ')') {
        const QByteArray inner = value.mid(1, value.size() - 2).trimmed();
        if (inner.isEmpty()) {
            return "()";
        }
        QByteArray list = "(";
        for (const QByteArray& element : inner.split(',')) {
            list += (list.size() > 1 ? "," : "") + P21PlainValue(element, depth + 1);
        }
        return list + ')';
    }
    return P21Writer::QuotedString(QString::fromLatin1(raw));
}

}  // namespace

QByteArray P21Writer::QuotedString(const QString& text) {
    QByteArray out = "'";
    bool wide = false;
    const QList<uint> points = text.toUcs4();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const uint point = points[i];
        if (point >= 0x20 && point < 0x7F) {
            if (wide) {
                out += "\\X0\\";
                wide = false;
            }
            out += point == '\''   ? QByteArray("''")
                   : point == '\\' ? QByteArray("\\\\")
                                   : QByteArray(1, static_cast<char>(point));
            continue;
        }
        if (point > 0xFFFF) {
            if (wide) {
                out += "\\X0\\";
                wide = false;
            }
            out += "\\X4\\" + QByteArray::number(point, 16).toUpper().rightJustified(8, '0') +
                   "\\X0\\";
            continue;
        }
        if (!wide) {
            out += "\\X2\\";
            wide = true;
        }
        out += QByteArray::number(point, 16).toUpper().rightJustified(4, '0');
    }
    if (wide) {
        out += "\\X0\\";
    }
    return out + '\'';
}

QByteArray P21Writer::FileText(const char* mode, const QString& fileName,
                               const QByteArray& instances) {
    return "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('SCADEC level2 " + QByteArray(mode) +
           "'),'2;1');\r\nFILE_NAME(" + QuotedString(fileName) + ",'" +
           QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() +
           "',(''),(''),'SCADEC_API_Ver3.30$$2.0','Kestrad','');\r\n"
           "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n" +
           instances + "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
}

QByteArray P21Writer::InstanceText(const SxfRecord& record, const SxfTextCodec& codec) {
    QByteArray out =
        '#' + QByteArray::number(record.instanceId) + '=' + record.name.toUpper() + '(';
    for (std::size_t i = 0; i < record.arguments.size(); ++i) {
        const bool text = i < record.textArguments.size() && record.textArguments[i];
        out += (i > 0 ? "," : "") + (text ? QuotedString(codec.Decode(record.arguments[i]))
                                          : P21PlainValue(record.arguments[i]));
    }
    return out + ");\r\n";
}

bool P21Writer::ForEachRecord(const Draw2dDocument& document, RecordId paperId,
                              const SfcWriter::BreakUp& breakUp, const QString& fileName,
                              const SfcFeatureParser::RecordSink& sink, int& skipped) {
    // The records are the SFC writer's, read back through the SFC form's
    // own parser, so that both forms carry the same.
    SfcWriter sfc(document, paperId);
    sfc.SetBreakUp(breakUp);
    QByteArray sfcBytes;
    if (!sfc.Write(sfcBytes, fileName)) {
        return false;
    }
    skipped = sfc.GetSkippedCount();
    SfcFeatureParser parser;
    return parser.Parse(sfcBytes, sink) == SfcFeatureParser::kOk;
}

bool P21Writer::Write(QByteArray& out, const QString& fileName) {
    // The SFC writer writes its texts in Shift-JIS.
    const SxfTextCodec shiftJis(false);
    QByteArray instances;
    if (!ForEachRecord(
            m_document, m_paperId, m_breakUp, fileName,
            [&](const SxfRecord& record) {
                instances += InstanceText(record, shiftJis);
                return true;
            },
            m_skipped)) {
        return false;
    }
    out = FileText("feature_mode", fileName, instances);
    return true;
}
