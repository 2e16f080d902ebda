#include "core/converters/jw/JwwDocumentExtractor.h"

#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kJwwRadiansPerDegree = std::numbers::pi / 180.0;

// The file's paper number of a sheet size; A3 for a size Jw_cad lacks.
std::uint32_t JwwPaperNumber(double width, double height) {
    struct Sheet {
        std::uint32_t number;
        double longSide;
    };
    constexpr Sheet kSheets[] = {{0, 1189}, {1, 841}, {2, 594}, {3, 420}, {4, 297}};
    const double longSide = std::max(width, height);
    for (const Sheet& sheet : kSheets) {
        if (std::abs(sheet.longSide - longSide) < 1.0) {
            return sheet.number;
        }
    }
    return 3;
}

// Jw_cad keeps every length on the paper, in millimetres, whatever its
// group's scale; a part drawing keeps true sizes. Brings each entity's
// lengths onto the paper by its group's factor (the layout's scale).
void JwwScaleToPaper(Jww::Entities& entities, const std::array<double, Jww::kGroupCount>& factors) {
    const auto factorOf = [&factors](const Jww::EntityBase& base) {
        return base.layerGroup < factors.size() ? factors[base.layerGroup] : 1.0;
    };
    const auto scale = [](double k, auto&... lengths) { ((lengths *= k), ...); };
    const auto scaleLine = [&scale](Jww::Line& l, double k) { scale(k, l.x1, l.y1, l.x2, l.y2); };
    const auto scaleText = [&scale](Jww::Text& t, double k) {
        scale(k, t.x1, t.y1, t.x2, t.y2, t.sizeX, t.sizeY, t.spacing);
    };
    for (Jww::Line& l : entities.lines) {
        scaleLine(l, factorOf(l.base));
    }
    for (Jww::Arc& a : entities.arcs) {
        scale(factorOf(a.base), a.cx, a.cy, a.radius);
    }
    for (Jww::Point& p : entities.points) {
        scale(factorOf(p.base), p.x, p.y);
    }
    for (Jww::Text& t : entities.texts) {
        scaleText(t, factorOf(t.base));
    }
    for (Jww::Solid& solid : entities.solids) {
        const double k = factorOf(solid.base);
        // A round one holds its centre and radius, then ratios and angles.
        const std::size_t lengths = solid.base.penStyle >= Jww::kRoundSolidStyle ? 3 : 8;
        for (std::size_t i = 0; i < lengths; ++i) {
            solid.xy[i] *= k;
        }
    }
    for (Jww::Dimension& d : entities.dimensions) {
        const double k = factorOf(d.base);
        scaleLine(d.line, k);
        scaleText(d.text, k);
        scaleLine(d.projection1, k);
        scaleLine(d.projection2, k);
        for (Jww::Point& p : d.points) {
            scale(k, p.x, p.y);
        }
    }
    // The members of a block's definition are scaled where they are kept.
    for (Jww::BlockInsert& b : entities.blocks) {
        scale(factorOf(b.base), b.x, b.y);
    }
}

// The pen whose colour lies nearest.
std::uint16_t JwwNearestPen(ColorRef color) {
    std::uint16_t best = 2;
    long bestDistance = -1;
    for (std::uint16_t pen = 1; pen < Jww::kPenColors.size(); ++pen) {
        const ColorRef c = Jww::kPenColors[pen];
        const long dr = long(c & 0xFF) - long(color & 0xFF);
        const long dg = long((c >> 8) & 0xFF) - long((color >> 8) & 0xFF);
        const long db = long((c >> 16) & 0xFF) - long((color >> 16) & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = pen;
            bestDistance = distance;
        }
    }
    return best;
}

// An outline's corners moved by (dx, dy), without repeats and without the
// closing corner.
std::vector<TqGePnt2d> JwwPolygonAt(const TqArrayOfGePnt2d& outline, double dx, double dy) {
    std::vector<TqGePnt2d> polygon;
    for (int i = 0; i < outline.Length(); ++i) {
        const TqGePnt2d p(outline[i].X() + dx, outline[i].Y() + dy);
        if (polygon.empty() || !polygon.back().IsEqual(p, 1e-9)) {
            polygon.push_back(p);
        }
    }
    while (polygon.size() > 1 && polygon.front().IsEqual(polygon.back(), 1e-9)) {
        polygon.pop_back();
    }
    return polygon;
}

// Twice the signed area of a polygon: positive counter-clockwise.
double JwwTwiceSignedArea(const std::vector<TqGePnt2d>& polygon) {
    double area = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const TqGePnt2d& a = polygon[i];
        const TqGePnt2d& b = polygon[(i + 1) % polygon.size()];
        area += a.X() * b.Y() - b.X() * a.Y();
    }
    return area;
}

double JwwCross(const TqGePnt2d& o, const TqGePnt2d& a, const TqGePnt2d& b) {
    return (a.X() - o.X()) * (b.Y() - o.Y()) - (a.Y() - o.Y()) * (b.X() - o.X());
}

using JwwSolidPiece = std::array<TqGePnt2d, 4>;

// An area bounded by rings (the outline, then its holes) cut into the
// three- and four-cornered pieces a Jw_cad solid can be: a convex outline
// without holes into a fan of four-cornered pieces (itself with up to four
// corners), any other into trapezoids between the heights of its corners,
// filled by the even-odd rule. Empty when that takes more corners or pieces
// than an export should wait for.
std::vector<JwwSolidPiece> JwwSolidPieces(std::vector<std::vector<TqGePnt2d>> rings) {
    constexpr std::size_t kMaxSolidPieces = 20000;
    std::vector<JwwSolidPiece> pieces;
    std::vector<TqGePnt2d>& outer = rings.front();
    if (JwwTwiceSignedArea(outer) < 0.0) {
        std::reverse(outer.begin(), outer.end());
    }
    // Chords of a curve may turn back by rounding alone.
    double extent = 0.0;
    for (const TqGePnt2d& p : outer) {
        extent = std::max({extent, std::abs(p.X() - outer[0].X()), std::abs(p.Y() - outer[0].Y())});
    }
    const double straightTolerance = 1e-12 * extent * extent;
    bool convex = rings.size() == 1;
    for (std::size_t i = 0; convex && i < outer.size(); ++i) {
        convex = JwwCross(outer[i], outer[(i + 1) % outer.size()], outer[(i + 2) % outer.size()]) >=
                 -straightTolerance;
    }
    if (convex && outer.size() / 2 > kMaxSolidPieces) {
        return pieces;
    }
    if (convex) {
        std::size_t i = 1;
        for (; i + 2 < outer.size(); i += 2) {
            pieces.push_back({outer[0], outer[i], outer[i + 1], outer[i + 2]});
        }
        if (i + 1 < outer.size()) {
            pieces.push_back({outer[0], outer[i], outer[i + 1], outer[i + 1]});
        }
        return pieces;
    }
    struct Edge {
        TqGePnt2d low;
        TqGePnt2d high;
        double XAt(double y) const {
            return low.X() + (high.X() - low.X()) * (y - low.Y()) / (high.Y() - low.Y());
        }
    };
    // Every band looks at every edge: beyond this many the fill would
    // stall the export.
    constexpr std::size_t kMaxBandCorners = 8192;
    std::size_t corners = 0;
    for (const std::vector<TqGePnt2d>& ring : rings) {
        corners += ring.size();
    }
    if (corners > kMaxBandCorners) {
        return pieces;
    }
    std::vector<Edge> edges;
    std::vector<double> heights;
    for (const std::vector<TqGePnt2d>& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const TqGePnt2d& a = ring[i];
            const TqGePnt2d& b = ring[(i + 1) % ring.size()];
            heights.push_back(a.Y());
            if (a.Y() != b.Y()) {
                edges.push_back(a.Y() < b.Y() ? Edge{a, b} : Edge{b, a});
            }
        }
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    // Per edge crossing a band: its x at the middle, the bottom and the top.
    std::vector<std::array<double, 3>> crossings;
    for (std::size_t h = 0; h + 1 < heights.size(); ++h) {
        const double bottom = heights[h];
        const double top = heights[h + 1];
        const double middle = (bottom + top) / 2.0;
        crossings.clear();
        for (const Edge& edge : edges) {
            if (edge.low.Y() <= bottom && edge.high.Y() >= top) {
                crossings.push_back({edge.XAt(middle), edge.XAt(bottom), edge.XAt(top)});
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) {
            const std::array<double, 3>& left = crossings[c];
            const std::array<double, 3>& right = crossings[c + 1];
            if (right[1] - left[1] <= 1e-12 && right[2] - left[2] <= 1e-12) {
                continue;  // edges that meet all along the band
            }
            pieces.push_back({TqGePnt2d(left[1], bottom), TqGePnt2d(right[1], bottom),
                              TqGePnt2d(right[2], top), TqGePnt2d(left[2], top)});
            if (pieces.size() > kMaxSolidPieces) {
                return {};
            }
        }
    }
    return pieces;
}

}  // namespace

JwwDocumentExtractor::JwwDocumentExtractor(const Draw2dDocument& document, RecordId paperId)
    : m_document(document), m_paperId(paperId) {}

Jww::EntityBase JwwDocumentExtractor::BaseFor(const Feature2dBase& feature, int group,
                                              Jww::File& file) {
    Jww::EntityBase base;
    base.layerGroup = std::uint16_t(group);
    const auto key = std::make_pair(group, feature.GetLayerID());
    auto found = m_layerSlots.find(key);
    if (found == m_layerSlots.end()) {
        int& used = m_usedSlots[group];
        const int slot = std::min(used, Jww::kLayerCount - 1);
        if (used < Jww::kLayerCount) {
            Jww::Layer& target = file.groups[std::size_t(group)].layers[std::size_t(slot)];
            target.name = m_document.GetLayerTable()->GetLayerName(feature.GetLayerID());
            // Hidden layers stay hidden, those not editable are shown only.
            if (const LayerFeature* layer =
                    m_document.GetLayerTable()->GetLayerFeature(feature.GetLayerID())) {
                target.state = !layer->IsDisplay() ? 0u
                               : layer->GetLayerState() == LayerFeature::kStateDisplayOnlyValue
                                   ? 1u
                                   : 2u;
            }
            ++used;
        }
        found = m_layerSlots.emplace(key, slot).first;
    }
    base.layer = std::uint16_t(found->second);
    ColorRef color = feature.GetColor();
    if (feature.GetColorNo() >= 0) {
        color = m_document.GetColorFeatureTable()->GetColorRef(feature.GetColorNo());
    }
    base.penColor = JwwNearestPen(color);
    // Texts and points keep their own kinds in the style.
    if (dynamic_cast<const Text2dFeature*>(&feature) == nullptr &&
        dynamic_cast<const PointMarker2dFeature*>(&feature) == nullptr) {
        std::int16_t lineType = feature.GetLineTypeNo();
        const LayerFeature* layer =
            m_document.GetLayerTable()->GetLayerFeature(feature.GetLayerID());
        if (layer != nullptr && feature.IsLayerLineTypeNo()) {
            lineType = layer->GetLineTypeNo();
        }
        base.penStyle = Jww::StyleOfLineTypeNo(lineType);
        // A width left to the layer stays 0: Jw_cad then takes the pen's.
        const std::int16_t widthNo = feature.GetLineWidthNo();
        double width = 0.0;
        if (widthNo > 0 && m_document.GetLineWidthFeatureTable()->GetLineWidth(widthNo, width)) {
            base.penWidth = std::uint16_t(
                std::clamp(std::lround(width / Jww::kMillimetresPerPenWidth), 0L, 0xFFFFL));
        }
    }
    return base;
}

void JwwDocumentExtractor::AddFeature(const Feature2dBase& feature, const Placement& place,
                                      Jww::File& file, int depth) {
    Jww::Entities& out = *m_target;
    const auto add = [&out](Jww::Kind kind, std::size_t index) {
        out.order.push_back({kind, std::uint32_t(index)});
    };
    const double dx = place.offsetX;
    const double dy = place.offsetY;
    if (const auto* line = dynamic_cast<const Line2dFeature*>(&feature)) {
        Jww::Line l;
        l.base = BaseFor(feature, place.group, file);
        l.x1 = line->GetStartPoint().X() + dx;
        l.y1 = line->GetStartPoint().Y() + dy;
        l.x2 = line->GetEndPoint().X() + dx;
        l.y2 = line->GetEndPoint().Y() + dy;
        out.lines.push_back(l);
        add(Jww::Kind::Line, out.lines.size() - 1);
    } else if (const auto* polyline = dynamic_cast<const Polyline2dFeature*>(&feature)) {
        // Jw_cad has no polyline: its segments, each a line of its style.
        const Jww::EntityBase base = BaseFor(feature, place.group, file);
        for (int i = 1; i < polyline->GetPointSize(); ++i) {
            Jww::Line l;
            l.base = base;
            l.x1 = polyline->GetPoint(i - 1).X() + dx;
            l.y1 = polyline->GetPoint(i - 1).Y() + dy;
            l.x2 = polyline->GetPoint(i).X() + dx;
            l.y2 = polyline->GetPoint(i).Y() + dy;
            out.lines.push_back(l);
            add(Jww::Kind::Line, out.lines.size() - 1);
        }
    } else if (const auto* circle = dynamic_cast<const Circle2dFeature*>(&feature)) {
        Jww::Arc a;
        a.base = BaseFor(feature, place.group, file);
        a.cx = circle->GetCenterPoint().X() + dx;
        a.cy = circle->GetCenterPoint().Y() + dy;
        a.radius = circle->GetRadius();
        a.sweepRadians = 2.0 * std::numbers::pi;
        a.fullCircle = true;
        out.arcs.push_back(a);
        add(Jww::Kind::Arc, out.arcs.size() - 1);
    } else if (const auto* arc = dynamic_cast<const Arc2dFeature*>(&feature)) {
        // Jw_cad arcs run counter-clockwise from their start.
        double start = arc->GetStartAngle();
        double end = arc->GetEndAngle();
        if (arc->GetDirection() != kArcCounterClockwise) {
            std::swap(start, end);
        }
        double sweep = std::fmod(end - start, 360.0);
        sweep = sweep <= 0.0 ? sweep + 360.0 : sweep;
        Jww::Arc a;
        a.base = BaseFor(feature, place.group, file);
        a.cx = arc->GetCenterPoint().X() + dx;
        a.cy = arc->GetCenterPoint().Y() + dy;
        a.radius = arc->GetRadius();
        a.startRadians = start * kJwwRadiansPerDegree;
        a.sweepRadians = sweep * kJwwRadiansPerDegree;
        out.arcs.push_back(a);
        add(Jww::Kind::Arc, out.arcs.size() - 1);
    } else if (const auto* ellipse = dynamic_cast<const EllipseBase2dFeature*>(&feature)) {
        Jww::Arc a;
        a.base = BaseFor(feature, place.group, file);
        a.cx = ellipse->GetCenterPoint().X() + dx;
        a.cy = ellipse->GetCenterPoint().Y() + dy;
        a.radius = ellipse->GetMajorRadius();
        a.flatness = ellipse->GetMinorRadius() / ellipse->GetMajorRadius();
        a.tiltRadians = ellipse->GetAngle() * kJwwRadiansPerDegree;
        if (const auto* part = dynamic_cast<const EllipseArc2dFeature*>(&feature)) {
            double sweep = std::fmod(part->GetEndAngle() - part->GetStartAngle(), 360.0);
            sweep = sweep <= 0.0 ? sweep + 360.0 : sweep;
            a.startRadians = part->GetStartAngle() * kJwwRadiansPerDegree;
            a.sweepRadians = sweep * kJwwRadiansPerDegree;
        } else {
            a.sweepRadians = 2.0 * std::numbers::pi;
            a.fullCircle = true;
        }
        out.arcs.push_back(a);
        add(Jww::Kind::Arc, out.arcs.size() - 1);
    } else if (const auto* point = dynamic_cast<const PointMarker2dFeature*>(&feature)) {
        Jww::Point p;
        p.base = BaseFor(feature, place.group, file);
        p.x = point->GetPoint().X() + dx;
        p.y = point->GetPoint().Y() + dy;
        p.temporary = point->IsVirtual();
        out.points.push_back(p);
        add(Jww::Kind::Point, out.points.size() - 1);
    } else if (const auto* text = dynamic_cast<const Text2dFeature*>(&feature)) {
        const TextSetting setting = text->GetTextSetting();
        Jww::Text t;
        t.base = BaseFor(feature, place.group, file);
        t.x1 = text->GetPoint().X() + dx;
        t.y1 = text->GetPoint().Y() + dy;
        t.sizeY = setting.GetTextHeight();
        t.sizeX = setting.GetTextHeight() * setting.GetWidthFactor();
        t.spacing = setting.GetCharSpacing();
        t.degrees = text->GetAngle();
        const double length = (t.sizeX + t.spacing) * double(text->GetText().size());
        // Written top to bottom, the text runs a right angle clockwise of
        // its angle.
        const double runs = t.degrees - (setting.GetLayout() == 1 ? 90.0 : 0.0);
        t.x2 = t.x1 + length * std::cos(runs * kJwwRadiansPerDegree);
        t.y2 = t.y1 + length * std::sin(runs * kJwwRadiansPerDegree);
        t.kind = (setting.GetItalic() != 0 ? 10000u : 0u) + (setting.GetBold() != 0 ? 20000u : 0u);
        t.font = setting.GetFontName();
        if (setting.GetLayout() == 1) {
            t.base.flags |= Jww::kVerticalTextFlag;
        }
        t.base.flags |= m_pieceTextFlags;
        t.text = text->GetText();
        out.texts.push_back(t);
        add(Jww::Kind::Text, out.texts.size() - 1);
    } else if (const auto* dimension = dynamic_cast<const LinearDimension2dFeature*>(&feature);
               dimension != nullptr && dimension->GetLayout().valid) {
        AddLinearDimension(*dimension, place, file);
    } else if (const auto* component = dynamic_cast<const DrawComponent2dFeature*>(&feature);
               component != nullptr && AddBlockInsert(*component, place, file, depth)) {
    } else if (const auto* hatch = dynamic_cast<const Hatch2dFeature*>(&feature);
               hatch != nullptr && AddSolidFill(*hatch, place, file)) {
    } else if (!AddDrawnParts(feature, place, file, depth)) {
        ++m_skipped;
    }
}

// Jw_cad keeps the dimension line foot to foot, the value where it is
// shown, and draws the rest (arrows, projection lines) from its own
// settings; the projection lines run from the measured points to the feet.
void JwwDocumentExtractor::AddLinearDimension(const LinearDimension2dFeature& dimension,
                                              const Placement& place, Jww::File& file) {
    const DimensionLayout& layout = dimension.GetLayout();
    const auto moved = [&place](const TqGePnt2d& p) {
        return TqGePnt2d(p.X() + place.offsetX, p.Y() + place.offsetY);
    };
    const auto line = [](const Jww::EntityBase& base, const TqGePnt2d& a, const TqGePnt2d& b) {
        Jww::Line l;
        l.base = base;
        l.x1 = a.X();
        l.y1 = a.Y();
        l.x2 = b.X();
        l.y2 = b.Y();
        return l;
    };
    const TqGePnt2d foot1 = moved(dimension.GetFirstFoot());
    const TqGePnt2d foot2 = moved(dimension.GetSecondFoot());
    const TqGePnt2d start = moved(dimension.GetStartPoint());
    const TqGePnt2d end = moved(dimension.GetEndPoint());
    Jww::Dimension d;
    d.base = BaseFor(dimension, place.group, file);
    d.line = line(d.base, foot1, foot2);
    d.hasProjectionLines = true;
    d.projection1 = line(d.base, start, foot1);
    d.projection2 = line(d.base, end, foot2);
    const TqGePnt2d corners[] = {foot1, foot2, start, end};
    for (std::size_t i = 0; i < d.points.size(); ++i) {
        d.points[i].base = d.base;
        d.points[i].base.penStyle = 1;
        d.points[i].x = corners[i].X();
        d.points[i].y = corners[i].Y();
    }
    // The value's baseline, centred on the layout's anchor.
    const TextSetting& font = dimension.GetDimensionSetting().GetDimTextFont();
    double height = font.GetTextHeight();
    double width = 0.0;
    if (!layout.texts.empty()) {
        height = layout.texts.front().height;
        const DimensionLayout::Text& last = layout.texts.back();
        const TqGeVec2d along(std::cos(layout.textAngle * kJwwRadiansPerDegree),
                              std::sin(layout.textAngle * kJwwRadiansPerDegree));
        width = (last.point - layout.texts.front().point).Dot(along) + last.width;
    }
    Jww::Text& t = d.text;
    t.base = d.base;
    t.base.penStyle = 1;
    // A text's width word holds its own dimension settings, not a width.
    t.base.penWidth = 0;
    t.degrees = layout.textAngle;
    const double c = std::cos(t.degrees * kJwwRadiansPerDegree);
    const double s = std::sin(t.degrees * kJwwRadiansPerDegree);
    const TqGePnt2d anchor = moved(layout.textAnchor);
    t.x1 = anchor.X() - c * width / 2.0;
    t.y1 = anchor.Y() - s * width / 2.0;
    t.x2 = anchor.X() + c * width / 2.0;
    t.y2 = anchor.Y() + s * width / 2.0;
    t.sizeY = height;
    t.sizeX = height * font.GetWidthFactor();
    t.spacing = font.GetCharSpacing();
    t.font = font.GetFontName();
    t.text = dimension.GetValueText();
    Jww::Entities& out = *m_target;
    out.dimensions.push_back(d);
    out.order.push_back({Jww::Kind::Dimension, std::uint32_t(out.dimensions.size() - 1)});
}

bool JwwDocumentExtractor::AddDrawnParts(const Feature2dBase& feature, const Placement& place,
                                         Jww::File& file, int depth) {
    // An arrow resolves into itself; its outline comes from its own call.
    // Parts of parts go down a few levels at most (a dimension's arrows'
    // polylines' lines).
    constexpr int kMaxDepth = 4;
    if (depth >= kMaxDepth) {
        return false;
    }
    struct Walk {
        JwwDocumentExtractor* self;
        const Feature2dBase* whole;
        const Placement* place;
        Jww::File* file;
        int depth;
    } walk{this, &feature, &place, &file, depth};
    const FeatureResolver::ResolveReceiver receiver = [](const DrawingFeatureBase*,
                                                         const Feature2dBase* part, void* data) {
        auto* w = static_cast<Walk*>(data);
        if (part == nullptr || part == w->whole) {
            return 1;
        }
        w->self->AddFeature(*part, *w->place, *w->file, w->depth + 1);
        return 1;
    };
    // Jw_cad draws radius, diameter and angle dimensions as lines, arcs and
    // a value text that says what it measures.
    const std::uint16_t outerFlags = m_pieceTextFlags;
    if (dynamic_cast<const RadiusDimension2dFeature*>(&feature) != nullptr) {
        m_pieceTextFlags = Jww::kRadiusValueTextFlag;
    } else if (dynamic_cast<const DiameterDimension2dFeature*>(&feature) != nullptr) {
        m_pieceTextFlags = Jww::kDiameterValueTextFlag;
    } else if (dynamic_cast<const AngularDimension2dFeature*>(&feature) != nullptr) {
        m_pieceTextFlags = Jww::kAngleValueTextFlag;
    }
    struct RestoreFlags {
        std::uint16_t& flags;
        std::uint16_t value;
        ~RestoreFlags() { flags = value; }
    } restore{m_pieceTextFlags, outerFlags};
    if (const auto* arrow = dynamic_cast<const Arrow2dFeature*>(&feature)) {
        // A filled head: solids of its own colour under its outline.
        if (arrow->IsFilled()) {
            const Jww::EntityBase base = BaseFor(feature, place.group, file);
            ColorRef color = feature.GetColor();
            if (feature.GetColorNo() >= 0) {
                color = m_document.GetColorFeatureTable()->GetColorRef(feature.GetColorNo());
            }
            for (const Arrow2dFeature::Outline& outline : arrow->GetOutlines()) {
                if (outline.kind != Arrow2dFeature::Outline::kPolyline || !outline.IsClosed()) {
                    continue;
                }
                AddSolids({JwwPolygonAt(outline.points, place.offsetX, place.offsetY)}, base,
                          color);
            }
        }
        return FeatureResolver::ResolveArrowFeature(nullptr, arrow, receiver, &walk) != 0;
    }
    // A pattern of the document's own needs the document to be found.
    if (const auto* hatch = dynamic_cast<const Hatch2dFeature*>(&feature)) {
        return FeatureResolver::ResolveHatchFeature(&m_document, nullptr, hatch, receiver, &walk) !=
               0;
    }
    return FeatureResolver::ResolveFeature(nullptr, &feature, receiver, &walk) != 0;
}

bool JwwDocumentExtractor::AddBlockInsert(const DrawComponent2dFeature& component,
                                          const Placement& place, Jww::File& file, int depth) {
    if (!DrawComponentOverrides::Of(component).IsEmpty()) {
        return false;
    }
    const std::int32_t number =
        DefinitionFor(component.GetDrawComponentDefineID(), place.group, file, depth);
    if (number == 0) {
        return false;
    }
    Jww::BlockInsert block;
    block.base = BaseFor(component, place.group, file);
    block.x = component.GetOrigin().X() + place.offsetX;
    block.y = component.GetOrigin().Y() + place.offsetY;
    block.scaleX = component.GetScaleX();
    block.scaleY = component.GetScaleY();
    block.rotationRadians = component.GetAngle() * kJwwRadiansPerDegree;
    block.definition = std::uint32_t(number);
    Jww::Entities& out = *m_target;
    out.blocks.push_back(block);
    out.order.push_back({Jww::Kind::Block, std::uint32_t(out.blocks.size() - 1)});
    return true;
}

std::int32_t JwwDocumentExtractor::DefinitionFor(RecordId defineId, int group, Jww::File& file,
                                                 int depth) {
    const auto key = std::make_pair(defineId, group);
    if (const auto found = m_definitions.find(key); found != m_definitions.end()) {
        return found->second;
    }
    // Definitions inside definitions: as deep as a reader follows them.
    constexpr int kMaxDefinitionDepth = 8;
    const DrawComponent2dFeatureDefine* define =
        m_document.GetComponentDefineTable()->GetComponentDefine(defineId);
    if (define == nullptr || depth >= kMaxDefinitionDepth) {
        return 0;
    }
    const std::int32_t number = std::int32_t(file.blockDefinitions.size()) + 1;
    m_definitions.emplace(key, number);
    Jww::BlockDefinition definition;
    definition.number = number;
    definition.name = define->GetComponentName();
    definition.base.layerGroup = std::uint16_t(group);
    // The members in the definition's own coordinates.
    Jww::Entities* const outer = m_target;
    m_target = &definition.entities;
    for (const RecordId id : define->GetFeatureRecordIDList()) {
        if (const Feature2dBase* member = m_document.GetFeature(id)) {
            AddFeature(*member, {group, 0.0, 0.0}, file, depth + 1);
        }
    }
    m_target = outer;
    file.blockDefinitions.push_back(std::move(definition));
    return number;
}

bool JwwDocumentExtractor::AddSolidFill(const Hatch2dFeature& hatch, const Placement& place,
                                        Jww::File& file) {
    if (hatch.GetHatchType() != Hatch2dFeature::kHatchTypeSolid ||
        hatch.GetOuterRegion() == nullptr) {
        return false;
    }
    // A whole circle or ellipse: Jw_cad's round solid holds it exactly.
    const Region2dFeature& region = *hatch.GetOuterRegion();
    if (region.GetFeatureCount() == 1 && hatch.GetInnerRegionCount() == 0) {
        const Feature2dBase* curve = region.GetFeature(0);
        const auto* circle = dynamic_cast<const Circle2dFeature*>(curve);
        const auto* ellipse = dynamic_cast<const Ellipse2dFeature*>(curve);
        if (circle != nullptr || ellipse != nullptr) {
            const Jww::EntityBase base = BaseFor(hatch, place.group, file);
            const TqGePnt2d centre =
                circle != nullptr ? circle->GetCenterPoint() : ellipse->GetCenterPoint();
            Jww::Solid solid;
            solid.base = base;
            solid.base.penStyle = Jww::kRoundSolidStyle;
            solid.base.penColor = 10;
            solid.base.penWidth = 0;
            solid.rgb = SolidColorOf(hatch, base) & 0xFFFFFF;
            solid.xy = {
                centre.X() + place.offsetX,
                centre.Y() + place.offsetY,
                circle != nullptr ? circle->GetRadius() : ellipse->GetMajorRadius(),
                circle != nullptr ? 1.0 : ellipse->GetMinorRadius() / ellipse->GetMajorRadius(),
                circle != nullptr ? 0.0 : ellipse->GetAngle() * kJwwRadiansPerDegree,
                0.0,
                2.0 * std::numbers::pi,
                100.0};
            Jww::Entities& out = *m_target;
            out.solids.push_back(solid);
            out.order.push_back({Jww::Kind::Solid, std::uint32_t(out.solids.size() - 1)});
            return true;
        }
    }
    // Curved sides as chords a tenth of a millimetre off at most.
    constexpr double kChordTolerance = 0.1;
    std::vector<std::vector<TqGePnt2d>> rings;
    for (int i = -1; i < hatch.GetInnerRegionCount(); ++i) {
        const Region2dFeature* ring = i < 0 ? hatch.GetOuterRegion() : hatch.GetInnerRegion(i);
        TqArrayOfGePnt2d outline;
        if (ring == nullptr || !ring->GetPolygon(outline, kChordTolerance)) {
            return false;
        }
        rings.push_back(JwwPolygonAt(outline, place.offsetX, place.offsetY));
        if (rings.back().size() < 3 || std::abs(JwwTwiceSignedArea(rings.back())) < 1e-12) {
            return false;
        }
    }
    const Jww::EntityBase base = BaseFor(hatch, place.group, file);
    return AddSolids(rings, base, SolidColorOf(hatch, base));
}

// The fill's own colour, kept exact as a colour of its own.
ColorRef JwwDocumentExtractor::SolidColorOf(const Hatch2dFeature& hatch,
                                            const Jww::EntityBase& base) const {
    const ColorFeatureTable& colors = *m_document.GetColorFeatureTable();
    const std::int16_t colorNo = hatch.GetSolidColorNo();
    return colors.IsExistColorNo(colorNo) ? colors.GetColorRef(colorNo)
                                          : Jww::PenColor(base.penColor);
}

bool JwwDocumentExtractor::AddSolids(const std::vector<std::vector<TqGePnt2d>>& rings,
                                     Jww::EntityBase base, ColorRef rgb) {
    if (rings.empty() || rings.front().size() < 3) {
        return false;
    }
    const std::vector<JwwSolidPiece> pieces = JwwSolidPieces(rings);
    if (pieces.empty()) {
        return false;
    }
    base.penColor = 10;
    base.penStyle = 1;
    base.penWidth = 0;
    Jww::Entities& out = *m_target;
    for (const JwwSolidPiece& piece : pieces) {
        Jww::Solid solid;
        solid.base = base;
        solid.rgb = rgb & 0xFFFFFF;
        // The file keeps the corners as 1, 4, 2, 3.
        std::size_t slot = 0;
        for (const std::size_t corner : {0u, 3u, 1u, 2u}) {
            solid.xy[slot++] = piece[corner].X();
            solid.xy[slot++] = piece[corner].Y();
        }
        out.solids.push_back(solid);
        out.order.push_back({Jww::Kind::Solid, std::uint32_t(out.solids.size() - 1)});
    }
    return true;
}

void JwwDocumentExtractor::AddDrawing(RecordId drawingId, const Placement& placement,
                                      Jww::File& file) {
    const DrawingFeatureBase* drawing = m_document.ChangeDrawingFeature(drawingId);
    if (drawing == nullptr) {
        return;
    }
    for (const RecordId id : drawing->GetFeatureRecordIDList()) {
        if (const Feature2dBase* feature = m_document.GetFeature(id)) {
            AddFeature(*feature, placement, file);
        }
    }
}

bool JwwDocumentExtractor::Extract(Jww::File& file) {
    const auto* paper =
        dynamic_cast<const Paper2dFeature*>(m_document.ChangeDrawingFeature(m_paperId));
    if (paper == nullptr) {
        return false;
    }
    file = Jww::File();
    file.version = 600;
    m_target = &file.entities;
    const double width = paper->GetPaperWidth();
    const double height = paper->GetPaperHeight();
    file.paperSize = JwwPaperNumber(width, height);
    file.groups[0].name = paper->GetDrawingName();
    AddDrawing(m_paperId, {0, -width / 2.0, -height / 2.0}, file);
    // Per group, the layout's scale that brings its lengths onto the paper.
    std::array<double, Jww::kGroupCount> factors;
    factors.fill(1.0);
    int group = 1;
    for (int i = 0; i < paper->GetPartLayoutCount(); ++i) {
        const PartDrawingLayout* layout = paper->GetPartLayout(i);
        if (layout == nullptr || layout->IsSelfPartLayout()) {
            continue;
        }
        const double scale = layout->GetScaleX();
        // A turned or unevenly scaled layout has no Jw_cad group to hold it.
        if (group >= Jww::kGroupCount || !(scale > 0.0) || layout->IsScaleXYDifferent() != 0 ||
            std::abs(layout->GetAngle()) > 1e-9) {
            const DrawingFeatureBase* drawing =
                m_document.ChangeDrawingFeature(layout->GetDrawingID());
            m_skipped += drawing != nullptr ? int(drawing->GetFeatureRecordIDList().size()) : 0;
            continue;
        }
        Jww::LayerGroup& target = file.groups[std::size_t(group)];
        target.scale = 1.0 / scale;
        factors[std::size_t(group)] = scale;
        if (const DrawingFeatureBase* drawing =
                m_document.ChangeDrawingFeature(layout->GetDrawingID())) {
            target.name = drawing->GetDrawingName();
        }
        // Jw_cad's origin is the paper's centre: the layout's origin moves there.
        const double ox = (layout->GetOrigin().X() - width / 2.0) / scale;
        const double oy = (layout->GetOrigin().Y() - height / 2.0) / scale;
        AddDrawing(layout->GetDrawingID(), {group, ox, oy}, file);
        ++group;
    }
    JwwScaleToPaper(file.entities, factors);
    // Each group has definitions of its own, their members in its units.
    for (Jww::BlockDefinition& definition : file.blockDefinitions) {
        JwwScaleToPaper(definition.entities, factors);
    }
    return true;
}
