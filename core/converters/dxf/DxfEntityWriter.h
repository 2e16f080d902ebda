#pragma once

#include <array>
#include <string>
#include <vector>

class DL_Dxf;
class DL_WriterA;

// Writes DXF entities of one file version from values already in DXF terms
// (names and texts as the file's bytes, angles in degrees). AutoCAD 2000
// entities go through dxflib; R12 entities are written here, since dxflib
// drops their line types. R12 knows no ellipses, splines, endless lines,
// hatches or multi-line texts: the caller breaks those up before.
class DxfEntityWriter {
public:
    struct Attributes {
        std::string layer = "0";
        int color = 256;      // ACI; 256 by layer
        int trueColor = -1;   // 0xRRGGBB, -1 none
        int lineWeight = -1;  // 1/100 mm; -1 by layer
        std::string lineType = "BYLAYER";
    };
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };

    // A DIMENSION drawn by its block (AutoCAD 2000). type 0 rotated, 1
    // aligned, 3 diameter, 4 radius, 5 angular by three points. Points as
    // DXF defines them for the type: definition 10, text middle 11, 13 and
    // 14 (the extension line origins, or the angle's ends), 15 (the point on
    // the curve, or the angle's vertex).
    struct Dimension {
        int type = 0;
        std::string block;
        Point definition;
        Point textMiddle;
        Point first;
        Point second;
        Point third;
        double degrees = 0.0;  // of the rotated dimension's line
        double measurement = 0.0;
        std::string text;  // empty: the measured value
        bool textMoved = false;
    };

    // A raster picture (AutoCAD 2000): insertion is the lower left corner
    // of its bottom row, u and v one pixel's steps along that row and up its
    // left column; the picture's definition and its reactor are objects the
    // caller writes under the handles given here.
    struct Image {
        Point insertion;
        Point u;
        Point v;
        int width = 1;  // pixels
        int height = 1;
        int brightness = 50;  // 0..100
        int contrast = 50;
        unsigned long definition = 0;
        unsigned long reactor = 0;
    };

    // A window of a paper-space layout onto the model space: its frame on
    // the paper, and the model point shown at the frame's centre with the
    // model height the frame shows; id 2 and up (1 is the paper's own view).
    struct Viewport {
        Point centre;
        double width = 0.0;
        double height = 0.0;
        Point viewCentre;
        double viewHeight = 1.0;
        double twistDegrees = 0.0;
        int id = 2;
    };

    DxfEntityWriter(DL_Dxf& dxf, DL_WriterA& writer, bool r12);
    // The handle the next entity written takes.
    unsigned long GetNextHandle() const;

    bool IsR12() const { return m_r12; }

    void Line(const Attributes& attributes, const Point& start, const Point& end);
    void XLine(const Attributes& attributes, const Point& base, const Point& direction);
    void Ray(const Attributes& attributes, const Point& base, const Point& direction);
    void PointMarker(const Attributes& attributes, const Point& point);
    void Circle(const Attributes& attributes, const Point& centre, double radius);
    // Counter-clockwise from startDegrees to endDegrees.
    void Arc(const Attributes& attributes, const Point& centre, double radius, double startDegrees,
             double endDegrees);
    // majorAxis: the major radius as a vector from the centre; parameters in
    // radians, counter-clockwise.
    void Ellipse(const Attributes& attributes, const Point& centre, const Point& majorAxis,
                 double ratio, double startParameter, double endParameter);
    void Polyline(const Attributes& attributes, const std::vector<Point>& points, bool closed);
    // knots: the full knot vector (poles + degree + 1 values).
    void Spline(const Attributes& attributes, int degree, const std::vector<double>& knots,
                const std::vector<Point>& poles);
    // A solid fill of the first loop less the others (AutoCAD 2000 only);
    // each loop a polygon, closed by the writer.
    void SolidHatch(const Attributes& attributes, const std::vector<std::vector<Point>>& loops);
    // A pattern hatch (AutoCAD 2000 only) of the first loop less the others,
    // its pattern lines as the file holds them: already scaled and turned
    // by the hatch's scale and angle, in drawing units.
    struct PatternLine {
        double degrees = 0.0;
        Point base;
        Point offset;
        std::vector<double> dashes;
    };
    struct Pattern {
        std::string name;
        int type = 1;  // 0 user-defined, 1 predefined, 2 custom
        double scale = 1.0;
        double degrees = 0.0;
        std::vector<PatternLine> lines;
    };
    void PatternHatch(const Attributes& attributes, const std::vector<std::vector<Point>>& loops,
                      const Pattern& pattern);
    // A filled area of three or four corners, in the file's order (a SOLID
    // and a TRACE run 1, 2, 4, 3 round it; a 3DFACE 1, 2, 3, 4); a triangle
    // repeats its third.
    enum class Filled { kSolid, kTrace, kFace };
    void FilledCorners(const Attributes& attributes, Filled kind,
                       const std::array<Point, 4>& corners);
    // horizontal 0 left, 1 centre, 2 right; vertical 0 baseline, 1 bottom,
    // 2 middle, 3 top.
    // A text that is an attribute: an insert's value (ATTRIB) or a block's
    // definition of one (ATTDEF, text its default).
    struct AttributeOf {
        bool definition = false;
        std::string tag;
        bool invisible = false;
    };
    void Text(const Attributes& attributes, const Point& point, double height, double degrees,
              double widthFactor, int horizontal, int vertical, const std::string& text,
              const std::string& style, const AttributeOf* attribute = nullptr);
    // attachment 1..9 (top left .. bottom right); text with "\P" between lines.
    void MText(const Attributes& attributes, const Point& point, double height, double degrees,
               int attachment, double lineSpacingFactor, const std::string& text,
               const std::string& style);

    void DimensionEntity(const Attributes& attributes, const Dimension& dimension);
    // A leader through the points, its arrow (if any) at the first (AutoCAD
    // 2000 only).
    void Leader(const Attributes& attributes, bool arrow, const std::vector<Point>& points);
    // The entity's own handle.
    unsigned long ImageEntity(const Attributes& attributes, const Image& image);
    // R12 keeps the view in the entity's extended data.
    void ViewportEntity(const Viewport& viewport);
    // The block placed at point, scaled and turned about its base point.
    // With attributes, the insert's ATTRIB texts follow, closed by SeqEnd.
    void Insert(const Attributes& attributes, const std::string& block, const Point& point,
                double scaleX, double scaleY, double degrees, bool withAttributes = false);
    void SeqEnd(const Attributes& attributes);

private:
    void R12Attributes(const Attributes& attributes) const;
    void R12Point(int code, const Point& point) const;

    DL_Dxf& m_dxf;
    DL_WriterA& m_writer;
    bool m_r12;
};
