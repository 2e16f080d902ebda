#include "core/converters/dxf/DxfGroupFilter.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kMinGroupCode = -5;
constexpr int kMaxGroupCode = 1071;
// Single values longer than this are cut (dxflib's line limit is 1023).
constexpr std::size_t kMaxLineValue = 1000;

bool IsRealCode(int code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
           (code >= 210 && code <= 239) || (code >= 460 && code <= 469) ||
           (code >= 1010 && code <= 1059);
}

bool IsIntCode(int code) {
    return (code >= 60 && code <= 99) || (code >= 170 && code <= 179) ||
           (code >= 270 && code <= 299) || (code >= 370 && code <= 389) ||
           (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
           (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071);
}

QByteArray Trimmed(const QByteArray& value) {
    return value.trimmed();
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The value without its blanks, without a copy: the result reads the same
// bytes as value, so it lives as long as value's data does.
QByteArray TrimmedView(const QByteArray& value) {
    const char* begin = value.constData();
    const char* end = begin + value.size();
    while (begin < end && IsBlank(*begin)) {
        ++begin;
    }
    while (end > begin && IsBlank(end[-1])) {
        --end;
    }
    if (begin == value.constData() && end == begin + value.size()) {
        return value;
    }
    return QByteArray::fromRawData(begin, end - begin);
}

// A number in plain decimal notation (a comma taken as the decimal point),
// copied to text without blanks and terminated; false for anything else,
// hex and "inf" included. Parsed without the C locale's decimal point.
bool ParseReal(const QByteArray& value, double& number, char (&text)[72]) {
    const QByteArray trimmed = TrimmedView(value);
    if (trimmed.isEmpty() || trimmed.size() > 64) {
        return false;
    }
    std::size_t length = 0;
    for (char c : trimmed) {
        if (c == ',') {
            c = '.';
        }
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
            return false;
        }
        text[length++] = c;
    }
    text[length] = '\0';
    // from_chars takes no leading plus sign.
    const char* first = text[0] == '+' && length > 1 && text[1] != '-' ? text + 1 : text;
    const char* last = text + length;
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last && std::isfinite(number) &&
           std::fabs(number) <= DxfGroupFilter::kMaxCoordinate;
}

bool ParseReal(const QByteArray& value, double& number) {
    char text[72];
    return ParseReal(value, number, text);
}

bool ParseInt(const QByteArray& text, long& value) {
    const QByteArray trimmed = TrimmedView(text);
    if (trimmed.isEmpty() || trimmed.size() > 20) {
        return false;
    }
    const char* first = trimmed.constData();
    const char* last = first + trimmed.size();
    if (*first == '+' && last - first > 1 && first[1] != '-') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && value >= INT_MIN && value <= INT_MAX;
}

bool ParseCode(const QByteArray& line, int& code) {
    long value = 0;
    if (!ParseInt(line, value) || value < kMinGroupCode || value > kMaxGroupCode) {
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
bool IsKeptEntityCode(const QByteArray& type, int code) {
    if (Contains({8, 6, 62, 67, 420, 370, 210, 220, 230}, code)) {
        return true;
    }
    if (type == "LINE" || type == "XLINE" || type == "RAY") {
        return Contains({10, 20, 30, 11, 21, 31}, code);
    }
    if (type == "POINT") {
        return Contains({10, 20, 30}, code);
    }
    if (type == "CIRCLE") {
        return Contains({10, 20, 30, 40}, code);
    }
    if (type == "ARC") {
        return Contains({10, 20, 30, 40, 50, 51}, code);
    }
    if (type == "ELLIPSE") {
        return Contains({10, 20, 30, 11, 21, 31, 40, 41, 42}, code);
    }
    if (type == "POLYLINE") {
        return Contains({10, 20, 30, 66, 70}, code);
    }
    if (type == "VERTEX") {
        return Contains({10, 20, 30, 42, 70}, code);
    }
    if (type == "INSERT") {
        return Contains({2, 10, 20, 30, 41, 42, 43, 44, 45, 50, 70, 71}, code);
    }
    if (type == "TEXT") {
        return Contains({1, 7, 10, 20, 30, 11, 21, 31, 40, 41, 50, 51, 71, 72, 73}, code);
    }
    if (type == "MTEXT") {
        return Contains({7, 10, 20, 30, 11, 21, 31, 40, 41, 44, 50, 71, 72, 73}, code);
    }
    if (type == "SOLID") {
        return Contains({10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33}, code);
    }
    return false;
}

bool IsImportedEntity(const QByteArray& type) {
    static const char* const kTypes[] = {
        "LINE",     "XLINE",  "RAY",    "POINT",  "CIRCLE", "ARC",   "ELLIPSE", "LWPOLYLINE",
        "POLYLINE", "VERTEX", "SEQEND", "SPLINE", "TEXT",   "MTEXT", "INSERT",  "ATTRIB"};
    return std::any_of(std::begin(kTypes), std::end(kTypes),
                       [&type](const char* name) { return type == name; });
}

// Annotations and the filled corners of dimension arrows.
bool IsImportedAnnotation(const QByteArray& type) {
    return type == "DIMENSION" || type == "LEADER" || type == "SOLID";
}

// Every number parses and lies in range; the entity is refused otherwise.
bool HasReadableValues(const std::vector<DxfGroupFilter::Group>& groups) {
    for (const DxfGroupFilter::Group& group : groups) {
        if (group.first >= 1000) {
            continue;  // application data, never read
        }
        if (IsRealCode(group.first)) {
            double value = 0.0;
            if (!ParseReal(group.second, value)) {
                return false;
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

QByteArray ValueOf(const std::vector<DxfGroupFilter::Group>& groups, int code) {
    for (const DxfGroupFilter::Group& group : groups) {
        if (group.first == code) {
            return group.second;
        }
    }
    return QByteArray();
}

}  // namespace

DxfGroupFilter::Result DxfGroupFilter::Run(const QByteArray& data,
                                           const std::function<bool(qsizetype)>& progress) {
    m_output.clear();
    m_acadVersion.clear();
    m_codePage.clear();
    m_outputGroups = 0;
    m_refused = 0;
    m_inPolyline = false;
    m_viewports.clear();
    m_paperLimitsMin.reset();
    m_paperLimitsMax.reset();

    if (data.startsWith("AutoCAD Binary DXF")) {
        return kNotDxf;
    }
    // DWG files start with their version: "AC1015", "AC1.50", "AC2.10", ...
    if (data.size() >= 6 && data.startsWith("AC") &&
        std::all_of(data.constData() + 2, data.constData() + 6,
                    [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) {
        return kNotDxf;
    }
    if (data.contains('\0')) {
        return kMalformed;
    }
    m_output.reserve(static_cast<std::size_t>(data.size()));

    const qsizetype size = data.size();
    const qsizetype reportStep = std::max<qsizetype>(size / 100, 1);
    qsizetype nextReport = reportStep;
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const auto readLine = [&](QByteArray& line) {
        if (pos >= size) {
            return false;
        }
        qsizetype end = data.indexOf('\n', pos);
        if (end < 0) {
            end = size;
        }
        qsizetype stop = end;
        if (stop > pos && data[stop - 1] == '\r') {
            --stop;
        }
        // A view into data, which outlives the run: no copy per line.
        line = QByteArray::fromRawData(data.constData() + pos, stop - pos);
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
    std::vector<Group> object;
    QByteArray objectType;

    // Dispatches the object gathered so far; false for a broken structure.
    const auto finishObject = [&]() -> bool {
        if (objectType.isEmpty()) {
            return object.empty();  // groups before the first 0 group
        }
        if (objectType == "EOF") {
            if (inSection) {
                return false;
            }
            sawEof = true;
            return true;
        }
        if (objectType == "SECTION") {
            if (inSection) {
                return false;
            }
            inSection = true;
            section = Trimmed(ValueOf(object, 2));
            sectionWritten = section == "TABLES" || section == "ENTITIES" || section == "BLOCKS";
            blockKept = false;
            if (sectionWritten) {
                WriteGroup(0, "SECTION");
                WriteGroup(2, section);
            }
            if (section == "HEADER") {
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
                        double x = 0.0;
                        double y = 0.0;
                        if (ParseReal(object[i + 1].second, x) &&
                            ParseReal(object[i + 2].second, y)) {
                            (name == "$PLIMMIN" ? m_paperLimitsMin : m_paperLimitsMax) = {x, y};
                        }
                    }
                }
            }
            return true;
        }
        if (!inSection) {
            return false;
        }
        if (objectType == "ENDSEC") {
            if (tableWritten) {
                WriteGroup(0, "ENDTAB");
            }
            tableWritten = false;
            tableName.clear();
            if (m_inPolyline) {
                WriteGroup(0, "SEQEND");
                m_inPolyline = false;
            }
            if (blockKept) {
                WriteGroup(0, "ENDBLK");  // a block left open
                blockKept = false;
            }
            if (sectionWritten) {
                WriteGroup(0, "ENDSEC");
            }
            inSection = false;
            return true;
        }
        if (section == "TABLES") {
            if (objectType == "TABLE") {
                if (tableWritten) {
                    WriteGroup(0, "ENDTAB");
                }
                tableName = Trimmed(ValueOf(object, 2));
                tableWritten = tableName == "LAYER" || tableName == "LTYPE" || tableName == "STYLE";
                if (tableWritten) {
                    WriteGroup(0, "TABLE");
                    WriteGroup(2, tableName);
                }
            } else if (objectType == "ENDTAB") {
                if (tableWritten) {
                    WriteGroup(0, "ENDTAB");
                }
                tableWritten = false;
                tableName.clear();
            } else if (tableWritten && objectType == tableName) {
                object.insert(object.begin(), Group(0, objectType));
                FilterTables(object);
            }
        } else if (section == "ENTITIES") {
            object.insert(object.begin(), Group(0, objectType));
            FilterEntity(object);
        } else if (section == "BLOCKS") {
            if (objectType == "BLOCK") {
                const QByteArray name = Trimmed(ValueOf(object, 2)).toUpper();
                blockKept = !name.isEmpty() && !name.startsWith("*MODEL_SPACE") &&
                            !name.startsWith("*PAPER_SPACE") && HasReadableValues(object);
                if (blockKept) {
                    WriteGroup(0, "BLOCK");
                    for (const Group& group : object) {
                        if (Contains({2, 70, 10, 20}, group.first)) {
                            WriteGroup(group.first, group.second);
                        }
                    }
                }
            } else if (objectType == "ENDBLK") {
                if (blockKept) {
                    FilterEntity({Group(0, "ENDBLK")});  // closes an open polyline
                    WriteGroup(0, "ENDBLK");
                }
                blockKept = false;
            } else if (blockKept) {
                object.insert(object.begin(), Group(0, objectType));
                FilterEntity(object);
            }
        }
        return true;
    };

    QByteArray codeLine;
    QByteArray valueLine;
    while (!sawEof && readLine(codeLine)) {
        if (pos >= nextReport) {
            nextReport = pos + reportStep;
            if (progress && !progress(std::min(pos, size))) {
                return kCancelled;
            }
        }
        int code = 0;
        if (!ParseCode(codeLine, code) || !readLine(valueLine)) {
            return kMalformed;
        }
        if (code == 999) {
            continue;  // comment
        }
        if (code == 0) {
            if (!finishObject()) {
                return kMalformed;
            }
            object.clear();
            objectType = Trimmed(valueLine);
            if (objectType.isEmpty()) {
                return kMalformed;
            }
            if (objectType == "EOF") {
                if (!finishObject()) {
                    return kMalformed;
                }
                break;
            }
            continue;
        }
        if (objectType.isEmpty()) {
            return kMalformed;
        }
        object.emplace_back(code, code == 1 || code == 3 ? valueLine : TrimmedView(valueLine));
    }
    if (!sawEof) {
        return kMalformed;  // cut short
    }
    WriteGroup(0, "EOF");
    return kOk;
}

void DxfGroupFilter::FilterTables(const std::vector<Group>& groups) {
    if (!HasReadableValues(groups)) {
        ++m_refused;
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

void DxfGroupFilter::FilterEntity(const std::vector<Group>& groups) {
    const QByteArray& type = groups.front().second;
    const bool continuesPolyline = type == "VERTEX" || type == "SEQEND";
    if (m_inPolyline && !continuesPolyline) {
        // A POLYLINE without its SEQEND: close it so dxflib ends it.
        WriteGroup(0, "SEQEND");
        m_inPolyline = false;
    }
    long space = 0;
    const bool paperSpace = ParseInt(ValueOf(groups, 67), space) && space != 0;
    if (paperSpace && !m_readPaperSpace) {
        return;  // only the model space is read
    }
    if (paperSpace && type == "VIEWPORT") {
        ReadViewport(groups);
        return;
    }
    if (!IsImportedEntity(type) && !IsImportedAnnotation(type)) {
        return;
    }
    if (continuesPolyline && !m_inPolyline) {
        return;  // the vertices of a polyline left out, or strays
    }
    if (!HasReadableValues(groups)) {
        ++m_refused;
        if (type == "POLYLINE" || type == "SEQEND") {
            m_inPolyline = false;
        }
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
        WriteDimension(groups);
        return;
    }
    if (type == "LEADER") {
        WriteLeader(groups);
        return;
    }
    if (type == "SEQEND") {
        WriteGroup(0, "SEQEND");
        m_inPolyline = false;
        return;
    }
    if (type == "ATTRIB") {
        // An insert's attribute value lies where it is shown: a text,
        // unless invisible (flag 1). Its vertical alignment is group 74.
        long flags = 0;
        ParseInt(ValueOf(groups, 70), flags);
        if ((flags & 1) != 0) {
            return;
        }
        WriteGroup(0, "TEXT");
        for (const Group& group : groups) {
            if (group.first == 74) {
                WriteGroup(73, group.second);
            } else if (group.first != 0 && group.first != 73 &&
                       IsKeptEntityCode("TEXT", group.first)) {
                WriteGroup(group.first, group.second);
            }
        }
        return;
    }
    WriteGroup(0, type);
    if (type == "MTEXT") {
        // The text, in chunks short enough for dxflib's lines.
        QByteArray text;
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
    const bool mtextDirection = type == "MTEXT" && !ValueOf(groups, 11).isEmpty();
    for (const Group& group : groups) {
        if (group.first != 0 && IsKeptEntityCode(type, group.first)) {
            if (type == "MTEXT" && group.first == 50) {
                // dxflib reads the rotation in different units depending
                // on the version; its direction vector is unambiguous.
                if (!mtextDirection) {
                    double degrees = 0.0;
                    ParseReal(group.second, degrees);
                    const double radians = degrees * 3.14159265358979323846 / 180.0;
                    WriteGroup(11, QByteArray::number(std::cos(radians), 'g', 17));
                    WriteGroup(21, QByteArray::number(std::sin(radians), 'g', 17));
                }
                continue;
            }
            WriteGroup(group.first, group.second);
        }
    }
    if (type == "POLYLINE") {
        m_inPolyline = true;
    }
}

void DxfGroupFilter::WriteLwPolyline(const std::vector<Group>& groups) {
    struct Vertex {
        QByteArray x;
        QByteArray y = "0";
        QByteArray bulge;
    };
    std::vector<Vertex> vertices;
    for (const Group& group : groups) {
        if (group.first == 10) {
            vertices.push_back(Vertex{group.second, "0", QByteArray()});
        } else if (!vertices.empty() && group.first == 20) {
            vertices.back().y = group.second;
        } else if (!vertices.empty() && group.first == 42) {
            vertices.back().bulge = group.second;
        }
    }
    if (vertices.empty()) {
        return;
    }
    WriteGroup(0, "LWPOLYLINE");
    for (const Group& group : groups) {
        if (Contains({8, 6, 62, 420, 370, 210, 220, 230, 38, 70}, group.first)) {
            WriteGroup(group.first, group.second);
        }
    }
    WriteGroup(90, QByteArray::number(static_cast<qulonglong>(vertices.size())));
    for (const Vertex& vertex : vertices) {
        WriteGroup(10, vertex.x);
        WriteGroup(20, vertex.y);
        if (!vertex.bulge.isEmpty()) {
            WriteGroup(42, vertex.bulge);
        }
    }
}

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
    if (controls.empty() && fits.empty()) {
        return;
    }
    // Weights only when there is one per control point.
    const bool withWeights = !weights.empty() && weights.size() == controls.size();
    WriteGroup(0, "SPLINE");
    for (const Group& group : groups) {
        if (Contains({8, 6, 62, 420, 370, 210, 220, 230, 70, 71}, group.first)) {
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

void DxfGroupFilter::WriteDimension(const std::vector<Group>& groups) {
    long type = 0;
    ParseInt(ValueOf(groups, 70), type);
    if (type < 0 || (type & 7) == 7) {
        ++m_refused;  // no such kind
        return;
    }
    WriteGroup(0, "DIMENSION");
    for (const Group& group : groups) {
        if (Contains({8,  6,  62, 420, 370, 210, 220, 230, 1,  10, 20, 30, 11, 21, 31, 13, 23,
                      33, 14, 24, 34,  15,  25,  35,  16,  26, 36, 40, 50, 52, 53, 70, 71},
                     group.first)) {
            WriteGroup(group.first,
                       group.first == 1 ? group.second.left(kMaxValueLength) : group.second);
        }
    }
    // dxflib hands the adapter no block name: the style name group carries
    // it (the dimension style itself is not read).
    const QByteArray block = Trimmed(ValueOf(groups, 2));
    if (!block.isEmpty()) {
        WriteGroup(3, block.left(kMaxValueLength));
    }
}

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
        ++m_refused;
        return;
    }
    WriteGroup(0, "LEADER");
    for (const Group& group : groups) {
        if (Contains({8, 6, 62, 420, 370, 210, 220, 230, 71, 73}, group.first)) {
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

void DxfGroupFilter::WriteGroup(int code, const QByteArray& value) {
    char number[32];
    const auto [codeEnd, codeError] = std::to_chars(number, number + sizeof number, code);
    m_output.append(number, codeEnd);
    m_output += '\n';
    if (IsRealCode(code)) {
        // The number as the file wrote it, checked: exact, and no reprint.
        char text[72];
        double real = 0.0;
        m_output += ParseReal(value, real, text) ? text : "0";
    } else if (IsIntCode(code)) {
        long integer = 0;
        ParseInt(value, integer);
        const auto [end, error] = std::to_chars(number, number + sizeof number, integer);
        m_output.append(number, end);
    } else {
        m_output.append(value.constData(),
                        std::min(static_cast<std::size_t>(value.size()), kMaxLineValue));
    }
    m_output += '\n';
    ++m_outputGroups;
}

void DxfGroupFilter::WriteGroup(int code, const char* value) {
    WriteGroup(code, QByteArray(value));
}

void DxfGroupFilter::ReadViewport(const std::vector<Group>& groups) {
    if (!HasReadableValues(groups)) {
        ++m_refused;
        return;
    }
    Viewport viewport;
    const auto real = [&groups](int code, double fallback) {
        double value = fallback;
        const QByteArray text = ValueOf(groups, code);
        return !text.isEmpty() && ParseReal(text, value) ? value : fallback;
    };
    long id = 0;
    ParseInt(ValueOf(groups, 69), id);
    viewport.id = static_cast<int>(id);
    viewport.centre = {real(10, 0.0), real(20, 0.0)};
    viewport.width = real(40, 0.0);
    viewport.height = real(41, 0.0);
    viewport.viewCentre = {real(12, 0.0), real(22, 0.0)};
    viewport.viewHeight = real(45, 0.0);
    viewport.twist = real(51, 0.0);
    long status = 1;
    ParseInt(ValueOf(groups, 68), status);
    // The first viewport is the paper's own view; an off one shows nothing.
    if (viewport.id != 1 && status != 0 && viewport.width > 1e-9 && viewport.height > 1e-9 &&
        viewport.viewHeight > 1e-12 && m_viewports.size() < kMaxViewports) {
        m_viewports.push_back(viewport);
    }
}
