/*
 * Builds and keeps a tolerance frame: rows of boxed cells with a geometric symbol and texts,
 * written as one string with backslash codes. Text, locate point, angle and setting are the state
 * that gets set, copied, compared and stored; cells, layout and corners are derived from it by
 * Rebuild. A method that changes that state must therefore end in Rebuild, or hit tests and the
 * box would answer for the old frame. Rebuild splits the text, walks the cells in the frame's own
 * axes and turns lines, arcs and texts into drawing coordinates as it goes.
 */
#include "core/vivoru/features/Tolerance2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tools/DimensionText.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using FeatureMath::DirOf;
using FeatureMath::SegmentDistance;

// Cells are parted by "\|" and rows by "\*"; other backslash pairs stay in the cell undecoded. For
// example "\j\|0.1\|A\*\>\|0.2" gives the rows {"\j", "0.1", "A"} and {"\>", "0.2"}. A text that
// is not empty gives at least one row, and each row has at least one cell, so a trailing "\*" adds
// a row with one empty cell.
std::vector<QStringList> SplitCells(const QString& text) {
    std::vector<QStringList> rows;
    if (text.isEmpty()) {
        return rows;
    }
    rows.emplace_back();
    QString cell;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The pair is consumed as a whole, so in "\\|" the two backslashes belong together and the
        // bar is plain text. A single backslash at the very end has no partner and is kept as a
        // character.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            ++i;
            if (next == QLatin1Char('*')) {
                rows.back().append(cell);
                cell.clear();
                rows.emplace_back();
                continue;
            }
            if (next == QLatin1Char('|')) {
                rows.back().append(cell);
                cell.clear();
                continue;
            }
            cell.append(c);
            cell.append(next);
            continue;
        }
        cell.append(c);
    }
    rows.back().append(cell);
    return rows;
}

// Strokes of a characteristic symbol in a square of side l whose lower-left
// corner is (x0, y0), in frame coordinates (y up). The symbols are drawn,
// not written: few fonts hold them, and a frame must print as it shows.
struct ToleranceGlyphPen {
    // Start x, y and end x, y, still in frame coordinates; whoever supplies the pen maps them to
    // the drawing.
    std::function<void(double, double, double, double)> line;
    // Centre, radius, counter-clockwise from start to end (degrees).
    std::function<void(double, double, double, double, double)> arc;
};

// Returns false without having drawn anything when the code is unknown, so the caller can fall
// back to text.
bool DrawToleranceGlyph(QChar code, double x0, double y0, double l, const ToleranceGlyphPen& pen) {
    const double x1 = x0 + l;
    const double y1 = y0 + l;
    const double xc = x0 + l / 2;
    const double yc = y0 + l / 2;
    // Two half arcs, because a single arc from 0 to 360 degrees would start and end in the same
    // direction and could not be told from an empty one once its angles are reduced to one turn.
    const auto circle = [&](double radius) {
        pen.arc(xc, yc, radius, 0.0, 180.0);
        pen.arc(xc, yc, radius, 180.0, 360.0);
    };
    // The shaft runs from a to the tip b. The two head strokes start at the tip and point back
    // towards a, turned 25 degrees to either side, each 0.3 of the symbol's side long.
    const auto arrow = [&](double ax, double ay, double bx, double by) {
        pen.line(ax, ay, bx, by);
        const double back = std::atan2(ay - by, ax - bx);
        constexpr double kSpread = 25.0 * 3.14159265358979323846 / 180.0;
        for (const double side : {-kSpread, kSpread}) {
            pen.line(bx, by, bx + 0.3 * l * std::cos(back + side),
                     by + 0.3 * l * std::sin(back + side));
        }
    };
    switch (code.unicode()) {
        case u'u':  // straightness
            pen.line(x0, yc, x1, yc);
            return true;
        case u'c':  // flatness
            pen.line(x0, y0 + 0.1 * l, x0 + 0.3 * l, y1 - 0.1 * l);
            pen.line(x0 + 0.3 * l, y1 - 0.1 * l, x1, y1 - 0.1 * l);
            pen.line(x1, y1 - 0.1 * l, x0 + 0.7 * l, y0 + 0.1 * l);
            pen.line(x0 + 0.7 * l, y0 + 0.1 * l, x0, y0 + 0.1 * l);
            return true;
        case u'e':  // circularity
            circle(l / 2);
            return true;
        case u'g':  // cylindricity
            circle(0.2 * l);
            pen.line(x0, y0, xc, y1);
            pen.line(xc, y0, x1, y1);
            return true;
        case u'k':  // profile of a line
            // The centre lies at 0.3 of the height and the radius is half the side, so the arch
            // spans the full width and peaks at 0.8 of the height.
            pen.arc(xc, y0 + 0.3 * l, l / 2, 0.0, 180.0);
            return true;
        case u'd':  // profile of a surface
            pen.arc(xc, y0 + 0.3 * l, l / 2, 0.0, 180.0);
            pen.line(x0, y0 + 0.3 * l, x1, y0 + 0.3 * l);
            return true;
        case u'f':  // parallelism
            pen.line(x0, y0, xc, y1);
            pen.line(xc, y0, x1, y1);
            return true;
        case u'b':  // perpendicularity
            pen.line(x0, y0, x1, y0);
            pen.line(xc, y0, xc, y1);
            return true;
        case u'a':  // angularity
            pen.line(x0, y0, x1, y0);
            pen.line(x0, y0, x1, y1);
            return true;
        case u'j':  // position
            circle(0.3 * l);
            pen.line(x0, yc, x1, yc);
            pen.line(xc, y0, xc, y1);
            return true;
        case u'r':  // concentricity
            circle(0.3 * l);
            circle(l / 2);
            return true;
        case u'i':  // symmetry
            pen.line(x0, yc, x1, yc);
            pen.line(x0 + 0.2 * l, y1 - 0.2 * l, x0 + 0.8 * l, y1 - 0.2 * l);
            pen.line(x0 + 0.2 * l, y0 + 0.2 * l, x0 + 0.8 * l, y0 + 0.2 * l);
            return true;
        case u'h':  // circular runout
            arrow(x0 + 0.2 * l, y0, x0 + 0.8 * l, y1);
            return true;
        case u't':  // total runout
            pen.line(xc, y0, x0, y0);
            arrow(x0, y0, xc, y1);
            arrow(xc, y0, x1, y1);
            return true;
        default:
            return false;
    }
}

}  // namespace

Tolerance2dFeature::~Tolerance2dFeature() = default;

// Knows the same codes as DrawToleranceGlyph; a code added to one belongs in the other too. An
// unknown code gives an empty string.
QString Tolerance2dFeature::SymbolText(QChar code) {
    switch (code.unicode()) {
        case u'u':
            return QString(QChar(0x23E4));  // straightness
        case u'c':
            return QString(QChar(0x23E5));  // flatness
        case u'e':
            return QString(QChar(0x25CB));  // circularity
        case u'g':
            return QString(QChar(0x232D));  // cylindricity
        case u'k':
            return QString(QChar(0x2312));  // profile of a line
        case u'd':
            return QString(QChar(0x2313));  // profile of a surface
        case u'f':
            return QString(QChar(0x2225));  // parallelism
        case u'b':
            return QString(QChar(0x27C2));  // perpendicularity
        case u'a':
            return QString(QChar(0x2220));  // angularity
        case u'j':
            return QString(QChar(0x2316));  // position
        case u'r':
            return QString(QChar(0x25CE));  // concentricity
        case u'i':
            return QString(QChar(0x232F));  // symmetry
        case u'h':
            return QString(QChar(0x2197));  // circular runout
        case u't':
            return QString(QChar(0x2330));  // total runout
        default:
            return {};
    }
}

// Decodes the marks inside a cell for display; the stored cell keeps its codes. "\n0.1" becomes
// the diameter sign followed by 0.1, while "\\n" shows a backslash and an n, since the double
// backslash is consumed first.
QString Tolerance2dFeature::ShownCellText(const QString& cell) {
    QString out;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] != QLatin1Char('\\') || i + 1 >= cell.size()) {
            out.append(cell[i]);
            continue;
        }
        const QChar next = cell[i + 1];
        char16_t mark = 0;
        switch (next.unicode()) {
            case u'n':
                mark = 0x2300;
                break;  // diameter
            case u'm':
                mark = 0x24C2;
                break;  // maximum material
            case u'l':
                mark = 0x24C1;
                break;  // least material
            case u's':
                mark = 0x24C8;
                break;  // regardless of feature size
            case u'p':
                mark = 0x24C5;
                break;  // projected zone
            case u'1':
                mark = 0x24BB;
                break;  // free state
            case u'2':
                mark = 0x24C9;
                break;  // tangent plane
            case u'\\':
                mark = u'\\';
                break;
            default:
                break;
        }
        // An unknown pair loses nothing: the backslash is copied here and the character after it
        // by the next pass of the loop.
        if (mark != 0) {
            out.append(QChar(mark));
            ++i;
        } else {
            out.append(cell[i]);
        }
    }
    return out;
}

// The limit counts UTF-16 units, as QString::size does, and is the document reader's own. A longer
// text is refused with 0 and the present frame stays as it is.
int Tolerance2dFeature::SetText(const QString& text) {
    if (static_cast<std::size_t>(text.size()) > DocumentReader::kMaxStringUnits) {
        return 0;
    }
    m_text = text;
    Rebuild();
    return 1;
}

int Tolerance2dFeature::GetToleranceCellSize(int row) const {
    if (row < 0 || row >= GetToleranceRowSize()) {
        return 0;
    }
    return static_cast<int>(m_cells[static_cast<std::size_t>(row)].size());
}

// Gives the raw cell with its codes. A row out of range has cell size 0, so the one test on cell
// also keeps a bad row from indexing m_cells.
QString Tolerance2dFeature::GetToleranceCellText(int row, int cell) const {
    if (cell < 0 || cell >= GetToleranceCellSize(row)) {
        return {};
    }
    return m_cells[static_cast<std::size_t>(row)][cell];
}

// A point with a non-finite coordinate is refused before anything changes, as it would spread to
// every line and corner of the layout.
int Tolerance2dFeature::SetToleranceLocatePoint(const TqGePnt2d& point) {
    if (!point.IsFinite()) {
        return 0;
    }
    m_locate = point;
    Rebuild();
    return 1;
}

int Tolerance2dFeature::SetAngle(double degrees) {
    if (FeatureMath::StoreAngle(m_angle, degrees) == 0) {
        return 0;
    }
    Rebuild();
    return 1;
}

int Tolerance2dFeature::SetDimensionSetting(const DimensionSetting& setting) {
    m_setting.SetOnlyDefValue(&setting);
    Rebuild();
    return 1;
}

// Starts from cleared results, so it can be called at any time and repeatedly. With an empty text
// no lines or corners remain: GetBox then returns false and HitTest -1.
void Tolerance2dFeature::Rebuild() {
    m_cells = SplitCells(m_text);
    m_layout = DimensionLayout();
    m_corners.Clear();
    if (m_cells.empty()) {
        return;
    }
    const TextSetting& font = m_setting.GetDimTextFont();
    const double textHeight = m_setting.GetDimTextHight();
    // Row height, and the least width of the first cell. With a text height of 2.5 it is 5.
    const double cell = 2.0 * textHeight;
    // The layout uses the readable angle while m_angle keeps the angle as set; Transform, Write
    // and IsEqual work on the latter.
    const double angle = Dimension2dFeatureBase::ReadableAngle(m_angle);
    const TqGeVec2d along = DirOf(angle);
    const TqGeVec2d up(-along.Y(), along.X());
    // Local frame coordinates: x along, y up, origin at the locate point.
    const auto at = [&](double x, double y) { return m_locate + along * x + up * y; };
    const auto addLine = [&](double x0, double y0, double x1, double y1) {
        m_layout.lines.push_back({at(x0, y0), at(x1, y1), DimensionLayout::kTextLine});
    };
    // Symbols stand in the first cell, which starts at x = 0.
    const ToleranceGlyphPen glyphPen{
        [&](double x0, double y0, double x1, double y1) { addLine(x0, y0, x1, y1); },
        [&](double cx, double cy, double radius, double start, double end) {
            // The frame is turned and shifted but never scaled here, so the radius passes
            // unchanged and the frame's angle is simply added to both ends.
            m_layout.arcs.push_back({at(cx, cy), radius, TqGe::CorrectAngle(start + angle),
                                     TqGe::CorrectAngle(end + angle)});
        }};
    double maxWidth = 0.0;
    const int rows = GetToleranceRowSize();
    for (int r = 0; r < rows; ++r) {
        const QStringList& cells = m_cells[static_cast<std::size_t>(r)];
        // The locate point is the middle of the first row's left edge, and rows grow downwards.
        // With a cell of 5, row 0 runs from 2.5 to -2.5 and row 1 from -2.5 to -7.5.
        const double top = 0.5 * cell - r * cell;
        const double bottom = top - cell;
        // A first cell of "\>" continues the first cell of the row above. The first row has
        // nothing above it, so there the code does not merge.
        const bool merged = r > 0 && cells.value(0) == QLatin1String("\\>");
        const bool mergedBelow = r + 1 < rows && m_cells[static_cast<std::size_t>(r + 1)].value(
                                                     0) == QLatin1String("\\>");
        double x = 0.0;
        for (int c = 0; c < cells.size(); ++c) {
            QString shown;
            if (c == 0) {
                const QString& symbol = cells[0];
                const bool code = symbol.size() == 2 && symbol[0] == QLatin1Char('\\');
                // The test draws the symbol as it goes, and a drawn symbol leaves the shown text
                // empty. The square is inset by 0.2 of the cell on each side: for a cell of 5 it
                // has side 3 and starts 1 in from the left and bottom. The merged test comes first
                // so that a continued cell draws nothing.
                if (!merged &&
                    !(code && DrawToleranceGlyph(symbol[1], 0.2 * cell, bottom + 0.2 * cell,
                                                 0.6 * cell, glyphPen))) {
                    shown = code ? SymbolText(symbol[1]) : ShownCellText(symbol);
                }
            } else {
                shown = ShownCellText(cells[c]);
            }
            const double textWidth = DimensionText::MeasureTextWidth(shown, font, textHeight);
            // Half a cell is added to the text width, a quarter on each side. With a cell of 5, a
            // text 4 wide gives 6.5 and starts 1.25 in.
            const double width =
                c == 0 ? std::max(cell, textWidth + 0.5 * cell) : textWidth + 0.5 * cell;
            // Each cell draws its left edge only; the right edge of the last one follows after the
            // loop, so shared sides are not doubled.
            addLine(x, bottom, x, top);
            // Rows may differ in width, so each draws its own top and bottom. For a merged first
            // cell both the upper row's bottom and the lower row's top must be left out, or the
            // dividing line would still show.
            if (!(c == 0 && merged)) {
                addLine(x, top, x + width, top);
            }
            if (!(c == 0 && mergedBelow)) {
                addLine(x, bottom, x + width, bottom);
            }
            if (!shown.isEmpty()) {
                const double left = x + 0.5 * (width - textWidth);
                m_layout.texts.push_back({c, shown, at(left, bottom + 0.5 * (cell - textHeight)),
                                          angle, textHeight, textWidth});
            }
            x += width;
        }
        addLine(x, bottom, x, top);
        maxWidth = std::max(maxWidth, x);
    }
    const double frameTop = 0.5 * cell;
    const double frameBottom = frameTop - rows * cell;
    // The order is top left, top right, bottom right, bottom left, around the widest row. HitTest
    // takes its axes from corners 0, 1 and 3 and depends on it.
    m_corners.Add(at(0, frameTop));
    m_corners.Add(at(maxWidth, frameTop));
    m_corners.Add(at(maxWidth, frameBottom));
    m_corners.Add(at(0, frameBottom));
    m_layout.textAngle = angle;
    m_layout.textAnchor = m_locate;
    m_layout.valid = true;
}

int Tolerance2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // The type must be checked before the cast. Without the geometry flag, or from another kind of
    // feature, just the base part is taken over. The derived data is rebuilt, not copied.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureTolerance) {
        const auto& other = static_cast<const Tolerance2dFeature&>(*source);
        m_text = other.m_text;
        m_locate = other.m_locate;
        m_angle = other.m_angle;
        m_setting = other.m_setting;
        Rebuild();
    }
    return 1;
}

std::unique_ptr<Feature2dBase> Tolerance2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Tolerance2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

// The cast relies on IsBaseEqual having turned down other feature types. The one tolerance serves
// both as a distance for the locate point and as degrees for the angle. Derived data needs no
// comparison.
bool Tolerance2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& frame = static_cast<const Tolerance2dFeature&>(other);
    return m_text == frame.m_text && m_locate.IsEqual(frame.m_locate, tolerance) &&
           FeatureMath::AngleGap(m_angle, frame.m_angle) <= tolerance &&
           Dimension2dFeatureBase::IsSettingEqual(m_setting, frame.m_setting);
}

bool Tolerance2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    for (int i = 0; i < m_corners.Length(); ++i) {
        box.Add(m_corners[i]);
    }
    return !box.IsVoid();
}

// The locate point comes first and is there even for an empty text; the four corners follow when
// there is a frame.
void Tolerance2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_locate);
    for (int i = 0; i < m_corners.Length(); ++i) {
        points.Add(m_corners[i]);
    }
}

// Returns the distance to the nearest frame line, 0 anywhere inside the frame, or -1 for no hit;
// -1 also marks that no line has been measured yet.
double Tolerance2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    double best = -1.0;
    for (const auto& line : m_layout.lines) {
        const double d = SegmentDistance(point, line.start, line.end);
        if (best < 0.0 || d < best) {
            best = d;
        }
    }
    // Dividing by the squared length gives the position as a fraction of each edge, whatever the
    // frame's angle. On an edge 10 long, a point 4 along it gives 40 / 100 = 0.4.
    if (m_corners.Length() == 4) {
        const TqGeVec2d along = m_corners[1] - m_corners[0];
        const TqGeVec2d down = m_corners[3] - m_corners[0];
        const TqGeVec2d v = point - m_corners[0];
        const double x = v.Dot(along) / along.SquareMagnitude();
        const double y = v.Dot(down) / down.SquareMagnitude();
        if (x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0) {
            best = 0.0;
        }
    }
    return best >= 0.0 && best <= tolerance ? best : -1.0;
}

// Moves the locate point and turns the direction; text and sizes follow sizeScale alone, not the
// transform. Under a mirroring the frame stays readable, because Rebuild derives its up axis from
// the new direction.
bool Tolerance2dFeature::Transform(const TqGeGTrsf2d& transform, double sizeScale) {
    // Written as a negated comparison so that a NaN determinant is refused as well.
    if (!(std::fabs(transform.Determinant()) > 1e-300)) {
        return false;
    }
    const TqGePnt2d locate = transform.Transform(m_locate);
    const TqGeVec2d along = transform.Transform(DirOf(m_angle));
    if (!locate.IsFinite() || along.Magnitude() < TqGe::Resolution()) {
        return false;
    }
    // Members change only from here on, so a refused transform leaves the feature untouched.
    m_locate = locate;
    m_angle = TqGe::CorrectAngle(std::atan2(along.Y(), along.X()) * TqGe::kRadToDeg);
    const double factor = std::fabs(sizeScale);
    // A scale of zero or one that is not finite is ignored and the move still succeeds; a negative
    // one counts by its size.
    if (std::isfinite(factor) && factor > 0.0 && factor != 1.0) {
        m_setting.ScaleSize(factor);
    }
    Rebuild();
    return true;
}

// Read must take the values in exactly this order. Cells, layout and corners are not stored, since
// they follow from these four.
void Tolerance2dFeature::Write(DocumentWriter& writer) const {
    writer.WriteString(m_text);
    writer.WritePoint(m_locate);
    writer.WriteDouble(m_angle);
    m_setting.Write(writer);
}

// All values are read into locals first, then taken over together, and Rebuild runs once at the
// end on the complete state.
void Tolerance2dFeature::Read(DocumentReader& reader) {
    const QString text = reader.ReadString();
    const TqGePnt2d locate = reader.ReadPoint();
    const double angle = reader.ReadDouble();
    DimensionSetting setting;
    setting.Read(reader);
    m_text = text;
    m_locate = locate;
    m_angle = TqGe::CorrectAngle(angle);
    m_setting = setting;
    Rebuild();
}
