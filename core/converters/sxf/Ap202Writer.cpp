/*
 * Turns SXF feature records into the instances of a STEP Part 21 file for drawings. Write receives
 * the records one by one and passes them to TakeRecord, which holds curves back until it is clear
 * whether a composite curve takes them as members, and lets WriteRecord choose the method for the
 * rest. The methods build entities from the inside out: Add appends an instance to m_data and
 * returns its "#n" reference, which the enclosing entity then names. Finished items gather in
 * m_drawnItems until a part definition or the sheet lists them, and in m_layerItems until
 * WriteLayers runs at the end. Table records must come before the features that use their codes,
 * because an unknown code is replaced by a default as soon as it is written.
 */
#include "core/converters/sxf/Ap202Writer.h"

#include "core/converters/sxf/P21Writer.h"
#include "core/converters/sxf/SxfTables.h"
#include "core/converters/sxf/SxfTextCodec.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// The parts before the representation item of the complex instances that
// make a styled item an annotation curve, text or symbol occurrence, in the
// standard's order of part names.
constexpr const char* kAp202CurveParts =
    "ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
    "GEOMETRIC_REPRESENTATION_ITEM()";
// DIMENSION_CURVE sorts before DRAUGHTING_ANNOTATION_OCCURRENCE, so this list cannot be made by
// appending to kAp202CurveParts, as WriteLeader does with LEADER_CURVE.
constexpr const char* kAp202DimensionCurveParts =
    "ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()DIMENSION_CURVE()"
    "DRAUGHTING_ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()";
// PROJECTION_CURVE sorts after GEOMETRIC_REPRESENTATION_ITEM and still before the
// REPRESENTATION_ITEM that StyledInstance adds.
constexpr const char* kAp202ProjectionCurveParts =
    "ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
    "GEOMETRIC_REPRESENTATION_ITEM()PROJECTION_CURVE()";
// ANNOTATION_TEXT_OCCURRENCE follows ANNOTATION_OCCURRENCE, whereas the curve's own part name goes
// before it.
constexpr const char* kAp202TextParts =
    "ANNOTATION_OCCURRENCE()ANNOTATION_TEXT_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
    "GEOMETRIC_REPRESENTATION_ITEM()";
// Ends at GEOMETRIC_REPRESENTATION_ITEM, so a caller can append a part that sorts between it and
// REPRESENTATION_ITEM; WriteLeader adds LEADER_TERMINATOR this way.
constexpr const char* kAp202SymbolParts =
    "ANNOTATION_OCCURRENCE()ANNOTATION_SYMBOL_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
    "GEOMETRIC_REPRESENTATION_ITEM()";

// The pre-defined colours and curve fonts the schema names itself; the
// others are written as RGB colours and patterns under their SXF names.
constexpr int kAp202SchemaColours = 8;
// Indexed by line type code less one: codes 1, 2, 7, 8 and 9 are written by name, the other ten as
// patterns from Ap202PredefinedPitches. The two tables and the SXF name table must keep the same
// order.
constexpr std::array<bool, 15> kAp202SchemaCurveFont = {
    true, true,  false, false, false, false, true,  true,
    true, false, false, false, false, false, false,
};

// The pitches of the pre-defined line types (dash, gap, ...) in
// millimetres, as the drafting standard recommends them.
const std::array<std::vector<double>, 15>& Ap202PredefinedPitches() {
    // Indexed by code less one. The lists have even lengths because CurveFont reads them in pairs:
    // code 4 gives the patterns (12, 1.5) and (0.25, 1.5). The first list is empty since CurveFont
    // writes code 1 by its name and does not look here.
    static const std::array<std::vector<double>, 15> pitches = {{
        {},
        {6.0, 1.5},
        {6.0, 6.0},
        {12.0, 1.5, 0.25, 1.5},
        {12.0, 1.5, 0.25, 1.5, 0.25, 1.5},
        {12.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5},
        {0.25, 1.5},
        {12.0, 1.5, 3.5, 1.5},
        {12.0, 1.5, 3.5, 1.5, 3.5, 1.5},
        {6.0, 1.5, 0.25, 1.5},
        {6.0, 1.5, 6.0, 1.5, 0.25, 1.5},
        {6.0, 1.5, 0.25, 1.5, 0.25, 1.5},
        {6.0, 1.5, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5},
        {6.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5},
        {6.0, 1.5, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5},
    }};
    // The table is a function-local static, so the reference stays valid after the call and
    // CurveFont can hold on to a list in it.
    return pitches;
}

// A P21 real: the shortest digits that read back to the same double, with
// the point the standard asks for ("10." and "1.E-05").
QByteArray Ap202Real(double value) {
    // A NaN or an infinity would be printed as a word, which is no P21 real and would make the
    // file unreadable.
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    // The upper case is for the exponent, which Qt prints as a small e.
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest).toUpper();
    if (!text.contains('.')) {
        const qsizetype exponent = text.indexOf('E');
        // The point must stand in the mantissa, so with an exponent it goes in before the E: 1E+20
        // becomes "1.E+20". Without one it goes at the end.
        text.insert(exponent < 0 ? text.size() : exponent, '.');
    }
    return text;
}

// A missing, unreadable or non-finite field reads as 0, so callers may ask for an index past the
// end of the record. Where 0 is not a fitting default, as for a marker's scale, the caller has to
// check the size itself.
double Ap202RecordNumber(const std::vector<QByteArray>& args, std::size_t index) {
    bool ok = false;
    const double value = index < args.size() ? args[index].toDouble(&ok) : 0.0;
    return ok && std::isfinite(value) ? value : 0.0;
}

// Goes through the double, so a code written as "3." or "3.0" still gives 3. A missing field gives
// 0, which is below the first colour, line type, width and layer code.
int Ap202RecordInteger(const std::vector<QByteArray>& args, std::size_t index) {
    return static_cast<int>(std::lround(Ap202RecordNumber(args, index)));
}

// The numbers of a record's "(a,b,c)" list.
std::vector<double> Ap202RecordList(const QByteArray& list) {
    std::vector<double> values;
    const QByteArray inner = list.trimmed();
    // Text that is not wrapped in parentheses gives an empty list, the same result as "()".
    if (inner.size() < 2 || inner.front() != '(' || inner.back() != ')') {
        return values;
    }
    for (const QByteArray& element : inner.mid(1, inner.size() - 2).split(',')) {
        bool ok = false;
        const double value = element.trimmed().toDouble(&ok);
        // An unreadable element is left out and not replaced by 0, so "(1,x,3)" gives two values.
        // The callers that pair an x list with a y list therefore stop at the shorter one.
        if (ok && std::isfinite(value)) {
            values.push_back(value);
        }
    }
    return values;
}

// The terminator of an SXF arrow code 1..11; others as a filled arrow.
QByteArray Ap202ArrowName(int code) {
    static constexpr std::array<const char*, sxftables::kMaxArrowCode> kArrows = {
        "blanked arrow", "blanked box",  "blanked dot",    "dimension origin",
        "filled box",    "filled arrow", "filled dot",     "integral symbol",
        "open arrow",    "slash",        "unfilled arrow",
    };
    // Index 5 is code 6, the filled arrow. Code 0, which is what a missing field reads as, also
    // ends here. The range check comes before the subtraction is used as an index.
    return kArrows[code >= 1 && code <= sxftables::kMaxArrowCode ? code - 1 : 5];
}

// The records give angles in degrees and the entities take radians, so 90 is written as about
// 1.5708. Placement takes radians as a number, so its callers convert for themselves.
QByteArray Ap202Radians(double degrees) {
    return Ap202Real(degrees * std::numbers::pi / 180.0);
}

}  // namespace

// Appends one instance and returns its reference. The entity text comes without number or
// semicolon. As the arguments of a nested Add are evaluated first, an inner entity gets the lower
// number and stands before the one that names it.
QByteArray Ap202Writer::Add(const QByteArray& entity) {
    // The counter moves on with each call, and Write starts it at 1 together with an empty m_data;
    // resetting one without the other would give duplicate or misleading numbers.
    const QByteArray reference = '#' + QByteArray::number(m_nextInstance++);
    m_data += reference + '=' + entity + ";\r\n";
    return reference;
}

// Writes a new instance at each call; equal points are not looked up. A caller that wants to share
// a point keeps the reference, as LineItem does with the start.
QByteArray Ap202Writer::Point(double x, double y) {
    return Add("CARTESIAN_POINT('',(" + Ap202Real(x) + ',' + Ap202Real(y) + "))");
}

// The angle is in radians and turns the local x axis. The origin and the axis are written first,
// so one call uses three instance numbers.
QByteArray Ap202Writer::Placement(double x, double y, double radians) {
    const QByteArray origin = Point(x, y);
    // Right angles give exact axes, not a cosine of 6E-17.
    const auto snapped = [](double value) { return std::abs(value) < 1e-15 ? 0.0 : value; };
    // At 90 degrees the cosine is about 6E-17, which falls under the 1E-15 limit, and the
    // direction is written as (0.,1.).
    const QByteArray axis = Add("DIRECTION('',(" + Ap202Real(snapped(std::cos(radians))) + ',' +
                                Ap202Real(snapped(std::sin(radians))) + "))");
    return Add("AXIS2_PLACEMENT_2D(''," + origin + ',' + axis + ')');
}

QByteArray Ap202Writer::LengthUnit() {
    // An empty reference means that the unit has not been written; the first width asks for it and
    // later widths name the same instance.
    if (m_lengthUnit.isEmpty()) {
        m_lengthUnit = Add("(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.))");
    }
    return m_lengthUnit;
}

// Returns the reference of the colour entity for an SXF code, writing it at first use and taking
// it from m_colours afterwards. Low codes become schema colours, the other pre-defined ones RGB
// values under an SXF name, and user codes RGB values without a name.
QByteArray Ap202Writer::Colour(int code) {
    if (const auto known = m_colours.find(code); known != m_colours.end()) {
        return known->second;
    }
    const int predefined = static_cast<int>(sxftables::kPredefinedColors.size());
    // User codes count from kFirstUserColorCode in the order in which WriteTableRecord met their
    // records, so the difference is the index in m_userColors.
    const int user = code - sxftables::kFirstUserColorCode;
    if ((code < 1 || code > predefined) &&
        (user < 0 || user >= static_cast<int>(m_userColors.size()))) {
        // From here the code is 1, and the entry below is stored under 1. The unknown code itself
        // is not remembered, so a user colour defined later under it is still found.
        code = 1;
    }
    QByteArray colour;
    // The code has been checked to be at least 1, so code - 1 is a valid index here and in the
    // branch below.
    if (code <= kAp202SchemaColours) {
        colour = Add("DRAUGHTING_PRE_DEFINED_COLOUR(" +
                     P21Writer::QuotedString(
                         QString::fromLatin1(sxftables::kPredefinedColors[code - 1].name)) +
                     ')');
    } else {
        int r = 0;
        int g = 0;
        int b = 0;
        QString name;
        if (code <= predefined) {
            // The table packs a colour as 0xRRGGBB. 0xFF8000 gives 255, 128 and 0, written below
            // as 1., about 0.502 and 0.
            const std::uint32_t rgb = sxftables::kPredefinedColors[code - 1].rgb;
            r = static_cast<int>((rgb >> 16) & 0xFF);
            g = static_cast<int>((rgb >> 8) & 0xFF);
            b = static_cast<int>(rgb & 0xFF);
            name = QStringLiteral("$$SXF_") +
                   QString::fromLatin1(sxftables::kPredefinedColors[code - 1].name);
        } else {
            // A user colour leaves the name empty; the pre-defined ones carry the "$$SXF_" prefix
            // and their table name.
            std::tie(r, g, b) = m_userColors[user];
        }
        colour = Add("COLOUR_RGB(" + P21Writer::QuotedString(name) + ',' + Ap202Real(r / 255.0) +
                     ',' + Ap202Real(g / 255.0) + ',' + Ap202Real(b / 255.0) + ')');
    }
    m_colours.emplace(code, colour);
    return colour;
}

// Works like Colour, for line types: a schema font by name where there is one, otherwise a font
// built of dash and gap patterns, remembered by code in m_curveFonts.
QByteArray Ap202Writer::CurveFont(int code) {
    if (const auto known = m_curveFonts.find(code); known != m_curveFonts.end()) {
        return known->second;
    }
    const int predefined = static_cast<int>(sxftables::kPredefinedLineTypeNames.size());
    const int user = code - sxftables::kFirstUserLineTypeCode;
    if ((code < 1 || code > predefined) &&
        (user < 0 || user >= static_cast<int>(m_userLineTypes.size()))) {
        // As in Colour, the entry is then stored under 1 and not under the unknown code, so a line
        // type defined later can still take that code.
        code = 1;
    }
    QByteArray font;
    // The first test guards the index: kAp202SchemaCurveFont covers the pre-defined codes only,
    // and user codes lie above them.
    if (code <= predefined && kAp202SchemaCurveFont[code - 1]) {
        font = Add("DRAUGHTING_PRE_DEFINED_CURVE_FONT(" +
                   P21Writer::QuotedString(
                       QString::fromLatin1(sxftables::kPredefinedLineTypeNames[code - 1])) +
                   ')');
    } else {
        // Past the check above, a code higher than the pre-defined ones has a valid index in
        // m_userLineTypes, so both uses of own below may index with user.
        const bool own = code > predefined;
        const QString name =
            own ? m_userLineTypes[user].first
                : QStringLiteral("$$") +
                      QString::fromLatin1(sxftables::kPredefinedLineTypeNames[code - 1]) + u'_';
        const std::vector<double>& pitches =
            own ? m_userLineTypes[user].second : Ap202PredefinedPitches()[code - 1];
        QByteArray patterns;
        // One pattern takes two pitches, the visible length and the gap. The test on i + 1 drops a
        // last pitch without a partner: {6, 1.5, 3} gives only the pattern (6, 1.5). The patterns
        // are written here, before the font that lists them.
        for (std::size_t i = 0; i + 1 < pitches.size(); i += 2) {
            patterns += (patterns.isEmpty() ? "" : ",") +
                        Add("CURVE_STYLE_FONT_PATTERN(" + Ap202Real(pitches[i]) + ',' +
                            Ap202Real(pitches[i + 1]) + ')');
        }
        font = Add("CURVE_STYLE_FONT(" + P21Writer::QuotedString(name) + ",(" + patterns + "))");
    }
    m_curveFonts.emplace(code, font);
    return font;
}

// Returns the length measure for a width code. The user widths follow directly on the pre-defined
// ones, in the order of their records.
QByteArray Ap202Writer::Width(int code) {
    if (const auto known = m_widths.find(code); known != m_widths.end()) {
        return known->second;
    }
    // The first user code is kPredefinedWidthCount + 1, which gives index 0; a pre-defined code
    // gives a negative number and fails the test below.
    const int user = code - sxftables::kPredefinedWidthCount - 1;
    // The thinnest choice is not searched for: a code that matches neither range simply keeps the
    // first entry of the table.
    double width = sxftables::kPredefinedWidths[0];
    if (code >= 1 && code <= sxftables::kPredefinedWidthCount) {
        width = sxftables::kPredefinedWidths[code - 1];
    } else if (user >= 0 && user < static_cast<int>(m_userWidths.size())) {
        width = m_userWidths[user];
    }
    const QByteArray unit = LengthUnit();
    const QByteArray measure = Add("LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(" +
                                   Ap202Real(width) + ")," + unit + ')');
    // Stored under the code as asked, also when the default was used. A width record that comes
    // after the first use of its code would therefore not change it, unlike a colour or line type.
    m_widths.emplace(code, measure);
    return measure;
}

// Gives the bare CURVE_STYLE, which a hatching names directly; CurveStyle wraps it in an
// assignment for styled items. The layer in the codes is not used.
QByteArray Ap202Writer::CurveStyleOnly(const Codes& codes) {
    // The three references are taken in separate statements because C++ leaves the order of the
    // operands of + open. Inside one expression the instance numbers could differ from compiler to
    // compiler.
    const QByteArray font = CurveFont(codes.lineType);
    const QByteArray width = Width(codes.width);
    const QByteArray colour = Colour(codes.color);
    return Add("CURVE_STYLE(''," + font + ',' + width + ',' + colour + ')');
}

QByteArray Ap202Writer::CurveStyle(const Codes& codes) {
    // The layer is not part of the key, so curves on different layers with the same colour, line
    // type and width share one assignment.
    const auto key = std::make_tuple(codes.color, codes.lineType, codes.width);
    if (const auto known = m_curveStyles.find(key); known != m_curveStyles.end()) {
        return known->second;
    }
    const QByteArray assignment =
        Add("PRESENTATION_STYLE_ASSIGNMENT((" + CurveStyleOnly(codes) + "))");
    m_curveStyles.emplace(key, assignment);
    return assignment;
}

// One source instance serves the text font, the hatches known by name and the tile symbols. It is
// written when the first of them needs it.
QByteArray Ap202Writer::ExternalSource() {
    if (m_externalSource.isEmpty()) {
        m_externalSource = Add("EXTERNAL_SOURCE(IDENTIFIER('scadec'))");
    }
    return m_externalSource;
}

// The texts share this one font instance; TextItem does not read the font field of its record.
QByteArray Ap202Writer::TextFont() {
    if (m_textFont.isEmpty()) {
        const QByteArray source = ExternalSource();
        m_textFont = Add("EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER('MS Gothic')," + source + ')');
    }
    return m_textFont;
}

// Height and width are those of one letter's box, not of the string. Angles arrive in degrees and
// are converted only in the output, so the key holds the values as they came.
QByteArray Ap202Writer::TextStyle(int color, double height, double width, double slantDegrees,
                                  double rotationDegrees, double spacing) {
    // The doubles are compared exactly: two texts share a style only when these six values are
    // identical, and a letter width that differs in its last digit gives a new one.
    const auto key = std::make_tuple(color, height, width, slantDegrees, rotationDegrees, spacing);
    if (const auto known = m_textStyles.find(key); known != m_textStyles.end()) {
        return known->second;
    }
    const QByteArray appearance = Add("TEXT_STYLE_FOR_DEFINED_FONT(" + Colour(color) + ')');
    // A single complex instance of three parts: the colour goes in through the appearance, the box
    // carries size and angles, and the spacing has a part of its own.
    const QByteArray style =
        Add("(TEXT_STYLE(''," + appearance + ")TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(" +
            Ap202Real(height) + "),BOX_WIDTH(" + Ap202Real(width) + "),BOX_SLANT_ANGLE(" +
            Ap202Radians(slantDegrees) + "),BOX_ROTATE_ANGLE(" + Ap202Radians(rotationDegrees) +
            ")))TEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(" + Ap202Real(spacing) + ")))");
    const QByteArray assignment = Add("PRESENTATION_STYLE_ASSIGNMENT((" + style + "))");
    m_textStyles.emplace(key, assignment);
    return assignment;
}

// Closes a complex instance: the parts given, then REPRESENTATION_ITEM and STYLED_ITEM, then the
// tail. Part names have to stay in alphabetical order, so parts may hold only names that sort
// before REPRESENTATION_ITEM and tail only names after STYLED_ITEM, such as TERMINATOR_SYMBOL. The
// name is read as Latin-1. Nothing is added to the sheet or a layer; that is left to the caller.
QByteArray Ap202Writer::StyledInstance(const QByteArray& parts, const QByteArray& name,
                                       const QByteArray& styles, const QByteArray& item,
                                       const QByteArray& tail) {
    return Add('(' + parts + "REPRESENTATION_ITEM(" +
               P21Writer::QuotedString(QString::fromLatin1(name)) + ")STYLED_ITEM((" + styles +
               ")," + item + ')' + tail + ')');
}

void Ap202Writer::Styled(const QByteArray& item, const QByteArray& styleAssignment, int layer,
                         bool text) {
    AddToLayer(StyledInstance(text ? kAp202TextParts : kAp202CurveParts, {}, styleAssignment, item),
               layer);
}

// Files a finished item under the sheet and its layer. Pieces of a dimension or leader pass false
// for onSheet, because the sheet lists the callout that holds them, while the layer lists the
// pieces themselves.
void Ap202Writer::AddToLayer(const QByteArray& styled, int layer, bool onSheet) {
    if (onSheet) {
        m_drawnItems.push_back(styled);
    }
    // Layer codes start at 1 in the order of the layer records. Code 0 or one not yet defined puts
    // the item on no layer, but does not keep it from being drawn.
    if (layer >= 1 && layer <= static_cast<int>(m_layerItems.size())) {
        m_layerItems[layer - 1].push_back(styled);
    }
}

// Collects the user tables without writing an instance. Only the position of a record within its
// kind gives it its code, so an entry must not be skipped or reordered. Returns false for other
// records, and WriteRecord goes on with them.
bool Ap202Writer::WriteTableRecord(const SxfRecord& record) {
    const QByteArray& name = record.name;
    const auto& args = record.arguments;
    if (name == "user_defined_colour_feature") {
        m_userColors.emplace_back(Ap202RecordInteger(args, 0), Ap202RecordInteger(args, 1),
                                  Ap202RecordInteger(args, 2));
        return true;
    }
    if (name == "user_defined_font_feature") {
        // The name is the first field and the pitches the third; a short record still adds an
        // entry, which keeps the codes of the following line types in step.
        m_userLineTypes.emplace_back(
            SxfTextCodec::DecodeShiftJis(args.empty() ? QByteArray() : args[0]),
            Ap202RecordList(args.size() > 2 ? args[2] : QByteArray()));
        return true;
    }
    if (name == "width_feature") {
        m_userWidths.push_back(Ap202RecordNumber(args, 0));
        return true;
    }
    if (name == "layer_feature") {
        // A second field other than 0 means visible. A missing one reads as 0, and WriteLayers
        // then marks the layer invisible.
        m_layers.emplace_back(SxfTextCodec::DecodeShiftJis(args.empty() ? QByteArray() : args[0]),
                              Ap202RecordInteger(args, 1) != 0);
        // m_layers and m_layerItems must grow together: AddToLayer checks against the size of one,
        // and WriteLayers uses the same index for both.
        m_layerItems.emplace_back();
        return true;
    }
    return false;
}

bool Ap202Writer::WriteCurve(const SxfRecord& record, const Codes& codes) {
    const QByteArray item = CurveGeometry(record);
    // An empty item means that the name is not a curve's. CurveGeometry has written nothing in
    // that case, so WriteRecord can go on and try the record as a dimension or leader.
    if (item.isEmpty()) {
        return false;
    }
    Styled(item, CurveStyle(codes), codes.layer, false);
    return true;
}

// The names here must match those that CurveGeometry handles. A name listed only here would be
// held back and then counted as unwritten; one handled only there would never become a member of a
// composite curve.
bool Ap202Writer::IsCurveRecord(const QByteArray& name) {
    return name == "line_feature" || name == "polyline_feature" || name == "circle_feature" ||
           name == "arc_feature" || name == "ellipse_feature" || name == "ellipse_arc_feature" ||
           name == "spline_feature";
}

// Writes the bare geometry of a curve and returns its reference, or an empty one for another
// record. Style and layer are left out, since WriteCurve styles the result while a composite curve
// uses it as a segment. Fields 0 to 3 are the layer and style codes, so the geometry starts at 4.
QByteArray Ap202Writer::CurveGeometry(const SxfRecord& record) {
    const QByteArray& name = record.name;
    const auto& args = record.arguments;
    const auto number = [&](std::size_t index) { return Ap202RecordNumber(args, index); };
    QByteArray item;
    if (name == "line_feature") {
        item = LineItem(number(4), number(5), number(6), number(7));
    } else if (name == "polyline_feature") {
        // Field 4 is not read; the number of points follows from the two lists at 5 and 6.
        item = PolylineItem(args.size() > 5 ? args[5] : QByteArray(),
                            args.size() > 6 ? args[6] : QByteArray());
    } else if (name == "circle_feature" || name == "arc_feature") {
        // The circle is not turned, so an arc's trimming angles count from the drawing's x axis.
        const QByteArray placement = Placement(number(4), number(5), 0.0);
        item = Add("CIRCLE(''," + placement + ',' + Ap202Real(number(6)) + ')');
        // The circle becomes the basis of the trimmed curve, and item then refers to the arc
        // alone. Direction is field 7, the angles 8 and 9: direction 0 from 0 to 90 degrees is
        // written as 0., about 1.5708 and .T.
        if (name == "arc_feature") {
            // Direction 0 runs counter-clockwise, with the circle's sense.
            item = Add("TRIMMED_CURVE(''," + item + ",(PARAMETER_VALUE(" + Ap202Radians(number(8)) +
                       ")),(PARAMETER_VALUE(" + Ap202Radians(number(9)) + "))," +
                       (Ap202RecordInteger(args, 7) == 0 ? ".T." : ".F.") + ",.PARAMETER.)");
        }
    } else if (name == "ellipse_feature" || name == "ellipse_arc_feature") {
        // The arc form has its direction in field 8, which moves the rotation from 8 to 9 and puts
        // the two angles in 10 and 11.
        const bool arc = name == "ellipse_arc_feature";
        const QByteArray placement =
            Placement(number(4), number(5), number(arc ? 9 : 8) * std::numbers::pi / 180.0);
        item = Add("ELLIPSE(''," + placement + ',' + Ap202Real(number(6)) + ',' +
                   Ap202Real(number(7)) + ')');
        if (arc) {
            // The angles are the ellipse's own parameter, from its long axis.
            item =
                Add("TRIMMED_CURVE(''," + item + ",(PARAMETER_VALUE(" + Ap202Radians(number(10)) +
                    ")),(PARAMETER_VALUE(" + Ap202Radians(number(11)) + "))," +
                    (Ap202RecordInteger(args, 8) == 0 ? ".T." : ".F.") + ",.PARAMETER.)");
        }
    } else if (name == "spline_feature") {
        // Closed flag (0 closed, 1 open), point count, x and y lists; a
        // cubic through the record's points as SXF programs write it.
        const std::vector<double> xs = Ap202RecordList(args.size() > 6 ? args[6] : QByteArray());
        // The closed flag in field 4 puts the lists one place later than a polyline's, at 6 and 7.
        const std::vector<double> ys = Ap202RecordList(args.size() > 7 ? args[7] : QByteArray());
        QByteArray points;
        // The lists are read separately and may differ in length; points without a partner are
        // left out.
        for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
            points += (points.isEmpty() ? "" : ",") + Point(xs[i], ys[i]);
        }
        item = Add("BEZIER_CURVE('',3,(" + points + "),.UNSPECIFIED.," +
                   (Ap202RecordInteger(args, 4) == 0 ? ".T." : ".F.") + ",.U.)");
    }
    return item;
}

// Writes a straight line as an unbounded LINE cut at its two end points. The base is where the
// LINE starts, which for a projection line is a point other than its ends; a NaN baseX means none
// is given, and the start point is shared instead.
QByteArray Ap202Writer::LineItem(double x1, double y1, double x2, double y2, double baseX,
                                 double baseY) {
    const QByteArray start = Point(x1, y1);
    const QByteArray end = Point(x2, y2);
    const QByteArray base =
        std::isnan(baseX) ? start : Point(baseX, std::isnan(baseY) ? 0.0 : baseY);
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // From (0,0) to (3,4) the length is 5 and the direction (0.6, 0.8). Where both ends coincide
    // the direction is set to (1,0), which avoids a division by zero.
    const double length = std::hypot(dx, dy);
    const QByteArray direction =
        Add("DIRECTION('',(" + Ap202Real(length > 0.0 ? dx / length : 1.0) + ',' +
            Ap202Real(length > 0.0 ? dy / length : 0.0) + "))");
    const QByteArray vector = Add("VECTOR(''," + direction + ',' + Ap202Real(length) + ')');
    const QByteArray line = Add("LINE(''," + base + ',' + vector + ')');
    // The direction was taken from start to end, so the sense is always .T. The cut is by points
    // and not by parameters, so it does not depend on where the base lies.
    return Add("TRIMMED_CURVE(''," + line + ",(" + start + "),(" + end + "),.T.,.CARTESIAN.)");
}

// Writes one arrow of a dimension and returns its reference, or an empty one if the record shows
// none. The index at points to the arrow's first of five fields, and dx, dy is the direction it
// points in, of any length. sharedStyle carries the style from the first arrow to the second and
// must be empty at the start of a dimension.
QByteArray Ap202Writer::Terminator(const std::vector<QByteArray>& args, std::size_t at, int color,
                                   const QByteArray& curve, double dx, double dy,
                                   const QByteArray& name, QByteArray& sharedStyle) {
    // Code, in or out, x, y and scale; no arrow where the second is 0.
    const int code = Ap202RecordInteger(args, at);
    // Leaves before anything is written and before sharedStyle is touched. If the first arrow is
    // missing, the second one therefore writes the style and is marked .ORIGIN.
    if (Ap202RecordInteger(args, at + 1) == 0) {
        return {};
    }
    const auto number = [&](std::size_t index) { return Ap202RecordNumber(args, at + index); };
    const QByteArray placement = Placement(number(2), number(3), std::atan2(dy, dx));
    const QByteArray scale = Ap202Real(number(4));
    // The record has a single scale for an arrow, used for both axes of the target so the symbol
    // keeps its shape.
    const QByteArray target =
        Add("SYMBOL_TARGET(''," + placement + ',' + scale + ',' + scale + ')');
    const QByteArray symbol = Add("PRE_DEFINED_TERMINATOR_SYMBOL('" + Ap202ArrowName(code) + "')");
    const QByteArray defined = Add("DEFINED_SYMBOL(''," + symbol + ',' + target + ')');
    // The first arrow of a dimension styles the second and marks its origin.
    const bool second = !sharedStyle.isEmpty();
    if (!second) {
        const QByteArray colour = Add("SYMBOL_COLOUR(" + Colour(color) + ')');
        const QByteArray style = Add("SYMBOL_STYLE(''," + colour + ')');
        sharedStyle = Add("PRESENTATION_STYLE_ASSIGNMENT((" + style + "))");
    }
    const QByteArray parts = QByteArray(
                                 "ANNOTATION_OCCURRENCE()ANNOTATION_SYMBOL_OCCURRENCE()"
                                 "DIMENSION_CURVE_TERMINATOR(") +
                             (second ? ".TARGET." : ".ORIGIN.") +
                             ")DRAUGHTING_ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()";
    // curve is the styled dimension line and not its geometry, because the terminator refers to
    // the annotation it ends.
    return StyledInstance(parts, name, sharedStyle, defined, "TERMINATOR_SYMBOL(" + curve + ')');
}

// Writes a dimension as its line or arc, projection lines, value and arrows, collected in items
// and bound together by one dimension entity. kLayouts says where a record keeps these pieces, so
// a further kind with the same blocks needs only a row there. Returns false, with nothing written,
// if the name is unknown or the record too short.
bool Ap202Writer::WriteDimension(const SxfRecord& record, const Codes& codes) {
    // Where each dimension record keeps its projection lines, arrows and
    // value: the dimension line at 4 to 7, or the arc's centre, radius and
    // counter-clockwise start and end angles at 4 to 8.
    struct Layout {
        const char* record;
        const char* entity;
        // Selects how fields 4 onward are read, and with it the curve written and the direction of
        // the arrows.
        bool arc;
        int projections;  // the first projection's flag, -1 for none
        // A projection line takes seven fields and an arrow five. In the linear row the lines are
        // at 8 and 15, the arrows at 22 and 27, and the value at 32. A single arrow must be in the
        // first place, since a negative second entry is what marks a dimension with one arrow.
        int arrows[2];    // -1 for none
        int value;        // the value's shown flag
    };
    static constexpr std::array<Layout, 5> kLayouts = {{
        {"linear_dim_feature", "LINEAR_DIMENSION", false, 8, {22, 27}, 32},
        {"radius_dim_feature", "RADIUS_DIMENSION", false, -1, {8, -1}, 13},
        {"diameter_dim_feature", "DIAMETER_DIMENSION", false, -1, {8, 13}, 18},
        {"angular_dim_feature", "ANGULAR_DIMENSION", true, 9, {23, 28}, 33},
        {"curve_dim_feature", "CURVE_DIMENSION", true, 9, {23, 28}, 33},
    }};
    const Layout* layout = nullptr;
    for (const Layout& candidate : kLayouts) {
        if (record.name == candidate.record) {
            layout = &candidate;
        }
    }
    const auto& args = record.arguments;
    // The text has eleven fields after the value's flag, so the last index needed is value + 11; a
    // linear dimension needs 44 fields. The shortest accepted record has 25, which also covers the
    // direct use of args[0] to args[8] below.
    if (layout == nullptr || static_cast<int>(args.size()) < layout->value + 12) {
        return false;
    }
    const auto number = [&](int index) { return Ap202RecordNumber(args, index); };
    const QByteArray lineStyle = CurveStyle(codes);
    // The arc is written counter-clockwise, as an arc record of direction 0.
    SxfRecord arc;
    arc.name = "arc_feature";
    // A dimension record has no direction field. A 0 is put in at index 7, which moves the angles
    // to 8 and 9, where CurveGeometry expects an arc's.
    arc.arguments = {args[0], args[1], args[2], args[3], args[4],
                     args[5], args[6], "0",     args[7], args[8]};
    const QByteArray dimensionCurve =
        layout->arc ? CurveGeometry(arc) : LineItem(number(4), number(5), number(6), number(7));
    const QByteArray dimensionLine =
        StyledInstance(kAp202DimensionCurveParts, {}, lineStyle, dimensionCurve);
    // On the layer but not on the sheet, which lists the dimension as a whole at the end of this
    // method.
    AddToLayer(dimensionLine, codes.layer, false);
    QByteArray items = dimensionLine;
    // A layout without projection lines has -1 here and skips the loop.
    for (int i = 0; layout->projections >= 0 && i < 2; ++i) {
        // Shown flag, then the base point and the line's two ends.
        const int at = layout->projections + 7 * i;
        if (Ap202RecordInteger(args, at) != 1) {
            continue;
        }
        // The record gives the base point first, while LineItem takes the two ends first and the
        // base last.
        const QByteArray curve = LineItem(number(at + 3), number(at + 4), number(at + 5),
                                          number(at + 6), number(at + 1), number(at + 2));
        // The number in the name is the line's place in the record, so the second line stays
        // "$$SXF_prj_2" when the first is not shown.
        items += ',' + StyledInstance(kAp202ProjectionCurveParts,
                                      "$$SXF_prj_" + QByteArray::number(i + 1), lineStyle, curve);
    }
    // The value's text fields begin after its flag. The reference is used twice, in the dimension
    // and in the callout.
    const QByteArray text =
        TextItem(args, layout->value + 1, codes.layer, codes.color, "dimension value", false);
    items += ',' + text;
    // An arrow points along the dimension line: out of it when the record
    // says so, the one nearer the line's start against the line. On an arc
    // "along" is counter-clockwise at the arrow's tip.
    const double startAngle = number(7) * std::numbers::pi / 180.0;
    // The start of an arc lies at its start angle: centre (0,0), radius 10 and angle 0 give
    // (10,0). A straight dimension starts at its first point.
    const double startX = layout->arc ? number(4) + number(6) * std::cos(startAngle) : number(4);
    const double startY = layout->arc ? number(5) + number(6) * std::sin(startAngle) : number(5);
    // Unit vector along the dimension line at an arrow. On an arc it is the radius to the tip
    // turned a quarter to the left: centre (0,0) and tip (10,0) give (0,1), the counter-clockwise
    // tangent. A zero length falls back to (1,0).
    const auto along = [&](int at) {
        const double dx = layout->arc ? number(5) - number(at + 3) : number(6) - number(4);
        const double dy = layout->arc ? number(at + 2) - number(4) : number(7) - number(5);
        const double length = std::hypot(dx, dy);
        return std::pair{length > 0.0 ? dx / length : 1.0, length > 0.0 ? dy / length : 0.0};
    };
    const auto distanceToStart = [&](int at) {
        return std::hypot(number(at + 2) - startX, number(at + 3) - startY);
    };
    // The record's order of the arrows need not follow the line, so the nearer one is taken as the
    // start's; on a tie it is the first. The test for a single arrow must come first, because the
    // second index is then -1.
    const bool firstAtStart = layout->arrows[1] < 0 || distanceToStart(layout->arrows[0]) <=
                                                           distanceToStart(layout->arrows[1]);
    QByteArray arrowStyle;
    for (int i = 0; i < 2; ++i) {
        const int at = layout->arrows[i];
        if (at < 0) {
            continue;
        }
        // Exactly one of two arrows is at the start: the first if firstAtStart holds, otherwise
        // the second.
        const bool atStart = (i == 0) == firstAtStart;
        // Flag 2 turns the arrow inward. For two arrows on a line from (0,0) to (10,0), an outward
        // arrow at x = 0 points to (-1,0) and one at x = 10 to (1,0); inward arrows are the other
        // way round.
        const bool inward = Ap202RecordInteger(args, at + 1) == 2;
        // A radius has its one arrow at the curve, the line's end.
        const double sign =
            layout->arrows[1] < 0 ? (inward ? -1.0 : 1.0) : ((inward == atStart) ? 1.0 : -1.0);
        const QByteArray name =
            layout->arrows[1] < 0 ? QByteArray() : "$$SXF_arw_" + QByteArray::number(i + 1);
        const auto [dx, dy] = along(at);
        // arrowStyle is declared outside the loop so that the second arrow finds the style written
        // for the first.
        const QByteArray arrow = Terminator(args, at, codes.color, dimensionLine, sign * dx,
                                            sign * dy, name, arrowStyle);
        if (!arrow.isEmpty()) {
            items += ',' + arrow;
        }
    }
    // The callout holds the value alone, the dimension holds all the pieces, and the relationship
    // ties the two together.
    const QByteArray callout = Add("STRUCTURED_DIMENSION_CALLOUT('',(" + text + "))");
    const QByteArray dimension = Add(QByteArray(layout->entity) + "(''," + '(' + items + "))");
    Add("DIMENSION_CALLOUT_RELATIONSHIP('primary',''," + dimension + ',' + callout + ')');
    // The pieces carry their own styles, so the two wrappers get the null style. They are what
    // puts the dimension on the sheet or into a part.
    m_drawnItems.push_back(Add("STYLED_ITEM('',(" + NullStyle() + ")," + callout + ')'));
    m_drawnItems.push_back(Add("STYLED_ITEM('',(" + NullStyle() + ")," + dimension + ')'));
    return true;
}

// Writes the polyline and, if both pointers are given, hands back the lists as read. The two lists
// can differ in length there, so a caller must check both before using a point.
QByteArray Ap202Writer::PolylineItem(const QByteArray& xList, const QByteArray& yList,
                                     std::vector<double>* xsOut, std::vector<double>* ysOut) {
    const std::vector<double> xs = Ap202RecordList(xList);
    const std::vector<double> ys = Ap202RecordList(yList);
    QByteArray points;
    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
        points += (points.isEmpty() ? "" : ",") + Point(xs[i], ys[i]);
    }
    if (xsOut != nullptr && ysOut != nullptr) {
        *xsOut = xs;
        *ysOut = ys;
    }
    return Add("POLYLINE('',(" + points + "))");
}

// Writes a label or balloon: the leader line, the balloon's circle, the text if shown and the
// arrow, gathered in one callout. Returns false before writing anything if the record is of
// another kind or too short.
bool Ap202Writer::WriteLeader(const SxfRecord& record, const Codes& codes) {
    // Point count and lists, then for a balloon its circle's centre and
    // radius; the arrow's code and scale; the shown flag and the text.
    const bool balloon = record.name == "balloon_feature";
    if (!balloon && record.name != "label_feature") {
        return false;
    }
    const auto& args = record.arguments;
    // A balloon has its circle's centre and radius at 7 to 9, which moves the arrow and what
    // follows by three places.
    const std::size_t arrow = balloon ? 10 : 7;
    // The arrow's code, scale and the text's flag are followed by eleven text fields, fourteen in
    // all: a label needs 21 fields and a balloon 24. args[5] and args[6] below rely on this check.
    if (args.size() < arrow + 14) {
        return false;
    }
    std::vector<double> xs;
    std::vector<double> ys;
    const QByteArray style = CurveStyle(codes);
    // LEADER_CURVE sorts after the curve parts and before REPRESENTATION_ITEM, so it can be
    // appended. The call also fills xs and ys, which the arrow needs further down.
    const QByteArray leader = StyledInstance(QByteArray(kAp202CurveParts) + "LEADER_CURVE()", {},
                                             style, PolylineItem(args[5], args[6], &xs, &ys));
    // As with a dimension, the pieces go on the layer only; the callout is what the sheet lists.
    AddToLayer(leader, codes.layer, false);
    QByteArray items = leader;
    if (balloon) {
        const QByteArray placement =
            Placement(Ap202RecordNumber(args, 7), Ap202RecordNumber(args, 8), 0.0);
        const QByteArray circle =
            Add("CIRCLE(''," + placement + ',' + Ap202Real(Ap202RecordNumber(args, 9)) + ')');
        const QByteArray styled = StyledInstance(kAp202CurveParts, {}, style, circle);
        AddToLayer(styled, codes.layer, false);
        items += ',' + styled;
    }
    if (Ap202RecordInteger(args, arrow + 2) != 0) {
        items +=
            ',' + TextItem(args, arrow + 3, codes.layer, codes.color, "dimension value", false);
    }
    // The arrow at the first point, along the first segment.
    if (xs.size() >= 2 && ys.size() >= 2) {
        // With fewer than two points there is no segment to give a direction, and the arrow is
        // left out while the rest of the leader is still written.
        const double scale = Ap202RecordNumber(args, arrow + 1);
        const QByteArray placement =
            Placement(xs[0], ys[0], std::atan2(ys[1] - ys[0], xs[1] - xs[0]));
        const QByteArray target = Add("SYMBOL_TARGET(''," + placement + ',' + Ap202Real(scale) +
                                      ',' + Ap202Real(scale) + ')');
        const QByteArray symbol = Add("PRE_DEFINED_TERMINATOR_SYMBOL('" +
                                      Ap202ArrowName(Ap202RecordInteger(args, arrow)) + "')");
        const QByteArray defined = Add("DEFINED_SYMBOL(''," + symbol + ',' + target + ')');
        const QByteArray colour = Add("SYMBOL_COLOUR(" + Colour(codes.color) + ')');
        const QByteArray symbolStyle = Add("SYMBOL_STYLE(''," + colour + ')');
        const QByteArray assignment = Add("PRESENTATION_STYLE_ASSIGNMENT((" + symbolStyle + "))");
        // The arrow belongs to the leader by way of TERMINATOR_SYMBOL, and goes to neither the
        // layer nor the sheet by itself.
        items += ',' + StyledInstance(QByteArray(kAp202SymbolParts) + "LEADER_TERMINATOR()", {},
                                      assignment, defined, "TERMINATOR_SYMBOL(" + leader + ')');
    }
    const QByteArray callout = Add("LEADER_DIRECTED_CALLOUT('',(" + items + "))");
    m_drawnItems.push_back(Add("STYLED_ITEM('',(" + NullStyle() + ")," + callout + ')'));
    return true;
}

// Serves the items that only group others, such as callouts and part placements, whose contents
// bring their own styles. One instance is shared.
QByteArray Ap202Writer::NullStyle() {
    if (m_nullStyle.isEmpty()) {
        m_nullStyle = Add("PRESENTATION_STYLE_ASSIGNMENT((NULL_STYLE(.NULL.)))");
    }
    return m_nullStyle;
}

bool Ap202Writer::WritePointMarker(const SxfRecord& record) {
    // Layer, colour, x, y, marker code, angle and scale: a pre-defined
    // marker placed as a symbol, coloured by a symbol style.
    static constexpr std::array<const char*, 7> kMarkers = {
        "asterisk", "circle", "dot", "plus", "square", "triangle", "x",
    };
    const auto& args = record.arguments;
    const auto number = [&](std::size_t index) { return Ap202RecordNumber(args, index); };
    const int code = Ap202RecordInteger(args, 4);
    // A code outside 1 to 7, and so a missing one, is drawn as a dot.
    const char* marker = code >= 1 && code <= 7 ? kMarkers[code - 1] : "dot";
    const QByteArray placement =
        Placement(number(2), number(3), number(5) * std::numbers::pi / 180.0);
    // A missing scale would read as 0 and shrink the marker to nothing, so a record without the
    // field gets 1.
    const QByteArray scale = Ap202Real(args.size() > 6 ? number(6) : 1.0);
    const QByteArray target =
        Add("SYMBOL_TARGET(''," + placement + ',' + scale + ',' + scale + ')');
    const QByteArray symbol = Add(QByteArray("PRE_DEFINED_POINT_MARKER_SYMBOL('") + marker + "')");
    const QByteArray defined = Add("DEFINED_SYMBOL(''," + symbol + ',' + target + ')');
    const QByteArray colour = Add("SYMBOL_COLOUR(" + Colour(Ap202RecordInteger(args, 1)) + ')');
    const QByteArray style = Add("SYMBOL_STYLE(''," + colour + ')');
    const QByteArray assignment = Add("PRESENTATION_STYLE_ASSIGNMENT((" + style + "))");
    const QByteArray styled = StyledInstance(kAp202SymbolParts, {}, assignment, defined);
    AddToLayer(styled, Ap202RecordInteger(args, 0));
    return true;
}

// Writes a text from eleven fields starting at first and returns the styled item, so that a
// dimension or leader can list it among its pieces. Those callers pass false for onSheet; a text
// record of its own passes true.
QByteArray Ap202Writer::TextItem(const std::vector<QByteArray>& args, std::size_t first, int layer,
                                 int color, const QByteArray& name, bool onSheet) {
    // From first: font, text, base point x and y, height, width of the
    // string, spacing, angle, slant, base point code and direction.
    const auto number = [&](std::size_t index) { return Ap202RecordNumber(args, first + index); };
    const double height = number(4);
    const double width = number(5);
    const double spacing = number(6);
    const double angle = number(7);
    // The clamp keeps the table lookups below in range. A missing code reads as 0 and becomes 1,
    // the left end of the baseline.
    const int basePoint = std::clamp(Ap202RecordInteger(args, first + 9), 1, 9);
    // The file places a text on its baseline, as SXF readers expect of a
    // font of no metrics: a middle line text half its height above it, a
    // top line text its height, a bottom line text half its height below.
    const double up = basePoint <= 3 ? -height / 2.0 : basePoint <= 6 ? height / 2.0 : height;
    const double radians = angle * std::numbers::pi / 180.0;
    // The shift is at right angles to the writing direction, so it turns with the text. Height 4,
    // base point 5 and (10,20) give up = 2: at angle 0 the text is placed at (10,18), at 90
    // degrees at (12,20).
    const double x = number(2) + up * std::sin(radians);
    const double y = number(3) - up * std::cos(radians);
    static constexpr std::array<const char*, 3> kLines = {"baseline", "middleline", "topline"};
    static constexpr std::array<const char*, 3> kSides = {"left", "centre", "right"};
    // The codes run left, centre, right within a line and then line by line. Code 6 gives (6 - 1)
    // % 3 = 2, right, and (6 - 1) / 3 = 1, middleline.
    const QByteArray side = kSides[(basePoint - 1) % 3];
    const QByteArray line = kLines[(basePoint - 1) / 3];
    // Decoded before the letters are counted, since a Shift-JIS character can take two bytes.
    const QString text =
        SxfTextCodec::DecodeShiftJis(args.size() > first + 1 ? args[first + 1] : QByteArray());
    // The box holds one letter: the string's width less its spaces, shared.
    const double letters = static_cast<double>(std::max<qsizetype>(text.toUcs4().size(), 1));
    // Five letters in a width of 20 with a spacing of 1 leave (20 - 4) / 5 = 3.2 for each. Letters
    // are whole code points, and at least one is assumed so that an empty text does not divide by
    // zero. Spacing wider than the string gives 0, not a negative width.
    const double letterWidth = std::max(0.0, (width - spacing * (letters - 1.0)) / letters);
    const QByteArray style = TextStyle(color, height, letterWidth, number(8), angle, spacing);
    const QByteArray font = TextFont();
    const QByteArray placement = Placement(x, y, radians);
    // The extent is that of the whole string, while the style above holds the box of one letter.
    const QByteArray extent =
        Add("PLANAR_EXTENT(''," + Ap202Real(width) + ',' + Ap202Real(height) + ')');
    // The alignment is always on the baseline because the point has already been moved there. The
    // line the record asked for is kept only in the literal's name.
    const QByteArray literal =
        Add("TEXT_LITERAL_WITH_EXTENT('$$SXF_" + line + ' ' + side + "'," +
            P21Writer::QuotedString(text) + ',' + placement + ",'baseline " + side + "'," +
            (Ap202RecordInteger(args, first + 10) == 2 ? ".DOWN." : ".RIGHT.") + ',' + font + ',' +
            extent + ')');
    const QByteArray styled = StyledInstance(kAp202TextParts, name, style, literal);
    AddToLayer(styled, layer, onSheet);
    return styled;
}

// Closes a part: the items drawn since m_partStart become its contents, and a map is stored under
// its name for WritePartPlacement. The record must therefore follow the features of the part and
// come before its placements.
void Ap202Writer::WritePartDefinition(const SxfRecord& record) {
    // Name and kind (1 sheet part, 2 group of sheets, 3 group, 4 part): its
    // items are those written since the previous part, which leave the
    // sheet's list; they are placed from the origin.
    static constexpr std::array<const char*, 4> kPartPrefixes = {"FM_", "FG_", "G_", "P_"};
    const auto& args = record.arguments;
    const QByteArray plain = args.empty() ? QByteArray() : args[0];
    const int kind = std::clamp(Ap202RecordInteger(args, 1), 1, 4);
    // The parts share one origin and one context, written with the first part.
    if (m_partOrigin.isEmpty()) {
        m_partOrigin = Placement(0.0, 0.0, 0.0);
        m_partContext = Add("(GEOMETRIC_REPRESENTATION_CONTEXT(2)REPRESENTATION_CONTEXT('','2D'))");
    }
    QByteArray items;
    for (std::size_t i = std::min(m_partStart, m_drawnItems.size()); i < m_drawnItems.size(); ++i) {
        // The comma always follows the item because the origin closes the list, so a part without
        // items still gets a well-formed list.
        items += m_drawnItems[i] + ',';
    }
    // Takes the items off the list; otherwise the sheet would draw them a second time beside the
    // placements of the part.
    m_drawnItems.resize(std::min(m_partStart, m_drawnItems.size()));
    const QString name = QStringLiteral("$$SXF_") + QLatin1String(kPartPrefixes[kind - 1]) +
                         SxfTextCodec::DecodeShiftJis(plain);
    const QByteArray representation =
        Add("DRAUGHTING_SUBFIGURE_REPRESENTATION(" + P21Writer::QuotedString(name) + ",(" + items +
            m_partOrigin + ")," + m_partContext + ')');
    // The key is the name's raw bytes, which a placement record repeats, so no decoding is needed
    // to match them. A second part of the same name replaces the first for the placements that
    // follow.
    m_partMaps[plain] = {
        Add("SYMBOL_REPRESENTATION_MAP(" + m_partOrigin + ',' + representation + ')'), name};
    m_partStart = m_drawnItems.size();
}

bool Ap202Writer::WritePartPlacement(const SxfRecord& record) {
    // Layer, the part's name, the origin, angle and the two scales: a
    // symbol mapping the part onto its target.
    const auto& args = record.arguments;
    const auto part = m_partMaps.find(args.size() > 1 ? args[1] : QByteArray());
    // A placement of a part that has not been defined by now is refused and counted as unwritten.
    if (part == m_partMaps.end()) {
        return false;
    }
    const QByteArray placement = Placement(Ap202RecordNumber(args, 2), Ap202RecordNumber(args, 3),
                                           Ap202RecordNumber(args, 4) * std::numbers::pi / 180.0);
    // The two scales are separate, so a part can be stretched along one axis or mirrored by a
    // negative value.
    const QByteArray target =
        Add("SYMBOL_TARGET(''," + placement + ',' + Ap202Real(Ap202RecordNumber(args, 5)) + ',' +
            Ap202Real(Ap202RecordNumber(args, 6)) + ')');
    const QByteArray mapped =
        Add("(ANNOTATION_SYMBOL()GEOMETRIC_REPRESENTATION_ITEM()MAPPED_ITEM(" + part->second.map +
            ',' + target + ")REPRESENTATION_ITEM(''))");
    // Built by hand and not by StyledInstance, which reads its name as Latin-1: a part's name is
    // decoded text and can hold Japanese characters.
    AddToLayer(Add(QByteArray("(") + kAp202SymbolParts + "REPRESENTATION_ITEM(" +
                   P21Writer::QuotedString(part->second.name) + ")STYLED_ITEM((" + NullStyle() +
                   ")," + mapped + "))"),
               Ap202RecordInteger(args, 0));
    return true;
}

// Writes the sheet with the items left in m_drawnItems, then its size and title. An item drawn
// after this record would not be in the list, so the sheet has to come last.
void Ap202Writer::WriteSheet(const SxfRecord& record) {
    // Name, type (A0..A4, 9 free), orientation (1 landscape), free width
    // and height.
    const auto& args = record.arguments;
    const int type = Ap202RecordInteger(args, 1);
    const bool landscape = Ap202RecordInteger(args, 2) == 1;
    double width = Ap202RecordNumber(args, 3);
    double height = Ap202RecordNumber(args, 4);
    QByteArray sizeName = "free";
    // A type outside the table, such as 9, keeps the width and height of the record and the name
    // "free".
    if (type >= 0 && type < static_cast<int>(sxftables::kIsoSheetSizes.size())) {
        // The table holds the sizes in landscape order, and portrait swaps the two. Type 3 in
        // landscape is named "A3_horizontal".
        width = sxftables::kIsoSheetSizes[type][landscape ? 0 : 1];
        height = sxftables::kIsoSheetSizes[type][landscape ? 1 : 0];
        sizeName = 'A' + QByteArray::number(type);
    }
    sizeName += landscape ? "_horizontal" : "_vertical";
    QByteArray items;
    for (const QByteArray& item : m_drawnItems) {
        items += (items.isEmpty() ? "" : ",") + item;
    }
    const QByteArray context =
        Add("(GEOMETRIC_REPRESENTATION_CONTEXT(2)REPRESENTATION_CONTEXT('','2D'))");
    const QByteArray sheet =
        Add("DRAWING_SHEET_REVISION('" + sizeName + "',(" + items + ")," + context + ",'1')");
    // The sheet's lower left corner lies at the origin of the drawing's coordinates.
    const QByteArray corner = Placement(0.0, 0.0, 0.0);
    const QByteArray box =
        Add("PLANAR_BOX(''," + Ap202Real(width) + ',' + Ap202Real(height) + ',' + corner + ')');
    Add("PRESENTATION_SIZE(" + sheet + ',' + box + ')');
    Add("DRAUGHTING_TITLE((" + sheet + "),'JAPANESE'," +
        P21Writer::QuotedString(
            SxfTextCodec::DecodeShiftJis(args.empty() ? QByteArray() : args[0])) +
        ')');
}

// Writes one assignment for each layer, listing what AddToLayer has gathered. It must run after
// the last item has been written, as a later one would be missing here.
void Ap202Writer::WriteLayers() {
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        QByteArray items;
        for (const QByteArray& item : m_layerItems[i]) {
            items += (items.isEmpty() ? "" : ",") + item;
        }
        const QByteArray layer =
            Add("PRESENTATION_LAYER_ASSIGNMENT(" + P21Writer::QuotedString(m_layers[i].first) +
                ",'',(" + items + "))");
        // A hidden layer still lists its items; the extra entity is what turns it off.
        if (!m_layers[i].second) {
            Add("INVISIBILITY((" + layer + "))");
        }
    }
}

// Takes the records in file order. True means accepted: a held curve may still fail later, and
// FlushCurves counts it then.
bool Ap202Writer::TakeRecord(const SxfRecord& record) {
    // A composite curve takes the curves written just before it as its
    // members; a run of curves that no composite curve follows is drawn.
    if (IsCurveRecord(record.name)) {
        // The limit bounds the memory for a long run of plain curves. The held ones are drawn and
        // this curve starts a new run, so a composite curve takes only those still held.
        if (m_pendingCurves.size() >= kMaxPendingCurves) {
            FlushCurves();
        }
        m_pendingCurves.push_back(record);
        return true;
    }
    if (record.name == "composite_curve_org_feature") {
        WriteCompositeCurve(record);
        return true;
    }
    // Any other record ends the run. The curves are written first, which keeps the drawing order
    // and lets a part or sheet record find them in m_drawnItems.
    FlushCurves();
    return WriteRecord(record);
}

void Ap202Writer::FlushCurves() {
    for (const SxfRecord& pending : m_pendingCurves) {
        // Calls WriteRecord and not TakeRecord, which would put the curve back into the list being
        // walked.
        if (!WriteRecord(pending)) {
            ++m_unwritten;
        }
    }
    m_pendingCurves.clear();
}

// Joins the held curves into one composite curve, styles it with its own codes and stores it for
// WriteFill. The members' layers and styles are not used, as only their geometry is written.
void Ap202Writer::WriteCompositeCurve(const SxfRecord& record) {
    // Colour, line type, width and whether it is shown; its members the
    // curves before it, as segments.
    QByteArray segments;
    double sumX = 0.0;
    double sumY = 0.0;
    int points = 0;
    for (const SxfRecord& member : m_pendingCurves) {
        const QByteArray geometry = CurveGeometry(member);
        if (geometry.isEmpty()) {
            continue;
        }
        segments += (segments.isEmpty() ? "" : ",") +
                    Add("COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.," + geometry + ')');
        // A point inside the region for the fill: the mean of the members'
        // points (a polyline's or spline's own, a curve's centre).
        const auto& args = member.arguments;
        const bool listed = member.name == "polyline_feature" || member.name == "spline_feature";
        if (listed) {
            // A spline's closed flag puts its x list at 6, a polyline's is at 5; the y list
            // follows directly.
            const std::size_t at = member.name == "spline_feature" ? 6 : 5;
            const std::vector<double> xs = Ap202RecordList(args.size() > at ? args[at] : "");
            const std::vector<double> ys =
                Ap202RecordList(args.size() > at + 1 ? args[at + 1] : "");
            // The corners (0,0), (10,0), (10,10) and (0,10) sum to 20 and 20 over four points,
            // which gives (5,5).
            for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
                sumX += xs[i];
                sumY += ys[i];
                ++points;
            }
        } else if (member.name != "line_feature") {
            // Circles, ellipses and their arcs have the centre in fields 4 and 5 and count as one
            // point. Straight lines add nothing.
            sumX += Ap202RecordNumber(args, 4);
            sumY += Ap202RecordNumber(args, 5);
            ++points;
        }
    }
    // The members are used up here; left in the list, they would also be drawn as curves of their
    // own.
    m_pendingCurves.clear();
    const auto& args = record.arguments;
    // The record has no layer. The 0 fills that place, and the item goes straight to m_drawnItems
    // without AddToLayer.
    const Codes codes{0, Ap202RecordInteger(args, 0), Ap202RecordInteger(args, 1),
                      Ap202RecordInteger(args, 2)};
    const QByteArray curve = Add("COMPOSITE_CURVE('',(" + segments + "),.F.)");
    const QByteArray styled = StyledInstance(kAp202CurveParts, {}, CurveStyle(codes), curve);
    m_drawnItems.push_back(styled);
    // A hidden curve is still written and listed, since fills refer to its geometry.
    if (Ap202RecordInteger(args, 3) == 0) {
        Add("INVISIBILITY((" + styled + "))");
    }
    // The place in this list is the number by which fills name the curve, counted from 1. The
    // entry is added even when no member gave a segment, so the numbers after it do not shift.
    m_compositeCurves.push_back(
        {curve, points > 0 ? sumX / points : 0.0, points > 0 ? sumY / points : 0.0});
}

bool Ap202Writer::WriteFill(const SxfRecord& record) {
    // A solid fill: layer, colour, then the regions. A hatching: layer, the
    // count of line families, each (colour, line type, width, a point the
    // lines pass, spacing, angle), then the regions. The regions: the outer
    // curve's number, the count of islands and their numbers. An annotation
    // fill area of the curves, filled from a point inside the outer one.
    // A pattern known by name: layer, the name, then the regions.
    // Tiles: layer, the name, colour, the tile's point, the two repeats
    // (length and angle), x and y scales and the angle, then the regions.
    const bool solid = record.name == "fill_area_style_colour_feature";
    const bool named = record.name == "externally_defined_hatch_feature";
    const bool tiles = record.name == "fill_area_style_tiles_feature";
    if (!solid && !named && !tiles && record.name != "fill_area_style_hatching_feature") {
        return false;
    }
    const auto& args = record.arguments;
    const int families = solid || named || tiles ? 0
                                                 : std::clamp(Ap202RecordInteger(args, 1), 0,
                                                              sxftables::kMaxHatchFamilies);
    // Index of the outer curve's number. A hatching with two families has them at 2 and 3, the
    // outer curve at 4, the count of islands at 5 and their list at 6, so it needs seven fields.
    const std::size_t regions =
        tiles ? 12 : (solid || named ? 2 : 2 + static_cast<std::size_t>(families));
    if (args.size() < regions + 3) {
        return false;
    }
    // Returns null for a number without a curve. The pointers point into m_compositeCurves and
    // stay valid because nothing is added to it during this method.
    const auto curveOf = [&](int number) -> const CompositeCurve* {
        return number >= 1 && number <= static_cast<int>(m_compositeCurves.size())
                   ? &m_compositeCurves[number - 1]
                   : nullptr;
    };
    const CompositeCurve* outer = curveOf(Ap202RecordInteger(args, regions));
    if (outer == nullptr) {
        return false;
    }
    // The outer curve leads the list and the islands follow. An island number without a curve is
    // passed over, and the count in front of the list is not read.
    QByteArray boundaries = outer->curve;
    for (const double island : Ap202RecordList(args[regions + 2])) {
        if (const CompositeCurve* inner = curveOf(static_cast<int>(std::lround(island)))) {
            boundaries += ',' + inner->curve;
        }
    }
    const QByteArray area = Add("ANNOTATION_FILL_AREA('',(" + boundaries + "))");
    QByteArray fills;
    QByteArray inside;
    if (solid) {
        fills = Add("FILL_AREA_STYLE_COLOUR(''," + Colour(Ap202RecordInteger(args, 1)) + ')');
        inside = Point(outer->insideX, outer->insideY);
    } else if (named) {
        fills = Add("EXTERNALLY_DEFINED_HATCH_STYLE(IDENTIFIER(" +
                    P21Writer::QuotedString(SxfTextCodec::DecodeShiftJis(args[1])) + ")," +
                    ExternalSource() + ",'')");
        inside = Point(outer->insideX, outer->insideY);
    } else if (tiles) {
        // The tile is a symbol known by the name, styled on its own; the
        // second repeat is listed first.
        const auto number = [&](std::size_t index) { return Ap202RecordNumber(args, index); };
        // Fields 3 and 4 are the tile's point, 9 and 10 its scales and 11 its angle; the repeats
        // are at 5 and 7 with two fields each.
        const QByteArray target =
            Add("SYMBOL_TARGET(''," +
                Placement(number(3), number(4), number(11) * std::numbers::pi / 180.0) + ',' +
                Ap202Real(number(9)) + ',' + Ap202Real(number(10)) + ')');
        const QByteArray symbol =
            Add("EXTERNALLY_DEFINED_SYMBOL(IDENTIFIER(" +
                P21Writer::QuotedString(SxfTextCodec::DecodeShiftJis(args[1])) + ")," +
                ExternalSource() + ')');
        const QByteArray defined = Add("DEFINED_SYMBOL(''," + symbol + ',' + target + ')');
        const QByteArray colour = Add("SYMBOL_COLOUR(" + Colour(Ap202RecordInteger(args, 2)) + ')');
        const QByteArray symbolStyle = Add("SYMBOL_STYLE(''," + colour + ')');
        const QByteArray assignment = Add("PRESENTATION_STYLE_ASSIGNMENT((" + symbolStyle + "))");
        // The styled tile is named only by the fill style. It is not passed to AddToLayer, so it
        // is not drawn as a symbol of its own.
        const QByteArray tile =
            Add("FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE(''," +
                StyledInstance(kAp202SymbolParts, {}, assignment, defined) + ')');
        const auto repeat = [&](std::size_t at) {
            // The field at the given index is the length of the repeat, the next one its angle in
            // degrees.
            const double radians = number(at + 1) * std::numbers::pi / 180.0;
            const QByteArray along = Add("DIRECTION('',(" + Ap202Real(std::cos(radians)) + ',' +
                                         Ap202Real(std::sin(radians)) + "))");
            return Add("VECTOR(''," + along + ',' + Ap202Real(number(at)) + ')');
        };
        const QByteArray first = repeat(5);
        const QByteArray second = repeat(7);
        const QByteArray repeats =
            Add("TWO_DIRECTION_REPEAT_FACTOR(''," + second + ',' + first + ')');
        fills = Add("FILL_AREA_STYLE_TILES(''," + repeats + ",(" + tile + "),1.)");
        inside = Point(outer->insideX, outer->insideY);
    }
    // Each family's lines pass its point at its angle, repeated across it
    // at its spacing; listed last family first, the occurrence at the
    // first family's point.
    for (int i = families - 1; i >= 0; --i) {
        const std::vector<double> family = Ap202RecordList(args[2 + static_cast<std::size_t>(i)]);
        // The seven values are colour, line type, width, x, y, spacing and angle. An unreadable
        // one drops out of the list, so this test catches it as well as a short family.
        if (family.size() != 7) {
            return false;
        }
        const double radians = family[6] * std::numbers::pi / 180.0;
        const QByteArray start = Point(family[3], family[4]);
        // The direction of the lines turned a quarter to the left: for lines at 45 degrees it is
        // about (-0.707, 0.707). The spacing is measured along it.
        const QByteArray across = Add("DIRECTION('',(" + Ap202Real(-std::sin(radians)) + ',' +
                                      Ap202Real(std::cos(radians)) + "))");
        const QByteArray spacing = Add("VECTOR(''," + across + ',' + Ap202Real(family[5]) + ')');
        const QByteArray repeat = Add("ONE_DIRECTION_REPEAT_FACTOR(''," + spacing + ')');
        const Codes lineCodes{0, static_cast<int>(std::lround(family[0])),
                              static_cast<int>(std::lround(family[1])),
                              static_cast<int>(std::lround(family[2]))};
        // A hatching takes the CURVE_STYLE itself, without the assignment that CurveStyle adds.
        // The 0 for the layer has no effect here.
        const QByteArray lineStyle = CurveStyleOnly(lineCodes);
        const QByteArray hatching = Add("FILL_AREA_STYLE_HATCHING(''," + lineStyle + ',' + repeat +
                                        ',' + start + ',' + start + ',' + Ap202Real(radians) + ')');
        fills += (fills.isEmpty() ? "" : ",") + hatching;
        // Overwritten in each pass; the loop ends with the first family, so its point remains.
        inside = start;
    }
    // Empty only for a hatching without families, since the other kinds set their fill above.
    if (fills.isEmpty()) {
        return false;
    }
    const QByteArray style = Add("FILL_AREA_STYLE('',(" + fills + "))");
    const QByteArray assignment = Add("PRESENTATION_STYLE_ASSIGNMENT((" + style + "))");
    AddToLayer(Add("(ANNOTATION_FILL_AREA_OCCURRENCE(" + inside +
                   ")ANNOTATION_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
                   "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM('')STYLED_ITEM((" +
                   assignment + ")," + area + "))"),
               Ap202RecordInteger(args, 0));
    return true;
}

// Sends a record to the method for its kind and returns whether it was written. It does not hold
// curves back, so it serves both TakeRecord and FlushCurves.
bool Ap202Writer::WriteRecord(const SxfRecord& record) {
    // The prefix covers the colour, hatching and tile fills; hatches known by name need a test of
    // their own.
    if (record.name.startsWith("fill_area_style_") ||
        record.name == "externally_defined_hatch_feature") {
        return WriteFill(record);
    }
    if (WriteTableRecord(record)) {
        return true;
    }
    if (record.name == "drawing_sheet_feature") {
        WriteSheet(record);
        return true;
    }
    if (record.name == "text_string_feature") {
        // Layer, colour, then the text's fields.
        const auto& args = record.arguments;
        TextItem(args, 2, Ap202RecordInteger(args, 0), Ap202RecordInteger(args, 1), {}, true);
        return true;
    }
    if (record.name == "point_marker_feature") {
        return WritePointMarker(record);
    }
    if (record.name == "sfig_org_feature") {
        WritePartDefinition(record);
        return true;
    }
    if (record.name == "sfig_locate_feature") {
        return WritePartPlacement(record);
    }
    const auto& args = record.arguments;
    // The first four fields mean layer, colour, line type and width for curves, dimensions and
    // leaders alike.
    const Codes codes{Ap202RecordInteger(args, 0), Ap202RecordInteger(args, 1),
                      Ap202RecordInteger(args, 2), Ap202RecordInteger(args, 3)};
    // Each method returns false without writing if the name is not its own, so at most one of them
    // writes the record. False from all three marks it as unwritten.
    return WriteCurve(record, codes) || WriteDimension(record, codes) || WriteLeader(record, codes);
}

// Runs the whole export into out and returns false, with out unchanged, if reading the records
// fails. Records that could not be written do not count as failure; they are added to m_skipped.
bool Ap202Writer::Write(QByteArray& out, const QString& fileName) {
    m_data.clear();
    m_nextInstance = 1;
    // The sheet record comes last in the SFC form, after every feature it
    // lists; the layers follow it.
    m_unwritten = 0;
    m_pendingCurves.clear();
    m_compositeCurves.clear();
    m_drawnItems.clear();
    m_partStart = 0;
    m_partMaps.clear();
    m_partOrigin.clear();
    m_partContext.clear();
    m_externalSource.clear();
    if (!P21Writer::ForEachRecord(
            m_document, m_paperId, m_breakUp, fileName,
            [&](const SxfRecord& record) {
                // The callback returns true in either case, so an unwritten record is counted and
                // the run goes on.
                if (!TakeRecord(record)) {
                    ++m_unwritten;
                }
                return true;
            },
            m_skipped)) {
        return false;
    }
    // Curves at the very end have no record after them to release them. This must come before the
    // count is added and the layers are written, since it can change both.
    FlushCurves();
    m_skipped += m_unwritten;
    WriteLayers();
    // The instances are complete only now; FileText puts the rest of the file around them.
    out = P21Writer::FileText("AP202_mode", fileName, m_data);
    m_data.clear();
    return true;
}
