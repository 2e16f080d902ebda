#pragma once

// A JWW writer for tests, written from Jw_cad's published file layout and
// kept apart from the converter: files the reader must take as Jw_cad
// writes them, and the ground for damaged ones.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace jwwtest {

class Bytes {
public:
    template <typename T>
    Bytes& Put(T value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        data.append(raw, sizeof(T));
        return *this;
    }
    Bytes& U8(std::uint8_t v) { return Put(v); }
    Bytes& U16(std::uint16_t v) { return Put(v); }
    Bytes& U32(std::uint32_t v) { return Put(v); }
    Bytes& F64(double v) { return Put(v); }
    Bytes& Zeros(int dwords) {
        data.append(QByteArray(dwords * 4, '\0'));
        return *this;
    }
    Bytes& Doubles(int count, double value = 0.0) {
        for (int i = 0; i < count; ++i) {
            F64(value);
        }
        return *this;
    }
    // An MFC string in Shift-JIS.
    Bytes& Str(const QString& text) {
        QStringEncoder encoder("Shift_JIS");
        const QByteArray bytes = encoder.encode(text);
        if (bytes.size() < 0xFF) {
            U8(std::uint8_t(bytes.size()));
        } else {
            U8(0xFF).U16(std::uint16_t(bytes.size()));
        }
        data.append(bytes);
        return *this;
    }
    QByteArray data;
};

struct Group {
    double scale = 1.0;
    std::uint32_t state = 2;
    QString name;
    std::array<QString, 16> layerNames;
    std::array<std::uint32_t, 16> layerStates{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    std::array<std::uint32_t, 16> layerProtects{};
    std::uint32_t protect = 0;
};

struct Header {
    std::uint32_t version = 600;
    std::uint32_t paper = 3;  // A3
    std::uint32_t writeGroup = 0;
    std::array<Group, 16> groups;
};

// The common fields every entity starts with.
struct Pen {
    std::uint16_t group = 0;
    std::uint16_t layer = 0;
    std::uint16_t color = 2;
    std::uint8_t style = 1;
    // Hundredths of a millimetre; 0 leaves it to the pen colour.
    std::uint16_t width = 0;
    std::uint16_t flags = 0;  // the attribute word (0x20: vertical text)
};

inline void PutPen(Bytes& out, const Pen& pen, std::uint32_t version) {
    out.U32(0).U8(pen.style).U16(pen.color);
    if (version >= 351) {
        out.U16(pen.width);
    }
    out.U16(pen.layer).U16(pen.group).U16(pen.flags);
}

class File {
public:
    explicit File(Header header = Header()) : m_header(std::move(header)) {}

    File& Line(const Pen& pen, double x1, double y1, double x2, double y2) {
        jwwtest::Bytes body;
        PutPen(body, pen, m_header.version);
        body.F64(x1).F64(y1).F64(x2).F64(y2);
        return Add("CDataSen", body);
    }
    File& Arc(const Pen& pen, double cx, double cy, double r, double start, double sweep, bool full,
              double flatness = 1.0, double tilt = 0.0) {
        jwwtest::Bytes body;
        PutPen(body, pen, m_header.version);
        body.F64(cx).F64(cy).F64(r).F64(start).F64(sweep).F64(tilt).F64(flatness).U32(full);
        return Add("CDataEnko", body);
    }
    File& Point(const Pen& pen, double x, double y, bool temporary = false) {
        jwwtest::Bytes body;
        PutPen(body, pen, m_header.version);
        body.F64(x).F64(y).U32(temporary ? 1 : 0);
        if (pen.style == 100) {
            body.U32(1).F64(0).F64(1);
        }
        return Add("CDataTen", body);
    }
    File& Text(const Pen& pen, double x, double y, double height, double degrees,
               const QString& text) {
        jwwtest::Bytes body;
        PutText(body, pen, x, y, height, degrees, text);
        return Add("CDataMoji", body);
    }
    // A dimension line from (x1, y1) to (x2, y2) showing text; from version
    // 4.20 on with projection lines from the line to offset1 and offset2 off
    // it (to the left of the line's direction), listed end first when
    // swapped.
    File& Dimension(const Pen& pen, double x1, double y1, double x2, double y2, const QString& text,
                    double offset1 = 0.0, double offset2 = 0.0, bool swapped = false) {
        const std::uint32_t v = m_header.version;
        jwwtest::Bytes body;
        PutPen(body, pen, v);
        PutPen(body, pen, v);
        body.F64(x1).F64(y1).F64(x2).F64(y2);
        PutText(body, pen, (x1 + x2) / 2, (y1 + y2) / 2, 2.5, 0, text);
        if (v >= 420) {
            const double length = std::max(std::hypot(x2 - x1, y2 - y1), 1e-300);
            const double nx = -(y2 - y1) / length;
            const double ny = (x2 - x1) / length;
            body.U16(0);
            const auto projection = [&](double x, double y, double offset) {
                PutPen(body, pen, v);
                body.F64(x).F64(y).F64(x + nx * offset).F64(y + ny * offset);
            };
            projection(swapped ? x2 : x1, swapped ? y2 : y1, swapped ? offset2 : offset1);
            projection(swapped ? x1 : x2, swapped ? y1 : y2, swapped ? offset1 : offset2);
            for (int i = 0; i < 4; ++i) {
                PutPen(body, pen, v);
                body.F64(x1).F64(y1).U32(0);
            }
        }
        return Add("CDataSunpou", body);
    }
    // Corners 1 to 4 in drawing order; the file keeps them as 1, 4, 2, 3.
    File& Solid(const Pen& pen, const std::array<double, 8>& corners, std::uint32_t rgb) {
        jwwtest::Bytes body;
        PutPen(body, pen, m_header.version);
        for (const int corner : {0, 3, 1, 2}) {
            body.F64(corners[std::size_t(corner) * 2]).F64(corners[std::size_t(corner) * 2 + 1]);
        }
        if (pen.color == 10) {
            body.U32(rgb);
        }
        return Add("CDataSolid", body);
    }
    // A round solid (pen style 101 and up): centre, radius, flatness, tilt,
    // start, sweep and the part filled, as the file keeps them.
    File& RoundSolid(const Pen& pen, const std::array<double, 8>& values, std::uint32_t rgb) {
        jwwtest::Bytes body;
        PutPen(body, pen, m_header.version);
        for (const double value : values) {
            body.F64(value);
        }
        if (pen.color == 10) {
            body.U32(rgb);
        }
        return Add("CDataSolid", body);
    }
    File& Solid(const Pen& pen) {
        jwwtest::Bytes body;
        PutPen(body, pen, m_header.version);
        body.Doubles(8, 1.0);
        if (pen.color == 10) {
            body.U32(0x00FF00);
        }
        return Add("CDataSolid", body);
    }

    File& Block(const Pen& pen, double x, double y, double sx, double sy, double radians,
                std::uint32_t number) {
        jwwtest::Bytes body;
        PutPen(body, pen, m_header.version);
        body.F64(x).F64(y).F64(sx).F64(sy).F64(radians).U32(number);
        return Add("CDataBlock", body);
    }
    // A block definition holding what other's entity list holds.
    File& Definition(std::int32_t number, const QString& name, const File& other) {
        m_definitions.push_back({number, name, other.m_items});
        return *this;
    }

    QByteArray Data() const { return Serialize(false); }
    // The same entities and definitions as a JWS figure file: its own
    // signature and the version, no drawing header.
    QByteArray FigureData() const { return Serialize(true); }

private:
    QByteArray Serialize(bool figure) const {
        jwwtest::Bytes out;
        out.data.append(figure ? "JwsData." : "JwwData.");
        out.U32(m_header.version);
        if (!figure) {
            PutHeader(out);
        }
        // Lists: a word count, then each object with its class tag: a new
        // class the first time in the file, then a reference to its index.
        // Every class and every object takes the next index.
        std::map<QByteArray, std::uint16_t> classIndex;
        std::uint16_t next = 1;
        const auto tag = [&](const QByteArray& className) {
            const auto found = classIndex.find(className);
            if (found == classIndex.end()) {
                out.U16(0xFFFF)
                    .U16(std::uint16_t(m_header.version))
                    .U16(std::uint16_t(className.size()));
                out.data.append(className);
                classIndex[className] = next++;
            } else {
                out.U16(std::uint16_t(0x8000 | found->second));
            }
            ++next;
        };
        const auto list = [&](const std::vector<Item>& items) {
            out.U16(std::uint16_t(items.size()));
            for (const Item& item : items) {
                tag(item.className);
                out.data.append(item.body);
            }
        };
        list(m_items);
        out.U32(std::uint32_t(m_definitions.size()));
        for (const Def& def : m_definitions) {
            tag("CDataList");
            PutPen(out, Pen(), m_header.version);
            out.Put(def.number).Put(std::int32_t(1)).U32(0).Str(def.name);
            list(def.items);
        }
        return out.data;
    }

    struct Item {
        QByteArray className;
        QByteArray body;
    };
    void PutText(jwwtest::Bytes& body, const Pen& pen, double x, double y, double height,
                 double degrees, const QString& text) const {
        PutPen(body, pen, m_header.version);
        body.F64(x).F64(y).F64(x + height * text.size()).F64(y).U32(1);
        body.F64(height)
            .F64(height)
            .F64(0)
            .F64(degrees)
            .Str(QStringLiteral("ＭＳ ゴシック"))
            .Str(text);
    }
    File& Add(const char* className, const jwwtest::Bytes& body) {
        m_items.push_back({QByteArray(className), body.data});
        return *this;
    }

    void PutHeader(jwwtest::Bytes& out) const {
        const std::uint32_t v = m_header.version;
        out.Str(QStringLiteral("テスト")).U32(m_header.paper).U32(m_header.writeGroup);
        for (const Group& g : m_header.groups) {
            out.U32(g.state).U32(0).F64(g.scale).U32(g.protect);
            for (int l = 0; l < 16; ++l) {
                out.U32(g.layerStates[std::size_t(l)]).U32(g.layerProtects[std::size_t(l)]);
            }
        }
        out.Zeros(14 + 7).Doubles(3).Zeros(2).Doubles(5);
        for (const Group& g : m_header.groups) {
            for (const QString& name : g.layerNames) {
                out.Str(name);
            }
        }
        for (const Group& g : m_header.groups) {
            out.Str(g.name);
        }
        out.Doubles(2).Zeros(1).Doubles(1);
        if (v >= 300) {
            out.Doubles(2);
        }
        out.Zeros(1).Doubles(6);
        if (v >= 300) {
            for (int i = 0; i < 8; ++i) {
                out.Doubles(3).Zeros(1);
            }
            out.Doubles(3).Zeros(1).Doubles(3).Zeros(1);
        } else {
            out.Doubles(12);
        }
        out.Doubles(11).Zeros(20);
        for (int i = 0; i < 10; ++i) {
            out.Zeros(2).Doubles(1);
        }
        out.Zeros(32 + 25 + 16 + 11);
        if (v >= 223) {
            out.Zeros(5).Doubles(5);
        }
        if (v >= 225) {
            out.Doubles(4);
        }
        if (v >= 230) {
            out.Zeros(2);
        }
        if (v >= 420) {
            out.Zeros(514);
            for (int i = 0; i < 257; ++i) {
                out.Str(QString()).Zeros(2).Doubles(1);
            }
            out.Zeros(132);
            for (int i = 0; i < 33; ++i) {
                out.Str(QString()).Zeros(1).Doubles(10);
            }
        }
        for (int i = 0; i < 10; ++i) {
            out.Doubles(3).Zeros(1);
        }
        out.Doubles(3).Zeros(2).Doubles(2).Zeros(1).Doubles(6);
    }

    struct Def {
        std::int32_t number;
        QString name;
        std::vector<Item> items;
    };

    Header m_header;
    std::vector<Item> m_items;
    std::vector<Def> m_definitions;
};

// What a scan of a JWW file finds, read by the published layout alone.
struct Scanned {
    bool ok = false;
    std::uint32_t version = 0;
    std::uint32_t paper = 0;
    std::array<double, 16> scales{};
    std::array<QString, 16> groupNames;
    std::array<QString, 256> layerNames;
    std::array<std::uint32_t, 256> layerStates{};
    // Per entity: class name, group, layer, pen colour and its first four
    // numbers (for a text, its string is in texts); every number it holds,
    // nested records' too, in file order.
    struct Entity {
        QByteArray className;
        int group = 0;
        int layer = 0;
        int color = 0;
        int style = 0;
        int width = 0;
        int flags = 0;
        std::array<double, 4> numbers{};
        std::vector<double> all;
        // A point's temporary flag, a solid's colour, a block's definition,
        // the settings word of a dimension's text.
        std::uint32_t word = 0;
        QString text;  // a text's or a dimension's value
    };
    std::vector<Entity> entities;
    QStringList texts;
    struct Definition {
        std::int32_t number = 0;
        QString name;
        std::vector<Entity> entities;
    };
    std::vector<Definition> definitions;
};

class Scanner {
public:
    explicit Scanner(const QByteArray& bytes) : m_bytes(bytes) {}

    Scanned Scan() {
        Scanned result;
        if (!m_bytes.startsWith("JwwData.")) {
            return result;
        }
        m_at = 8;
        result.version = U32();
        const std::uint32_t v = result.version;
        m_version = v;
        Str();
        result.paper = U32();
        U32();
        for (int g = 0; g < 16; ++g) {
            U32();
            U32();
            result.scales[std::size_t(g)] = F64();
            U32();
            for (int l = 0; l < 16; ++l) {
                result.layerStates[std::size_t(g * 16 + l)] = U32();
                U32();
            }
        }
        Skip(21 * 4 + 3 * 8 + 2 * 4 + 5 * 8);
        for (QString& name : result.layerNames) {
            name = Str();
        }
        for (QString& name : result.groupNames) {
            name = Str();
        }
        Skip(2 * 8 + 4 + 8 + (v >= 300 ? 16 : 0) + 4 + 6 * 8);
        Skip(v >= 300 ? 8 * 28 + 2 * 28 : 12 * 8);
        Skip(11 * 8 + 20 * 4 + 10 * 16 + (32 + 25 + 16 + 11) * 4);
        Skip((v >= 223 ? 60 : 0) + (v >= 225 ? 32 : 0) + (v >= 230 ? 8 : 0));
        if (v >= 420) {
            Skip(514 * 4);
            for (int i = 0; i < 257; ++i) {
                Str();
                Skip(16);
            }
            Skip(132 * 4);
            for (int i = 0; i < 33; ++i) {
                Str();
                Skip(84);
            }
        }
        Skip(10 * 28 + 3 * 8 + 8 + 2 * 8 + 4 + 6 * 8);
        if (!ScanList(result.entities, U16())) {
            return result;
        }
        for (const Scanned::Entity& entity : result.entities) {
            if (entity.className == "CDataMoji") {
                result.texts << entity.text;
            }
        }
        // Block definitions: a dword count, each a list object with its
        // own base, number, flag, time, name and entity list.
        const std::uint32_t definitions = U32();
        for (std::uint32_t i = 0; i < definitions && !m_failed; ++i) {
            if (Tag() != "CDataList") {
                return result;
            }
            Scanned::Definition definition;
            Scanned::Entity base;
            Base(base);
            definition.number = std::int32_t(U32());
            U32();
            U32();
            definition.name = Str();
            if (!ScanList(definition.entities, U16())) {
                return result;
            }
            result.definitions.push_back(definition);
        }
        result.ok = !m_failed && m_at == m_bytes.size();
        return result;
    }

private:
    // The class of the next object: named the first time, then referred to
    // by its index; every class and object takes the next index.
    QByteArray Tag() {
        const int tag = U16();
        QByteArray name;
        if (tag == 0xFFFF) {
            U16();
            const int length = U16();
            name = m_bytes.mid(m_at, length);
            Skip(length);
            m_classes[m_next++] = name;
        } else if (tag == 0x7FFF) {
            name = m_classes[int(U32() & 0x7FFFFFFF)];
        } else {
            name = m_classes[tag & 0x7FFF];
        }
        ++m_next;
        return name;
    }
    void Base(Scanned::Entity& entity) {
        Skip(4);
        entity.style = U8();
        entity.color = U16();
        if (m_version >= 351) {
            entity.width = U16();
        }
        entity.layer = U16();
        entity.group = U16();
        entity.flags = U16();
    }
    void Doubles(Scanned::Entity& entity, int count) {
        for (int d = 0; d < count; ++d) {
            const double value = F64();
            if (entity.all.size() < 4) {
                entity.numbers[entity.all.size()] = value;
            }
            entity.all.push_back(value);
        }
    }
    void Line(Scanned::Entity& entity) {
        Scanned::Entity base;
        Base(base);
        Doubles(entity, 4);
    }
    void Text(Scanned::Entity& entity) {
        Doubles(entity, 4);
        U32();
        Doubles(entity, 4);
        Str();
        entity.text = Str();
    }
    void Point(Scanned::Entity& entity) {
        Doubles(entity, 2);
        entity.word = U32();
        if (entity.style == 100) {
            U32();
            Doubles(entity, 2);
        }
    }
    bool ScanList(std::vector<Scanned::Entity>& entities, int count) {
        for (int i = 0; i < count && !m_failed; ++i) {
            Scanned::Entity entity;
            entity.className = Tag();
            Base(entity);
            const QByteArray& kind = entity.className;
            if (kind == "CDataSen") {
                Doubles(entity, 4);
            } else if (kind == "CDataEnko") {
                Doubles(entity, 7);
                entity.word = U32();
            } else if (kind == "CDataTen") {
                Point(entity);
            } else if (kind == "CDataMoji") {
                Text(entity);
            } else if (kind == "CDataSolid") {
                Doubles(entity, 8);
                if (entity.color == 10) {
                    entity.word = U32();
                }
            } else if (kind == "CDataBlock") {
                Doubles(entity, 5);
                entity.word = U32();
            } else if (kind == "CDataSunpou") {
                // The line and the text, each with a base of its own; from
                // 4.20 the SXF word, two projection lines and four points.
                Line(entity);
                Scanned::Entity text;
                Base(text);
                entity.word = std::uint32_t(text.width);
                Text(entity);
                if (m_version >= 420) {
                    U16();
                    Line(entity);
                    Line(entity);
                    for (int p = 0; p < 4; ++p) {
                        Scanned::Entity point;
                        Base(point);
                        Point(point);
                        entity.all.insert(entity.all.end(), point.all.begin(), point.all.end());
                    }
                }
            } else {
                return false;  // a kind this scan does not know
            }
            entities.push_back(entity);
        }
        return !m_failed;
    }

private:
    void Skip(qsizetype count) {
        if (m_at + count > m_bytes.size()) {
            m_failed = true;
            m_at = m_bytes.size();
            return;
        }
        m_at += count;
    }
    template <typename T>
    T Get() {
        T value{};
        if (m_at + qsizetype(sizeof(T)) > m_bytes.size()) {
            m_failed = true;
            return value;
        }
        std::memcpy(&value, m_bytes.constData() + m_at, sizeof(T));
        m_at += sizeof(T);
        return value;
    }
    std::uint8_t U8() { return Get<std::uint8_t>(); }
    std::uint16_t U16() { return Get<std::uint16_t>(); }
    std::uint32_t U32() { return Get<std::uint32_t>(); }
    double F64() { return Get<double>(); }
    QString Str() {
        qsizetype length = U8();
        if (length == 0xFF) {
            length = U16();
        }
        const QByteArray bytes = m_bytes.mid(m_at, length);
        Skip(length);
        QStringDecoder decoder("Shift_JIS");
        return decoder.decode(bytes);
    }

    const QByteArray& m_bytes;
    qsizetype m_at = 0;
    bool m_failed = false;
    std::uint32_t m_version = 0;
    std::map<int, QByteArray> m_classes;
    int m_next = 1;
};

}  // namespace jwwtest
