#include "core/converters/jw/JwwWriter.h"

#include <QStringEncoder>

#include <cstring>
#include <initializer_list>
#include <map>

namespace {

class JwwOutput {
public:
    template <typename Value>
    void Raw(Value value) {
        char bytes[sizeof(Value)];
        std::memcpy(bytes, &value, sizeof(Value));
        m_data.append(bytes, sizeof(Value));
    }
    void U8(std::uint8_t value) { Raw(value); }
    void U16(std::uint16_t value) { Raw(value); }
    void U32(std::uint32_t value) { Raw(value); }
    void I32(std::int32_t value) { Raw(value); }
    void F64(double value) { Raw(value); }
    void U32s(int count, std::uint32_t value = 0) {
        for (int i = 0; i < count; ++i) {
            U32(value);
        }
    }
    void F64s(std::initializer_list<double> values) {
        for (const double value : values) {
            F64(value);
        }
    }
    void F64s(int count, double value = 0.0) {
        for (int i = 0; i < count; ++i) {
            F64(value);
        }
    }
    void String(const QString& text) {
        QStringEncoder encoder("Shift_JIS", QStringConverter::Flag::Default);
        QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
        if (bytes.size() < 0xFF) {
            U8(std::uint8_t(bytes.size()));
        } else if (bytes.size() < 0xFFFE) {
            U8(0xFF);
            U16(std::uint16_t(bytes.size()));
        } else {
            U8(0xFF);
            U16(0xFFFF);
            U32(std::uint32_t(bytes.size()));
        }
        m_data.append(bytes);
    }
    void Bytes(const QByteArray& bytes) { m_data.append(bytes); }
    const QByteArray& Data() const { return m_data; }

private:
    QByteArray m_data;
};

class JwwFileWriter {
public:
    explicit JwwFileWriter(const Jww::File& file) : m_file(file) {}

    QByteArray Write() {
        m_out.Bytes("JwwData.");
        m_out.U32(JwwWriter::kVersion);
        WriteHeader();
        WriteEntities(m_file.entities);
        m_out.U32(std::uint32_t(m_file.blockDefinitions.size()));
        for (const Jww::BlockDefinition& definition : m_file.blockDefinitions) {
            WriteClassTag("CDataList");
            WriteBase(definition.base);
            m_out.I32(definition.number);
            m_out.I32(1);  // referred to
            m_out.U32(0);  // made at
            m_out.String(definition.name);
            WriteEntities(definition.entities);
        }
        return m_out.Data();
    }

private:
    void WriteHeader();
    void WriteBase(const Jww::EntityBase& base);
    void WriteLine(const Jww::Line& line);
    void WriteText(const Jww::Text& text);
    void WritePoint(const Jww::Point& point);
    void WriteDimension(const Jww::Dimension& dimension);
    void WriteClassTag(const char* name);
    void WriteEntities(const Jww::Entities& entities);

    const Jww::File& m_file;
    JwwOutput m_out;
    std::map<QByteArray, std::uint32_t> m_classIndex;
    std::uint32_t m_nextIndex = 1;
};

void JwwFileWriter::WriteHeader() {
    m_out.String(m_file.memo);
    m_out.U32(m_file.paperSize);
    m_out.U32(m_file.writeGroup);
    for (const Jww::LayerGroup& group : m_file.groups) {
        m_out.U32(group.state);
        m_out.U32(group.writeLayer);
        m_out.F64(group.scale);
        m_out.U32(group.protect);
        for (const Jww::Layer& layer : group.layers) {
            m_out.U32(layer.state);
            m_out.U32(layer.protect);
        }
    }
    m_out.U32s(14);
    m_out.U32s(7);
    m_out.F64s(2);
    m_out.F64(1.0);  // print factor
    m_out.U32s(2);
    m_out.F64s(5);
    for (const Jww::LayerGroup& group : m_file.groups) {
        for (const Jww::Layer& layer : group.layers) {
            m_out.String(layer.name);
        }
    }
    for (const Jww::LayerGroup& group : m_file.groups) {
        m_out.String(group.name);
    }
    m_out.F64s(2);
    m_out.U32(0);
    m_out.F64s(3);
    m_out.U32(0);
    m_out.F64(1.0);  // view factor
    m_out.F64s(2);
    m_out.F64(1.0);
    m_out.F64s(2);
    for (int i = 0; i < 8; ++i) {
        m_out.F64(1.0);
        m_out.F64s(2);
        m_out.U32(0);
    }
    m_out.F64s(3);
    m_out.U32(0);
    m_out.F64s(3);
    m_out.U32(0);
    m_out.F64s(11);
    for (int i = 0; i < 10; ++i) {  // screen pens: colour and width
        m_out.U32(0);
        m_out.U32(1);
    }
    for (int i = 0; i < 10; ++i) {  // print pens
        m_out.U32(0);
        m_out.U32(1);
        m_out.F64(0.5);
    }
    m_out.U32s(8 * 4 + 5 * 5 + 4 * 4);
    m_out.U32s(11);
    m_out.U32s(5);
    m_out.F64s(5);
    m_out.F64s(4);
    m_out.U32s(2);
    m_out.U32s(257 * 2);
    for (int i = 0; i < 257; ++i) {
        m_out.String(QString());
        m_out.U32s(2);
        m_out.F64(0.5);
    }
    m_out.U32s(33 * 4);
    for (int i = 0; i < 33; ++i) {
        m_out.String(QString());
        m_out.U32(0);
        m_out.F64s(10);
    }
    for (int i = 0; i < 10; ++i) {  // text kinds: width, height, spacing, colour
        m_out.F64(2.0 + i);
        m_out.F64(2.0 + i);
        m_out.F64(0.0);
        m_out.U32(1);
    }
    m_out.F64(3.0);
    m_out.F64(3.0);
    m_out.F64(0.0);
    m_out.U32(1);
    m_out.U32(1);
    m_out.F64s(2);
    m_out.U32(0);
    m_out.F64s(6);
}

void JwwFileWriter::WriteBase(const Jww::EntityBase& base) {
    m_out.U32(base.curveGroup);
    m_out.U8(base.penStyle);
    m_out.U16(base.penColor);
    m_out.U16(base.penWidth);
    m_out.U16(base.layer);
    m_out.U16(base.layerGroup);
    m_out.U16(base.flags);
}

void JwwFileWriter::WriteLine(const Jww::Line& line) {
    WriteBase(line.base);
    m_out.F64s({line.x1, line.y1, line.x2, line.y2});
}

void JwwFileWriter::WriteText(const Jww::Text& text) {
    WriteBase(text.base);
    m_out.F64s({text.x1, text.y1, text.x2, text.y2});
    m_out.U32(text.kind);
    m_out.F64s({text.sizeX, text.sizeY, text.spacing, text.degrees});
    m_out.String(text.font);
    m_out.String(text.text);
}

void JwwFileWriter::WritePoint(const Jww::Point& point) {
    WriteBase(point.base);
    m_out.F64s({point.x, point.y});
    m_out.U32(point.temporary ? 1 : 0);
    if (point.base.penStyle == 100) {
        m_out.U32(point.code);
        m_out.F64s({point.angleRadians, point.scale});
    }
}

// The members follow the dimension's own fields without class tags of
// their own.
void JwwFileWriter::WriteDimension(const Jww::Dimension& dimension) {
    WriteBase(dimension.base);
    WriteLine(dimension.line);
    WriteText(dimension.text);
    m_out.U16(dimension.sxfMode);
    WriteLine(dimension.projection1);
    WriteLine(dimension.projection2);
    for (const Jww::Point& point : dimension.points) {
        WritePoint(point);
    }
}

// A class's first object names it; later ones refer to its index. Every
// class and every object takes the next index of the archive's map.
void JwwFileWriter::WriteClassTag(const char* name) {
    const QByteArray key(name);
    const auto found = m_classIndex.find(key);
    if (found != m_classIndex.end() && found->second < 0x7FFFu) {
        m_out.U16(std::uint16_t(0x8000u | found->second));
    } else if (found != m_classIndex.end()) {
        // A class first met past the word's range: the long reference.
        m_out.U16(0x7FFF);
        m_out.U32(0x80000000u | found->second);
    } else {
        m_out.U16(0xFFFF);
        m_out.U16(std::uint16_t(JwwWriter::kVersion));
        m_out.U16(std::uint16_t(key.size()));
        m_out.Bytes(key);
        m_classIndex[key] = m_nextIndex++;
    }
    ++m_nextIndex;
}

void JwwFileWriter::WriteEntities(const Jww::Entities& entities) {
    const std::size_t count = entities.order.size();
    if (count < 0xFFFF) {
        m_out.U16(std::uint16_t(count));
    } else {
        m_out.U16(0xFFFF);
        m_out.U32(std::uint32_t(count));
    }
    for (const Jww::EntityRef& ref : entities.order) {
        switch (ref.kind) {
            case Jww::Kind::Line:
                WriteClassTag("CDataSen");
                WriteLine(entities.lines[ref.index]);
                break;
            case Jww::Kind::Arc: {
                const Jww::Arc& arc = entities.arcs[ref.index];
                WriteClassTag("CDataEnko");
                WriteBase(arc.base);
                m_out.F64s({arc.cx, arc.cy, arc.radius, arc.startRadians, arc.sweepRadians,
                            arc.tiltRadians, arc.flatness});
                m_out.U32(arc.fullCircle ? 1 : 0);
                break;
            }
            case Jww::Kind::Point:
                WriteClassTag("CDataTen");
                WritePoint(entities.points[ref.index]);
                break;
            case Jww::Kind::Text:
                WriteClassTag("CDataMoji");
                WriteText(entities.texts[ref.index]);
                break;
            case Jww::Kind::Solid: {
                const Jww::Solid& solid = entities.solids[ref.index];
                WriteClassTag("CDataSolid");
                WriteBase(solid.base);
                for (const double value : solid.xy) {
                    m_out.F64(value);
                }
                if (solid.base.penColor == 10) {
                    m_out.U32(solid.rgb);
                }
                break;
            }
            case Jww::Kind::Dimension:
                WriteClassTag("CDataSunpou");
                WriteDimension(entities.dimensions[ref.index]);
                break;
            case Jww::Kind::Block: {
                const Jww::BlockInsert& block = entities.blocks[ref.index];
                WriteClassTag("CDataBlock");
                WriteBase(block.base);
                m_out.F64s({block.x, block.y, block.scaleX, block.scaleY, block.rotationRadians});
                m_out.U32(block.definition);
                break;
            }
        }
    }
}

}  // namespace

QByteArray JwwWriter::Write(const Jww::File& file) {
    return JwwFileWriter(file).Write();
}
