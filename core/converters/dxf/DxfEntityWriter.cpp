/*
 * Writes each entity straight to the DXF stream as pairs of group code and value, so the order of
 * calls is the order in the file and nothing can be changed afterwards. The version flag given at
 * construction chooses between dxflib and groups written by hand; the kinds R12 lacks have no such
 * branch, and the caller must not ask for them there. Some entities span several calls: an insert
 * with attributes is followed by its attribute texts and then by the sequence end, with nothing
 * else between. Layers, line types, text styles and blocks are named only, and must be defined
 * elsewhere in the file.
 */
#include "core/converters/dxf/DxfEntityWriter.h"

#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <cmath>
#include <numbers>

namespace {

// The last argument is the line type scale, fixed at 1, so dashes follow the drawing's global
// scale alone.
DL_Attributes ToDl(const DxfEntityWriter::Attributes& attributes) {
    return DL_Attributes(attributes.layer, attributes.color, attributes.trueColor,
                         attributes.lineWeight, attributes.lineType, 1.0);
}

// Needed only for dxflib's text record, which takes its angle in radians; arcs, inserts and the
// groups written by hand stay in degrees. A quarter turn of 90 becomes about 1.5708.
double ToRadians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The longest piece of a text one group may hold.
constexpr std::size_t kMaxChunk = 250;

// The first byte of a two-byte Shift-JIS character.
bool IsLeadByte(char c) {
    // Where char is signed, byte 0x83 would compare as -125 and miss both ranges, so it is made
    // unsigned first.
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

DxfEntityWriter::DxfEntityWriter(DL_Dxf& dxf, DL_WriterA& writer, bool r12)
    : m_dxf(dxf), m_writer(writer), m_r12(r12) {}

// Must directly follow the entity's group 0. A line type or colour taken from the layer is left
// out, since a missing group means just that: colour 7 writes group 62, colour 256 writes nothing.
// True colour and line weight are dropped, as R12 has no groups for them.
void DxfEntityWriter::R12Attributes(const Attributes& attributes) const {
    m_writer.dxfString(8, attributes.layer);
    if (attributes.lineType != "BYLAYER") {
        m_writer.dxfString(6, attributes.lineType);
    }
    if (attributes.color != 256) {
        m_writer.dxfInt(62, attributes.color);
    }
}

// Only looks at the counter and takes no handle, so the answer holds until the next handle is
// used. The R12 branches write no handles and leave it where it is.
unsigned long DxfEntityWriter::GetNextHandle() const {
    return m_writer.getNextHandle();
}

// DXF numbers y ten above x and z twenty above, so code 11 gives groups 11, 21 and 31. Text and
// Insert use this for their AutoCAD 2000 forms as well.
void DxfEntityWriter::R12Point(int code, const Point& point) const {
    m_writer.dxfReal(code, point.x);
    m_writer.dxfReal(code + 10, point.y);
    m_writer.dxfReal(code + 20, 0.0);
}

void DxfEntityWriter::Line(const Attributes& attributes, const Point& start, const Point& end) {
    if (!m_r12) {
        m_dxf.writeLine(m_writer, DL_LineData(start.x, start.y, 0.0, end.x, end.y, 0.0),
                        ToDl(attributes));
        return;
    }
    m_writer.dxfString(0, "LINE");
    R12Attributes(attributes);
    R12Point(10, start);
    R12Point(11, end);
}

// The second pair is a vector from the base, not another point on the line: a line through (5, 5)
// and (8, 5) has direction (1, 0).
void DxfEntityWriter::XLine(const Attributes& attributes, const Point& base,
                            const Point& direction) {
    m_dxf.writeXLine(m_writer, DL_XLineData(base.x, base.y, 0.0, direction.x, direction.y, 0.0),
                     ToDl(attributes));
}

void DxfEntityWriter::Ray(const Attributes& attributes, const Point& base, const Point& direction) {
    m_dxf.writeRay(m_writer, DL_RayData(base.x, base.y, 0.0, direction.x, direction.y, 0.0),
                   ToDl(attributes));
}

void DxfEntityWriter::PointMarker(const Attributes& attributes, const Point& point) {
    if (!m_r12) {
        m_dxf.writePoint(m_writer, DL_PointData(point.x, point.y, 0.0), ToDl(attributes));
        return;
    }
    m_writer.dxfString(0, "POINT");
    R12Attributes(attributes);
    R12Point(10, point);
}

void DxfEntityWriter::Circle(const Attributes& attributes, const Point& centre, double radius) {
    if (!m_r12) {
        m_dxf.writeCircle(m_writer, DL_CircleData(centre.x, centre.y, 0.0, radius),
                          ToDl(attributes));
        return;
    }
    m_writer.dxfString(0, "CIRCLE");
    R12Attributes(attributes);
    R12Point(10, centre);
    m_writer.dxfReal(40, radius);
}

// The arc may pass through zero: from 350 to 10 degrees it is 20 degrees long, not 340. Swapping
// the two angles gives the rest of the circle.
void DxfEntityWriter::Arc(const Attributes& attributes, const Point& centre, double radius,
                          double startDegrees, double endDegrees) {
    if (!m_r12) {
        m_dxf.writeArc(m_writer,
                       DL_ArcData(centre.x, centre.y, 0.0, radius, startDegrees, endDegrees),
                       ToDl(attributes));
        return;
    }
    m_writer.dxfString(0, "ARC");
    R12Attributes(attributes);
    R12Point(10, centre);
    m_writer.dxfReal(40, radius);
    m_writer.dxfReal(50, startDegrees);
    m_writer.dxfReal(51, endDegrees);
}

// The ratio is the minor radius over the major: an axis of (30, 40) with ratio 0.5 gives radii 50
// and 25. A whole ellipse runs from 0 to 2 pi.
void DxfEntityWriter::Ellipse(const Attributes& attributes, const Point& centre,
                              const Point& majorAxis, double ratio, double startParameter,
                              double endParameter) {
    m_dxf.writeEllipse(m_writer,
                       DL_EllipseData(centre.x, centre.y, 0.0, majorAxis.x, majorAxis.y, 0.0, ratio,
                                      startParameter, endParameter),
                       ToDl(attributes));
}

// Closing is a flag, not a repeated point, so a closed square passes four points. The AutoCAD 2000
// form states the vertex count ahead of the vertices, while R12 announces them with group 66 and
// ends them with SEQEND.
void DxfEntityWriter::Polyline(const Attributes& attributes, const std::vector<Point>& points,
                               bool closed) {
    if (!m_r12) {
        m_dxf.writePolyline(m_writer,
                            DL_PolylineData(static_cast<int>(points.size()), 0, 0, closed ? 1 : 0),
                            ToDl(attributes));
        for (const Point& point : points) {
            m_dxf.writeVertex(m_writer, DL_VertexData(point.x, point.y, 0.0, 0.0));
        }
        m_dxf.writePolylineEnd(m_writer);
        return;
    }
    m_writer.dxfString(0, "POLYLINE");
    R12Attributes(attributes);
    m_writer.dxfInt(66, 1);
    // An R12 polyline has no position of its own: x and y here are placeholders, and z is the
    // elevation.
    R12Point(10, Point{});
    m_writer.dxfInt(70, closed ? 1 : 0);
    for (const Point& point : points) {
        m_writer.dxfString(0, "VERTEX");
        // In R12 each vertex is an entity of its own and names its layer again; colour and line
        // type stay with the polyline.
        m_writer.dxfString(8, attributes.layer);
        R12Point(10, point);
    }
    m_writer.dxfString(0, "SEQEND");
    m_writer.dxfString(8, attributes.layer);
}

// The counts are written before the values, so knots and poles must already agree: a cubic with 4
// poles needs 4 + 3 + 1 = 8 knots. Flag 8 marks the curve as planar, and equal weights of 1 keep
// it non-rational.
void DxfEntityWriter::Spline(const Attributes& attributes, int degree,
                             const std::vector<double>& knots, const std::vector<Point>& poles) {
    m_dxf.writeSpline(
        m_writer,
        DL_SplineData(degree, static_cast<int>(knots.size()), static_cast<int>(poles.size()), 0, 8),
        ToDl(attributes));
    for (double knot : knots) {
        m_dxf.writeKnot(m_writer, DL_KnotData(knot));
    }
    for (const Point& pole : poles) {
        m_dxf.writeControlPoint(m_writer, DL_ControlPointData(pole.x, pole.y, 0.0, 1.0));
    }
}

// The calls must nest in this order: hatch start, then for each loop its start, edges and end,
// then the hatch end. The loop and edge counts go out first and have to match what follows.
void DxfEntityWriter::SolidHatch(const Attributes& attributes,
                                 const std::vector<std::vector<Point>>& loops) {
    const DL_HatchData data(static_cast<int>(loops.size()), true, 1.0, 0.0, "SOLID");
    m_dxf.writeHatch1(m_writer, data, ToDl(attributes));
    for (const std::vector<Point>& loop : loops) {
        const DL_HatchLoopData loopData(static_cast<int>(loop.size()));
        m_dxf.writeHatchLoop1(m_writer, loopData);
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const Point& from = loop[i];
            // The remainder leads the last point back to the first: a triangle gives edges 0-1,
            // 1-2 and 2-0. A caller that repeats the first point at the end would add an edge of
            // no length. An empty loop never gets here, so nothing is divided by zero.
            const Point& to = loop[(i + 1) % loop.size()];
            m_dxf.writeHatchEdge(m_writer, DL_HatchEdgeData(from.x, from.y, to.x, to.y));
        }
        m_dxf.writeHatchLoop2(m_writer, loopData);
    }
    m_dxf.writeHatch2(m_writer, data, ToDl(attributes));
}

void DxfEntityWriter::PatternHatch(const Attributes& attributes,
                                   const std::vector<std::vector<Point>>& loops,
                                   const Pattern& pattern) {
    m_writer.dxfString(0, "HATCH");
    m_writer.handle();
    m_writer.dxfString(100, "AcDbEntity");
    m_writer.entityAttributes(ToDl(attributes));
    m_writer.dxfString(100, "AcDbHatch");
    m_writer.dxfReal(10, 0.0);
    m_writer.dxfReal(20, 0.0);
    m_writer.dxfReal(30, 0.0);
    m_writer.dxfReal(210, 0.0);
    m_writer.dxfReal(220, 0.0);
    m_writer.dxfReal(230, 1.0);
    m_writer.dxfString(2, pattern.name);
    m_writer.dxfInt(70, 0);  // not solid
    m_writer.dxfInt(71, 0);  // not associative
    m_writer.dxfInt(91, static_cast<int>(loops.size()));
    for (std::size_t l = 0; l < loops.size(); ++l) {
        const std::vector<Point>& loop = loops[l];
        m_writer.dxfInt(92, l == 0 ? 1 : 0);  // the outer loop is external
        m_writer.dxfInt(93, static_cast<int>(loop.size()));
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const Point& from = loop[i];
            const Point& to = loop[(i + 1) % loop.size()];
            // Edge type 1 is a straight line, given by its start in 10 and 20 and its end in 11
            // and 21.
            m_writer.dxfInt(72, 1);
            m_writer.dxfReal(10, from.x);
            m_writer.dxfReal(20, from.y);
            m_writer.dxfReal(11, to.x);
            m_writer.dxfReal(21, to.y);
        }
        // No source objects are listed for the loop, in keeping with the hatch not being
        // associative.
        m_writer.dxfInt(97, 0);
    }
    m_writer.dxfInt(75, 1);  // outer areas only: islands stay clear
    m_writer.dxfInt(76, pattern.type);
    // Angle and scale only record how the pattern was made; the lines below must already include
    // them. A spacing of 3 at scale 2 has to arrive as an offset 6 long.
    m_writer.dxfReal(52, pattern.degrees);
    m_writer.dxfReal(41, pattern.scale);
    m_writer.dxfInt(77, 0);
    m_writer.dxfInt(78, static_cast<int>(pattern.lines.size()));
    for (const PatternLine& line : pattern.lines) {
        m_writer.dxfReal(53, line.degrees);
        m_writer.dxfReal(43, line.base.x);
        m_writer.dxfReal(44, line.base.y);
        m_writer.dxfReal(45, line.offset.x);
        m_writer.dxfReal(46, line.offset.y);
        // The count tells a reader how many 49 groups follow, and zero means an unbroken line.
        // Among the dashes a positive length is drawn, a negative one is a gap and zero is a dot.
        m_writer.dxfInt(79, static_cast<int>(line.dashes.size()));
        for (const double dash : line.dashes) {
            m_writer.dxfReal(49, dash);
        }
    }
    m_writer.dxfInt(98, 0);
}

void DxfEntityWriter::Leader(const Attributes& attributes, bool arrow,
                             const std::vector<Point>& points) {
    // Straight segments, made without an annotation.
    const DL_LeaderData data(arrow ? 1 : 0, 0, 3, 0, 0, 1.0, 1.0, static_cast<int>(points.size()));
    // The vertex count is part of this header, so exactly that many vertices must follow before
    // the leader is ended.
    m_dxf.writeLeader(m_writer, data, ToDl(attributes));
    for (const Point& point : points) {
        m_dxf.writeLeaderVertex(m_writer, DL_LeaderVertexData(point.x, point.y, 0.0));
    }
    m_dxf.writeLeaderEnd(m_writer, data);
}

// Corners go out as given, without sorting. For a solid over the rectangle (0, 0) to (10, 5) the
// order is (0, 0), (10, 0), (0, 5), (10, 5); walking round the edge instead would draw a bow tie.
void DxfEntityWriter::FilledCorners(const Attributes& attributes, Filled kind,
                                    const std::array<Point, 4>& corners) {
    if (!m_r12) {
        const DL_TraceData data(corners[0].x, corners[0].y, 0.0, corners[1].x, corners[1].y, 0.0,
                                corners[2].x, corners[2].y, 0.0, corners[3].x, corners[3].y, 0.0);
        switch (kind) {
            case Filled::kSolid:
                m_dxf.writeSolid(m_writer, data, ToDl(attributes));
                return;
            case Filled::kTrace:
                m_dxf.writeTrace(m_writer, data, ToDl(attributes));
                return;
            case Filled::kFace:
                m_dxf.write3dFace(m_writer, data, ToDl(attributes));
                return;
        }
        return;
    }
    m_writer.dxfString(0, kind == Filled::kSolid   ? "SOLID"
                          : kind == Filled::kTrace ? "TRACE"
                                                   : "3DFACE");
    R12Attributes(attributes);
    for (int i = 0; i < 4; ++i) {
        // The corner's index is added to the base code: the third corner, index 2, takes groups
        // 12, 22 and 32.
        R12Point(10 + i, corners[static_cast<std::size_t>(i)]);
    }
}

// Three entities share this body: a plain text, an attribute's definition and an attribute's
// value. The one point serves as both insertion and alignment point, so a text that is not left on
// the baseline is placed by its justification around it.
void DxfEntityWriter::Text(const Attributes& attributes, const Point& point, double height,
                           double degrees, double widthFactor, int horizontal, int vertical,
                           const std::string& text, const std::string& style,
                           const AttributeOf* attribute) {
    if (!m_r12 && attribute == nullptr) {
        m_dxf.writeText(
            m_writer,
            DL_TextData(point.x, point.y, 0.0, point.x, point.y, 0.0, height, widthFactor, 0,
                        horizontal, vertical, text, style, ToRadians(degrees)),
            ToDl(attributes));
        return;
    }
    // R12 texts and attributes by hand: dxflib's attribute form has no flags.
    m_writer.dxfString(0, attribute == nullptr    ? "TEXT"
                          : attribute->definition ? "ATTDEF"
                                                  : "ATTRIB");
    if (!m_r12) {
        m_writer.handle();
        m_writer.dxfString(100, "AcDbEntity");
        m_writer.entityAttributes(ToDl(attributes));
        m_writer.dxfString(100, "AcDbText");
    } else {
        R12Attributes(attributes);
    }
    R12Point(10, point);
    m_writer.dxfReal(40, height);
    m_writer.dxfString(1, text);
    m_writer.dxfReal(50, degrees);
    m_writer.dxfReal(41, widthFactor);
    m_writer.dxfString(7, style);
    m_writer.dxfInt(72, horizontal);
    // The alignment point counts only for a justified text, but is harmless.
    R12Point(11, point);
    // Only R12 plain texts arrive here without an attribute. Their vertical justification is group
    // 73, but attributes keep it in 74, because 73 means a field length there.
    if (attribute == nullptr) {
        m_writer.dxfInt(73, vertical);
        return;
    }
    // The second subclass marker has to come after the text groups, since it opens the part that
    // holds tag and flags.
    if (!m_r12) {
        m_writer.dxfString(100,
                           attribute->definition ? "AcDbAttributeDefinition" : "AcDbAttribute");
    }
    if (attribute->definition) {
        // Group 3 is the prompt shown when the block is inserted; the tag stands in for it.
        m_writer.dxfString(3, attribute->tag);
    }
    m_writer.dxfString(2, attribute->tag);
    m_writer.dxfInt(70, attribute->invisible ? 1 : 0);
    m_writer.dxfInt(74, vertical);
}

void DxfEntityWriter::MText(const Attributes& attributes, const Point& point, double height,
                            double degrees, int attachment, double lineSpacingFactor,
                            const std::string& text, const std::string& style) {
    // Written here rather than by dxflib, which cuts long texts into 250-byte
    // pieces wherever they fall, a Shift-JIS character's two bytes included.
    m_writer.entity("MTEXT");
    m_writer.dxfString(100, "AcDbEntity");
    m_writer.entityAttributes(ToDl(attributes));
    m_writer.dxfString(100, "AcDbMText");
    m_writer.coord(10, point.x, point.y);
    m_writer.dxfReal(40, height);
    // A reference width of zero turns off word wrap, so lines break only at the "\P" marks in the
    // text.
    m_writer.dxfReal(41, 0.0);
    m_writer.dxfInt(71, attachment);
    m_writer.dxfInt(72, 1);
    std::size_t begin = 0;
    // Every piece but the last goes into group 3 and the last into group 1. A text of 600 single
    // bytes gives 250 and 250 in group 3 and 100 in group 1; one of exactly 250 goes whole into
    // group 1.
    while (text.size() - begin > kMaxChunk) {
        std::size_t end = begin;
        while (end < text.size()) {
            // Each piece starts on a character boundary, which keeps this test right, as a second
            // byte can fall in the lead range too. With a two-byte character starting at the
            // piece's 250th byte, 249 + 2 exceeds the limit and the piece ends at 249. A lead byte
            // that ends the text counts as one, so the end is not overrun.
            const std::size_t width = IsLeadByte(text[end]) && end + 1 < text.size() ? 2 : 1;
            if (end + width - begin > kMaxChunk) {
                break;
            }
            end += width;
        }
        m_writer.dxfString(3, text.substr(begin, end - begin));
        begin = end;
    }
    m_writer.dxfString(1, text.substr(begin));
    m_writer.dxfString(7, style);
    m_writer.dxfReal(50, degrees);
    m_writer.dxfInt(73, 1);
    m_writer.dxfReal(44, lineSpacingFactor);
}

void DxfEntityWriter::DimensionEntity(const Attributes& attributes, const Dimension& dimension) {
    const auto point = [this](int code, const Point& at) {
        m_writer.dxfReal(code, at.x);
        m_writer.dxfReal(code + 10, at.y);
        m_writer.dxfReal(code + 20, 0.0);
    };
    m_writer.entity("DIMENSION");
    m_writer.dxfString(100, "AcDbEntity");
    m_writer.entityAttributes(ToDl(attributes));
    m_writer.dxfString(100, "AcDbDimension");
    // What is seen comes from this block, which the caller must supply; the points below describe
    // the dimension for programs that redraw or edit it.
    m_writer.dxfString(2, dimension.block);
    point(10, dimension.definition);
    point(11, dimension.textMiddle);
    // 32: the block belongs to this dimension alone; 128: the text was moved.
    m_writer.dxfInt(70, dimension.type | 32 | (dimension.textMoved ? 128 : 0));
    // Attachment 5 is middle centre, which is why group 11 must be the middle of the text.
    m_writer.dxfInt(71, 5);
    m_writer.dxfReal(42, dimension.measurement);
    m_writer.dxfString(1, dimension.text);
    m_writer.dxfString(3, "Standard");
    switch (dimension.type) {
        case 0:
        case 1:
            m_writer.dxfString(100, "AcDbAlignedDimension");
            point(13, dimension.first);
            point(14, dimension.second);
            // A rotated dimension is an aligned one with more added, so it shares the marker and
            // both origins and then gives its angle and a second marker.
            if (dimension.type == 0) {
                m_writer.dxfReal(50, dimension.degrees);
                m_writer.dxfString(100, "AcDbRotatedDimension");
            }
            break;
        case 3:
        case 4:
            m_writer.dxfString(
                100, dimension.type == 3 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
            point(15, dimension.third);
            m_writer.dxfReal(40, 0.0);
            break;
        case 5:
            m_writer.dxfString(100, "AcDb3PointAngularDimension");
            point(13, dimension.first);
            point(14, dimension.second);
            point(15, dimension.third);
            break;
        // Any other type ends with the common groups alone, without a subclass part.
        default:
            break;
    }
}

unsigned long DxfEntityWriter::ImageEntity(const Attributes& attributes, const Image& image) {
    const auto vector = [this](int code, const Point& at) {
        m_writer.dxfReal(code, at.x);
        m_writer.dxfReal(code + 10, at.y);
        m_writer.dxfReal(code + 20, 0.0);
    };
    m_writer.dxfString(0, "IMAGE");
    // The handle is kept for the caller because the picture's reactor object has to point back to
    // this entity.
    const unsigned long handle = m_writer.handle();
    m_writer.dxfString(100, "AcDbEntity");
    m_writer.entityAttributes(ToDl(attributes));
    m_writer.dxfString(100, "AcDbRasterImage");
    m_writer.dxfInt(90, 0);
    vector(10, image.insertion);
    // These are steps for one pixel, not the whole picture's size: 100 pixels across 20 units need
    // a u that is 0.2 long.
    vector(11, image.u);
    vector(12, image.v);
    m_writer.dxfReal(13, image.width);
    m_writer.dxfReal(23, image.height);
    // Both objects are tied to the picture by handle alone, so the numbers must be those they are
    // really written under.
    m_writer.dxfHex(340, static_cast<int>(image.definition));
    m_writer.dxfInt(70, 3);  // shown, also when not aligned with the screen
    m_writer.dxfInt(280, 0);
    m_writer.dxfInt(281, image.brightness);
    m_writer.dxfInt(282, image.contrast);
    m_writer.dxfInt(283, 0);
    m_writer.dxfHex(360, static_cast<int>(image.reactor));
    // The whole picture as its clip rectangle, in pixel coordinates.
    m_writer.dxfInt(71, 1);
    // Two opposite corners describe the rectangle. Whole numbers are pixel centres, so the edges
    // lie half a pixel out: 640 by 480 runs from (-0.5, -0.5) to (639.5, 479.5).
    m_writer.dxfInt(91, 2);
    m_writer.dxfReal(14, -0.5);
    m_writer.dxfReal(24, -0.5);
    m_writer.dxfReal(14, image.width - 0.5);
    m_writer.dxfReal(24, image.height - 0.5);
    return handle;
}

void DxfEntityWriter::Insert(const Attributes& attributes, const std::string& block,
                             const Point& point, double scaleX, double scaleY, double degrees,
                             bool withAttributes) {
    if (!m_r12 && !withAttributes) {
        m_dxf.writeInsert(m_writer,
                          DL_InsertData(block, point.x, point.y, 0.0, scaleX, scaleY, 1.0, degrees,
                                        1, 1, 0.0, 0.0),
                          ToDl(attributes));
        return;
    }
    // R12 inserts and those attributes follow by hand: dxflib writes no
    // attributes-follow flag.
    if (!m_r12) {
        m_writer.entity("INSERT");
        m_writer.dxfString(100, "AcDbEntity");
        m_writer.entityAttributes(ToDl(attributes));
        m_writer.dxfString(100, "AcDbBlockReference");
    } else {
        m_writer.dxfString(0, "INSERT");
        R12Attributes(attributes);
    }
    // This flag promises more to come: the caller must write the attribute texts next and then
    // SeqEnd, or a reader takes the following entities for part of the insert.
    if (withAttributes) {
        m_writer.dxfInt(66, 1);
    }
    m_writer.dxfString(2, block);
    R12Point(10, point);
    m_writer.dxfReal(41, scaleX);
    m_writer.dxfReal(42, scaleY);
    m_writer.dxfReal(43, 1.0);
    m_writer.dxfReal(50, degrees);
}

// Takes the insert's attributes but uses the layer alone. R12 polylines write their own ending and
// do not come through here.
void DxfEntityWriter::SeqEnd(const Attributes& attributes) {
    if (m_r12) {
        m_writer.dxfString(0, "SEQEND");
        m_writer.dxfString(8, attributes.layer);
        return;
    }
    m_writer.entity("SEQEND");
    m_writer.dxfString(100, "AcDbEntity");
    m_writer.dxfString(8, attributes.layer);
}

void DxfEntityWriter::ViewportEntity(const Viewport& viewport) {
    const auto point = [this](int code, double x, double y, double z) {
        m_writer.dxfReal(code, x);
        m_writer.dxfReal(code + 10, y);
        m_writer.dxfReal(code + 20, z);
    };
    m_writer.dxfString(0, "VIEWPORT");
    if (!m_r12) {
        m_writer.handle();
        m_writer.dxfString(100, "AcDbEntity");
    }
    // The layer belongs to the common entity part, so it must stand between the two subclass
    // markers; hence the version is tested twice.
    m_writer.dxfString(8, "0");
    if (!m_r12) {
        m_writer.dxfString(100, "AcDbViewport");
    }
    point(10, viewport.centre.x, viewport.centre.y, 0.0);
    m_writer.dxfReal(40, viewport.width);
    m_writer.dxfReal(41, viewport.height);
    m_writer.dxfInt(68, 1);
    m_writer.dxfInt(69, viewport.id);
    if (m_r12) {
        // In this extended data a value's meaning comes from its place, as many share one code.
        // Nothing below may be left out or reordered, and both braces must be closed.
        m_writer.dxfString(1001, "ACAD");
        m_writer.dxfString(1000, "MVIEW");
        m_writer.dxfString(1002, "{");
        m_writer.dxfInt(1070, 16);
        point(1010, 0.0, 0.0, 0.0);  // target
        point(1010, 0.0, 0.0, 1.0);  // direction
        // In order: twist, view height, view centre, then lens length and the two clipping planes.
        // The AutoCAD 2000 form holds the same values under codes of their own.
        for (const double value : {viewport.twistDegrees, viewport.viewHeight,
                                   viewport.viewCentre.x, viewport.viewCentre.y, 50.0, 0.0, 0.0}) {
            m_writer.dxfReal(1040, value);
        }
        for (const int value : {0, 1000, 1, 3, 0, 0, 0, 0}) {
            m_writer.dxfInt(1070, value);
        }
        for (const double value : {0.0, 0.0, 0.0, 10.0, 10.0, 10.0, 10.0}) {
            m_writer.dxfReal(1040, value);
        }
        m_writer.dxfInt(1070, 0);
        m_writer.dxfString(1002, "{");  // no layers frozen in it
        m_writer.dxfString(1002, "}");
        m_writer.dxfString(1002, "}");
        return;
    }
    m_writer.dxfReal(12, viewport.viewCentre.x);
    m_writer.dxfReal(22, viewport.viewCentre.y);
    m_writer.dxfReal(13, 0.0);
    m_writer.dxfReal(23, 0.0);
    m_writer.dxfReal(14, 10.0);
    m_writer.dxfReal(24, 10.0);
    m_writer.dxfReal(15, 10.0);
    m_writer.dxfReal(25, 10.0);
    point(16, 0.0, 0.0, 1.0);  // looking down onto the plan
    point(17, 0.0, 0.0, 0.0);
    m_writer.dxfReal(42, 50.0);
    m_writer.dxfReal(43, 0.0);
    m_writer.dxfReal(44, 0.0);
    // The scale follows from the two heights: a frame 100 high showing a view height of 5000 draws
    // the model at 1:50.
    m_writer.dxfReal(45, viewport.viewHeight);
    m_writer.dxfReal(50, 0.0);
    m_writer.dxfReal(51, viewport.twistDegrees);
    m_writer.dxfInt(72, 1000);
    m_writer.dxfInt(90, 32864);
    m_writer.dxfInt(281, 0);
    m_writer.dxfInt(71, 1);
    m_writer.dxfInt(74, 0);
    // The viewport's own coordinate system is set to the world's: origin at zero, with the x and y
    // axes unturned.
    point(110, 0.0, 0.0, 0.0);
    point(111, 1.0, 0.0, 0.0);
    point(112, 0.0, 1.0, 0.0);
    m_writer.dxfInt(79, 0);
    m_writer.dxfReal(146, 0.0);
    m_writer.dxfInt(170, 0);
}
