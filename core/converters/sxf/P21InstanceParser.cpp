/*
 * Reads an ISO 10303-21 text file and hands its DATA instances one after another to a sink as flat
 * records of a name and argument texts. Parse checks the frame words and the header, then goes
 * through the DATA sections; ParseInstance reads one instance, ParseEntity a name with its
 * arguments, and ParseValue one argument, calling itself for nested values. They share one Cursor,
 * which moves forward as pieces are taken, while m_errorOffset follows behind it to mark where a
 * failure lies. The header has to come first, because it sets m_ap202, which decides both whether
 * the file is read at all and how typed values are written out.
 */
#include "core/converters/sxf/P21InstanceParser.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// Least distance in bytes between two progress calls. It is looked at only after a whole instance,
// so a long instance stretches it.
constexpr qsizetype kP21ProgressStride = 1 << 16;
// Header entities (FILE_DESCRIPTION, FILE_NAME, FILE_SCHEMA and a few more).
constexpr int kP21MaxHeaderEntities = 64;
// A token is cut soon after this many characters. What is left of it then stands where a comma or
// bracket must follow, and the parse fails there.
constexpr qsizetype kP21MaxNumberLength = 64;

// ASCII only, whatever the locale. The underscore counts as a letter, so file_description is one
// keyword.
bool IsP21Letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// False for the '\0' that Peek gives at the end, which is what stops the digit loops there.
bool IsP21Digit(char c) {
    return c >= '0' && c <= '9';
}

// Value of one hex digit in either case, or -1 for another character.
int P21HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// count hex digits at text[pos] as one number, or -1.
long long P21HexNumber(const QByteArray& text, qsizetype pos, int count) {
    // Checked before reading, so a text cut off inside an escape gives -1 and no read past its
    // end.
    if (pos + count > text.size()) {
        return -1;
    }
    // Eight digits can reach FFFFFFFF, too much for a 32-bit int, hence long long. For example
    // "00E9" gives 14 * 16 + 9 = 233.
    long long value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = P21HexValue(text[pos + i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

// Lead bytes of two-byte Shift_JIS characters. The gap from 0xA0 to 0xDF holds the single-byte
// katakana, which must not swallow the byte after them.
bool IsShiftJisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A number's text as the builder reads it: integers as written, reals in
// their shortest exact form (the file's "2." or "1.5E-3" are not what
// every reader of the SFC form takes).
QByteArray P21NumberText(const QByteArray& token, bool real, bool& ok) {
    ok = false;
    if (!real) {
        // The conversion only tests the range; the digits themselves are returned, so "+007" gives
        // "007". A lone sign or a number beyond 64 bits leaves ok false.
        const QByteArray digits = token.startsWith('+') ? token.mid(1) : token;
        digits.toLongLong(&ok);
        return digits;
    }
    // A digit is put after a bare point before converting: "2." becomes "2.0" and goes out as "2",
    // "1.E5" becomes "1.0E5".
    QByteArray plain = token;
    if (plain.endsWith('.')) {
        plain += '0';
    }
    plain.replace(".E", ".0E").replace(".e", ".0e");
    const double value = plain.toDouble(&ok);
    ok = ok && std::isfinite(value);
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
}

}  // namespace

// The reading position, passed by reference through the parse methods. It refers to the caller's
// bytes and does not own them. After a failed parse pos may stand in the middle of a value, so
// callers give up and do not try another reading from there.
struct P21InstanceParser::Cursor {
    const QByteArray& data;
    qsizetype pos = 0;

    bool AtEnd() const { return pos >= data.size(); }
    // '\0' at the end matches no token start, so callers can test the character without a bounds
    // check of their own.
    char Peek() const { return pos < data.size() ? data[pos] : '\0'; }

    // Spaces and comments; false for a comment that never ends.
    bool SkipBlanks() {
        // Blanks and comments may alternate, so after a comment the blanks are skipped again.
        for (;;) {
            while (pos < data.size() && (data[pos] == ' ' || data[pos] == '\t' ||
                                         data[pos] == '\r' || data[pos] == '\n')) {
                ++pos;
            }
            if (pos + 1 < data.size() && data[pos] == '/' && data[pos + 1] == '*') {
                const qsizetype close = data.indexOf("*/", pos + 2);
                if (close < 0) {
                    return false;
                }
                pos = close + 2;
                continue;
            }
            return true;
        }
    }

    // Skips blanks first, and they stay skipped on false. The character itself is left in place
    // then, so a caller can try ',' and after it ')'.
    bool Take(char c) {
        if (!SkipBlanks() || Peek() != c) {
            return false;
        }
        ++pos;
        return true;
    }

    // A keyword (letters, digits, '_' and, for the frame's own words, '-');
    // a user-defined entity name starts with '!'.
    QByteArray Keyword(bool frame = false) {
        if (!SkipBlanks()) {
            return {};
        }
        const qsizetype start = pos;
        if (Peek() == '!') {
            ++pos;
        }
        // A '!' with no letter behind it is given back, and the empty result means no keyword
        // stands here.
        if (!IsP21Letter(Peek())) {
            pos = start;
            return {};
        }
        // Runs at most one character past the limit, enough to tell a name that is too long
        // without scanning all of it. Such a name is refused, not shortened.
        while (pos < data.size() && pos - start <= kMaxNameLength &&
               (IsP21Letter(data[pos]) || IsP21Digit(data[pos]) || (frame && data[pos] == '-'))) {
            ++pos;
        }
        if (pos - start > kMaxNameLength) {
            pos = start;
            return {};
        }
        return data.mid(start, pos - start);
    }
};

// Turns the raw text between the outer quotes into Unicode. An escape it does not know, or one
// with bad digits, fails the whole string, and text then holds only the part before it.
bool P21InstanceParser::DecodeString(const QByteArray& body, QString& text) const {
    text.clear();
    qsizetype i = 0;
    const qsizetype size = body.size();
    while (i < size) {
        const unsigned char c = static_cast<unsigned char>(body[i]);
        if (c == '\'') {
            // The body keeps a quote doubled.
            text += u'\'';
            // Steps over two bytes without looking at the second: ParseString ends a body only at
            // an undoubled quote, so quotes inside come in pairs.
            i += 2;
            continue;
        }
        if (c >= 0x80) {
            // Raw bytes no escape covers: a run of them in the file's text code.
            const qsizetype start = i;
            while (i < size && (static_cast<unsigned char>(body[i]) & 0x80) != 0) {
                // The second byte of a Shift_JIS pair may be below 0x80, even a backslash as in
                // 0x95 0x5C. It has to go with its lead byte, or it would be read as the start of
                // an escape. In UTF-8 the bytes of such characters all have the high bit, so
                // single steps do.
                const bool pair =
                    !m_codec.IsUtf8() && IsShiftJisLead(static_cast<unsigned char>(body[i]));
                i += pair && i + 1 < size ? 2 : 1;
            }
            text += m_codec.Decode(body.mid(start, i - start));
            continue;
        }
        if (c != '\\') {
            text += QChar(c);
            ++i;
            continue;
        }
        if (i + 1 < size && body[i + 1] == '\\') {
            text += u'\\';
            i += 2;
        } else if (i + 3 < size && body[i + 1] == 'S' && body[i + 2] == '\\') {
            // The upper half of the code page: ISO 8859-1 here.
            text += QChar(static_cast<unsigned char>(body[i + 3]) | 0x80);
            // For example \S\i gives 0x69 | 0x80 = 0xE9, an e with an acute accent.
            i += 4;
        } else if (i + 3 < size && body[i + 1] == 'P' && body[i + 3] == '\\' &&
                   body[i + 2] >= 'A' && body[i + 2] <= 'I') {
            i += 4;  // a code page switch; only its \S\ letters would differ
        } else if (i + 4 < size && body[i + 1] == 'X' && body[i + 2] == '\\') {
            const long long code = P21HexNumber(body, i + 3, 2);
            if (code < 0) {
                return false;
            }
            text += QChar(static_cast<char16_t>(code));
            i += 5;
        } else if (i + 3 < size && body[i + 1] == 'X' &&
                   (body[i + 2] == '2' || body[i + 2] == '4') && body[i + 3] == '\\') {
            const int width = body[i + 2] == '2' ? 4 : 8;
            i += 4;
            for (;;) {
                // The end mark is looked for before each number. Where it is missing, the digits
                // run out or turn bad and P21HexNumber gives -1, so the loop ends in any case.
                if (i + 3 < size && body[i] == '\\' && body[i + 1] == 'X' && body[i + 2] == '0' &&
                    body[i + 3] == '\\') {
                    i += 4;
                    break;
                }
                const long long code = P21HexNumber(body, i, width);
                if (code < 0 || code > 0x10FFFF) {
                    return false;
                }
                if (width == 4) {
                    // A character beyond FFFF comes as two surrogate units, appended one after the
                    // other to form the pair QString expects.
                    text += QChar(static_cast<char16_t>(code));
                } else {
                    const char32_t point = static_cast<char32_t>(code);
                    text += QString::fromUcs4(&point, 1);
                }
                i += width;
            }
        } else {
            return false;
        }
    }
    return true;
}

// Expects the cursor on the opening quote and leaves it behind the closing one. The value is UTF-8
// without the outer quotes and with doubled quotes made single: 'it''s' gives it's.
bool P21InstanceParser::ParseString(Cursor& cursor, QByteArray& value) {
    const QByteArray& data = cursor.data;
    const qsizetype start = ++cursor.pos;
    qsizetype pos = start;
    for (;;) {
        const qsizetype quote = data.indexOf('\'', pos);
        if (quote < 0 || quote - start > kMaxArgumentLength) {
            return false;
        }
        // Two quotes in a row are one quote of the text, so the search goes on behind both.
        if (quote + 1 < data.size() && data[quote + 1] == '\'') {
            pos = quote + 2;
            continue;
        }
        QString text;
        if (!DecodeString(data.mid(start, quote - start), text)) {
            return false;
        }
        value = text.toUtf8();
        cursor.pos = quote + 1;
        return true;
    }
}

// The first character decides the kind of value. The text flag is what tells the string '$' from
// an unset value, since both give "$"; depth counts the lists and typed values around this one.
bool P21InstanceParser::ParseValue(Cursor& cursor, int depth, QByteArray& value, bool& text) {
    text = false;
    if (!cursor.SkipBlanks()) {
        return false;
    }
    const QByteArray& data = cursor.data;
    const char c = cursor.Peek();
    if (c == '\'') {
        text = true;
        return ParseString(cursor, value);
    }
    if (c == '$' || c == '*') {
        // An unset value, or one the schema derives: neither is stated.
        ++cursor.pos;
        value = "$";
        return true;
    }
    if (c == '#') {
        const qsizetype start = cursor.pos++;
        // Takes up to 18 digits after the '#', the same bound ParseInstance sets for an instance's
        // own number. A lone '#' is refused below.
        while (IsP21Digit(cursor.Peek()) && cursor.pos - start <= 18) {
            ++cursor.pos;
        }
        value = data.mid(start, cursor.pos - start);
        return value.size() > 1 && value.size() <= 19;
    }
    if (c == '.') {
        const qsizetype start = ++cursor.pos;
        while (cursor.pos - start <= kMaxNameLength &&
               (IsP21Letter(cursor.Peek()) || IsP21Digit(cursor.Peek()))) {
            ++cursor.pos;
        }
        // An enumeration needs a name and its closing point; .T. gives "T", while ".." and ".5"
        // fail.
        if (cursor.pos == start || cursor.Peek() != '.') {
            return false;
        }
        value = data.mid(start, cursor.pos - start);
        ++cursor.pos;
        return true;
    }
    if (c == '"') {
        const qsizetype close = data.indexOf('"', cursor.pos + 1);
        if (close < 0 || close - cursor.pos > kMaxArgumentLength) {
            return false;
        }
        value = data.mid(cursor.pos + 1, close - cursor.pos - 1);
        cursor.pos = close + 1;
        return std::all_of(value.cbegin(), value.cend(),
                           [](char h) { return P21HexValue(h) >= 0; });
    }
    if (c == '(') {
        // Bounds the recursion, so deeply nested input fails here and does not exhaust the stack.
        if (depth >= kMaxDepth) {
            return false;
        }
        ++cursor.pos;
        // A list becomes one argument, written again without blanks or comments: (1., 'a''b' , $)
        // gives (1,'a''b',$).
        value = "(";
        if (cursor.Take(')')) {
            value += ')';
            return true;
        }
        for (;;) {
            QByteArray element;
            bool elementText = false;
            if (!ParseValue(cursor, depth + 1, element, elementText)) {
                return false;
            }
            // Texts get their quotes back, doubled inside, so that a comma or bracket in a text is
            // not taken for one of the list.
            if (elementText) {
                element = '\'' + element.replace('\'', "''") + '\'';
            }
            if (value.size() + element.size() > kMaxArgumentLength) {
                return false;
            }
            value += element;
            if (cursor.Take(',')) {
                value += ',';
                continue;
            }
            if (!cursor.Take(')')) {
                return false;
            }
            value += ')';
            return true;
        }
    }
    if (IsP21Digit(c) || c == '+' || c == '-') {
        const qsizetype start = cursor.pos;
        bool real = false;
        ++cursor.pos;
        while (cursor.pos - start <= kP21MaxNumberLength) {
            const char d = cursor.Peek();
            if (d == '.' || d == 'E' || d == 'e') {
                // Signs are taken only once a point or exponent was seen, as in 1E-5. In 1-2 the
                // number ends at the minus, and the caller fails for want of a comma or bracket.
                real = true;
            } else if (!IsP21Digit(d) && !((d == '+' || d == '-') && real)) {
                break;
            }
            ++cursor.pos;
        }
        bool ok = false;
        value = P21NumberText(data.mid(start, cursor.pos - start), real, ok);
        return ok;
    }
    if (IsP21Letter(c)) {
        // A typed value, TYPE(value): the value is what the record holds.
        const QByteArray type = cursor.Keyword().toLower();
        if (depth >= kMaxDepth || type.isEmpty() || !cursor.Take('(')) {
            return false;
        }
        // The inner value's text flag passes through. LENGTH_MEASURE(2.) gives "2" here, and
        // "length_measure(2)" once the type is put back for AP202.
        if (!ParseValue(cursor, depth + 1, value, text) || !cursor.Take(')')) {
            return false;
        }
        // AP202 entities tell their values apart by type (a box's height,
        // width, slant and rotation), so there the type stays: type(value),
        // a text in it quoted as in a list.
        if (m_ap202) {
            if (text) {
                value = '\'' + value.replace('\'', "''") + '\'';
                // The quotes are now part of the value. With the flag left set, an enclosing list
                // would quote it a second time.
                text = false;
            }
            if (type.size() + value.size() + 2 > kMaxArgumentLength) {
                return false;
            }
            value = type + '(' + value + ')';
        }
        return true;
    }
    return false;
}

// Adds to the record's arguments without clearing them, which lets ParseInstance gather several
// entities in one record. The name comes back in lower case, as later comparisons expect.
bool P21InstanceParser::ParseEntity(Cursor& cursor, QByteArray& name, SxfRecord* record) {
    name = cursor.Keyword().toLower();
    if (name.isEmpty() || !cursor.Take('(')) {
        return false;
    }
    if (cursor.Take(')')) {
        return true;
    }
    for (;;) {
        m_errorOffset = cursor.pos;
        QByteArray value;
        bool text = false;
        if (!ParseValue(cursor, 0, value, text)) {
            return false;
        }
        if (record != nullptr) {
            // Counts the arguments already in the record, so the limit holds for all parts of an
            // instance together.
            if (static_cast<int>(record->arguments.size()) >= kMaxArguments) {
                return false;
            }
            // The two lists grow together: textArguments[i] belongs to arguments[i].
            record->arguments.push_back(std::move(value));
            record->textArguments.push_back(text);
        }
        if (cursor.Take(',')) {
            continue;
        }
        return cursor.Take(')');
    }
}

// Expects the cursor on '#'. The record is reused from instance to instance, so its lists are
// emptied before anything is added.
bool P21InstanceParser::ParseInstance(Cursor& cursor, SxfRecord& record) {
    const QByteArray& data = cursor.data;
    record.offset = cursor.pos;
    record.arguments.clear();
    record.textArguments.clear();
    m_errorOffset = cursor.pos;
    ++cursor.pos;  // '#'
    const qsizetype digits = cursor.pos;
    long long id = 0;
    // Eighteen digits stay below the long long limit. A nineteenth is left unread, and the '='
    // expected next then fails.
    while (cursor.pos < data.size() && IsP21Digit(data[cursor.pos]) && cursor.pos - digits < 18) {
        id = id * 10 + (data[cursor.pos] - '0');
        ++cursor.pos;
    }
    if (cursor.pos == digits || !cursor.Take('=')) {
        return false;
    }
    record.instanceId = id;
    if (!cursor.SkipBlanks()) {
        return false;
    }
    if (cursor.Peek() == '(') {
        ++cursor.pos;
        record.name.clear();
        // A complex instance, (A(1)B('x')), gives the name "a+b" and the arguments 1 and x in one
        // run, with nothing to mark where a part's arguments begin. An empty pair of brackets is
        // refused below.
        for (int parts = 0; !cursor.Take(')'); ++parts) {
            QByteArray part;
            if (parts >= kMaxParts || !ParseEntity(cursor, part, &record)) {
                return false;
            }
            record.name += (parts > 0 ? "+" : "") + part;
        }
        if (record.name.isEmpty()) {
            return false;
        }
    } else if (!ParseEntity(cursor, record.name, &record)) {
        return false;
    }
    // Stays set for the rest of the file once one such name was seen. For a complex instance the
    // last part's name counts.
    if (record.name.endsWith("_feature")) {
        m_featureRecords = true;
    }
    m_errorOffset = cursor.pos;
    return cursor.Take(';');
}

bool P21InstanceParser::ParseHeader(Cursor& cursor) {
    for (int count = 0;; ++count) {
        if (!cursor.SkipBlanks()) {
            return false;
        }
        m_errorOffset = cursor.pos;
        const qsizetype start = cursor.pos;
        if (cursor.Keyword() == "ENDSEC") {
            return cursor.Take(';');
        }
        // The word was only looked at to find ENDSEC; ParseEntity reads the name itself, so the
        // cursor goes back to it.
        cursor.pos = start;
        QByteArray name;
        SxfRecord entity;
        if (count >= kP21MaxHeaderEntities || !ParseEntity(cursor, name, &entity) ||
            !cursor.Take(';')) {
            return false;
        }
        // SXF names its STEP form (AP202 entities) in the file's description.
        if (name == "file_description" && !entity.arguments.empty() &&
            entity.arguments[0].toLower().contains("ap202_mode")) {
            m_ap202 = true;
        }
    }
}

// Records reach the sink as they are read, so a later failure does not take back those already
// handed over. The sink must be set, while progress may be empty.
P21InstanceParser::Result P21InstanceParser::Parse(const QByteArray& data,
                                                   const SfcFeatureParser::RecordSink& sink,
                                                   const std::function<bool(qsizetype)>& progress) {
    m_errorOffset = 0;
    m_featureRecords = false;
    m_ap202 = false;
    Cursor cursor{data};
    // Steps over a UTF-8 byte order mark, which would otherwise hide the first keyword.
    if (data.startsWith("\xEF\xBB\xBF")) {
        cursor.pos = 3;
    }
    // A file without the opening frame word is of another kind and gives kNotSfc; kMalformed is
    // kept for one that starts rightly and then breaks.
    if (cursor.Keyword(true) != "ISO-10303-21" || !cursor.Take(';')) {
        return SfcFeatureParser::kNotSfc;
    }
    if (cursor.Keyword() != "HEADER" || !cursor.Take(';') || !ParseHeader(cursor)) {
        m_errorOffset = cursor.pos;
        return SfcFeatureParser::kMalformed;
    }
    // A parser set for one of the two forms declines the other here, before the sink has seen a
    // record.
    if (m_ap202 != m_readAp202) {
        return SfcFeatureParser::kNotSfc;
    }
    qsizetype recordCount = 0;
    qsizetype nextProgress = kP21ProgressStride;
    bool anyData = false;
    SxfRecord record;
    // One pass for each DATA section. The record count and the progress mark run on across
    // sections. A file cut off early gives an empty keyword here and so ends as malformed.
    for (;;) {
        m_errorOffset = cursor.pos;
        const QByteArray section = cursor.Keyword(true);
        if (section == "END-ISO-10303-21") {
            // The closing word counts only after at least one DATA section, though that section
            // may hold no instances.
            return cursor.Take(';') && anyData ? SfcFeatureParser::kOk
                                               : SfcFeatureParser::kMalformed;
        }
        if (section != "DATA") {
            return SfcFeatureParser::kMalformed;
        }
        anyData = true;
        // A DATA section may name its schema: DATA('name', ('schema'));
        if (cursor.SkipBlanks() && cursor.Peek() == '(') {
            QByteArray ignored;
            bool text = false;
            if (!ParseValue(cursor, 0, ignored, text)) {
                return SfcFeatureParser::kMalformed;
            }
        }
        if (!cursor.Take(';')) {
            return SfcFeatureParser::kMalformed;
        }
        for (;;) {
            if (!cursor.SkipBlanks()) {
                return SfcFeatureParser::kMalformed;
            }
            // Between instances only ENDSEC may stand in place of a '#'.
            if (cursor.Peek() != '#') {
                m_errorOffset = cursor.pos;
                if (cursor.Keyword() != "ENDSEC" || !cursor.Take(';')) {
                    return SfcFeatureParser::kMalformed;
                }
                break;
            }
            if (++recordCount > kMaxRecords) {
                return SfcFeatureParser::kTooLarge;
            }
            if (!ParseInstance(cursor, record)) {
                return SfcFeatureParser::kMalformed;
            }
            if (!sink(record)) {
                return SfcFeatureParser::kRejected;
            }
            // The next mark is set from the present position, not the old mark, so one long
            // instance brings one call and not several in a row.
            if (cursor.pos >= nextProgress) {
                nextProgress = cursor.pos + kP21ProgressStride;
                if (progress && !progress(cursor.pos)) {
                    return SfcFeatureParser::kCancelled;
                }
            }
        }
    }
}
