#include "core/converters/jw/JwwDocumentExtractor.h"

#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <algorithm>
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
            file.groups[std::size_t(group)].layers[std::size_t(slot)].name =
                m_document.GetLayerTable()->GetLayerName(feature.GetLayerID());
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
    Jww::Entities& out = file.entities;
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
        t.x2 = t.x1 + length * std::cos(t.degrees * kJwwRadiansPerDegree);
        t.y2 = t.y1 + length * std::sin(t.degrees * kJwwRadiansPerDegree);
        t.kind = (setting.GetItalic() != 0 ? 10000u : 0u) + (setting.GetBold() != 0 ? 20000u : 0u);
        t.font = setting.GetFontName();
        t.text = text->GetText();
        out.texts.push_back(t);
        add(Jww::Kind::Text, out.texts.size() - 1);
    } else if (!AddDrawnParts(feature, place, file, depth)) {
        ++m_skipped;
    }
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
    if (const auto* arrow = dynamic_cast<const Arrow2dFeature*>(&feature)) {
        return FeatureResolver::ResolveArrowFeature(nullptr, arrow, receiver, &walk) != 0;
    }
    return FeatureResolver::ResolveFeature(nullptr, &feature, receiver, &walk) != 0;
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
    const double width = paper->GetPaperWidth();
    const double height = paper->GetPaperHeight();
    file.paperSize = JwwPaperNumber(width, height);
    file.groups[0].name = paper->GetDrawingName();
    AddDrawing(m_paperId, {0, -width / 2.0, -height / 2.0}, file);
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
    return true;
}
