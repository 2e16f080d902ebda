/*
 * Turns the text of a DXF file held in memory into a smaller, checked stream for dxflib and a set
 * of side tables. Run reads code and value lines in pairs, gathers them into objects and passes
 * each finished object on by its section: table entries, entities and blocks are rewritten, while
 * layouts, dimension styles and image files are kept in members. Many kinds of entity leave their
 * numbers in a side table and write an index, counted from one, as their handle. In direct mode
 * such records go to a second buffer, and a marked LINE stands for them in the stream.
 */
#include "core/converters/dxf/DxfGroupFilter.h"

#include "core/tqge/TqGe.h"

#include <QByteArrayView>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>

namespace {

// A code line outside this range counts as damage: ParseCode refuses it, and Run gives up the
// object it belongs to.
constexpr int kMinGroupCode = -5;
constexpr int kMaxGroupCode = 1071;
// Single values longer than this are cut (dxflib's line limit is 1023).
constexpr std::size_t kMaxLineValue = 1000;

// The codes whose values are treated as reals. HasReadableValues uses this to choose what it
// parses and WriteGroup to choose how it prints, so a range changed here changes both what is
// refused and what is written.
bool IsRealCode(int code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
           (code >= 210 && code <= 239) || (code >= 460 && code <= 469) ||
           (code >= 1010 && code <= 1059);
}

// The codes checked and printed as integers. A code in neither this list nor the one above, such
// as 5, 8 or 330, passes through as text without a check.
bool IsIntCode(int code) {
    return (code >= 60 && code <= 99) || (code >= 170 && code <= 179) ||
           (code >= 270 && code <= 299) || (code >= 370 && code <= 389) ||
           (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
           (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071);
}

QByteArray Trimmed(const QByteArray& value) {
    return value.trimmed();
}

// The value trimmed and in upper case, in bytes of its own: the file's
// bytes are freed once the filter has run, and Qt hands back a view of
// them when nothing changes.
QByteArray OwnedUpper(const QByteArray& value) {
    const QByteArray trimmed = value.trimmed();
    return QByteArray(trimmed.constData(), trimmed.size()).toUpper();
}

// Compares the lengths first, where comparing with a C string would count
// the string's length and compare bytes for every name.
bool Named(const QByteArray& value, QByteArrayView name) {
    return QByteArrayView(value) == name;
}

// A space, tab, line feed, vertical tab, form feed or carriage return.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The bytes of value without its blanks.
QByteArrayView TrimmedBytes(QByteArrayView value) {
    const char* begin = value.data();
    const char* end = begin + value.size();
    while (begin < end && IsBlank(*begin)) {
        ++begin;
    }
    while (end > begin && IsBlank(end[-1])) {
        --end;
    }
    return QByteArrayView(begin, end - begin);
}

// The value without its blanks, without a copy: the result reads the same
// bytes as value, so it lives as long as value's data does.
QByteArray TrimmedView(const QByteArray& value) {
    const QByteArrayView trimmed = TrimmedBytes(value);
    if (trimmed.size() == value.size()) {
        return value;
    }
    return QByteArray::fromRawData(trimmed.data(), trimmed.size());
}

// A number that parses but lies beyond kMaxCoordinate fails like one that does not parse at all. A
// NaN fails too, because its comparison with the limit is false.
bool IsAcceptedReal(double number) {
    return TqGe::IsModelNumber(number) && std::fabs(number) <= DxfGroupFilter::kMaxCoordinate;
}

// A number in plain decimal notation (a comma taken as the decimal point);
// false for anything else, hex and "inf" included. Parsed without the C
// locale's decimal point. text is the number as it is written on: the
// value's own bytes without their blanks, or for one with a comma its copy
// with a point in buffer.
bool ParseReal(const QByteArray& value, double& number, QByteArrayView& text, char (&buffer)[72]) {
    const QByteArrayView trimmed = TrimmedBytes(value);
    // At most 64 characters, so that the copy made further down and its closing zero fit into the
    // 72 bytes of buffer.
    if (trimmed.isEmpty() || trimmed.size() > 64) {
        return false;
    }
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // Nearly every number parses whole as it stands; what from_chars reads
    // besides plain decimals (inf, nan) is refused below either way.
    if (*first != '+') {
        const auto [end, error] = std::from_chars(first, last, number);
        if (error == std::errc() && end == last) {
            text = QByteArrayView(first, last - first);
            return IsAcceptedReal(number);
        }
    }
    // Values that did not parse whole come here, for instance "3,75", where from_chars stops at
    // the comma. The loop copies it to buffer as "3.75" and the second attempt reads that. A
    // letter other than e or E ends it, which keeps out hex and names.
    std::size_t length = 0;
    for (char c : trimmed) {
        if (c == ',') {
            c = '.';
        }
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
            return false;
        }
        buffer[length++] = c;
    }
    buffer[length] = '\0';
    // from_chars takes no leading plus sign.
    const char* from = buffer[0] == '+' && length > 1 && buffer[1] != '-' ? buffer + 1 : buffer;
    const char* to = buffer + length;
    const auto [end, error] = std::from_chars(from, to, number);
    // The text keeps a leading plus sign although the parse skips it: "+2,5" gives the number 2.5
    // and the text "+2.5". It points into the caller's buffer, so it is good only as long as that
    // buffer is.
    text = QByteArrayView(buffer, to - buffer);
    return error == std::errc() && end == to && IsAcceptedReal(number);
}

// For callers that want just the number. A false result does not mean that number was left alone:
// "12abc" stores 12 before it fails. A caller with a default therefore has to look at the result,
// as RealOf does.
bool ParseReal(const QByteArray& value, double& number) {
    char buffer[72];
    QByteArrayView text;
    return ParseReal(value, number, text, buffer);
}

// Reads a whole decimal integer that fits an int; "1.0" and "+-5" fail. Several callers ignore the
// result and rely on the default they set beforehand, which an empty value, the mark of a missing
// group, leaves untouched.
bool ParseInt(const QByteArray& text, long& value) {
    const QByteArrayView trimmed = TrimmedBytes(text);
    if (trimmed.isEmpty() || trimmed.size() > 20) {
        return false;
    }
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    if (*first == '+' && last - first > 1 && first[1] != '-') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && value >= INT_MIN && value <= INT_MAX;
}

// Read as ParseInt reads it, digit by digit: a code line is short.
bool ParseCode(const QByteArray& line, int& code) {
    const QByteArrayView trimmed = TrimmedBytes(line);
    if (trimmed.isEmpty() || trimmed.size() > 20) {
        return false;
    }
    const char* at = trimmed.data();
    const char* const end = at + trimmed.size();
    bool negative = false;
    if (*at == '+' && end - at > 1 && at[1] != '-') {
        ++at;
    } else if (*at == '-') {
        negative = true;
        ++at;
    }
    // A lone minus sign is no code. A lone plus sign is not skipped above, so it fails in the loop
    // as a character that is no digit.
    if (at == end) {
        return false;
    }
    // Past the largest code it stops counting: out of range either way.
    long value = 0;
    for (; at < end; ++at) {
        if (*at < '0' || *at > '9') {
            return false;
        }
        // For "99999" the value grows to 9999 and then stays there, since that is past 1071. The
        // remaining characters are still checked as digits, but a long run of them cannot overflow
        // value.
        if (value <= kMaxGroupCode) {
            value = value * 10 + (*at - '0');
        }
    }
    value = negative ? -value : value;
    if (value < kMinGroupCode || value > kMaxGroupCode) {
        return false;
    }
    code = static_cast<int>(value);
    return true;
}

bool Contains(std::initializer_list<int> codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The codes kept for each imported entity besides the common ones; the
// point-list entities (LWPOLYLINE, SPLINE) are rebuilt by their writers.
// The values every entity brings: layer, line type, colours, paper space,
// line weight, extrusion.
bool IsEntityBaseCode(int code) {
    switch (code) {
        case 8:
        case 6:
        case 62:
        case 67:
        case 420:
        case 370:
        case 210:
        case 220:
        case 230:
            return true;
        default:
            return false;
    }
}

// Tells which groups of a type reach the output. The general copy in FilterEntity uses it, and
// WriteLine, WriteText and WriteInsert ask it too before they leave out the numbers kept in their
// tables. A type without a branch of its own keeps just the common codes.
bool IsKeptEntityCode(QByteArrayView type, int code) {
    // Heights (z) are left out: the drawing is flat, and dxflib then takes
    // its default instead of parsing each one.
    if (IsEntityBaseCode(code)) {
        return true;
    }
    // The file's own handle, which GROUP objects name; lines, texts,
    // dimensions and hatches carry indexes of this filter's in its place.
    if (code == 5) {
        return type == "CIRCLE" || type == "ARC" || type == "ELLIPSE" || type == "POINT" ||
               type == "INSERT";
    }
    if (type == "LINE" || type == "XLINE" || type == "RAY") {
        return Contains({10, 20, 11, 21}, code);
    }
    if (type == "POINT") {
        return Contains({10, 20}, code);
    }
    if (type == "CIRCLE") {
        return Contains({10, 20, 40}, code);
    }
    if (type == "ARC") {
        return Contains({10, 20, 40, 50, 51}, code);
    }
    if (type == "ELLIPSE") {
        return Contains({10, 20, 11, 21, 40, 41, 42}, code);
    }
    // The widths (40, 41) are missing here and for VERTEX: the stream gets the centre line, and
    // the widths reach the outline through m_polylineGroups and RecordWideVertex.
    if (type == "POLYLINE") {
        return Contains({10, 20, 66, 70}, code);
    }
    if (type == "VERTEX") {
        return Contains({10, 20, 42, 70}, code);
    }
    if (type == "INSERT") {
        return Contains({2, 10, 20, 41, 42, 43, 44, 45, 50, 70, 71}, code);
    }
    if (type == "TEXT") {
        return Contains({1, 7, 10, 20, 11, 21, 40, 41, 50, 51, 71, 72, 73}, code);
    }
    // The text itself (1 and 3) is not in this list, because FilterEntity joins it and writes it
    // in new chunks before it copies the other groups.
    if (type == "MTEXT") {
        return Contains({7, 10, 20, 11, 21, 40, 41, 44, 50, 71, 72, 73}, code);
    }
    if (type == "SOLID" || type == "TRACE" || type == "3DFACE") {
        return Contains({10, 20, 11, 21, 12, 22, 13, 23}, code);
    }
    // 340 has to stay: it names the IMAGEDEF object whose file path Run stores in m_imageFiles
    // under that object's handle.
    if (type == "IMAGE") {
        return Contains({10, 20, 11, 21, 12, 22, 13, 23, 281, 282, 340}, code);
    }
    return false;
}

// VIEWPORT is in neither this list nor the next one. FilterEntity takes the viewports on paper
// before it asks here, and a type found in neither list is dropped without counting as refused.
bool IsImportedEntity(QByteArrayView type) {
    // Views know their lengths: most names are told apart without a compare.
    static constexpr QByteArrayView kTypes[] = {
        "LINE",       "XLINE",    "RAY",    "POINT",  "CIRCLE", "ARC",  "ELLIPSE",
        "LWPOLYLINE", "POLYLINE", "VERTEX", "SEQEND", "SPLINE", "TEXT", "MTEXT",
        "INSERT",     "ATTRIB",   "ATTDEF", "HATCH",  "IMAGE"};
    return std::any_of(std::begin(kTypes), std::end(kTypes),
                       [type](QByteArrayView known) { return type == known; });
}

// Annotations, and the filled corners of arrows and solid areas (3D faces
// seen from above).
bool IsImportedAnnotation(QByteArrayView type) {
    return type == "DIMENSION" || type == "ARC_DIMENSION" || type == "LEADER" ||
           type == "MULTILEADER" || type == "SOLID" || type == "TRACE" || type == "3DFACE";
}

// The last number of each code from 10 to 59 of the entity being filtered,
// as its check read them.
constexpr int kFirstKeptReal = 10;
// Codes 10 to 59, stored from index 0: code 40 lies at index 30.
constexpr int kKeptRealCodes = 50;
using LastRealValues = std::array<double, kKeptRealCodes>;
using LastRealGiven = std::array<bool, kKeptRealCodes>;
// Refers to arrays owned by the filter, so a check fills them in place. Just given is cleared
// between entities; values may still hold an older entity's number where given is false, so the
// two have to be read together.
struct LastReals {
    LastRealValues& values;
    LastRealGiven& given;
};

// Every number parses and lies in range; the entity is refused otherwise.
// values, when given, takes the first value of each of codes, which are
// parsed here anyway; 0 for one that is missing. last, when given, takes
// the last of each code from 10 to 59, and reals, when given, each group's
// number (0 for a group of no number), so that nothing parses them again.
bool HasReadableValues(const std::vector<DxfGroupFilter::Group>& groups,
                       std::span<const int> codes = {}, double* values = nullptr,
                       const std::optional<LastReals>& last = std::nullopt,
                       std::vector<double>* reals = nullptr) {
    // Codes past the eighth would not be captured. FilterEntity asks for four with a line and five
    // with a circle or an arc, so a longer list there needs a larger number here.
    constexpr std::size_t kMaxCaptured = 8;
    bool seen[kMaxCaptured] = {};
    const std::size_t captured = values != nullptr ? std::min(codes.size(), kMaxCaptured) : 0;
    std::fill(values, values + captured, 0.0);
    if (last) {
        last->given.fill(false);
    }
    if (reals != nullptr) {
        // reals runs parallel to groups, index for index. WriteHatch depends on that when it looks
        // up a number by the position of its group, so it must be given the same groups as this
        // check.
        reals->assign(groups.size(), 0.0);
    }
    for (std::size_t at = 0; at < groups.size(); ++at) {
        const DxfGroupFilter::Group& group = groups[at];
        if (group.first >= 1000) {
            continue;  // application data, never read
        }
        if (IsRealCode(group.first)) {
            double value = 0.0;
            // One unreadable number refuses the whole entity, even under a code that would not
            // have been written. Later code can then parse the same values again without looking
            // at the result.
            if (!ParseReal(group.second, value)) {
                return false;
            }
            if (reals != nullptr) {
                (*reals)[at] = value;
            }
            const int kept = group.first - kFirstKeptReal;
            if (last && kept >= 0 && kept < kKeptRealCodes) {
                // Repeats overwrite this entry, while values below keeps the first. With a 10 of 1
                // followed by a 10 of 7, last holds 7 and the captured value is 1.
                last->values[static_cast<std::size_t>(kept)] = value;
                last->given[static_cast<std::size_t>(kept)] = true;
            }
            for (std::size_t slot = 0; slot < captured; ++slot) {
                if (codes[slot] == group.first && !seen[slot]) {
                    seen[slot] = true;
                    values[slot] = value;
                    break;
                }
            }
        } else if (IsIntCode(group.first)) {
            long value = 0;
            if (!ParseInt(group.second, value)) {
                return false;
            }
        }
    }
    return true;
}

// The first group of that code decides. A missing code and an empty value look the same to the
// caller, who needs HasCode to tell them apart. The bytes may belong to the file's data, so a
// value that is to outlive the run must be copied.
QByteArray ValueOf(std::span<const DxfGroupFilter::Group> groups, int code) {
    for (const DxfGroupFilter::Group& group : groups) {
        if (group.first == code) {
            return group.second;
        }
    }
    return QByteArray();
}

// Each of codes' last number among the entity's, as dxflib keeps the last,
// from what its check read; a code that is missing leaves its default in
// numbers.
template <std::size_t N>
void TakeLastNumbers(const LastRealValues& values, const LastRealGiven& given,
                     const std::array<int, N>& codes, std::array<double, N>& numbers) {
    // Needs a HasReadableValues call with LastReals for the same entity just before, as the arrays
    // hold one entity at a time. The caller fills numbers with defaults first; a code outside 10
    // to 59 would leave its default in place as well.
    for (std::size_t i = 0; i < N; ++i) {
        const int kept = codes[i] - kFirstKeptReal;
        if (kept >= 0 && kept < kKeptRealCodes && given[static_cast<std::size_t>(kept)]) {
            numbers[i] = values[static_cast<std::size_t>(kept)];
        }
    }
}

// The own handle (5) of an entity; 0 when it has none.
long long OwnHandle(const std::vector<DxfGroupFilter::Group>& groups) {
    bool handled = false;
    // Handles are hexadecimal text: "1F" gives 31. Text that is no hex number ends as 0, the same
    // as a missing handle.
    const long long handle = Trimmed(ValueOf(groups, 5)).toLongLong(&handled, 16);
    return handled ? handle : 0;
}

}  // namespace

// Does the whole job in one pass over data. The results stay in the members until the next call,
// which first empties them, so one filter can serve several files. A cancelled or malformed run
// returns early and can leave part of its output behind, so the result has to be checked before
// the members are used.
DxfGroupFilter::Result DxfGroupFilter::Run(const QByteArray& data,
                                           const std::function<bool(qsizetype)>& progress) {
    m_output.clear();
    m_acadVersion.clear();
    m_codePage.clear();
    m_outputGroups = 0;
    m_refused = 0;
    m_skipped.clear();
    m_endMissing = false;
    m_inPolyline = false;
    m_viewports.clear();
    m_lineEnds.clear();
    m_lineRuns.clear();
    m_circleValues.clear();
    m_textValues.clear();
    m_mtextValues.clear();
    m_insertValues.clear();
    m_dimensionValues.clear();
    m_lineRunGroups.clear();
    m_lineRunOutputEnd = 0;
    m_directOutput.clear();
    m_directRuns.clear();
    m_directEntities.clear();
    m_writingDirect = false;
    m_layouts.clear();
    m_dimensionStyles.clear();
    m_dimensionStyleChanges = 0;
    m_imageFiles.clear();
    m_groups.clear();
    m_hatchPatterns.clear();
    m_hatchBoundaries.clear();
    m_attributes.clear();
    m_lineTypeScale = 1.0;
    m_layoutObjects.clear();
    m_blockRecords.clear();
    m_layoutBlock.clear();
    m_layoutBlockItems.clear();
    m_paperLimitsMin.reset();
    m_paperLimitsMax.reset();

    // The binary form has no code and value lines, so it is turned away before the line reader
    // starts on it.
    if (data.startsWith("AutoCAD Binary DXF")) {
        return kNotDxf;
    }
    // DWG files start with their version: "AC1015", "AC1.50", "AC2.10", ...
    if (data.size() >= 6 && data.startsWith("AC") &&
        std::all_of(data.constData() + 2, data.constData() + 6,
                    [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) {
        return kNotDxf;
    }
    m_output.reserve(static_cast<std::size_t>(data.size()));
    // Likewise the direct records, which hold most of what a drawing of
    // texts, dimensions and inserts writes: pages never written cost nothing,
    // copies made while growing would.
    if (m_direct) {
        m_directOutput.reserve(static_cast<std::size_t>(data.size()));
    }
    // Room for as many line ends as the file could hold lines (the shortest
    // LINE takes about 32 bytes): growing by copies would cost time and,
    // for a moment, twice the memory. Pages never written cost nothing.
    constexpr std::size_t kShortestLineBytes = 32;
    m_lineEnds.reserve(static_cast<std::size_t>(data.size()) / kShortestLineBytes);

    const qsizetype size = data.size();
    // Gives about a hundred progress calls over the file. The lower bound of 1 keeps the step from
    // becoming 0 for data of less than 100 bytes.
    const qsizetype reportStep = std::max<qsizetype>(size / 100, 1);
    qsizetype nextReport = reportStep;
    // Steps over a UTF-8 byte order mark, which would otherwise stand in front of the first group
    // code and make it unreadable.
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const char* const bytes = data.constData();
    // Takes lines ending in a line feed, with or without a carriage return before it; the last
    // line may have no ending. pos goes one past the line feed, so after an unended last line it
    // is size + 1. That is why the progress call passes the smaller of pos and size.
    const auto readLine = [&](QByteArray& line) {
        if (pos >= size) {
            return false;
        }
        const void* newline = std::memchr(bytes + pos, '\n', static_cast<std::size_t>(size - pos));
        const qsizetype end = newline != nullptr ? static_cast<const char*>(newline) - bytes : size;
        qsizetype stop = end;
        if (stop > pos && bytes[stop - 1] == '\r') {
            --stop;
        }
        // A view into data, which outlives the run: no copy per line.
        line = QByteArray::fromRawData(bytes + pos, stop - pos);
        pos = end + 1;
        return true;
    };

    QByteArray section;
    bool inSection = false;
    bool sectionWritten = false;
    bool sawEof = false;
    QByteArray tableName;
    bool tableWritten = false;
    // The block being read is written (not a layout's own block).
    bool blockKept = false;
    // The groups of the object being read, its 0 group first; objectType repeats the value of that
    // group. Both are emptied together, since finishObject takes an empty type to mean that
    // nothing was gathered.
    std::vector<Group> object;
    QByteArray objectType;

    // A section was begun: from then on, damage is stepped over (a section
    // left open ends at the next one, or at the end).
    bool sawSection = false;
    // Ends whatever is still open from the inside outwards: a table, a polyline, a block, then the
    // section. The order matters, as the SEQEND of an open polyline has to come before the ENDBLK
    // around it. A regular ENDSEC comes through here too and then finds just the section open.
    const auto closeSection = [&]() {
        if (tableWritten) {
            WriteGroup(0, "ENDTAB");
        }
        tableWritten = false;
        tableName.clear();
        if (m_inPolyline) {
            EndPolyline();
        }
        if (blockKept) {
            WriteGroup(0, "ENDBLK");  // a block left open
            blockKept = false;
        }
        if (sectionWritten) {
            WriteGroup(0, "ENDSEC");
        }
        inSection = false;
    };

    // Dispatches the object gathered so far, its type group first; false
    // for a broken structure.
    const auto finishObject = [&]() -> bool {
        if (objectType.isEmpty()) {
            return object.empty();  // groups before the first 0 group
        }
        if (Named(objectType, "EOF")) {
            if (inSection) {
                closeSection();  // its ENDSEC lost
            }
            sawEof = true;
            return true;
        }
        if (Named(objectType, "SECTION")) {
            if (inSection) {
                closeSection();  // its ENDSEC lost
            }
            inSection = true;
            section = Trimmed(ValueOf(object, 2));
            // Three sections are passed on to dxflib. HEADER and OBJECTS are read for their values
            // and write nothing; the objects of other sections are passed over.
            sectionWritten =
                Named(section, "TABLES") || Named(section, "ENTITIES") || Named(section, "BLOCKS");
            blockKept = false;
            if (sectionWritten) {
                WriteGroup(0, "SECTION");
                WriteGroup(2, section);
            }
            // A header has no 0 groups inside, so its variables arrive as groups of the SECTION
            // object itself: a 9 with the name, followed by one or more value groups.
            if (Named(section, "HEADER")) {
                for (std::size_t i = 0; i + 1 < object.size(); ++i) {
                    if (object[i].first != 9) {
                        continue;
                    }
                    const QByteArray name = Trimmed(object[i].second);
                    if (name == "$ACADVER") {
                        const QByteArray value = Trimmed(object[i + 1].second);
                        m_acadVersion = QByteArray(value.constData(), value.size());
                    } else if (name == "$DWGCODEPAGE") {
                        const QByteArray value = Trimmed(object[i + 1].second);
                        m_codePage = QByteArray(value.constData(), value.size());
                    } else if ((name == "$PLIMMIN" || name == "$PLIMMAX") &&
                               i + 2 < object.size() && object[i + 1].first == 10 &&
                               object[i + 2].first == 20) {
                        // Both coordinates have to parse, otherwise the limit stays unset; half a
                        // point would be worse than none.
                        double x = 0.0;
                        double y = 0.0;
                        if (ParseReal(object[i + 1].second, x) &&
                            ParseReal(object[i + 2].second, y)) {
                            (name == "$PLIMMIN" ? m_paperLimitsMin : m_paperLimitsMax) = {x, y};
                        }
                    } else if (name == "$LTSCALE" && object[i + 1].first == 40) {
                        double scale = 0.0;
                        // Scales past these make no drawable dashes.
                        if (ParseReal(object[i + 1].second, scale) && scale >= 1e-6 &&
                            scale <= 1e6) {
                            m_lineTypeScale = scale;
                        }
                    }
                }
            }
            return true;
        }
        // An extra ENDSEC is harmless and is passed over without being counted; other objects out
        // here count as refused.
        if (!inSection) {
            // Outside any section, after one: a section's start was lost.
            if (!Named(objectType, "ENDSEC")) {
                Refuse(objectType);
            }
            return true;
        }
        if (Named(objectType, "ENDSEC")) {
            closeSection();
            return true;
        }
        if (Named(section, "TABLES")) {
            if (Named(objectType, "TABLE")) {
                if (tableWritten) {
                    WriteGroup(0, "ENDTAB");
                }
                tableName = Trimmed(ValueOf(object, 2));
                // Layers, line types and text styles are written for dxflib. Entries of the
                // DIMSTYLE and BLOCK_RECORD tables are read into members further down, and their
                // TABLE frame is not written.
                tableWritten = Named(tableName, "LAYER") || Named(tableName, "LTYPE") ||
                               Named(tableName, "STYLE");
                if (tableWritten) {
                    WriteGroup(0, "TABLE");
                    WriteGroup(2, tableName);
                }
            } else if (Named(objectType, "ENDTAB")) {
                if (tableWritten) {
                    WriteGroup(0, "ENDTAB");
                }
                tableWritten = false;
                tableName.clear();
            } else if (tableWritten && objectType == tableName) {
                FilterTables(object);
            } else if (Named(tableName, "DIMSTYLE") && Named(objectType, "DIMSTYLE")) {
                ReadDimensionStyle(object);
            } else if (Named(tableName, "BLOCK_RECORD") && Named(objectType, "BLOCK_RECORD") &&
                       m_blockRecords.size() < 100000) {
                const QByteArray handle = Trimmed(ValueOf(object, 5));
                const QByteArray name = OwnedUpper(ValueOf(object, 2));
                // Paper space records are enough, because ResolveLayouts uses them to get from a
                // layout's block handle to the block's name. The handle keeps the file's spelling
                // on both sides, as the two are compared byte for byte.
                if (!handle.isEmpty() && name.startsWith("*PAPER_SPACE")) {
                    m_blockRecords.emplace_back(QByteArray(handle.constData(), handle.size()),
                                                name);
                }
            }
        } else if (Named(section, "OBJECTS")) {
            if (Named(objectType, "LAYOUT") && m_readPaperSpace) {
                ReadLayout(object);
            } else if (Named(objectType, "GROUP") && m_groups.size() < kMaxGroups) {
                // One list of member handles per GROUP object, in upper case so that their
                // spelling does not matter when they are compared. A group without members is kept
                // as an empty list.
                std::vector<QByteArray> handles;
                for (const Group& group : object) {
                    if (group.first == 340) {
                        const QByteArray handle = Trimmed(group.second).toUpper();
                        handles.emplace_back(handle.constData(), handle.size());
                    }
                }
                m_groups.push_back(std::move(handles));
            } else if (Named(objectType, "IMAGEDEF") && m_imageFiles.size() < kMaxImageFiles) {
                const QByteArray handle = OwnedUpper(ValueOf(object, 5));
                const QByteArray file = Trimmed(ValueOf(object, 1));
                if (!handle.isEmpty() && !file.isEmpty()) {
                    m_imageFiles.emplace(handle, QByteArray(file.constData(), file.size()));
                }
            }
        } else if (Named(section, "ENTITIES")) {
            FilterEntity(object);
        } else if (Named(section, "BLOCKS")) {
            if (Named(objectType, "BLOCK")) {
                const QByteArray name = OwnedUpper(ValueOf(object, 2));
                // The other layouts' blocks are kept for their papers.
                const bool layout =
                    m_readPaperSpace && name.startsWith("*PAPER_SPACE") && name != "*PAPER_SPACE";
                // Stays set until ENDBLK. While it is set, viewports are filed under this block's
                // name and the objects read are counted for its layout.
                m_layoutBlock = layout ? name : QByteArray();
                if (layout) {
                    m_layoutBlockItems.emplace_back(name, 0);
                }
                // The blocks of the model space and of the active paper are left out, as a DXF
                // file lists their entities in ENTITIES. A block whose own groups hold an
                // unreadable number is dropped together with its content, since entities are
                // filtered here just while blockKept is true.
                blockKept = !name.isEmpty() && !name.startsWith("*MODEL_SPACE") &&
                            (layout || !name.startsWith("*PAPER_SPACE")) &&
                            HasReadableValues(object);
                if (blockKept) {
                    WriteGroup(0, "BLOCK");
                    for (const Group& group : object) {
                        if (Contains({2, 70, 10, 20}, group.first)) {
                            WriteGroup(group.first, group.second);
                        }
                    }
                }
            } else if (Named(objectType, "ENDBLK")) {
                if (blockKept) {
                    FilterEntity({Group(0, "ENDBLK")});  // closes an open polyline
                    WriteGroup(0, "ENDBLK");
                }
                blockKept = false;
                m_layoutBlock.clear();
            } else if (blockKept) {
                FilterEntity(object);
                if (!m_layoutBlock.isEmpty()) {
                    // Counts the objects met in the block, including viewports and entities that
                    // FilterEntity left out or refused. ResolveLayouts adds the number to the
                    // layout that owns the block.
                    ++m_layoutBlockItems.back().second;
                }
            }
        }
        return true;
    };

    QByteArray codeLine;
    QByteArray valueLine;
    // Moves to the next line "0" followed by a name (letters, digits and
    // underscores, a letter among them): a value line "0" is followed by a
    // code, which has no letter. False at the end of the data.
    const auto skipToObject = [&]() {
        QByteArray line;
        QByteArray name;
        while (true) {
            const qsizetype lineStart = pos;
            if (!readLine(line)) {
                return false;
            }
            if (TrimmedView(line) != "0") {
                continue;
            }
            const qsizetype afterZero = pos;
            if (!readLine(name)) {
                return false;
            }
            name = TrimmedView(name);
            const auto isLetter = [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            };
            if (std::any_of(name.begin(), name.end(), isLetter) &&
                std::all_of(name.begin(), name.end(), [&isLetter](char c) {
                    return isLetter(c) || (c >= '0' && c <= '9') || c == '_';
                })) {
                // Sets the reader back to the line with the 0, so the main loop reads that line
                // and the name again as an ordinary pair.
                pos = lineStart;
                return true;
            }
            // Goes on right after the 0, so that the line just tried as a name can be the next 0.
            // In the lines "0", "0", "LINE" the first pair has no letter, and the second 0 is the
            // one that begins the object.
            pos = afterZero;
        }
    };
    while (!sawEof && readLine(codeLine)) {
        if (pos >= nextReport) {
            nextReport = pos + reportStep;
            if (progress && !progress(std::min(pos, size))) {
                return kCancelled;
            }
        }
        int code = 0;
        // The value line is read just when the code line could be parsed. After a bad code the
        // next line is still unread, so the search for the next object starts with it and cannot
        // miss a 0 standing there.
        const bool codeRead = ParseCode(codeLine, code);
        const bool readable = codeRead && readLine(valueLine);
        if (readable && code == 999) {
            continue;  // comment
        }
        // A 0 group without a type still ends the object before, which is
        // whole; the one it begins is lost.
        const bool untyped = codeRead && code == 0 && (!readable || Trimmed(valueLine).isEmpty());
        // Finishes the object before and empties both variables. With data left, the untyped group
        // then runs on into the branch for damaged groups below, where it counts as a refusal
        // without a name and the search for the next object starts.
        if (untyped && sawSection) {
            if (!finishObject()) {
                return kMalformed;
            }
            object.clear();
            objectType.clear();
            if (!readable) {
                break;  // the end of the data
            }
        }
        if (!readable || untyped || (code != 0 && objectType.isEmpty())) {
            // A damaged group: its object is lost, and reading goes on at
            // the next object. Before any section, it is no DXF file.
            if (!sawSection) {
                return kMalformed;
            }
            Refuse(objectType);
            object.clear();
            objectType.clear();
            if (!skipToObject()) {
                break;
            }
            continue;
        }
        if (code == 0) {
            if (!finishObject()) {
                return kMalformed;
            }
            object.clear();
            objectType = Trimmed(valueLine);
            // The type is stored as a group too. The filter methods rely on this: they take the
            // type from groups.front(), and WriteHatch starts its loop at index 1 to step over it.
            object.emplace_back(0, objectType);
            sawSection = sawSection || Named(objectType, "SECTION");
            if (Named(objectType, "EOF")) {
                // Dispatched at once: an object is otherwise finished by the 0 group that follows
                // it, and nothing needs to follow EOF.
                finishObject();
                break;
            }
            continue;
        }
        // Text under 1 and 3 keeps its blanks. Long MTEXT is split over several 3 groups, and a
        // blank at the end of one separates two words once they are joined. Other values are
        // trimmed here, so later comparisons need not do it.
        object.emplace_back(code, code == 1 || code == 3 ? valueLine : TrimmedView(valueLine));
    }
    if (!sawSection) {
        return kMalformed;
    }
    if (!sawEof) {
        // Cut short, or its EOF left out: what was read stands.
        m_endMissing = true;
        // The last object has no 0 group after it to finish it, so it is handed on here with the
        // groups that were read.
        if (!object.empty() || !objectType.isEmpty()) {
            finishObject();
        }
        if (inSection) {
            closeSection();
        }
    }
    // Written here whether or not the file had its own EOF, because finishObject does not write
    // one.
    WriteGroup(0, "EOF");
    // Comes last, as it joins facts from three sections: block records from TABLES, item counts
    // from BLOCKS and layouts from OBJECTS.
    ResolveLayouts();
    return kOk;
}

// Writes one table entry with the codes listed for its kind; the frame around the entries is
// written by Run. An entry with an unreadable number is refused before its 0 group goes out, so no
// half entry is left in the stream.
void DxfGroupFilter::FilterTables(const std::vector<Group>& groups) {
    if (!HasReadableValues(groups)) {
        Refuse(groups.front().second);
        return;
    }
    const QByteArray& type = groups.front().second;
    WriteGroup(0, type);
    if (type == "LAYER") {
        for (const Group& group : groups) {
            if (Contains({2, 6, 62, 70, 290, 370, 420}, group.first)) {
                WriteGroup(group.first, group.second);
            }
        }
        return;
    }
    if (type == "STYLE") {
        for (const Group& group : groups) {
            if (Contains({2, 3, 4, 40, 41, 50, 70}, group.first)) {
                WriteGroup(group.first, group.second);
            }
        }
        return;
    }
    // LTYPE: the dash count written is the count of dashes that follow.
    int dashes = 0;
    for (const Group& group : groups) {
        dashes += group.first == 49 ? 1 : 0;
    }
    for (const Group& group : groups) {
        if (Contains({2, 3, 70, 72, 40}, group.first)) {
            WriteGroup(group.first, group.second);
        }
    }
    WriteGroup(73, QByteArray::number(dashes));
    for (const Group& group : groups) {
        if (group.first == 49) {
            WriteGroup(49, group.second);
        }
    }
}

// Sends one entity to the writer of its kind, or copies its kept codes if it has none. The order
// of the tests matters: an open polyline is closed first, then paper space and viewports are dealt
// with, then unknown types are dropped silently, and after that unreadable numbers refuse the
// entity. WriteMultiLeader comes back through here with an MTEXT it has built.
void DxfGroupFilter::FilterEntity(const std::vector<Group>& groups) {
    // A view: each compare below tells most names apart by their length.
    const QByteArray& typeBytes = groups.front().second;
    const QByteArrayView type(typeBytes);
    const bool continuesPolyline = type == "VERTEX" || type == "SEQEND";
    if (m_inPolyline && !continuesPolyline) {
        // A POLYLINE without its SEQEND: close it so dxflib ends it.
        EndPolyline();
    }
    long space = 0;
    // A missing or unreadable 67 means the model space, as does 0.
    const bool paperSpace = ParseInt(ValueOf(groups, 67), space) && space != 0;
    if (paperSpace && !m_readPaperSpace) {
        return;  // only the model space is read
    }
    // A viewport inside a layout's own block counts as lying on paper even without a 67. It is
    // stored in m_viewports and writes nothing to the stream.
    if (type == "VIEWPORT" && (paperSpace || !m_layoutBlock.isEmpty())) {
        ReadViewport(groups);
        return;
    }
    if (!IsImportedEntity(type) && !IsImportedAnnotation(type)) {
        return;
    }
    if (continuesPolyline && !m_inPolyline) {
        return;  // the vertices of a polyline left out, or strays
    }
    // Lines, circles and arcs bring their numbers beside the stream.
    static constexpr int kLineCodes[] = {10, 20, 11, 21};
    static constexpr int kCircleCodes[] = {10, 20, 40, 50, 51};
    const bool isLine = type == "LINE";
    const bool isCircle = type == "CIRCLE" || type == "ARC";
    // Filled in the order of the captured codes: for a line x and y of both ends, for a circle or
    // an arc the centre, the radius and the two angles. A missing code gives 0, so a CIRCLE gets
    // angles of 0.
    double values[5] = {};
    std::span<const int> captured;
    if (isLine) {
        captured = kLineCodes;
    } else if (isCircle) {
        captured = kCircleCodes;
    }
    // Besides refusing bad entities, this leaves the last number of each code in the filter's
    // arrays. WriteText, WriteInsert and WriteDimension read them from there, so no other entity
    // may be checked between this call and theirs.
    if (!HasReadableValues(groups, captured, values, LastReals{m_lastRealValues, m_lastRealGiven},
                           type == "HATCH" ? &m_groupReals : nullptr)) {
        Refuse(typeBytes);
        if (type == "POLYLINE" || type == "SEQEND") {
            m_inPolyline = false;
        }
        return;
    }
    if (isLine) {
        BeginDirect();
        WriteLine(groups, LineEnds{values[0], values[1], values[2], values[3]});
        EndDirect();
        return;
    }
    if (isCircle) {
        BeginDirect();
        WriteCircle(groups, CircleValues{values[0], values[1], values[2], values[3], values[4]});
        EndDirect();
        return;
    }
    if (type == "LWPOLYLINE") {
        WriteLwPolyline(groups);
        return;
    }
    if (type == "SPLINE") {
        WriteSpline(groups);
        return;
    }
    if (type == "DIMENSION") {
        BeginDirect();
        WriteDimension(groups);
        EndDirect();
        return;
    }
    if (type == "ARC_DIMENSION") {
        // A three-point angle marked as an arc length; its own flags (70,
        // 71 again after the dimension's) are left out.
        std::vector<Group> dimension;
        bool typed = false;
        bool attached = false;
        for (const Group& group : groups) {
            if (group.first == 70 && !typed) {
                typed = true;
                long flags = 0;
                ParseInt(group.second, flags);
                // Clears the low four bits, which hold the dimension's kind, and puts in 5, the
                // three-point angle. A 70 of 162 keeps 160 and becomes 165, with kArcLengthMark
                // set on top so that a reader can tell it from a real angle.
                dimension.emplace_back(70,
                                       QByteArray::number((flags & ~15L) | 5L | kArcLengthMark));
            } else if (group.first == 71 && !attached) {
                attached = true;
                dimension.push_back(group);
            } else if (group.first != 70 && group.first != 71) {
                dimension.push_back(group);
            }
        }
        BeginDirect();
        // The numbers still come from the check of the original entity. That holds because the
        // copy above changes or drops just the integer groups 70 and 71.
        WriteDimension(dimension);
        EndDirect();
        return;
    }
    if (type == "LEADER") {
        WriteLeader(groups);
        return;
    }
    if (type == "MULTILEADER") {
        WriteMultiLeader(groups);
        return;
    }
    if (type == "HATCH") {
        WriteHatch(groups);
        return;
    }
    if (type == "SEQEND") {
        EndPolyline();
        return;
    }
    if (type == "ATTRIB" || type == "ATTDEF") {
        BeginDirect();
        WriteAttribute(groups);
        EndDirect();
        return;
    }
    if (type == "TEXT") {
        BeginDirect();
        // The 0 says that the text belongs to no attribute. WriteAttribute passes the attribute's
        // number, counted from one.
        WriteText(groups, 0);
        EndDirect();
        return;
    }
    if (type == "INSERT") {
        BeginDirect();
        WriteInsert(groups);
        EndDirect();
        return;
    }
    if (type == "POLYLINE") {
        // Notes where the polyline's output begins, and how many groups came before it.
        // EndPolyline uses both to cut the centre line off again when a filled outline replaces
        // it.
        m_polylineOutputSize = m_output.size();
        m_polylineOutputGroups = m_outputGroups;
        m_polylineGroups = groups;
        m_polylineVertices.clear();
    } else if (type == "VERTEX") {
        RecordWideVertex(groups);
    }
    const bool isMText = type == "MTEXT";
    if (isMText) {
        BeginDirect();
    }
    WriteGroup(0, typeBytes);
    if (isMText) {
        // The text, in chunks short enough for dxflib's lines.
        QByteArray text;
        // The chunks (3) are joined first and the remainder (1) follows, whatever their order in
        // the file. The whole text is then split again at places that suit this filter.
        for (const Group& group : groups) {
            if (group.first == 3) {
                text += group.second;
            }
        }
        text += ValueOf(groups, 1);
        // Cuts never fall next to a space, which a line reader may drop.
        const auto isSpace = [&text](qsizetype i) { return text[i] == ' ' || text[i] == '\t'; };
        while (static_cast<std::size_t>(text.size()) > kMaxValueLength) {
            qsizetype cut = static_cast<qsizetype>(kMaxValueLength);
            // Moves the cut back until neither the byte before it nor the one after it is a blank.
            // In "abc de" a cut at 4 moves to 3 and then to 2, giving "ab" and "c de". If it runs
            // back to the start, the cut is made at full length after all.
            while (cut > 1 && (isSpace(cut - 1) || isSpace(cut))) {
                --cut;
            }
            if (cut <= 1) {
                cut = static_cast<qsizetype>(kMaxValueLength);
            }
            WriteGroup(3, text.left(cut));
            text.remove(0, cut);
        }
        WriteGroup(1, text);
    }
    // A direction vector (11, 21) wins over a rotation angle (50); the angle is used just when no
    // 11 is present.
    const bool mtextDirection = isMText && !ValueOf(groups, 11).isEmpty();
    MTextValues mtext;
    for (const Group& group : groups) {
        if (group.first != 0 && IsKeptEntityCode(type, group.first)) {
            if (isMText && group.first == 50) {
                // dxflib reads the rotation in different units depending
                // on the version; its direction vector is unambiguous.
                if (!mtextDirection) {
                    double degrees = 0.0;
                    ParseReal(group.second, degrees);
                    // The angle becomes a unit vector: 90 degrees gives the direction (0, 1),
                    // apart from rounding.
                    const double radians = degrees * 3.14159265358979323846 / 180.0;
                    mtext.directionX = std::cos(radians);
                    mtext.directionY = std::sin(radians);
                }
                continue;
            }
            double* number = nullptr;
            if (isMText) {
                // These numbers go to the side table and are left out of the stream. The other
                // kept codes, such as 41 or 71, have no slot and are written as groups.
                const std::pair<int, double*> beside[] = {
                    {10, &mtext.x},          {20, &mtext.y},      {11, &mtext.directionX},
                    {21, &mtext.directionY}, {40, &mtext.height}, {44, &mtext.lineSpacing}};
                for (const auto& [code, slot] : beside) {
                    if (code == group.first) {
                        number = slot;
                    }
                }
            }
            if (number != nullptr) {
                // Beside the stream, the last one as dxflib keeps it.
                ParseReal(group.second, *number);
                continue;
            }
            if (type == "IMAGE" && (group.first == 13 || group.first == 23)) {
                // Pixel counts, which dxflib reads as integers.
                double pixels = 0.0;
                ParseReal(group.second, pixels);
                // A count of "640.0" is written as "640". WriteGroup passes the text of a real on
                // as it stands, so the integer form gets through although 13 and 23 are codes for
                // reals.
                WriteGroup(group.first,
                           QByteArray::number(std::llround(std::clamp(pixels, 0.0, 1e9))));
                continue;
            }
            WriteGroup(group.first, group.second);
        }
    }
    if (isMText) {
        m_mtextValues.push_back(mtext);
        // The size after the push is the entry's index counted from one; 0 stays free to mean
        // none. The other tables follow the same rule.
        WriteHandle(m_mtextValues.size());
        EndDirect();
    }
    if (type == "POLYLINE") {
        // Set once the POLYLINE is written. A refused one does not get this far, so the VERTEX and
        // SEQEND entities after it are dropped at the top of this method.
        m_inPolyline = true;
    }
}

// Keeps two lists of the same length: vertices with the numbers as the file wrote them, for the
// polyline itself, and wide with parsed numbers, for an outline. An entity without vertices writes
// nothing.
void DxfGroupFilter::WriteLwPolyline(const std::vector<Group>& groups) {
    struct Vertex {
        QByteArray x;
        QByteArray y = "0";
        QByteArray bulge;
    };
    std::vector<Vertex> vertices;
    // Widths: the constant one (43) unless a vertex has its own (40, 41).
    std::vector<WideVertex> wide;
    double constantWidth = 0.0;
    ParseReal(ValueOf(groups, 43), constantWidth);
    bool hasWidth = constantWidth > 0.0;
    for (const Group& group : groups) {
        double value = 0.0;
        ParseReal(group.second, value);
        if (group.first == 10) {
            vertices.push_back(Vertex{group.second, "0", QByteArray()});
            // Starts with the constant width at both ends, and a 40 or 41 after this vertex
            // replaces one of them. With a 43 of 2, a vertex with a 40 of 0.5 starts 0.5 wide and
            // ends 2 wide. A 40 or 41 before the first 10 has no vertex and is ignored.
            wide.push_back(WideVertex{value, 0.0, 0.0, constantWidth, constantWidth});
        } else if (!vertices.empty() && group.first == 20) {
            vertices.back().y = group.second;
            wide.back().y = value;
        } else if (!vertices.empty() && group.first == 42) {
            vertices.back().bulge = group.second;
            wide.back().bulge = value;
        } else if (!vertices.empty() && (group.first == 40 || group.first == 41)) {
            (group.first == 40 ? wide.back().startWidth : wide.back().endWidth) = value;
            hasWidth = hasWidth || value > 0.0;
        }
    }
    if (vertices.empty()) {
        return;
    }
    long flags = 0;
    ParseInt(ValueOf(groups, 70), flags);
    // WriteWideOutline writes nothing when it returns false, so the plain polyline can still
    // follow in its place.
    if (m_wideAsHatch && hasWidth && WriteWideOutline(groups, wide, (flags & 1) != 0)) {
        return;
    }
    WriteGroup(0, "LWPOLYLINE");
    for (const Group& group : groups) {
        if (IsEntityBaseCode(group.first) || Contains({38, 70}, group.first)) {
            WriteGroup(group.first, group.second);
        }
    }
    // The count comes from the vertices gathered, not from the file's own 90, so it agrees with
    // what follows even if the file's number was wrong.
    WriteGroup(90, QByteArray::number(static_cast<qulonglong>(vertices.size())));
    for (const Vertex& vertex : vertices) {
        WriteGroup(10, vertex.x);
        WriteGroup(20, vertex.y);
        if (!vertex.bulge.isEmpty()) {
            WriteGroup(42, vertex.bulge);
        }
    }
}

// Sorts the groups into knots, weights, control points and fit points and writes them again behind
// counts taken from these lists; the file's own 72, 73 and 74 are dropped. A 10 or 11 opens a
// point with y at 0, and the 20 or 21 after it fills that in. Heights are written as 0.
void DxfGroupFilter::WriteSpline(const std::vector<Group>& groups) {
    std::vector<QByteArray> knots;
    std::vector<QByteArray> weights;
    std::vector<std::pair<QByteArray, QByteArray>> controls;
    std::vector<std::pair<QByteArray, QByteArray>> fits;
    for (const Group& group : groups) {
        switch (group.first) {
            case 40:
                knots.push_back(group.second);
                break;
            case 41:
                weights.push_back(group.second);
                break;
            case 10:
                controls.emplace_back(group.second, "0");
                break;
            case 20:
                if (!controls.empty()) {
                    controls.back().second = group.second;
                }
                break;
            case 11:
                fits.emplace_back(group.second, "0");
                break;
            case 21:
                if (!fits.empty()) {
                    fits.back().second = group.second;
                }
                break;
            default:
                break;
        }
    }
    // With neither control nor fit points there is no curve; the spline is left out without
    // counting as refused.
    if (controls.empty() && fits.empty()) {
        return;
    }
    // Weights only when there is one per control point.
    const bool withWeights = !weights.empty() && weights.size() == controls.size();
    WriteGroup(0, "SPLINE");
    for (const Group& group : groups) {
        if (IsEntityBaseCode(group.first) || Contains({70, 71}, group.first)) {
            WriteGroup(group.first, group.second);
        }
    }
    WriteGroup(72, QByteArray::number(static_cast<qulonglong>(knots.size())));
    WriteGroup(73, QByteArray::number(static_cast<qulonglong>(controls.size())));
    WriteGroup(74, QByteArray::number(static_cast<qulonglong>(fits.size())));
    for (const QByteArray& knot : knots) {
        WriteGroup(40, knot);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        WriteGroup(10, controls[i].first);
        WriteGroup(20, controls[i].second);
        WriteGroup(30, "0");
        if (withWeights) {
            WriteGroup(41, weights[i]);
        }
    }
    for (const auto& fit : fits) {
        WriteGroup(11, fit.first);
        WriteGroup(21, fit.second);
        WriteGroup(31, "0");
    }
}

// Writes the dimension's groups and puts its points and other reals, with the index of its style,
// into m_dimensionValues. The callers open a direct record around it. The kind is checked before
// the first write, so a refused dimension leaves that record empty and EndDirect can take it back.
void DxfGroupFilter::WriteDimension(const std::vector<Group>& groups) {
    long type = 0;
    ParseInt(ValueOf(groups, 70), type);
    // The low three bits of 70 hold the kind, and 7 is not one. A 70 of 33 is kind 1 with a flag
    // of 32, while 39 gives 7 and is refused.
    if (type < 0 || (type & 7) == 7) {
        Refuse("DIMENSION");  // no such kind
        return;
    }
    WriteGroup(0, "DIMENSION");
    for (const Group& group : groups) {
        if (IsEntityBaseCode(group.first) || Contains({1, 70, 71}, group.first)) {
            WriteGroup(group.first,
                       group.first == 1 ? group.second.left(kMaxValueLength) : group.second);
        }
    }
    DimensionValues values;
    TakeLastNumbers(m_lastRealValues, m_lastRealGiven, DimensionValues::kCodes, values.numbers);
    // dxflib hands the adapter no block name: the style name group carries
    // it, and the style goes by the handle.
    const QByteArray block = Trimmed(ValueOf(groups, 2));
    if (!block.isEmpty()) {
        WriteGroup(3, block.left(kMaxValueLength));
    }
    const QByteArray style = Trimmed(ValueOf(groups, 3)).toUpper();
    // Looks for the style by its upper-case name. Entries with ownChanges are stepped over:
    // DimensionStyleFor adds them as copies, which keep the name of the style they came from and
    // would otherwise be found in its place.
    const auto found = std::find_if(
        m_dimensionStyles.begin(), m_dimensionStyles.end(),
        [&style](const DimensionStyle& entry) { return !entry.ownChanges && entry.name == style; });
    // Takes and returns an index counted from one, where 0 means no known style. Styles are looked
    // up while dimensions are read, so the DIMSTYLE table has to come earlier in the file than the
    // dimensions that use it.
    values.style = DimensionStyleFor(
        groups, found != m_dimensionStyles.end()
                    ? static_cast<std::size_t>(found - m_dimensionStyles.begin()) + 1
                    : 0);
    m_dimensionValues.push_back(values);
    WriteHandle(m_dimensionValues.size());
}

// Takes a LEADER from the file, or one that WriteMultiLeader has put together. No points, or more
// than kMaxLeaderVertices, refuses it before anything is written.
void DxfGroupFilter::WriteLeader(const std::vector<Group>& groups) {
    std::vector<std::pair<QByteArray, QByteArray>> vertices;
    for (const Group& group : groups) {
        if (group.first == 10) {
            vertices.emplace_back(group.second, "0");
        } else if (group.first == 20 && !vertices.empty()) {
            vertices.back().second = group.second;
        }
    }
    if (vertices.empty() || vertices.size() > kMaxLeaderVertices) {
        Refuse("LEADER");
        return;
    }
    WriteGroup(0, "LEADER");
    for (const Group& group : groups) {
        if (IsEntityBaseCode(group.first) || Contains({71, 73}, group.first)) {
            WriteGroup(group.first, group.second);
        }
    }
    // dxflib sizes its vertex array by this count, so it comes first.
    WriteGroup(76, QByteArray::number(static_cast<qulonglong>(vertices.size())));
    for (const auto& vertex : vertices) {
        WriteGroup(10, vertex.first);
        WriteGroup(20, vertex.second);
        WriteGroup(30, "0");
    }
}

void DxfGroupFilter::WriteMultiLeader(const std::vector<Group>& groups) {
    // Its context data holds the text and, per leader, the point the lines
    // run to and the lines themselves: each line a LEADER ending there, the
    // text an MTEXT.
    enum class Part { kEntity, kContext, kLeader, kLine } part = Part::kEntity;
    std::vector<Group> base;
    QByteArray text;
    QByteArray height = "2.5";
    std::pair<QByteArray, QByteArray> textAt;
    std::pair<QByteArray, QByteArray> connection;
    std::vector<std::vector<Group>> lines;
    std::vector<std::vector<Group>> leaders;
    // 300, 302 and 304 open the context, a leader and a line, each inside the one before; 305, 303
    // and 301 close them again. The meaning of a code depends on the part: 304 is the text in the
    // context but the start of a line in a leader, and 10 is the connection point in a leader but
    // a vertex in a line.
    for (const Group& group : groups) {
        const int code = group.first;
        if (part == Part::kEntity) {
            if (code == 300) {
                part = Part::kContext;
            } else if (IsEntityBaseCode(code)) {
                base.push_back(group);
            }
            continue;
        }
        if (code == 301) {
            part = Part::kEntity;
        } else if (part == Part::kContext) {
            if (code == 302) {
                part = Part::kLeader;
                // A new leader starts without the connection and the lines of the one before, so a
                // leader that lacks a connection cannot take over its neighbour's.
                connection = {};
                lines.clear();
            } else if (code == 304) {
                text = group.second;
            } else if (code == 41) {
                height = group.second;
            } else if (code == 12) {
                textAt.first = group.second;
            } else if (code == 22) {
                textAt.second = group.second;
            }
        } else if (part == Part::kLeader) {
            if (code == 304) {
                part = Part::kLine;
                lines.emplace_back();
            } else if (code == 303) {
                part = Part::kContext;
                for (std::vector<Group>& line : lines) {
                    // Added when the leader closes, so the connection becomes the last vertex of
                    // each line wherever it stood in the file. If one coordinate is missing, the
                    // lines end at their own last point.
                    if (!connection.first.isEmpty() && !connection.second.isEmpty()) {
                        line.emplace_back(10, connection.first);
                        line.emplace_back(20, connection.second);
                    }
                    leaders.push_back(std::move(line));
                }
            } else if (code == 10) {
                connection.first = group.second;
            } else if (code == 20) {
                connection.second = group.second;
            }
        } else if (code == 305) {
            part = Part::kLeader;
        } else if ((code == 10 || code == 20) && !lines.empty()) {
            lines.back().push_back(group);
        }
    }
    for (const std::vector<Group>& line : leaders) {
        std::vector<Group> leader{Group(0, "LEADER")};
        leader.insert(leader.end(), base.begin(), base.end());
        // Turns the arrowhead on, which a LEADER keeps in its 71.
        leader.emplace_back(71, "1");
        leader.insert(leader.end(), line.begin(), line.end());
        // Four groups are two points. A shorter line cannot be drawn as a leader and is left out.
        if (line.size() >= 4) {
            WriteLeader(leader);
        }
    }
    if (!text.isEmpty() && !textAt.first.isEmpty() && !textAt.second.isEmpty()) {
        std::vector<Group> mtext{Group(0, "MTEXT")};
        mtext.insert(mtext.end(), base.begin(), base.end());
        mtext.emplace_back(10, textAt.first);
        mtext.emplace_back(20, textAt.second);
        mtext.emplace_back(40, height);
        mtext.emplace_back(71, "1");
        mtext.emplace_back(1, text);
        // Goes through FilterEntity like an MTEXT from the file: the numbers are checked, the text
        // is cut into chunks and a direct record is opened there. That nested record is possible
        // because none is open while a MULTILEADER is being handled.
        FilterEntity(mtext);
    }
}

// Swapping with an empty table gives the memory back, which clear would not do. The handles in the
// output are indexes into these tables, so this may be called only when nothing will look them up
// any more.
void DxfGroupFilter::ReleaseEntityValues() {
    const auto release = [](auto& table) { std::decay_t<decltype(table)>().swap(table); };
    release(m_lineEnds);
    release(m_lineRuns);
    release(m_circleValues);
    release(m_textValues);
    release(m_mtextValues);
    release(m_insertValues);
    release(m_dimensionValues);
    release(m_attributes);
}

// Apart from the other tables, so the hatches' values can stay while those are released. The
// handle of a HATCH record means nothing after this.
void DxfGroupFilter::ReleaseHatchValues() {
    std::vector<std::vector<HatchLoop>>().swap(m_hatchBoundaries);
    std::vector<HatchPattern>().swap(m_hatchPatterns);
}

// Writes one code line and one value line to m_output, which is the direct buffer while a direct
// record is open. An unreadable real or integer is written as 0 and text is cut at kMaxLineValue,
// so a code is followed by exactly one value and the reader's pairs stay in step.
void DxfGroupFilter::WriteGroup(int code, const QByteArray& value) {
    char number[32];
    const auto [codeEnd, codeError] = std::to_chars(number, number + sizeof number, code);
    m_output.append(number, codeEnd);
    m_output += '\n';
    if (IsRealCode(code)) {
        // The number as the file wrote it, checked: exact, and no reprint.
        char buffer[72];
        QByteArrayView text;
        double real = 0.0;
        if (ParseReal(value, real, text, buffer)) {
            m_output.append(text.data(), static_cast<std::size_t>(text.size()));
        } else {
            m_output += '0';
        }
    } else if (IsIntCode(code)) {
        long integer = 0;
        ParseInt(value, integer);
        const auto [end, error] = std::to_chars(number, number + sizeof number, integer);
        m_output.append(number, end);
    } else {
        const std::size_t start = m_output.size();
        m_output.append(value.constData(),
                        std::min(static_cast<std::size_t>(value.size()), kMaxLineValue));
        // A damaged byte would end the text where dxflib copies it.
        std::replace(m_output.begin() + static_cast<std::ptrdiff_t>(start), m_output.end(), '\0',
                     ' ');
    }
    m_output += '\n';
    // Groups in direct records count here as well, not just those of the main stream.
    ++m_outputGroups;
}

// Counts refusals in total and by type name. The name is copied, because the list outlives the
// file's bytes. Once kMaxSkippedKinds names are listed, further kinds count in the total alone.
void DxfGroupFilter::Refuse(const QByteArray& type) {
    ++m_refused;
    const QByteArray name =
        type.isEmpty() ? QByteArray() : QByteArray(type.constData(), type.size());
    const auto found = std::find_if(m_skipped.begin(), m_skipped.end(),
                                    [&name](const auto& entry) { return entry.first == name; });
    if (found != m_skipped.end()) {
        ++found->second;
    } else if (m_skipped.size() < kMaxSkippedKinds) {
        m_skipped.emplace_back(name, 1);
    }
}

// Opens a direct record: until EndDirect, writes go to m_directOutput. The main stream gets one
// LINE per run of such records, whose handle is kDirectRunMark plus the run's number, so a reader
// meets the run at its right place among the other entities. Outside direct mode, or with the run
// numbers used up, nothing is swapped and the entity goes to the main stream.
void DxfGroupFilter::BeginDirect() {
    if (!m_direct || m_directRuns.size() >= kDirectRunMark) {
        return;
    }
    if (m_directRuns.empty() || m_output.size() != m_directRunOutputEnd) {
        // Something else was written since the last run: a new one.
        m_directRunOutputStart = m_output.size();
        WriteGroup(0, "LINE");
        // Runs are counted from zero, as the number is taken before the push, while the value
        // tables count from one.
        WriteHandle(kDirectRunMark + m_directRuns.size());
        m_directRuns.push_back({m_directOutput.size(), m_directOutput.size()});
        m_directRunOutputEnd = m_output.size();
        // A line run never reaches across into another direct run.
        m_lineRunOutputEnd = std::string::npos;
    }
    // The two buffers change places, so WriteGroup and the writers above it need not know which of
    // them they fill. EndDirect has to follow before anything meant for the main stream is
    // written.
    m_output.swap(m_directOutput);
    m_writingDirect = true;
    m_directEntityStart = m_output.size();
    // The order of these four sizes has to match the one in EndDirect and the values of
    // DirectKind, because EndDirect turns the position into the kind.
    m_directEntityCounts = {m_dimensionValues.size(), m_hatchBoundaries.size(), m_textValues.size(),
                            m_mtextValues.size()};
}

// Closes the record opened by BeginDirect and does nothing if none was opened, so callers can pair
// the two without asking about the mode.
void DxfGroupFilter::EndDirect() {
    if (!m_writingDirect) {
        return;
    }
    m_output.swap(m_directOutput);
    m_writingDirect = false;
    DirectRun& run = m_directRuns.back();
    run.end = m_directOutput.size();
    // The kind whose values the entity added one of, and its handle.
    const std::array<std::size_t, 4> counts = {m_dimensionValues.size(), m_hatchBoundaries.size(),
                                               m_textValues.size(), m_mtextValues.size()};
    if (m_directOutput.size() > m_directEntityStart) {
        for (std::size_t kind = 0; kind < counts.size(); ++kind) {
            // An entity adds to at most one of these four tables, so the first that grew by one
            // names the kind, and its new size is the handle. Lines, circles and inserts grow none
            // of them and get no entry in m_directEntities.
            if (counts[kind] == m_directEntityCounts[kind] + 1) {
                // Past the handles an entry holds, the reader builds it as
                // it meets it.
                if (counts[kind] <= std::numeric_limits<std::uint32_t>::max()) {
                    m_directEntities.push_back(DirectEntity{
                        DirectRun{m_directEntityStart, m_directOutput.size()},
                        static_cast<std::uint32_t>(counts[kind]), static_cast<DirectKind>(kind)});
                }
                break;
            }
        }
    }
    if (run.begin == run.end) {
        // A refused entity wrote nothing: no run stands in its place.
        m_output.resize(m_directRunOutputStart);
        // Takes back the 0 and the 5 group of the marking LINE, which were counted when the run
        // was opened.
        m_outputGroups -= 2;
        m_directRuns.pop_back();
        m_directRunOutputEnd = std::string::npos;
    }
}

void DxfGroupFilter::WriteGroup(int code, const char* value) {
    // A view of the literal: no copy for each group written.
    WriteGroup(code, QByteArray::fromRawData(value, static_cast<qsizetype>(std::strlen(value))));
}

namespace {

// 17 significant digits bring back the same double. The 'g' form may use an exponent, which
// ParseReal accepts when WriteGroup checks the text again.
QByteArray RealText(double value) {
    return QByteArray::number(value, 'g', 17);
}

// The range test for computed numbers. WriteGroup would write one outside the range as 0 and so
// move a point to the axis; the geometry code tests first and gives up the shape instead.
bool IsWritable(double value) {
    return std::isfinite(value) && std::fabs(value) <= DxfGroupFilter::kMaxCoordinate;
}

// The first group of that code decides: if it cannot be read the fallback is returned, even when a
// later group of the same code could be.
double RealOf(std::span<const DxfGroupFilter::Group> groups, int code, double fallback) {
    double value = fallback;
    for (const DxfGroupFilter::Group& group : groups) {
        if (group.first == code) {
            return ParseReal(group.second, value) ? value : fallback;
        }
    }
    return fallback;
}

bool HasCode(std::span<const DxfGroupFilter::Group> groups, int code) {
    return std::any_of(groups.begin(), groups.end(),
                       [code](const DxfGroupFilter::Group& group) { return group.first == code; });
}

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

// The arc from one vertex to the next with that bulge (tan of a quarter of
// its sweep, positive counter-clockwise): centre, radius and the polar
// angles of its ends in degrees. False when it is too flat to be one.
bool BulgeArc(const Point2& from, const Point2& to, double bulge, Point2& centre, double& radius,
              double& startDegrees, double& endDegrees) {
    const double chord = std::hypot(to.x - from.x, to.y - from.y);
    // A chord of 0 would be divided by below, and so would a bulge of 0. The callers then treat
    // the segment as a straight line.
    if (std::fabs(bulge) < 1e-9 || chord <= 0.0) {
        return false;
    }
    // The centre lies off the chord's midpoint, to its left for a positive bulge.
    const double offset = chord / 2.0 * (1.0 - bulge * bulge) / (2.0 * bulge);
    const double ux = (to.x - from.x) / chord;
    const double uy = (to.y - from.y) / chord;
    // From (0, 0) to (2, 0) with a bulge of 0.5 the chord is 2 and the offset 0.75, so the centre
    // is (1, 0.75) and the radius 1.25. With a bulge of -0.5 the offset is -0.75 and the centre
    // (1, -0.75). A bulge of 1 is a half circle, with its centre on the chord.
    centre = Point2{(from.x + to.x) / 2.0 - uy * offset, (from.y + to.y) / 2.0 + ux * offset};
    radius = std::hypot(from.x - centre.x, from.y - centre.y);
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    // The angles come from atan2 and lie between -180 and 180. The end may be smaller than the
    // start, and the direction is known from the sign of the bulge alone.
    startDegrees = std::atan2(from.y - centre.y, from.x - centre.x) * kDegrees;
    endDegrees = std::atan2(to.y - centre.y, to.x - centre.x) * kDegrees;
    return IsWritable(centre.x) && IsWritable(centre.y) && IsWritable(radius);
}

}  // namespace

// Neighbouring lines that differ just in their points and handles share one LINE in the stream.
// Its handle names an entry of m_lineRuns, which gives the first line's place in m_lineEnds and
// the number of lines. Three such lines starting at index 4 make the run {4, 3}.
void DxfGroupFilter::WriteLine(const std::vector<Group>& groups, const LineEnds& ends) {
    std::vector<Group>& kept = m_lineScratch;
    kept.clear();
    for (const Group& group : groups) {
        if (group.first != 0 && !Contains({10, 20, 11, 21}, group.first) &&
            IsKeptEntityCode("LINE", group.first)) {
            kept.push_back(group);
        }
    }
    // The line's own handle, which a GROUP object may name.
    LineEnds own = ends;
    bool handled = false;
    const long long ownHandle = Trimmed(ValueOf(groups, 5)).toLongLong(&handled, 16);
    own.handle = handled ? ownHandle : 0;
    m_lineEnds.push_back(own);
    // The run goes on just if nothing was written since its LINE, which an unchanged output size
    // shows, and if the remaining groups are the same. Otherwise the order of the entities, or a
    // layer or colour, would be lost.
    if (!m_lineRuns.empty() && m_output.size() == m_lineRunOutputEnd && kept == m_lineRunGroups) {
        ++m_lineRuns.back().count;
        return;
    }
    WriteGroup(0, "LINE");
    for (const Group& group : kept) {
        WriteGroup(group.first, group.second);
    }
    m_lineRuns.push_back({m_lineEnds.size() - 1, 1});
    WriteHandle(m_lineRuns.size());
    // Swapping keeps the memory of both lists for the next line, so a long series of lines does
    // not allocate anew for each.
    m_lineRunGroups.swap(kept);
    m_lineRunOutputEnd = m_output.size();
}

// Serves CIRCLE and ARC alike; the type written tells the reader whether the two angles in the
// values count.
void DxfGroupFilter::WriteCircle(const std::vector<Group>& groups, const CircleValues& values) {
    const QByteArray& type = groups.front().second;
    WriteGroup(0, type);
    for (const Group& group : groups) {
        if (IsEntityBaseCode(group.first)) {
            WriteGroup(group.first, group.second);
        }
    }
    // The entity's own handle, which a GROUP object may name, stays with
    // its values: the handle group carries their index.
    CircleValues own = values;
    bool handled = false;
    const long long ownHandle = Trimmed(ValueOf(groups, 5)).toLongLong(&handled, 16);
    own.handle = handled ? ownHandle : 0;
    m_circleValues.push_back(own);
    WriteHandle(m_circleValues.size());
}

// Lower-case hex without padding: entry 26 becomes "1a". As this is the 5 group, the entity's own
// handle cannot go there and is kept in the value tables where it is needed.
void DxfGroupFilter::WriteHandle(std::size_t number) {
    char handle[24];
    const auto [end, error] = std::to_chars(handle, handle + sizeof handle, number, 16);
    WriteGroup(5, QByteArray::fromRawData(handle, static_cast<qsizetype>(end - handle)));
}

void DxfGroupFilter::WriteAttribute(const std::vector<Group>& groups) {
    // An attribute lies where it is shown: a text, its vertical alignment
    // group 74. Its tag and kind ride beside it.
    if (m_attributes.size() >= kMaxAttributes) {
        Refuse(groups.front().second);
        return;
    }
    long flags = 0;
    ParseInt(ValueOf(groups, 70), flags);
    Attribute attribute;
    attribute.definition = groups.front().second == "ATTDEF";
    attribute.invisible = (flags & 1) != 0;
    attribute.constant = (flags & 2) != 0;
    attribute.tag = ValueOf(groups, 2).left(static_cast<qsizetype>(kMaxValueLength)).toStdString();
    // Stored before the text is written, so that the size passed to WriteText below is this
    // attribute's number counted from one.
    m_attributes.push_back(attribute);
    std::vector<Group> text;
    text.reserve(groups.size());
    for (const Group& group : groups) {
        // In an attribute 73 is a field length, which a TEXT would take for its vertical
        // alignment. So 73 is dropped and 74, the attribute's vertical alignment, takes its place.
        if (group.first == 74) {
            text.emplace_back(73, group.second);
        } else if (group.first != 73) {
            text.push_back(group);
        }
    }
    WriteText(text, m_attributes.size());
}

void DxfGroupFilter::WriteText(const std::vector<Group>& groups, std::size_t attribute) {
    static constexpr std::array<int, 7> kTextCodes = {10, 20, 11, 21, 40, 41, 50};
    // NaN marks a missing second point (11, 21), which a reader can then tell from one at the
    // origin.
    constexpr double kNoPoint = std::numeric_limits<double>::quiet_NaN();
    // Defaults in the order of kTextCodes: both points, height 2.5, width factor 1 and rotation 0.
    // The two arrays and the TextValues built below have to keep the same order.
    std::array<double, kTextCodes.size()> numbers = {0.0, 0.0, kNoPoint, kNoPoint, 2.5, 1.0, 0.0};
    TakeLastNumbers(m_lastRealValues, m_lastRealGiven, kTextCodes, numbers);
    WriteGroup(0, "TEXT");
    for (const Group& group : groups) {
        // Leaves out the numbers that travel in TextValues. The slant (51) is left out as well and
        // goes into neither place.
        if (group.first != 0 && group.first != 5 && IsKeptEntityCode("TEXT", group.first) &&
            !Contains({10, 20, 11, 21, 40, 41, 50, 51}, group.first)) {
            WriteGroup(group.first, group.second);
        }
    }
    m_textValues.push_back(TextValues{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4],
                                      numbers[5], numbers[6], attribute});
    WriteHandle(m_textValues.size());
}

void DxfGroupFilter::WriteInsert(const std::vector<Group>& groups) {
    static constexpr std::array<int, 7> kInsertCodes = {10, 20, 41, 42, 50, 44, 45};
    // Defaults in the order of kInsertCodes: position, scales of 1, rotation, then the two
    // spacings of a grid of inserts. The row and column counts (70, 71) stay in the stream, and
    // the z scale (43) is dropped.
    std::array<double, kInsertCodes.size()> numbers = {0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0};
    TakeLastNumbers(m_lastRealValues, m_lastRealGiven, kInsertCodes, numbers);
    WriteGroup(0, "INSERT");
    for (const Group& group : groups) {
        if (group.first != 0 && IsKeptEntityCode("INSERT", group.first) &&
            !Contains({5, 10, 20, 41, 42, 43, 44, 45, 50}, group.first)) {
            WriteGroup(group.first, group.second);
        }
    }
    // The insert's own handle, which a GROUP object may name, stays with
    // its values.
    m_insertValues.push_back(InsertValues{numbers[0], numbers[1], numbers[2], numbers[3],
                                          numbers[4], numbers[5], numbers[6], OwnHandle(groups)});
    WriteHandle(m_insertValues.size());
}

// Collects a view onto the model from a layout. Its id, centre, size, view centre, view height and
// twist are read with fallbacks, and a viewport that could show nothing is left out at the end
// without being counted.
void DxfGroupFilter::ReadViewport(const std::vector<Group>& groups) {
    if (!HasReadableValues(groups)) {
        Refuse("VIEWPORT");
        return;
    }
    Viewport viewport;
    long id = 0;
    ParseInt(ValueOf(groups, 69), id);
    viewport.id = static_cast<int>(id);
    viewport.centre = {RealOf(groups, 10, 0.0), RealOf(groups, 20, 0.0)};
    viewport.width = RealOf(groups, 40, 0.0);
    viewport.height = RealOf(groups, 41, 0.0);
    viewport.viewCentre = {RealOf(groups, 12, 0.0), RealOf(groups, 22, 0.0)};
    viewport.viewHeight = RealOf(groups, 45, 0.0);
    viewport.twist = RealOf(groups, 51, 0.0);
    if (!HasCode(groups, 45)) {
        // R12 keeps the view in the viewport's extended data: after the
        // target and direction points come the twist, the view height and
        // the view centre.
        const auto mview = std::find_if(groups.begin(), groups.end(), [](const Group& group) {
            return group.first == 1000 && Trimmed(group.second) == "MVIEW";
        });
        std::vector<double> reals;
        for (auto it = mview; it != groups.end() && reals.size() < 4; ++it) {
            double value = 0.0;
            if (it->first == 1040 && ParseReal(it->second, value)) {
                reals.push_back(value);
            }
        }
        // Four numbers of 0, 297, 210 and 148.5 give no twist, a view height of 297 and a view
        // centre of (210, 148.5). With fewer than four the view height stays 0, and the test at
        // the end leaves the viewport out.
        if (reals.size() == 4) {
            viewport.twist = reals[0];
            viewport.viewHeight = reals[1];
            viewport.viewCentre = {reals[2], reals[3]};
        }
    }
    // A viewport without a 68 counts as on.
    long status = 1;
    ParseInt(ValueOf(groups, 68), status);
    // Names the layout block that the viewport stands in; empty for one from the ENTITIES section.
    viewport.block = m_layoutBlock;
    // The first viewport is the paper's own view; an off one shows nothing.
    if (viewport.id != 1 && status != 0 && viewport.width > 1e-9 && viewport.height > 1e-9 &&
        viewport.viewHeight > 1e-12 && m_viewports.size() < kMaxViewports) {
        m_viewports.push_back(viewport);
    }
}

// Stores a style with its sizes already multiplied by its scale, so that a reader can use them as
// they are. A style without a name, or one past kMaxDimensionStyles, is not stored.
void DxfGroupFilter::ReadDimensionStyle(const std::vector<Group>& groups) {
    DimensionStyle style;
    style.name = OwnedUpper(ValueOf(groups, 2));
    if (style.name.isEmpty() || m_dimensionStyles.size() >= kMaxDimensionStyles) {
        return;
    }
    // A scale of 0 fits the dimension to its viewport: taken as 1.
    double scale = RealOf(groups, 40, 1.0);
    if (!(scale > 0.0) || scale > 1e6) {
        scale = 1.0;
    }
    const auto size = [&](int code) -> std::optional<double> {
        // The fallback of -1 marks a missing size, which then has no value, while 0 is a size of
        // its own. With a scale of 2 a text height of 2.5 is stored as 5.
        const double value = RealOf(groups, code, -1.0);
        if (!(value >= 0.0) || value * scale > kMaxCoordinate) {
            return std::nullopt;
        }
        return value * scale;
    };
    style.scale = scale;
    style.textHeight = size(140);
    style.arrowSize = size(41);
    style.offset = size(42);
    style.extension = size(44);
    style.gap = size(147);
    long decimals = -1;
    if (ParseInt(ValueOf(groups, 271), decimals) && decimals >= 0 && decimals <= 8) {
        style.decimals = static_cast<int>(decimals);
    }
    m_dimensionStyles.push_back(std::move(style));
}

// Returns the style that a dimension is to use, as an index counted from one. Without changes of
// its own that is the named one; with changes, a copy is altered and added to m_dimensionStyles.
// The named index is also the answer when no change is usable or the limit for copies is reached.
std::size_t DxfGroupFilter::DimensionStyleFor(const std::vector<Group>& groups, std::size_t named) {
    // ACAD's extended data: "DSTYLE", then between braces pairs of a style
    // value's group code (1070) and its value.
    std::vector<std::pair<long, QByteArray>> changes;
    bool inAcad = false;
    bool inList = false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group& group = groups[i];
        if (group.first == 1001) {
            if (inList) {
                break;  // the list left open
            }
            inAcad = group.second == "ACAD";
        } else if (!inAcad) {
            continue;
        } else if (!inList) {
            // The list begins at an opening brace that directly follows the text "DSTYLE" in
            // ACAD's data; braces elsewhere do not open it.
            inList = group.first == 1002 && group.second == "{" && i > 0 &&
                     groups[i - 1].first == 1000 && groups[i - 1].second == "DSTYLE";
        } else if (group.first == 1002) {
            break;  // its closing brace
        } else if (group.first == 1070 && i + 1 < groups.size()) {
            long code = 0;
            if (ParseInt(group.second, code)) {
                changes.emplace_back(code, groups[i + 1].second);
            }
            // Steps over the value, which may be a 1070 itself. In the pairs 1070 271 and 1070 2
            // the 2 is a number of decimals; without this step it would be read as the next code.
            ++i;
        }
    }
    if (changes.empty()) {
        return named;
    }
    DimensionStyle style = named > 0 ? m_dimensionStyles[named - 1] : DimensionStyle();
    style.ownChanges = true;
    // A scale of its own scales the style's sizes too; 0 again means 1.
    for (const auto& [code, value] : changes) {
        double scale = 0.0;
        if (code == 40 && ParseReal(value, scale) && scale >= 0.0 && scale <= 1e6) {
            scale = scale > 0.0 ? scale : 1.0;
            // The stored sizes contain the old scale, so they are changed by the ratio of the two.
            // A style with a scale of 2 and a stored text height of 5 that gets a scale of 4 has a
            // factor of 2, and its height becomes 10.
            const double factor = scale / style.scale;
            for (std::optional<double>* size : {&style.textHeight, &style.arrowSize, &style.offset,
                                                &style.extension, &style.gap}) {
                if (*size && **size * factor <= kMaxCoordinate) {
                    **size *= factor;
                } else {
                    size->reset();
                }
            }
            style.scale = scale;
        }
    }
    // The second pass has to wait for the first, because a size in the list is multiplied by the
    // final scale wherever the 40 stands. With a scale of 4, a text height of 3 is stored as 12.
    bool changed = false;
    for (const auto& [code, value] : changes) {
        std::optional<double>* size = code == 140   ? &style.textHeight
                                      : code == 41  ? &style.arrowSize
                                      : code == 42  ? &style.offset
                                      : code == 44  ? &style.extension
                                      : code == 147 ? &style.gap
                                                    : nullptr;
        double number = 0.0;
        if (size != nullptr && ParseReal(value, number) && number >= 0.0 &&
            number * style.scale <= kMaxCoordinate) {
            *size = number * style.scale;
            changed = true;
        }
        long decimals = -1;
        if (code == 271 && ParseInt(value, decimals) && decimals >= 0 && decimals <= 8) {
            style.decimals = static_cast<int>(decimals);
            changed = true;
        }
        changed = changed || code == 40;
    }
    if (!changed) {
        return named;
    }
    // Dimensions with equal changes often follow each other and then share one entry. Just the
    // newest entry is compared, which keeps the cost the same however long the list grows.
    if (!m_dimensionStyles.empty() && m_dimensionStyles.back() == style) {
        return m_dimensionStyles.size();
    }
    if (m_dimensionStyleChanges >= kMaxDimensionStyleChanges) {
        return named;
    }
    ++m_dimensionStyleChanges;
    m_dimensionStyles.push_back(std::move(style));
    return m_dimensionStyles.size();
}

// Reads one LAYOUT object into m_layoutObjects. At this point its block is still the handle of a
// block record; ResolveLayouts replaces it with the block's name.
void DxfGroupFilter::ReadLayout(const std::vector<Group>& groups) {
    // Its plot settings come first; the layout's own values follow its
    // subclass marker.
    const auto own = std::find_if(groups.begin(), groups.end(), [](const Group& group) {
        return group.first == 100 && Trimmed(group.second) == "AcDbLayout";
    });
    if (own == groups.end() || m_layoutObjects.size() >= kMaxLayouts) {
        return;
    }
    // A list of its own from the marker on, because the plot settings before it use some of the
    // same codes, 1 among them, and ValueOf takes the first it finds.
    const std::vector<Group> values(own, groups.end());
    Layout layout;
    const QByteArray name = Trimmed(ValueOf(values, 1));
    layout.name = QByteArray(name.constData(), name.size());
    long tab = 0;
    ParseInt(ValueOf(values, 71), tab);
    layout.tabOrder = static_cast<int>(std::clamp<long>(tab, 0, 1 << 20));
    double x = 0.0;
    double y = 0.0;
    // Both coordinates have to be readable, otherwise this corner keeps its default. The other
    // corner is tested by itself below.
    if (ParseReal(ValueOf(values, 10), x) && ParseReal(ValueOf(values, 20), y)) {
        layout.limitsMin = {x, y};
    }
    if (ParseReal(ValueOf(values, 11), x) && ParseReal(ValueOf(values, 21), y)) {
        layout.limitsMax = {x, y};
    }
    // The first 330 after the marker names the layout's block record. The 330 of the object's
    // owner comes earlier and is not in this list.
    const QByteArray record = Trimmed(ValueOf(values, 330));
    layout.block = QByteArray(record.constData(), record.size());
    m_layoutObjects.push_back(std::move(layout));
}

void DxfGroupFilter::ResolveLayouts() {
    for (Layout& layout : m_layoutObjects) {
        const auto record =
            std::find_if(m_blockRecords.begin(), m_blockRecords.end(),
                         [&layout](const auto& entry) { return entry.first == layout.block; });
        // The layout of the model space ends here as well: m_blockRecords holds paper space
        // records alone, so its handle is not found.
        if (record == m_blockRecords.end() || layout.name.isEmpty()) {
            continue;
        }
        layout.block = record->second;
        // The active paper's block is not among m_layoutBlockItems, as its entities stand in the
        // ENTITIES section, so nothing is added for its layout here.
        for (const auto& [block, items] : m_layoutBlockItems) {
            if (block == layout.block) {
                layout.items += items;
            }
        }
        // The first layout to name a block keeps it, so no block ends up on two papers.
        const bool taken =
            std::any_of(m_layouts.begin(), m_layouts.end(),
                        [&layout](const Layout& other) { return other.block == layout.block; });
        if (!taken) {
            m_layouts.push_back(std::move(layout));
        }
    }
    m_layoutObjects.clear();
    // Stable, so that layouts with the same tab order stay in the order of the file.
    std::stable_sort(m_layouts.begin(), m_layouts.end(),
                     [](const Layout& a, const Layout& b) { return a.tabOrder < b.tabOrder; });
}

// Works in three steps: the groups are split into pattern lines, loops and edges; a hatch with an
// incomplete boundary is refused; then the boundary is handed over. If it has just straight lines
// and circular arcs it goes as numbers into m_hatchBoundaries, otherwise it is written out edge by
// edge.
void DxfGroupFilter::WriteHatch(const std::vector<Group>& groups) {
    // An edge's groups are those from begin to end (the loop counts and
    // source handles among them are never looked up).
    struct Edge {
        int type = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    const auto groupsOf = [&groups](const Edge& edge) {
        return std::span<const Group>(groups).subspan(edge.begin, edge.end - edge.begin);
    };
    // An edge's first number of that code, as its check read it.
    const auto edgeReal = [&groups, this](const Edge& edge, int code) {
        // m_groupReals was filled by the check in FilterEntity for this very list, so a position
        // in groups is also the position of its number.
        for (std::size_t at = edge.begin; at < edge.end; ++at) {
            if (groups[at].first == code) {
                return m_groupReals[at];
            }
        }
        return 0.0;
    };
    struct Vertex {
        Point2 point;
        double bulge = 0.0;
    };
    struct Loop {
        long flags = 0;
        bool polyline = false;
        std::vector<Vertex> vertices;
        std::vector<Edge> edges;
    };
    std::vector<Loop> loops;
    long style = 0;
    HatchPattern pattern;
    // The same code means different things along the entity: a 10 is the elevation point in the
    // head, part of the boundary in the loops and a seed point in the tail. The first 92 starts
    // the loops, one of the codes listed below ends them, and there is no way back.
    enum class Part { kHead, kLoops, kTail } part = Part::kHead;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        const int code = groups[i].first;
        const QByteArray& value = groups[i].second;
        if (part != Part::kTail && code == 92) {
            part = Part::kLoops;
            Loop loop;
            ParseInt(value, loop.flags);
            // Bit 2 of the flags marks a loop given as a polyline, with 10, 20 and 42 groups in
            // place of edges. A flag of 7 has it, a flag of 5 does not.
            loop.polyline = (loop.flags & 2) != 0;
            loops.push_back(std::move(loop));
            continue;
        }
        if (part == Part::kLoops && (Contains({75, 76, 77, 78, 47, 98, 450, 451, 452, 453, 460, 461,
                                               462, 463, 470, 421, 63},
                                              code) ||
                                     code >= 1000)) {
            part = Part::kTail;
        }
        if (part != Part::kLoops) {
            double real = 0.0;
            long number = 0;
            if (code == 75) {
                ParseInt(value, style);
            } else if (code == 76 && ParseInt(value, number)) {
                pattern.type = static_cast<int>(std::clamp(number, 0L, 2L));
            } else if (code == 53 && pattern.lines.size() < kMaxPatternLines) {
                ParseReal(value, real);
                // A 53 opens a pattern line with its angle, and the base point (43, 44), offset
                // (45, 46) and dashes (49) after it belong to that line until the next 53.
                pattern.lines.push_back(PatternLine{real, {}, {}, {}});
            } else if (!pattern.lines.empty() && Contains({43, 44, 45, 46}, code) &&
                       ParseReal(value, real)) {
                PatternLine& line = pattern.lines.back();
                (code == 43   ? line.base.first
                 : code == 44 ? line.base.second
                 : code == 45 ? line.offset.first
                              : line.offset.second) = real;
            } else if (!pattern.lines.empty() && code == 49 && ParseReal(value, real) &&
                       pattern.lines.back().dashes.size() < kMaxPatternDashes) {
                pattern.lines.back().dashes.push_back(real);
            }
            continue;  // seed points, gradients
        }
        Loop& loop = loops.back();
        if (code == 330) {
            continue;  // the handle of a source object
        }
        if (code == 97) {
            // A count (a spline edge's fit points, a loop's source objects):
            // counts are taken from the data.
            continue;
        }
        if (loop.polyline) {
            const double real = m_groupReals[i];
            if (code == 10) {
                loop.vertices.push_back(Vertex{Point2{real, 0.0}, 0.0});
            } else if (code == 20 && !loop.vertices.empty()) {
                loop.vertices.back().point.y = real;
            } else if (code == 42 && !loop.vertices.empty()) {
                loop.vertices.back().bulge = real;
            }
            continue;  // 72 has-bulge, 73 closed and 93 count are recomputed
        }
        if (code == 72) {
            Edge edge;
            long type = 0;
            ParseInt(value, type);
            edge.type = static_cast<int>(type);
            // Starts as an empty range after the 72. Each later group of the edge moves the end
            // behind itself, so the range closes on its own when the next 72 opens another edge.
            edge.begin = i + 1;
            edge.end = i + 1;
            loop.edges.push_back(edge);
        } else if (code != 93 && !loop.edges.empty()) {
            loop.edges.back().end = i + 1;
        }
    }

    // Every loop must have its boundary and every edge its values: a hatch
    // filled from part of its boundary would fill the wrong area.
    const auto complete = [&groupsOf](const Edge& edge) {
        const std::span<const Group> values = groupsOf(edge);
        switch (edge.type) {
            case 1:
                return HasCode(values, 10) && HasCode(values, 20) && HasCode(values, 11) &&
                       HasCode(values, 21);
            case 2:
                return HasCode(values, 10) && HasCode(values, 20) && HasCode(values, 40) &&
                       HasCode(values, 50) && HasCode(values, 51);
            case 3:
                return HasCode(values, 10) && HasCode(values, 20) && HasCode(values, 11) &&
                       HasCode(values, 21) && HasCode(values, 40) && HasCode(values, 50) &&
                       HasCode(values, 51);
            case 4:
                return HasCode(values, 10) || HasCode(values, 11);
            default:
                return false;
        }
    };
    const bool usable =
        !loops.empty() && std::all_of(loops.begin(), loops.end(), [&](const Loop& loop) {
            return loop.polyline ? loop.vertices.size() >= 2
                                 : !loop.edges.empty() &&
                                       std::all_of(loop.edges.begin(), loop.edges.end(), complete);
        });
    if (!usable) {
        Refuse("HATCH");
        return;
    }

    // Closed whether flagged or not: a boundary has no open end.
    const auto polylineSegments = [](const Loop& loop) {
        std::vector<std::pair<Vertex, Point2>> segments;
        const std::vector<Vertex>& vertices = loop.vertices;
        for (std::size_t k = 0; k < vertices.size(); ++k) {
            const Vertex& from = vertices[k];
            // Wraps round to the first vertex, which closes the loop. A square listed with five
            // vertices, the last repeating the first, gives four segments, because the closing one
            // has no length and is dropped.
            const Point2& to = vertices[(k + 1) % vertices.size()].point;
            if (std::hypot(to.x - from.point.x, to.y - from.point.y) > 0.0) {
                segments.emplace_back(from, to);
            }
        }
        return segments;
    };
    // A polyline segment as an edge: an arc where it bulges, whose
    // clockwise angles are negated.
    const auto segmentEdge = [](const Vertex& from, const Point2& to) {
        HatchEdge edge;
        Point2 centre;
        double radius = 0.0;
        double start = 0.0;
        double end = 0.0;
        if (BulgeArc(from.point, to, from.bulge, centre, radius, start, end)) {
            // An arc uses the same fields as a line in another sense: x1 and y1 are the centre, x2
            // is the radius, and y2 is not set.
            edge.arc = true;
            edge.ccw = from.bulge > 0.0;
            edge.x1 = centre.x;
            edge.y1 = centre.y;
            edge.x2 = radius;
            // From (0, 0) to (2, 0) with a bulge of -0.5 the ends lie at about 143.1 and 36.9
            // degrees, going clockwise. Negated they are -143.1 and -36.9, so they run upwards as
            // they do for a counter-clockwise arc.
            edge.startDegrees = edge.ccw ? start : -start;
            edge.endDegrees = edge.ccw ? end : -end;
        } else {
            edge.x1 = from.point.x;
            edge.y1 = from.point.y;
            edge.x2 = to.x;
            edge.y2 = to.y;
        }
        return edge;
    };
    // HatchEdge can hold lines and circular arcs. One elliptic or spline edge sends the whole
    // hatch through the stream, so the loops of one hatch are not split between the two ways.
    const bool byValues = std::all_of(loops.begin(), loops.end(), [](const Loop& loop) {
        return loop.polyline ||
               std::all_of(loop.edges.begin(), loop.edges.end(),
                           [](const Edge& edge) { return edge.type == 1 || edge.type == 2; });
    });
    std::vector<HatchLoop> boundary;
    if (byValues) {
        boundary.reserve(loops.size());
        for (const Loop& loop : loops) {
            HatchLoop& edges = boundary.emplace_back();
            edges.reserve(loop.polyline ? loop.vertices.size() : loop.edges.size());
            if (loop.polyline) {
                for (const auto& [from, to] : polylineSegments(loop)) {
                    edges.push_back(segmentEdge(from, to));
                }
                continue;
            }
            for (const Edge& edge : loop.edges) {
                HatchEdge& out = edges.emplace_back();
                const std::span<const Group> values = groupsOf(edge);
                out.arc = edge.type == 2;
                out.x1 = edgeReal(edge, 10);
                out.y1 = edgeReal(edge, 20);
                if (out.arc) {
                    out.x2 = edgeReal(edge, 40);
                    out.startDegrees = edgeReal(edge, 50);
                    out.endDegrees = edgeReal(edge, 51);
                    // An arc without a 73 runs counter-clockwise.
                    long ccw = 1;
                    ParseInt(ValueOf(values, 73), ccw);
                    out.ccw = ccw != 0;
                } else {
                    out.x2 = edgeReal(edge, 11);
                    out.y2 = edgeReal(edge, 21);
                }
            }
        }
    }

    // Its loops beside, the rest is a short record handed over directly.
    if (byValues) {
        BeginDirect();
    }
    WriteGroup(0, "HATCH");
    // Pushed after BeginDirect, which notes the size of the boundary table; EndDirect recognises
    // the hatch by its growth.
    m_hatchPatterns.push_back(std::move(pattern));
    // Pushed even when empty, for a hatch written out in full, so that one handle serves as the
    // index into both tables.
    m_hatchBoundaries.push_back(std::move(boundary));
    WriteHandle(m_hatchPatterns.size());
    for (const Group& group : groups) {
        if (IsEntityBaseCode(group.first)) {
            WriteGroup(group.first, group.second);
        }
    }
    long solid = 0;
    ParseInt(ValueOf(groups, 70), solid);
    // The four bytes kept free leave room for the style digit and the separator that go in front
    // of the name.
    const QByteArray name =
        Trimmed(ValueOf(groups, 2)).left(static_cast<qsizetype>(kMaxValueLength) - 4);
    // The hatch style (75), limited to 0 to 2, travels in front of the pattern's name; a reader
    // splits the two at kHatchStyleSeparator.
    WriteGroup(
        2, QByteArray::number(std::clamp(style, 0L, 2L)).append(kHatchStyleSeparator).append(name));
    WriteGroup(70, (solid & 1) != 0 ? "1" : "0");
    if (HasCode(groups, 41)) {
        WriteGroup(41, ValueOf(groups, 41));
    }
    if (HasCode(groups, 52)) {
        WriteGroup(52, ValueOf(groups, 52));
    }
    if (byValues) {
        // A loop count of 0 tells that the boundary lies in m_hatchBoundaries.
        WriteGroup(91, "0");
        EndDirect();
        return;
    }
    WriteGroup(91, QByteArray::number(static_cast<qulonglong>(loops.size())));
    for (const Loop& loop : loops) {
        // Clears the polyline bit, as each loop is written as edges from here on: flags of 7
        // become 5.
        WriteGroup(92, QByteArray::number(loop.flags & ~2L));
        if (loop.polyline) {
            const std::vector<std::pair<Vertex, Point2>> segments = polylineSegments(loop);
            // Counts the segments that are left, not the vertices, since segments without length
            // were dropped.
            WriteGroup(93, QByteArray::number(static_cast<qulonglong>(segments.size())));
            for (const auto& [from, to] : segments) {
                const HatchEdge edge = segmentEdge(from, to);
                WriteGroup(72, edge.arc ? "2" : "1");
                WriteGroup(10, RealText(edge.x1));
                WriteGroup(20, RealText(edge.y1));
                if (edge.arc) {
                    WriteGroup(40, RealText(edge.x2));
                    WriteGroup(50, RealText(edge.startDegrees));
                    WriteGroup(51, RealText(edge.endDegrees));
                    WriteGroup(73, edge.ccw ? "1" : "0");
                } else {
                    WriteGroup(11, RealText(edge.x2));
                    WriteGroup(21, RealText(edge.y2));
                }
            }
            continue;
        }
        WriteGroup(93, QByteArray::number(static_cast<qulonglong>(loop.edges.size())));
        for (const Edge& edge : loop.edges) {
            const std::span<const Group> values = groupsOf(edge);
            WriteGroup(72, QByteArray::number(edge.type));
            if (edge.type == 1) {
                // dxflib takes the edge as complete at its 21.
                for (int code : {10, 20, 11, 21}) {
                    WriteGroup(code, ValueOf(values, code));
                }
            } else if (edge.type == 2 || edge.type == 3) {
                for (int code : {10, 20, 11, 21, 40, 50, 51}) {
                    if (edge.type == 3 || (code != 11 && code != 21)) {
                        // The values are copied as the file wrote them; the check for complete
                        // edges has made sure that these codes are present.
                        WriteGroup(code, ValueOf(values, code));
                    }
                }
                // ... and an arc at its direction flag (counter-clockwise
                // unless it says otherwise).
                long ccw = 1;
                ParseInt(ValueOf(values, 73), ccw);
                WriteGroup(73, ccw != 0 ? "1" : "0");
            } else {
                // The lists are gathered first because the counts have to be written before the
                // values. As with SPLINE, a 10 or 11 opens a point with y at 0.
                std::vector<QByteArray> knots;
                std::vector<QByteArray> weights;
                std::vector<std::pair<QByteArray, QByteArray>> controls;
                std::vector<std::pair<QByteArray, QByteArray>> fits;
                for (const Group& group : values) {
                    if (group.first == 40) {
                        knots.push_back(group.second);
                    } else if (group.first == 42) {
                        weights.push_back(group.second);
                    } else if (group.first == 10) {
                        controls.emplace_back(group.second, "0");
                    } else if (group.first == 20 && !controls.empty()) {
                        controls.back().second = group.second;
                    } else if (group.first == 11) {
                        fits.emplace_back(group.second, "0");
                    } else if (group.first == 21 && !fits.empty()) {
                        fits.back().second = group.second;
                    }
                }
                long degree = 3;
                ParseInt(ValueOf(values, 94), degree);
                // A missing degree is taken as 3, and a damaged one is held between 1 and 64.
                WriteGroup(94, QByteArray::number(std::clamp(degree, 1L, 64L)));
                // Weights are written just when there is one per control point, and the rational
                // flag after this has to say the same.
                const bool withWeights = !weights.empty() && weights.size() == controls.size();
                WriteGroup(73, withWeights ? "1" : "0");
                WriteGroup(74, "0");
                WriteGroup(95, QByteArray::number(static_cast<qulonglong>(knots.size())));
                WriteGroup(96, QByteArray::number(static_cast<qulonglong>(controls.size())));
                for (const QByteArray& knot : knots) {
                    WriteGroup(40, knot);
                }
                for (const auto& control : controls) {
                    WriteGroup(10, control.first);
                    WriteGroup(20, control.second);
                }
                if (withWeights) {
                    for (const QByteArray& weight : weights) {
                        WriteGroup(42, weight);
                    }
                }
                WriteGroup(97, QByteArray::number(static_cast<qulonglong>(fits.size())));
                for (const auto& fit : fits) {
                    WriteGroup(11, fit.first);
                    WriteGroup(21, fit.second);
                }
            }
        }
    }
}

// Keeps the numbers of a VERTEX for a possible outline; the vertex itself is still written to the
// stream by FilterEntity.
void DxfGroupFilter::RecordWideVertex(const std::vector<Group>& groups) {
    long flags = 0;
    ParseInt(ValueOf(groups, 70), flags);
    if (!m_inPolyline || (flags & 16) != 0) {
        return;  // a spline's frame point is no point of the line
    }
    WideVertex vertex;
    vertex.x = RealOf(groups, 10, 0.0);
    vertex.y = RealOf(groups, 20, 0.0);
    vertex.bulge = RealOf(groups, 42, 0.0);
    // A vertex without widths of its own takes those of the POLYLINE, and 0 if there are none
    // either.
    vertex.startWidth = RealOf(groups, 40, RealOf(m_polylineGroups, 40, 0.0));
    vertex.endWidth = RealOf(groups, 41, RealOf(m_polylineGroups, 41, 0.0));
    m_polylineVertices.push_back(vertex);
}

// Ends the open polyline, called for its SEQEND or when something else shows that it is over. If
// it has a width and outlines are wanted, the text written since the POLYLINE is taken back and a
// HATCH put there; otherwise a SEQEND closes it.
void DxfGroupFilter::EndPolyline() {
    m_inPolyline = false;
    long flags = 0;
    ParseInt(ValueOf(m_polylineGroups, 70), flags);
    // The flags 8, 16 and 64 mark 3D polylines and meshes, whose vertices do not form a flat line
    // with a width.
    const bool wide =
        m_wideAsHatch && (flags & (8 | 16 | 64)) == 0 &&
        std::any_of(m_polylineVertices.begin(), m_polylineVertices.end(),
                    [](const WideVertex& v) { return v.startWidth > 0.0 || v.endWidth > 0.0; });
    if (wide && m_polylineOutputSize <= m_output.size()) {
        // The centre line written so far gives way to the outline.
        const std::string centreLine = m_output.substr(m_polylineOutputSize);
        const std::size_t centreGroups = m_outputGroups - m_polylineOutputGroups;
        m_output.resize(m_polylineOutputSize);
        m_outputGroups = m_polylineOutputGroups;
        // On success the HATCH stands for the whole polyline, so no SEQEND is written.
        if (WriteWideOutline(m_polylineGroups, m_polylineVertices, (flags & 1) != 0)) {
            m_polylineGroups.clear();
            m_polylineVertices.clear();
            return;
        }
        m_output += centreLine;
        m_outputGroups += centreGroups;
    }
    m_polylineGroups.clear();
    m_polylineVertices.clear();
    WriteGroup(0, "SEQEND");
}

// Draws a line of some width as a solid HATCH: straight pieces along the centre line, then an
// offset side to the left and one to the right, joined to closed loops. The false results come
// before the first write, so a caller can fall back to the plain line.
bool DxfGroupFilter::WriteWideOutline(const std::vector<Group>& groups,
                                      const std::vector<WideVertex>& vertices, bool closed) {
    // The centre line in straight pieces, arcs as chords of at most 10
    // degrees, each piece with the widths at its ends.
    struct Piece {
        Point2 a;
        Point2 b;
        double wa = 0.0;
        double wb = 0.0;
    };
    std::vector<Piece> pieces;
    const std::size_t count = vertices.size();
    // Three vertices give two segments when open and three when closed. Fewer than two give none.
    const std::size_t segments = count < 2 ? 0 : (closed ? count : count - 1);
    constexpr double kPi = 3.14159265358979323846;
    for (std::size_t i = 0; i < segments; ++i) {
        const WideVertex& from = vertices[i];
        const WideVertex& to = vertices[(i + 1) % count];
        const Point2 a{from.x, from.y};
        const Point2 b{to.x, to.y};
        if (std::hypot(b.x - a.x, b.y - a.y) <= 1e-9) {
            continue;
        }
        Point2 centre;
        double radius = 0.0;
        double start = 0.0;
        double end = 0.0;
        if (!BulgeArc(a, b, from.bulge, centre, radius, start, end)) {
            pieces.push_back(Piece{a, b, from.startWidth, from.endWidth});
            continue;
        }
        // The bulge is the tangent of a quarter of the sweep: 0.5 gives about 106.3 degrees, which
        // is divided into 11 chords. The sign carries the direction along.
        const double sweep = 4.0 * std::atan(from.bulge);
        const int steps =
            std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 18.0))), 1, 64);
        const double first = start * kPi / 180.0;
        Point2 previous = a;
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            // The last chord ends exactly at the vertex rather than at a computed point, so the
            // next segment joins it without a gap.
            const Point2 next = k == steps
                                    ? b
                                    : Point2{centre.x + radius * std::cos(first + sweep * t),
                                             centre.y + radius * std::sin(first + sweep * t)};
            // The width changes evenly along the arc: from 1 to 3 in four steps, the first chord
            // goes from 1 to 1.5. The end width of one chord is the start width of the next.
            const double w0 = from.startWidth + (from.endWidth - from.startWidth) * (k - 1) / steps;
            const double w1 = from.startWidth + (from.endWidth - from.startWidth) * t;
            pieces.push_back(Piece{previous, next, w0, w1});
            previous = next;
        }
    }
    if (pieces.empty()) {
        return false;
    }
    // Each side of a piece is a line offset by half the width at each end;
    // neighbouring sides meet where their lines cross, unless that lies far
    // out (a sharp turn), where the corner is cut.
    struct Side {
        Point2 start;
        Point2 end;
    };
    const auto side = [](const Piece& piece, double sign) {
        // A sign of 1 gives the left side, seen along the piece, and -1 the right. For a piece
        // from (0, 0) to (4, 0) with widths 2 and 1 the left side runs from (0, 1) to (4, 0.5).
        const double length = std::hypot(piece.b.x - piece.a.x, piece.b.y - piece.a.y);
        const double nx = -(piece.b.y - piece.a.y) / length * sign;
        const double ny = (piece.b.x - piece.a.x) / length * sign;
        return Side{Point2{piece.a.x + nx * piece.wa / 2.0, piece.a.y + ny * piece.wa / 2.0},
                    Point2{piece.b.x + nx * piece.wb / 2.0, piece.b.y + ny * piece.wb / 2.0}};
    };
    const auto join = [](const Side& first, const Side& second, const Point2& corner,
                         double halfWidth, std::vector<Point2>& out) {
        const double dx1 = first.end.x - first.start.x;
        const double dy1 = first.end.y - first.start.y;
        const double dx2 = second.end.x - second.start.x;
        const double dy2 = second.end.y - second.start.y;
        const double cross = dx1 * dy2 - dy1 * dx2;
        const double scale = std::hypot(dx1, dy1) * std::hypot(dx2, dy2);
        // Nearly parallel sides have no usable crossing. The limit grows with the lengths of both
        // sides, so the test does not depend on the drawing's units.
        if (std::fabs(cross) > 1e-12 * scale) {
            const double t =
                ((second.start.x - first.start.x) * dy2 - (second.start.y - first.start.y) * dx2) /
                cross;
            // For pieces from (0, 0) over (4, 0) to (4, 4), 2 wide, the left sides are (0, 1) to
            // (4, 1) and (3, 0) to (3, 4). Here t is 0.75 and they meet at (3, 1), about 1.41 from
            // the corner and well within the limit of 4.
            const Point2 meet{first.start.x + dx1 * t, first.start.y + dy1 * t};
            if (std::hypot(meet.x - corner.x, meet.y - corner.y) <= 4.0 * halfWidth) {
                out.push_back(meet);
                return;
            }
        }
        // Two points in place of one cut the corner: the end of the first side and the start of
        // the second.
        out.push_back(first.end);
        out.push_back(second.start);
    };
    const auto sideChain = [&](double sign, bool ring) {
        std::vector<Point2> points;
        const std::size_t n = pieces.size();
        if (!ring) {
            points.push_back(side(pieces.front(), sign).start);
        }
        // A ring has as many joins as pieces, the last one between the last piece and the first.
        // An open line has one join fewer and keeps its two outer ends instead.
        for (std::size_t j = 0; j + (ring ? 0 : 1) < n; ++j) {
            const Piece& next = pieces[(j + 1) % n];
            join(side(pieces[j], sign), side(next, sign), next.a,
                 std::max(pieces[j].wb, next.wa) / 2.0, points);
        }
        if (!ring) {
            points.push_back(side(pieces.back(), sign).end);
        }
        return points;
    };
    std::vector<std::vector<Point2>> loops;
    if (closed) {
        // A closed line gives two separate loops, one on each side. With the hatch style 0 written
        // below, the area between them is filled and the inside stays empty.
        loops.push_back(sideChain(1.0, true));
        loops.push_back(sideChain(-1.0, true));
    } else {
        std::vector<Point2> loop = sideChain(1.0, false);
        std::vector<Point2> right = sideChain(-1.0, false);
        // The right side is added backwards, so the loop runs up one side and down the other, and
        // the ends of the line are closed straight across.
        loop.insert(loop.end(), right.rbegin(), right.rend());
        loops.push_back(std::move(loop));
    }
    // Points that coincide (a width of 0) are one corner.
    for (std::vector<Point2>& loop : loops) {
        std::vector<Point2> distinct;
        for (const Point2& point : loop) {
            if (!IsWritable(point.x) || !IsWritable(point.y)) {
                return false;
            }
            if (distinct.empty() ||
                std::hypot(point.x - distinct.back().x, point.y - distinct.back().y) > 1e-9) {
                distinct.push_back(point);
            }
        }
        // The last point is compared with the first as well, because the loop closes by itself and
        // a repeated point would give an edge without length.
        while (distinct.size() > 1 && std::hypot(distinct.front().x - distinct.back().x,
                                                 distinct.front().y - distinct.back().y) <= 1e-9) {
            distinct.pop_back();
        }
        loop.swap(distinct);
    }
    // Fewer than three points enclose no area. If one side of a closed line shrinks to nothing,
    // the other loop is still filled.
    loops.erase(std::remove_if(loops.begin(), loops.end(),
                               [](const std::vector<Point2>& loop) { return loop.size() < 3; }),
                loops.end());
    if (loops.empty()) {
        return false;
    }
    WriteGroup(0, "HATCH");
    for (const Group& group : groups) {
        if (IsEntityBaseCode(group.first)) {
            WriteGroup(group.first, group.second);
        }
    }
    WriteGroup(2, QByteArray("0").append(kHatchStyleSeparator).append("SOLID"));
    WriteGroup(70, "1");
    WriteGroup(91, QByteArray::number(static_cast<qulonglong>(loops.size())));
    for (const std::vector<Point2>& loop : loops) {
        WriteGroup(92, "1");
        WriteGroup(93, QByteArray::number(static_cast<qulonglong>(loop.size())));
        for (std::size_t k = 0; k < loop.size(); ++k) {
            // The edge after the last point leads back to the first, so the number of edges equals
            // the number of points given in the 93.
            const Point2& to = loop[(k + 1) % loop.size()];
            WriteGroup(72, "1");
            WriteGroup(10, RealText(loop[k].x));
            WriteGroup(20, RealText(loop[k].y));
            WriteGroup(11, RealText(to.x));
            WriteGroup(21, RealText(to.y));
        }
    }
    return true;
}
