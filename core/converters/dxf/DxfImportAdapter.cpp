/*
 * Turns the callbacks dxflib makes while reading the filtered DXF stream into layers, line types,
 * block definitions, features and hatches of a 2D document. Most numbers come from value tables
 * the filter keeps beside the stream, looked up by a handle that is an index plus one; without
 * such an entry the numbers dxflib read are used. Polylines, splines, hatches and inserts arrive
 * in parts, so they are collected in members and built when the next entity calls FlushPending or
 * its Flush method. Finished features go through AddFeatureOf, which sends them to the open block,
 * the component definition being made, or the document. Finish must come last: it flushes what is
 * open, places the layout blocks and writes back the colour, line type and layer tables, which are
 * changed only in working copies until then.
 */
#include "core/converters/dxf/DxfImportAdapter.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/DxfGroupFilter.h"
#include "core/converters/dxf/DxfImportedKind.h"
#include "core/converters/dxf/DxfTextDecoder.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/TextLayout.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/UserDefinedHatchFormat.h"
#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using TqGe::kPi;
constexpr double kDegreesPerRadian = 180.0 / kPi;
// The horizontal position that keeps a dimension's value beside its text point.
constexpr int kHorizonBesideTextPoint = 7;
// Points per knot span of a spline drawn as a polyline.
constexpr int kPointsPerSpan = 16;
// The length a dot of a DXF line type (dash length 0) is given, in mm.
constexpr double kDotLength = 0.2;

// The one form in which names of layers, line types, text styles, blocks and patterns are compared
// and stored as keys. A lookup that skips it misses entries, since " Wall" and "WALL" are meant to
// be the same name here.
QString Upper(const QString& name) {
    return name.trimmed().toUpper();
}

// Brings an angle into one turn from 0. std::fmod keeps the sign of its first argument, hence the
// correction: 725 gives 5, and -30 stays -30 after fmod and becomes 330.
double NormalizedDegrees(double degrees) {
    double value = std::fmod(degrees, 360.0);
    return value < 0.0 ? value + 360.0 : value;
}

// The nearest standard line type for a dash pattern the table cannot hold:
// chosen by how many dashes a period has.
std::int16_t NearestStandardLineType(const std::vector<double>& dashes) {
    // A dot has length 0 and counts as drawn, so {5, -1, 0, -1} has two drawn parts and is taken
    // as dash dot.
    int drawn = 0;
    for (double dash : dashes) {
        drawn += dash >= 0.0 ? 1 : 0;
    }
    // With nothing drawn at all the answer is 1, the number also used for CONTINUOUS, so a pattern
    // of gaps alone still gives a visible line.
    switch (drawn) {
        case 0:
            return 1;
        case 1:
            return 2;  // dashed
        case 2:
            return 6;  // dash dot
        case 3:
            return 9;  // dash dot dot
        case 4:
            return 14;  // dash three dots
        default:
            return 15;  // dash four dots
    }
}

// DXF dashes (positive drawn, negative gaps, 0 dots) as this system's
// segments: dash, gap, dash, gap ... in mm, starting with a dash. Empty when
// they do not fit (more than ten segments, or no gap at all).
std::vector<double> ToSegments(const std::vector<double>& dashes) {
    // Neighbours of the same sign are added together, since the target form can only alternate
    // between dash and gap: {3, 2, -1} becomes {5, -1}. A dot is first given a real length, which
    // makes its sign positive.
    std::vector<double> merged;  // signed: drawn > 0, gap < 0
    for (double dash : dashes) {
        const double value = dash == 0.0 ? kDotLength : dash;
        if (!merged.empty() && (merged.back() > 0.0) == (value > 0.0)) {
            merged.back() += value;
        } else {
            merged.push_back(value);
        }
    }
    // The pattern repeats, so its last element touches its first. When both are drawn or both are
    // gaps they are one piece: {5, -2, 3} becomes {8, -2}. From here on the signs alternate across
    // the repeat as well.
    if (merged.size() >= 2 && (merged.front() > 0.0) == (merged.back() > 0.0)) {
        merged.front() += merged.back();
        merged.pop_back();
    }
    // The result has to start with a dash. Moving a leading gap to the end only shifts the start
    // of the repeat: {-2, 5, -1, 3} becomes {5, -1, 3, -2}.
    if (!merged.empty() && merged.front() < 0.0) {
        std::rotate(merged.begin(), merged.begin() + 1, merged.end());
    }
    // Fewer than two parts means the pattern is one long dash or one long gap, which has no dash
    // and gap form. The callers take the empty result as the sign to use NearestStandardLineType
    // instead.
    if (merged.size() < 2 || merged.size() % 2 != 0 ||
        merged.size() > static_cast<std::size_t>(LineTypeFeature::kMaxSegmentCount)) {
        return {};
    }
    std::vector<double> segments;
    for (double value : merged) {
        segments.push_back(std::fabs(value));
    }
    return LineTypeFeature::IsValidSegments(segments) ? segments : std::vector<double>{};
}

// A point of a B-spline (weights give a rational one) at u by de Boor's
// algorithm; span is the knot interval holding u.
TqGePnt2d EvaluateSpline(int degree, const std::vector<double>& knots,
                         const std::vector<TqGePnt2d>& points, const std::vector<double>& weights,
                         int span, double u) {
    // Works on x*w, y*w and w together, so one blending loop serves plain and rational curves. The
    // caller must pass a span from degree up to the last point's index, because the points span -
    // degree to span are read without a check.
    std::vector<std::array<double, 3>> d(static_cast<std::size_t>(degree + 1));
    for (int j = 0; j <= degree; ++j) {
        const std::size_t index = static_cast<std::size_t>(span - degree + j);
        const double w = weights.empty() ? 1.0 : weights[index];
        d[static_cast<std::size_t>(j)] = {points[index].X() * w, points[index].Y() * w, w};
    }
    // Each round replaces d[j] by a blend of d[j - 1] and d[j] of the round before. j runs
    // downwards so that d[j - 1] has not been overwritten yet; running it upwards would mix two
    // rounds.
    for (int r = 1; r <= degree; ++r) {
        for (int j = degree; j >= r; --j) {
            const std::size_t i = static_cast<std::size_t>(span - degree + j);
            const double denominator =
                knots[i + static_cast<std::size_t>(degree - r + 1)] - knots[i];
            // Repeated knots make the interval empty. Taking alpha as 0 then keeps the left
            // neighbour and avoids a division by zero.
            const double alpha = denominator > 0.0 ? (u - knots[i]) / denominator : 0.0;
            for (int c = 0; c < 3; ++c) {
                d[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)] =
                    (1.0 - alpha) *
                        d[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(c)] +
                    alpha * d[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
            }
        }
    }
    // After the last round the top entry holds the curve point, still multiplied by its weight, so
    // it is divided by it. A weight of zero returns the undivided values rather than infinities.
    const auto& last = d[static_cast<std::size_t>(degree)];
    return last[2] != 0.0 ? TqGePnt2d(last[0] / last[2], last[1] / last[2])
                          : TqGePnt2d(last[0], last[1]);
}

// The non-zero basis functions of degree p at u in knot span `span`.
void BasisFunctions(int span, double u, int p, const std::vector<double>& knots,
                    std::vector<double>& values) {
    // Builds the values up degree by degree in one array, where saved carries the part each
    // function hands to its right neighbour. They add up to 1. With p = 1, knots {0, 0, 1, 1},
    // span 1 and u = 0.25, left[1] is 0.25 and right[1] is 0.75, giving the values {0.75, 0.25}.
    values.assign(static_cast<std::size_t>(p + 1), 0.0);
    std::vector<double> left(static_cast<std::size_t>(p + 1));
    std::vector<double> right(static_cast<std::size_t>(p + 1));
    values[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[static_cast<std::size_t>(j)] = u - knots[static_cast<std::size_t>(span + 1 - j)];
        right[static_cast<std::size_t>(j)] = knots[static_cast<std::size_t>(span + j)] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            // This is the length of the knot interval the function spreads over. It is zero where
            // knots coincide, and the function's share is then taken as zero.
            const double denominator =
                right[static_cast<std::size_t>(r + 1)] + left[static_cast<std::size_t>(j - r)];
            const double temp =
                denominator != 0.0 ? values[static_cast<std::size_t>(r)] / denominator : 0.0;
            values[static_cast<std::size_t>(r)] =
                saved + right[static_cast<std::size_t>(r + 1)] * temp;
            saved = left[static_cast<std::size_t>(j - r)] * temp;
        }
        values[static_cast<std::size_t>(j)] = saved;
    }
}

// A B-spline of the degree (at most) through the fit points, with chord
// length parameters and averaged knots. Its system is banded and totally
// positive, so elimination without pivoting is sound.
bool InterpolateFitPoints(std::vector<TqGePnt2d> fits, int degree, std::vector<TqGePnt2d>& controls,
                          std::vector<double>& knots) {
    // Consecutive points that coincide are dropped first. They would get the same curve parameter,
    // which makes two rows of the system equal and leaves it without a single solution. It also
    // makes sure that the total length divided by below is not zero.
    fits.erase(
        std::unique(fits.begin(), fits.end(),
                    [](const TqGePnt2d& a, const TqGePnt2d& b) { return a.Distance(b) <= 1e-12; }),
        fits.end());
    if (fits.size() < 2) {
        return false;
    }
    const int n = static_cast<int>(fits.size()) - 1;
    // A curve through n + 1 points can have degree n at most. Two points therefore give a straight
    // line of degree 1 even when a cubic is asked for; the caller reads the degree used back from
    // the sizes of the results.
    const int p = std::clamp(degree, 1, n);
    std::vector<double> u(fits.size(), 0.0);
    double total = 0.0;
    for (int k = 1; k <= n; ++k) {
        total += fits[static_cast<std::size_t>(k)].Distance(fits[static_cast<std::size_t>(k - 1)]);
        // Parameters grow with the distance covered, so points lying far apart get more of the
        // curve's range. For legs of 1 and 3 the parameters become 0, 0.25 and 1 after the
        // division.
        u[static_cast<std::size_t>(k)] = total;
    }
    for (double& value : u) {
        value /= total;
    }
    // Set exactly, because rounding in the division could leave it beside 1 and so beside the last
    // knot.
    u.back() = 1.0;
    // There are n + p + 2 knots: p + 1 zeros at the start, p + 1 ones at the end and n - p
    // averages between them. The repeated ends make the curve start and end on its first and last
    // point.
    knots.assign(static_cast<std::size_t>(n + p + 2), 0.0);
    for (int j = n + 1; j <= n + p + 1; ++j) {
        knots[static_cast<std::size_t>(j)] = 1.0;
    }
    // Each inner knot is the mean of p neighbouring parameters, which keeps every knot interval
    // near some fit point. For five points and degree 3 there is just one, knots[4] = (u[1] + u[2]
    // + u[3]) / 3.
    for (int j = 1; j <= n - p; ++j) {
        double sum = 0.0;
        for (int i = j; i < j + p; ++i) {
            sum += u[static_cast<std::size_t>(i)];
        }
        knots[static_cast<std::size_t>(j + p)] = sum / p;
    }
    // Row k holds the basis values at u[k] from column `first[k]` on.
    const std::size_t size = fits.size();
    std::vector<std::vector<double>> rows(size);
    std::vector<int> first(size);
    std::vector<double> basis;
    for (int k = 0; k <= n; ++k) {
        // Finds the last knot interval that starts at or before u[k]. The search stops at n, so
        // the parameter 1 of the last point uses the last interval that has a length, not the
        // empty ones between the repeated end knots.
        int span = p;
        while (span < n &&
               knots[static_cast<std::size_t>(span + 1)] <= u[static_cast<std::size_t>(k)]) {
            ++span;
        }
        BasisFunctions(span, u[static_cast<std::size_t>(k)], p, knots, basis);
        first[static_cast<std::size_t>(k)] = span - p;
        rows[static_cast<std::size_t>(k)] = basis;
    }
    // Dense within the band: row k covers columns first[k] .. first[k] + p.
    const auto at = [&](int row, int column) -> double& {
        // A column outside the row's band reads as zero through this scratch cell, which is reset
        // on each such call. A value written to it would be lost, so the elimination below checks
        // the band before it writes.
        static double zero = 0.0;
        const int offset = column - first[static_cast<std::size_t>(row)];
        if (offset < 0 || offset > p) {
            zero = 0.0;
            return zero;
        }
        return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(offset)];
    };
    std::vector<double> x(size);
    std::vector<double> y(size);
    for (std::size_t k = 0; k < size; ++k) {
        x[k] = fits[k].X();
        y[k] = fits[k].Y();
    }
    // Forward elimination column by column, carrying the x and y right-hand sides along. Only the
    // p rows below the diagonal can hold anything in the column, so the cost grows with the number
    // of points and not with its cube.
    for (int column = 0; column <= n; ++column) {
        const double pivot = at(column, column);
        // A pivot this small means the system cannot be solved reliably. The caller then goes on
        // as for a spline without a usable fit.
        if (std::fabs(pivot) < 1e-14) {
            return false;
        }
        for (int row = column + 1; row <= std::min(n, column + p); ++row) {
            const double factor = at(row, column) / pivot;
            if (factor == 0.0) {
                continue;
            }
            // Rows below start no later than this one, so its band covers theirs.
            for (int j = column; j <= std::min(n, first[static_cast<std::size_t>(column)] + p);
                 ++j) {
                if (j - first[static_cast<std::size_t>(row)] >= 0 &&
                    j - first[static_cast<std::size_t>(row)] <= p) {
                    at(row, j) -= factor * at(column, j);
                }
            }
            x[static_cast<std::size_t>(row)] -= factor * x[static_cast<std::size_t>(column)];
            y[static_cast<std::size_t>(row)] -= factor * y[static_cast<std::size_t>(column)];
        }
    }
    controls.assign(size, TqGePnt2d());
    // Back substitution from the last row up, as each row needs the controls to its right. There
    // are as many controls as fit points left after the duplicates were dropped.
    for (int row = n; row >= 0; --row) {
        double sx = x[static_cast<std::size_t>(row)];
        double sy = y[static_cast<std::size_t>(row)];
        for (int j = row + 1; j <= std::min(n, first[static_cast<std::size_t>(row)] + p); ++j) {
            sx -= at(row, j) * controls[static_cast<std::size_t>(j)].X();
            sy -= at(row, j) * controls[static_cast<std::size_t>(j)].Y();
        }
        const double diagonal = at(row, row);
        controls[static_cast<std::size_t>(row)] = TqGePnt2d(sx / diagonal, sy / diagonal);
        // A division by a very small diagonal can overflow. The whole result is given up then, so
        // controls and knots must not be used after a false return.
        if (!controls[static_cast<std::size_t>(row)].IsFinite()) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Gives the RGB colour of a DXF colour index: 1 to 9 from a table, 250 to 255 greys, and 10 to 249
// computed. Anything else, by block (0), by layer (256) and negative values included, comes back
// as white, so callers must sort those out first.
ColorRef DxfImportAdapter::AciToColorRef(int aci) {
    static constexpr std::array<std::array<int, 3>, 9> kFirst = {{{255, 0, 0},
                                                                  {255, 255, 0},
                                                                  {0, 255, 0},
                                                                  {0, 255, 255},
                                                                  {0, 0, 255},
                                                                  {255, 0, 255},
                                                                  {255, 255, 255},
                                                                  {128, 128, 128},
                                                                  {192, 192, 192}}};
    static constexpr std::array<int, 6> kGreys = {51, 91, 132, 173, 214, 255};
    if (aci >= 1 && aci <= 9) {
        const auto& rgb = kFirst[static_cast<std::size_t>(aci - 1)];
        return ColorFeature::MakeColorRef(rgb[0], rgb[1], rgb[2]);
    }
    if (aci >= 250 && aci <= 255) {
        const int grey = kGreys[static_cast<std::size_t>(aci - 250)];
        return ColorFeature::MakeColorRef(grey, grey, grey);
    }
    if (aci < 10 || aci > 249) {
        return ColorFeature::MakeColorRef(255, 255, 255);
    }
    // 24 hues 15 degrees apart, ten shades each: even shades saturated, odd
    // ones pale, darker in steps.
    static constexpr std::array<double, 5> kValues = {1.0, 0.65, 0.5, 0.3, 0.15};
    // The tens give the hue and the last digit the shade. Index 30 has hue 30 and shade 0, so
    // second is 0.5 and the colour (255, 127, 0). Index 31 is the pale form of the same hue, (255,
    // 191, 127).
    const double hue = (aci / 10 - 1) * 15.0;
    const int shade = aci % 10;
    const double sector = hue / 60.0;
    const double second = 1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0);
    const std::array<std::array<double, 3>, 6> rows = {{{1.0, second, 0.0},
                                                        {second, 1.0, 0.0},
                                                        {0.0, 1.0, second},
                                                        {0.0, second, 1.0},
                                                        {second, 0.0, 1.0},
                                                        {1.0, 0.0, second}}};
    // Each 60 degree sector has one channel full, one empty and one rising or falling, and the row
    // says which is which. The largest index, 249, has hue 345 and so sector 5, the last row.
    const auto& rgb = rows[static_cast<std::size_t>(static_cast<int>(sector) % 6)];
    const double value = kValues[static_cast<std::size_t>(shade / 2)];
    const auto channel = [&](double c) {
        const double pale = shade % 2 != 0 ? (1.0 + c) / 2.0 : c;
        return static_cast<int>(255.0 * value * pale);
    };
    return ColorFeature::MakeColorRef(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}

// Takes working copies of the document's colour and line type tables, filling them with the
// standard entries when they are empty. Additions during the import go to the copies, and Finish
// writes them back if they changed.
DxfImportAdapter::DxfImportAdapter(Draw2dDocument& document, const ACadConvSetting& setting,
                                   const DxfTextDecoder& decoder)
    : m_document(document),
      m_setting(setting),
      m_decoder(decoder),
      m_drawingId(document.GetActiveDrawingID()) {
    m_colors = *document.GetColorFeatureTable();
    if (m_colors.GetColorSize() == 0) {
        m_colors.InitializeColors();
    }
    m_lineTypes = *document.GetLineTypeFeatureTable();
    if (m_lineTypes.GetLineTypeSize() == 0) {
        m_lineTypes.InitializeLineTypes();
    }
    // These names are present from the start, and FlushLineType skips names it knows, so a file
    // entry called CONTINUOUS cannot redefine them. BYBLOCK gets the continuous number; whether an
    // entity really follows its insert is kept apart, in lineTypeByBlock.
    m_lineTypeNumbers.insert(QStringLiteral("BYLAYER"), LineTypeFeatureTable::kLayerLineTypeNo);
    m_lineTypeNumbers.insert(QStringLiteral("BYBLOCK"), 1);
    m_lineTypeNumbers.insert(QStringLiteral("CONTINUOUS"), 1);
}

// Also serves an import that is dropped before Finish: the undo operation opened by OpenFeatureRun
// is still ended. After Finish the run is already closed and the call does nothing.
DxfImportAdapter::~DxfImportAdapter() {
    StopBuildingAhead();
    CloseFeatureRun();
}

namespace {

// The values the filter keeps for the current entity, by the handle it gave
// the entity; null when it gave none (the numbers stayed in the stream).
template <class Values>
const Values* ValuesByFilterHandle(const std::vector<Values>* table, int handle) {
    // Handles count from 1, so handle 1 is entry 0. Zero, negative and too large handles give
    // null, and callers then keep what dxflib read.
    if (table == nullptr || handle < 1 || static_cast<std::size_t>(handle) > table->size()) {
        return nullptr;
    }
    return &(*table)[static_cast<std::size_t>(handle) - 1];
}

// A point of a dimension's values by its x code (its y code is 10 more).
void TakePoint(const DxfGroupFilter::DimensionValues& values, int xCode, double& x, double& y) {
    x = values.At(xCode);
    y = values.At(xCode + 10);
}

}  // namespace

void DxfImportAdapter::OpenFeatureRun() {
    // The document folds the notices of a long run of adds into one.
    if (!m_featureRunOpen) {
        // The flag keeps begin and end paired however often this is called. The run stays open
        // over many entities; code that adds a layer or a hatch pattern, or that changes the
        // target drawing, closes it first with CloseFeatureRun, and the next feature opens a new
        // one.
        m_document.BeginUndoOperation();
        m_featureRunOpen = true;
    }
}

// May be called at any time: without an open run it does nothing.
void DxfImportAdapter::CloseFeatureRun() {
    if (m_featureRunOpen) {
        m_featureRunOpen = false;
        m_document.EndUndoOperation();
    }
}

// Ends the import. The order matters: entities still being collected may make layers, colours and
// line types, as may the layout blocks, so the tables are written only after all of these are in
// the document.
void DxfImportAdapter::Finish() {
    FlushPending();
    FlushLineType();
    for (const auto& [block, drawingId] : m_layoutBlocks) {
        PlaceBlockOn(block, drawingId);
    }
    CloseFeatureRun();
    // Asking for layer "0" creates it when the file had none. This has to happen before the layer
    // table is copied below, or the copy would be written back without it, and before the colour
    // check, since a new layer may take a new colour.
    const std::size_t zero = LayerIndex(QStringLiteral("0"));
    if (m_colorsChanged) {
        m_document.SetColorFeatureTable(m_colors, 0);
    }
    if (m_lineTypesChanged) {
        m_document.SetLineTypeFeatureTable(m_lineTypes, 0);
    }
    // The layers were added with their names alone. Their colour, line type, width and state were
    // gathered in m_layerValues, and are set here on one copy of the table that is written back in
    // a single step.
    LayerFeatureTable layers = *m_document.GetLayerTable();
    for (const LayerValues& values : m_layerValues) {
        layers.SetLayerColorNo(values.id, values.colorNo);
        layers.SetLayerLineTypeNo(values.id, values.lineTypeNo);
        layers.SetLayerLineWidthNo(values.id, values.lineWidthNo);
        layers.SetLayerState(values.id, values.state);
    }
    m_document.SetLayerFeatureTable(layers, 0);
    // LayerIndex returns the largest possible index when a layer cannot be made, so this
    // comparison also covers the failure.
    if (zero < m_layerValues.size()) {
        m_document.SetCurrentLayerID(m_layerValues[zero].id, 0);
    }
}

// ---- tables

void DxfImportAdapter::addLinetypeDash(double length) {
    // dxflib hands the dashes over before the line type they belong to.
    FlushLineType();
    // Dashes pile up here until addLinetype takes them, and that method decides which of them
    // really belong to its entry.
    m_pendingDashes.push_back(length);
}

// Comes after its dashes. It drops the ones left over from entries that were passed over, then
// registers the line type at once, so a layer read later already finds its name.
void DxfImportAdapter::addLinetype(const DL_LinetypeData& data) {
    FlushLineType();
    // Only its own dashes: those of an entry dxflib passes over (by layer,
    // by block) come before them.
    const std::size_t own = static_cast<std::size_t>(std::max(data.numberOfDashes, 0));
    // The entry's own dashes are the last ones in the list. With five pending and three of its
    // own, the first two are removed.
    if (m_pendingDashes.size() > own) {
        m_pendingDashes.erase(m_pendingDashes.begin(),
                              m_pendingDashes.end() - static_cast<std::ptrdiff_t>(own));
    }
    m_pendingLineType = m_decoder.Decode(data.name).trimmed();
    m_lineTypeOpen = true;
    FlushLineType();
}

// Gives the pending line type a number and files it under its upper-case name. The number is that
// of a new user line type where the pattern fits and there is room, otherwise the nearest standard
// one.
void DxfImportAdapter::FlushLineType() {
    if (!m_lineTypeOpen) {
        return;
    }
    m_lineTypeOpen = false;
    // Styles remembered by CurrentStyle hold line type numbers, and one looked up before this name
    // was known got the continuous number.
    m_styles.clear();
    std::vector<double> dashes;
    // The dashes are taken out before the early returns below, so those of a skipped entry cannot
    // end up in the next one.
    dashes.swap(m_pendingDashes);
    for (double& dash : dashes) {
        dash *= m_lineTypeScale;
    }
    const QString key = Upper(m_pendingLineType);
    // The first entry of a name holds, and the names seeded by the constructor are kept too.
    if (key.isEmpty() || m_lineTypeNumbers.contains(key)) {
        return;
    }
    if (dashes.empty()) {
        m_lineTypeNumbers.insert(key, 1);
        return;
    }
    const std::vector<double> segments = ToSegments(dashes);
    // Set as the fallback first and replaced only when both the segments and the table entry were
    // accepted. The name is registered in either case, so later lookups do not fall back to
    // continuous.
    std::int16_t number = NearestStandardLineType(dashes);
    // The counter only moves forward and is shared with PatternLineTypeNo. It is not raised after
    // use, because the next search finds the number taken and steps over it.
    while (m_nextLineTypeNo <= LineTypeFeatureTable::kLastUserLineTypeNo &&
           m_lineTypes.IsExistLineTypeNo(m_nextLineTypeNo)) {
        ++m_nextLineTypeNo;
    }
    // Held at the last allowed number so that the conversion stays in range when the numbers have
    // run out. In that case the condition below fails and the value is not used.
    const auto unused = static_cast<std::int16_t>(
        std::min<int>(m_nextLineTypeNo, LineTypeFeatureTable::kLastUserLineTypeNo));
    if (!segments.empty() && m_nextLineTypeNo <= LineTypeFeatureTable::kLastUserLineTypeNo) {
        // Names identify line types: a taken name gets a suffix.
        QString name = m_pendingLineType;
        for (int suffix = 2; m_lineTypes.GetLineTypeByName(name) != nullptr; ++suffix) {
            name = m_pendingLineType + QStringLiteral(" (%1)").arg(suffix);
        }
        LineTypeFeature lineType;
        if (lineType.SetLineType(unused, name, segments) != 0 &&
            m_lineTypes.SetLineType(lineType) != 0) {
            number = unused;
            m_lineTypesChanged = true;
        }
    }
    m_lineTypeNumbers.insert(key, number);
}

// An empty name means by layer, and a name the file did not define means continuous (1). A pending
// entry is registered first so that it can be found.
std::int16_t DxfImportAdapter::LineTypeNo(const QString& name) {
    FlushLineType();
    const QString key = Upper(name);
    if (key.isEmpty()) {
        return LineTypeFeatureTable::kLayerLineTypeNo;
    }
    const auto found = m_lineTypeNumbers.constFind(key);
    return found != m_lineTypeNumbers.constEnd() ? found.value() : std::int16_t{1};
}

// Swaps pure white for black when the setting asks for it. Only the RGB bits are compared, so
// other bits in the value do not hide a white. Callers apply it before they look for a colour
// number, so the number found is that of the swapped colour.
ColorRef DxfImportAdapter::ApplyWhite(ColorRef color) const {
    if (m_setting.WhiteIsChagedQKBlack != 0 &&
        (color & ColorFeature::kRgbMask) == ColorFeature::MakeColorRef(255, 255, 255)) {
        return ColorFeature::MakeColorRef(0, 0, 0);
    }
    return color;
}

// Always yields a number, for places that cannot hold a direct colour: an equal entry first, then
// a new user colour, and the nearest entry once those are used up.
std::int16_t DxfImportAdapter::LayerColorNo(ColorRef color) {
    const std::int16_t found = m_colors.FindColorNumberByRef(color);
    if (found > 0) {
        return found;
    }
    if (m_nextUserColor <= ColorFeatureTable::kLastColorNo &&
        m_colors.SetColor(m_nextUserColor, color) != 0) {
        m_colorsChanged = true;
        // Remembered styles may carry this colour as a direct one (-1). Emptying the list lets the
        // next lookup find the number just made.
        m_styles.clear();
        return m_nextUserColor++;
    }
    // Every user colour taken: the nearest one.
    std::int16_t best = 1;
    // Nearest by the sum of the squared channel differences. Only a smaller distance replaces the
    // best, so the lowest number wins a tie.
    long bestDistance = std::numeric_limits<long>::max();
    for (int number = 1; number <= m_colors.GetColorSize(); ++number) {
        const ColorRef entry = m_colors.GetColorRef(number);
        const long dr = ColorFeature::GetRed(entry) - ColorFeature::GetRed(color);
        const long dg = ColorFeature::GetGreen(entry) - ColorFeature::GetGreen(color);
        const long db = ColorFeature::GetBlue(entry) - ColorFeature::GetBlue(color);
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::int16_t>(number);
        }
    }
    return best;
}

// Gives the index of a layer's values, creating the layer when the name is new; an empty name
// stands for "0". It returns the largest size_t when the document refuses the layer, so callers
// must compare the result with m_layerValues.size(). Indexes are used because the vector moves its
// elements as it grows.
std::size_t DxfImportAdapter::LayerIndex(const QString& name) {
    const QString trimmed = name.trimmed().isEmpty() ? QStringLiteral("0") : name.trimmed();
    const QString key = Upper(trimmed);
    const auto found = m_layers.constFind(key);
    if (found != m_layers.constEnd()) {
        return found.value();
    }
    // Once the limit is reached, new names share layer "0". That name itself is exempt, so the
    // call below cannot recurse a second time.
    if (m_layerValues.size() >= kMaxLayerCount && key != QStringLiteral("0")) {
        return LayerIndex(QStringLiteral("0"));
    }
    // The layer is added outside the run of features, which the next feature opens again.
    CloseFeatureRun();
    const RecordId id = m_document.AddLayer(trimmed, kNoRecord, 0);
    if (id <= 0) {
        return std::numeric_limits<std::size_t>::max();
    }
    // A layer the table does not list: white, continuous, the default width.
    LayerValues values;
    values.id = id;
    values.colorNo = LayerColorNo(ApplyWhite(AciToColorRef(7)));
    values.lineTypeNo = 1;
    values.lineWidthNo = static_cast<std::int16_t>(
        ACadConvSetting::ConvertDefaultLineWidthNo(m_setting.DefLineWidth));
    m_layerValues.push_back(values);
    m_layers.insert(key, m_layerValues.size() - 1);
    return m_layerValues.size() - 1;
}

// Fills in the values of a layer from the LAYER table. They are kept in m_layerValues and reach
// the document only in Finish.
void DxfImportAdapter::addLayer(const DL_LayerData& data) {
    FlushPending();
    m_styles.clear();
    const QString name = m_decoder.Decode(data.name);
    // This also holds for a layer an earlier entity or line already created by name. The empty
    // name is tested as "0", just as LayerIndex stores it.
    if (m_layers.contains(Upper(name.trimmed().isEmpty() ? QStringLiteral("0") : name))) {
        return;  // listed twice: the first entry holds
    }
    const std::size_t index = LayerIndex(name);
    if (index >= m_layerValues.size()) {
        return;
    }
    // A reference into the vector: nothing from here to the end may call LayerIndex, which could
    // move the elements. LayerColorNo and LineTypeNo do not.
    LayerValues& values = m_layerValues[index];
    const DL_Attributes attributes = getAttributes();
    const int aci = attributes.getColor();
    // A negative index means the layer is off, and its colour is the absolute value: -3 is green
    // and hidden. By block and by layer make no sense for a layer itself and become 7, white.
    ColorRef color = AciToColorRef(aci == 0 || std::abs(aci) > 255 ? 7 : std::abs(aci));
    // A 24-bit colour outranks the index. Its red lies in the upper byte, so 0xFF8000 gives (255,
    // 128, 0).
    if (attributes.getColor24() >= 0) {
        const int rgb = attributes.getColor24();
        color = ColorFeature::MakeColorRef((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    values.colorNo = LayerColorNo(ApplyWhite(color));
    const std::int16_t lineType = LineTypeNo(m_decoder.Decode(attributes.getLinetype()));
    // A layer cannot take its line type from a layer, so the number for by layer is turned into
    // continuous.
    values.lineTypeNo = lineType > 0 ? lineType : std::int16_t{1};
    const int weight = attributes.getWidth();
    // DXF counts weights in hundredths of a millimetre, so 25 is 0.25 mm. Negative values stand
    // for no weight of its own and take the default from the settings.
    const double width = weight >= 0 ? weight / 100.0 : m_setting.DefLineWidth;
    const LineWidthFeatureTable* widths = m_document.GetLineWidthFeatureTable();
    values.lineWidthNo = 1;
    // A layer holds only a width number, so the nearest entry of the table is taken. Entities may
    // carry an exact width instead, see SetLineWeight.
    for (int number = 1; number < widths->GetLineWidthSize(); ++number) {
        if (std::fabs(widths->GetLineWidth(number) - width) <
            std::fabs(widths->GetLineWidth(values.lineWidthNo) - width)) {
            values.lineWidthNo = static_cast<std::int16_t>(number);
        }
    }
    // Frozen (1) or off (negative colour): hidden; locked (4): display only.
    if ((data.flags & 1) != 0 || data.off || aci < 0) {
        // Hiding comes before locking: a layer that is both frozen and locked is not displayed at
        // all.
        values.state = LayerFeature::kStateNotDisplayedValue;
    } else if ((data.flags & 4) != 0) {
        values.state = LayerFeature::kStateDisplayOnlyValue;
    }
}

// ---- entity base values

DxfImportAdapter::EntityStyle DxfImportAdapter::CurrentStyle() {
    // The current values as dxflib holds them, without copying them.
    const DL_Attributes& attributes = this->attributes;
    // The entity lies in a plane seen from below when its extrusion points towards -z. ToWorld and
    // the arc code then flip it about the y axis.
    DL_Extrusion* extrusion = getExtrusion();
    StyleKey key{
        attributes.getLayer(),      attributes.getLinetype(),
        attributes.getColor(),      attributes.getColor24(),
        attributes.getWidth(),      extrusion != nullptr && extrusion->getDirection()[2] < 0.0,
        attributes.isInPaperSpace()};
    // Consecutive entities tend to share their values, so a short list of known combinations saves
    // decoding names and searching tables. The key holds the raw values as dxflib gives them;
    // whatever changes a table these styles were resolved with has to empty the list.
    for (const auto& [known, style] : m_styles) {
        if (known == key) {
            return style;
        }
    }
    EntityStyle style;
    // May create the layer, which ends the open run of features.
    const std::size_t layer = LayerIndex(m_decoder.Decode(attributes.getLayer()));
    style.layerId = layer < m_layerValues.size() ? m_layerValues[layer].id : kNoRecord;
    const int aci = attributes.getColor();
    const int rgb = attributes.getColor24();
    // Any other index, such as 256 for by layer, leaves the colour EntityStyle starts with.
    if (rgb >= 0 || (aci >= 0 && aci <= 255)) {
        // By block has no block to follow in the model space: white.
        ColorRef color =
            rgb >= 0 ? ColorFeature::MakeColorRef((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)
                     : AciToColorRef(aci == 0 ? 7 : aci);
        color = ApplyWhite(color);
        const std::int16_t number = m_colors.FindColorNumberByRef(color);
        // A colour without an entry in the table is kept exactly: the number -1 tells ApplyStyle
        // to set the RGB value itself. The table is not extended here, unlike for layers.
        style.colorNo = number > 0 ? number : std::int16_t{-1};
        style.color = color;
    }
    // The next flags record which values an entity takes from the insert of its block. They are
    // kept beside the resolved values, because an entity read inside a block does not know its
    // insert yet; Inherit and AnalyzeBlock read them.
    style.onLayerZero = attributes.getLayer() == "0" || attributes.getLayer().empty();
    style.colorByBlock = aci == 0 && rgb < 0;
    style.lineTypeByBlock =
        Upper(QString::fromStdString(attributes.getLinetype())) == QStringLiteral("BYBLOCK");
    style.lineWidthByBlock = attributes.getWidth() == -2;
    style.lineTypeNo = LineTypeNo(m_decoder.Decode(attributes.getLinetype()));
    SetLineWeight(attributes.getWidth(), style);
    style.mirrored = key.mirrored;
    style.paperSpace = key.paperSpace;
    // The list is searched from the front for each entity, so it is emptied when full rather than
    // left to grow.
    if (m_styles.size() >= kMaxKnownStyles) {
        m_styles.clear();
    }
    m_styles.emplace_back(std::move(key), style);
    return style;
}

// Turns a DXF weight into a width number, or into -1 with the exact width when the table has none.
// Weight -1 leaves the style by layer; other negative weights, by block (-2) among them, take the
// default width.
void DxfImportAdapter::SetLineWeight(int weight, EntityStyle& style) const {
    if (weight == -1) {  // by layer
        return;
    }
    const double width = weight >= 0 ? weight / 100.0 : m_setting.DefLineWidth;
    const LineWidthFeatureTable* widths = m_document.GetLineWidthFeatureTable();
    style.lineWidthNo = -1;
    style.lineWidth = width;
    for (int number = 1; number < widths->GetLineWidthSize(); ++number) {
        // Only an exact match gives a number here. A width of 0.37 that the table lacks stays 0.37
        // and is not moved to a neighbour.
        if (std::fabs(widths->GetLineWidth(number) - width) < 1e-9) {
            style.lineWidthNo = static_cast<std::int16_t>(number);
            break;
        }
    }
    if (width <= 0.0) {
        style.lineWidthNo = 1;  // the thinnest line
    }
}

// The style given to the content of a block while its component definition is made: every value
// follows an insert. Inherit passes these flags on, so what is by block ends up with the values it
// would have been read with.
DxfImportAdapter::EntityStyle DxfImportAdapter::FollowerStyle() {
    // As CurrentStyle reads an entity on layer "0" with colour, line type
    // and weight by block.
    EntityStyle style;
    const std::size_t zero = LayerIndex(QStringLiteral("0"));
    style.layerId = zero < m_layerValues.size() ? m_layerValues[zero].id : kNoRecord;
    style.color = ApplyWhite(AciToColorRef(7));
    const std::int16_t number = m_colors.FindColorNumberByRef(style.color);
    style.colorNo = number > 0 ? number : std::int16_t{-1};
    style.lineTypeNo = LineTypeNo(QStringLiteral("BYBLOCK"));
    SetLineWeight(-2, style);
    style.onLayerZero = true;
    style.colorByBlock = true;
    style.lineTypeByBlock = true;
    style.lineWidthByBlock = true;
    return style;
}

// Turns the entity's own plane into world coordinates. Only the two directions straight up and
// straight down are told apart: (3, 4) seen from below becomes (-3, 4).
TqGePnt2d DxfImportAdapter::ToWorld(const EntityStyle& style, double x, double y) {
    return style.mirrored ? TqGePnt2d(-x, y) : TqGePnt2d(x, y);
}

// For a feature the caller keeps, such as one reused in a loop. The overload below gives the
// feature away instead, which lets the document take it over without a copy.
bool DxfImportAdapter::AddFeature(Feature2dBase& feature, const EntityStyle& style) {
    return AddFeatureOf(feature, nullptr, style);
}

bool DxfImportAdapter::AddFeature(std::unique_ptr<Feature2dBase> feature,
                                  const EntityStyle& style) {
    // The reference is taken before ownership moves on. AddFeatureOf uses it for blocks and
    // definitions, and moves from the pointer only when the feature goes to the document.
    Feature2dBase& value = *feature;
    return AddFeatureOf(value, &feature, style);
}

// The single way into the three possible targets, in this order: the block being read, the
// component definition being made, the document. Only the document's refusal returns false, and it
// is counted here, so callers need not count it again.
bool DxfImportAdapter::AddFeatureOf(Feature2dBase& feature, std::unique_ptr<Feature2dBase>* owned,
                                    const EntityStyle& style) {
    // Inside a block the style is stored unapplied beside a copy of the feature. Which layer,
    // colour or width it gets is settled for each insert, in ExpandBlock.
    if (m_openBlock != nullptr) {
        BlockItem item;
        item.feature = feature.Clone();
        item.style = style;
        m_openBlock->items.push_back(std::move(item));
        return true;
    }
    ApplyStyle(feature, style);
    if (m_members != nullptr) {
        m_members->AddComponentFeature(feature);
        // Counts the primitive features a definition draws. PlaceInsert weighs this number against
        // its limits.
        ++m_memberLeaves;
        return true;
    }
    OpenFeatureRun();
    // A paper-space entity goes to the paper drawing when there is one, and to the normal drawing
    // otherwise.
    const RecordId drawingId =
        style.paperSpace && m_paperDrawingId != kNoRecord ? m_paperDrawingId : m_drawingId;
    // The document may have let go of an owned feature once it is stored.
    const int kind = feature.GetFeatureType();
    const RecordId id = owned != nullptr ? m_document.AddFeature(std::move(*owned), drawingId)
                                         : m_document.AddFeature(&feature, drawingId, 0);
    if (id < 0) {
        ++m_refused;
        return false;
    }
    // The handles for lines and for circles and arcs are passed in members, which are set just
    // around the call and are 0 otherwise. Lines that come out of a polyline or a broken-up leader
    // therefore register no handle.
    if (kind == kFeatureLine) {
        NoteRecordHandle(id, m_lineHandle);
    } else if (kind == kFeatureCircle || kind == kFeatureArc) {
        NoteRecordHandle(id, m_circleHandle);
    } else if (kind == kFeatureEllipse || kind == kFeatureEllipseArc ||
               kind == kFeaturePointMarker) {
        NoteRecordHandle(id, attributes.getHandle());
    }
    return true;
}

// Collects the records made from one file handle, which may be several. Handles of 0 or less mean
// none. The map stops taking entries at sixteen times the filter's group limit, that is 1,600,000,
// which bounds its memory.
void DxfImportAdapter::NoteRecordHandle(RecordId id, long long handle) {
    if (handle > 0 && m_recordsByHandle.size() < DxfGroupFilter::kMaxGroups * 16) {
        m_recordsByHandle[handle].push_back(id);
    }
}

// Writes a resolved style to a feature. A colour or width number of -1 means that the exact value
// follows, so it is set as well; setting only the number would lose the value.
void DxfImportAdapter::ApplyStyle(Feature2dBase& feature, const EntityStyle& style) {
    if (style.layerId != kNoRecord) {
        feature.SetLayerID(style.layerId);
    }
    feature.SetColorNo(style.colorNo);
    if (style.colorNo < 0) {
        feature.SetColor(style.color);
    }
    feature.SetLineTypeNo(style.lineTypeNo);
    feature.SetLineWidthNo(style.lineWidthNo);
    if (style.lineWidthNo < 0) {
        feature.SetLineWidth(style.lineWidth);
    }
    // A hatch also has a fill and a pattern colour of its own, which the base colour does not set.
    if (feature.GetFeatureType() == kFeatureHatch) {
        ApplyHatchColors(static_cast<Hatch2dFeature&>(feature), style);
    }
}

// ---- entities

void DxfImportAdapter::FlushPending() {
    // These entities have no callback of their own for their end, so the callbacks of later
    // entities come through here before taking their data. Each Flush method returns at once when
    // nothing of its kind is open. A leader is absent because it ends itself when its vertices are
    // complete.
    FlushPolyline();
    FlushSpline();
    FlushHatch();
    FlushComponent();
}

void DxfImportAdapter::addPoint(const DL_PointData& data) {
    FlushPending();
    PointMarker2dFeature point;
    // The point is used as it stands, without ToWorld, unlike the centre of a circle.
    if (point.SetPoint(TqGePnt2d(data.x, data.y)) == 0) {
        ++m_refused;
        return;
    }
    // A DXF point shows as a dot unless the drawing's point mode says more.
    point.SetMarkerType(PointMarker2dFeature::kDotMarkerType);
    AddFeature(point, CurrentStyle());
}

void DxfImportAdapter::addLine(const DL_LineData& data) {
    // The handle has three readings here: from kDirectRunMark on it names a run of direct records,
    // from 1 to the number of runs it names a run of lines, and anything else is an ordinary line
    // with its coordinates in the stream.
    const int handle = attributes.getHandle();
    if (m_directRuns != nullptr && handle >= static_cast<int>(DxfGroupFilter::kDirectRunMark)) {
        // Stands for a run of the filter's direct records.
        ReadDirectRun(static_cast<std::size_t>(handle) - DxfGroupFilter::kDirectRunMark);
        return;
    }
    FlushPending();
    // A run of lines of one style from the filter, or one line as dxflib
    // read it.
    const DxfGroupFilter::LineEnds own{data.x1, data.y1, data.x2, data.y2};
    // Starts out with the single line dxflib read. Its handle field is left at 0, so such a line
    // registers no file handle.
    const DxfGroupFilter::LineEnds* ends = &own;
    std::size_t count = 1;
    if (m_lineEnds != nullptr && m_lineRuns != nullptr && handle >= 1 &&
        static_cast<std::size_t>(handle) <= m_lineRuns->size()) {
        const DxfGroupFilter::LineRun& run = (*m_lineRuns)[static_cast<std::size_t>(handle) - 1];
        // The run must lie wholly inside the table of line ends, as it is read through a plain
        // pointer below.
        if (run.count > 0 && run.first + run.count <= m_lineEnds->size()) {
            ends = m_lineEnds->data() + run.first;
            count = run.count;
        }
    }
    // The style once, at the first line taken: it may make the layer.
    std::optional<EntityStyle> style;
    Line2dFeature line;
    for (std::size_t i = 0; i < count; ++i) {
        const DxfGroupFilter::LineEnds& end = ends[i];
        // A line the feature does not accept is counted and skipped, and the rest of the run goes
        // on.
        if (line.SetPoint(TqGePnt2d(end.x1, end.y1), TqGePnt2d(end.x2, end.y2)) == 0) {
            ++m_refused;
            continue;
        }
        if (!style) {
            style = CurrentStyle();
        }
        // Handed to AddFeatureOf through the member and cleared right after, so that no other line
        // feature is filed under it.
        m_lineHandle = end.handle;
        AddFeature(line, *style);
        m_lineHandle = 0;
    }
}

namespace {

// An infinite or semi-infinite line through (bx, by) along (dx, dy).
template <class Line>
std::unique_ptr<Line> DirectedLine(double bx, double by, double dx, double dy) {
    // One template serves both kinds because they share SetPoint and SetDirection. The result is
    // null when either is refused, which AddMadeFeature counts as a refused entity.
    auto line = std::make_unique<Line>();
    if (line->SetPoint(TqGePnt2d(bx, by)) == 0 || line->SetDirection(TqGeVec2d(dx, dy)) == 0) {
        return nullptr;
    }
    return line;
}

}  // namespace

void DxfImportAdapter::addXLine(const DL_XLineData& data) {
    AddMadeFeature(DirectedLine<InfiniteLine2dFeature>(data.bx, data.by, data.dx, data.dy));
}

void DxfImportAdapter::addRay(const DL_RayData& data) {
    AddMadeFeature(DirectedLine<SemiInfiniteLine2dFeature>(data.bx, data.by, data.dx, data.dy));
}

void DxfImportAdapter::AddMadeFeature(std::unique_ptr<Feature2dBase> feature) {
    // Done even when there is nothing to add, since the entity still ends whatever was being
    // collected before it.
    FlushPending();
    if (feature == nullptr) {
        ++m_refused;
        return;
    }
    AddFeature(*feature, CurrentStyle());
}

// Returns the numbers for a circle or an arc, from the filter's table when the handle names an
// entry, else those passed in. In the second case the handle is the entity's own and is returned
// as such.
DxfGroupFilter::CircleValues DxfImportAdapter::FilteredCircle(double cx, double cy, double radius,
                                                              double start, double end) const {
    const int handle = attributes.getHandle();
    if (m_circleValues != nullptr && handle >= 1 &&
        static_cast<std::size_t>(handle) <= m_circleValues->size()) {
        return (*m_circleValues)[static_cast<std::size_t>(handle) - 1];
    }
    return {cx, cy, radius, start, end, handle};
}

void DxfImportAdapter::addCircle(const DL_CircleData& data) {
    FlushPending();
    const EntityStyle style = CurrentStyle();
    // A circle has no angles, so zeros are passed for the values the fallback has to fill.
    const DxfGroupFilter::CircleValues values =
        FilteredCircle(data.cx, data.cy, data.radius, 0.0, 0.0);
    Circle2dFeature circle;
    if (circle.SetCenterPoint(ToWorld(style, values.cx, values.cy)) == 0 ||
        circle.SetRadius(values.radius) == 0) {
        ++m_refused;
        return;
    }
    m_circleHandle = values.handle;
    AddFeature(circle, style);
    m_circleHandle = 0;
}

void DxfImportAdapter::addArc(const DL_ArcData& data) {
    FlushPending();
    const EntityStyle style = CurrentStyle();
    const DxfGroupFilter::CircleValues values =
        FilteredCircle(data.cx, data.cy, data.radius, data.angle1, data.angle2);
    Arc2dFeature arc;
    // Seen from below (-z) the arc runs the other way, mirrored about y.
    const double start = style.mirrored ? 180.0 - values.endDegrees : values.startDegrees;
    // Mirroring about y turns angle a into 180 - a and reverses the direction, so start and end
    // change places. An arc from 30 to 90 becomes one from 90 to 150 and still runs
    // counter-clockwise.
    const double end = style.mirrored ? 180.0 - values.startDegrees : values.endDegrees;
    if (arc.SetCenterPoint(ToWorld(style, values.cx, values.cy)) == 0 ||
        arc.SetRadius(values.radius) == 0 ||
        arc.SetAngle(NormalizedDegrees(start), NormalizedDegrees(end)) == 0) {
        ++m_refused;
        return;
    }
    m_circleHandle = values.handle;
    AddFeature(arc, style);
    m_circleHandle = 0;
}

void DxfImportAdapter::addEllipse(const DL_EllipseData& data) {
    FlushPending();
    const EntityStyle style = CurrentStyle();
    // The file gives the end of the major axis relative to the centre, so its length is the major
    // radius and its direction the rotation. The minor radius follows from the ratio.
    const double major = std::hypot(data.mx, data.my);
    const double minor = major * data.ratio;
    const double rotation = std::atan2(data.my, data.mx) * kDegreesPerRadian;
    const TqGePnt2d centre(data.cx, data.cy);
    const double sweep = std::fabs(data.angle2 - data.angle1);
    // Equal parameters and a full turn both mean a whole ellipse, which is a kind of its own in
    // the model.
    if (sweep < 1e-12 || std::fabs(sweep - 2.0 * kPi) < 1e-9) {
        Ellipse2dFeature ellipse;
        // A ratio above 1 would make the minor axis the longer one. Such an entity is refused, not
        // turned round.
        if (ellipse.SetCenterPoint(centre) == 0 || ellipse.SetRadius(major, minor) == 0 ||
            major < minor || ellipse.SetAngle(rotation) == 0) {
            ++m_refused;
            return;
        }
        AddFeature(ellipse, style);
        return;
    }
    EllipseArc2dFeature arc;
    // The centre and axis are world values; seen from below the parameter
    // runs the other way.
    double start = data.angle1 * kDegreesPerRadian;
    double end = data.angle2 * kDegreesPerRadian;
    if (style.mirrored) {
        // Running the other way swaps the ends and negates both: 10 to 50 becomes -50 to -10,
        // which NormalizedDegrees makes 310 to 350.
        std::swap(start, end);
        start = -start;
        end = -end;
    }
    if (arc.SetCenterPoint(centre) == 0 || arc.SetRadius(major, minor) == 0 || major < minor ||
        arc.SetAngle(rotation) == 0 ||
        arc.SetStartEndAngle(NormalizedDegrees(start), NormalizedDegrees(end)) == 0) {
        ++m_refused;
        return;
    }
    AddFeature(arc, style);
}

// Only opens the polyline; its vertices follow one by one and FlushPolyline builds the features.
void DxfImportAdapter::addPolyline(const DL_PolylineData& data) {
    FlushPending();
    m_polylineOpen = true;
    m_polylineClosed = (data.flags & 1) != 0;
    // Meshes and polyface meshes are 3D objects.
    m_polylineSkipped = (data.flags & (16 | 64)) != 0;
    // Taken now, because the polyline is built during the callback of a later entity, when
    // dxflib's attributes already describe that one.
    m_polylineStyle = CurrentStyle();
    m_vertices.clear();
}

void DxfImportAdapter::addVertex(const DL_VertexData& data) {
    if (!m_polylineOpen || m_polylineSkipped) {
        return;
    }
    const TqGePnt2d point = ToWorld(m_polylineStyle, data.x, data.y);
    if (!point.IsFinite() || !std::isfinite(data.bulge)) {
        // One vertex that is not a finite number spoils the shape, so the whole polyline is
        // dropped. It is counted here once; later vertices return above, and FlushPolyline drops a
        // skipped polyline without counting.
        m_polylineSkipped = true;
        ++m_refused;
        return;
    }
    // A bulge is signed by the side its arc lies on, and mirroring swaps the sides, so the sign
    // turns with the x coordinate.
    m_vertices.push_back(PendingVertex{point, m_polylineStyle.mirrored ? -data.bulge : data.bulge});
}

void DxfImportAdapter::FlushPolyline() {
    if (!m_polylineOpen) {
        return;
    }
    // Cleared first, and the vertices are moved out, so the state is ready for the next polyline
    // whichever way this ends.
    m_polylineOpen = false;
    std::vector<PendingVertex> vertices;
    vertices.swap(m_vertices);
    if (m_polylineSkipped) {
        return;
    }
    if (m_polylineClosed && vertices.size() >= 2) {
        // Closing is done by repeating the first point at the end. The closing segment takes its
        // bulge from the former last vertex, so the copy's own bulge is not used and is 0.
        vertices.push_back(PendingVertex{vertices.front().point, 0.0});
    }
    // Straight runs as polylines, bulged segments as arcs.
    TqArrayOfGePnt2d run;
    int made = 0;
    const auto flushRun = [&]() {
        // A run needs two points to be drawn. It is cleared even when the polyline was refused, so
        // its points do not leak into the next run.
        if (run.Length() >= 2) {
            Polyline2dFeature polyline;
            if (polyline.SetPointArray(run) != 0) {
                AddFeature(polyline, m_polylineStyle);
                ++made;
            }
        }
        run.Clear();
    };
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        const TqGePnt2d& from = vertices[i].point;
        const TqGePnt2d& to = vertices[i + 1].point;
        const double bulge = vertices[i].bulge;
        const double chord = from.Distance(to);
        // Points lying on each other give no segment. Besides being invisible, a zero chord would
        // be divided by below.
        if (chord < 1e-7) {
            continue;
        }
        if (std::fabs(bulge) < 1e-9) {
            // The start of a run is added only with its first segment. After that each segment
            // adds just its end, as its start is already there.
            if (run.Length() == 0) {
                run.Add(from);
            }
            run.Add(to);
            continue;
        }
        // The straight part before the arc is written first, which keeps the pieces in the order
        // of the vertices.
        flushRun();
        // The centre lies off the chord's midpoint, to its left for a
        // counter-clockwise (positive) bulge.
        const double offset = chord / 2.0 * (1.0 - bulge * bulge) / (2.0 * bulge);
        const double ux = (to.X() - from.X()) / chord;
        const double uy = (to.Y() - from.Y()) / chord;
        const TqGePnt2d centre((from.X() + to.X()) / 2.0 - uy * offset,
                               (from.Y() + to.Y()) / 2.0 + ux * offset);
        Arc2dFeature arc;
        const double startAngle =
            std::atan2(from.Y() - centre.Y(), from.X() - centre.X()) * kDegreesPerRadian;
        const double endAngle =
            std::atan2(to.Y() - centre.Y(), to.X() - centre.X()) * kDegreesPerRadian;
        // The angles are those of the first and second vertex in the order of the polyline. A
        // negative bulge is therefore expressed by the direction, not by swapping the angles.
        if (arc.SetCenterPoint(centre) != 0 && arc.SetRadius(centre.Distance(from)) != 0 &&
            arc.SetAngle(NormalizedDegrees(startAngle), NormalizedDegrees(endAngle)) != 0 &&
            arc.SetDirection(bulge > 0.0 ? kArcCounterClockwise : kArcClockwise) != 0) {
            AddFeature(arc, m_polylineStyle);
            ++made;
        }
    }
    flushRun();
    // Counted as refused only when no piece came out at all, which includes a polyline with fewer
    // than two distinct points.
    if (made == 0) {
        ++m_refused;
    }
}

void DxfImportAdapter::addSpline(const DL_SplineData& data) {
    FlushPending();
    m_splineOpen = true;
    // The degree is an unsigned number from the file. Capping it before the conversion keeps it
    // from turning negative, and 64 still leaves it large enough to be judged by
    // MakeSplineFeature.
    m_splineDegree = static_cast<int>(std::min(data.degree, 64u));
    m_splineFlags = data.flags;
    m_splineStyle = CurrentStyle();
    m_knots.clear();
    m_controls.clear();
    m_weights.clear();
    m_fits.clear();
}

void DxfImportAdapter::addControlPoint(const DL_ControlPointData& data) {
    if (m_splineOpen) {
        // Controls and weights are filled together, so both lists have the same length and index i
        // belongs to the same point in each.
        m_controls.emplace_back(data.x, data.y);
        m_weights.push_back(data.w);
    }
}

void DxfImportAdapter::addFitPoint(const DL_FitPointData& data) {
    if (m_splineOpen) {
        m_fits.emplace_back(data.x, data.y);
    }
}

void DxfImportAdapter::addKnot(const DL_KnotData& data) {
    if (m_splineOpen) {
        m_knots.push_back(data.k);
    }
}

void DxfImportAdapter::FlushSpline() {
    if (!m_splineOpen) {
        return;
    }
    // Closed before the feature is built. The collected lists are left as they are and are emptied
    // by the next addSpline.
    m_splineOpen = false;
    const std::unique_ptr<Feature2dBase> feature =
        MakeSplineFeature(m_splineDegree, m_knots, m_controls, m_weights, m_fits);
    if (!feature) {
        ++m_refused;
        return;
    }
    AddFeature(*feature, m_splineStyle);
}

// Picks the best form for a spline, in this order: a curve through the fit points when there are
// hardly any controls, a B-spline feature, points sampled along the curve, and last the given
// points joined up. It also builds the spline edges of hatches, for which AddHatchEdgeTo passes
// its address as a plain function pointer, so it must not depend on an object.
std::unique_ptr<Feature2dBase> DxfImportAdapter::MakeSplineFeature(
    int degree, const std::vector<double>& knots, const std::vector<TqGePnt2d>& controls,
    const std::vector<double>& weights, const std::vector<TqGePnt2d>& fits) {
    // A spline given by fit points alone: the curve through them.
    constexpr std::size_t kMaxFitPoints = 100000;
    if (controls.size() < 2 && fits.size() >= 2 && fits.size() <= kMaxFitPoints) {
        std::vector<TqGePnt2d> fitControls;
        std::vector<double> fitKnots;
        // The degree is held to 3 here, and 3 is also taken when the file gives none.
        if (InterpolateFitPoints(fits, degree >= 1 ? std::min(degree, 3) : 3, fitControls,
                                 fitKnots)) {
            // Interpolation may have lowered the degree to suit few points, so it is worked out
            // from the sizes. Three points give 3 controls and 6 knots, hence degree 6 - 3 - 1 =
            // 2.
            const int fitDegree = static_cast<int>(fitKnots.size() - fitControls.size()) - 1;
            const std::vector<double> unitWeights(fitControls.size(), 1.0);
            // The nested call gets at least two controls and no fit points, so it cannot enter
            // this branch again.
            if (auto curve = MakeSplineFeature(fitDegree, fitKnots, fitControls, unitWeights, {})) {
                return curve;
            }
        }
    }
    const std::size_t count = controls.size();
    // Equal weights cancel out, so only weights that differ make the curve rational. A weight that
    // is not above 0, NaN included, also sets the flag, which keeps the curve out of the B-spline
    // feature.
    const bool rational =
        std::any_of(weights.begin(), weights.end(),
                    [&weights](double w) { return std::fabs(w - weights.front()) > 1e-12; }) ||
        std::any_of(weights.begin(), weights.end(), [](double w) { return !(w > 0.0); });
    // Sampling needs all of this: more controls than the degree, exactly count + degree + 1 knots
    // (9 for five controls of degree 3), knots in rising order, and a range between knots[degree]
    // and knots[count] that is not empty.
    bool knotsValid = degree >= 1 && count > static_cast<std::size_t>(degree) &&
                      knots.size() == count + static_cast<std::size_t>(degree) + 1 &&
                      std::is_sorted(knots.begin(), knots.end()) &&
                      knots[static_cast<std::size_t>(degree)] < knots[count];
    // With a weight of zero or less the division in EvaluateSpline could fail, so such a curve is
    // not sampled and falls through to its plain points.
    if (rational &&
        std::any_of(weights.begin(), weights.end(), [](double w) { return !(w > 0.0); })) {
        knotsValid = false;
    }
    if (count >= 2 && degree >= 1 && degree <= BSplineCurve2dFeature::kMaxDegree && !rational) {
        auto spline = std::make_unique<BSplineCurve2dFeature>();
        TqArrayOfGePnt2d points;
        for (const TqGePnt2d& point : controls) {
            points.Add(point);
        }
        bool made = spline->SetPointArray(points) != 0 && spline->SetDegree(degree) != 0;
        if (made && knotsValid) {
            std::vector<double> values;
            std::vector<int> multiplicities;
            for (double knot : knots) {
                // The feature wants distinct knots with their counts: {0, 0, 0, 1, 1, 1} becomes
                // the values {0, 1} with multiplicities {3, 3}. The tolerance grows with the size
                // of the knot, so rounding in large knots does not split one.
                if (!values.empty() && knot - values.back() <= 1e-12 * (1.0 + std::fabs(knot))) {
                    ++multiplicities.back();
                } else {
                    values.push_back(knot);
                    multiplicities.push_back(1);
                }
            }
            made = spline->SetKnots(values, multiplicities) != 0;
        }
        // Without knots in the file the feature is returned with no SetKnots call. Knots that are
        // present but unusable mean the curve is not the one described, so the code goes on to the
        // points below.
        if (made && (knotsValid || knots.empty())) {
            return spline;
        }
    }
    TqArrayOfGePnt2d points;
    if (knotsValid) {
        // A curve the model has no kind for: points along it.
        for (std::size_t span = static_cast<std::size_t>(degree); span < count; ++span) {
            const double from = knots[span];
            const double to = knots[span + 1];
            // An interval between repeated knots has no length and adds no points.
            if (to <= from) {
                continue;
            }
            // The end of each interval is left out because the next one starts there. Three
            // intervals of 16 steps give 48 points, and the very last one is added after the loop.
            for (int step = 0; step < kPointsPerSpan; ++step) {
                const double u = from + (to - from) * step / kPointsPerSpan;
                points.Add(EvaluateSpline(degree, knots, controls,
                                          rational ? weights : std::vector<double>{},
                                          static_cast<int>(span), u));
            }
        }
        // The end of the curve must be evaluated in an interval that has a length, so empty ones
        // at the end are stepped over backwards. In an empty interval the blending would give the
        // wrong point.
        std::size_t last = count - 1;
        while (last > static_cast<std::size_t>(degree) && knots[last] >= knots[count]) {
            --last;
        }
        points.Add(EvaluateSpline(degree, knots, controls,
                                  rational ? weights : std::vector<double>{},
                                  static_cast<int>(last), knots[count]));
    } else if (fits.size() >= 2) {
        for (const TqGePnt2d& point : fits) {
            points.Add(point);
        }
    } else {
        for (const TqGePnt2d& point : controls) {
            points.Add(point);
        }
    }
    auto polyline = std::make_unique<Polyline2dFeature>();
    if (polyline->SetPointArray(points) == 0) {
        return nullptr;
    }
    return polyline;
}

// An extra factor on text heights that applies only when the adjustment is on, is not automatic
// and is a finite number above 0. In other cases it is 1, so a bad setting cannot make texts
// vanish.
double DxfImportAdapter::TextHeightFactor() const {
    // The automatic factor is the font's own, which CellHeight applies always.
    if (m_setting.AdjustmentTextHightRead == 0 ||
        m_setting.AdjustmentTextHightFacterAutoRead != 0) {
        return 1.0;
    }
    return m_setting.TextHiFacterRead > 0.0 && std::isfinite(m_setting.TextHiFacterRead)
               ? m_setting.TextHiFacterRead
               : 1.0;
}

// Divides by the share of the cell the capitals take. With a share of 0.7 and a factor of 1, a DXF
// height of 7 gives a cell of 10. The share depends on the font, so the text style must be applied
// to the setting beforehand.
double DxfImportAdapter::CellHeight(double capitalHeight, const TextSetting& setting) const {
    // A DXF height is the capital letters' height; a text height here is the
    // character cell's, which the font's capitals fill a share of.
    return capitalHeight / TextLayout::GetFontShares(setting).capital * TextHeightFactor();
}

namespace {

// The font family a style's font file stands for. Shape fonts (.shx, or a
// bare short name such as "txt") have no counterpart here: the substitute
// font, else the document's own. A bare name that is no shape font name is a
// family, as this program writes them.
QString StyleFont(const QString& file, const QString& substitute) {
    const QString trimmed = file.trimmed();
    const qsizetype dot = trimmed.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot >= 0 ? trimmed.mid(dot + 1).toLower() : QString();
    const QString base = dot >= 0 ? trimmed.left(dot) : trimmed;
    // TrueType and OpenType files are known by file name, not by family. The table translates
    // common ones, so "MSGOTHIC.TTC" becomes "MS Gothic"; for any other file its base name is
    // taken as the family.
    if (suffix == QLatin1String("ttf") || suffix == QLatin1String("ttc") ||
        suffix == QLatin1String("otf")) {
        static const QHash<QString, QString> kFamilies{
            {QStringLiteral("arial"), QStringLiteral("Arial")},
            {QStringLiteral("times"), QStringLiteral("Times New Roman")},
            {QStringLiteral("cour"), QStringLiteral("Courier New")},
            {QStringLiteral("msgothic"), QStringLiteral("MS Gothic")},
            {QStringLiteral("msmincho"), QStringLiteral("MS Mincho")},
            {QStringLiteral("meiryo"), QStringLiteral("Meiryo")},
        };
        return kFamilies.value(base.toLower(), base);
    }
    // Tells a shape font from a family by its spelling: at most eight characters, all lower-case
    // letters, digits or underscores. "txt" passes, while "Arial" fails because of its capital.
    const bool shapeName = base.size() <= 8 && std::all_of(base.begin(), base.end(), [](QChar c) {
                               return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                                      (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                                      c == QLatin1Char('_');
                           });
    if (suffix == QLatin1String("shx") || base.isEmpty() || (suffix.isEmpty() && shapeName)) {
        return substitute;
    }
    return base;
}

}  // namespace

// Keeps a text style for ApplyTextStyle. Values outside their sensible range are passed over one
// by one, so a style with a bad slant still gives its font.
void DxfImportAdapter::addTextStyle(const DL_StyleData& data) {
    FlushPending();
    // Texts built ahead read the styles: a style after the entities began
    // leaves the rest to the callbacks.
    StopBuildingAhead();
    const QString name = Upper(m_decoder.Decode(data.name).trimmed());
    if (name.isEmpty() || m_textStyles.contains(name)) {
        return;  // listed twice: the first entry holds
    }
    TextStyle style;
    style.font =
        StyleFont(m_decoder.Decode(data.primaryFontFile), m_setting.GetSubstituteFontName());
    // Zero or a huge factor leaves the default width in place.
    if (data.widthFactor > 0.0 && data.widthFactor <= 100.0) {
        style.widthFactor = data.widthFactor;
    }
    if (std::isfinite(data.obliqueAngle) && std::fabs(data.obliqueAngle) < 85.0) {
        style.slant = data.obliqueAngle;
    }
    // Flag 4 marks a style whose text runs from top to bottom.
    style.vertical = (data.flags & 4) != 0;
    m_textStyles.insert(name, style);
}

// Applies a named style to a setting. A name the file did not define acts as a style with default
// values, and an empty font keeps the font the setting already has.
void DxfImportAdapter::ApplyTextStyle(const std::string& name, double widthFactor,
                                      TextSetting& setting) const {
    const auto found = m_textStyles.constFind(Upper(m_decoder.Decode(name).trimmed()));
    const TextStyle style = found != m_textStyles.constEnd() ? found.value() : TextStyle();
    if (!style.font.isEmpty()) {
        setting.SetFontName(style.font);
    }
    // A text's own width stands; 1 is what a file without one gives.
    const double width =
        widthFactor > 0.0 && std::fabs(widthFactor - 1.0) > 1e-12 ? widthFactor : style.widthFactor;
    setting.SetWidthFactor(width);
    setting.SetSlantAngle(style.slant);
    if (style.vertical) {
        setting.SetLayout(1);
    }
}

// Puts the filter's numbers for a text into data and returns the attribute the text was written
// from. Null covers both a text without values of its own and an ordinary text, whose attribute
// index is 0. An alignment point missing in the file arrives as NaN.
const DxfGroupFilter::Attribute* DxfImportAdapter::FilterText(int handle, DL_TextData& data) const {
    const DxfGroupFilter::TextValues* values = ValuesByFilterHandle(m_textValues, handle);
    if (values == nullptr) {
        return nullptr;
    }
    data.ipx = values->x;
    data.ipy = values->y;
    data.apx = values->alignX;
    data.apy = values->alignY;
    data.height = values->height;
    data.xScaleFactor = values->widthFactor;
    // In radians as dxflib gives it.
    data.angle = (values->degrees * 2 * kPi) / 360.0;
    return ValuesByFilterHandle(m_attributes, static_cast<int>(values->attribute));
}

// Works out everything about a text except its colour, layer and other entity values. It reads
// only its arguments, the settings, the decoder and the text styles, so the result may be built
// ahead of the callback as long as no style is added meanwhile.
DxfImportAdapter::PreparedText DxfImportAdapter::PrepareText(
    const DL_TextData& data, bool mirrored, const DxfGroupFilter::Attribute* attribute,
    const TextSetting& documentSetting) const {
    PreparedText prepared;
    EntityStyle style;
    style.mirrored = mirrored;
    TextSetting setting = documentSetting;
    int alignment = 0;
    TqGePnt2d point = ToWorld(style, data.ipx, data.ipy);
    double degrees = data.angle * kDegreesPerRadian;
    const int horizontal = data.hJustification;
    const int vertical = data.vJustification;
    if (horizontal == 3 || horizontal == 5) {
        // Aligned and fit: along the base line from the first point.
        const TqGePnt2d second = ToWorld(style, data.apx, data.apy);
        // When the file gives no second point its coordinates are NaN and the comparison fails, so
        // the text keeps its own angle. The same happens when both points coincide.
        if (point.Distance(second) > 1e-9) {
            degrees =
                std::atan2(second.Y() - point.Y(), second.X() - point.X()) * kDegreesPerRadian;
        }
    } else if (horizontal == 4) {
        alignment = 4;
        point = ToWorld(style, data.apx, data.apy);
    } else if (horizontal != 0 || vertical != 0) {
        const int column = std::clamp(horizontal, 0, 2);
        const int row = vertical == 2 ? 1 : (vertical == 3 ? 2 : 0);
        alignment = row * 3 + column;
        point = ToWorld(style, data.apx, data.apy);
    }
    if (mirrored) {
        degrees = 180.0 - degrees;
    }
    setting.SetAlignment(alignment);
    // Has to come before the height, because CellHeight reads the shares of the font this sets.
    ApplyTextStyle(data.style, data.xScaleFactor, setting);
    if (data.height > 0.0) {
        setting.SetTextHeight(CellHeight(data.height, setting));
    }
    // A text on its base line (every one but a middle, bottom or top one)
    // has its cell's bottom the font's descent below; a top one its cell's
    // top above the cap line.
    const TextLayout::FontShares shares = TextLayout::GetFontShares(setting);
    double rise = 0.0;
    // Only row 0 with vertical 0 is a real base line; a text aligned to its bottom has the same
    // alignment number but is not moved. With a descent share of 0.2 and a cell height of 10 the
    // rise is -2.
    if (alignment < 3 && vertical == 0 && horizontal != 4) {
        rise = -shares.descent * setting.GetTextHeight();
    } else if (alignment >= 6) {
        // What remains of the cell above the capitals. With shares of 0.2 and 0.7 and a height of
        // 10 the cell's top lies 1 above the cap line.
        rise = (1.0 - shares.descent - shares.capital) * setting.GetTextHeight();
    }
    const double radians = degrees / kDegreesPerRadian;
    // The shift runs at right angles to the text. At 0 degrees it is (0, rise), and at 90 degrees
    // it is (-rise, 0).
    point = TqGePnt2d(point.X() - rise * std::sin(radians), point.Y() + rise * std::cos(radians));
    // The colour comes at the callback, from the tables as they are then.
    setting.SetColorNo(0);
    // An attribute's definition outside a block shows its tag.
    const QString text = DxfTextDecoder::ReplaceSpecials(m_decoder.Decode(
        attribute != nullptr && attribute->definition ? attribute->tag : data.text));
    if (text.trimmed().isEmpty()) {
        return prepared;  // nothing to show
    }
    // shown and feature answer different questions: a blank text is not shown and is no error,
    // while a text that is shown but has no feature was refused, which addText counts.
    prepared.shown = true;
    prepared.feature =
        FeatureCreator::CreateTextFeature(text, point, NormalizedDegrees(degrees), &setting);
    return prepared;
}

// Handles plain texts as well as attributes, which the filter also writes as TEXT. An attribute
// may be a value of the insert before it, a definition inside a block, or stand alone, and each
// goes a different way below.
void DxfImportAdapter::addText(const DL_TextData& read) {
    DL_TextData data = read;
    const int handle = attributes.getHandle();
    const DxfGroupFilter::Attribute* attribute = FilterText(handle, data);
    if (attribute == nullptr || attribute->definition || m_pendingComponent == nullptr) {
        // The values of an insert follow it: anything else ends it.
        FlushPending();
    } else {
        // An attribute value belongs to the insert still being held, so the component stays open
        // and only the other kinds are ended.
        FlushPolyline();
        FlushSpline();
        FlushHatch();
    }
    if (attribute != nullptr && attribute->definition && m_openBlock != nullptr) {
        // A block's attribute: what its inserts carry, not drawn.
        m_openBlock->attributes.emplace_back(m_decoder.Decode(attribute->tag).trimmed(),
                                             m_decoder.Decode(data.text));
        return;
    }
    if (attribute != nullptr && !attribute->definition && m_pendingComponent != nullptr) {
        // The value is recorded before the check for invisibility, so the component also carries
        // values that are not drawn.
        AddAttributeValue(m_decoder.Decode(attribute->tag).trimmed(), m_decoder.Decode(data.text));
    }
    if (attribute != nullptr && attribute->invisible) {
        return;
    }
    const EntityStyle style = CurrentStyle();
    PreparedText prepared;
    // Only texts without an attribute are taken from the ones built ahead. The others are built
    // here.
    if (attribute != nullptr || !TakePreparedText(handle, prepared)) {
        prepared = PrepareText(data, style.mirrored, attribute, *m_document.GetTextSetting());
    }
    if (!prepared.shown) {
        return;
    }
    std::unique_ptr<Text2dFeature> feature = std::move(prepared.feature);
    if (!feature || !ColorPreparedText(*feature, style)) {
        ++m_refused;
        return;
    }
    if (attribute != nullptr && !attribute->definition) {
        // Shown where it lies; the tag lets writing give it back as the
        // value of its insert.
        FeatureAttribute tagged = FeatureAttribute::WithImportedKind(kDxfImportedAttribute);
        // Only the tag is stored with the shown text. The value is the text itself, so the
        // attribute's value stays empty.
        tagged.AddAttribute(m_decoder.Decode(attribute->tag).trimmed(), QString());
        feature->SetAttribute(tagged);
        if (m_pendingComponent != nullptr) {
            // Held back together with its style until FlushComponent has added the component.
            m_pendingValueTexts.push_back({std::move(feature), style});
            return;
        }
    }
    AddFeature(std::unique_ptr<Feature2dBase>(std::move(feature)), style);
}

// Adds one value to the component being held. The list is copied, extended and set again as a
// whole.
void DxfImportAdapter::AddAttributeValue(const QString& tag, const QString& value) {
    // Values go under the ids of the definition's list, so that the
    // component's values and its definition's names stay paired.
    FeatureAttribute values = m_pendingComponent->GetAttribute() != nullptr
                                  ? *m_pendingComponent->GetAttribute()
                                  : FeatureAttribute();
    if (values.HasAttribute(tag)) {
        return;  // a tag given twice: the first value holds
    }
    const DrawComponent2dFeatureDefine* define =
        m_document.GetComponentDefineTable()->GetComponentDefine(
            m_pendingComponent->GetDrawComponentDefineID());
    const FeatureAttributeItem* item =
        define != nullptr ? define->GetAttribute().GetAttributeItem(tag) : nullptr;
    const int index = values.AddAttribute(tag, value);
    if (item != nullptr) {
        // The id comes from the definition's entry of the same tag. The next free id is then
        // raised at least to the definition's, so that a value added later does not take an id the
        // definition already uses.
        values.GetAttributeItem(index)->SetId(item->GetId());
        values.SetNextAttributeId(
            std::max(values.GetNextAttributeId(), define->GetAttribute().GetNextAttributeId()));
    }
    m_pendingComponent->SetDrawComponentAttribute(values);
}

// Adds the held component and then the attribute texts shown with it. The texts are added even
// when the component itself is refused.
void DxfImportAdapter::FlushComponent() {
    if (m_pendingComponent == nullptr) {
        return;
    }
    std::vector<PendingValueText> texts;
    // Taken out before anything is added, so the list is already empty for the next insert.
    texts.swap(m_pendingValueTexts);
    OpenFeatureRun();
    // Moving the pointer out leaves the member null, which marks the component as done for any
    // later FlushPending.
    const RecordId id = m_document.AddFeature(
        std::unique_ptr<Feature2dBase>(std::move(m_pendingComponent)), m_pendingComponentDrawing);
    if (id < 0) {
        ++m_refused;
    } else {
        NoteRecordHandle(id, m_pendingComponentHandle);
    }
    // The shown values right after their component, whose record they
    // follow.
    for (PendingValueText& text : texts) {
        AddFeature(std::unique_ptr<Feature2dBase>(std::move(text.feature)), text.style);
    }
}

void DxfImportAdapter::addMTextChunk(const std::string& text) {
    // Long texts come in pieces ahead of the final addMText, which puts them before its own part.
    m_mtextChunks += text;
}

// Replaces the numbers dxflib read by the filter's, where the handle names an entry. The
// alignment, style and text itself stay as dxflib gave them.
void DxfImportAdapter::FilterMText(int handle, DL_MTextData& data) const {
    if (const DxfGroupFilter::MTextValues* values = ValuesByFilterHandle(m_mtextValues, handle)) {
        data.ipx = values->x;
        data.ipy = values->y;
        data.dirx = values->directionX;
        data.diry = values->directionY;
        data.height = values->height;
        data.lineSpacingFactor = values->lineSpacing;
    }
}

// Works out the position, angle, setting and plain text of a multi-line text. Both ways of adding
// it use this: as one feature, and broken up into lines.
DxfImportAdapter::MTextPlacement DxfImportAdapter::PlaceMText(
    const DL_MTextData& data, const std::string& bytes, const TextSetting& documentSetting) const {
    MTextPlacement placed;
    TextSetting& setting = placed.setting;
    setting = documentSetting;
    // Attachment 1..9 runs top-left to bottom-right; alignments run from
    // the bottom row up.
    const int attachment = std::clamp(data.attachmentPoint, 1, 9) - 1;
    placed.attachment = attachment;
    // The rows run in opposite directions. Attachment 1 (top left) becomes 6, attachment 5 (the
    // centre) becomes 4 and attachment 9 (bottom right) becomes 2.
    setting.SetAlignment((2 - attachment / 3) * 3 + attachment % 3);
    ApplyTextStyle(data.style, 1.0, setting);
    // Without a height in the file the document's own cell height stays, and the capital height
    // the line distance needs is worked back from it.
    const double capital =
        data.height > 0.0 ? data.height
                          : setting.GetTextHeight() * TextLayout::GetFontShares(setting).capital;
    if (data.height > 0.0) {
        setting.SetTextHeight(CellHeight(data.height, setting));
    }
    // DXF lines lie 5/3 of the capital height apart times the spacing
    // factor; here the spacing is the gap between character cells.
    const double factor = data.lineSpacingFactor > 0.0 ? data.lineSpacingFactor : 1.0;
    // For capitals of 3 with both factors 1, the lines lie 5 apart; a cell of 4 then leaves a gap
    // of 1. The pitch is at least the cell height, so the gap set below cannot become negative.
    placed.pitch =
        std::max(capital * TextHeightFactor() * factor * 5.0 / 3.0, setting.GetTextHeight());
    setting.SetLineSpacing(placed.pitch - setting.GetTextHeight());
    // The insertion point and direction of a multi-line text are world values.
    placed.degrees = std::hypot(data.dirx, data.diry) > 1e-12
                         ? std::atan2(data.diry, data.dirx) * kDegreesPerRadian
                         : 0.0;
    placed.text =
        DxfTextDecoder::ReplaceSpecials(DxfTextDecoder::StripMText(m_decoder.Decode(bytes)));
    // A top row hangs from its first line's cap line: the cell's top lies
    // above it.
    placed.point = TqGePnt2d(data.ipx, data.ipy);
    // Only the top row is moved. A text hung by its middle or bottom is placed at the insertion
    // point as it stands.
    if (attachment / 3 == 0) {
        const TextLayout::FontShares shares = TextLayout::GetFontShares(setting);
        const double rise = (1.0 - shares.descent - shares.capital) * setting.GetTextHeight();
        const double radians = placed.degrees / kDegreesPerRadian;
        placed.point = TqGePnt2d(placed.point.X() - rise * std::sin(radians),
                                 placed.point.Y() + rise * std::cos(radians));
    }
    return placed;
}

// The counterpart of PrepareText for multi-line texts, under the same rule: no colour and no
// entity values, so that the result does not depend on when it was built.
DxfImportAdapter::PreparedText DxfImportAdapter::PrepareMText(
    const DL_MTextData& data, const std::string& bytes, const TextSetting& documentSetting) const {
    PreparedText prepared;
    MTextPlacement placed = PlaceMText(data, bytes, documentSetting);
    if (placed.text.trimmed().isEmpty()) {
        return prepared;  // nothing to show
    }
    prepared.shown = true;
    // The colour comes at the callback, from the tables as they are then.
    placed.setting.SetColorNo(0);
    prepared.feature = FeatureCreator::CreateTextFeature(
        placed.text, placed.point, NormalizedDegrees(placed.degrees), &placed.setting);
    if (prepared.feature && !placed.text.contains(QLatin1Char('\n'))) {
        // One line tells no kind by itself: written again, an MTEXT.
        SetDxfImportedKind(*prepared.feature, kDxfImportedMText);
    }
    return prepared;
}

// Gives a prepared text its colour just before it is added. A negative number is a direct colour,
// for which the setting gets 0; ApplyStyle puts the RGB value on the feature itself.
bool DxfImportAdapter::ColorPreparedText(Text2dFeature& feature, const EntityStyle& style) const {
    // A number the setting refuses leaves the document's.
    TextSetting colored = feature.GetTextSetting();
    if (colored.SetColorNo(style.colorNo >= 0 ? style.colorNo : 0) == 0) {
        colored.SetColorNo(m_document.GetTextSetting()->GetColorNo());
    }
    return feature.SetTextSetting(colored) != 0;
}

void DxfImportAdapter::addMText(const DL_MTextData& read) {
    DL_MTextData data = read;
    const int handle = attributes.getHandle();
    FilterMText(handle, data);
    FlushPending();
    // The pieces are taken before any return below. Left behind, they would turn up at the start
    // of the next multi-line text.
    std::string bytes;
    bytes.swap(m_mtextChunks);
    bytes += data.text;
    const EntityStyle style = CurrentStyle();
    // Decides between one feature for the whole block of text and one feature per line.
    if (m_setting.ResolveMtext == 0) {
        PreparedText prepared;
        if (!TakePreparedMText(handle, prepared)) {
            prepared = PrepareMText(data, bytes, *m_document.GetTextSetting());
        }
        if (!prepared.shown) {
            return;
        }
        if (!prepared.feature || !ColorPreparedText(*prepared.feature, style)) {
            ++m_refused;
            return;
        }
        AddFeature(std::unique_ptr<Feature2dBase>(std::move(prepared.feature)), style);
        return;
    }
    MTextPlacement placed = PlaceMText(data, bytes, *m_document.GetTextSetting());
    if (placed.text.trimmed().isEmpty()) {
        return;
    }
    TextSetting& setting = placed.setting;
    setting.SetColorNo(style.colorNo >= 0 ? style.colorNo : 0);
    // Broken up: one text per line, each where that line of the block lies.
    const QStringList lines = placed.text.split(QLatin1Char('\n'));
    const int row = placed.attachment / 3;  // 0 top, 1 middle, 2 bottom
    const double pitch = placed.pitch;
    // The distance from the first line down to the line the insertion point belongs to. With three
    // lines and a pitch of 5 it is 0 for a top row, 5 for a middle one and 10 for a bottom one, so
    // in the last case the lines lie at offsets -10, -5 and 0.
    const double first =
        row == 0 ? 0.0 : (row == 1 ? (lines.size() - 1) * pitch / 2.0 : (lines.size() - 1) * pitch);
    const double radians = placed.degrees / kDegreesPerRadian;
    // Down the page in the text's own frame.
    const double downX = std::sin(radians);
    // At 0 degrees the direction is (0, -1), straight down the page.
    const double downY = -std::cos(radians);
    const TqGePnt2d& point = placed.point;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A blank line makes no text but still takes up its place, because the offset counts i and
        // not the texts made.
        if (lines[i].trimmed().isEmpty()) {
            continue;
        }
        const double offset = i * pitch - first;
        std::unique_ptr<Text2dFeature> feature = FeatureCreator::CreateTextFeature(
            lines[i], TqGePnt2d(point.X() + downX * offset, point.Y() + downY * offset),
            NormalizedDegrees(placed.degrees), &setting);
        if (!feature) {
            ++m_refused;
            continue;
        }
        AddFeature(std::unique_ptr<Feature2dBase>(std::move(feature)), style);
    }
}

// ---- blocks

void DxfImportAdapter::addBlock(const DL_BlockData& data) {
    FlushPending();
    const QString key = Upper(m_decoder.Decode(data.name));
    if (key.isEmpty() || m_blocks.count(key) != 0) {
        // Defined twice: the first definition holds.
        m_ignoredBlock.items.clear();
        // The content of a repeated or nameless block still arrives, and it needs a place to go:
        // without an open block it would be drawn in the model space. endBlock throws it away.
        m_openBlock = &m_ignoredBlock;
        return;
    }
    // m_openBlock keeps the address of this element until endBlock, so m_blocks must be a
    // container that leaves its elements in place when others are added.
    Block& block = m_blocks[key];
    block.name = m_decoder.Decode(data.name).trimmed();
    block.base = TqGePnt2d(data.bpx, data.bpy);
    // A name starting with *D marks the picture of a dimension. Points in such a block mark
    // definition points, and they are left out when the block is resolved.
    block.dimension = key.startsWith(QStringLiteral("*D"));
    m_openBlock = &block;
}

void DxfImportAdapter::endBlock() {
    // Must run while the block is still open, or the last polyline, spline or hatch of the block
    // would go to the document.
    FlushPending();
    m_openBlock = nullptr;
    m_ignoredBlock.items.clear();
}

// Turns an insert, or an array of them, into transforms. Inside a block each is stored as an item
// and resolved later; outside it is placed at once through PlaceInsert.
void DxfImportAdapter::addInsert(const DL_InsertData& read) {
    DL_InsertData data = read;
    // Kept in a member because PlaceInsert needs it for the component it holds back. When the
    // filter kept the insert's numbers, the stream's handle is only an index and is replaced by
    // the real one below.
    m_insertHandle = attributes.getHandle();
    if (const DxfGroupFilter::InsertValues* values =
            ValuesByFilterHandle(m_insertValues, attributes.getHandle())) {
        data.ipx = values->x;
        data.ipy = values->y;
        data.sx = values->scaleX;
        data.sy = values->scaleY;
        data.angle = values->degrees;
        data.colSp = values->columnSpacing;
        data.rowSp = values->rowSpacing;
        m_insertHandle = values->handle;
    }
    FlushPending();
    const EntityStyle style = CurrentStyle();
    const QString name = Upper(m_decoder.Decode(data.name));
    const double radians = data.angle / kDegreesPerRadian;
    // A scale of 0 would flatten the block to nothing, so it is read as 1.
    const double sx = data.sx == 0.0 ? 1.0 : data.sx;
    const double sy = data.sy == 0.0 ? 1.0 : data.sy;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Counts of zero or less still mean a single copy.
    const int columns = std::max(data.cols, 1);
    const int rows = std::max(data.rows, 1);
    m_expansionCut = false;
    bool arrayCut = false;
    for (int row = 0; row < rows && !arrayCut; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The first copy is always placed: an insert that makes a
            // component costs next to nothing, and resolving one is
            // bounded where it is resolved.
            if ((row > 0 || column > 0) && m_expansionBudget-- <= 0) {
                // Leaves the row loop as well, since break only ends the columns. The insert is
                // then counted once in m_cutInserts below, however many copies are missing.
                arrayCut = true;  // an insert array too large to resolve
                break;
            }
            // Block point p lands at insertion + R * S * (p - base), the
            // array offset turned with the insert; seen from below, x flips.
            const double ox = column * data.colSp;
            const double oy = row * data.rowSp;
            const TqGePnt2d at =
                ToWorld(style, data.ipx + c * ox - s * oy, data.ipy + s * ox + c * oy);
            // Rotation times scale. An insert at (10, 0) turned by 90 degrees with both scales 2
            // has the rows (0, -2) and (2, 0), so the block point (1, 0) lands at (10, 2).
            double a11 = c * sx;
            double a12 = -s * sy;
            double a21 = s * sx;
            const double a22 = c * sy;
            // Seen from below only the world x changes sign, which is the first row of the matrix.
            // The insertion point was already turned by ToWorld.
            if (style.mirrored) {
                a11 = -a11;
                a12 = -a12;
            }
            // The block's base point is taken off when it is resolved: a
            // nested insert may name a block defined later.
            const TqGeGTrsf2d transform(a11, a12, at.X(), a21, a22, at.Y());
            if (m_openBlock != nullptr) {
                BlockItem item;
                item.style = style;
                item.insertName = name;
                item.insertTransform = transform;
                m_openBlock->items.push_back(std::move(item));
            } else {
                PlaceInsert(name, transform, style, 0);
            }
        }
    }
    // One count for each insert that was not drawn in full, whether its array or the content of
    // its block was cut.
    if (m_expansionCut || arrayCut) {
        ++m_cutInserts;
    }
}

// Settles each of the four values of a block's entity by itself, so an entity can take its colour
// from the insert and keep its own line type. The flags are copied along with the value: when the
// insert itself follows an outer insert, the result still does.
DxfImportAdapter::EntityStyle DxfImportAdapter::Inherit(const EntityStyle& item,
                                                        const EntityStyle& insert) {
    EntityStyle style = item;
    if (item.onLayerZero) {
        style.layerId = insert.layerId;
        style.onLayerZero = insert.onLayerZero;
    }
    if (item.colorByBlock) {
        style.colorNo = insert.colorNo;
        style.color = insert.color;
        style.colorByBlock = insert.colorByBlock;
    }
    if (item.lineTypeByBlock) {
        style.lineTypeNo = insert.lineTypeNo;
        style.lineTypeByBlock = insert.lineTypeByBlock;
    }
    if (item.lineWidthByBlock) {
        style.lineWidthNo = insert.lineWidthNo;
        style.lineWidth = insert.lineWidth;
        style.lineWidthByBlock = insert.lineWidthByBlock;
    }
    // A block's pieces lie where its insert does.
    style.paperSpace = insert.paperSpace;
    return style;
}

// Draws the content of a block one by one under the transform, in place of a component. Features
// go to AddFeature, so they land in the definition being made or in the document, and nested
// inserts go back through PlaceInsert one level deeper.
void DxfImportAdapter::ExpandBlock(const QString& name, const TqGeGTrsf2d& transform,
                                   const EntityStyle& style, int depth) {
    const auto found = m_blocks.find(name);
    if (found == m_blocks.end() || depth > kMaxInsertDepth) {
        return;  // unknown, or nested too deep (a block inserting itself)
    }
    const TqGePnt2d& base = found->second.base;
    // Moves the block so that its base point is the origin before the insert's transform acts.
    // With the base (2, 1), the block point (2, 1) lands exactly at the insertion point.
    const TqGeGTrsf2d placed =
        transform.Multiplied(TqGeGTrsf2d(1.0, 0.0, -base.X(), 0.0, 1.0, -base.Y()));
    // One factor for sizes that cannot be scaled separately in x and y, taken from the change in
    // area: scales of 2 and 8 give 4.
    const double sizeScale = std::sqrt(std::fabs(placed.Determinant()));
    for (const BlockItem& item : found->second.items) {
        // A definition goes on from a reserve of its own once the budget is
        // spent: drawing that ran out must not leave the blocks placed after
        // it without their definitions.
        if (m_expansionBudget-- <= 0 && (m_members == nullptr || m_definitionReserve-- <= 0)) {
            m_expansionCut = true;
            return;
        }
        if (found->second.dimension && item.feature &&
            item.feature->GetFeatureType() == kFeaturePointMarker) {
            continue;  // a definition point, not drawn
        }
        const EntityStyle itemStyle = Inherit(item.style, style);
        // An item without a feature stands for a nested insert. Its own transform acts first and
        // the outer one after it, hence the order of the product.
        if (!item.feature) {
            PlaceInsert(item.insertName, placed.Multiplied(item.insertTransform), itemStyle,
                        depth + 1);
            continue;
        }
        // The stored feature is only copied, as the same block may be drawn again by other
        // inserts.
        std::unique_ptr<Feature2dBase> feature = item.feature->Clone();
        if (!feature->Transform(placed, sizeScale)) {
            // Circles and arcs scaled unevenly become elliptic.
            std::unique_ptr<Feature2dBase> elliptic;
            if (feature->GetFeatureType() == kFeatureCircle) {
                elliptic = std::make_unique<Ellipse2dFeature>();
            } else if (feature->GetFeatureType() == kFeatureArc) {
                elliptic = std::make_unique<EllipseArc2dFeature>();
            }
            // The geometry is taken from the feature whose Transform has just failed, so a failed
            // Transform must leave it unchanged.
            if (!elliptic || elliptic->Copy(feature.get(), kCopyGeometry) == 0 ||
                !elliptic->Transform(placed, sizeScale)) {
                ++m_refused;
                continue;
            }
            feature = std::move(elliptic);
        }
        AddFeature(*feature, itemStyle);
    }
}

namespace {

// Which base values an entity of a block takes from the insert.
std::array<bool, 4> Follows(bool onLayerZero, bool colorByBlock, bool lineTypeByBlock,
                            bool lineWidthByBlock) {
    // The order of these four has to match the indexes kLayerValue, kColorValue, kLineTypeValue
    // and kLineWidthValue, which are used to read the same arrays.
    return {onLayerZero, colorByBlock, lineTypeByBlock, lineWidthByBlock};
}

}  // namespace

// Adds what a nested block contains, as seen from the block that inserts it. For each value,
// follows tells that something inside takes it from the insert, and keeps that something has its
// own; both can be true at once.
void DxfImportAdapter::BlockProfile::AddInserted(const BlockProfile& block,
                                                 const EntityStyle& style) {
    const std::array<bool, 4> insert = Follows(style.onLayerZero, style.colorByBlock,
                                               style.lineTypeByBlock, style.lineWidthByBlock);
    for (std::size_t v = 0; v < kBaseValueCount; ++v) {
        // What follows the insert follows on while the insert itself does.
        follows[v] = follows[v] || (block.follows[v] && insert[v]);
        // A member that follows an insert with a fixed value is fixed itself when seen from
        // further out. A by-block line in a nested insert coloured red counts as keeping its
        // colour.
        keeps[v] = keeps[v] || block.keeps[v] || (block.follows[v] && !insert[v]);
    }
}

// Works out how many levels of blocks lie inside one another (1 for a block without inserts) and
// which values its members follow or keep. Both are stored in the block. 0 means not worked out
// yet, so each block is gone through only once.
int DxfImportAdapter::AnalyzeBlock(Block& block, int level) {
    if (block.height != 0) {
        return block.height;
    }
    if (block.visiting || level > kMaxInsertDepth) {
        return kTooTall;  // inserting itself, or nested past what is resolved
    }
    // Set while the items are visited, so a block that reaches itself again through its inserts is
    // recognised and reported as too tall instead of recursing without end.
    block.visiting = true;
    int height = 1;
    BlockProfile profile;
    for (const BlockItem& item : block.items) {
        if (item.feature) {
            // Left out here just as ExpandBlock leaves it out, or the profile would speak of a
            // feature that is not drawn.
            if (block.dimension && item.feature->GetFeatureType() == kFeaturePointMarker) {
                continue;
            }
            const std::array<bool, 4> follows =
                Follows(item.style.onLayerZero, item.style.colorByBlock, item.style.lineTypeByBlock,
                        item.style.lineWidthByBlock);
            for (std::size_t v = 0; v < kBaseValueCount; ++v) {
                profile.follows[v] = profile.follows[v] || follows[v];
                profile.keeps[v] = profile.keeps[v] || !follows[v];
            }
            // A hatch's fill and pattern colours are set from its colour when
            // it is made: a component's colour would not reach them.
            if (item.feature->GetFeatureType() == kFeatureHatch) {
                profile.keeps[kColorValue] = true;
            }
            continue;
        }
        const auto nested = m_blocks.find(item.insertName);
        // An insert of an undefined block draws nothing and so has no say in the height or the
        // profile.
        if (nested == m_blocks.end()) {
            continue;
        }
        // The cap keeps a too tall block at exactly kTooTall however many levels are put on top of
        // it.
        height = std::max(height, std::min(kTooTall, AnalyzeBlock(nested->second, level + 1) + 1));
        profile.AddInserted(nested->second.profile, item.style);
    }
    block.visiting = false;
    block.profile = profile;
    block.height = height;
    return height;
}

// Tries to express an insert as a component: a scale, an angle, an origin and the values handed on
// to its members. False means that a component would look different, and PlaceInsert then draws
// the block piece by piece.
bool DxfImportAdapter::MakePlacement(const Block& block, const TqGeGTrsf2d& transform,
                                     const EntityStyle& style,
                                     DrawComponent2dFeature& component) const {
    double scaleX = 1.0;
    double scaleY = 1.0;
    double degrees = 0.0;
    // A skewed transform, as unequal scales under a turned nested insert give, cannot be split
    // into scale and angle and ends here. A negative determinant tells that the placement is
    // mirrored.
    if (!DrawComponent2dFeature::DecomposeTransform(transform, transform.Determinant() < 0.0,
                                                    scaleX, scaleY, degrees) ||
        component.SetScale(scaleX, scaleY) == 0 || component.SetAngle(degrees) == 0 ||
        component.SetOrigin(TqGePnt2d(transform.Value(1, 3), transform.Value(2, 3))) == 0) {
        return false;
    }
    // Members that take the insert's value get it from the component, which
    // gives it to every member: only where none keeps its own. An insert
    // that itself follows has the value those members already hold.
    const std::array<bool, 4> insert = Follows(style.onLayerZero, style.colorByBlock,
                                               style.lineTypeByBlock, style.lineWidthByBlock);
    // passes is set when members follow the value and the insert has a fixed one to give. That is
    // possible only if no member keeps its own: a block with one by-block and one red line,
    // inserted in blue, would turn wholly blue as a component.
    const auto given = [&](BaseValue v, bool& passes) {
        passes = block.profile.follows[v] && !insert[v];
        return !passes || !block.profile.keeps[v];
    };
    bool passes = false;
    // The call comes first in the condition on purpose, as it sets the passes tested behind it.
    // The same pattern repeats for the other three values.
    if (!given(kLayerValue, passes) ||
        (passes && (style.layerId <= 0 || component.SetLayerID(style.layerId) == 0))) {
        return false;
    }
    // A direct colour or width (-1 on a feature) is -2 on a compound, whose -1 keeps.
    if (!given(kColorValue, passes) ||
        (passes && component.SetColorNo(style.colorNo >= 0 ? style.colorNo : -2) == 0)) {
        return false;
    }
    // The number -2 announces a direct colour, so the colour itself has to follow.
    if (passes && style.colorNo < 0) {
        component.SetColor(style.color);
    }
    if (!given(kLineTypeValue, passes) ||
        (passes && (style.lineTypeNo < 0 || component.SetLineTypeNo(style.lineTypeNo) == 0))) {
        return false;
    }
    if (!given(kLineWidthValue, passes) ||
        (passes &&
         component.SetLineWidthNo(style.lineWidthNo >= 0 ? style.lineWidthNo : -2) == 0)) {
        return false;
    }
    if (passes && style.lineWidthNo < 0) {
        component.SetLineWidth(style.lineWidth);
    }
    return true;
}

// Builds the component's name, with the file's title in front when the setting asks for it: "plan"
// and "DOOR" give "plan_DOOR". The table then makes it unique among the names already in the
// document.
QString DxfImportAdapter::DefinitionName(const Block& block) const {
    QString base = block.name;
    if (m_setting.BlockNameWithFileName == 1 && !m_fileTitle.isEmpty()) {
        base = m_fileTitle + QLatin1Char('_') + base;
    }
    return m_document.GetComponentDefineTable()->MakeUniqueComponentName(base);
}

// Makes the component definition of a block the first time it is needed and remembers the outcome,
// so that a refused block is not tried again. True does not promise a record: a block without
// visible content counts as made and keeps defineId at kNoRecord.
bool DxfImportAdapter::MakeDefinition(const QString& name, Block& block) {
    if (block.definition != Block::Definition::kUnmade) {
        return block.definition == Block::Definition::kMade;
    }
    // Set before the work starts, so each early return below leaves the block marked as refused.
    block.definition = Block::Definition::kRefused;
    // The content as it lies from the base point, each feature with its own
    // values; what follows the insert keeps the values it was read with.
    DrawComponent2dFeatureDefine define;
    // Making a definition can lead to others for the blocks nested in it. The target and its count
    // are therefore saved and put back, which lets each level count only its own members.
    DrawComponent2dFeatureDefine* const outer = m_members;
    const std::int64_t outerLeaves = m_memberLeaves;
    m_members = &define;
    m_memberLeaves = 0;
    // Without a transform of its own the block is only moved by its base point. Since m_members is
    // set, the features collect in define and not in the document.
    ExpandBlock(name, TqGeGTrsf2d(), FollowerStyle(), 0);
    const std::int64_t leaves = m_memberLeaves;
    m_members = outer;
    m_memberLeaves = outerLeaves;
    if (define.GetComponentFeatureCount() > 0) {
        FeatureAttribute list;
        // When a block has two attributes with the same tag, the first one is kept.
        for (const auto& [tag, value] : block.attributes) {
            if (!list.HasAttribute(tag)) {
                list.AddAttribute(tag, value, 1);
            }
        }
        define.SetAttribute(list);
        if (define.SetComponentName(DefinitionName(block)) == 0) {
            return false;
        }
        OpenFeatureRun();
        // Nested definitions were added during the expansion above, so the ones this refers to are
        // already in the document.
        block.defineId = m_document.AddDrawComponentDefine(define, 0);
        if (block.defineId == kNoRecord) {
            ++m_refused;
            return false;
        }
    }
    block.leafCount = leaves;
    block.definition = Block::Definition::kMade;
    return true;
}

// Decides how an insert is shown: as a component that refers to a shared definition, or resolved
// into single features by ExpandBlock when the block, the placement or the limits rule a component
// out.
void DxfImportAdapter::PlaceInsert(const QString& name, const TqGeGTrsf2d& transform,
                                   const EntityStyle& style, int depth) {
    const auto found = m_blocks.find(name);
    if (found == m_blocks.end()) {
        return;  // a block the file does not define
    }
    Block& block = found->second;
    // Filled in by MakePlacement below. The tests there are ordered by need: AnalyzeBlock has to
    // run first because MakePlacement reads the profile it stores, and MakeDefinition comes last
    // because it adds a record to the document.
    DrawComponent2dFeature component;
    // Anonymous blocks (dimension pictures, *U, *X, paper spaces) are the
    // file's own parts of other entities: they stay resolved.
    if (!name.startsWith(QLatin1Char('*')) && !block.dimension &&
        depth + AnalyzeBlock(block, 0) - 1 <= kMaxInsertDepth &&
        MakePlacement(block, transform, style, component) && MakeDefinition(name, block)) {
        if (block.defineId == kNoRecord) {
            return;  // an empty block places nothing
        }
        // Past what components may draw, resolving (which the budget
        // bounds) takes over.
        const bool nested = m_members != nullptr;
        // Inside a definition the limit is on the leaves of that one definition; in a drawing it
        // is on what is left of the budget for the whole import. A component counts with all the
        // features its definition draws, since it costs that much to show.
        if (nested ? m_memberLeaves + block.leafCount <= m_leafLimit
                   : block.leafCount <= m_leafBudget) {
            component.SetDrawComponentDefineID(block.defineId);
            if (nested) {
                // The nested component becomes a member, and its leaves count towards the
                // definition around it.
                m_members->AddComponentFeature(component);
                m_memberLeaves += block.leafCount;
                return;
            }
            m_leafBudget -= block.leafCount;
            const RecordId drawingId =
                style.paperSpace && m_paperDrawingId != kNoRecord ? m_paperDrawingId : m_drawingId;
            if (depth == 0) {
                // The file's own insert: added once the attribute values
                // that may follow it are read.
                FlushComponent();
                // Any component held from an earlier insert was added just before, so the elements
                // of an insert array go in one after another, and only the last is still waiting
                // when attribute values arrive.
                m_pendingComponent = std::make_unique<DrawComponent2dFeature>(component);
                m_pendingComponentDrawing = drawingId;
                m_pendingComponentHandle = m_insertHandle;
                return;
            }
            OpenFeatureRun();
            // Components placed while another block is being resolved have no attribute values
            // following them in the file and are added at once.
            if (m_document.AddFeature(&component, drawingId, 0) < 0) {
                ++m_refused;
            }
            return;
        }
    }
    ExpandBlock(name, transform, style, depth);
}

// Draws a block straight onto a drawing of its own. Finish uses it for the blocks that hold the
// entities of layouts.
void DxfImportAdapter::PlaceBlockOn(const QString& name, RecordId drawingId) {
    // The open run belongs to the drawing used until now.
    CloseFeatureRun();
    // What follows no insert: on layer "0", white.
    EntityStyle base;
    const std::size_t zero = LayerIndex(QStringLiteral("0"));
    base.layerId = zero < m_layerValues.size() ? m_layerValues[zero].id : kNoRecord;
    base.color = ApplyWhite(AciToColorRef(7));
    const std::int16_t number = m_colors.FindColorNumberByRef(base.color);
    base.colorNo = number > 0 ? number : std::int16_t{-1};
    base.lineTypeNo = 1;
    base.lineWidthNo = 1;
    const RecordId drawing = m_drawingId;
    const RecordId paper = m_paperDrawingId;
    m_drawingId = drawingId;
    // With no paper drawing set, entities marked as paper space also go to m_drawingId, which is
    // the layout's drawing for the time being.
    m_paperDrawingId = kNoRecord;
    m_expansionCut = false;
    ExpandBlock(name, TqGeGTrsf2d(), base, 0);
    m_cutInserts += m_expansionCut ? 1 : 0;
    CloseFeatureRun();  // the run's features belong to this drawing
    // Both targets are put back, so a further call or a later feature is not sent to this drawing.
    m_drawingId = drawing;
    m_paperDrawingId = paper;
}

// ---- dimensions and leaders

namespace {

// Callback for FeatureResolver. userData must point to a vector of unique_ptr to Feature2dBase.
// Each part is copied into it, so the vector owns what it holds, and the return value is 1 for an
// empty part as well.
int CollectPart(const DrawingFeatureBase* /*drawing*/, const Feature2dBase* part, void* userData) {
    if (part != nullptr) {
        static_cast<std::vector<std::unique_ptr<Feature2dBase>>*>(userData)->push_back(
            part->Clone());
    }
    return 1;
}

TqGeVec2d Direction(double degrees) {
    const double radians = degrees / kDegreesPerRadian;
    return TqGeVec2d(std::cos(radians), std::sin(radians));
}

double DegreesOf(const TqGeVec2d& v) {
    return std::atan2(v.Y(), v.X()) * kDegreesPerRadian;
}

// Counter-clockwise from a to b, [0, 360).
double SweepBetween(const TqGeVec2d& a, const TqGeVec2d& b) {
    // The order of the arguments matters: from a direction at 350 degrees to one at 10 the sweep
    // is 20, the other way round it is 340.
    return NormalizedDegrees(DegreesOf(b) - DegreesOf(a));
}

// Where two lines cross; false for parallel ones.
bool Intersect(const TqGePnt2d& a1, const TqGePnt2d& a2, const TqGePnt2d& b1, const TqGePnt2d& b2,
               TqGePnt2d& crossing) {
    const TqGeVec2d u = a2 - a1;
    const TqGeVec2d v = b2 - b1;
    const double cross = u.Crossed(v);
    // The limit is relative to the lengths of both lines, so short lines are not taken for
    // parallel just because their cross product is small. The second test catches lines of no
    // length, where both sides are 0.
    if (std::fabs(cross) <= 1e-12 * u.Magnitude() * v.Magnitude() || cross == 0.0) {
        return false;
    }
    // t is the position along the first line in units of its length. It may lie outside 0 to 1, as
    // the lines are meant to be endless.
    const double t = (b1 - a1).Crossed(v) / cross;
    crossing = a1 + u * t;
    return crossing.IsFinite();
}

// The point on the ray from centre along direction: the farther of the
// line's two points lying on it, else the point at radius.
TqGePnt2d PointOnRay(const TqGePnt2d& centre, const TqGeVec2d& direction, const TqGePnt2d& p1,
                     const TqGePnt2d& p2, double radius) {
    // direction must have length 1 for along to be a distance. Starting just above zero shuts out
    // points behind the centre or on it; if neither point qualifies, the one at radius set on the
    // next line stays.
    double best = 1e-9;
    TqGePnt2d point = centre + direction * radius;
    for (const TqGePnt2d& p : {p1, p2}) {
        const double along = (p - centre).Dot(direction);
        if (along > best) {
            best = along;
            point = p;
        }
    }
    return point;
}

// The projection line from point to the dimension line through onLine at
// dimensionAngle: along the oblique angle (0: at right angles), turned
// towards the line; its length, 0 when it does not meet the line.
void ProjectionTo(const TqGePnt2d& point, const TqGePnt2d& onLine, double dimensionAngle,
                  double oblique, double& projection, double& length) {
    // Solves for the length at which the projection line meets the dimension line. For the point
    // (0, 0), the dimension line through (0, 5) and angle 0, the projection is 90 and the length
    // 5. With the line through (0, -5) the length comes out as -5 and is turned into 270 and 5.
    projection = oblique != 0.0 ? oblique : dimensionAngle + 90.0;
    const TqGeVec2d along = Direction(dimensionAngle);
    const double cross = Direction(projection).Crossed(along);
    length = std::fabs(cross) > 1e-9 ? (onLine - point).Crossed(along) / cross : 0.0;
    if (length < 0.0) {
        projection += 180.0;
        length = -length;
    }
    projection = NormalizedDegrees(projection);
}

}  // namespace

// Follows the chain from the handle to the values and from there to the style, whose index also
// counts from 1. Null when a link is missing, and the document's own setting is then used
// unchanged.
const DxfGroupFilter::DimensionStyle* DxfImportAdapter::DimensionStyleOf(int handle) const {
    const DxfGroupFilter::DimensionValues* values = ValuesByFilterHandle(m_dimensionValues, handle);
    if (values == nullptr || m_dimensionStyles == nullptr || values->style < 1 ||
        values->style > m_dimensionStyles->size()) {
        return nullptr;
    }
    return &(*m_dimensionStyles)[values->style - 1];
}

// Puts the filter's numbers into the data of a dimension. The kind held in extra decides which
// codes fill which fields; an ordinate has no branch of its own and gets only the two common
// points and the angle.
void DxfImportAdapter::FilterDimension(int handle, DL_DimensionData& data,
                                       DimensionExtra& extra) const {
    const DxfGroupFilter::DimensionValues* values = ValuesByFilterHandle(m_dimensionValues, handle);
    if (values == nullptr) {
        return;
    }
    TakePoint(*values, 10, data.dpx, data.dpy);
    TakePoint(*values, 11, data.mpx, data.mpy);
    data.angle = values->At(53);
    if (auto* linear = std::get_if<DL_DimLinearData>(&extra)) {
        TakePoint(*values, 13, linear->dpx1, linear->dpy1);
        TakePoint(*values, 14, linear->dpx2, linear->dpy2);
        linear->angle = values->At(50);
        linear->oblique = values->At(52);
    } else if (auto* aligned = std::get_if<DL_DimAlignedData>(&extra)) {
        TakePoint(*values, 13, aligned->epx1, aligned->epy1);
        TakePoint(*values, 14, aligned->epx2, aligned->epy2);
    } else if (auto* radial = std::get_if<DL_DimRadialData>(&extra)) {
        TakePoint(*values, 15, radial->dpx, radial->dpy);
        radial->leader = values->At(40);
    } else if (auto* diametric = std::get_if<DL_DimDiametricData>(&extra)) {
        TakePoint(*values, 15, diametric->dpx, diametric->dpy);
        diametric->leader = values->At(40);
    } else if (auto* angular = std::get_if<DL_DimAngular2LData>(&extra)) {
        TakePoint(*values, 13, angular->dpx1, angular->dpy1);
        TakePoint(*values, 14, angular->dpx2, angular->dpy2);
        TakePoint(*values, 15, angular->dpx3, angular->dpy3);
        TakePoint(*values, 16, angular->dpx4, angular->dpy4);
    } else if (auto* threePoint = std::get_if<DL_DimAngular3PData>(&extra)) {
        TakePoint(*values, 13, threePoint->dpx1, threePoint->dpy1);
        TakePoint(*values, 14, threePoint->dpx2, threePoint->dpy2);
        TakePoint(*values, 15, threePoint->dpx3, threePoint->dpy3);
    }
}

// The document's dimension setting with the sizes of the dimension's style laid over it. Each
// value the style lacks stays as the document has it. Without a document setting there is nothing
// to build on and the result is empty.
std::optional<DimensionSetting> DxfImportAdapter::DimensionSettingOf(
    int handle, const DimensionSetting* own) const {
    if (own == nullptr) {
        return std::nullopt;
    }
    DimensionSetting setting = *own;
    const DxfGroupFilter::DimensionStyle* named = DimensionStyleOf(handle);
    if (named == nullptr) {
        return setting;
    }
    const DxfGroupFilter::DimensionStyle& style = *named;
    if (style.textHeight && *style.textHeight > 0.0) {
        // The style's height is that of the capitals, so it goes through CellHeight with the
        // dimension's own font.
        TextSetting font = setting.GetDimTextFont();
        if (font.SetTextHeight(CellHeight(*style.textHeight, font)) != 0) {
            setting.SetDimTextFont(font);
        }
    }
    if (style.arrowSize && *style.arrowSize > 0.0) {
        setting.SetArrowSize1(*style.arrowSize);
        setting.SetArrowSize2(*style.arrowSize);
    }
    if (style.extension) {
        setting.SetProjectionExtension1(*style.extension);
        setting.SetProjectionExtension2(*style.extension);
    }
    // The same two fields mean an offset in mode 0 and a line length in other modes, so the
    // style's offset is used only in the first case.
    if (style.offset && setting.GetProjectionLineMode() == 0) {
        setting.SetProjectionOffsetOrLineLength1(*style.offset);
        setting.SetProjectionOffsetOrLineLength2(*style.offset);
    }
    if (style.gap) {
        setting.SetDistance(*style.gap);
    }
    if (style.decimals) {
        setting.SetPrecision(*style.decimals);
    }
    return setting;
}

// The addDim callbacks differ only in the type of their second argument. HandDimension takes it as
// a variant, and BuildDimension tells the kinds apart again.
void DxfImportAdapter::addDimLinear(const DL_DimensionData& data, const DL_DimLinearData& edata) {
    HandDimension(data, edata);
}

void DxfImportAdapter::addDimAlign(const DL_DimensionData& data, const DL_DimAlignedData& edata) {
    HandDimension(data, edata);
}

void DxfImportAdapter::addDimRadial(const DL_DimensionData& data, const DL_DimRadialData& edata) {
    HandDimension(data, edata);
}

void DxfImportAdapter::addDimDiametric(const DL_DimensionData& data,
                                       const DL_DimDiametricData& edata) {
    HandDimension(data, edata);
}

void DxfImportAdapter::addDimAngular(const DL_DimensionData& data,
                                     const DL_DimAngular2LData& edata) {
    HandDimension(data, edata);
}

void DxfImportAdapter::addDimAngular3P(const DL_DimensionData& data,
                                       const DL_DimAngular3PData& edata) {
    HandDimension(data, edata);
}

void DxfImportAdapter::addDimOrdinate(const DL_DimensionData& data,
                                      const DL_DimOrdinateData& edata) {
    HandDimension(data, edata);
}

// The common path of the dimensions: take the filter's numbers, end what is open, then use the
// feature built ahead for this handle or build it now, and add it.
void DxfImportAdapter::HandDimension(const DL_DimensionData& read, DimensionExtra extra) {
    const int handle = attributes.getHandle();
    DL_DimensionData data = read;
    FilterDimension(handle, data, extra);
    FlushPending();
    const EntityStyle style = CurrentStyle();
    std::unique_ptr<Dimension2dFeatureBase> feature;
    if (!TakePrebuiltDimension(handle, feature)) {
        feature = BuildDimension(data, extra, handle, m_document.GetDimensionSetting());
    }
    AddDimension(std::move(feature), data, style);
}

// Builds the feature for a dimension without adding it. The document's setting comes in as an
// argument, so the work can be done ahead of the callback. The result is null for an ordinate and
// for geometry the creators refuse.
std::unique_ptr<Dimension2dFeatureBase> DxfImportAdapter::BuildDimension(
    const DL_DimensionData& data, const DimensionExtra& extra, int handle,
    const DimensionSetting* documentSetting) const {
    const std::optional<DimensionSetting> own = DimensionSettingOf(handle, documentSetting);
    const DimensionSetting* setting = own ? &*own : nullptr;
    std::unique_ptr<Dimension2dFeatureBase> feature;
    if (const auto* edata = std::get_if<DL_DimLinearData>(&extra)) {
        const TqGePnt2d p1(edata->dpx1, edata->dpy1);
        const TqGePnt2d p2(edata->dpx2, edata->dpy2);
        const double rotation = NormalizedDegrees(edata->angle);
        double projection = 0.0;
        double length = 0.0;
        // The definition point lies on the dimension line. The distance from the first measured
        // point to that line gives the length of the projection line.
        ProjectionTo(p1, TqGePnt2d(data.dpx, data.dpy), rotation, edata->oblique, projection,
                     length);
        feature = FeatureCreator::CreateLinearDimensionFeature(
            p1, p2, length, projection, rotation, 0, QString(), 0, TqGePnt2d(), 0, setting, 1, 0);
    } else if (const auto* edata = std::get_if<DL_DimAlignedData>(&extra)) {
        const TqGePnt2d p1(edata->epx1, edata->epy1);
        const TqGePnt2d p2(edata->epx2, edata->epy2);
        // An aligned dimension runs parallel to its two points, so its angle comes from them and
        // not from the file.
        const double along = NormalizedDegrees(DegreesOf(p2 - p1));
        double projection = 0.0;
        double length = 0.0;
        ProjectionTo(p1, TqGePnt2d(data.dpx, data.dpy), along, 0.0, projection, length);
        feature = FeatureCreator::CreateLinearDimensionFeature(
            p1, p2, length, projection, along, 0, QString(), 0, TqGePnt2d(), 1, setting, 1, 0);
    } else if (const auto* edata = std::get_if<DL_DimRadialData>(&extra)) {
        // The centre is the definition point, the point on the curve the other.
        feature = FeatureCreator::CreateRadiusDimensionFeature(
            TqGePnt2d(edata->dpx, edata->dpy), TqGePnt2d(data.dpx, data.dpy), 0, QString(), 0,
            TqGePnt2d(), setting, 0);
    } else if (const auto* edata = std::get_if<DL_DimDiametricData>(&extra)) {
        feature = FeatureCreator::CreateDiameterDimensionFeature(
            TqGePnt2d(edata->dpx, edata->dpy), TqGePnt2d(data.dpx, data.dpy), 0, QString(), 0,
            TqGePnt2d(), setting, 0);
    } else if (const auto* edata = std::get_if<DL_DimAngular2LData>(&extra)) {
        feature = BuildTwoLineAngle(data, *edata, setting);
    } else if (const auto* edata = std::get_if<DL_DimAngular3PData>(&extra)) {
        // The vertex is 15, the rays run through 13 and 14, and 10 lies on
        // the arc: the angle measured is the one holding it.
        const TqGePnt2d centre(edata->dpx3, edata->dpy3);
        TqGePnt2d start(edata->dpx1, edata->dpy1);
        TqGePnt2d end(edata->dpx2, edata->dpy2);
        const TqGePnt2d onArc(data.dpx, data.dpy);
        // The feature runs counter-clockwise from start to end, and the point on the arc must lie
        // in that sweep. With the rays at 0 and 90 degrees and the point at 200, 200 exceeds 90,
        // so the ends are swapped and the sweep from 90 round to 0 is 270.
        if (SweepBetween(start - centre, onArc - centre) >
            SweepBetween(start - centre, end - centre)) {
            std::swap(start, end);
        }
        if ((data.type & DxfGroupFilter::kArcLengthMark) != 0) {
            // The arc through 13 about 15 to the ray through 14; the
            // dimension arc lies through 10.
            const double radius = start.Distance(centre);
            const auto degreesTo = [&centre](const TqGePnt2d& point) {
                return std::atan2(point.Y() - centre.Y(), point.X() - centre.X()) *
                       kDegreesPerRadian;
            };
            // The creator takes how far the dimension arc lies outside the measured one, so the
            // radius is subtracted from the distance of the point on it.
            feature = FeatureCreator::CreateArcDimensionFeature(
                centre, radius, NormalizedDegrees(degreesTo(start)),
                NormalizedDegrees(degreesTo(end)), onArc.Distance(centre) - radius, 0, QString(), 0,
                TqGePnt2d(), setting, 0);
        } else {
            feature = FeatureCreator::CreateAngularDimensionFeature(
                centre, start, end, onArc.Distance(centre), 0, QString(), 0, TqGePnt2d(), setting,
                0);
        }
    }
    // An ordinate has no feature: its pieces come from its block.
    if (feature && m_setting.ResolveDimensionRead == 0) {
        PlaceDimensionText(*feature, data);
    }
    return feature;
}

// Finds where the two lines cross and which of the four angles there is meant, then builds the
// dimension from rays. Null when a line has no length or the lines are parallel.
std::unique_ptr<Dimension2dFeatureBase> DxfImportAdapter::BuildTwoLineAngle(
    const DL_DimensionData& data, const DL_DimAngular2LData& edata,
    const DimensionSetting* setting) const {
    // The first line runs through 13 and 14, the second through 15 and 10;
    // 16 lies on the dimension arc and picks which of the four angles the
    // lines make is meant.
    const TqGePnt2d a1(edata.dpx1, edata.dpy1);
    const TqGePnt2d a2(edata.dpx2, edata.dpy2);
    const TqGePnt2d b1(edata.dpx3, edata.dpy3);
    const TqGePnt2d b2(data.dpx, data.dpy);
    const TqGePnt2d onArc(edata.dpx4, edata.dpy4);
    std::unique_ptr<AngularDimension2dFeature> feature;
    TqGePnt2d centre;
    if (a1.Distance(a2) > 1e-9 && b1.Distance(b2) > 1e-9 && Intersect(a1, a2, b1, b2, centre)) {
        const TqGeVec2d u = (a2 - a1).Normalized();
        const TqGeVec2d v = (b2 - b1).Normalized();
        const TqGeVec2d w = onArc - centre;
        const double radius = w.Magnitude();
        // Tries both directions of each line in both orders and takes the first pair whose
        // counter-clockwise sweep is below 180 and holds the point on the arc. For lines along x
        // and y with that point at (-1, 1), this is the pair from (0, 1) to (-1, 0): the sweep is
        // 90 and the point lies at 45 of it.
        for (const TqGeVec2d& first : {u, -u}) {
            for (const TqGeVec2d& second : {v, -v}) {
                for (const bool swapped : {false, true}) {
                    const TqGeVec2d& from = swapped ? second : first;
                    const TqGeVec2d& to = swapped ? first : second;
                    const double sweep = SweepBetween(from, to);
                    if (feature || sweep >= 180.0 || radius <= 1e-9 ||
                        SweepBetween(from, w) > sweep) {
                        continue;
                    }
                    // When the order is swapped, start lies on the second line, so its points have
                    // to come from that line as well.
                    const TqGePnt2d start = swapped ? PointOnRay(centre, from, b1, b2, radius)
                                                    : PointOnRay(centre, from, a1, a2, radius);
                    const TqGePnt2d end = swapped ? PointOnRay(centre, to, a1, a2, radius)
                                                  : PointOnRay(centre, to, b1, b2, radius);
                    feature = FeatureCreator::CreateAngularDimensionFeature(
                        centre, start, end, radius, 0, QString(), 0, TqGePnt2d(), setting, 0);
                }
            }
        }
    }
    return feature;
}

// Applies a typed text and a text position moved by the user. Called only when dimensions are kept
// whole.
void DxfImportAdapter::PlaceDimensionText(Dimension2dFeatureBase& feature,
                                          const DL_DimensionData& data) const {
    // "" and "<>" show the measured value; another text is typed, its "<>"
    // standing for the value.
    // Each pair of setters lays the dimension out once, as the second alone
    // would, unless the value sits beside the text point the last layout
    // left (free mode 0, horizon 7): then each lays it out.
    const QString typed =
        DxfTextDecoder::ReplaceSpecials(DxfTextDecoder::StripMText(m_decoder.Decode(data.text)));
    if (!typed.isEmpty() && typed != QStringLiteral("<>")) {
        std::optional<Dimension2dFeatureBase::LayoutBatch> once;
        if (feature.GetValueTextPosFreeMode() != 0 ||
            feature.GetDimensionSetting().GetHorizonPos() != kHorizonBesideTextPoint) {
            once.emplace(feature);
        }
        QString text = typed;
        // The measured value is read before the text is replaced: "2x <>" on a length of 50
        // becomes "2x 50". Manual mode is set afterwards so that the typed text stands.
        text.replace(QStringLiteral("<>"), feature.GetValueText());
        feature.SetValueText(text);
        feature.SetValueTextManualMode(1);
    }
    // A text moved by the user (flag 128) stays where it was; its DXF point
    // is the middle of the text, here the middle of its bottom.
    const TqGePnt2d middle(data.mpx, data.mpy);
    if ((data.type & 128) != 0 && middle.IsFinite()) {
        // Moves from the middle of the text to the middle of its bottom edge, at right angles to
        // the text's direction. A middle at (10, 10) with height 4 and angle 0 gives (10, 8).
        const double half = 0.5 * feature.GetDimensionSetting().GetDimTextHight();
        const TqGeVec2d down = Direction(feature.GetLayout().textAngle - 90.0);
        // In free mode the layout reads the point, not the last layout.
        const Dimension2dFeatureBase::LayoutBatch once(feature);
        feature.SetValueTextPosFreeMode(1);
        feature.SetValueTextPoint(middle + down * half);
    }
}

// Chooses how a dimension is shown: whole when the setting allows it, else the picture block the
// file supplies, else the feature broken up. It is refused only when all of these are missing, as
// for an ordinate without a block.
void DxfImportAdapter::AddDimension(std::unique_ptr<Dimension2dFeatureBase> feature,
                                    const DL_DimensionData& data, const EntityStyle& style) {
    if (feature && m_setting.ResolveDimensionRead == 0) {
        AddFeature(std::unique_ptr<Feature2dBase>(std::move(feature)), style);
        return;
    }
    if (AddDimensionBlock(data, style)) {
        return;
    }
    if (feature) {
        AddResolved(*feature, style);  // broken up, with no block to take
        return;
    }
    ++m_refused;
}

bool DxfImportAdapter::AddDimensionBlock(const DL_DimensionData& data, const EntityStyle& style) {
    // The filter hands the block name over as the style name.
    const QString name = Upper(m_decoder.Decode(data.style));
    if (name.isEmpty()) {
        return false;
    }
    // The picture is already drawn where the dimension lies, so its block is placed without
    // moving, turning or scaling it.
    const TqGeGTrsf2d atOrigin(1.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    if (m_openBlock != nullptr) {
        // A dimension inside a block: resolved when the block is.
        BlockItem item;
        item.style = style;
        item.insertName = name;
        item.insertTransform = atOrigin;
        m_openBlock->items.push_back(std::move(item));
        // Reported as handled without checking that the block exists, because its definition may
        // come later in the file.
        return true;
    }
    if (m_blocks.count(name) == 0) {
        return false;
    }
    m_expansionCut = false;
    ExpandBlock(name, atOrigin, style, 0);
    m_cutInserts += m_expansionCut ? 1 : 0;
    return true;
}

// Adds the simple features a dimension or leader is made of, in place of the thing itself.
void DxfImportAdapter::AddResolved(const Feature2dBase& feature, const EntityStyle& style) {
    const DrawingFeatureBase* drawing = m_document.GetActiveDrawingFeature();
    std::vector<std::unique_ptr<Feature2dBase>> parts;
    FeatureResolver::ResolveFeature(drawing, &feature, CollectPart, &parts);
    bool made = false;
    for (const std::unique_ptr<Feature2dBase>& part : parts) {
        const int kind = part->GetFeatureType();
        // A part of the same kind as the whole would bring the unresolved entity back, and virtual
        // points are not meant to be drawn.
        if (kind == feature.GetFeatureType() ||
            (kind == kFeaturePointMarker &&
             static_cast<const PointMarker2dFeature&>(*part).IsVirtual())) {
            continue;
        }
        // Arrow heads are features of their own kind and are broken up a second time, into the
        // pieces they are drawn with.
        if (kind == kFeatureArrow) {
            std::vector<std::unique_ptr<Feature2dBase>> head;
            FeatureResolver::ResolveArrowFeature(
                drawing, static_cast<const Arrow2dFeature*>(part.get()), CollectPart, &head);
            for (const std::unique_ptr<Feature2dBase>& piece : head) {
                AddFeature(*piece, style);
                made = true;
            }
            continue;
        }
        AddFeature(*part, style);
        made = true;
    }
    if (!made) {
        ++m_refused;
    }
}

void DxfImportAdapter::addLeader(const DL_LeaderData& data) {
    FlushPending();
    // FlushPending does not include leaders, so one still open is ended here.
    FlushLeader();
    m_leaderOpen = true;
    m_leaderArrow = data.arrowHeadFlag != 0;
    // The number of vertices to come. addLeaderVertex ends the leader when it is reached, so the
    // style and arrow flag are used up before another entity begins.
    m_leaderVertexCount = data.number;
    m_leaderStyle = CurrentStyle();
    m_leaderPoints.clear();
    if (m_leaderVertexCount <= 0) {
        FlushLeader();
    }
}

void DxfImportAdapter::addLeaderVertex(const DL_LeaderVertexData& data) {
    if (!m_leaderOpen) {
        return;
    }
    m_leaderPoints.emplace_back(data.x, data.y);
    if (static_cast<int>(m_leaderPoints.size()) >= m_leaderVertexCount) {
        FlushLeader();
    }
}

void DxfImportAdapter::FlushLeader() {
    if (!m_leaderOpen) {
        return;
    }
    m_leaderOpen = false;
    // The arrow drawn as the document's lead setting draws it; a spline
    // path is taken through its vertices as straight segments.
    LeadSetting setting = *m_document.GetLeadSetting();
    // The file only says whether there is an arrow. Type 0 is taken for none, and type 1 is used
    // when an arrow is wanted but the document's setting draws none.
    if (!m_leaderArrow) {
        setting.SetType(0);
    } else if (setting.GetType() == 0) {
        setting.SetType(1);
    }
    TqArrayOfGePnt2d points;
    for (const TqGePnt2d& point : m_leaderPoints) {
        points.Add(point);
    }
    m_leaderPoints.clear();
    std::unique_ptr<Lead2dFeature> lead =
        FeatureCreator::CreateLeadFeature(nullptr, QString(), points, 0, TqGePnt2d(), &setting);
    if (!lead) {
        ++m_refused;
        return;
    }
    if (m_setting.ResolveLeader != 0) {
        AddResolved(*lead, m_leaderStyle);
        return;
    }
    AddFeature(*lead, m_leaderStyle);
}

void DxfImportAdapter::addSolid(const DL_SolidData& data) {
    // Corners 1, 2, 4, 3 run round it.
    AddFilledCorners(data, {0, 1, 3, 2}, kDxfImportedSolid);
}

void DxfImportAdapter::addTrace(const DL_TraceData& data) {
    AddFilledCorners(data, {0, 1, 3, 2}, kDxfImportedTrace);
}

void DxfImportAdapter::add3dFace(const DL_3dFaceData& data) {
    // Seen from above, a face is the area its corners run round.
    AddFilledCorners(data, {0, 1, 2, 3}, kDxfImported3dFace);
}

// Common to solids, traces and faces. order lists the corners in the sequence that runs round the
// area, which for solids is 1, 2, 4, 3: the corners (0,0), (1,0), (0,1), (1,1) would otherwise
// cross over like a bow tie.
void DxfImportAdapter::AddFilledCorners(const DL_TraceData& data, const std::array<int, 4>& order,
                                        int kind) {
    FlushPending();
    const EntityStyle style = CurrentStyle();
    // A triangle repeats its last corner.
    std::vector<TqGePnt2d> corners;
    for (const int corner : order) {
        const TqGePnt2d point = ToWorld(style, data.x[corner], data.y[corner]);
        if (!point.IsFinite()) {
            ++m_refused;
            return;
        }
        // Dropping a corner equal to the one before turns a triangle given with four corners into
        // three sides, without a side of no length.
        if (corners.empty() || !corners.back().IsEqual(point, 1e-9)) {
            corners.push_back(point);
        }
    }
    // The last corner may also equal the first, which would make the closing side empty.
    if (corners.size() > 1 && corners.front().IsEqual(corners.back(), 1e-9)) {
        corners.pop_back();
    }
    Region2dFeature outline;
    // The size is tested on each turn because a refused side clears the corners. The loop then
    // ends, and the check after it refuses the entity.
    for (std::size_t i = 0; i < corners.size() && corners.size() >= 3; ++i) {
        Line2dFeature side;
        if (side.SetPoint(corners[i], corners[(i + 1) % corners.size()]) == 0 ||
            outline.AddFeature(side.Clone()) < 0) {
            corners.clear();
        }
    }
    Hatch2dFeature solid;
    if (corners.size() < 3 || solid.SetOuterRegion(outline) == 0 ||
        solid.SetHatchType(Hatch2dFeature::kHatchTypeSolid) == 0 || solid.IsValidRegion() == 0) {
        ++m_refused;  // no area to fill
        return;
    }
    // No outline is drawn round the area. The kind noted next records what the file called it.
    solid.SetRegionDisplayMode(0);
    SetDxfImportedKind(solid, kind);
    AddFeature(solid, style);
}

// ---- hatches

namespace {

// Another program's boundary edges often miss each other by rounding (or a
// drafter's small gap), which no closed chain allows. Gaps up to
// kBridgedGap of the loop's size are closed with short lines, as those
// programs fill such a hatch. False when a member is no bounded curve, a
// closed curve stands among others, or a gap is wider.
constexpr double kBridgedGap = 1e-3;

bool BridgeGaps(Region2dFeature& loop) {
    struct Member {
        TqGePnt2d start;
        TqGePnt2d end;
    };
    std::vector<Member> members;
    TqGeBndBox2d box;
    // First pass: the end points of each member, and a box round them that gives the loop its
    // size.
    for (int i = 0; i < loop.GetFeatureCount(); ++i) {
        const std::unique_ptr<TqGeEntity2d> entity =
            ConvertFeatureToGeom2d::Convert(loop.GetFeature(i));
        const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
        if (curve == nullptr || !curve->IsDone() || !curve->IsBounded() ||
            (curve->IsClosed() && loop.GetFeatureCount() > 1)) {
            return false;
        }
        members.push_back({curve->StartPoint(), curve->EndPoint()});
        box.Add(members.back().start);
        box.Add(members.back().end);
    }
    // A single open curve has no neighbour to be joined to, so it is not closed by a line.
    if (members.size() < 2) {
        return false;
    }
    // The tolerance follows the size of the loop: a box of 300 by 400 has a diagonal of 500 and
    // allows gaps up to 0.5.
    const double allowed = kBridgedGap * std::hypot(box.GetWidth(), box.GetHeight());
    Region2dFeature bridged;
    const auto bridge = [&](const TqGePnt2d& from, const TqGePnt2d& to) {
        // Ends that meet up to rounding need no line between them.
        if (from.Distance(to) <= 1e-9 * (1.0 + allowed)) {
            return true;
        }
        Line2dFeature line;
        return line.SetPoint(from, to) != 0 && bridged.AddFeature(line.Clone()) >= 0;
    };
    // The first member's own way round; each later one the way that starts
    // nearer the chain's end.
    const TqGePnt2d origin = members.front().start;
    TqGePnt2d at = members.front().end;
    if (bridged.AddFeature(loop.GetFeature(0)->Clone()) < 0) {
        return false;
    }
    // Members keep the order of the file, and only their direction is chosen. The curve itself is
    // not reversed: at just moves on to the end that is left over.
    for (std::size_t i = 1; i < members.size(); ++i) {
        const bool reversed = members[i].end.Distance(at) < members[i].start.Distance(at);
        const TqGePnt2d& near = reversed ? members[i].end : members[i].start;
        if (near.Distance(at) > allowed || !bridge(at, near) ||
            bridged.AddFeature(loop.GetFeature(static_cast<int>(i))->Clone()) < 0) {
            return false;
        }
        at = reversed ? members[i].start : members[i].end;
    }
    // The chain has to return to its start under the same limit, and the finished loop must pass
    // the usual check. Until then loop is untouched, so a false return leaves the caller's region
    // as it was.
    if (at.Distance(origin) > allowed || !bridge(at, origin) || bridged.IsValidConnection() == 0) {
        return false;
    }
    loop = std::move(bridged);
    return true;
}

// Even-odd test of a point against a closed polygon.
bool IsInsidePolygon(const TqArrayOfGePnt2d& polygon, const TqGePnt2d& point) {
    bool inside = false;
    const int count = polygon.Length();
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const TqGePnt2d& a = polygon.GetAt(i);
        const TqGePnt2d& b = polygon.GetAt(j);
        // Counts the sides crossed by a ray towards +x. Comparing both ends with the same strict
        // test counts a corner on the ray once and leaves out horizontal sides, so the division
        // cannot be by zero.
        if ((a.Y() > point.Y()) != (b.Y() > point.Y()) &&
            point.X() < (b.X() - a.X()) * (point.Y() - a.Y()) / (b.Y() - a.Y()) + a.X()) {
            inside = !inside;
        }
    }
    return inside;
}

bool BoxHolds(const TqGeBndBox2d& outerBox, const TqGeBndBox2d& innerBox) {
    double ixmin = 0.0, iymin = 0.0, ixmax = 0.0, iymax = 0.0;
    double oxmin = 0.0, oymin = 0.0, oxmax = 0.0, oymax = 0.0;
    innerBox.Get(ixmin, iymin, ixmax, iymax);
    outerBox.Get(oxmin, oymin, oxmax, oymax);
    // The slack is a tiny part of the outer box's size, at least 1e-9, so boxes that are equal up
    // to rounding hold each other. PrepareHatch needs this to find loops given twice.
    const double slack = 1e-9 * std::max({oxmax - oxmin, oymax - oymin, 1.0});
    return ixmin >= oxmin - slack && iymin >= oymin - slack && ixmax <= oxmax + slack &&
           iymax <= oymax + slack;
}

// Whether most of inner's points lie inside outer: loops may touch.
bool IsLoopInside(const TqArrayOfGePnt2d& inner, const TqGeBndBox2d& innerBox,
                  const TqArrayOfGePnt2d& outer, const TqGeBndBox2d& outerBox) {
    // The box test is cheap and settles most pairs of loops lying apart, before any point is
    // tested.
    if (!BoxHolds(outerBox, innerBox)) {
        return false;
    }
    const int count = inner.Length();
    const int samples = std::min(count, 16);
    int inside = 0;
    for (int k = 0; k < samples; ++k) {
        // At most 16 points are tested, spread evenly over the loop: for 40 points the indexes are
        // 0, 2, 5, 7 and so on.
        inside += IsInsidePolygon(outer, inner.GetAt(k * count / samples)) ? 1 : 0;
    }
    return inside * 2 > samples;
}

// The shoelace formula. Its sign depends on the way round, which is of no interest here, so the
// absolute value is returned.
double PolygonArea(const TqArrayOfGePnt2d& polygon) {
    double twice = 0.0;
    const int count = polygon.Length();
    for (int i = 0, j = count - 1; i < count; j = i++) {
        twice += polygon.GetAt(j).X() * polygon.GetAt(i).Y() -
                 polygon.GetAt(i).X() * polygon.GetAt(j).Y();
    }
    return std::fabs(twice) / 2.0;
}

// The eccentric angle (degrees) of the point of an ellipse at a polar angle
// (radians) from its major axis.
double EccentricDegrees(double polar, double ratio) {
    // For a ratio of 0.5 the polar angle of 45 degrees becomes about 63.4, since the tangent
    // doubles. At 0, 90, 180 and 270 degrees the two angles agree.
    return std::atan2(std::sin(polar), ratio * std::cos(polar)) * kDegreesPerRadian;
}

// The boundary curve of an edge in object coordinates. Null with ok true
// for an edge of no length, which leaves the chain as it is.
std::unique_ptr<Feature2dBase> MakeHatchEdge(
    const DL_HatchEdgeData& edge, bool& ok,
    std::unique_ptr<Feature2dBase> (*spline)(int, const std::vector<double>&,
                                             const std::vector<TqGePnt2d>&,
                                             const std::vector<double>&,
                                             const std::vector<TqGePnt2d>&)) {
    // ok and the returned curve are separate answers: ok false breaks the hatch, while null with
    // ok true only skips an edge too short to matter.
    ok = true;
    switch (edge.type) {
        case 1: {
            const TqGePnt2d from(edge.x1, edge.y1);
            const TqGePnt2d to(edge.x2, edge.y2);
            if (from.Distance(to) <= 1e-9) {
                return nullptr;
            }
            auto line = std::make_unique<Line2dFeature>();
            ok = line->SetPoint(from, to) != 0;
            return line;
        }
        case 2: {
            // dxflib gives these angles in radians. The direction is not in the sweep, so the
            // absolute difference is compared with a full turn.
            const double sweep = std::fabs(edge.angle2 - edge.angle1) * kDegreesPerRadian;
            if (sweep >= 360.0 - 1e-9) {
                auto circle = std::make_unique<Circle2dFeature>();
                ok = circle->SetCenterPoint(TqGePnt2d(edge.cx, edge.cy)) != 0 &&
                     circle->SetRadius(edge.radius) != 0;
                return circle;
            }
            // A clockwise arc edge is written with its angles negated.
            const double sign = edge.ccw ? 1.0 : -1.0;
            const double start = NormalizedDegrees(sign * edge.angle1 * kDegreesPerRadian);
            const double end = NormalizedDegrees(sign * edge.angle2 * kDegreesPerRadian);
            // Equal ends after normalizing describe no arc. Real full circles were handled above
            // by their sweep.
            if (sweep <= 1e-12 || std::fabs(start - end) <= 1e-12) {
                return nullptr;
            }
            auto arc = std::make_unique<Arc2dFeature>();
            ok = arc->SetCenterPoint(TqGePnt2d(edge.cx, edge.cy)) != 0 &&
                 arc->SetRadius(edge.radius) != 0 && arc->SetAngle(start, end) != 0 &&
                 arc->SetDirection(edge.ccw ? kArcCounterClockwise : kArcClockwise) != 0;
            return arc;
        }
        case 3: {
            const double major = std::hypot(edge.mx, edge.my);
            const double ratio = edge.ratio;
            // Written as negated conditions so that NaN, for which every comparison is false, is
            // refused too.
            if (!(ratio > 0.0 && ratio <= 1.0) || !(major > 0.0)) {
                ok = false;
                return nullptr;
            }
            const double rotation = std::atan2(edge.my, edge.mx) * kDegreesPerRadian;
            const TqGePnt2d centre(edge.cx, edge.cy);
            const double sweep = std::fabs(edge.angle2 - edge.angle1) * kDegreesPerRadian;
            if (sweep >= 360.0 - 1e-9) {
                auto ellipse = std::make_unique<Ellipse2dFeature>();
                ok = ellipse->SetCenterPoint(centre) != 0 &&
                     ellipse->SetRadius(major, major * ratio) != 0 &&
                     ellipse->SetAngle(rotation) != 0;
                return ellipse;
            }
            // The edge's angles are polar; the model's are eccentric.
            const double sign = edge.ccw ? 1.0 : -1.0;
            const double start = NormalizedDegrees(EccentricDegrees(sign * edge.angle1, ratio));
            const double end = NormalizedDegrees(EccentricDegrees(sign * edge.angle2, ratio));
            if (sweep <= 1e-12 || std::fabs(start - end) <= 1e-12) {
                return nullptr;
            }
            auto arc = std::make_unique<EllipseArc2dFeature>();
            ok = arc->SetCenterPoint(centre) != 0 && arc->SetRadius(major, major * ratio) != 0 &&
                 arc->SetAngle(rotation) != 0 && arc->SetStartEndAngle(start, end) != 0 &&
                 arc->SetDirection(edge.ccw ? kArcCounterClockwise : kArcClockwise) != 0;
            return arc;
        }
        case 4: {
            std::vector<TqGePnt2d> controls;
            for (const std::vector<double>& point : edge.controlPoints) {
                controls.emplace_back(point.empty() ? 0.0 : point[0],
                                      point.size() < 2 ? 0.0 : point[1]);
            }
            std::vector<TqGePnt2d> fits;
            for (const std::vector<double>& point : edge.fitPoints) {
                fits.emplace_back(point.empty() ? 0.0 : point[0],
                                  point.size() < 2 ? 0.0 : point[1]);
            }
            std::vector<double> weights = edge.weights;
            // Weights that do not match the controls one to one cannot be assigned, so the curve
            // is treated as one without weights.
            if (weights.size() != controls.size()) {
                weights.clear();
            }
            // The spline builder comes in as a parameter, so hatch edges are made by the same
            // rules as SPLINE entities, including the fallback to a polyline.
            std::unique_ptr<Feature2dBase> curve = spline(
                static_cast<int>(std::min(edge.degree, 64u)), edge.knots, controls, weights, fits);
            ok = curve != nullptr;
            return curve;
        }
        default:
            ok = false;
            return nullptr;
    }
}

}  // namespace

// Picks a built-in pattern for a hatch whose pattern can neither be found in the document nor made
// from the file. Known names have an entry in the table and the hatch angle is added to it;
// unknown names are drawn like ANSI31.
int DxfImportAdapter::StandardPatternFor(const QString& name, double angle) {
    // Lines run at an angle, crossed lines are square to each other, other
    // looks stand as they are.
    enum Kind { kLines, kCrossed, kFixed };
    struct Look {
        const char* name;
        Kind kind;
        double value;  // the lines' angle, or the pattern
    };
    static constexpr Look kLooks[] = {
        {"LINE", kLines, 0.0},      {"_USER", kLines, 0.0},     {"ANSI31", kLines, 45.0},
        {"ANSI32", kLines, 45.0},   {"ANSI33", kLines, 45.0},   {"ANSI34", kLines, 45.0},
        {"ANSI35", kLines, 45.0},   {"ANSI36", kLines, 45.0},   {"STEEL", kLines, 45.0},
        {"ANSI37", kCrossed, 45.0}, {"ANSI38", kCrossed, 45.0}, {"NET", kCrossed, 0.0},
        {"NET3", kCrossed, 0.0},    {"ANGLE", kCrossed, 0.0},   {"SQUARE", kFixed, 48},
        {"DASH", kFixed, 32},       {"DOTS", kFixed, 6},        {"AR-SAND", kFixed, 7},
        {"AR-CONC", kFixed, 34},    {"BRICK", kFixed, 39},      {"AR-B816", kFixed, 39},
        {"ZIGZAG", kFixed, 36},     {"TRIANG", kFixed, 52},     {"ESCHER", kFixed, 40},
    };
    const QString key = Upper(name);
    Look look{"", kLines, 45.0};  // ANSI31's lines for any other name
    for (const Look& entry : kLooks) {
        if (key == QLatin1String(entry.name)) {
            look = entry;
            break;
        }
    }
    if (look.kind == kFixed) {
        return static_cast<int>(look.value);
    }
    const double turned = std::isfinite(angle) ? look.value + angle : look.value;
    if (look.kind == kCrossed) {
        // A cross looks the same after a quarter turn, so the angle is folded into 0 to 90. NET
        // turned by 45 degrees is at 45 and becomes the diagonal cross.
        const double within = std::fmod(std::fmod(turned, 90.0) + 90.0, 90.0);
        return std::fabs(within - 45.0) < 22.5 ? 5 : 4;  // diagonal cross, cross
    }
    // Horizontal, "/" (backward diagonal), vertical, "\" (forward diagonal).
    static constexpr int kByDirection[] = {0, 3, 1, 2};
    // Lines look the same after half a turn. ANSI31 at angle 0 runs at 45, so (45 + 22.5) / 45
    // gives index 1, the pattern 3. An angle of 170 gives index 4, which the remainder takes back
    // to 0, horizontal.
    const double within = std::fmod(std::fmod(turned, 180.0) + 180.0, 180.0);
    return kByDirection[static_cast<int>(std::floor((within + 22.5) / 45.0)) % 4];
}

// Opens a hatch and notes what is needed to finish it. Its loops and edges follow, or are kept by
// the filter, and FlushHatch makes the features.
void DxfImportAdapter::addHatch(const DL_HatchData& data) {
    FlushPending();
    m_hatchOpen = true;
    m_hatchBroken = false;
    m_hatchLoops.clear();
    m_hatchStyle = CurrentStyle();
    // The filter leads the pattern name with the island style: "1|ANSI31".
    const QString pattern = m_decoder.Decode(data.pattern);
    const qsizetype separator = pattern.indexOf(QLatin1Char(DxfGroupFilter::kHatchStyleSeparator));
    // Without a separator indexOf gives -1 and the style is 0. The next line then starts at
    // position 0 and keeps the whole name, so both forms are read correctly.
    m_hatchIslandStyle = separator > 0 ? std::clamp(pattern.left(separator).toInt(), 0, 2) : 0;
    m_hatchPattern = pattern.mid(separator + 1).trimmed();
    m_hatchSolid = data.solid || Upper(m_hatchPattern) == QStringLiteral("SOLID");
    m_hatchScale = data.scale;
    m_hatchAngle = data.angle;
    m_hatchHandle = attributes.getHandle();
    // Loops the filter kept beside the stream are taken from there when
    // the hatch ends (prepared ahead, or here); dxflib's own then are the
    // last hatch's, left over.
    m_hatchLoopsKept = m_hatchBoundaries != nullptr && m_hatchHandle >= 1 &&
                       static_cast<std::size_t>(m_hatchHandle) <= m_hatchBoundaries->size() &&
                       !(*m_hatchBoundaries)[static_cast<std::size_t>(m_hatchHandle) - 1].empty();
}

// Makes a document pattern from the pattern lines the filter kept for this hatch. -1 when there
// are none, too many, or one of them cannot be expressed; the caller then uses a built-in pattern.
RecordId DxfImportAdapter::PatternFromFile() {
    if (m_hatchPatterns == nullptr || m_hatchHandle < 1 ||
        static_cast<std::size_t>(m_hatchHandle) > m_hatchPatterns->size()) {
        return -1;
    }
    const std::vector<DxfGroupFilter::PatternLine>& lines =
        (*m_hatchPatterns)[static_cast<std::size_t>(m_hatchHandle) - 1].lines;
    if (lines.empty() || lines.size() > LineHatchPattern::kMaxLineItemCount) {
        return -1;
    }
    // The file's lines are scaled and turned with the hatch: undone here, the
    // hatch's format does it again.
    const double scale = std::isfinite(m_hatchScale) && m_hatchScale > 1e-9 ? m_hatchScale : 1.0;
    const double angle = std::isfinite(m_hatchAngle) ? m_hatchAngle : 0.0;
    const double turn = -angle * std::numbers::pi / 180.0;
    LineHatchPattern pattern;
    if (pattern.SetPatternName(m_hatchPattern.isEmpty() ? QStringLiteral("_USER")
                                                        : m_hatchPattern) == 0) {
        return -1;
    }
    // All lines have to succeed. A pattern that lacks one of its line families would look like a
    // different one.
    for (const DxfGroupFilter::PatternLine& line : lines) {
        const double direction = line.degrees * std::numbers::pi / 180.0;
        // The spacing is the offset's part across the lines; its part along
        // them (a stagger) has no place in a line family.
        const double space = std::fabs(std::cos(direction) * line.offset.second -
                                       std::sin(direction) * line.offset.first) /
                             scale;
        // The base point is turned back by the hatch's angle and divided by its scale, just as the
        // direction and the dashes are. For direction 0, an offset of (1, 4) and scale 2 the
        // spacing is 2, and the stagger of 1 is dropped.
        const auto [x, y] = line.base;
        LineHatchPatternLineItem item;
        const double degrees = std::fmod(std::fmod(line.degrees - angle, 360.0) + 360.0, 360.0);
        std::vector<double> dashes = line.dashes;
        for (double& dash : dashes) {
            dash /= scale;
        }
        if (item.SetPoint(TqGePnt2d((x * std::cos(turn) - y * std::sin(turn)) / scale,
                                    (x * std::sin(turn) + y * std::cos(turn)) / scale)) == 0 ||
            item.SetAngle(degrees) == 0 || item.SetSpace(space) == 0 ||
            item.SetLineTypeNo(PatternLineTypeNo(dashes)) == 0 || pattern.AddLineItem(item) < 0) {
            return -1;
        }
    }
    // The pattern is added to the document outside the run of features.
    CloseFeatureRun();
    return m_document.AddHatchPattern(pattern);
}

// Finds or makes the line type for the dashes of a pattern line; no dashes means continuous. It
// falls back to a standard one when the dashes do not fit or the user numbers are used up.
std::int16_t DxfImportAdapter::PatternLineTypeNo(const std::vector<double>& dashes) {
    if (dashes.empty()) {
        return 1;
    }
    const std::vector<double> segments = ToSegments(dashes);
    if (segments.empty()) {
        return NearestStandardLineType(dashes);
    }
    // A line type of the same dashes serves; else one is made, named after
    // the pattern.
    for (int i = 0; i < m_lineTypes.GetLineTypeSize(); ++i) {
        const LineTypeFeature& lineType = m_lineTypes.GetAt(i);
        if (lineType.GetSegments().size() == segments.size() &&
            std::equal(segments.begin(), segments.end(), lineType.GetSegments().begin(),
                       [](double a, double b) { return std::fabs(a - b) <= 1e-9; })) {
            return lineType.GetLineTypeNo();
        }
    }
    while (m_nextLineTypeNo <= LineTypeFeatureTable::kLastUserLineTypeNo &&
           m_lineTypes.IsExistLineTypeNo(m_nextLineTypeNo)) {
        ++m_nextLineTypeNo;
    }
    if (m_nextLineTypeNo > LineTypeFeatureTable::kLastUserLineTypeNo) {
        return NearestStandardLineType(dashes);
    }
    const QString base = m_hatchPattern.isEmpty() ? QStringLiteral("_USER") : m_hatchPattern;
    QString name = base;
    for (int suffix = 2; m_lineTypes.GetLineTypeByName(name) != nullptr; ++suffix) {
        name = base + QStringLiteral(" (%1)").arg(suffix);
    }
    const auto number = static_cast<std::int16_t>(m_nextLineTypeNo);
    LineTypeFeature lineType;
    if (lineType.SetLineType(number, name, segments) == 0 ||
        m_lineTypes.SetLineType(lineType) == 0) {
        return NearestStandardLineType(dashes);
    }
    // Finish writes the working copy of the table to the document only when this is set.
    m_lineTypesChanged = true;
    return number;
}

void DxfImportAdapter::addHatchLoop(const DL_HatchLoopData&) {
    if (!m_hatchOpen || m_hatchLoopsKept) {
        return;
    }
    // Too many loops break the whole hatch. Leaving some out would fill areas that should stay
    // empty.
    if (m_hatchLoops.size() >= kMaxHatchLoops) {
        m_hatchBroken = true;
        return;
    }
    m_hatchLoops.emplace_back();
}

void DxfImportAdapter::addHatchEdge(const DL_HatchEdgeData& data) {
    if (!m_hatchOpen || m_hatchBroken || m_hatchLoopsKept) {
        return;
    }
    // Once an edge fails, the rest of the hatch's edges are passed over, and the hatch is refused
    // when it ends.
    m_hatchBroken = !AddHatchEdgeTo(m_hatchLoops, data);
}

bool DxfImportAdapter::AddHatchEdgeTo(std::vector<Region2dFeature>& loops,
                                      const DL_HatchEdgeData& edge) {
    // An edge that arrives before a loop has nowhere to go and counts as a failure.
    if (loops.empty()) {
        return false;
    }
    bool ok = true;
    std::unique_ptr<Feature2dBase> curve = MakeHatchEdge(edge, ok, &MakeSplineFeature);
    // Three outcomes: a curve that the loop accepts and an edge of no length are both fine, while
    // a refused edge or a curve the loop does not take fails.
    return ok && !(curve && loops.back().AddFeature(std::move(curve)) < 0);
}

// Builds the loops the filter kept beside the stream, through the same edge code as those from
// dxflib. It changes no member, so it also serves hatches prepared ahead. On false, loops may hold
// part of the boundary and must not be used.
bool DxfImportAdapter::HatchLoopsOf(int handle, std::vector<Region2dFeature>& loops) const {
    loops.clear();
    if (m_hatchBoundaries == nullptr || handle < 1 ||
        static_cast<std::size_t>(handle) > m_hatchBoundaries->size()) {
        return false;
    }
    constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
    for (const DxfGroupFilter::HatchLoop& loop :
         (*m_hatchBoundaries)[static_cast<std::size_t>(handle) - 1]) {
        if (loops.size() >= kMaxHatchLoops) {
            return false;
        }
        loops.emplace_back();
        for (const DxfGroupFilter::HatchEdge& edge : loop) {
            // The filter keeps degrees and dxflib's edges hold radians, hence the conversion. For
            // an arc x2 is the radius, not a coordinate.
            if (!AddHatchEdgeTo(
                    loops, edge.arc
                               ? DL_HatchEdgeData(edge.x1, edge.y1, edge.x2,
                                                  edge.startDegrees * kRadiansPerDegree,
                                                  edge.endDegrees * kRadiansPerDegree, edge.ccw)
                               : DL_HatchEdgeData(edge.x1, edge.y1, edge.x2, edge.y2))) {
                return false;
            }
        }
    }
    return true;
}

// Takes the hatch from one of three places: prepared ahead, from the loops the filter kept, or
// from the edges collected by the callbacks. All three end in AddPreparedHatch.
void DxfImportAdapter::FlushHatch() {
    if (!m_hatchOpen) {
        return;
    }
    m_hatchOpen = false;
    PreparedHatch hatch;
    if (!m_hatchLoopsKept || !TakePreparedHatch(m_hatchHandle, hatch)) {
        std::vector<Region2dFeature> loops;
        bool broken = m_hatchBroken;
        if (m_hatchLoopsKept) {
            broken = !HatchLoopsOf(m_hatchHandle, loops);
        } else {
            loops.swap(m_hatchLoops);
        }
        hatch = PrepareHatch(std::move(loops), broken, m_hatchStyle.mirrored, m_hatchIslandStyle);
    }
    m_hatchLoops.clear();
    AddPreparedHatch(hatch);
}

// Sorts the loops of a hatch into outer areas and the islands in them, and makes one hatch feature
// for each outer loop. It works on its arguments alone, so it can run before the hatch's callback;
// pattern and colours are added later.
DxfImportAdapter::PreparedHatch DxfImportAdapter::PrepareHatch(std::vector<Region2dFeature> loops,
                                                               bool broken, bool mirrored,
                                                               int islandStyle) {
    PreparedHatch prepared;
    // Every loop must be a closed chain: a hatch filled from part of its
    // boundary would fill the wrong area.
    bool usable = !broken && !loops.empty();
    const TqGeGTrsf2d mirror(-1.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    TqGeBndBox2d all;
    std::vector<TqGeBndBox2d> boxes(loops.size());
    // Stops at the first loop that fails. Each loop is closed if necessary, mirrored when seen
    // from below, and then measured, so the boxes already hold the final position.
    for (std::size_t i = 0; usable && i < loops.size(); ++i) {
        usable = (loops[i].IsValidConnection() != 0 || BridgeGaps(loops[i])) &&
                 (!mirrored || loops[i].Transform(mirror)) && loops[i].GetBox(boxes[i]);
        if (usable) {
            all.Add(boxes[i]);
        }
    }
    std::vector<TqArrayOfGePnt2d> polygons(loops.size());
    if (usable) {
        const double extent = std::max(all.GetWidth(), all.GetHeight());
        usable = std::isfinite(extent) && extent > 0.0;
        for (std::size_t i = 0; usable && i < loops.size(); ++i) {
            // The loops are compared as polygons, with a tolerance of a ten-thousandth of the
            // hatch's size. A loop with practically no area is refused, because inside and outside
            // mean nothing for it.
            usable = loops[i].GetPolygon(polygons[i], extent * 1e-4) && polygons[i].Length() >= 3 &&
                     PolygonArea(polygons[i]) > extent * extent * 1e-14;
        }
    }
    if (!usable) {
        return prepared;
    }
    prepared.usable = true;
    // How deep each loop lies: the number of loops around it. A loop given
    // twice is taken once.
    const std::size_t count = loops.size();
    // Past a budget of point tests (a hatch of very many or very detailed
    // loops) the boxes alone decide, so that no file can stall the import.
    double work = 0.0;
    for (const TqArrayOfGePnt2d& polygon : polygons) {
        // Each loop may be tested against all the others with 16 points each, and a point test
        // goes through every side. For 1000 loops of 100 points that makes 1.6e9 steps.
        work += 16.0 * static_cast<double>(count) * polygon.Length();
    }
    const bool byBoxes = work > kMaxHatchPointTests;
    std::vector<std::vector<bool>> inside(count, std::vector<bool>(count, false));
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count; ++j) {
            inside[i][j] =
                i != j && (byBoxes ? BoxHolds(boxes[j], boxes[i])
                                   : IsLoopInside(polygons[i], boxes[i], polygons[j], boxes[j]));
        }
    }
    std::vector<bool> kept(count, true);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // Two loops that lie inside each other are the same loop. The later one is dropped,
            // and only loops still kept can drop another, so one of each set remains.
            if (kept[j] && inside[i][j] && inside[j][i]) {
                kept[i] = false;
            }
        }
    }
    std::vector<int> depth(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count; ++j) {
            // Only kept loops count, or a loop given twice would push everything inside it one
            // level too deep and turn islands into filled areas.
            depth[i] += kept[j] && inside[i][j] ? 1 : 0;
        }
    }
    // Style 2 ignores islands, style 1 takes only the first level, and style 0 takes all levels.
    // With loops at depth 0, 1 and 2, style 1 uses the first two and the innermost loop is left
    // out.
    const int deepest =
        islandStyle == 2 ? 0 : (islandStyle == 1 ? 1 : std::numeric_limits<int>::max());
    for (std::size_t outer = 0; outer < count; ++outer) {
        if (!kept[outer] || depth[outer] != 0) {
            continue;
        }
        Hatch2dFeature hatch;
        if (hatch.SetOuterRegion(loops[outer]) == 0) {
            continue;
        }
        for (std::size_t island = 0; island < count; ++island) {
            // With a limit of 0 nothing passes, since a loop inside another has a depth of at
            // least 1.
            if (kept[island] && inside[island][outer] && depth[island] <= deepest) {
                hatch.AddInnerRegions(loops[island]);
            }
        }
        // Checked here, where workers may prepare it: the document's
        // check of the copy it adds then costs nothing.
        hatch.CheckValidRegion();
        prepared.pieces.push_back(std::move(hatch));
    }
    return prepared;
}

// Gives the prepared pieces their fill and adds them. The pattern is looked for by name in the
// document first, then made from the file's lines, and last replaced by a built-in one.
void DxfImportAdapter::AddPreparedHatch(PreparedHatch& prepared) {
    if (!prepared.usable) {
        ++m_refused;
        return;
    }
    int offered = 0;
    for (Hatch2dFeature& hatch : prepared.pieces) {
        if (m_hatchSolid) {
            hatch.SetHatchType(Hatch2dFeature::kHatchTypeSolid);
        } else {
            const HatchPatternTable* patterns = m_document.GetHatchPatternTable();
            // The lookup is repeated for each piece, as PatternFromFile may have added the pattern
            // for the piece before.
            RecordId id = patterns != nullptr ? patterns->GetHatchPatternID(m_hatchPattern) : -1;
            if (id <= 0) {
                id = PatternFromFile();
            }
            if (id > 0) {
                hatch.SetHatchType(Hatch2dFeature::kHatchTypeUser);
                hatch.SetPatternID(static_cast<int>(id));
                UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
                // A scale the format refuses is replaced by 1, so the hatch still shows its
                // pattern.
                if (format->SetPatternScale(m_hatchScale) == 0) {
                    format->SetPatternScale(1.0);
                }
                format->SetPatternAngle(std::isfinite(m_hatchAngle) ? m_hatchAngle : 0.0);
            } else {
                hatch.SetHatchType(Hatch2dFeature::kHatchTypeStandard);
                hatch.SetPatternType(StandardPatternFor(m_hatchPattern, m_hatchAngle));
            }
        }
        // The setting is in per cent and the feature takes a share of 1: 25 becomes 0.25.
        hatch.SetTransparency(static_cast<float>(std::clamp(m_setting.HatchTransparency, 0, 100)) /
                              100.0f);
        hatch.SetRegionDisplayMode(0);
        // The document checks the region as it adds it (a refusal counts
        // there); a block's items and a part's members are added unchecked.
        const bool checkedOnAdd = m_openBlock == nullptr && m_members == nullptr;
        if (!checkedOnAdd && hatch.IsValidRegion() == 0) {
            continue;
        }
        ++offered;
        AddFeature(hatch, m_hatchStyle);
    }
    // Counts the hatch once when none of its pieces could be offered. A piece the document turns
    // down was already counted in AddFeatureOf.
    if (offered == 0) {
        ++m_refused;
    }
}

// LayerColorNo may add a user colour and then empties m_styles, so style must not be a reference
// into that list. CurrentStyle returns a copy for this to hold.
void DxfImportAdapter::ApplyHatchColors(Hatch2dFeature& hatch, const EntityStyle& style) {
    // A hatch has only colour numbers: a colour the table lacks gets one.
    const std::int16_t number = style.colorNo >= 0 ? style.colorNo : LayerColorNo(style.color);
    // A number that is no real hatch colour leaves both colours as the feature has them.
    if (Hatch2dFeature::IsHatchColorNo(number)) {
        // The pattern's ground is left clear by giving it the pattern's colour.
        hatch.SetSolidColorNo(number);
        hatch.SetPatternColorNo(number);
    }
}
