#include "core/converters/jw/JwwReader.h"

#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace {

// Block definitions may hold block inserts, but not definitions below
// definitions deeper than this.
constexpr int kMaxJwwListDepth = 8;

// The MFC archive tags of an object in a list.
constexpr std::uint16_t kJwwNullTag = 0x0000;
constexpr std::uint16_t kJwwNewClassTag = 0xFFFF;
constexpr std::uint16_t kJwwClassTag = 0x8000;
constexpr std::uint16_t kJwwBigObjectTag = 0x7FFF;
constexpr std::uint32_t kJwwBigClassTag = 0x80000000u;

// The smallest stored entity: a class reference and the common fields.
constexpr qsizetype kJwwMinEntityBytes = 2 + 13;

enum class JwwClass { Line, Arc, Point, Text, Solid, Dimension, Block, List };

struct JwwFailure {};

// A read position with every read checked; a short read throws.
class JwwCursor {
public:
    explicit JwwCursor(const QByteArray& bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    qsizetype Remaining() const { return m_size - m_position; }
    bool AtEnd() const { return m_position >= m_size; }

    void Need(qsizetype count) const {
        if (count < 0 || count > Remaining()) {
            throw JwwFailure{};
        }
    }
    void Skip(qsizetype count) {
        Need(count);
        m_position += count;
    }
    template <typename Value>
    Value Raw() {
        Need(sizeof(Value));
        Value value;
        std::memcpy(&value, m_data + m_position, sizeof(Value));
        m_position += sizeof(Value);
        return value;
    }
    std::uint8_t U8() { return Raw<std::uint8_t>(); }
    std::uint16_t U16() { return Raw<std::uint16_t>(); }
    std::uint32_t U32() { return Raw<std::uint32_t>(); }
    std::int32_t I32() { return Raw<std::int32_t>(); }
    // Coordinates and sizes: a value that is not finite damages the file.
    double F64() {
        const double value = Raw<double>();
        if (!std::isfinite(value)) {
            throw JwwFailure{};
        }
        return value;
    }
    void SkipU32(int count) { Skip(qsizetype(count) * 4); }
    void SkipF64(int count) { Skip(qsizetype(count) * 8); }

    // An MFC string: a byte length, 0xFF then a word, 0xFFFF then a dword;
    // 0xFFFE before the length marks UTF-16 text. Others are Shift-JIS.
    QString String() {
        bool wide = false;
        std::uint32_t length = U8();
        if (length == 0xFF) {
            length = U16();
            if (length == 0xFFFE) {
                wide = true;
                length = U8();
                if (length == 0xFF) {
                    length = U16();
                }
            }
            if (length == 0xFFFF) {
                length = U32();
            }
        }
        const qsizetype bytes = qsizetype(length) * (wide ? 2 : 1);
        Need(bytes);
        const char* start = m_data + m_position;
        m_position += bytes;
        if (wide) {
            QString text(qsizetype(length), Qt::Uninitialized);
            std::memcpy(text.data(), start, std::size_t(bytes));
            return text;
        }
        QStringDecoder decoder("Shift_JIS");
        if (!decoder.isValid()) {
            return QString::fromLatin1(start, bytes);
        }
        return decoder.decode(QByteArrayView(start, bytes));
    }

    // A list's count: a word, or 0xFFFF then a dword. Each item takes at
    // least minBytes, so a count the rest cannot hold is damage.
    std::uint32_t Count(qsizetype minBytes) {
        std::uint32_t count = U16();
        if (count == 0xFFFF) {
            count = U32();
        }
        if (qsizetype(count) > Remaining() / minBytes) {
            throw JwwFailure{};
        }
        return count;
    }

private:
    const char* m_data;
    qsizetype m_size;
    qsizetype m_position = 0;
};

class JwwFileParser {
public:
    JwwFileParser(JwwCursor& cursor, Jww::File& file) : m_in(cursor), m_file(file) {}

    void ReadHeader();
    void ReadEntityList(Jww::Entities& entities, int depth);
    void ReadBlockDefinitions();

private:
    bool AtLeast(std::uint32_t version) const { return m_file.version >= version; }
    void ReadSettings();
    Jww::EntityBase ReadBase();
    Jww::Line ReadLine(const Jww::EntityBase& base);
    Jww::Text ReadText(const Jww::EntityBase& base);
    Jww::Point ReadPoint(const Jww::EntityBase& base);
    // The next object of a list: its class, or false for a null object or a
    // second reference to an object already read.
    bool ReadObjectClass(JwwClass& kind);
    void ReadObject(JwwClass kind, Jww::Entities& entities, int depth);
    void ReadBlockDefinition(int depth);

    JwwCursor& m_in;
    Jww::File& m_file;
    // The archive's map: every new class and every new object takes the
    // next index from 1; a class reference names a class's index.
    std::map<std::uint32_t, JwwClass> m_classes;
    std::uint32_t m_nextIndex = 1;
};

void JwwFileParser::ReadHeader() {
    m_file.memo = m_in.String();
    m_file.paperSize = m_in.U32();
    m_file.writeGroup = m_in.U32();
    for (Jww::LayerGroup& group : m_file.groups) {
        group.state = m_in.U32();
        group.writeLayer = m_in.U32();
        group.scale = m_in.F64();
        group.protect = m_in.U32();
        for (Jww::Layer& layer : group.layers) {
            layer.state = m_in.U32();
            layer.protect = m_in.U32();
        }
    }
    ReadSettings();
}

// The drawing's settings between the layer states and the entities. Only
// the layer and group names are kept; the rest is stepped over field by
// field, as the version gives them.
void JwwFileParser::ReadSettings() {
    m_in.SkipU32(14);
    m_in.SkipU32(7);  // dimension settings, a spare, the widest line
    m_in.SkipF64(3);  // print origin and factor
    m_in.SkipU32(2);
    m_in.SkipF64(5);  // scale marks
    for (Jww::LayerGroup& group : m_file.groups) {
        for (Jww::Layer& layer : group.layers) {
            layer.name = m_in.String();
        }
    }
    for (Jww::LayerGroup& group : m_file.groups) {
        group.name = m_in.String();
    }
    m_in.SkipF64(2);  // shadow settings
    m_in.SkipU32(1);
    m_in.SkipF64(1);
    if (AtLeast(300)) {
        m_in.SkipF64(2);  // sky chart
    }
    m_in.SkipU32(1);
    m_in.SkipF64(6);  // view factor and origins
    if (AtLeast(300)) {
        for (int i = 0; i < 8; ++i) {  // zoom marks
            m_in.SkipF64(3);
            m_in.SkipU32(1);
        }
        m_in.SkipF64(3);
        m_in.SkipU32(1);
        m_in.SkipF64(3);
        m_in.SkipU32(1);
    } else {
        m_in.SkipF64(4 * 3);
    }
    m_in.SkipF64(11);               // parallel line distances
    m_in.SkipU32(10 * 2);           // screen pens
    for (int i = 0; i < 10; ++i) {  // print pens
        m_in.SkipU32(2);
        m_in.SkipF64(1);
    }
    m_in.SkipU32(8 * 4 + 5 * 5 + 4 * 4);  // line types
    m_in.SkipU32(11);                     // drawing and print switches
    if (AtLeast(223)) {
        m_in.SkipU32(5);
        m_in.SkipF64(5);
    }
    if (AtLeast(225)) {
        m_in.SkipF64(4);
    }
    if (AtLeast(230)) {
        m_in.SkipU32(2);
    }
    if (AtLeast(420)) {
        m_in.SkipU32(257 * 2);
        for (int i = 0; i < 257; ++i) {
            m_in.String();
            m_in.SkipU32(2);
            m_in.SkipF64(1);
        }
        m_in.SkipU32(33 * 4);
        for (int i = 0; i < 33; ++i) {
            m_in.String();
            m_in.SkipU32(1);
            m_in.SkipF64(10);
        }
    }
    for (int i = 0; i < 10; ++i) {  // text kinds
        m_in.SkipF64(3);
        m_in.SkipU32(1);
    }
    m_in.SkipF64(3);
    m_in.SkipU32(2);
    m_in.SkipF64(2);
    m_in.SkipU32(1);
    m_in.SkipF64(6);
}

Jww::EntityBase JwwFileParser::ReadBase() {
    Jww::EntityBase base;
    base.curveGroup = m_in.U32();
    base.penStyle = m_in.U8();
    base.penColor = m_in.U16();
    if (AtLeast(351)) {
        base.penWidth = m_in.U16();
    }
    base.layer = m_in.U16();
    base.layerGroup = m_in.U16();
    base.flags = m_in.U16();
    if (base.layer >= Jww::kLayerCount || base.layerGroup >= Jww::kGroupCount) {
        throw JwwFailure{};
    }
    return base;
}

Jww::Line JwwFileParser::ReadLine(const Jww::EntityBase& base) {
    Jww::Line line;
    line.base = base;
    line.x1 = m_in.F64();
    line.y1 = m_in.F64();
    line.x2 = m_in.F64();
    line.y2 = m_in.F64();
    return line;
}

Jww::Text JwwFileParser::ReadText(const Jww::EntityBase& base) {
    Jww::Text text;
    text.base = base;
    text.x1 = m_in.F64();
    text.y1 = m_in.F64();
    text.x2 = m_in.F64();
    text.y2 = m_in.F64();
    text.kind = m_in.U32();
    text.sizeX = m_in.F64();
    text.sizeY = m_in.F64();
    text.spacing = m_in.F64();
    text.degrees = m_in.F64();
    text.font = m_in.String();
    text.text = m_in.String();
    return text;
}

Jww::Point JwwFileParser::ReadPoint(const Jww::EntityBase& base) {
    Jww::Point point;
    point.base = base;
    point.x = m_in.F64();
    point.y = m_in.F64();
    point.temporary = m_in.U32() != 0;
    if (base.penStyle == 100) {
        point.code = m_in.U32();
        point.angleRadians = m_in.F64();
        point.scale = m_in.F64();
    }
    return point;
}

bool JwwFileParser::ReadObjectClass(JwwClass& kind) {
    const std::uint16_t tag = m_in.U16();
    if (tag == kJwwNullTag) {
        return false;
    }
    if (tag == kJwwNewClassTag) {
        m_in.U16();  // the class's schema
        const std::uint16_t length = m_in.U16();
        m_in.Need(length);
        QByteArray name(length, Qt::Uninitialized);
        for (std::uint16_t i = 0; i < length; ++i) {
            name[i] = char(m_in.U8());
        }
        static const std::map<QByteArray, JwwClass> known = {
            {"CDataSen", JwwClass::Line},    {"CDataEnko", JwwClass::Arc},
            {"CDataTen", JwwClass::Point},   {"CDataMoji", JwwClass::Text},
            {"CDataSolid", JwwClass::Solid}, {"CDataSunpou", JwwClass::Dimension},
            {"CDataBlock", JwwClass::Block}, {"CDataList", JwwClass::List},
        };
        const auto found = known.find(name);
        // An unknown class cannot be stepped over: its size is its own.
        if (found == known.end()) {
            throw JwwFailure{};
        }
        m_classes[m_nextIndex++] = found->second;
        kind = found->second;
    } else {
        std::uint32_t reference = tag;
        if (tag == kJwwBigObjectTag) {
            reference = m_in.U32();
        }
        const bool isClass = tag == kJwwBigObjectTag ? (reference & kJwwBigClassTag) != 0
                                                     : (tag & kJwwClassTag) != 0;
        if (!isClass) {
            if (reference >= m_nextIndex) {
                throw JwwFailure{};
            }
            return false;
        }
        const std::uint32_t index =
            tag == kJwwBigObjectTag ? reference & ~kJwwBigClassTag : tag & ~kJwwClassTag;
        const auto found = m_classes.find(index);
        if (found == m_classes.end()) {
            throw JwwFailure{};
        }
        kind = found->second;
    }
    ++m_nextIndex;  // the object itself
    return true;
}

void JwwFileParser::ReadObject(JwwClass kind, Jww::Entities& entities, int depth) {
    const auto add = [&entities](Jww::Kind entityKind, std::size_t index) {
        entities.order.push_back({entityKind, std::uint32_t(index)});
    };
    if (kind == JwwClass::List) {
        // Definitions belong to the file's definition list only.
        (void)entities;
        ReadBlockDefinition(depth);
        return;
    }
    const Jww::EntityBase base = ReadBase();
    switch (kind) {
        case JwwClass::Line:
            entities.lines.push_back(ReadLine(base));
            add(Jww::Kind::Line, entities.lines.size() - 1);
            break;
        case JwwClass::Arc: {
            Jww::Arc arc;
            arc.base = base;
            arc.cx = m_in.F64();
            arc.cy = m_in.F64();
            arc.radius = m_in.F64();
            arc.startRadians = m_in.F64();
            arc.sweepRadians = m_in.F64();
            arc.tiltRadians = m_in.F64();
            arc.flatness = m_in.F64();
            arc.fullCircle = m_in.U32() != 0;
            entities.arcs.push_back(arc);
            add(Jww::Kind::Arc, entities.arcs.size() - 1);
            break;
        }
        case JwwClass::Point:
            entities.points.push_back(ReadPoint(base));
            add(Jww::Kind::Point, entities.points.size() - 1);
            break;
        case JwwClass::Text:
            entities.texts.push_back(ReadText(base));
            add(Jww::Kind::Text, entities.texts.size() - 1);
            break;
        case JwwClass::Solid: {
            Jww::Solid solid;
            solid.base = base;
            for (double& value : solid.xy) {
                value = m_in.F64();
            }
            if (base.penColor == 10) {
                solid.rgb = m_in.U32();
            }
            entities.solids.push_back(solid);
            add(Jww::Kind::Solid, entities.solids.size() - 1);
            break;
        }
        case JwwClass::Dimension: {
            Jww::Dimension dimension;
            dimension.base = base;
            dimension.line = ReadLine(ReadBase());
            dimension.text = ReadText(ReadBase());
            if (AtLeast(420)) {
                dimension.sxfMode = m_in.U16();
                dimension.hasProjectionLines = true;
                dimension.projection1 = ReadLine(ReadBase());
                dimension.projection2 = ReadLine(ReadBase());
                for (Jww::Point& point : dimension.points) {
                    point = ReadPoint(ReadBase());
                }
            }
            entities.dimensions.push_back(dimension);
            add(Jww::Kind::Dimension, entities.dimensions.size() - 1);
            break;
        }
        case JwwClass::Block: {
            Jww::BlockInsert block;
            block.base = base;
            block.x = m_in.F64();
            block.y = m_in.F64();
            block.scaleX = m_in.F64();
            block.scaleY = m_in.F64();
            block.rotationRadians = m_in.F64();
            block.definition = m_in.U32();
            entities.blocks.push_back(block);
            add(Jww::Kind::Block, entities.blocks.size() - 1);
            break;
        }
        case JwwClass::List:
            break;
    }
}

void JwwFileParser::ReadEntityList(Jww::Entities& entities, int depth) {
    if (depth > kMaxJwwListDepth) {
        throw JwwFailure{};
    }
    const std::uint32_t count = m_in.Count(kJwwMinEntityBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        JwwClass kind;
        if (ReadObjectClass(kind)) {
            ReadObject(kind, entities, depth);
        }
    }
}

void JwwFileParser::ReadBlockDefinition(int depth) {
    Jww::BlockDefinition definition;
    definition.base = ReadBase();
    definition.number = m_in.I32();
    m_in.I32();  // referred to
    m_in.U32();  // made at
    definition.name = m_in.String();
    ReadEntityList(definition.entities, depth + 1);
    m_file.blockDefinitions.push_back(std::move(definition));
}

void JwwFileParser::ReadBlockDefinitions() {
    const std::uint32_t count = m_in.U32();
    if (qsizetype(count) > m_in.Remaining() / kJwwMinEntityBytes) {
        throw JwwFailure{};
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        JwwClass kind;
        if (!ReadObjectClass(kind)) {
            continue;
        }
        if (kind != JwwClass::List) {
            throw JwwFailure{};
        }
        ReadBlockDefinition(1);
    }
}

}  // namespace

namespace {

JwwReader::Result ReadJwwOrFigure(const QByteArray& bytes, Jww::File& file, bool figure) {
    const char* signature = figure ? "JwsData." : "JwwData.";
    constexpr qsizetype kSignatureLength = 8;
    if (bytes.size() < kSignatureLength + 4 ||
        std::memcmp(bytes.constData(), signature, kSignatureLength) != 0) {
        return JwwReader::Result::NotJww;
    }
    file = Jww::File();
    JwwCursor cursor(bytes);
    try {
        cursor.Skip(kSignatureLength);
        file.version = cursor.U32();
        JwwFileParser parser(cursor, file);
        if (!figure) {
            parser.ReadHeader();
        }
        parser.ReadEntityList(file.entities, 0);
        // Older files end with their entities; what follows the definitions
        // (embedded images) is not read.
        if (!cursor.AtEnd()) {
            parser.ReadBlockDefinitions();
        }
    } catch (const JwwFailure&) {
        file = Jww::File();
        return JwwReader::Result::Damaged;
    }
    return JwwReader::Result::Done;
}

}  // namespace

JwwReader::Result JwwReader::Read(const QByteArray& bytes, Jww::File& file) {
    return ReadJwwOrFigure(bytes, file, false);
}

JwwReader::Result JwwReader::ReadFigure(const QByteArray& bytes, Jww::File& file) {
    return ReadJwwOrFigure(bytes, file, true);
}
