#pragma once

// A writer of Jw_cad for MS-DOS drawings (JWC) for tests, written from the
// layout other readers describe and kept apart from the converter: the
// files the reader must take, and the ground for damaged ones.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace jwctest {

// A packed layer: the group in the high nibble.
constexpr std::uint8_t Layer(int group, int layer) {
    return std::uint8_t(group * 16 + layer);
}

struct Style {
    std::uint16_t pen = 1;
    std::uint16_t width = 20;  // tenths of a millimetre
    std::uint16_t height = 20;
    std::uint16_t spacing = 0;
};

class File {
public:
    File() {
        scales.fill(1.0);
        edit.fill(1);
        visible.fill(1);
        writeLayers.fill(0);
        for (int s = 1; s <= 10; ++s) {
            styles[s] = Style{1, std::uint16_t(10 * s), std::uint16_t(10 * s), 0};
        }
    }

    // Sheet units: 518 across the sheet, from its lower left corner.
    File& Line(double x1, double y1, double x2, double y2, std::uint8_t style, std::uint8_t pen,
               std::uint8_t layer) {
        QByteArray r;
        F32(r, x1).F32(r, y1).F32(r, x2).F32(r, y2);
        r.append(char(style)).append(char(pen)).append(char(layer)).append(QByteArray(3, '\0'));
        lines.append(r);
        ++counts[0];
        return *this;
    }
    // Angles in degrees, counter-clockwise in the tilted frame; flatness in
    // 1/10000; equal start and end make a whole circle.
    File& Arc(double cx, double cy, double r, std::uint16_t flatness, double startDegrees,
              double endDegrees, double tiltDegrees, std::uint8_t style, std::uint8_t pen,
              std::uint8_t layer) {
        QByteArray b;
        F32(b, cx).F32(b, cy).F32(b, r);
        U16(b, flatness);
        U32(b, std::uint32_t(std::int32_t(startDegrees * 65536.0)));
        U32(b, std::uint32_t(std::int32_t(endDegrees * 65536.0)));
        U32(b, std::uint32_t(std::int32_t(tiltDegrees * 65536.0)));
        b.append(char(style)).append(char(pen)).append(char(layer)).append(QByteArray(3, '\0'));
        arcs.append(b);
        ++counts[1];
        return *this;
    }
    File& Text(double x1, double y1, double x2, double y2, std::uint8_t style, std::uint8_t layer,
               const QString& text) {
        QByteArray r;
        F32(r, x1).F32(r, y1).F32(r, x2).F32(r, y2);
        // The string's DOS address: segment 0x4000, offset into the pool.
        U32(r, 0x40000000u + std::uint32_t(pool.size()));
        r.append(char(style)).append(char(layer)).append(QByteArray(2, '\0'));
        texts.append(r);
        pool.append(QStringEncoder("Shift_JIS").encode(text)).append('\0');
        ++counts[2];
        return *this;
    }
    File& Point(double x, double y, std::uint8_t layer, std::uint8_t pen) {
        QByteArray r;
        F32(r, x).F32(r, y);
        r.append(char(layer)).append(char(pen)).append(QByteArray(2, '\0'));
        points.append(r);
        ++counts[3];
        return *this;
    }
    File& Temporary(double x, double y, std::uint8_t layer) {
        temporary.push_back({x, y, layer});
        counts[4] = int(temporary.size());
        return *this;
    }

    QByteArray Data() const {
        QByteArray out(floatScales ? 2421 : 2389, '\0');
        const auto line = [&out](int at, const QByteArray& text) {
            QByteArray block(199, ' ');
            block.replace(0, text.size(), text);
            block[text.size()] = '\0';
            out.replace(at, 199, block);
            out[at + 199] = '\n';
        };
        line(0, QByteArray(floatScales ? "jw_cad(c)data.......a.f.m..............."
                                       : "jw_cad(c)data.......a...m...............") +
                    " TEST");
        QByteArray fields;
        for (int i = 0; i < 32; ++i) {
            QByteArray field = "0";
            if (i < 5) {
                field = QByteArray::number(counts[i]);
            } else if (i == 10) {
                field = QByteArray::number(writeLayer);
            } else if (i == 11) {
                field = QByteArray::number(sheet);
            } else if (i == 30) {
                field = "518";
            }
            fields.append(i == 0 ? field : "," + field);
        }
        line(200, fields);
        line(400, "0");
        line(600, QByteArray("4000:0000,4000:") +
                      QByteArray::number(qlonglong(pool.size()), 16).rightJustified(4, '0'));
        for (std::size_t i = 0; i < temporary.size(); ++i) {
            const int n = int(i) + 1;
            PutF32(out, 800 + 4 * n, temporary[i].x);
            PutF32(out, 1204 + 4 * n, temporary[i].y);
            out[1608 + n] = char(temporary[i].layer);
        }
        for (int s = 0; s <= 10; ++s) {
            PutU16(out, 1709 + 2 * s, styles[s].pen);
            PutU16(out, 1731 + 2 * s, styles[s].width);
            PutU16(out, 1753 + 2 * s, styles[s].height);
            PutU16(out, 1775 + 2 * s, styles[s].spacing);
        }
        int at = 1797;
        for (const double scale : scales) {
            if (floatScales) {
                PutF32(out, at, scale);
                at += 4;
            } else {
                PutU16(out, at, std::uint16_t(scale));
                at += 2;
            }
        }
        for (const std::uint8_t flag : edit) {
            out[at++] = char(flag);
        }
        for (const std::uint8_t flag : visible) {
            out[at++] = char(flag);
        }
        for (const std::uint8_t layer : writeLayers) {
            out[at++] = char(layer);
        }
        out.append(lines).append(arcs).append(texts).append(pool).append(points);
        QByteArray names(2304, '\0');
        for (int g = 0; g < 16; ++g) {
            for (int l = 0; l < 16; ++l) {
                const QByteArray name = QStringEncoder("Shift_JIS").encode(layerNames[g][l]);
                names.replace((g * 16 + l) * 8, name.size(), name);
            }
            const QByteArray name = QStringEncoder("Shift_JIS").encode(groupNames[g]);
            names.replace(2048 + g * 16, name.size(), name);
        }
        return out.append(names);
    }

    bool floatScales = true;
    int sheet = 3;  // A3
    int writeLayer = 0;
    std::array<double, 16> scales{};
    // Groups 0 to 15, then layers group by group.
    std::array<std::uint8_t, 272> edit{};
    std::array<std::uint8_t, 272> visible{};
    std::array<std::uint8_t, 16> writeLayers{};
    std::array<Style, 11> styles{};
    std::array<std::array<QString, 16>, 16> layerNames;
    std::array<QString, 16> groupNames;

private:
    struct Temp {
        double x, y;
        std::uint8_t layer;
    };
    static void PutF32(QByteArray& out, int at, double value) {
        const float f = float(value);
        std::memcpy(out.data() + at, &f, 4);
    }
    static void PutU16(QByteArray& out, int at, std::uint16_t value) {
        out[at] = char(value & 0xFF);
        out[at + 1] = char(value >> 8);
    }
    File& F32(QByteArray& r, double value) {
        const float f = float(value);
        r.append(reinterpret_cast<const char*>(&f), 4);
        return *this;
    }
    File& U16(QByteArray& r, std::uint16_t value) {
        r.append(char(value & 0xFF)).append(char(value >> 8));
        return *this;
    }
    File& U32(QByteArray& r, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            r.append(char((value >> (8 * i)) & 0xFF));
        }
        return *this;
    }

    int counts[5] = {0, 0, 0, 0, 0};
    QByteArray lines, arcs, texts, pool, points;
    std::vector<Temp> temporary;
};

}  // namespace jwctest
