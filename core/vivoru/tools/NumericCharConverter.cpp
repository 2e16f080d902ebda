/*
 * Turns typed text into numbers, integers, angles, points and scale factors, and writes numbers,
 * points and angles back as text. Typed text is first normalized, then read by a recursive descent
 * Parser that does arithmetic, user constants and feet and inch marks. The degree-minute-second
 * reader borrows only the Parser's scanning members and keeps its own rule for the order of units.
 * The writers for fractions, feet and inches and degree-minute-second split a magnitude into a
 * whole part and a rounded count, so that a carry reaches the larger unit. The public readers
 * change their value outputs only on success.
 */
#include "core/vivoru/tools/NumericCharConverter.h"

#include <QStringView>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/tqge/TqGe.h"
#include "core/vivoru/settings/InputConstValue.h"
#include "core/vivoru/tools/TqLanguage.h"

namespace {

// For the fraction formats this is the power of two of the denominator, so 8 means 1/256. For the
// decimal formats it is the number of decimals, so counts reach at most 10^8.
constexpr int kMaxPrecision = 8;
// Precision 1 writes minutes, 2 seconds, and each step above that one decimal of a second. The
// limit of 6 therefore means four decimals of a second.
constexpr int kMaxDmsPrecision = 6;
constexpr double kInchesPerFoot = 12.0;
constexpr double kMillimetresPerInch = 25.4;
// 100 grads are 90 degrees: reading multiplies by this, writing divides by it.
constexpr double kDegreesPerGrad = 0.9;
// Deep enough for any typed text; a deeper one is refused, not a stack overflow.
constexpr int kMaxNesting = 200;

const QChar kDegreeSign(0x00B0);

// Typed text as the parser reads it: full-width forms (an IME's digits and
// signs) become ASCII, primes become the feet and inch marks.
QString Normalize(const QString& text) {
    QString result = text;
    // Compatibility normalization leaves the minus sign U+2212 as it is, so it has to be replaced
    // by hand before the parser can see an ASCII '-'.
    result.replace(QChar(0x2212), QLatin1Char('-'));
    result.replace(QChar(0x2032), QLatin1Char('\''));
    // This has to come before the normalization below, which would split a double prime into two
    // single primes, and those would no longer match any mark the parser knows.
    result.replace(QChar(0x2033), QLatin1Char('"'));
    return result.normalized(QString::NormalizationForm_KC).trimmed();
}

// ASCII only, unlike QChar::isDigit, because the scanned literal goes through toLatin1 to
// from_chars, which knows no other digits.
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool IsLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsDegreeMark(QChar c) {
    if (c == kDegreeSign || c == QLatin1Char('d')) {
        return true;
    }
    // The mark that FormatDegreeMinuteSecond writes comes from the same language string, so
    // written angles can be read back. A string longer than one character is not recognized here,
    // since marks are compared one character at a time.
    const QString mark = TqLanguage::GetString(TqLanguage::kDegreeMark);
    return mark.size() == 1 && c == mark.front();
}

// Recursive descent over one text. Every Parse/Scan member either succeeds
// having consumed its part, or fails; callers that try alternatives restore
// the position themselves.
class Parser {
public:
    // The parser keeps a view and a plain pointer, so the text and the constants must outlive it.
    // constants may be null; every letter that would need one then makes the parse fail.
    Parser(QStringView text, const InputConstValue* constants, bool feetInch)
        : m_text(text), m_constants(constants), m_feetInch(feetInch) {}

    // Sums the terms from left to right, so "10-2-3" is (10-2)-3 = 5. It stops with success at the
    // first character that is neither '+' nor '-', which may be a closing bracket or stray text.
    // The outermost caller therefore has to check AtEnd as well.
    bool ParseExpression(double& value) {
        if (!ParseTerm(value)) {
            return false;
        }
        for (;;) {
            SkipSpaces();
            const QChar op = Peek();
            if (op != QLatin1Char('+') && op != QLatin1Char('-')) {
                return true;
            }
            ++m_pos;
            double right = 0.0;
            if (!ParseTerm(right)) {
                return false;
            }
            value = op == QLatin1Char('+') ? value + right : value - right;
        }
    }

    bool AtEnd() {
        SkipSpaces();
        return m_pos >= m_text.size();
    }

    // An unsigned decimal number: digits with an optional fraction and
    // exponent. isInteger tells whether it was digits only.
    bool ScanDecimal(double& value, bool* isInteger = nullptr) {
        // Remembered so that a failure gives back the whole number. Callers such as
        // ScanInchesAfterFeet rely on this when they try another reading.
        const qsizetype start = m_pos;
        qsizetype digits = 0;
        while (IsDigit(Peek())) {
            ++m_pos;
            ++digits;
        }
        bool integer = true;
        if (Peek() == QLatin1Char('.')) {
            integer = false;
            ++m_pos;
            while (IsDigit(Peek())) {
                ++m_pos;
                ++digits;
            }
        }
        // Digits on either side of the point are enough, so "5." and ".5" are numbers, but a lone
        // "." is not.
        if (digits == 0) {
            m_pos = start;
            return false;
        }
        // An "e" not followed by an exponent is left for the constants.
        if (Peek() == QLatin1Char('e') || Peek() == QLatin1Char('E')) {
            // Looks ahead without moving m_pos: "2e+3" is 2000, while in "2e" the position stays
            // on the 'e' and ParsePostfix can multiply by a constant of that name.
            qsizetype next = m_pos + 1;
            if (PeekAt(next) == QLatin1Char('+') || PeekAt(next) == QLatin1Char('-')) {
                ++next;
            }
            if (IsDigit(PeekAt(next))) {
                integer = false;
                m_pos = next;
                while (IsDigit(Peek())) {
                    ++m_pos;
                }
            }
        }
        const std::string literal = m_text.mid(start, m_pos - start).toLatin1().toStdString();
        // from_chars does not depend on the locale, so '.' is the decimal point everywhere. The
        // end pointer is compared as well, because a partly read literal counts as a failure.
        const auto [end, error] =
            std::from_chars(literal.data(), literal.data() + literal.size(), value);
        if (error == std::errc::result_out_of_range && end == literal.data() + literal.size() &&
            literal.find("e-") == std::string::npos && literal.find("E-") == std::string::npos) {
            // Too large for any number: read on, so that a well-formed text
            // can be refused as too large rather than as no number.
            m_overflow = true;
            // from_chars leaves value untouched when the number is out of range, so it needs a
            // value here for the arithmetic to go on with.
            value = std::numeric_limits<double>::infinity();
        } else if (error != std::errc() || end != literal.data() + literal.size()) {
            m_pos = start;
            return false;
        }
        if (isInteger != nullptr) {
            *isInteger = integer;
        }
        return true;
    }

    void SkipSpaces() {
        while (Peek() == QLatin1Char(' ') || Peek() == QLatin1Char('\t')) {
            ++m_pos;
        }
    }
    QChar Peek() const { return PeekAt(m_pos); }
    // Past the end the answer is a null QChar, which equals no digit, letter or mark. The scanning
    // loops need no bounds check of their own because of this, and ParseDegreeMinuteSecond takes
    // it as the end of the text.
    QChar PeekAt(qsizetype index) const { return index < m_text.size() ? m_text[index] : QChar(); }
    void Advance() { ++m_pos; }
    // Whether a number in the text was too large for any number.
    bool Overflowed() const { return m_overflow; }

private:
    // Multiplies and divides from left to right, so "12/2*3" is 18. The operands are signed, which
    // makes "2*-3" valid and gives -6.
    bool ParseTerm(double& value) {
        if (!ParseUnary(value)) {
            return false;
        }
        for (;;) {
            SkipSpaces();
            const QChar op = Peek();
            if (op != QLatin1Char('*') && op != QLatin1Char('/')) {
                return true;
            }
            ++m_pos;
            double right = 0.0;
            if (!ParseUnary(right)) {
                return false;
            }
            if (op == QLatin1Char('*')) {
                // Dividing by zero fails the whole parse, so "1/0" is refused as text and does not
                // become an infinite value.
                value *= right;
            } else if (right == 0.0) {
                return false;
            } else {
                value /= right;
            }
        }
    }

    // Takes any run of signs by recursion, so "--5" is 5. The sign applies to the complete
    // quantity behind it: with feet and inches "-5'3" is -(60+3) = -63, not -60+3.
    bool ParseUnary(double& value) {
        SkipSpaces();
        const QChar sign = Peek();
        if (sign != QLatin1Char('+') && sign != QLatin1Char('-')) {
            return ParsePostfix(value);
        }
        ++m_pos;
        // Signs and brackets share one depth count, because both recurse. A refusal leaves the
        // count raised, which does not matter: the failure runs up through every caller and ends
        // the parse.
        if (++m_depth > kMaxNesting) {
            return false;
        }
        const bool ok = ParseUnary(value);
        --m_depth;
        if (ok && sign == QLatin1Char('-')) {
            value = -value;
        }
        return ok;
    }

    // A primary with an optional constant factor or the millimetre mark
    // right behind it.
    bool ParsePostfix(double& value) {
        if (!ParsePrimary(value)) {
            return false;
        }
        // Tested before the constants, since 'm' is a letter as well and ScanConstant would refuse
        // "mm" as a longer word. With feet and inches "25.4mm" gives 1.
        if (ScanMillimetreMark()) {
            // Drawings are in millimetres; with feet and inches they are in
            // inches.
            value = m_feetInch ? value / kMillimetresPerInch : value;
            return true;
        }
        // No spaces are skipped here, so "2a" is twice the constant a, while "2 a" leaves the 'a'
        // unread and fails at the end of the text. A letter that names no constant fails the parse
        // at once.
        if (IsLetter(Peek())) {
            double factor = 0.0;
            if (!ScanConstant(factor)) {
                return false;
            }
            value *= factor;
        }
        return true;
    }

    bool ParsePrimary(double& value) {
        SkipSpaces();
        const QChar c = Peek();
        // A bracket starts again at the lowest precedence. Since ParsePostfix reads on behind it,
        // "(1+2)a" is three times the constant a.
        if (c == QLatin1Char('(')) {
            ++m_pos;
            if (++m_depth > kMaxNesting) {
                return false;
            }
            const bool ok = ParseExpression(value);
            --m_depth;
            SkipSpaces();
            if (!ok || Peek() != QLatin1Char(')')) {
                return false;
            }
            ++m_pos;
            return true;
        }
        if (IsLetter(c)) {
            return ScanConstant(value);
        }
        return ParseQuantity(value);
    }

    // "mm", not part of a longer word: no user constant has two letters.
    bool ScanMillimetreMark() {
        // The mark has to end the word, so "mmm" is refused. The position moves only on success.
        if (Peek() != QLatin1Char('m') || PeekAt(m_pos + 1) != QLatin1Char('m') ||
            IsLetter(PeekAt(m_pos + 2))) {
            return false;
        }
        m_pos += 2;
        return true;
    }

    // One letter, not part of a longer word, naming a user constant.
    bool ScanConstant(double& value) {
        // The lookup comes last, so FindValue is asked only about a single letter and only when
        // there are constants. In "2ab" the 'a' is followed by a letter, and the text is refused
        // instead of being read as a product.
        const QChar letter = Peek();
        if (!IsLetter(letter) || IsLetter(PeekAt(m_pos + 1)) || m_constants == nullptr ||
            !m_constants->FindValue(letter, value)) {
            return false;
        }
        ++m_pos;
        return true;
    }

    // A decimal, a mixed number ("3 1/4") and, with feet and inches, the
    // marked forms.
    bool ParseQuantity(double& value) {
        // integer stays true only for plain digits. After "3 1/4" or "0.5" a following slash is an
        // ordinary division left to ParseTerm, so "3 1/4/2" is 3.25/2 = 1.625.
        bool integer = false;
        if (!ScanMixed(value, integer)) {
            return false;
        }
        if (!m_feetInch) {
            return true;
        }
        // "1/2'" is half a foot, not 1 / (2 feet).
        if (integer && Peek() == QLatin1Char('/')) {
            // The fraction is taken here only when a foot or inch mark follows. "1/2'" becomes 0.5
            // feet and then 6 inches. For "1/2" the position goes back to the slash and ParseTerm
            // divides.
            const qsizetype save = m_pos;
            ++m_pos;
            double denominator = 0.0;
            bool denominatorInteger = false;
            if (ScanDecimal(denominator, &denominatorInteger) && denominatorInteger &&
                denominator != 0.0 && (Peek() == QLatin1Char('\'') || Peek() == QLatin1Char('"'))) {
                value /= denominator;
            } else {
                m_pos = save;
            }
        }
        if (Peek() == QLatin1Char('"')) {
            ++m_pos;
            return true;
        }
        if (Peek() != QLatin1Char('\'')) {
            return true;
        }
        ++m_pos;
        const double feet = value;
        // From here on the value is in inches, the unit in which every feet and inch quantity is
        // returned, so that terms can be added without conversion.
        value = feet * kInchesPerFoot;
        double inches = 0.0;
        if (ScanInchesAfterFeet(inches)) {
            value += inches;
        }
        return true;
    }

    // The inches of 5'-3 1/2", 5' 3, 5'3": a dash right behind the feet mark
    // or spaces, then an unsigned inch number with an optional inch mark. A
    // number marked as feet is a term of its own ("10'-2'"), so nothing is
    // taken then.
    bool ScanInchesAfterFeet(double& inches) {
        const qsizetype save = m_pos;
        // Only a dash touching the feet mark joins the inches. "5'-3" is 63, but in "5' - 3" the
        // space comes first, ScanMixed fails on the dash, and ParseExpression subtracts to give
        // 57.
        if (Peek() == QLatin1Char('-')) {
            ++m_pos;
        }
        SkipSpaces();
        bool integer = false;
        if (ScanMixed(inches, integer)) {
            // Reads inches given as a bare fraction: "5'-1/2" is 60.5. When the denominator does
            // not fit, the position returns to the slash, and the test below then gives up the
            // inches altogether.
            if (integer && Peek() == QLatin1Char('/')) {
                const qsizetype slash = m_pos;
                ++m_pos;
                double denominator = 0.0;
                bool denominatorInteger = false;
                if (ScanDecimal(denominator, &denominatorInteger) && denominatorInteger &&
                    denominator != 0.0) {
                    inches /= denominator;
                } else {
                    m_pos = slash;
                }
            }
            if (Peek() == QLatin1Char('"')) {
                ++m_pos;
                return true;
            }
            // A number followed by a feet mark, an open slash or a letter belongs to a term of its
            // own. "10'-2'" goes back to the dash and becomes 120-24 = 96, and in "5'-3mm" the 3
            // millimetres are subtracted.
            if (Peek() != QLatin1Char('\'') && Peek() != QLatin1Char('/') && !IsLetter(Peek())) {
                return true;
            }
        }
        // The dash and the spaces are given back too, so the caller sees the text right behind the
        // feet mark. inches may already have been written, so it counts only when the answer is
        // true.
        m_pos = save;
        return false;
    }

    // A decimal, or a whole number followed by spaces and a fraction: 3 1/4.
    bool ScanMixed(double& value, bool& integer) {
        if (!ScanDecimal(value, &integer)) {
            return false;
        }
        // Only plain digits can begin a mixed number, so "3.5 1/4" is not one. Without a space
        // there is nothing more to look for.
        if (!integer || (Peek() != QLatin1Char(' ') && Peek() != QLatin1Char('\t'))) {
            return true;
        }
        const qsizetype save = m_pos;
        SkipSpaces();
        double numerator = 0.0;
        double denominator = 0.0;
        bool numeratorInteger = false;
        bool denominatorInteger = false;
        if (ScanDecimal(numerator, &numeratorInteger) && numeratorInteger &&
            Peek() == QLatin1Char('/')) {
            ++m_pos;
            if (ScanDecimal(denominator, &denominatorInteger) && denominatorInteger &&
                denominator != 0.0) {
                // "3 1/4" gives 3 + 0.25 = 3.25. Clearing integer keeps the callers from taking
                // another slash as part of this fraction.
                value += numerator / denominator;
                integer = false;
                return true;
            }
        }
        // The whole number alone is still a success. In "3 1" the rest stays unread from the space
        // on, and the caller's check for the end refuses the text.
        m_pos = save;
        return true;
    }

    QStringView m_text;
    const InputConstValue* m_constants;
    bool m_feetInch;
    qsizetype m_pos = 0;
    int m_depth = 0;
    bool m_overflow = false;
};

// overflow, when given, is set when the text is a well-formed number whose
// value lies beyond the range of numbers.
bool ParseNumber(const QString& normalized, double& value, const InputConstValue* constants,
                 bool feetInch, bool* overflow = nullptr) {
    if (normalized.isEmpty()) {
        return false;
    }
    Parser parser(normalized, constants, feetInch);
    double result = 0.0;
    // Without AtEnd a text such as "12)" would pass as 12, since ParseExpression stops quietly at
    // what it does not know.
    if (!parser.ParseExpression(result) || !parser.AtEnd()) {
        return false;
    }
    // The flag is needed beside the test of the result, because infinity can vanish in the
    // arithmetic: "1/1e999" comes out as 0 and would look like a valid number. An overflow made by
    // the arithmetic itself, as in "1e308*10", shows only in the result.
    if (parser.Overflowed() || !std::isfinite(result)) {
        if (overflow != nullptr && (parser.Overflowed() || std::isinf(result))) {
            *overflow = true;
        }
        return false;
    }
    value = result;
    return true;
}

// Degrees, minutes and seconds, each an unsigned decimal with its mark, in
// this order, at least one of them; a last number without a mark counts as
// the unit after the one before it. The sign in front covers all.
bool ParseDegreeMinuteSecond(const QString& normalized, double& degrees) {
    Parser parser(normalized, nullptr, false);
    parser.SkipSpaces();
    // The sign is kept apart from the numbers, because in "-0d30'" the zero degrees could not
    // carry it. The result there is -0.5.
    double sign = 1.0;
    if (parser.Peek() == QLatin1Char('-') || parser.Peek() == QLatin1Char('+')) {
        sign = parser.Peek() == QLatin1Char('-') ? -1.0 : 1.0;
        parser.Advance();
    }
    // 0 degrees, 1 minutes, 2 seconds: the next unit that may come.
    int nextUnit = 0;
    double total = 0.0;
    static constexpr double kUnit[3] = {1.0, 1.0 / 60.0, 1.0 / 3600.0};
    // AtEnd also skips the spaces in front of each number, so the parts may be written apart.
    while (!parser.AtEnd()) {
        double number = 0.0;
        if (nextUnit > 2 || !parser.ScanDecimal(number)) {
            return false;
        }
        parser.SkipSpaces();
        const QChar mark = parser.Peek();
        int unit = 0;
        if (IsDegreeMark(mark)) {
            parser.Advance();
        } else if (mark == QLatin1Char('\'')) {
            parser.Advance();
            unit = 1;
            // Two primes are a seconds mark.
            if (parser.Peek() == QLatin1Char('\'')) {
                parser.Advance();
                unit = 2;
            }
        } else if (mark == QLatin1Char('"')) {
            parser.Advance();
            // A missing mark is accepted only at the end of the text and not for the first number:
            // "30d15" reads 15 as minutes and gives 30.25.
            unit = 2;
        } else if (mark.isNull() && nextUnit > 0) {
            unit = nextUnit;
        } else {
            return false;
        }
        // Units may be left out but not repeated or turned round. "30d45\"" is 30 + 45/3600 =
        // 30.0125, while "15'30d" is refused.
        if (unit < nextUnit) {
            return false;
        }
        total += number * kUnit[unit];
        nextUnit = unit + 1;
    }
    if (nextUnit == 0) {
        return false;
    }
    const double result = sign * total;
    // ScanDecimal lets a too large number pass as infinity, so it is refused here.
    if (!std::isfinite(result)) {
        return false;
    }
    degrees = result;
    return true;
}

// One mark anywhere sends the text to the degree-minute-second reader, which knows neither
// arithmetic nor constants. As 'd' counts as a mark, a constant of that name cannot be used in an
// angle.
bool HasAngleMark(const QString& normalized) {
    for (const QChar c : normalized) {
        if (IsDegreeMark(c) || c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            return true;
        }
    }
    return false;
}

bool ParseAngle(const QString& normalized, double& degrees, const InputConstValue* constants) {
    if (normalized.isEmpty()) {
        return false;
    }
    if (HasAngleMark(normalized)) {
        return ParseDegreeMinuteSecond(normalized, degrees);
    }
    // A trailing 'r' or 'g' is taken as the unit before any constant of that name. It covers the
    // whole expression in front of it, so "50+50g" is 100 grads, or 90 degrees. A lone "r" leaves
    // an empty number and fails.
    const QChar unit = normalized.back();
    if (unit == QLatin1Char('r') || unit == QLatin1Char('g')) {
        double value = 0.0;
        if (!ParseNumber(normalized.chopped(1).trimmed(), value, constants, false)) {
            return false;
        }
        const double result =
            unit == QLatin1Char('r') ? value / TqGe::kDegToRad : value * kDegreesPerGrad;
        // The value was finite before the conversion, but dividing by a factor below 1 can still
        // carry it beyond the range.
        if (!std::isfinite(result)) {
            return false;
        }
        degrees = result;
        return true;
    }
    return ParseNumber(normalized, degrees, constants, false);
}

// The point text without its prefix; relative tells the form.
QString StripPointPrefix(const QString& normalized, int pointInputMode, int& relative) {
    // The input mode is only the default; a prefix overrides it either way. With '#' a point is
    // absolute even in relative mode.
    relative = pointInputMode == kPointInputRelative ? 1 : 0;
    if (normalized.startsWith(QLatin1Char('@'))) {
        relative = 1;
        return normalized.mid(1).trimmed();
    }
    if (normalized.startsWith(QLatin1Char('#'))) {
        relative = 0;
        return normalized.mid(1).trimmed();
    }
    return normalized;
}

bool ParsePoint(const QString& normalized, TqGePnt2d& point, int& relative, int& polar,
                const InputConstValue* constants, bool feetInch, int pointInputMode,
                bool* overflow = nullptr) {
    int isRelative = 0;
    const QString body = StripPointPrefix(normalized, pointInputMode, isRelative);
    const qsizetype angleAt = body.indexOf(QLatin1Char('<'));
    double x = 0.0;
    double y = 0.0;
    int isPolar = 0;
    // '<' is looked for first and marks a polar point. "10<45" stores distance 10 and angle 45 in
    // the point's X and Y as they are, so the caller has to look at polar before using them as
    // coordinates.
    if (angleAt >= 0) {
        if (!ParseNumber(body.left(angleAt).trimmed(), x, constants, feetInch, overflow) ||
            !ParseAngle(body.mid(angleAt + 1).trimmed(), y, constants)) {
            return false;
        }
        isPolar = 1;
    } else {
        const qsizetype comma = body.indexOf(QLatin1Char(','));
        // Exactly one comma is allowed, so a decimal comma as in "1,5,2,5" is refused and not
        // guessed at.
        if (comma < 0 || body.indexOf(QLatin1Char(','), comma + 1) >= 0 ||
            !ParseNumber(body.left(comma).trimmed(), x, constants, feetInch, overflow) ||
            !ParseNumber(body.mid(comma + 1).trimmed(), y, constants, feetInch, overflow)) {
            return false;
        }
    }
    // Nothing is written to the point or to the two flags until both halves have been read, so a
    // failure leaves them as they were.
    point.SetCoord(x, y);
    relative = isRelative;
    polar = isPolar;
    return true;
}

// Removes the zeros after the last significant decimal, and the point when
// no decimal remains.
void TrimDecimalZeros(QString& text) {
    // Without this guard a whole number would lose its own zeros, and "100" would become "1". For
    // the same reason the text must not carry an exponent; FormatScientific passes the mantissa
    // only.
    if (!text.contains(QLatin1Char('.'))) {
        return;
    }
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
}

// "-0.00" is written as "0.00": a value that rounds to zero has no sign.
void DropSignOfZero(QString& text) {
    if (!text.startsWith(QLatin1Char('-'))) {
        return;
    }
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the mantissa decides whether the number is zero; the digits of an exponent say
        // nothing about that.
        if (c == QLatin1Char('E')) {
            break;
        }
        if (IsDigit(c) && c != QLatin1Char('0')) {
            return;
        }
    }
    text.remove(0, 1);
}

QString FormatDecimal(double value, int precision, bool zeroFlag) {
    QString text = QString::number(value, 'f', precision);
    if (!zeroFlag) {
        TrimDecimalZeros(text);
    }
    // The sign can be judged only on the rounded text: -0.004 with two decimals is first "-0.00",
    // is trimmed to "-0" and ends as "0".
    DropSignOfZero(text);
    return text;
}

QString FormatScientific(double value, int precision, bool zeroFlag) {
    QString text = QString::number(value, 'E', precision);
    const qsizetype exponentAt = text.indexOf(QLatin1Char('E'));
    if (!zeroFlag && exponentAt > 0) {
        // The mantissa is trimmed by itself, so 1500 with three decimals goes from "1.500E+03" to
        // "1.5E+03" and the zeros of the exponent stay.
        QString mantissa = text.left(exponentAt);
        TrimDecimalZeros(mantissa);
        text = mantissa + text.mid(exponentAt);
    }
    DropSignOfZero(text);
    return text;
}

QString WholeNumber(double value) {
    return QString::number(value, 'f', 0);
}

// Splits a non-negative value into its whole part and a count of 1/units
// rounded to the nearest, carrying a full count into the whole part. Working
// on the fraction alone keeps the count small for any finite value.
void SplitRounded(double value, std::int64_t units, double& whole, std::int64_t& count) {
    whole = std::floor(value);
    count = static_cast<std::int64_t>(std::llround((value - whole) * static_cast<double>(units)));
    // 2.999 in hundredths gives a count of 100, which becomes 3 and 0. Callers can therefore rely
    // on 0 <= count < units.
    if (count >= units) {
        whole += 1.0;
        count -= units;
    }
}

std::int64_t PowerOfTen(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

// "n/d" of count / 2^precision in lowest terms.
QString Fraction(std::int64_t count, int precision) {
    std::int64_t denominator = std::int64_t{1} << precision;
    // Halving both is enough, since the denominator is a power of two: 4/8 becomes 1/2. The test
    // of the denominator ends the loop for a count of 0, which stays even forever.
    while (count % 2 == 0 && denominator > 1) {
        count /= 2;
        denominator /= 2;
    }
    return QStringLiteral("%1/%2").arg(count).arg(denominator);
}

QString FormatFraction(double value, int precision, bool zeroFlag) {
    double whole = 0.0;
    std::int64_t count = 0;
    // Works on the magnitude, so halves round away from zero alike for both signs. The precision
    // is a power of two here: 3 means eighths, and 2.25 gives whole 2 and count 2, written "2
    // 1/4".
    SplitRounded(std::fabs(value), std::int64_t{1} << precision, whole, count);
    QString text;
    if (count == 0) {
        text = WholeNumber(whole);
    } else if (whole == 0.0 && !zeroFlag) {
        text = Fraction(count, precision);
    } else {
        text = WholeNumber(whole) + QLatin1Char(' ') + Fraction(count, precision);
    }
    // The sign is added only when something is left after rounding. -0.01 in eighths is written
    // "0", not "-0".
    if (value < 0.0 && (whole != 0.0 || count != 0)) {
        text.prepend(QLatin1Char('-'));
    }
    return text;
}

// Feet and inches; the inches are counted in 1/units of an inch and written
// by inchText.
template <typename InchText>
QString FormatFeetInch(double value, std::int64_t units, bool zeroFlag, InchText inchText) {
    const double magnitude = std::fabs(value);
    const double inches = std::fmod(magnitude, kInchesPerFoot);
    // The quotient should be whole already; adding a half before floor keeps a tiny division error
    // from losing a foot.
    double feet = std::floor((magnitude - inches) / kInchesPerFoot + 0.5);
    double wholeInches = 0.0;
    std::int64_t count = 0;
    SplitRounded(inches, units, wholeInches, count);
    // Rounding can fill up a foot. 71.99 in eighths is 5 feet and 11.99 inches, the split gives 12
    // inches, and the result is 6 feet and 0 inches.
    if (wholeInches >= kInchesPerFoot) {
        feet += 1.0;
        wholeInches -= kInchesPerFoot;
    }
    const bool noInches = wholeInches == 0.0 && count == 0;
    QString text;
    // Both parts are written when both are there or zeroFlag asks for them: 63.5 is 5'-3 1/2", 72
    // is 6', or 6'-0" with the flag. The dash touches the feet mark, the form in which
    // ScanInchesAfterFeet adds the inches.
    if (zeroFlag || (feet != 0.0 && !noInches)) {
        text = WholeNumber(feet) + QStringLiteral("'-") + inchText(wholeInches, count, true) +
               QLatin1Char('"');
    } else if (feet != 0.0) {
        text = WholeNumber(feet) + QLatin1Char('\'');
    } else {
        text = inchText(wholeInches, count, false) + QLatin1Char('"');
    }
    if (value < 0.0 && (feet != 0.0 || !noInches)) {
        text.prepend(QLatin1Char('-'));
    }
    return text;
}

QString FormatFeetInchFraction(double value, int precision, bool zeroFlag) {
    return FormatFeetInch(value, std::int64_t{1} << precision, zeroFlag,
                          [&](double whole, std::int64_t count, bool afterFeet) -> QString {
                              if (count == 0) {
                                  return WholeNumber(whole);
                              }
                              // The leading zero is left out only for inches standing alone: 0.5
                              // is 1/2", but 60.5 is 5'-0 1/2".
                              if (whole == 0.0 && !zeroFlag && !afterFeet) {
                                  return Fraction(count, precision);
                              }
                              return WholeNumber(whole) + QLatin1Char(' ') +
                                     Fraction(count, precision);
                          });
}

QString FormatFeetInchDecimal(double value, int precision, bool zeroFlag) {
    return FormatFeetInch(value, PowerOfTen(precision), zeroFlag,
                          [&](double whole, std::int64_t count, bool) -> QString {
                              QString text = WholeNumber(whole);
                              if (precision > 0) {
                                  // The count has lost its leading zeros and needs them back: 3.05
                                  // with two decimals has the count 5, which must become "05", or
                                  // the text would read 3.5.
                                  text += QLatin1Char('.') + QString::number(count).rightJustified(
                                                                 precision, QLatin1Char('0'));
                                  if (!zeroFlag) {
                                      TrimDecimalZeros(text);
                                  }
                              }
                              return text;
                          });
}

QString TwoDigits(std::int64_t value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString FormatDegreeMinuteSecond(double degrees, int precision, bool zeroFlag) {
    // The angle counted in the smallest unit written.
    const int secondDecimals = precision > 2 ? precision - 2 : 0;
    const std::int64_t perSecond = PowerOfTen(secondDecimals);
    // A unit that is not written gets the factor 1 and drops out of the split. With precision 3 a
    // second has 10 parts, a minute 600 and a degree 36000.
    const std::int64_t perMinute = precision >= 2 ? 60 * perSecond : 1;
    const std::int64_t perDegree = precision >= 1 ? 60 * perMinute : 1;
    double whole = 0.0;
    std::int64_t count = 0;
    // Rounding once, in the smallest unit, keeps 60 minutes or seconds from being written: 12.9999
    // degrees in seconds is 3599.64, which rounds to 3600 and carries to 13 degrees.
    SplitRounded(std::fabs(degrees), perDegree, whole, count);
    // 12.5125 degrees with precision 3 has the count 18450: 30 minutes, a remainder of 450 that
    // makes 45 seconds, and no tenths.
    const std::int64_t minutes = count / perMinute;
    const std::int64_t seconds = (count % perMinute) / perSecond;
    const std::int64_t secondFraction = count % perSecond;

    QString text = WholeNumber(whole) + TqLanguage::GetString(TqLanguage::kDegreeMark);
    const bool showSeconds = precision >= 2 && (zeroFlag || seconds != 0 || secondFraction != 0);
    // Seconds bring the minutes with them even when these are zero, so 5 seconds past 12 degrees
    // shows 00 minutes between the two.
    const bool showMinutes = precision >= 1 && (zeroFlag || minutes != 0 || showSeconds);
    if (showMinutes) {
        text += TwoDigits(minutes) + QLatin1Char('\'');
    }
    if (showSeconds) {
        QString secondText = TwoDigits(seconds);
        if (secondDecimals > 0) {
            secondText +=
                QLatin1Char('.') +
                QString::number(secondFraction).rightJustified(secondDecimals, QLatin1Char('0'));
            if (!zeroFlag) {
                TrimDecimalZeros(secondText);
            }
        }
        text += secondText + QLatin1Char('"');
    }
    if (degrees < 0.0 && (whole != 0.0 || count != 0)) {
        text.prepend(QLatin1Char('-'));
    }
    return text;
}

}  // namespace

bool NumericCharConverter::StringToDouble(const QString& text, double& value,
                                          const InputConstValue* constants, bool feetInch) {
    return ParseNumber(Normalize(text), value, constants, feetInch);
}

bool NumericCharConverter::StringToInteger(const QString& text, int& value,
                                           const InputConstValue* constants, bool feetInch) {
    double number = 0.0;
    if (!StringToDouble(text, number, constants, feetInch)) {
        return false;
    }
    const double rounded = std::round(number);
    // Allows for rounding in the arithmetic, growing with the size of the number: "0.1*30" may
    // miss 3 by a last digit and still count as 3, while 2.5 is refused. The range is tested
    // before the cast, because casting a double beyond int is undefined.
    if (std::fabs(number - rounded) > 1e-9 * std::fmax(1.0, std::fabs(number)) ||
        rounded < static_cast<double>(std::numeric_limits<int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<int>::max())) {
        return false;
    }
    value = static_cast<int>(rounded);
    return true;
}

bool NumericCharConverter::StringToAngle(const QString& text, double& degrees,
                                         const InputConstValue* constants) {
    return ParseAngle(Normalize(text), degrees, constants);
}

bool NumericCharConverter::StringToPoint(const QString& text, TqGePnt2d& point, int& relative,
                                         int& polar, const InputConstValue* constants,
                                         bool feetInch, int pointInputMode) {
    return ParsePoint(Normalize(text), point, relative, polar, constants, feetInch, pointInputMode);
}

bool NumericCharConverter::IsBeyondNumberRange(const QString& text,
                                               const InputConstValue* constants, bool feetInch,
                                               int pointInputMode) {
    // Runs the text through both readings and throws the values away; only the overflow flag
    // matters. A text that parses, or fails for another reason such as a missing comma, leaves the
    // flag false.
    const QString normalized = Normalize(text);
    bool overflow = false;
    double value = 0.0;
    TqGePnt2d point;
    int relative = 0;
    int polar = 0;
    return (!ParseNumber(normalized, value, constants, feetInch, &overflow) && overflow) ||
           (!ParsePoint(normalized, point, relative, polar, constants, feetInch, pointInputMode,
                        &overflow) &&
            overflow);
}

bool NumericCharConverter::StringToScale(const QString& text, double& x, double& y) {
    const QString normalized = Normalize(text);
    const qsizetype comma = normalized.indexOf(QLatin1Char(','));
    double first = 0.0;
    double second = 0.0;
    // One number serves both directions: "2" gives 2 and 2, "2,3" gives 2 and 3. Arithmetic works,
    // so "1/2" is 0.5, but constants and feet and inches are turned off.
    if (comma < 0) {
        if (!ParseNumber(normalized, first, nullptr, false)) {
            return false;
        }
        second = first;
    } else if (normalized.indexOf(QLatin1Char(','), comma + 1) >= 0 ||
               !ParseNumber(normalized.left(comma).trimmed(), first, nullptr, false) ||
               !ParseNumber(normalized.mid(comma + 1).trimmed(), second, nullptr, false)) {
        return false;
    }
    x = first;
    y = second;
    return true;
}

int NumericCharConverter::GetFormatType(const QString& text, const InputConstValue* constants) {
    const QString normalized = Normalize(text);
    double value = 0.0;
    // The order decides texts with more than one reading. Feet and inches are on, so 5'30" counts
    // as a number although it is also a valid angle; a text gets to the angle only when it is no
    // number, as with "100g".
    if (ParseNumber(normalized, value, constants, true)) {
        return kNumericTextNumber;
    }
    if (ParseAngle(normalized, value, constants)) {
        return kNumericTextAngle;
    }
    TqGePnt2d point;
    int relative = 0;
    int polar = 0;
    // With absolute as the default mode, only a leading '@' can make the point relative.
    if (!ParsePoint(normalized, point, relative, polar, constants, true, kPointInputAbsolute)) {
        return kNumericTextInvalid;
    }
    if (polar != 0) {
        return relative != 0 ? kNumericTextRelativePolarPoint : kNumericTextPolarPoint;
    }
    return relative != 0 ? kNumericTextRelativePoint : kNumericTextPoint;
}

bool NumericCharConverter::IsXCoordinatesFormat(const QString& text,
                                                const InputConstValue* constants) {
    int relative = 0;
    // Accepts a single number with or without a point prefix, so "@10" passes. Whether it was
    // relative is dropped, and a comma makes the answer false.
    const QString body = StripPointPrefix(Normalize(text), kPointInputAbsolute, relative);
    double value = 0.0;
    return ParseNumber(body, value, constants, true);
}

bool NumericCharConverter::DoubleToString(double value, QString& text, int format, int precision,
                                          bool zeroFlag) {
    // The formatters below depend on this check: the fraction of an infinite value is not a number
    // and could not be turned into a count, and a negative precision would shift by a negative
    // amount.
    if (!std::isfinite(value) || precision < 0 || precision > kMaxPrecision) {
        return false;
    }
    switch (format) {
        case kLengthUnitDecimal:
            text = FormatDecimal(value, precision, zeroFlag);
            return true;
        case kLengthUnitFeetInchFraction:
            text = FormatFeetInchFraction(value, precision, zeroFlag);
            return true;
        case kLengthUnitFeetInchDecimal:
            text = FormatFeetInchDecimal(value, precision, zeroFlag);
            return true;
        case kLengthUnitScientific:
            text = FormatScientific(value, precision, zeroFlag);
            return true;
        case kLengthUnitFraction:
            text = FormatFraction(value, precision, zeroFlag);
            return true;
        default:
            return false;
    }
}

bool NumericCharConverter::PointToString(const TqGePnt2d& point, QString& text, int format,
                                         int precision, bool zeroFlag) {
    QString x;
    QString y;
    // Both coordinates go into local strings first, so text stays unchanged when either cannot be
    // written.
    if (!DoubleToString(point.X(), x, format, precision, zeroFlag) ||
        !DoubleToString(point.Y(), y, format, precision, zeroFlag)) {
        return false;
    }
    text = x + QStringLiteral(", ") + y;
    return true;
}

bool NumericCharConverter::AngleToString(double degrees, QString& text, int format, int precision,
                                         const QString& suffix, bool zeroFlag) {
    if (!std::isfinite(degrees) || precision < 0 || precision > kMaxPrecision) {
        return false;
    }
    switch (format) {
        case kAngleUnitDegree:
            // The suffix belongs to this format alone; the others write their own marks.
            text = FormatDecimal(degrees, precision, zeroFlag) + suffix;
            return true;
        case kAngleUnitDegreeMinuteSecond:
            if (precision > kMaxDmsPrecision) {
                return false;
            }
            text = FormatDegreeMinuteSecond(degrees, precision, zeroFlag);
            return true;
        case kAngleUnitRadian:
            // The letters 'r' here and 'g' below are the units ParseAngle looks for at the end of
            // a text, so the written angle reads back in the same unit. 90 degrees are written as
            // 100g.
            text = FormatDecimal(degrees * TqGe::kDegToRad, precision, zeroFlag) + QLatin1Char('r');
            return true;
        case kAngleUnitGrad:
            text = FormatDecimal(degrees / kDegreesPerGrad, precision, zeroFlag) + QLatin1Char('g');
            return true;
        default:
            return false;
    }
}
