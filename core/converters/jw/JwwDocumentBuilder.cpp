#include "core/converters/jw/JwwDocumentBuilder.h"

#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double kJwwDegreesPerRadian = 180.0 / std::numbers::pi;
// Blocks inside blocks deeper than this, and entities past this many (blocks
// count each time they are placed), are left out: a small hostile file could
// otherwise ask for billions.
constexpr int kJwwMaxBlockDepth = 8;
constexpr long kJwwMaxBuiltEntities = 2000000;

// The sheet sizes of the file's paper numbers (landscape, millimetres): A0
// to A4, then 2A to 5A and the 10 m, 50 m and 100 m sheets.
struct JwwPaperSize {
    std::uint32_t number;
    int type;
    double width;
    double height;
};
constexpr JwwPaperSize kJwwPaperSizes[] = {
    {0, kPaperA0, 1189, 841},      {1, kPaperA1, 841, 594},        {2, kPaperA2, 594, 420},
    {3, kPaperA3, 420, 297},       {4, kPaperA4, 297, 210},        {8, kPaperFree, 1682, 1189},
    {9, kPaperFree, 2378, 1682},   {10, kPaperFree, 3364, 2378},   {11, kPaperFree, 4756, 3364},
    {12, kPaperFree, 10000, 7071}, {13, kPaperFree, 50000, 35355}, {14, kPaperFree, 100000, 70711},
};

QString JwwHexName(int number) {
    return QString::number(number, 16).toUpper();
}

double JwwNormalizedDegrees(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// Whether a value text says the same number as another: Jw_cad may group
// thousands with commas where the document's format does not.
bool JwwSameValueText(const QString& fileText, const QString& measured) {
    const auto plain = [](QString text) { return text.remove(u',').remove(u' ').trimmed(); };
    bool fileIsNumber = false;
    bool measuredIsNumber = false;
    const double fileValue = plain(fileText).toDouble(&fileIsNumber);
    const double measuredValue = plain(measured).toDouble(&measuredIsNumber);
    if (fileIsNumber && measuredIsNumber) {
        return std::abs(fileValue - measuredValue) <= 1e-9 * std::max(1.0, std::abs(measuredValue));
    }
    return fileText.trimmed() == measured.trimmed();
}

// The hatch colour of the table closest to color (sum of squared channel
// differences), -1 when the table has none: a hatch can only name one.
std::int16_t JwwNearestHatchColorNo(const ColorFeatureTable& table, ColorRef color) {
    const auto channel = [](ColorRef c, int shift) { return int((c >> shift) & 0xFF); };
    std::int16_t best = -1;
    long bestDistance = 0;
    for (std::int16_t number = 0; Hatch2dFeature::IsHatchColorNo(number); ++number) {
        if (!table.IsExistColorNo(number)) {
            continue;
        }
        const ColorRef candidate = table.GetColorRef(number);
        long distance = 0;
        for (const int shift : {0, 8, 16}) {
            const long d = channel(candidate, shift) - channel(color, shift);
            distance += d * d;
        }
        if (best < 0 || distance < bestDistance) {
            best = number;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

JwwDocumentBuilder::JwwDocumentBuilder(Draw2dDocument& document, const Jww::File& file)
    : m_document(document), m_file(file) {
    m_groupLayers.fill(kNoRecord);
    for (auto& group : m_layers) {
        group.fill(kNoRecord);
    }
    m_groupDrawings.fill(kNoRecord);
}

bool JwwDocumentBuilder::PreparePaper() {
    m_paperId = m_document.GetActiveDrawingID();
    const auto* paper =
        dynamic_cast<const Paper2dFeature*>(m_document.ChangeDrawingFeature(m_paperId));
    if (paper == nullptr) {
        return false;
    }
    JwwPaperSize size = kJwwPaperSizes[3];
    for (const JwwPaperSize& entry : kJwwPaperSizes) {
        if (entry.number == m_file.paperSize) {
            size = entry;
        }
    }
    if (m_document.SetPaperSize(m_paperId, size.width, size.height, size.type, kPaperLandscape,
                                0) == 0) {
        return false;
    }
    m_centreX = size.width / 2.0;
    m_centreY = size.height / 2.0;
    return true;
}

bool JwwDocumentBuilder::OnPaper(const Jww::EntityBase& base) const {
    const double scale = m_file.groups[base.layerGroup].scale;
    return !(scale > 0.0) || std::abs(scale - 1.0) < 1e-9;
}

// Jw_cad keeps every length on the paper, in millimetres, whatever its
// group's scale: a group drawn at 1:50 holds a tenth of a metre as 2. Its
// part drawing keeps true sizes. A block's members stay in the block's
// coordinates until Add maps them (the insert carries the scale).
double JwwDocumentBuilder::GroupScale(const Jww::EntityBase& base) const {
    if (m_blockTransform != nullptr || m_insertDrawing != kNoRecord || OnPaper(base)) {
        return 1.0;
    }
    return m_file.groups[base.layerGroup].scale;
}

double JwwDocumentBuilder::Length(const Jww::EntityBase& base, double length) const {
    const double scaled = length * GroupScale(base);
    // Only a hostile file's value runs past the largest number.
    return std::isfinite(scaled) ? scaled : length;
}

double JwwDocumentBuilder::X(const Jww::EntityBase& base, double x) const {
    return m_blockTransform == nullptr && m_insertDrawing == kNoRecord && OnPaper(base)
               ? x + m_centreX
               : Length(base, x);
}

double JwwDocumentBuilder::Y(const Jww::EntityBase& base, double y) const {
    return m_blockTransform == nullptr && m_insertDrawing == kNoRecord && OnPaper(base)
               ? y + m_centreY
               : Length(base, y);
}

RecordId JwwDocumentBuilder::LayerFor(const Jww::EntityBase& base) {
    if (m_insertLayer != kNoRecord) {
        return m_insertLayer;
    }
    const int g = base.layerGroup;
    const int l = base.layer;
    if (m_layers[g][l] != kNoRecord) {
        return m_layers[g][l];
    }
    const Jww::LayerGroup& group = m_file.groups[g];
    if (m_groupLayers[g] == kNoRecord) {
        const QString name = group.name.trimmed().isEmpty() ? JwwHexName(g) : group.name;
        m_groupLayers[g] = m_document.AddLayerGroup(name, kNoRecord, 0);
        if (m_groupLayers[g] == kNoRecord) {
            return kNoRecord;
        }
        if (group.state == 0) {
            m_document.SetLayerOwnHide(m_groupLayers[g], 1, 0);
        }
    }
    const Jww::Layer& layer = group.layers[l];
    const QString name = layer.name.trimmed().isEmpty()
                             ? JwwHexName(g) + QLatin1Char('-') + JwwHexName(l)
                             : layer.name;
    m_layers[g][l] = m_document.AddLayer(name, m_groupLayers[g], 0);
    if (m_layers[g][l] != kNoRecord && layer.state == 0) {
        m_document.SetLayerOwnHide(m_layers[g][l], 1, 0);
    }
    // Shown only, or protected from edits, itself or with its group: shown,
    // not editable.
    if (m_layers[g][l] != kNoRecord &&
        (layer.state == 1 || layer.protect != 0 || group.state == 1 || group.protect != 0)) {
        m_document.SetLayerState(m_layers[g][l], LayerFeature::kStateDisplayOnlyValue, 0);
    }
    return m_layers[g][l];
}

RecordId JwwDocumentBuilder::DrawingFor(const Jww::EntityBase& base) {
    if (m_insertDrawing != kNoRecord) {
        return m_insertDrawing;
    }
    if (OnPaper(base)) {
        return m_paperId;
    }
    const int g = base.layerGroup;
    if (m_groupDrawings[g] != kNoRecord) {
        return m_groupDrawings[g];
    }
    const Jww::LayerGroup& group = m_file.groups[g];
    const QString name = group.name.trimmed().isEmpty() ? JwwHexName(g) : group.name;
    const RecordId drawing = m_document.AddPartDrawingFeature(name);
    if (drawing == kNoRecord) {
        return kNoRecord;
    }
    const auto* paper =
        static_cast<const Paper2dFeature*>(m_document.ChangeDrawingFeature(m_paperId));
    PartDrawingLayout layout;
    layout.SetPaperID(m_paperId);
    layout.SetDrawingID(drawing);
    layout.SetLayoutName(paper->GetNewPartLayoutName(name));
    if (layout.SetOrigin(TqGePnt2d(m_centreX, m_centreY)) == 0 ||
        layout.SetScale(1.0, group.scale, 0, 1.0, group.scale) == 0 ||
        m_document.AddPartLayout(layout, -1, 0) == kNoRecord) {
        return kNoRecord;
    }
    m_groupDrawings[g] = drawing;
    return drawing;
}

void JwwDocumentBuilder::Add(Feature2dBase& feature, const Jww::EntityBase& base) {
    const RecordId layer = LayerFor(base);
    const RecordId drawing = DrawingFor(m_blockTransform != nullptr ? m_blockBase : base);
    if (m_blockTransform != nullptr) {
        const Affine& t = *m_blockTransform;
        const double sizeScale = std::sqrt(std::abs(t.a * t.e - t.b * t.d));
        // A kind the map does not fit (a circle scaled unevenly) is left out.
        if (!feature.Transform(TqGeGTrsf2d(t.a, t.b, t.c, t.d, t.e, t.f), sizeScale)) {
            ++m_skipped;
            return;
        }
    }
    if (layer == kNoRecord || drawing == kNoRecord) {
        ++m_skipped;
        return;
    }
    feature.SetLayerID(layer);
    feature.SetColorNo(-1);
    feature.SetColor(Jww::PenColor(base.penColor));
    if (m_document.AddFeature(&feature, drawing, 0) < 0) {
        ++m_skipped;
    }
}

void JwwDocumentBuilder::Stroke(Feature2dBase& feature, const Jww::EntityBase& base) const {
    feature.SetLineTypeNo(Jww::LineTypeNoOfStyle(base.penStyle));
    std::int16_t widthNo = LineWidthFeatureTable::kLayerLineWidthNo;
    if (base.penWidth > 0) {
        const double wanted = base.penWidth * Jww::kMillimetresPerPenWidth;
        const LineWidthFeatureTable& widths = *m_document.GetLineWidthFeatureTable();
        double bestDistance = 0.0;
        for (std::int16_t number = 1; number <= LineWidthFeatureTable::kLastLineWidthNo; ++number) {
            double width = 0.0;
            if (!widths.GetLineWidth(number, width)) {
                continue;
            }
            const double distance = std::abs(width - wanted);
            if (widthNo == LineWidthFeatureTable::kLayerLineWidthNo || distance < bestDistance) {
                widthNo = number;
                bestDistance = distance;
            }
        }
    }
    feature.SetLineWidthNo(widthNo);
}

void JwwDocumentBuilder::AddLine(const Jww::Line& line) {
    const Jww::EntityBase& b = line.base;
    Line2dFeature feature;
    if (feature.SetPoint(TqGePnt2d(X(b, line.x1), Y(b, line.y1)),
                         TqGePnt2d(X(b, line.x2), Y(b, line.y2))) == 0) {
        ++m_skipped;
        return;
    }
    Stroke(feature, b);
    Add(feature, b);
}

std::unique_ptr<Feature2dBase> JwwDocumentBuilder::MakeCurve(const Jww::Arc& arc) const {
    const Jww::EntityBase& b = arc.base;
    const TqGePnt2d centre(X(b, arc.cx), Y(b, arc.cy));
    const double radius = Length(b, arc.radius);
    const double startDegrees = arc.startRadians * kJwwDegreesPerRadian;
    const double endDegrees = (arc.startRadians + arc.sweepRadians) * kJwwDegreesPerRadian;
    const bool round = std::abs(arc.flatness - 1.0) < 1e-9;
    if (round && arc.fullCircle) {
        auto circle = std::make_unique<Circle2dFeature>();
        if (circle->SetCenterPoint(centre) != 0 && circle->SetRadius(radius) != 0) {
            return circle;
        }
    } else if (round) {
        // The tilt only turns where the arc starts.
        const double tilt = arc.tiltRadians * kJwwDegreesPerRadian;
        auto feature = std::make_unique<Arc2dFeature>();
        if (feature->SetCenterPoint(centre) != 0 && feature->SetRadius(radius) != 0 &&
            feature->SetAngle(JwwNormalizedDegrees(startDegrees + tilt),
                              JwwNormalizedDegrees(endDegrees + tilt)) != 0) {
            return feature;
        }
    } else if (arc.flatness > 0.0) {
        const double tilt = JwwNormalizedDegrees(arc.tiltRadians * kJwwDegreesPerRadian);
        const double minor = radius * arc.flatness;
        if (arc.fullCircle) {
            auto ellipse = std::make_unique<Ellipse2dFeature>();
            if (ellipse->SetCenterPoint(centre) != 0 && ellipse->SetRadius(radius, minor) != 0 &&
                ellipse->SetAngle(tilt) != 0) {
                return ellipse;
            }
        } else {
            auto ellipse = std::make_unique<EllipseArc2dFeature>();
            if (ellipse->SetCenterPoint(centre) != 0 && ellipse->SetRadius(radius, minor) != 0 &&
                ellipse->SetAngle(tilt) != 0 &&
                ellipse->SetStartEndAngle(JwwNormalizedDegrees(startDegrees),
                                          JwwNormalizedDegrees(endDegrees)) != 0) {
                return ellipse;
            }
        }
    }
    return nullptr;
}

void JwwDocumentBuilder::AddArc(const Jww::Arc& arc) {
    std::unique_ptr<Feature2dBase> curve = MakeCurve(arc);
    if (!curve) {
        ++m_skipped;
        return;
    }
    Stroke(*curve, arc.base);
    Add(*curve, arc.base);
}

void JwwDocumentBuilder::AddPoint(const Jww::Point& point) {
    const Jww::EntityBase& b = point.base;
    PointMarker2dFeature feature;
    if (feature.SetPoint(TqGePnt2d(X(b, point.x), Y(b, point.y))) == 0) {
        ++m_skipped;
        return;
    }
    // Jw_cad draws its points as dots.
    feature.SetMarkerType(PointMarker2dFeature::kDotMarkerType);
    feature.SetVirtual(point.temporary);
    Add(feature, b);
}

void JwwDocumentBuilder::AddText(const Jww::Text& text) {
    const Jww::EntityBase& b = text.base;
    if (text.text.isEmpty()) {
        return;  // nothing to show
    }
    TextSetting setting = *m_document.GetTextSetting();
    if (text.sizeY > 0.0) {
        setting.SetTextHeight(Length(b, text.sizeY));
        if (text.sizeX > 0.0) {
            setting.SetWidthFactor(text.sizeX / text.sizeY);
        }
    }
    if (text.spacing >= 0.0) {
        setting.SetCharSpacing(Length(b, text.spacing));
    }
    if (!text.font.trimmed().isEmpty()) {
        setting.SetFontName(text.font);
    }
    const std::uint32_t style = text.kind % 100000u;
    setting.SetItalic((style / 10000u) % 2u == 1u ? 1 : 0);
    setting.SetBold(style >= 20000u ? 1 : 0);
    setting.SetAlignment(0);
    setting.SetLayout((b.flags & Jww::kVerticalTextFlag) != 0 ? 1 : 0);
    std::unique_ptr<Text2dFeature> feature =
        FeatureCreator::CreateTextFeature(text.text, TqGePnt2d(X(b, text.x1), Y(b, text.y1)),
                                          JwwNormalizedDegrees(text.degrees), &setting);
    if (!feature) {
        ++m_skipped;
        return;
    }
    Add(*feature, b);
}

void JwwDocumentBuilder::AddEntities(const Jww::Entities& entities, int depth) {
    for (std::size_t i = 0; i < entities.order.size(); ++i) {
        // Past the budget the rest is counted, not walked: that bounds the
        // work as well as the features.
        if (m_budget <= 0) {
            m_skipped += int(std::min<std::size_t>(entities.order.size() - i, 1u << 20));
            return;
        }
        --m_budget;
        const Jww::EntityRef& ref = entities.order[i];
        switch (ref.kind) {
            case Jww::Kind::Line:
                AddLine(entities.lines[ref.index]);
                break;
            case Jww::Kind::Arc:
                AddArc(entities.arcs[ref.index]);
                break;
            case Jww::Kind::Point:
                AddPoint(entities.points[ref.index]);
                break;
            case Jww::Kind::Text:
                AddText(entities.texts[ref.index]);
                break;
            case Jww::Kind::Dimension:
                AddDimension(entities.dimensions[ref.index]);
                break;
            case Jww::Kind::Block:
                AddBlock(entities.blocks[ref.index], depth);
                break;
            case Jww::Kind::Solid:
                AddSolid(entities.solids[ref.index]);
                break;
        }
    }
}

void JwwDocumentBuilder::AddDimension(const Jww::Dimension& dimension) {
    const Jww::Line& line = dimension.line;
    const Jww::EntityBase& b = line.base;
    const TqGePnt2d foot1(X(b, line.x1), Y(b, line.y1));
    const TqGePnt2d foot2(X(b, line.x2), Y(b, line.y2));
    const TqGeVec2d along = foot2 - foot1;
    if (!(along.Magnitude() > 1e-7)) {
        // Nothing to measure: keep what the drafter sees.
        AddLine(line);
        AddText(dimension.text);
        return;
    }
    const TqGeVec2d unit = along.Normalized();
    const TqGeVec2d normal(-unit.Y(), unit.X());
    // The measured points lie at the far ends of the projection lines, taken
    // square off the dimension line so the measure stays the line's length.
    double offset1 = 0.0;
    double offset2 = 0.0;
    if (dimension.hasProjectionLines) {
        const auto ends = [&](const Jww::Line& projection) {
            const Jww::EntityBase& pb = projection.base;
            return std::array<TqGePnt2d, 2>{TqGePnt2d(X(pb, projection.x1), Y(pb, projection.y1)),
                                            TqGePnt2d(X(pb, projection.x2), Y(pb, projection.y2))};
        };
        const auto farOffset = [&](const std::array<TqGePnt2d, 2>& points) {
            const double d1 = (points[0] - foot1).Dot(normal);
            const double d2 = (points[1] - foot1).Dot(normal);
            return std::abs(d1) >= std::abs(d2) ? d1 : d2;
        };
        const auto position = [&](const std::array<TqGePnt2d, 2>& points) {
            return ((points[0] - foot1).Dot(unit) + (points[1] - foot1).Dot(unit)) / 2.0;
        };
        std::array<TqGePnt2d, 2> first = ends(dimension.projection1);
        std::array<TqGePnt2d, 2> second = ends(dimension.projection2);
        // The file need not keep them in the order of the feet.
        if (position(first) > position(second)) {
            std::swap(first, second);
        }
        offset1 = farOffset(first);
        offset2 = farOffset(second);
    }
    const double dimensionAngle =
        JwwNormalizedDegrees(std::atan2(unit.Y(), unit.X()) * kJwwDegreesPerRadian);
    // The projection runs from the measured point towards the line.
    const double projectionAngle =
        JwwNormalizedDegrees(dimensionAngle + (offset1 > 0.0 ? -90.0 : 90.0));
    DimensionSetting setting = *m_document.GetDimensionSetting();
    const Jww::Text& text = dimension.text;
    if (text.sizeY > 0.0) {
        TextSetting font = setting.GetDimTextFont();
        if (font.SetTextHeight(Length(text.base, text.sizeY)) != 0) {
            setting.SetDimTextFont(font);
        }
    }
    std::unique_ptr<LinearDimension2dFeature> feature =
        FeatureCreator::CreateLinearDimensionFeature(
            foot1 + normal * offset1, foot2 + normal * offset2, std::abs(offset1), projectionAngle,
            dimensionAngle, 0, QString(), 0, TqGePnt2d(), 0, &setting, 1, 0);
    if (!feature) {
        AddLine(line);
        AddText(text);
        return;
    }
    // A value that is not the measure is the drafter's own text.
    const QString value = text.text.trimmed();
    if (!value.isEmpty() && !JwwSameValueText(value, feature->GetValueText())) {
        feature->SetValueText(value);
        feature->SetValueTextManualMode(1);
    }
    // The value stays where the file shows it (the middle of its baseline)
    // unless that is where the setting would put it anyway.
    const Jww::EntityBase& tb = text.base;
    const TqGePnt2d shown((X(tb, text.x1) + X(tb, text.x2)) / 2.0,
                          (Y(tb, text.y1) + Y(tb, text.y2)) / 2.0);
    const double tolerance = std::max(1e-3, 0.05 * std::max(Length(tb, text.sizeY), 0.0));
    if (!value.isEmpty() && feature->GetLayout().valid &&
        shown.Distance(feature->GetLayout().textAnchor) > tolerance) {
        feature->SetValueTextPosFreeMode(1);
        feature->SetValueTextPoint(shown);
    }
    Stroke(*feature, b);
    Add(*feature, b);
}

void JwwDocumentBuilder::AddBlock(const Jww::BlockInsert& block, int depth) {
    const Jww::BlockDefinition* definition = nullptr;
    for (const Jww::BlockDefinition& candidate : m_file.blockDefinitions) {
        if (candidate.number == std::int32_t(block.definition)) {
            definition = &candidate;
        }
    }
    if (definition == nullptr || depth >= kJwwMaxBlockDepth) {
        ++m_skipped;
        return;
    }
    const Jww::EntityBase& b = block.base;
    // The members are on the paper too: an insert of a scaled group brings
    // them to true size.
    const double size = GroupScale(b);
    const double c = std::cos(block.rotationRadians) * size;
    const double s = std::sin(block.rotationRadians) * size;
    Affine inner;
    inner.a = c * block.scaleX;
    inner.b = -s * block.scaleY;
    inner.c = X(b, block.x);
    inner.d = s * block.scaleX;
    inner.e = c * block.scaleY;
    inner.f = Y(b, block.y);
    // A nested insert lies in its outer block's coordinates.
    Affine total = inner;
    if (const Affine* outer = m_blockTransform) {
        total.a = outer->a * inner.a + outer->b * inner.d;
        total.b = outer->a * inner.b + outer->b * inner.e;
        total.c = outer->a * inner.c + outer->b * inner.f + outer->c;
        total.d = outer->d * inner.a + outer->e * inner.d;
        total.e = outer->d * inner.b + outer->e * inner.e;
        total.f = outer->d * inner.c + outer->e * inner.f + outer->f;
    }
    const Affine* savedTransform = m_blockTransform;
    const Jww::EntityBase savedBase = m_blockBase;
    if (savedTransform == nullptr) {
        m_blockBase = b;
    }
    m_blockTransform = &total;
    AddEntities(definition->entities, depth + 1);
    m_blockTransform = savedTransform;
    m_blockBase = savedBase;
}

bool JwwDocumentBuilder::MakeRoundSolidOutline(const Jww::Solid& solid,
                                               Region2dFeature& outline) const {
    // The corners' places hold the centre, the radius and flatness, the tilt
    // and start, the sweep and what part of the curve is filled.
    Jww::Arc arc;
    arc.base = solid.base;
    arc.cx = solid.xy[0];
    arc.cy = solid.xy[1];
    arc.radius = solid.xy[2];
    arc.flatness = solid.xy[3];
    arc.tiltRadians = solid.xy[4];
    arc.startRadians = solid.xy[5];
    arc.sweepRadians = solid.xy[6];
    const double part = solid.xy[7];
    constexpr double kJwwWholeSolid = 100.0;
    constexpr double kJwwSectorSolid = 0.0;
    constexpr double kJwwSegmentSolid = 5.0;
    arc.fullCircle = part == kJwwWholeSolid;
    if (!arc.fullCircle && part != kJwwSectorSolid && part != kJwwSegmentSolid) {
        return false;  // rings and the outside of arcs are not built
    }
    std::unique_ptr<Feature2dBase> curve = MakeCurve(arc);
    if (!curve) {
        return false;
    }
    TqGePnt2d from;
    TqGePnt2d to;
    if (const auto* round = dynamic_cast<const Arc2dFeature*>(curve.get())) {
        from = round->GetStartPoint();
        to = round->GetEndPoint();
    } else if (const auto* oval = dynamic_cast<const EllipseArc2dFeature*>(curve.get())) {
        from = oval->GetStartPoint();
        to = oval->GetEndPoint();
    }
    if (outline.AddFeature(std::move(curve)) < 0) {
        return false;
    }
    if (arc.fullCircle) {
        return true;
    }
    const auto side = [&outline](const TqGePnt2d& a, const TqGePnt2d& b) {
        Line2dFeature line;
        return line.SetPoint(a, b) != 0 && outline.AddFeature(line.Clone()) >= 0;
    };
    if (part == kJwwSegmentSolid) {
        return side(to, from);
    }
    const TqGePnt2d centre(X(solid.base, arc.cx), Y(solid.base, arc.cy));
    return side(to, centre) && side(centre, from);
}

void JwwDocumentBuilder::AddSolid(const Jww::Solid& solid) {
    const Jww::EntityBase& b = solid.base;
    if (b.penStyle == Jww::kRoundSolidStyle) {
        Region2dFeature outline;
        if (!MakeRoundSolidOutline(solid, outline)) {
            ++m_skipped;
            return;
        }
        AddSolidFill(outline, solid);
        return;
    }
    if (b.penStyle > Jww::kRoundSolidStyle) {
        ++m_skipped;  // rings and bands along curves
        return;
    }
    // The file keeps the corners as 1, 4, 2, 3; a triangle repeats one.
    std::vector<TqGePnt2d> corners;
    for (const int corner : {0, 2, 3, 1}) {
        const TqGePnt2d point(X(b, solid.xy[std::size_t(corner) * 2]),
                              Y(b, solid.xy[std::size_t(corner) * 2 + 1]));
        if (corners.empty() || !corners.back().IsEqual(point, 1e-9)) {
            corners.push_back(point);
        }
    }
    if (corners.size() > 1 && corners.front().IsEqual(corners.back(), 1e-9)) {
        corners.pop_back();
    }
    Region2dFeature outline;
    bool closed = corners.size() >= 3;
    for (std::size_t i = 0; closed && i < corners.size(); ++i) {
        Line2dFeature side;
        closed = side.SetPoint(corners[i], corners[(i + 1) % corners.size()]) != 0 &&
                 outline.AddFeature(side.Clone()) >= 0;
    }
    if (!closed) {
        ++m_skipped;  // no area to fill
        return;
    }
    AddSolidFill(outline, solid);
}

void JwwDocumentBuilder::AddSolidFill(const Region2dFeature& outline, const Jww::Solid& solid) {
    const Jww::EntityBase& b = solid.base;
    // A hatch fills with a colour of the table: the one that holds the
    // solid's colour, else the nearest one.
    const ColorRef color =
        b.penColor == 10 ? ColorRef(solid.rgb & 0xFFFFFF) : Jww::PenColor(b.penColor);
    std::int16_t number = m_document.GetColorFeatureTable()->FindColorNumberByRef(color);
    if (!Hatch2dFeature::IsHatchColorNo(number)) {
        number = JwwNearestHatchColorNo(*m_document.GetColorFeatureTable(), color);
    }
    Hatch2dFeature fill;
    if (fill.SetOuterRegion(outline) == 0 ||
        fill.SetHatchType(Hatch2dFeature::kHatchTypeSolid) == 0 ||
        (Hatch2dFeature::IsHatchColorNo(number) && fill.SetSolidColorNo(number) == 0) ||
        fill.IsValidRegion() == 0) {
        ++m_skipped;  // no area to fill
        return;
    }
    fill.SetRegionDisplayMode(0);
    Add(fill, b);
}

bool JwwDocumentBuilder::Build() {
    if (!PreparePaper()) {
        return false;
    }
    m_budget = kJwwMaxBuiltEntities;
    AddEntities(m_file.entities, 0);
    // The group Jw_cad writes into is where the drawer goes on.
    const Jww::EntityBase current{
        0,
        1,
        1,
        0,
        std::uint16_t(m_file.groups[m_file.writeGroup % 16].writeLayer % 16),
        std::uint16_t(m_file.writeGroup % 16),
        0};
    if (const RecordId layer = LayerFor(current); layer != kNoRecord) {
        m_document.SetCurrentLayerID(layer, 0);
    }
    return true;
}

bool JwwDocumentBuilder::Insert(RecordId drawing, RecordId layer) {
    if (drawing == kNoRecord || m_document.ChangeDrawingFeature(drawing) == nullptr) {
        return false;
    }
    m_insertDrawing = drawing;
    m_insertLayer = layer;
    m_budget = kJwwMaxBuiltEntities;
    AddEntities(m_file.entities, 0);
    return true;
}
