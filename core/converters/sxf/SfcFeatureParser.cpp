#include "core/converters/sxf/SfcFeatureParser.h"

#include <algorithm>

namespace {

constexpr char kSfcCommentOpen[] = "/*SXF";
constexpr char kSfcCommentClose[] = "SXF*/";
constexpr qsizetype kSfcProgressStride = 1 << 16;

bool IsSfcSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void SkipSfcSpaces(const QByteArray& data, qsizetype& pos) {
    while (pos < data.size() && IsSfcSpace(data[pos])) {
        ++pos;
    }
}

bool StartsAt(const QByteArray& data, qsizetype pos, const char* text) {
    const qsizetype length = static_cast<qsizetype>(std::char_traits<char>::length(text));
    return pos + length <= data.size() && std::equal(text, text + length, data.constData() + pos);
}

// The next byte that is not a space after pos, or 0 at the end.
char NextNonSpace(const QByteArray& data, qsizetype pos) {
    SkipSfcSpaces(data, pos);
    return pos < data.size() ? data[pos] : '\0';
}

}  // namespace

int SfcFeatureParser::LineOfOffset(const QByteArray& data, qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, data.size());
    return 1 + static_cast<int>(std::count(data.cbegin(), data.cbegin() + offset, '\n'));
}

SfcFeatureParser::Result SfcFeatureParser::Parse(const QByteArray& data, const RecordSink& sink,
                                                 const std::function<bool(qsizetype)>& progress) {
    m_errorOffset = 0;
    qsizetype recordCount = 0;
    SxfRecord record;
    qsizetype pos = 0;
    // A byte order mark may lead a file saved as UTF-8.
    if (StartsAt(data, 0, "\xEF\xBB\xBF")) {
        pos = 3;
    }
    SkipSfcSpaces(data, pos);
    if (!StartsAt(data, pos, "ISO-10303-21;")) {
        return kNotSfc;
    }
    qsizetype nextProgress = kSfcProgressStride;
    bool anyComment = false;
    for (;;) {
        const qsizetype open = data.indexOf(kSfcCommentOpen, pos);
        if (open < 0) {
            break;
        }
        anyComment = true;
        pos = open + 5;
        for (;;) {
            SkipSfcSpaces(data, pos);
            if (StartsAt(data, pos, kSfcCommentClose)) {
                pos += 5;
                break;
            }
            if (pos >= data.size() || data[pos] != '#') {
                m_errorOffset = pos;
                return kMalformed;
            }
            if (++recordCount > kMaxRecords) {
                return kTooLarge;
            }
            record.arguments.clear();
            record.textArguments.clear();
            if (!ParseRecord(data, pos, record)) {
                return kMalformed;
            }
            if (!sink(record)) {
                return kRejected;
            }
            if (pos >= nextProgress) {
                nextProgress = pos + kSfcProgressStride;
                if (progress && !progress(pos)) {
                    return kCancelled;
                }
            }
        }
    }
    return anyComment ? kOk : kNotSfc;
}

bool SfcFeatureParser::ParseRecord(const QByteArray& data, qsizetype& pos, SxfRecord& record) {
    record.offset = pos;
    m_errorOffset = pos;
    ++pos;  // '#'
    const qsizetype digits = pos;
    long long id = 0;
    while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9' && pos - digits < 18) {
        id = id * 10 + (data[pos] - '0');
        ++pos;
    }
    if (pos == digits) {
        return false;
    }
    record.instanceId = id;
    SkipSfcSpaces(data, pos);
    if (pos >= data.size() || data[pos] != '=') {
        return false;
    }
    ++pos;
    SkipSfcSpaces(data, pos);
    const qsizetype nameStart = pos;
    while (pos < data.size() && pos - nameStart <= kMaxNameLength &&
           ((data[pos] >= 'a' && data[pos] <= 'z') || (data[pos] >= 'A' && data[pos] <= 'Z') ||
            (data[pos] >= '0' && data[pos] <= '9') || data[pos] == '_')) {
        ++pos;
    }
    if (pos == nameStart || pos - nameStart > kMaxNameLength) {
        return false;
    }
    record.name = data.mid(nameStart, pos - nameStart).toLower();
    SkipSfcSpaces(data, pos);
    if (pos >= data.size() || data[pos] != '(') {
        return false;
    }
    ++pos;
    if (NextNonSpace(data, pos) == ')') {
        SkipSfcSpaces(data, pos);
    } else {
        for (;;) {
            if (static_cast<int>(record.arguments.size()) >= kMaxArguments) {
                return false;
            }
            QByteArray argument;
            bool text = false;
            m_errorOffset = pos;
            if (!ParseArgument(data, pos, argument, text)) {
                return false;
            }
            record.arguments.push_back(std::move(argument));
            record.textArguments.push_back(text);
            SkipSfcSpaces(data, pos);
            if (pos < data.size() && data[pos] == ',') {
                ++pos;
                continue;
            }
            break;
        }
    }
    if (pos >= data.size() || data[pos] != ')') {
        m_errorOffset = pos;
        return false;
    }
    ++pos;
    SkipSfcSpaces(data, pos);
    if (pos < data.size() && data[pos] == ';') {
        ++pos;
    }
    return true;
}

bool SfcFeatureParser::ParseArgument(const QByteArray& data, qsizetype& pos, QByteArray& argument,
                                     bool& text) {
    SkipSfcSpaces(data, pos);
    qsizetype start = pos;
    while (pos < data.size() && data[pos] == '\\') {
        ++pos;
    }
    const qsizetype backslashes = pos - start;
    const bool escaped = backslashes > 0;
    text = escaped;
    if (pos < data.size() && data[pos] == '\'') {
        // Texts are written \'...\' (numbers '...'): a text ends at the quote
        // that a backslash precedes and a separator follows, so a quote or a
        // Shift-JIS trail byte 0x5C inside it does not end it early.
        ++pos;
        start = pos;
        for (;;) {
            const qsizetype quote = data.indexOf('\'', pos);
            if (quote < 0 || quote - start > kMaxArgumentLength) {
                return false;
            }
            const char after = NextNonSpace(data, quote + 1);
            const bool ends = after == ',' || after == ')';
            if (!escaped && ends) {
                argument = data.mid(start, quote - start);
                pos = quote + 1;
                return true;
            }
            if (escaped && ends && quote > start && data[quote - 1] == '\\') {
                // As many backslashes close the text as opened it; one more
                // before them is a Shift-JIS trail byte of the last letter.
                qsizetype end = quote;
                while (end > start && quote - end < backslashes && data[end - 1] == '\\') {
                    --end;
                }
                argument = data.mid(start, end - start);
                pos = quote + 1;
                return true;
            }
            pos = quote + 1;
        }
    }
    if (escaped) {
        return false;
    }
    // A bare value ($, an unquoted number).
    while (pos < data.size() && data[pos] != ',' && data[pos] != ')' && !IsSfcSpace(data[pos])) {
        if (pos - start > kMaxNameLength) {
            return false;
        }
        ++pos;
    }
    argument = data.mid(start, pos - start);
    return pos > start;
}
