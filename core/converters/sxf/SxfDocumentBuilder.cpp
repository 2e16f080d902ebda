#include "core/converters/sxf/SxfDocumentBuilder.h"

#include "core/converters/sxf/SxfTables.h"

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/UserDefinedHatchFormat.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

namespace {

// Coordinates and sizes beyond this are damage, not drawing.
constexpr double kSxfMaxMagnitude = 1e12;

bool SxfNumber(const QByteArray& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && std::fabs(value) <= kSxfMaxMagnitude;
}

bool SxfInteger(const QByteArray& text, int low, int high, int& value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && value >= low && value <= high;
}

// count numbers from args[first] on into values.
bool SxfNumbers(const std::vector<QByteArray>& args, std::size_t first, std::size_t count,
                double* values) {
    if (args.size() < first + count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!SxfNumber(args[first + i], values[i])) {
            return false;
        }
    }
    return true;
}

// "(a,b,c)" into count numbers.
bool SxfNumberList(const QByteArray& text, int count, std::vector<double>& values) {
    const QByteArray list = text.trimmed();
    if (list.size() < 2 || list.front() != '(' || list.back() != ')') {
        return false;
    }
    const QList<QByteArray> parts = list.mid(1, list.size() - 2).split(',');
    if (parts.size() != count) {
        return false;
    }
    values.clear();
    values.reserve(static_cast<std::size_t>(count));
    for (const QByteArray& part : parts) {
        double value = 0.0;
        if (!SxfNumber(part, value)) {
            return false;
        }
        values.push_back(value);
    }
    return true;
}

// A point count at args[first] and the lists of its x and y values after it,
// as polylines and splines give their points.
bool SxfPointLists(const std::vector<QByteArray>& args, std::size_t first,
                   TqArrayOfGePnt2d& points) {
    int count = 0;
    std::vector<double> xs;
    std::vector<double> ys;
    if (args.size() < first + 3 ||
        !SxfInteger(args[first], 2, SxfDocumentBuilder::kMaxPolylinePoints, count) ||
        !SxfNumberList(args[first + 1], count, xs) || !SxfNumberList(args[first + 2], count, ys)) {
        return false;
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        points.Add(TqGePnt2d(xs[i], ys[i]));
    }
    return true;
}

// The file gives the x and y radii of the unturned ellipse; the document
// keeps the major radius along its angle.
bool SetSxfEllipseAxes(EllipseBase2dFeature& ellipse, double radiusX, double radiusY,
                       double rotation) {
    const double angle = radiusY > radiusX ? rotation + 90.0 : rotation;
    return ellipse.SetRadius(radiusX, radiusY) != 0 &&
           ellipse.SetAngle(std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0)) != 0;
}

ColorRef SxfColorRef(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

bool SxfDocumentBuilder::BeginTables() {
    m_paperId = m_document.GetActiveDrawingID();
    const DrawingFeatureBase* paper = m_document.GetActiveDrawingFeature();
    if (m_paperId == kNoRecord || paper == nullptr || !paper->IsPaperFeature()) {
        return false;
    }
    m_colorTable = *m_document.GetColorFeatureTable();
    m_lineTypeTable = *m_document.GetLineTypeFeatureTable();
    m_colors.clear();
    for (const sxftables::NamedColor& color : sxftables::kPredefinedColors) {
        m_colors.push_back(DocumentColorNo(color.rgb));
    }
    m_lineTypes.assign(sxftables::kPredefinedLineTypeNos.begin(),
                       sxftables::kPredefinedLineTypeNos.end());
    m_widths.clear();
    for (int number = 1; number <= sxftables::kPredefinedWidthCount; ++number) {
        m_widths.push_back(static_cast<std::int16_t>(number));
    }
    return true;
}

bool SxfDocumentBuilder::ReadTable(const SxfRecord& record) {
    if (ReadTableRecord(record)) {
        return true;
    }
    m_errorName = record.name;
    m_errorOffset = record.offset;
    return false;
}

void SxfDocumentBuilder::EndTables() {
    if (m_colorsChanged) {
        m_document.SetColorFeatureTable(m_colorTable, 0);
    }
    if (m_lineTypesChanged) {
        m_document.SetLineTypeFeatureTable(m_lineTypeTable, 0);
    }
    if (!m_layers.empty()) {
        m_document.SetCurrentLayerID(m_layers.front(), 0);
    }
}

void SxfDocumentBuilder::BeginFeatures() {
    // One operation folds the notices of the adds into one.
    m_document.BeginUndoOperation();
    m_undoOpen = true;
}

bool SxfDocumentBuilder::ReadFeature(const SxfRecord& record) {
    if (ReadFeatureRecord(record)) {
        return true;
    }
    m_errorName = record.name;
    m_errorOffset = record.offset;
    return false;
}

void SxfDocumentBuilder::EndFeatures() {
    EndCompositeCurves();
    if (m_undoOpen) {
        m_document.EndUndoOperation();
        m_undoOpen = false;
    }
    // A read file is where the drawing starts, not a step to undo.
    m_document.ClearUndoRedoHistory();
}

bool SxfDocumentBuilder::ReadTableRecord(const SxfRecord& record) {
    const QByteArray& name = record.name;
    const auto& args = record.arguments;
    if (name == "drawing_sheet_feature") {
        // The first sheet is the drawing's; SXF has one per file.
        if (m_sheetRead) {
            return true;
        }
        m_sheetRead = true;
        return ReadSheet(record);
    }
    if (name == "layer_feature") {
        return ReadLayer(record);
    }
    if (name == "user_defined_colour_feature") {
        int r = 0;
        int g = 0;
        int b = 0;
        if (args.size() != 3 || !SxfInteger(args[0], 0, 255, r) ||
            !SxfInteger(args[1], 0, 255, g) || !SxfInteger(args[2], 0, 255, b) ||
            static_cast<int>(m_colors.size()) >= 16 + sxftables::kMaxUserColors) {
            return false;
        }
        m_colors.push_back(DocumentColorNo(static_cast<std::uint32_t>((r << 16) | (g << 8) | b)));
        return true;
    }
    if (name == "user_defined_font_feature") {
        int count = 0;
        std::vector<double> pitches;
        if (args.size() != 3 || !SxfInteger(args[1], 2, 8, count) ||
            !SxfNumberList(args[2], count, pitches) ||
            static_cast<int>(m_lineTypes.size()) >= 15 + sxftables::kMaxUserLineTypes) {
            return false;
        }
        m_lineTypes.push_back(UserLineTypeNo(m_codec.Decode(args[0]).trimmed(), pitches));
        return true;
    }
    if (name == "width_feature") {
        double width = 0.0;
        if (args.size() != 1 || !SxfNumber(args[0], width) || width < 0.0 ||
            static_cast<int>(m_widths.size()) >=
                sxftables::kPredefinedWidthCount + sxftables::kMaxUserWidths) {
            return false;
        }
        m_widths.push_back(NearestLineWidthNo(width));
    }
    return true;
}

bool SxfDocumentBuilder::ReadSheet(const SxfRecord& record) {
    const auto& args = record.arguments;
    int type = 0;
    int orientation = 0;
    if (args.size() != 5 || !SxfInteger(args[1], 0, 9, type) ||
        !SxfInteger(args[2], 0, 1, orientation)) {
        return false;
    }
    Paper2dFeature paper;
    if (type <= kPaperA4) {
        paper.SetPaperSizeType(type);
        if (paper.GetPaperOrientation() != orientation) {
            paper.SetPaperOrientation(orientation);
        }
    } else if (type == 9) {
        double width = 0.0;
        double height = 0.0;
        if (!SxfNumber(args[3], width) || !SxfNumber(args[4], height) || width < 1.0 ||
            height < 1.0 || width > 1e5 || height > 1e5 || paper.SetPaperSize(width, height) == 0) {
            return false;
        }
    } else {
        return false;
    }
    if (m_document.SetPaperSize(m_paperId, paper.GetPaperWidth(), paper.GetPaperHeight(),
                                paper.GetPaperSizeType(), paper.GetPaperOrientation(), 0) == 0) {
        return false;
    }
    const QString name = m_codec.Decode(args[0]).trimmed();
    if (!name.isEmpty()) {
        // A name another drawing has is the document's to change; the sheet stays.
        m_document.SetDrawingName(m_paperId, name, 0);
    }
    return true;
}

bool SxfDocumentBuilder::ReadLayer(const SxfRecord& record) {
    const auto& args = record.arguments;
    int shown = 1;
    if (args.size() != 2 || !SxfInteger(args[1], 0, 1, shown) ||
        static_cast<int>(m_layers.size()) >= sxftables::kMaxLayers) {
        return false;
    }
    const RecordId id = m_document.AddLayer(m_codec.Decode(args[0]).trimmed(), kNoRecord, 0);
    if (id <= 0) {
        return false;
    }
    if (shown == 0) {
        LayerFeatureTable layers = *m_document.GetLayerTable();
        layers.SetLayerHide(id, 1);
        m_document.SetLayerFeatureTable(layers, 0);
    }
    m_layers.push_back(id);
    return true;
}

std::int16_t SxfDocumentBuilder::DocumentColorNo(std::uint32_t rgb) {
    const ColorRef color = SxfColorRef(rgb);
    const std::int16_t found = m_colorTable.FindColorNumberByRef(color);
    if (found > 0) {
        return found;
    }
    while (m_nextUserColorNo <= ColorFeatureTable::kLastColorNo) {
        const std::int16_t number = m_nextUserColorNo++;
        if (m_colorTable.SetColor(number, color) != 0) {
            m_colorsChanged = true;
            return number;
        }
    }
    return 1;
}

std::int16_t SxfDocumentBuilder::UserLineTypeNo(const QString& name,
                                                const std::vector<double>& pitches) {
    // A pattern the document cannot hold (a zero pitch, no name) is drawn
    // with the document's own dashes rather than lost.
    constexpr std::int16_t kDashedLineTypeNo = 2;
    if (name.isEmpty() || !LineTypeFeature::IsValidSegments(pitches)) {
        return kDashedLineTypeNo;
    }
    // A line type of that name is the document's: the file's features take it.
    const std::int16_t named = m_lineTypeTable.GetLineTypeNoByName(name);
    if (named >= 0) {
        return named;
    }
    LineTypeFeature lineType;
    const std::int16_t number = m_lineTypeTable.GetUnusedLineTypeNo();
    if (number < 0 || lineType.SetLineType(number, name, pitches) == 0 ||
        m_lineTypeTable.SetLineType(lineType) == 0) {
        return kDashedLineTypeNo;
    }
    m_lineTypesChanged = true;
    return number;
}

std::int16_t SxfDocumentBuilder::NearestLineWidthNo(double width) const {
    const LineWidthFeatureTable* widths = m_document.GetLineWidthFeatureTable();
    std::int16_t best = 1;
    for (int number = 1; number < widths->GetLineWidthSize(); ++number) {
        if (std::fabs(widths->GetLineWidth(number) - width) <
            std::fabs(widths->GetLineWidth(best) - width)) {
            best = static_cast<std::int16_t>(number);
        }
    }
    return best;
}

bool SxfDocumentBuilder::ReadStyle(const SxfRecord& record, bool withLineType, Style& style) const {
    const auto& args = record.arguments;
    const std::size_t needed = withLineType ? 4 : 2;
    if (args.size() < needed) {
        return false;
    }
    int layer = 0;
    int color = 0;
    // Code 0 and codes past the tables fall back to the first entry, as a
    // drafter would rather see the feature than lose it.
    if (!SxfInteger(args[0], 0, sxftables::kMaxLayers, layer) ||
        !SxfInteger(args[1], 0, 256, color)) {
        return false;
    }
    style.layerId = layer >= 1 && layer <= static_cast<int>(m_layers.size())
                        ? m_layers[static_cast<std::size_t>(layer - 1)]
                        : kNoRecord;
    style.colorNo = ColorNoOfCode(color);
    if (withLineType) {
        int type = 0;
        int width = 0;
        if (!SxfInteger(args[2], 0, 32, type) || !SxfInteger(args[3], 0, 16, width)) {
            return false;
        }
        style.lineTypeNo = LineTypeNoOfCode(type);
        style.lineWidthNo = WidthNoOfCode(width);
    }
    return true;
}

std::int16_t SxfDocumentBuilder::ColorNoOfCode(int code) const {
    return code >= 1 && code <= static_cast<int>(m_colors.size())
               ? m_colors[static_cast<std::size_t>(code - 1)]
               : m_colors.front();
}

std::int16_t SxfDocumentBuilder::LineTypeNoOfCode(int code) const {
    return code >= 1 && code <= static_cast<int>(m_lineTypes.size())
               ? m_lineTypes[static_cast<std::size_t>(code - 1)]
               : std::int16_t{1};
}

std::int16_t SxfDocumentBuilder::WidthNoOfCode(int code) const {
    return code >= 1 && code <= static_cast<int>(m_widths.size())
               ? m_widths[static_cast<std::size_t>(code - 1)]
               : std::int16_t{1};
}

bool SxfDocumentBuilder::AddStyled(Feature2dBase& feature, const Style& style) {
    // A feature of no layer the file names goes on the current one, where
    // it shows, rather than on none.
    feature.SetLayerID(style.layerId != kNoRecord ? style.layerId : m_document.GetCurrentLayerID());
    feature.SetColorNo(style.colorNo);
    feature.SetLineTypeNo(style.lineTypeNo);
    feature.SetLineWidthNo(style.lineWidthNo);
    const RecordId id = m_document.AddFeature(&feature, m_paperId, 0);
    if (id < 0) {
        return false;
    }
    // The next part drawing takes what was read since the last one.
    m_sinceAssembly.push_back(id);
    return true;
}

bool SxfDocumentBuilder::ReadFeatureRecord(const SxfRecord& record) {
    bool added = false;
    const QByteArray& name = record.name;
    static constexpr std::array<const char*, 8> kSxfCurveRecordNames = {
        "line_feature",    "polyline_feature",    "circle_feature", "arc_feature",
        "ellipse_feature", "ellipse_arc_feature", "spline_feature", "b_spline_curve_feature",
    };
    if (std::none_of(kSxfCurveRecordNames.begin(), kSxfCurveRecordNames.end(),
                     [&](const char* curve) { return name == curve; })) {
        if (name == "composite_curve_org_feature") {
            return ReadCompositeCurve(record);
        }
        FlushCurveRun();
        if (name == "sfig_org_feature") {
            return ReadPartDefinition(record);
        }
        if (name == "sfig_locate_feature") {
            return ReadPartPlacement(record);
        }
        if (name == "drawing_sheet_feature") {
            // What the sheet holds stays on the paper.
            m_sinceAssembly.clear();
            m_compositesSinceAssembly = m_composites.size();
            return true;
        }
    }
    if (name == "clothoid_feature") {
        return ReadClothoid(record);
    }
    if (name == "externally_defined_symbol_feature") {
        return ReadSymbol(record);
    }
    const auto& args = record.arguments;
    Style style;
    double v[8] = {};
    const auto numbers = [&](std::size_t first, std::size_t count) {
        return SxfNumbers(args, first, count, v);
    };
    if (name == "line_feature") {
        if (args.size() != 8 || !ReadStyle(record, true, style) || !numbers(4, 4)) {
            return false;
        }
        Line2dFeature line;
        // A line of no length is the file's, but not a line: it is passed over.
        added = line.SetPoint(TqGePnt2d(v[0], v[1]), TqGePnt2d(v[2], v[3])) != 0 &&
                AddCurve(line, style);
        m_skipped += added ? 0 : 1;
        return true;
    }
    if (name == "polyline_feature") {
        TqArrayOfGePnt2d points;
        if (args.size() != 7 || !ReadStyle(record, true, style) ||
            !SxfPointLists(args, 4, points)) {
            return false;
        }
        Polyline2dFeature polyline;
        added = polyline.SetPointArray(points) != 0 && AddCurve(polyline, style);
        m_skipped += added ? 0 : 1;
        return true;
    }
    if (name == "circle_feature") {
        if (args.size() != 7 || !ReadStyle(record, true, style) || !numbers(4, 3)) {
            return false;
        }
        Circle2dFeature circle;
        added = circle.SetCenterPoint(TqGePnt2d(v[0], v[1])) != 0 && circle.SetRadius(v[2]) != 0 &&
                AddCurve(circle, style);
        m_skipped += added ? 0 : 1;
        return true;
    }
    if (name == "arc_feature") {
        int direction = 0;
        if (args.size() != 10 || !ReadStyle(record, true, style) || !numbers(4, 3) ||
            !SxfInteger(args[7], 0, 1, direction)) {
            return false;
        }
        double start = 0.0;
        double end = 0.0;
        if (!SxfNumber(args[8], start) || !SxfNumber(args[9], end)) {
            return false;
        }
        Arc2dFeature arc;
        added = arc.SetCenterPoint(TqGePnt2d(v[0], v[1])) != 0 && arc.SetRadius(v[2]) != 0 &&
                arc.SetAngle(start, end) != 0 && arc.SetDirection(direction) != 0 &&
                AddCurve(arc, style);
        m_skipped += added ? 0 : 1;
        return true;
    }
    if (name == "ellipse_feature") {
        if (args.size() != 9 || !ReadStyle(record, true, style) || !numbers(4, 5)) {
            return false;
        }
        Ellipse2dFeature ellipse;
        added = ellipse.SetCenterPoint(TqGePnt2d(v[0], v[1])) != 0 &&
                SetSxfEllipseAxes(ellipse, v[2], v[3], v[4]) && AddCurve(ellipse, style);
        m_skipped += added ? 0 : 1;
        return true;
    }
    if (name == "ellipse_arc_feature") {
        int direction = 0;
        if (args.size() != 12 || !ReadStyle(record, true, style) || !numbers(4, 4) ||
            !SxfInteger(args[8], 0, 1, direction)) {
            return false;
        }
        double rotation = 0.0;
        double start = 0.0;
        double end = 0.0;
        if (!SxfNumber(args[9], rotation) || !SxfNumber(args[10], start) ||
            !SxfNumber(args[11], end)) {
            return false;
        }
        EllipseArc2dFeature arc;
        // The file's angles run from its x radius; a taller ellipse turns its
        // major axis by 90 degrees, so its angles shift back by as much.
        const double shift = v[3] > v[2] ? 90.0 : 0.0;
        added = arc.SetCenterPoint(TqGePnt2d(v[0], v[1])) != 0 &&
                SetSxfEllipseAxes(arc, v[2], v[3], rotation) &&
                arc.SetStartEndAngle(start - shift, end - shift) != 0 &&
                arc.SetDirection(direction) != 0 && AddCurve(arc, style);
        m_skipped += added ? 0 : 1;
        return true;
    }
    if (name == "spline_feature") {
        int closed = 0;
        TqArrayOfGePnt2d points;
        if (args.size() != 8 || !ReadStyle(record, true, style) ||
            !SxfInteger(args[4], 0, 1, closed) || !SxfPointLists(args, 5, points)) {
            return false;
        }
        BSplineCurve2dFeature spline;
        // Its open/closed code is 0 for a closed spline, 1 for an open one.
        spline.SetClosed(closed == 0);
        added = spline.SetPointArray(points) != 0 && AddCurve(spline, style);
        m_skipped += added ? 0 : 1;
        return true;
    }
    if (name == "b_spline_curve_feature") {
        return ReadKnottedSpline(record);
    }
    if (name == "linear_dim_feature") {
        return ReadLinearDimension(record);
    }
    if (name == "angular_dim_feature" || name == "curve_dim_feature") {
        return ReadAngularDimension(record, name == "curve_dim_feature");
    }
    if (name == "label_feature" || name == "balloon_feature") {
        return ReadLabel(record, name == "balloon_feature");
    }
    if (name == "radius_dim_feature" || name == "diameter_dim_feature") {
        return ReadRadialDimension(record, name == "diameter_dim_feature");
    }
    if (name == "point_marker_feature") {
        int marker = 0;
        if (args.size() != 7 || !ReadStyle(record, false, style) || !numbers(2, 2) ||
            !SxfInteger(args[4], 0, 255, marker)) {
            return false;
        }
        double angle = 0.0;
        double scale = 0.0;
        if (!SxfNumber(args[5], angle) || !SxfNumber(args[6], scale)) {
            return false;
        }
        PointMarker2dFeature point;
        point.SetMarkerType(sxftables::MarkerTypeOfCode(marker));
        point.SetAngle(std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0));
        added = point.SetPoint(TqGePnt2d(v[0], v[1])) != 0 && AddStyled(point, style);
        m_skipped += added ? 0 : 1;
        return true;
    }
    if (name == "text_string_feature") {
        int font = 0;
        int basePoint = 0;
        int direction = 0;
        if (args.size() != 13 || !ReadStyle(record, false, style) ||
            !SxfInteger(args[2], 0, sxftables::kMaxTextFonts, font) || !numbers(4, 7) ||
            !SxfInteger(args[11], 1, 9, basePoint) || !SxfInteger(args[12], 1, 2, direction)) {
            return false;
        }
        const double height = v[2];
        const double width = v[3];
        const double spacing = v[4];
        const double angle = v[5];
        const double slant = v[6];
        TextSetting setting = *m_document.GetTextSetting();
        if (height <= 0.0 || setting.SetTextHeight(height) == 0) {
            m_skipped += 1;
            return true;
        }
        // The file gives the width of the whole string; the document keeps
        // the width of one letter to its height.
        const QString typed = m_codec.Decode(args[3]);
        const double letters = static_cast<double>(std::max<qsizetype>(typed.toUcs4().size(), 1));
        const double letterWidth = (width - std::max(0.0, spacing) * (letters - 1.0)) / letters;
        if (letterWidth > 0.0) {
            setting.SetWidthFactor(letterWidth / height);
        }
        setting.SetCharSpacing(std::max(0.0, spacing));
        setting.SetSlantAngle(std::clamp(slant, -85.0, 85.0));
        setting.SetAlignment(sxftables::AlignmentOfBasePoint(basePoint));
        setting.SetColorNo(style.colorNo);
        Text2dFeature text;
        text.SetAutoLayout(1);
        added = text.SetText(typed) != 0 && text.SetTextSetting(setting) != 0 &&
                text.SetPoint(TqGePnt2d(v[0], v[1])) != 0 &&
                text.SetAngle(std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0)) != 0;
        if (added) {
            // The block the text takes, measured as the program lays out a typed text.
            text.SetAutoLayoutRect();
            added = AddStyled(text, style);
        }
        m_skipped += added ? 0 : 1;
        return true;
    }
    if (name == "fill_area_style_colour_feature" || name == "fill_area_style_hatching_feature" ||
        name == "fill_area_style_tiles_feature" || name == "externally_defined_hatch_feature") {
        return ReadHatch(record);
    }
    NoteSkippedKind(name);
    return true;
}

bool SxfDocumentBuilder::ReadLinearDimension(const SxfRecord& record) {
    // Style, the dimension line, two projection lines (a flag and three
    // points each), two arrows (two codes, a point and a scale each), then
    // the value: a flag, the font, the text and its placement.
    constexpr std::size_t kLinearDimArguments = 44;
    const auto& args = record.arguments;
    Style style;
    if (args.size() != kLinearDimArguments || !ReadStyle(record, true, style)) {
        return false;
    }
    const auto point = [&](std::size_t first, TqGePnt2d& p) {
        double x = 0.0;
        double y = 0.0;
        if (!SxfNumber(args[first], x) || !SxfNumber(args[first + 1], y)) {
            return false;
        }
        p = TqGePnt2d(x, y);
        return true;
    };
    TqGePnt2d lineStart;
    TqGePnt2d lineEnd;
    TqGePnt2d base1;
    TqGePnt2d base2;
    int projection1 = 0;
    int projection2 = 0;
    if (!point(4, lineStart) || !point(6, lineEnd) || !SxfInteger(args[8], 0, 1, projection1) ||
        !point(9, base1) || !SxfInteger(args[15], 0, 1, projection2) || !point(16, base2)) {
        return false;
    }
    // Without its projection lines a dimension measures its own line.
    const TqGePnt2d start = projection1 == 1 ? base1 : lineStart;
    const TqGePnt2d end = projection2 == 1 ? base2 : lineEnd;
    const TqGeVec2d along = lineEnd - lineStart;
    if (along.Magnitude() < 1e-9) {
        m_skipped += 1;
        return true;
    }
    const double dimensionAngle = std::atan2(along.Y(), along.X()) * 180.0 / std::numbers::pi;
    // The projection runs at right angles to the line, towards it.
    const TqGeVec2d unit = along.Normalized();
    double offset = (lineStart - start).Crossed(unit);
    double projectionAngle = dimensionAngle - 90.0;
    if (offset < 0.0) {
        projectionAngle += 180.0;
        offset = -offset;
    }
    DimensionSetting setting = *m_document.GetDimensionSetting();
    QString text;
    if (!ReadDimensionArrows(args, 22, 27, setting) ||
        !ReadDimensionValue(args, 32, setting, text)) {
        return false;
    }
    return AddDimension(FeatureCreator::CreateLinearDimensionFeature(
                            start, end, offset, std::fmod(projectionAngle + 720.0, 360.0),
                            std::fmod(dimensionAngle + 360.0, 360.0), 0, QString(), 0, TqGePnt2d(),
                            0, &setting, 1, 0),
                        text, style);
}

bool SxfDocumentBuilder::ReadRadialDimension(const SxfRecord& record, bool diameter) {
    // Style, the dimension line, one arrow (a radius) or two (a diameter),
    // each two codes, a point and a scale, then the value as a linear
    // dimension gives it.
    const std::size_t arguments = diameter ? 30 : 25;
    const auto& args = record.arguments;
    Style style;
    double v[6] = {};
    if (args.size() != arguments || !ReadStyle(record, true, style)) {
        return false;
    }
    if (!SxfNumbers(args, 4, 4, v) || !SxfNumbers(args, 10, 2, v + 4)) {
        return false;
    }
    DimensionSetting setting = *m_document.GetDimensionSetting();
    QString text;
    if (!ReadDimensionArrows(args, 8, diameter ? 13 : 8, setting) ||
        !ReadDimensionValue(args, diameter ? 18 : 13, setting, text)) {
        return false;
    }
    // The file's value is the whole text shown; the mark before it is the
    // one the dimension draws itself when its setting adds one.
    if (setting.GetAddRPhi() == 1 && !text.isEmpty()) {
        static constexpr std::array<char16_t, 5> kSxfDiameterMarks = {
            u'\u03C6', u'\u03A6', u'\u00F8', u'\u00D8', u'\u2205'};
        const char16_t first = text.front().unicode();
        if (diameter ? std::find(kSxfDiameterMarks.begin(), kSxfDiameterMarks.end(), first) !=
                           kSxfDiameterMarks.end()
                     : first == u'R') {
            text = text.mid(1).trimmed();
        }
    }
    const TqGePnt2d lineStart(v[0], v[1]);
    const TqGePnt2d lineEnd(v[2], v[3]);
    if (diameter) {
        return AddDimension(FeatureCreator::CreateDiameterDimensionFeature(
                                lineStart, lineEnd, 0, QString(), 0, TqGePnt2d(), &setting, 0),
                            text, style);
    }
    // The arrow marks the end on the curve; the other end is the centre.
    const TqGePnt2d arrow(v[4], v[5]);
    const bool arrowAtStart = arrow.Distance(lineStart) < arrow.Distance(lineEnd);
    return AddDimension(FeatureCreator::CreateRadiusDimensionFeature(
                            arrowAtStart ? lineStart : lineEnd, arrowAtStart ? lineEnd : lineStart,
                            0, QString(), 0, TqGePnt2d(), &setting, 0),
                        text, style);
}

bool SxfDocumentBuilder::ReadAngularDimension(const SxfRecord& record, bool arcLength) {
    // Style, the dimension arc (centre, radius, start and end angle), two
    // projection lines and two arrows as a linear dimension has them, then
    // the value.
    constexpr std::size_t kAngularDimArguments = 45;
    const auto& args = record.arguments;
    Style style;
    double v[5] = {};
    if (args.size() != kAngularDimArguments || !ReadStyle(record, true, style)) {
        return false;
    }
    if (!SxfNumbers(args, 4, 5, v)) {
        return false;
    }
    const TqGePnt2d centre(v[0], v[1]);
    // Each measured point lies on its ray: at the base of its projection
    // line, or on the arc without one.
    const auto rayPoint = [&](std::size_t flag, double angle, TqGePnt2d& p) {
        int shown = 0;
        double x = 0.0;
        double y = 0.0;
        if (!SxfInteger(args[flag], 0, 1, shown) || !SxfNumber(args[flag + 1], x) ||
            !SxfNumber(args[flag + 2], y)) {
            return false;
        }
        const double distance = shown == 1 ? centre.Distance(TqGePnt2d(x, y)) : v[2];
        const double radians = angle * std::numbers::pi / 180.0;
        p = TqGePnt2d(v[0] + distance * std::cos(radians), v[1] + distance * std::sin(radians));
        return true;
    };
    TqGePnt2d start;
    TqGePnt2d end;
    DimensionSetting setting = *m_document.GetDimensionSetting();
    QString text;
    if (!rayPoint(9, v[3], start) || !rayPoint(16, v[4], end) ||
        !ReadDimensionArrows(args, 23, 28, setting) ||
        !ReadDimensionValue(args, 33, setting, text)) {
        return false;
    }
    if (arcLength) {
        // The file's arc is the dimension arc; the measured arc passes the
        // bases of the projection lines, which run out to it radially or
        // parallel to the arc's bisector.
        const auto base = [&](std::size_t flag, TqGePnt2d& p) {
            int shown = 0;
            double x = 0.0;
            double y = 0.0;
            SxfInteger(args[flag], 0, 1, shown);
            if (shown == 1 && SxfNumber(args[flag + 1], x) && SxfNumber(args[flag + 2], y)) {
                p = TqGePnt2d(x, y);
            }
        };
        base(9, start);
        base(16, end);
        const double measured = centre.Distance(start);
        const double from =
            std::atan2(start.Y() - v[1], start.X() - v[0]) * 180.0 / std::numbers::pi;
        const double to = std::atan2(end.Y() - v[1], end.X() - v[0]) * 180.0 / std::numbers::pi;
        double endX = 0.0;
        double endY = 0.0;
        if (!SxfNumber(args[14], endX) || !SxfNumber(args[15], endY)) {
            return false;
        }
        const TqGeVec2d out(endX - start.X(), endY - start.Y());
        const TqGeVec2d ray = start - centre;
        const bool radial = std::fabs(out.Crossed(ray)) <= 1e-9 * out.Magnitude() * ray.Magnitude();
        double offset = v[2] - measured;
        if (!radial) {
            const double sweep = std::fmod(std::fmod(to - from, 360.0) + 360.0, 360.0);
            const double bisector = (from + 0.5 * sweep) * std::numbers::pi / 180.0;
            offset = out.Dot(TqGeVec2d(std::cos(bisector), std::sin(bisector)));
        }
        setting.SetArcProjectionLineMode(radial ? 1 : 0);
        return AddDimension(
            FeatureCreator::CreateArcDimensionFeature(
                centre, measured, std::fmod(from + 360.0, 360.0), std::fmod(to + 360.0, 360.0),
                offset, 0, QString(), 0, TqGePnt2d(), &setting, 0),
            text, style);
    }
    return AddDimension(FeatureCreator::CreateAngularDimensionFeature(
                            centre, start, end, v[2], 0, QString(), 0, TqGePnt2d(), &setting, 0),
                        text, style);
}

bool SxfDocumentBuilder::ReadArrow(const std::vector<QByteArray>& args, std::size_t first,
                                   int& type, double& size, int& inward) const {
    // Its code, whether it points out or in, its point and its scale.
    int code = 0;
    int direction = 0;
    double scale = 0.0;
    if (args.size() < first + 5 || !SxfInteger(args[first], -1'000'000, 1'000'000, code) ||
        !SxfInteger(args[first + 1], -1'000'000, 1'000'000, direction) ||
        !SxfNumber(args[first + 4], scale)) {
        return false;
    }
    // A code the exchange rules do not have is drawn as a filled arrow.
    type = code >= 0 && code <= sxftables::kMaxArrowCode ? code : 6;
    if (scale > 0.0) {
        size = scale * sxftables::kStandardArrowSize;
    }
    inward = direction == 2 ? 1 : 0;
    return true;
}

bool SxfDocumentBuilder::ReadDimensionArrows(const std::vector<QByteArray>& args, std::size_t first,
                                             std::size_t second, DimensionSetting& setting) const {
    int type1 = setting.GetArrowType1();
    int type2 = setting.GetArrowType2();
    double size1 = setting.GetArrowSize1();
    double size2 = setting.GetArrowSize2();
    int inward = 0;
    int inward2 = 0;
    if (!ReadArrow(args, first, type1, size1, inward) ||
        !ReadArrow(args, second, type2, size2, inward2)) {
        return false;
    }
    // The file says where its arrows are: the dimension does not move them.
    setting.SetArrowType1(type1);
    setting.SetArrowType2(type2);
    setting.SetArrowSize1(size1);
    setting.SetArrowSize2(size2);
    setting.SetAutoArrowPosition(0);
    setting.SetArrowPosition(inward);
    return true;
}

bool SxfDocumentBuilder::ReadLabel(const SxfRecord& record, bool balloon) {
    // Style, the points, a balloon's circle (centre, radius), the arrow at
    // the first point (code and scale), then the text fields.
    const auto& args = record.arguments;
    Style style;
    TqArrayOfGePnt2d points;
    double circle[3] = {};
    const std::size_t arrow = balloon ? 10 : 7;
    int code = 0;
    double scale = 0.0;
    int shown = 0;
    if (args.size() != (balloon ? 24u : 21u) || !ReadStyle(record, true, style) ||
        !SxfPointLists(args, 4, points) || (balloon && !SxfNumbers(args, 7, 3, circle)) ||
        !SxfInteger(args[arrow], -1'000'000, 1'000'000, code) ||
        !SxfNumber(args[arrow + 1], scale) || !SxfInteger(args[arrow + 2], 0, 1, shown)) {
        return false;
    }
    const int type = code >= 0 && code <= sxftables::kMaxArrowCode ? code : 6;
    double height = 0.0;
    QString text;
    if (shown == 1) {
        text = m_codec.Decode(args[arrow + 4]).trimmed();
        if (!SxfNumber(args[arrow + 7], height)) {
            return false;
        }
    }
    // Both settings take the file's text height and the record's style.
    const auto dress = [&](auto& setting) {
        TextSetting font = setting.GetTextFont();
        if (height > 0.0 && font.SetTextHeight(height) != 0) {
            setting.SetTextFont(font);
        }
        setting.SetColorNo(style.colorNo);
        setting.SetLineTypeNo(style.lineTypeNo);
        setting.SetLineWidthNo(style.lineWidthNo);
    };
    std::unique_ptr<Feature2dBase> feature;
    if (balloon) {
        BalloonSetting setting = *m_document.GetBalloonSetting();
        setting.SetLeadArrowType(type);
        if (scale > 0.0) {
            setting.SetLeadArrowSize(scale * sxftables::kStandardArrowSize);
        }
        if (circle[2] > 0.0) {
            setting.SetSize(2.0 * circle[2]);
        }
        dress(setting);
        // A leader of one place is no leader: the balloon stands at its centre.
        bool leader = false;
        for (int i = 1; i < points.Length(); ++i) {
            leader = leader || points.GetAt(i).Distance(points.GetAt(0)) > 1e-9;
        }
        feature = FeatureCreator::CreateBalloonFeature(
            nullptr, text, leader ? points : TqArrayOfGePnt2d{TqGePnt2d(circle[0], circle[1])},
            &setting);
    } else {
        LeadSetting setting = *m_document.GetLeadSetting();
        setting.SetType(type);
        if (scale > 0.0) {
            setting.SetSize(scale * sxftables::kStandardArrowSize);
        }
        dress(setting);
        feature =
            FeatureCreator::CreateLeadFeature(nullptr, text, points, 0, TqGePnt2d(), &setting);
    }
    m_skipped += feature && AddStyled(*feature, style) ? 0 : 1;
    return true;
}

bool SxfDocumentBuilder::ReadDimensionValue(const std::vector<QByteArray>& args, std::size_t flag,
                                            DimensionSetting& setting, QString& text) const {
    // The flag, the font, the text, its point, then its height.
    int valueShown = 0;
    if (args.size() < flag + 6 || !SxfInteger(args[flag], 0, 1, valueShown)) {
        return false;
    }
    if (valueShown == 1) {
        double height = 0.0;
        if (SxfNumber(args[flag + 5], height) && height > 0.0) {
            TextSetting font = setting.GetDimTextFont();
            if (font.SetTextHeight(height) != 0) {
                setting.SetDimTextFont(font);
            }
        }
        text = m_codec.Decode(args[flag + 2]).trimmed();
    }
    return true;
}

bool SxfDocumentBuilder::AddDimension(std::unique_ptr<Dimension2dFeatureBase> dimension,
                                      const QString& text, const Style& style) {
    // Geometry the document refuses (coincident points) is passed over.
    if (!dimension) {
        m_skipped += 1;
        return true;
    }
    // A value the file states that is not the measure is the drafter's own text.
    if (!text.isEmpty() && text != dimension->GetValueText()) {
        dimension->SetValueText(text);
        dimension->SetValueTextManualMode(1);
    }
    m_skipped += AddStyled(*dimension, style) ? 0 : 1;
    return true;
}

void SxfDocumentBuilder::NoteSkippedKind(const QByteArray& name) {
    // The tables were read in the first pass; they are no features.
    static constexpr std::array<const char*, 8> kSxfTableRecordNames = {
        "drawing_sheet_feature",
        "layer_feature",
        "pre_defined_colour_feature",
        "user_defined_colour_feature",
        "pre_defined_font_feature",
        "user_defined_font_feature",
        "width_feature",
        "text_font_feature",
    };
    if (std::any_of(kSxfTableRecordNames.begin(), kSxfTableRecordNames.end(),
                    [&](const char* table) { return name == table; })) {
        return;
    }
    // Names are the parser's bounded identifiers, so they show as they stand.
    const QString kind = QString::fromLatin1(name);
    for (SXFSetting::SkippedKind& skipped : m_skippedKinds) {
        if (skipped.name == kind) {
            ++skipped.count;
            return;
        }
    }
    if (static_cast<int>(m_skippedKinds.size()) < kMaxSkippedKinds) {
        m_skippedKinds.push_back({kind, 1});
        return;
    }
    if (!m_skippedKinds.back().name.isEmpty()) {
        m_skippedKinds.push_back({QString(), 0});
    }
    ++m_skippedKinds.back().count;
}

bool SxfDocumentBuilder::AddCurve(const Feature2dBase& feature, const Style& style) {
    // Curves wait in a run: a composite curve record after them takes them
    // as its members, any other record puts them on the paper.
    if (static_cast<int>(m_curveRun.size()) >= kMaxCompositeMembers) {
        FlushCurveRun();
    }
    m_curveRun.push_back({feature.Clone(), style});
    return true;
}

void SxfDocumentBuilder::FlushCurveRun() {
    for (RunCurve& curve : m_curveRun) {
        m_skipped += AddStyled(*curve.feature, curve.style) ? 0 : 1;
    }
    m_curveRun.clear();
}

bool SxfDocumentBuilder::ReadCompositeCurve(const SxfRecord& record) {
    // The colour, line type and width of its boundary, and whether it shows;
    // its members are the curves just before it.
    const auto& args = record.arguments;
    int color = 0;
    int type = 0;
    int width = 0;
    int shown = 0;
    if (args.size() != 4 || !SxfInteger(args[0], 0, 256, color) ||
        !SxfInteger(args[1], 0, 32, type) || !SxfInteger(args[2], 0, 16, width) ||
        !SxfInteger(args[3], 0, 1, shown) ||
        static_cast<int>(m_composites.size()) >= kMaxCompositeCurves) {
        return false;
    }
    CompositeCurve composite;
    composite.style.colorNo = ColorNoOfCode(color);
    composite.style.lineTypeNo = LineTypeNoOfCode(type);
    composite.style.lineWidthNo = WidthNoOfCode(width);
    composite.visible = shown == 1;
    // Its members are the curves since the last record of another kind.
    // Files that put other curves before them without a record between get
    // the shortest closed chain at the end of the run.
    const auto chainOf = [&](std::size_t count) {
        composite.region.RemoveAllFeatures();
        for (std::size_t i = m_curveRun.size() - count; i < m_curveRun.size(); ++i) {
            composite.region.AddFeature(m_curveRun[i].feature.get(), 1);
        }
        return composite.region.IsValidConnection() != 0;
    };
    constexpr std::size_t kSxfShortestChainTries = 64;
    std::size_t members = m_curveRun.size();
    if (members > 0 && !chainOf(members)) {
        members = 0;
        for (std::size_t count = 1; count < std::min(m_curveRun.size(), kSxfShortestChainTries);
             ++count) {
            if (chainOf(count)) {
                members = count;
                break;
            }
        }
    }
    if (members == 0) {
        // Curves that close no area stay the curves they are.
        composite.region.RemoveAllFeatures();
    } else {
        for (std::size_t i = m_curveRun.size() - members; i < m_curveRun.size(); ++i) {
            composite.layers.push_back(m_curveRun[i].style.layerId);
        }
        m_curveRun.resize(m_curveRun.size() - members);
    }
    FlushCurveRun();
    m_compositeByInstance.emplace(record.instanceId, m_composites.size());
    m_composites.push_back(std::move(composite));
    return true;
}

void SxfDocumentBuilder::DrawUnusedComposites(std::size_t first) {
    // A shown composite curve that bounds no hatch is drawn as its members.
    for (std::size_t c = first; c < m_composites.size(); ++c) {
        CompositeCurve& composite = m_composites[c];
        if (composite.used || composite.drawn || !composite.visible) {
            continue;
        }
        composite.drawn = true;
        for (int i = 0; i < composite.region.GetFeatureCount(); ++i) {
            std::unique_ptr<Feature2dBase> member = composite.region.GetFeature(i)->Clone();
            Style style = composite.style;
            style.layerId = composite.layers[static_cast<std::size_t>(i)];
            m_skipped += AddStyled(*member, style) ? 0 : 1;
        }
    }
}

void SxfDocumentBuilder::EndCompositeCurves() {
    FlushCurveRun();
    DrawUnusedComposites(0);
    m_composites.clear();
    m_compositeByInstance.clear();
    m_compositesSinceAssembly = 0;
}

SxfDocumentBuilder::CompositeCurve* SxfDocumentBuilder::CompositeOf(double reference) {
    // Writers number composite curves 1.. in the order of the file; some
    // give the instance number instead.
    const auto number = static_cast<long long>(reference);
    if (static_cast<double>(number) != reference) {
        return nullptr;
    }
    if (number >= 1 && number <= static_cast<long long>(m_composites.size())) {
        return &m_composites[static_cast<std::size_t>(number - 1)];
    }
    const auto found = m_compositeByInstance.find(number);
    return found != m_compositeByInstance.end() ? &m_composites[found->second] : nullptr;
}

bool SxfDocumentBuilder::ReadHatchBoundary(const std::vector<QByteArray>& args, std::size_t first,
                                           Hatch2dFeature& hatch, Style& style, bool& shapeless) {
    // The outer composite curve, the island count and the islands' list.
    double outer = 0.0;
    int islands = 0;
    std::vector<double> inner;
    if (args.size() != first + 3 || !SxfNumber(args[first], outer) ||
        !SxfInteger(args[first + 1], 0, kMaxHatchIslands, islands) ||
        (islands > 0 && !SxfNumberList(args[first + 2], islands, inner))) {
        return false;
    }
    std::vector<CompositeCurve*> curves;
    for (std::size_t i = 0; i <= inner.size(); ++i) {
        CompositeCurve* curve = CompositeOf(i == 0 ? outer : inner[i - 1]);
        if (curve == nullptr) {
            return false;
        }
        curves.push_back(curve);
    }
    CompositeCurve& boundary = *curves.front();
    Region2dFeature region = boundary.region;
    region.SetDisplay(boundary.visible ? 1 : 0);
    if (region.GetFeatureCount() == 0 || hatch.SetOuterRegion(region) == 0) {
        shapeless = true;
        return true;
    }
    for (std::size_t i = 1; i < curves.size(); ++i) {
        if (curves[i]->region.GetFeatureCount() == 0) {
            continue;
        }
        Region2dFeature island = curves[i]->region;
        island.SetDisplay(curves[i]->visible ? 1 : 0);
        // An island outside the area or given twice is left out.
        hatch.AddInnerRegions(island);
    }
    for (CompositeCurve* curve : curves) {
        curve->used = true;
    }
    // The hatch's own line type and width are its boundary's.
    style.lineTypeNo = boundary.style.lineTypeNo;
    style.lineWidthNo = boundary.style.lineWidthNo;
    hatch.SetRegionDisplayMode(boundary.visible ? 1 : 0);
    if (Hatch2dFeature::IsHatchColorNo(boundary.style.colorNo)) {
        hatch.SetRegionColorNo(boundary.style.colorNo);
    }
    hatch.SetRegionLineTypeNo(boundary.style.lineTypeNo);
    if (Hatch2dFeature::IsHatchLineWidthNo(boundary.style.lineWidthNo)) {
        hatch.SetRegionLineWidthNo(boundary.style.lineWidthNo);
    }
    return true;
}

bool SxfDocumentBuilder::ReadHatch(const SxfRecord& record) {
    const QByteArray& name = record.name;
    const auto& args = record.arguments;
    Style style;
    int layer = 0;
    if (args.size() < 2 || !SxfInteger(args[0], 0, sxftables::kMaxLayers, layer)) {
        return false;
    }
    style.layerId = layer >= 1 && layer <= static_cast<int>(m_layers.size())
                        ? m_layers[static_cast<std::size_t>(layer - 1)]
                        : kNoRecord;
    Hatch2dFeature hatch;
    bool shapeless = false;
    const auto setColor = [&](std::int16_t colorNo) {
        style.colorNo = colorNo;
        if (Hatch2dFeature::IsHatchColorNo(colorNo)) {
            hatch.SetSolidColorNo(colorNo);
            hatch.SetPatternColorNo(colorNo);
        }
    };
    if (name == "fill_area_style_colour_feature") {
        int color = 0;
        if (!SxfInteger(args[1], 0, 256, color) ||
            !ReadHatchBoundary(args, 2, hatch, style, shapeless)) {
            return false;
        }
        hatch.SetHatchType(Hatch2dFeature::kHatchTypeSolid);
        setColor(ColorNoOfCode(color));
    } else if (name == "fill_area_style_hatching_feature") {
        // One to four line families, each its colour, line type and width
        // codes, a point the lines pass, their spacing and angle.
        int families = 0;
        if (!SxfInteger(args[1], 1, sxftables::kMaxHatchFamilies, families) ||
            args.size() != 2 + static_cast<std::size_t>(families) + 3) {
            return false;
        }
        std::vector<LineHatchPatternLineItem> items;
        for (int i = 0; i < families; ++i) {
            std::vector<double> values;
            if (!SxfNumberList(args[2 + static_cast<std::size_t>(i)], 7, values)) {
                return false;
            }
            LineHatchPatternLineItem item;
            const std::int16_t widthNo = WidthNoOfCode(static_cast<int>(values[2]));
            item.SetColorNo(ColorNoOfCode(static_cast<int>(values[0])));
            item.SetLineTypeNo(LineTypeNoOfCode(static_cast<int>(values[1])));
            item.SetLineWidthNo(Hatch2dFeature::IsHatchLineWidthNo(widthNo) ? widthNo : 1);
            item.SetPoint(TqGePnt2d(values[3], values[4]));
            item.SetSpace(std::fabs(values[5]));
            item.SetAngle(std::fmod(std::fmod(values[6], 360.0) + 360.0, 360.0));
            items.push_back(item);
        }
        if (!ReadHatchBoundary(args, 2 + static_cast<std::size_t>(families), hatch, style,
                               shapeless)) {
            return false;
        }
        setColor(items.front().GetColorNo());
        const RecordId pattern = LinePatternOf(items);
        if (pattern > 0) {
            hatch.SetHatchType(Hatch2dFeature::kHatchTypeUser);
            hatch.SetPatternID(static_cast<int>(pattern));
        } else {
            hatch.SetHatchType(Hatch2dFeature::kHatchTypeStandard);
            hatch.SetPatternType(StandardPatternOfAngle(items.front().GetAngle()));
        }
    } else if (name == "externally_defined_hatch_feature" ||
               name == "fill_area_style_tiles_feature") {
        // A pattern known by its name: the document's pattern of that name,
        // else the nearest standard pattern. Tiles give their colour, the
        // pattern's anchor, two repeat vectors, scales and an angle.
        const bool tiles = name == "fill_area_style_tiles_feature";
        int color = 0;
        double v[9] = {};
        if (tiles && (args.size() != 15 || !SxfInteger(args[2], 0, 256, color) ||
                      !SxfNumbers(args, 3, 9, v))) {
            return false;
        }
        if (!ReadHatchBoundary(args, tiles ? 12 : 2, hatch, style, shapeless)) {
            return false;
        }
        if (tiles) {
            setColor(ColorNoOfCode(color));
            hatch.SetPoint(TqGePnt2d(v[0], v[1]));
        }
        const QString patternName = m_codec.Decode(args[1]).trimmed();
        const HatchPatternTable* patterns = m_document.GetHatchPatternTable();
        RecordId pattern = patterns != nullptr && !patternName.isEmpty()
                               ? patterns->GetHatchPatternID(patternName)
                               : kNoRecord;
        if (pattern <= 0) {
            // Tiles keep their lattice, taken back to the pattern's own
            // scale and turn.
            const double scale = tiles && v[6] > 0.0 ? v[6] : 1.0;
            const double turn = tiles ? v[8] : 0.0;
            pattern = NamedPatternStandIn(
                patternName, tiles
                                 ? TileLattice{v[2] / scale, v[3] - turn, v[4] / scale, v[5] - turn}
                                 : TileLattice{});
        }
        if (pattern > 0) {
            hatch.SetHatchType(Hatch2dFeature::kHatchTypeUser);
            hatch.SetPatternID(static_cast<int>(pattern));
            UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
            if (tiles) {
                if (v[6] > 0.0) {
                    format->SetPatternScale(v[6]);
                }
                format->SetPatternAngle(v[8]);
            }
        } else {
            hatch.SetHatchType(Hatch2dFeature::kHatchTypeStandard);
            hatch.SetPatternType(StandardPatternOfAngle(tiles ? v[8] + 45.0 : 45.0));
        }
    } else {
        return false;
    }
    if (shapeless || hatch.IsValidRegion() == 0) {
        m_skipped += 1;
        return true;
    }
    m_skipped += AddStyled(hatch, style) ? 0 : 1;
    return true;
}

RecordId SxfDocumentBuilder::NamedPatternStandIn(const QString& name, TileLattice lattice) {
    // A pattern the document lacks keeps its name and lattice, so that it
    // goes out again as it came, on a tile of one line along the first
    // repeat: it looks like a line hatching until the user gives it its own
    // drawing. A lattice the pattern cannot hold (directions flipped into
    // its ranges first) takes 45 degree lines.
    if (!HatchPatternBase::IsValidPatternName(name) ||
        m_madeNamedPatterns >= kMaxMadeHatchPatterns) {
        return kNoRecord;
    }
    const auto within = [](double degrees, double low) {
        return low + std::fmod(std::fmod(degrees - low, 180.0) + 180.0, 180.0);
    };
    lattice.angle1 = within(lattice.angle1, -90.0);
    lattice.angle2 = within(lattice.angle2, 0.0);
    if (lattice.angle2 <= lattice.angle1) {
        std::swap(lattice.space1, lattice.space2);
        std::swap(lattice.angle1, lattice.angle2);
        lattice.angle1 = within(lattice.angle1, -90.0);
        lattice.angle2 = within(lattice.angle2, 0.0);
    }
    if (!ShapeHatchPattern::IsValidSpace(lattice.space1) ||
        !ShapeHatchPattern::IsValidSpace(lattice.space2) ||
        !ShapeHatchPattern::IsValidAngles(lattice.angle1, lattice.angle2)) {
        lattice = TileLattice{};
    }
    ShapeHatchPattern pattern;
    Line2dFeature stroke;
    const double radians = lattice.angle1 * std::numbers::pi / 180.0;
    if (pattern.SetPatternName(name) == 0 ||
        stroke.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(lattice.space1 * std::cos(radians),
                                                   lattice.space1 * std::sin(radians))) == 0 ||
        pattern.AddFeature(stroke) < 0 || pattern.SetSpace1(lattice.space1) == 0 ||
        pattern.SetSpace2(lattice.space2) == 0 ||
        pattern.SetAngle(lattice.angle1, lattice.angle2) == 0) {
        return kNoRecord;
    }
    const RecordId id = m_document.AddHatchPattern(pattern);
    m_madeNamedPatterns += id > 0 ? 1 : 0;
    return id;
}

int SxfDocumentBuilder::StandardPatternOfAngle(double degrees) {
    // The document's line patterns: horizontal, vertical, "\" and "/".
    static constexpr std::array<int, 4> kSxfPatternByDirection = {0, 3, 1, 2};
    const double within = std::fmod(std::fmod(degrees, 180.0) + 180.0, 180.0);
    return kSxfPatternByDirection[static_cast<std::size_t>(std::floor((within + 22.5) / 45.0)) % 4];
}

RecordId SxfDocumentBuilder::LinePatternOf(const std::vector<LineHatchPatternLineItem>& items) {
    // Hatches of the same lines share one pattern of the document's table.
    for (const MadePattern& made : m_madePatterns) {
        if (made.items.size() == items.size() &&
            std::equal(items.begin(), items.end(), made.items.begin(),
                       [](const LineHatchPatternLineItem& a, const LineHatchPatternLineItem& b) {
                           return a.IsEqual(b);
                       })) {
            return made.id;
        }
    }
    if (static_cast<int>(m_madePatterns.size()) >= kMaxMadeHatchPatterns) {
        return kNoRecord;
    }
    const HatchPatternTable& table = *m_document.GetHatchPatternTable();
    QString name;
    do {
        name = QStringLiteral("SXF_HATCH_%1").arg(++m_patternSerial);
    } while (table.GetHatchPatternID(name) > 0);
    LineHatchPattern pattern;
    if (pattern.SetPatternName(name) == 0) {
        return kNoRecord;
    }
    for (const LineHatchPatternLineItem& item : items) {
        pattern.AddLineItem(item);
    }
    const RecordId id = m_document.AddHatchPattern(pattern);
    if (id > 0) {
        m_madePatterns.push_back({items, id});
    }
    return id;
}

namespace {

// The clothoid of parameter a from its base, tangent along x: the point at
// arc length s. Simpson's rule over steps intervals, from `from` at p.
TqGePnt2d SxfClothoidStep(double a, double sign, double from, double to, const TqGePnt2d& p,
                          int steps) {
    const double h = (to - from) / steps;
    double x = 0.0;
    double y = 0.0;
    for (int k = 0; k <= steps; ++k) {
        const double u = from + k * h;
        const double theta = u * u / (2.0 * a * a);
        const double weight = k == 0 || k == steps ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
        x += weight * std::cos(theta);
        y += weight * std::sin(theta);
    }
    return TqGePnt2d(p.X() + x * h / 3.0, p.Y() + sign * y * h / 3.0);
}

}  // namespace

bool SxfDocumentBuilder::ReadClothoid(const SxfRecord& record) {
    // Style, the base point, the parameter A, the direction (0 turning
    // left), the angle of the tangent at the base, then the arc lengths
    // from the base where the curve starts and ends.
    const auto& args = record.arguments;
    Style style;
    double v[3] = {};
    double w[3] = {};
    int direction = 0;
    if (args.size() != 11 || !ReadStyle(record, true, style) || !SxfNumbers(args, 4, 3, v) ||
        !SxfInteger(args[7], 0, 1, direction) || !SxfNumbers(args, 8, 3, w)) {
        return false;
    }
    const double a = v[2];
    const double from = w[1];
    const double to = w[2];
    // Past 50 times its parameter a clothoid winds ever tighter: no drawing.
    constexpr double kSxfMaxClothoidTurns = 50.0;
    if (!(a > 0.0) || from == to ||
        std::max(std::fabs(from), std::fabs(to)) / a > kSxfMaxClothoidTurns) {
        m_skipped += 1;
        return true;
    }
    const double sign = direction == 1 ? -1.0 : 1.0;
    const int count =
        static_cast<int>(std::clamp(std::ceil(std::fabs(to - from) / (0.02 * a)), 16.0, 1024.0));
    const int lead = 2 * std::max(8, static_cast<int>(std::ceil(std::fabs(from) / a * 40.0)));
    TqGePnt2d local =
        from == 0.0 ? TqGePnt2d(0, 0) : SxfClothoidStep(a, sign, 0.0, from, TqGePnt2d(0, 0), lead);
    const double turn = w[0] * std::numbers::pi / 180.0;
    const auto placed = [&](const TqGePnt2d& p) {
        return TqGePnt2d(v[0] + p.X() * std::cos(turn) - p.Y() * std::sin(turn),
                         v[1] + p.X() * std::sin(turn) + p.Y() * std::cos(turn));
    };
    // The document has no clothoid: a spline through points along it.
    TqArrayOfGePnt2d points;
    points.Add(placed(local));
    for (int i = 1; i <= count; ++i) {
        const double s0 = from + (to - from) * (i - 1) / count;
        const double s1 = from + (to - from) * i / count;
        local = SxfClothoidStep(a, sign, s0, s1, local, 4);
        points.Add(placed(local));
    }
    BSplineCurve2dFeature spline;
    if (spline.SetPointArray(points) == 0) {
        m_skipped += 1;
        return true;
    }
    NoteConvertedKind(record.name);
    return AddCurve(spline, style);
}

bool SxfDocumentBuilder::ReadSymbol(const SxfRecord& record) {
    // The layer, whether it has a colour of its own and that colour, the
    // symbol's name, its point, angle and scale. The document knows no
    // symbols by name: a point marker stands where it is.
    const auto& args = record.arguments;
    int layer = 0;
    int colored = 0;
    int color = 0;
    double v[4] = {};
    if (args.size() != 8 || !SxfInteger(args[0], 0, sxftables::kMaxLayers, layer) ||
        !SxfInteger(args[1], 0, 1, colored) || !SxfInteger(args[2], 0, 256, color) ||
        !SxfNumbers(args, 4, 4, v)) {
        return false;
    }
    Style style;
    style.layerId = layer >= 1 && layer <= static_cast<int>(m_layers.size())
                        ? m_layers[static_cast<std::size_t>(layer - 1)]
                        : kNoRecord;
    style.colorNo = ColorNoOfCode(colored == 1 ? color : 0);
    PointMarker2dFeature point;
    point.SetMarkerType(1);
    point.SetAngle(std::fmod(std::fmod(v[2], 360.0) + 360.0, 360.0));
    if (point.SetPoint(TqGePnt2d(v[0], v[1])) == 0 || !AddStyled(point, style)) {
        m_skipped += 1;
        return true;
    }
    NoteConvertedKind(record.name);
    return true;
}

bool SxfDocumentBuilder::ReadPartDefinition(const SxfRecord& record) {
    // Its name and kind (1, 2 part drawings, 3 a drawing group, 4 a
    // drawing part); it holds what was read since the last part drawing.
    const auto& args = record.arguments;
    int kind = 0;
    if (args.size() != 2 || !SxfInteger(args[1], 1, 4, kind) ||
        static_cast<int>(m_parts.size()) >= kMaxPartDefinitions) {
        return false;
    }
    const QString name = m_codec.Decode(args[0]).trimmed();
    // Shown composite curves of the part that bound none of its hatches are
    // drawn in it, not on the paper.
    DrawUnusedComposites(m_compositesSinceAssembly);
    m_compositesSinceAssembly = m_composites.size();
    std::vector<RecordId> members;
    members.swap(m_sinceAssembly);
    if (name.startsWith(QLatin1String("$$ATR"))) {
        return ReadAttributeGroup(name, std::move(members));
    }
    if (name.isEmpty() || m_parts.count(name) != 0) {
        // A second definition of a name, or none, leaves its features on the paper.
        return true;
    }
    DrawComponent2dFeatureDefine define;
    for (const RecordId id : members) {
        define.AddFeatureRecordID(id);
    }
    // The document's names are unique ignoring case and bounded in length.
    const QString unique = m_document.GetComponentDefineTable()->MakeUniqueComponentName(name);
    Part part;
    part.kind = kind;
    if (!members.empty() && define.SetComponentName(unique) != 0) {
        part.defineId = m_document.AddDrawComponentDefine(define, 0);
    }
    if (part.defineId != kNoRecord) {
        // Its features now live in the definition.
        for (const RecordId id : members) {
            m_document.DeleteFeature(id, 0);
        }
    }
    m_parts.emplace(name, part);
    return true;
}

bool SxfDocumentBuilder::ReadPartPlacement(const SxfRecord& record) {
    // The layer, the part's name, its point, angle and x and y scales.
    const auto& args = record.arguments;
    int layer = 0;
    double v[5] = {};
    if (args.size() != 7 || !SxfInteger(args[0], 0, sxftables::kMaxLayers, layer) ||
        !SxfNumbers(args, 2, 5, v)) {
        return false;
    }
    const QString name = m_codec.Decode(args[1]).trimmed();
    const auto attributeGroup = m_attributeGroups.find(name);
    if (attributeGroup != m_attributeGroups.end()) {
        // Placing an attribute's group places its features as they stand,
        // for a group around it to take.
        m_sinceAssembly.insert(m_sinceAssembly.end(), attributeGroup->second.begin(),
                               attributeGroup->second.end());
        return true;
    }
    const auto found = m_parts.find(name);
    if (found == m_parts.end() || found->second.defineId == kNoRecord) {
        m_skipped += 1;
        return true;
    }
    DrawComponent2dFeature component;
    component.SetDrawComponentDefineID(found->second.defineId);
    // A drawing group is placed as it stands.
    const bool group = found->second.kind == 3;
    const bool placed =
        component.SetOrigin(TqGePnt2d(v[0], v[1])) != 0 &&
        (group || (component.SetAngle(v[2]) != 0 && component.SetScale(v[3], v[4]) != 0));
    Style style;
    style.layerId = layer >= 1 && layer <= static_cast<int>(m_layers.size())
                        ? m_layers[static_cast<std::size_t>(layer - 1)]
                        : kNoRecord;
    // A placement takes its members' own colours and lines.
    style.colorNo = 0;
    style.lineTypeNo = 0;
    style.lineWidthNo = 0;
    m_skipped += placed && AddStyled(component, style) ? 0 : 1;
    return true;
}

bool SxfDocumentBuilder::ReadAttributeGroup(const QString& name, std::vector<RecordId> members) {
    // "$$ATRU$$figure id$$figure name$$attribute name$$value$$type$$unit"
    // gives its features one attribute; they stay on the paper. Attribute
    // files and text attributes name no value here: the group only groups.
    const QStringList fields = name.split(QLatin1String("$$"));
    if (fields.size() >= 6 && fields[1] == QLatin1String("ATRU") && !fields[4].isEmpty()) {
        for (const RecordId id : members) {
            const Feature2dBase* feature = m_document.GetFeature(id);
            if (feature == nullptr) {
                continue;
            }
            std::unique_ptr<Feature2dBase> attributed = feature->Clone();
            FeatureAttribute attribute =
                feature->GetAttribute() != nullptr ? *feature->GetAttribute() : FeatureAttribute();
            if (attribute.HasAttribute(fields[4])) {
                attribute.SetAttributeValue(fields[4], fields[5]);
            } else {
                attribute.AddAttribute(fields[4], fields[5]);
            }
            attributed->SetAttribute(attribute);
            m_document.UpdateFeature(id, attributed.get(), 0, kCopyAttribute);
        }
    }
    // Kept for a group around it; past the bound its features are only its own.
    if (m_attributeMemberCount + members.size() <= kMaxAttributeGroupMembers) {
        m_attributeMemberCount += members.size();
        m_attributeGroups[name] = std::move(members);
    }
    return true;
}

void SxfDocumentBuilder::NoteConvertedKind(const QByteArray& name) {
    const QString kind = QString::fromLatin1(name);
    for (SXFSetting::SkippedKind& converted : m_convertedKinds) {
        if (converted.name == kind) {
            ++converted.count;
            return;
        }
    }
    m_convertedKinds.push_back({kind, 1});
}

bool SxfDocumentBuilder::ReadKnottedSpline(const SxfRecord& record) {
    // What the SFC form has no record for, read from AP202 B-splines: the
    // style, the degree (1 to 3), the control points, then the distinct
    // knots and their multiplicities. Knots that do not fit the points leave
    // the curve its own even ones.
    const auto& args = record.arguments;
    Style style;
    int degree = 0;
    int knotCount = 0;
    TqArrayOfGePnt2d points;
    std::vector<double> knots;
    std::vector<double> multiplicities;
    if (args.size() != 11 || !ReadStyle(record, true, style) ||
        !SxfInteger(args[4], 1, BSplineCurve2dFeature::kMaxDegree, degree) ||
        !SxfPointLists(args, 5, points) || !SxfInteger(args[8], 2, kMaxPolylinePoints, knotCount) ||
        !SxfNumberList(args[9], knotCount, knots) ||
        !SxfNumberList(args[10], knotCount, multiplicities)) {
        return false;
    }
    BSplineCurve2dFeature spline;
    if (spline.SetPointArray(points) == 0 || spline.SetDegree(degree) == 0) {
        m_skipped += 1;
        return true;
    }
    std::vector<int> counts;
    for (const double multiplicity : multiplicities) {
        counts.push_back(static_cast<int>(std::clamp(multiplicity, 0.0, 4.0)));
    }
    spline.SetKnots(knots, counts);
    return AddCurve(spline, style);
}
