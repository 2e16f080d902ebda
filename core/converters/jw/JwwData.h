#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// What a JWW file holds, as the file has it: coordinates in the drawing's
// millimetres around the paper's centre, angles as stored.
namespace Jww {

constexpr int kGroupCount = 16;
constexpr int kLayerCount = 16;

// The screen colours of pens 1 to 9 as Jw_cad shows them on white, in
// COLORREF layout (0x00BBGGRR); pen 0 and the rest draw black.
constexpr std::array<std::uint32_t, 10> kPenColors = {
    0x000000, 0xC0C000, 0x000000, 0x00A000, 0x00C0C0,
    0xFF00FF, 0xFF0000, 0x000000, 0x0000FF, 0x808080,
};

constexpr std::uint32_t PenColor(std::uint16_t pen) {
    return pen < kPenColors.size() ? kPenColors[pen] : kPenColors[0];
}

// Jw_cad's line types of lines and curves (1 solid, 2 to 4 dotted from
// coarse to fine, 5 and 6 dash dot, 7 and 8 dash dot dot, 9 the auxiliary
// line) and the document's standard line types that look alike.
constexpr std::array<std::int16_t, 10> kLineTypeNoOfStyle = {1, 1, 2, 3, 5, 6, 7, 9, 10, 1};
// The other way, for the document's numbers 0 (by layer) to 15.
constexpr std::array<std::uint8_t, 16> kStyleOfLineTypeNo = {1, 1, 2, 3, 2, 4, 5, 6,
                                                             5, 7, 8, 7, 5, 7, 7, 7};

constexpr std::int16_t LineTypeNoOfStyle(std::uint8_t style) {
    return style < kLineTypeNoOfStyle.size() ? kLineTypeNoOfStyle[style] : 1;
}

constexpr std::uint8_t StyleOfLineTypeNo(std::int16_t number) {
    return number >= 0 && std::size_t(number) < kStyleOfLineTypeNo.size()
               ? kStyleOfLineTypeNo[std::size_t(number)]
               : 1;
}

// A pen width is kept in hundredths of a millimetre; 0 leaves the width to
// the pen colour.
constexpr double kMillimetresPerPenWidth = 0.01;

struct Layer {
    std::uint32_t state = 2;  // 0 hidden, 1 shown, 2 editable, 3 written to
    std::uint32_t protect = 0;
    QString name;
};

struct LayerGroup {
    std::uint32_t state = 2;
    std::uint32_t writeLayer = 0;
    double scale = 1.0;  // the denominator: 100 is 1:100
    std::uint32_t protect = 0;
    QString name;
    std::array<Layer, kLayerCount> layers;
};

// A text's attribute flags: written top to bottom; the value of a radius,
// a diameter or an angle dimension.
constexpr std::uint16_t kVerticalTextFlag = 0x0020;
constexpr std::uint16_t kRadiusValueTextFlag = 0x0100;
constexpr std::uint16_t kDiameterValueTextFlag = 0x0200;
constexpr std::uint16_t kAngleValueTextFlag = 0x0400;

// What every entity carries.
struct EntityBase {
    std::uint32_t curveGroup = 0;
    std::uint8_t penStyle = 1;
    std::uint16_t penColor = 1;
    std::uint16_t penWidth = 0;
    std::uint16_t layer = 0;
    std::uint16_t layerGroup = 0;
    std::uint16_t flags = 0;
};

struct Line {
    EntityBase base;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A circle, an arc, an ellipse or an elliptical arc: flatness is the minor
// radius over the major one, tilt the major axis' angle.
struct Arc {
    EntityBase base;
    double cx = 0, cy = 0, radius = 0;
    double startRadians = 0, sweepRadians = 0, tiltRadians = 0, flatness = 1;
    bool fullCircle = false;
};

struct Point {
    EntityBase base;
    double x = 0, y = 0;
    bool temporary = false;
    // A marker point (pen style 100): its symbol, angle and size.
    std::uint32_t code = 0;
    double angleRadians = 0, scale = 1;
};

struct Text {
    EntityBase base;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint32_t kind = 0;  // +10000 italic, +20000 bold
    double sizeX = 0, sizeY = 0, spacing = 0, degrees = 0;
    QString font;
    QString text;
};

// Corners in the file's order: 1, 4, 2, 3. A solid of pen style 101 (and
// the rings and bands above it) is round: its places hold the centre, the
// radius and flatness, the tilt and start, the sweep and the part filled
// (100 all, 0 a sector, 5 a segment).
constexpr std::uint8_t kRoundSolidStyle = 101;
struct Solid {
    EntityBase base;
    std::array<double, 8> xy{};
    std::uint32_t rgb = 0;  // only for pen colour 10
};

// The dimension line runs foot to foot; the text is the value as the file
// shows it, where the file puts it. Files from version 4.20 on also keep
// the projection lines and four points: the feet, then the measured points.
struct Dimension {
    EntityBase base;
    Line line;
    Text text;
    bool hasProjectionLines = false;
    std::uint16_t sxfMode = 0;
    Line projection1;
    Line projection2;
    std::array<Point, 4> points;
};

struct BlockInsert {
    EntityBase base;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotationRadians = 0;
    std::uint32_t definition = 0;
};

enum class Kind : std::uint8_t { Line, Arc, Point, Text, Solid, Dimension, Block };

// Every entity in file order: the kind and the index into its list.
struct EntityRef {
    Kind kind;
    std::uint32_t index;
};

struct Entities {
    std::vector<Line> lines;
    std::vector<Arc> arcs;
    std::vector<Point> points;
    std::vector<Text> texts;
    std::vector<Solid> solids;
    std::vector<Dimension> dimensions;
    std::vector<BlockInsert> blocks;
    std::vector<EntityRef> order;
};

struct BlockDefinition {
    EntityBase base;
    std::int32_t number = 0;
    QString name;
    Entities entities;
};

struct File {
    std::uint32_t version = 0;
    QString memo;
    std::uint32_t paperSize = 3;
    std::uint32_t writeGroup = 0;
    std::array<LayerGroup, kGroupCount> groups;
    Entities entities;
    std::vector<BlockDefinition> blockDefinitions;
};

}  // namespace Jww
