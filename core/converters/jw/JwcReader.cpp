#include "core/converters/jw/JwcReader.h"

#include <QList>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr char kJwcSignature[] = "jw_cad(c)data.......";
constexpr qsizetype kJwcSignatureLength = sizeof(kJwcSignature) - 1;
// Byte 22 says how the groups' scales are kept: 'f' as floats, else as
// 16-bit integers (and the fixed part is shorter by 32 bytes).
constexpr qsizetype kJwcScaleKindAt = 22;

constexpr qsizetype kJwcTextLine = 200;
constexpr qsizetype kJwcCountsAt = 200;
constexpr qsizetype kJwcPoolAddressesAt = 600;

// Up to 100 temporary points, numbered from 1: x, y and layer arrays.
constexpr int kJwcMaxTemporaryPoints = 100;
constexpr qsizetype kJwcTemporaryXAt = 800;
constexpr qsizetype kJwcTemporaryYAt = 1204;
constexpr qsizetype kJwcTemporaryLayerAt = 1608;
// Text styles 1 to 10 (slot 0 unused): pen, width, height and spacing in
// tenths of a millimetre on the sheet.
constexpr int kJwcTextStyles = 10;
constexpr qsizetype kJwcStylePenAt = 1709;
constexpr qsizetype kJwcStyleWidthAt = 1731;
constexpr qsizetype kJwcStyleHeightAt = 1753;
constexpr qsizetype kJwcStyleSpacingAt = 1775;
constexpr qsizetype kJwcScalesAt = 1797;
// After the scales: edit flags of the 16 groups and 256 layers, then their
// visible flags, then each group's write layer.
constexpr qsizetype kJwcFlagBlock = Jww::kGroupCount + Jww::kGroupCount * Jww::kLayerCount;

constexpr qsizetype kJwcLineBytes = 22;
constexpr qsizetype kJwcArcBytes = 32;
constexpr qsizetype kJwcTextBytes = 24;
constexpr qsizetype kJwcPointBytes = 12;
constexpr qsizetype kJwcLayerNameBytes = 8;
constexpr qsizetype kJwcGroupNameBytes = 16;
constexpr qsizetype kJwcNamesBytes = Jww::kGroupCount * Jww::kLayerCount * kJwcLayerNameBytes +
                                     Jww::kGroupCount * kJwcGroupNameBytes;

// The sheets A0 to A4 (landscape, millimetres).
constexpr double kJwcSheetWidths[] = {1189, 841, 594, 420, 297};
constexpr double kJwcSheetHeights[] = {841, 594, 420, 297, 210};
constexpr double kJwcSheetUnits = 518.0;
// Angles are kept in 1/65536 degree, flatness in 1/10000.
constexpr double kJwcAngleUnit = 65536.0;
constexpr double kJwcFlatnessUnit = 10000.0;
constexpr double kJwcRadiansPerDegree = std::numbers::pi / 180.0;

struct JwcFailure {};

class JwcBytes {
public:
    explicit JwcBytes(const QByteArray& bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.constData())), m_size(bytes.size()) {}

    qsizetype Size() const { return m_size; }
    void Need(qsizetype at, qsizetype count) const {
        if (at < 0 || count < 0 || at > m_size - count) {
            throw JwcFailure{};
        }
    }
    std::uint8_t U8(qsizetype at) const {
        Need(at, 1);
        return m_data[at];
    }
    std::uint16_t U16(qsizetype at) const {
        Need(at, 2);
        return std::uint16_t(m_data[at] | (m_data[at + 1] << 8));
    }
    std::uint32_t U32(qsizetype at) const {
        Need(at, 4);
        return std::uint32_t(m_data[at]) | (std::uint32_t(m_data[at + 1]) << 8) |
               (std::uint32_t(m_data[at + 2]) << 16) | (std::uint32_t(m_data[at + 3]) << 24);
    }
    double RawF32(qsizetype at) const {
        const std::uint32_t raw = U32(at);
        float value = 0.0f;
        std::memcpy(&value, &raw, sizeof value);
        return double(value);
    }
    // A coordinate; one that is not a number breaks the drawing.
    double F32(qsizetype at) const {
        const double value = RawF32(at);
        if (!std::isfinite(value)) {
            throw JwcFailure{};
        }
        return value;
    }
    // Bytes up to the first NUL within count.
    QByteArrayView Zstring(qsizetype at, qsizetype count) const {
        Need(at, count);
        const auto* start = m_data + at;
        const void* nul = std::memchr(start, 0, std::size_t(count));
        const qsizetype length =
            nul == nullptr ? count : qsizetype(static_cast<const unsigned char*>(nul) - start);
        return QByteArrayView(reinterpret_cast<const char*>(start), length);
    }

private:
    const unsigned char* m_data;
    qsizetype m_size;
};

QString JwcDecode(QByteArrayView bytes) {
    QStringDecoder decoder("Shift_JIS");
    if (!decoder.isValid()) {
        return QString::fromLatin1(bytes);
    }
    return decoder.decode(bytes);
}

// The comma-separated fields of a text line, spaces trimmed.
QList<QByteArray> JwcFields(const JwcBytes& in, qsizetype at) {
    QList<QByteArray> fields = in.Zstring(at, kJwcTextLine - 1).toByteArray().split(',');
    for (QByteArray& field : fields) {
        field = field.trimmed();
    }
    return fields;
}

long long JwcNumber(const QList<QByteArray>& fields, int index) {
    bool ok = false;
    const long long value = index < fields.size() ? fields[index].toLongLong(&ok) : 0;
    if (!ok) {
        throw JwcFailure{};
    }
    return value;
}

// A DOS far address "segment:offset" (hexadecimal) as a linear address.
long long JwcLinearAddress(const QByteArray& text) {
    const QList<QByteArray> parts = text.split(':');
    bool segmentOk = false;
    bool offsetOk = false;
    const long long segment = parts.size() == 2 ? parts[0].toLongLong(&segmentOk, 16) : 0;
    const long long offset = parts.size() == 2 ? parts[1].toLongLong(&offsetOk, 16) : 0;
    if (!segmentOk || !offsetOk || segment < 0 || segment > 0xFFFF || offset < 0 ||
        offset > 0xFFFF) {
        throw JwcFailure{};
    }
    return segment * 16 + offset;
}

// The same for a far pointer as memory held it: offset word, then segment.
long long JwcLinearAddress(std::uint32_t pointer) {
    return (long long)(pointer >> 16) * 16 + (pointer & 0xFFFF);
}

Jww::EntityBase JwcBase(std::uint8_t style, std::uint8_t pen, std::uint8_t layer) {
    Jww::EntityBase base;
    base.penStyle = style;
    base.penColor = pen;
    base.layerGroup = std::uint16_t(layer >> 4);
    base.layer = std::uint16_t(layer & 0x0F);
    return base;
}

class JwcParser {
public:
    JwcParser(const QByteArray& bytes, Jww::File& file) : m_in(bytes), m_file(file) {}

    void Parse() {
        ReadHeader();
        ReadTables();
        ReadTemporaryPoints();
        qsizetype at = m_dataAt;
        for (long long i = 0; i < m_lines; ++i, at += kJwcLineBytes) {
            ReadLine(at);
        }
        for (long long i = 0; i < m_arcs; ++i, at += kJwcArcBytes) {
            ReadArc(at);
        }
        m_poolAt = at + qsizetype(m_texts) * kJwcTextBytes;
        for (long long i = 0; i < m_texts; ++i, at += kJwcTextBytes) {
            ReadText(at);
        }
        at = m_poolAt + m_poolLength;
        for (long long i = 0; i < m_points; ++i, at += kJwcPointBytes) {
            ReadPoint(at);
        }
        ReadNames(at);
    }

private:
    void ReadHeader() {
        const bool floatScales = m_in.U8(kJwcScaleKindAt) == 'f';
        m_dataAt = kJwcScalesAt + (floatScales ? 64 : 32) + 2 * kJwcFlagBlock + Jww::kGroupCount;
        m_floatScales = floatScales;

        const QList<QByteArray> fields = JwcFields(m_in, kJwcCountsAt);
        m_lines = JwcNumber(fields, 0);
        m_arcs = JwcNumber(fields, 1);
        m_texts = JwcNumber(fields, 2);
        m_points = JwcNumber(fields, 3);
        m_temporaryPoints = JwcNumber(fields, 4);
        const long long written = JwcNumber(fields, 10);
        const long long sheet = JwcNumber(fields, 11);
        if (sheet < 0 || sheet >= static_cast<long long>(std::size(kJwcSheetWidths)) ||
            written < 0 || written > 0xFF || m_temporaryPoints < 0 ||
            m_temporaryPoints > kJwcMaxTemporaryPoints) {
            throw JwcFailure{};
        }
        m_file.paperSize = std::uint32_t(sheet);
        m_sheetWidth = kJwcSheetWidths[sheet];
        m_sheetHeight = kJwcSheetHeights[sheet];
        m_file.writeGroup = std::uint32_t(written >> 4);
        m_writeLayer = std::uint32_t(written & 0x0F);

        const QList<QByteArray> pool = JwcFields(m_in, kJwcPoolAddressesAt);
        if (pool.size() < 2) {
            throw JwcFailure{};
        }
        m_poolStart = JwcLinearAddress(pool[0]);
        m_poolLength = qsizetype(JwcLinearAddress(pool[1]) - m_poolStart);

        // Everything the counts ask for must be there before any is read.
        const long long size = m_in.Size();
        const auto fits = [size](long long count, qsizetype bytes) {
            return count >= 0 && count <= size / bytes;
        };
        if (!fits(m_lines, kJwcLineBytes) || !fits(m_arcs, kJwcArcBytes) ||
            !fits(m_texts, kJwcTextBytes) || !fits(m_points, kJwcPointBytes) || m_poolLength < 0 ||
            m_poolLength > size) {
            throw JwcFailure{};
        }
        const long long needed = m_dataAt + m_lines * kJwcLineBytes + m_arcs * kJwcArcBytes +
                                 m_texts * kJwcTextBytes + m_poolLength +
                                 m_points * kJwcPointBytes + kJwcNamesBytes;
        if (needed > size) {
            throw JwcFailure{};
        }
    }

    void ReadTables() {
        const qsizetype editAt = kJwcScalesAt + (m_floatScales ? 64 : 32);
        const qsizetype visibleAt = editAt + kJwcFlagBlock;
        const qsizetype writeLayersAt = visibleAt + kJwcFlagBlock;
        const auto state = [this](qsizetype edit, qsizetype visible) -> std::uint32_t {
            if (m_in.U8(visible) == 0) {
                return 0;
            }
            return m_in.U8(edit) != 0 ? 2 : 1;
        };
        for (int g = 0; g < Jww::kGroupCount; ++g) {
            Jww::LayerGroup& group = m_file.groups[g];
            const double scale = m_floatScales ? m_in.RawF32(kJwcScalesAt + 4 * g)
                                               : double(m_in.U16(kJwcScalesAt + 2 * g));
            group.scale = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
            group.state = state(editAt + g, visibleAt + g);
            group.writeLayer = m_in.U8(writeLayersAt + g) & 0x0F;
            for (int l = 0; l < Jww::kLayerCount; ++l) {
                const qsizetype index = Jww::kGroupCount + g * Jww::kLayerCount + l;
                group.layers[l].state = state(editAt + index, visibleAt + index);
            }
        }
        m_file.groups[m_file.writeGroup].writeLayer = m_writeLayer;
    }

    // Sheet units to millimetres on the paper around the sheet's centre, as
    // a JWW keeps them; the document builder applies each group's scale.
    double X(double x) const { return x * m_sheetWidth / kJwcSheetUnits - m_sheetWidth / 2.0; }
    double Y(double y) const { return y * m_sheetWidth / kJwcSheetUnits - m_sheetHeight / 2.0; }
    double Length(double length) const { return length * m_sheetWidth / kJwcSheetUnits; }

    // Keeps the entity in its list and in the file's order.
    template <typename Entity>
    void Append(std::vector<Entity>& list, Jww::Kind kind, const Entity& entity) {
        list.push_back(entity);
        m_file.entities.order.push_back({kind, std::uint32_t(list.size() - 1)});
    }

    void ReadTemporaryPoints() {
        for (int i = 1; i <= m_temporaryPoints; ++i) {
            Jww::Point point;
            point.base = JwcBase(1, 1, m_in.U8(kJwcTemporaryLayerAt + i));
            point.x = X(m_in.F32(kJwcTemporaryXAt + 4 * i));
            point.y = Y(m_in.F32(kJwcTemporaryYAt + 4 * i));
            point.temporary = true;
            Append(m_file.entities.points, Jww::Kind::Point, point);
        }
    }

    void ReadLine(qsizetype at) {
        Jww::Line line;
        line.base = JwcBase(m_in.U8(at + 16), m_in.U8(at + 17), m_in.U8(at + 18));
        line.x1 = X(m_in.F32(at));
        line.y1 = Y(m_in.F32(at + 4));
        line.x2 = X(m_in.F32(at + 8));
        line.y2 = Y(m_in.F32(at + 12));
        Append(m_file.entities.lines, Jww::Kind::Line, line);
    }

    // Equal start and end angles make a whole circle or ellipse; the angles
    // run counter-clockwise in the ellipse's own (tilted) frame.
    void ReadArc(qsizetype at) {
        Jww::Arc arc;
        arc.base = JwcBase(m_in.U8(at + 26), m_in.U8(at + 27), m_in.U8(at + 28));
        arc.cx = X(m_in.F32(at));
        arc.cy = Y(m_in.F32(at + 4));
        arc.radius = Length(m_in.F32(at + 8));
        arc.flatness = m_in.U16(at + 12) / kJwcFlatnessUnit;
        const double start = std::int32_t(m_in.U32(at + 14)) / kJwcAngleUnit;
        const double end = std::int32_t(m_in.U32(at + 18)) / kJwcAngleUnit;
        const double tilt = std::int32_t(m_in.U32(at + 22)) / kJwcAngleUnit;
        arc.fullCircle = start == end;
        double sweep = std::fmod(end - start, 360.0);
        if (sweep <= 0.0) {
            sweep += 360.0;
        }
        arc.startRadians = arc.fullCircle ? 0.0 : start * kJwcRadiansPerDegree;
        arc.sweepRadians = sweep * kJwcRadiansPerDegree;
        arc.tiltRadians = tilt * kJwcRadiansPerDegree;
        Append(m_file.entities.arcs, Jww::Kind::Arc, arc);
    }

    // A text names its string by the DOS address it had; its size, spacing
    // and pen come from its text style.
    void ReadText(qsizetype at) {
        const std::uint8_t style = m_in.U8(at + 20);
        const bool styled = style >= 1 && style <= kJwcTextStyles;
        Jww::Text text;
        text.base = JwcBase(1, styled ? std::uint8_t(m_in.U16(kJwcStylePenAt + 2 * style)) : 1,
                            m_in.U8(at + 21));
        const double x1 = m_in.F32(at);
        const double y1 = m_in.F32(at + 4);
        const double x2 = m_in.F32(at + 8);
        const double y2 = m_in.F32(at + 12);
        text.x1 = X(x1);
        text.y1 = Y(y1);
        text.x2 = X(x2);
        text.y2 = Y(y2);
        text.degrees =
            x1 == x2 && y1 == y2 ? 0.0 : std::atan2(y2 - y1, x2 - x1) / kJwcRadiansPerDegree;
        if (styled) {
            text.sizeX = m_in.U16(kJwcStyleWidthAt + 2 * style) / 10.0;
            text.sizeY = m_in.U16(kJwcStyleHeightAt + 2 * style) / 10.0;
            text.spacing = m_in.U16(kJwcStyleSpacingAt + 2 * style) / 10.0;
        } else {
            text.spacing = -1.0;  // the document's own
        }
        const long long offset = JwcLinearAddress(m_in.U32(at + 16)) - m_poolStart;
        if (offset < 0 || offset >= m_poolLength) {
            throw JwcFailure{};
        }
        text.text = JwcDecode(m_in.Zstring(m_poolAt + qsizetype(offset), m_poolLength - offset));
        Append(m_file.entities.texts, Jww::Kind::Text, text);
    }

    void ReadPoint(qsizetype at) {
        Jww::Point point;
        point.base = JwcBase(1, m_in.U8(at + 9), m_in.U8(at + 8));
        point.x = X(m_in.F32(at));
        point.y = Y(m_in.F32(at + 4));
        Append(m_file.entities.points, Jww::Kind::Point, point);
    }

    void ReadNames(qsizetype at) {
        for (int g = 0; g < Jww::kGroupCount; ++g) {
            for (int l = 0; l < Jww::kLayerCount; ++l) {
                const qsizetype slot = at + (g * Jww::kLayerCount + l) * kJwcLayerNameBytes;
                m_file.groups[g].layers[l].name =
                    JwcDecode(m_in.Zstring(slot, kJwcLayerNameBytes)).trimmed();
            }
        }
        const qsizetype groupsAt = at + Jww::kGroupCount * Jww::kLayerCount * kJwcLayerNameBytes;
        for (int g = 0; g < Jww::kGroupCount; ++g) {
            m_file.groups[g].name =
                JwcDecode(m_in.Zstring(groupsAt + g * kJwcGroupNameBytes, kJwcGroupNameBytes))
                    .trimmed();
        }
    }

    JwcBytes m_in;
    Jww::File& m_file;
    bool m_floatScales = false;
    qsizetype m_dataAt = 0;
    long long m_lines = 0;
    long long m_arcs = 0;
    long long m_texts = 0;
    long long m_points = 0;
    long long m_temporaryPoints = 0;
    std::uint32_t m_writeLayer = 0;
    double m_sheetWidth = 420.0;
    double m_sheetHeight = 297.0;
    long long m_poolStart = 0;
    qsizetype m_poolLength = 0;
    qsizetype m_poolAt = 0;
};

}  // namespace

JwwReader::Result JwcReader::Read(const QByteArray& bytes, Jww::File& file) {
    if (bytes.size() < kJwcSignatureLength ||
        std::memcmp(bytes.constData(), kJwcSignature, kJwcSignatureLength) != 0) {
        return JwwReader::Result::NotJww;
    }
    file = Jww::File();
    try {
        JwcParser(bytes, file).Parse();
    } catch (const JwcFailure&) {
        file = Jww::File();
        return JwwReader::Result::Damaged;
    }
    return JwwReader::Result::Done;
}
