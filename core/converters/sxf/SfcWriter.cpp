#include "core/converters/sxf/SfcWriter.h"

#include "core/converters/sxf/SxfTables.h"
#include "core/converters/sxf/SxfTextCodec.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Image2dFeature.h"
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
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/UserDefinedHatchFormat.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"

#include <QDateTime>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

QByteArray SfcNumber(double value) {
    return '\'' + QByteArray::number(value, 'g', 15) + '\'';
}

QByteArray SfcInteger(long long value) {
    return '\'' + QByteArray::number(value) + '\'';
}

// Texts are quoted \\'...\\'; a line break has no place in a feature.
QByteArray SfcText(const QString& text) {
    QString flat = text;
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(u'\n', u' ');
    flat.replace(u'\r', u' ');
    return "\\\\'" + SxfTextCodec::EncodeShiftJis(flat) + "\\\\'";
}

// The point count and the x and y lists of a polyline or spline record.
QByteArray SfcPointLists(const TqArrayOfGePnt2d& points) {
    QByteArray xs;
    QByteArray ys;
    for (int i = 0; i < points.Length(); ++i) {
        xs += (i > 0 ? "," : "") + QByteArray::number(points.GetAt(i).X(), 'g', 15);
        ys += (i > 0 ? "," : "") + QByteArray::number(points.GetAt(i).Y(), 'g', 15);
    }
    return SfcInteger(points.Length()) + ",'(" + xs + ")','(" + ys + ")'";
}

// The centre and the x and y radii of an ellipse record.
QByteArray SfcEllipseAxes(const EllipseBase2dFeature& ellipse) {
    return SfcNumber(ellipse.GetCenterPoint().X()) + ',' + SfcNumber(ellipse.GetCenterPoint().Y()) +
           ',' + SfcNumber(ellipse.GetMajorRadius()) + ',' + SfcNumber(ellipse.GetMinorRadius());
}

// The width of the whole string as the exchange form gives it: its letters
// and the spaces between them.
double SfcStringWidth(const QString& text, const TextSetting& setting) {
    const double letters = static_cast<double>(std::max<qsizetype>(text.toUcs4().size(), 1));
    return setting.GetTextHeight() * setting.GetWidthFactor() * letters +
           setting.GetCharSpacing() * (letters - 1.0);
}

QByteArray SfcPoint(const TqGePnt2d& point) {
    return SfcNumber(point.X()) + ',' + SfcNumber(point.Y());
}

// Two shown projection lines, each from its measured point to where it
// meets the dimension line or arc.
QByteArray SfcProjections(const TqGePnt2d& from1, const TqGePnt2d& to1, const TqGePnt2d& from2,
                          const TqGePnt2d& to2) {
    return "'1'," + SfcPoint(from1) + ',' + SfcPoint(from1) + ',' + SfcPoint(to1) + ",'1'," +
           SfcPoint(from2) + ',' + SfcPoint(from2) + ',' + SfcPoint(to2);
}

// The arrow a dimension draws at tip: its code, whether it points out of
// the dimension (along outward) or in, and its scale to the standard size.
// No arrow there writes code 0.
QByteArray SfcArrow(const DimensionLayout& layout, const TqGePnt2d& tip, const TqGeVec2d& outward) {
    const DimensionLayout::Arrow* nearest = nullptr;
    for (const DimensionLayout::Arrow& arrow : layout.arrows) {
        if (nearest == nullptr || arrow.tip.Distance(tip) < nearest->tip.Distance(tip)) {
            nearest = &arrow;
        }
    }
    const double tolerance = 1e-6 * std::max(1.0, std::fabs(tip.X()) + std::fabs(tip.Y()));
    const int code = nearest != nullptr && nearest->tip.Distance(tip) <= tolerance
                         ? sxftables::ArrowCodeOfType(nearest->type)
                         : 0;
    if (code == 0) {
        return "'0','0'," + SfcPoint(tip) + ",'0'";
    }
    const double radians = nearest->angle * std::numbers::pi / 180.0;
    const bool out = TqGeVec2d(std::cos(radians), std::sin(radians)).Dot(outward) >= 0.0;
    return SfcInteger(code) + ',' + SfcInteger(out ? 1 : 2) + ',' + SfcPoint(tip) + ',' +
           SfcNumber(nearest->size / sxftables::kStandardArrowSize);
}

// The arrows at the ends of a dimension arc about centre, each pointing
// out along the arc.
QByteArray SfcArcArrows(const DimensionLayout& layout, const TqGePnt2d& centre,
                        const TqGePnt2d& start, const TqGePnt2d& end) {
    const TqGeVec2d toStart = start - centre;
    const TqGeVec2d toEnd = end - centre;
    return SfcArrow(layout, start, TqGeVec2d(toStart.Y(), -toStart.X())) + ',' +
           SfcArrow(layout, end, TqGeVec2d(-toEnd.Y(), toEnd.X()));
}

// The text fields of a label or balloon: shown, font, the text, its point,
// height, width, spacing, angle, slant, base point and direction. typed is
// the whole text when it differs from the laid-out one.
QByteArray SfcTextFields(const Text2dFeature* text, const TqGePnt2d& fallback,
                         const QString& typed = {}) {
    if (text == nullptr && typed.isEmpty()) {
        return "'0','1'," + SfcText(QString()) + ',' + SfcPoint(fallback) +
               ",'0','0','0','0','0','1','1'";
    }
    const TextSetting setting = text != nullptr ? text->GetTextSetting() : TextSetting();
    const QString value = !typed.isEmpty() ? typed : text->GetText();
    return "'1','1'," + SfcText(value) + ',' +
           SfcPoint(text != nullptr ? text->GetPoint() : fallback) + ',' +
           SfcNumber(setting.GetTextHeight()) + ',' + SfcNumber(SfcStringWidth(value, setting)) +
           ',' + SfcNumber(setting.GetCharSpacing()) + ',' +
           SfcNumber(text != nullptr ? text->GetAngle() : 0.0) + ',' +
           SfcNumber(setting.GetSlantAngle()) + ',' +
           SfcInteger(sxftables::BasePointOfAlignment(std::clamp(setting.GetAlignment(), 0, 8))) +
           ",'1'";
}

// The shown value of a dimension: its text at its point, the middle of its
// bottom (base point 2), with the dimension's text height and angle. The
// text is the whole text shown: a mark the dimension draws goes before it.
QByteArray SfcDimensionValue(const Dimension2dFeatureBase& dimension, const QString& mark = {}) {
    const TextSetting& font = dimension.GetDimensionSetting().GetDimTextFont();
    const QString value = (dimension.GetDimensionSetting().GetAddRPhi() == 1 ? mark : QString()) +
                          dimension.GetValueText();
    return "'1','1'," + SfcText(value) + ',' + SfcPoint(dimension.GetValueTextPoint()) + ',' +
           SfcNumber(font.GetTextHeight()) + ',' + SfcNumber(SfcStringWidth(value, font)) +
           ",'0'," + SfcNumber(dimension.GetLayout().textAngle) + ",'0','2','1'";
}

ColorRef RgbOfSxfColor(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

void SfcWriter::Emit(QByteArray& out, const QByteArray& record) {
    out += "/*SXF\r\n#" + QByteArray::number(m_nextInstance) + " = " + record + "\r\nSXF*/\r\n";
    m_nextInstance += 10;
}

void SfcWriter::CollectLayers() {
    const LayerFeatureTable& layers = *m_document.GetLayerTable();
    for (const RecordId id : layers.GetDisplayOrderList()) {
        if (!layers.IsGroup(id) && static_cast<int>(m_layers.size()) < sxftables::kMaxLayers) {
            m_layers.push_back(id);
        }
    }
}

int SfcWriter::ColorCode(ColorRef color) {
    color &= 0xFFFFFF;
    for (std::size_t i = 0; i < sxftables::kPredefinedColors.size(); ++i) {
        if (RgbOfSxfColor(sxftables::kPredefinedColors[i].rgb) == color) {
            return static_cast<int>(i) + 1;
        }
    }
    const auto found = std::find(m_userColors.begin(), m_userColors.end(), color);
    if (found != m_userColors.end()) {
        return sxftables::kFirstUserColorCode + static_cast<int>(found - m_userColors.begin());
    }
    if (static_cast<int>(m_userColors.size()) >= sxftables::kMaxUserColors) {
        return 1;
    }
    m_userColors.push_back(color);
    return sxftables::kFirstUserColorCode + static_cast<int>(m_userColors.size()) - 1;
}

int SfcWriter::WidthCode(std::int16_t widthNo) {
    if (widthNo >= 1 && widthNo <= sxftables::kPredefinedWidthCount) {
        return widthNo;
    }
    const double width = m_document.GetLineWidthFeatureTable()->GetLineWidth(widthNo);
    for (std::size_t i = 0; i < m_userWidths.size(); ++i) {
        if (std::fabs(m_userWidths[i] - width) < 1e-9) {
            return sxftables::kPredefinedWidthCount + 1 + static_cast<int>(i);
        }
    }
    if (!(width > 0.0) || static_cast<int>(m_userWidths.size()) >= sxftables::kMaxUserWidths) {
        return 1;
    }
    m_userWidths.push_back(width);
    return sxftables::kPredefinedWidthCount + static_cast<int>(m_userWidths.size());
}

int SfcWriter::LineTypeCode(std::int16_t lineTypeNo) {
    const auto& types = sxftables::kPredefinedLineTypeNos;
    const auto type = std::find(types.begin(), types.end(), lineTypeNo);
    if (type != types.end()) {
        return static_cast<int>(type - types.begin()) + 1;
    }
    const auto found = std::find(m_userLineTypes.begin(), m_userLineTypes.end(), lineTypeNo);
    if (found != m_userLineTypes.end()) {
        return sxftables::kFirstUserLineTypeCode +
               static_cast<int>(found - m_userLineTypes.begin());
    }
    // The exchange form takes dash and gap pairs, two to eight pitches; other
    // patterns are drawn dashed.
    constexpr int kDashedCode = 2;
    const LineTypeFeature* lineType =
        m_document.GetLineTypeFeatureTable()->GetLineTypeByNo(lineTypeNo);
    if (lineType == nullptr || lineType->IsSolid()) {
        return 1;
    }
    const int count = lineType->GetSegmentCount();
    if (count < 2 || count > 8 || count % 2 != 0 || lineType->GetLineTypeName().isEmpty() ||
        static_cast<int>(m_userLineTypes.size()) >= sxftables::kMaxUserLineTypes) {
        return kDashedCode;
    }
    m_userLineTypes.push_back(lineTypeNo);
    return sxftables::kFirstUserLineTypeCode + static_cast<int>(m_userLineTypes.size()) - 1;
}

SfcWriter::Codes SfcWriter::CodesOf(const Feature2dBase& feature) {
    const LayerFeatureTable& layers = *m_document.GetLayerTable();
    Codes codes;
    const RecordId layerId = feature.GetLayerID();
    const auto layer = std::find(m_layers.begin(), m_layers.end(), layerId);
    codes.layer = layer != m_layers.end() ? static_cast<int>(layer - m_layers.begin()) + 1 : 1;

    std::int16_t colorNo = feature.GetColorNo();
    if (colorNo == 0) {
        colorNo = layers.GetLayerColorNo(layerId);
    }
    const ColorRef color =
        colorNo < 0 ? feature.GetColor() : m_document.GetColorFeatureTable()->GetColorRef(colorNo);
    codes.color = color == ColorFeatureTable::kInvalidColorRef ? 1 : ColorCode(color);

    std::int16_t lineTypeNo = feature.GetLineTypeNo();
    if (lineTypeNo == 0) {
        lineTypeNo = layers.GetLayerLineTypeNo(layerId);
    }
    codes.lineType = LineTypeCode(lineTypeNo);

    std::int16_t widthNo = feature.GetLineWidthNo();
    if (widthNo == 0) {
        widthNo = layers.GetLayerLineWidthNo(layerId);
    }
    codes.width = WidthCode(widthNo);
    return codes;
}

namespace {

struct SfcResolvedParts {
    Feature2dList parts;
};

int TakeSfcResolvedPart(const DrawingFeatureBase*, const Feature2dBase* part, void* userData) {
    // Helper markers are not drawn: they have no place in the file.
    if (part->GetFeatureType() == kFeaturePointMarker &&
        static_cast<const PointMarker2dFeature*>(part)->IsVirtual()) {
        return 1;
    }
    static_cast<SfcResolvedParts*>(userData)->parts.AddFeature(part->Clone());
    return 1;
}

}  // namespace

bool SfcWriter::WriteFeature(const Feature2dBase& feature, QByteArray& features) {
    // Kinds the settings break up, and tolerance frames, which the exchange
    // form has no record for, go out as what they are drawn with.
    const int kind = feature.GetFeatureType();
    const bool dimension = kind >= kFeatureLinearDimension && kind <= kFeatureParallelDimension;
    SfcResolvedParts resolved;
    if ((dimension && m_breakUp.dimensions) || kind == kFeatureTolerance) {
        FeatureResolver::GetDimensionParts(feature, resolved.parts);
    } else if ((kind == kFeatureLead && m_breakUp.leads) ||
               (kind == kFeatureBalloon && m_breakUp.balloons)) {
        FeatureResolver::ResolveFeature(nullptr, &feature, &TakeSfcResolvedPart, &resolved);
    } else if (kind == kFeatureHatch && m_breakUp.hatches) {
        FeatureResolver::ResolveHatchFeature(&m_document, nullptr,
                                             static_cast<const Hatch2dFeature*>(&feature),
                                             &TakeSfcResolvedPart, &resolved);
    }
    if (resolved.parts.GetFeatureSize() > 0) {
        return WriteParts(resolved.parts, features);
    }
    return WriteCodedFeature(feature, CodesOf(feature), false, features);
}

bool SfcWriter::WriteParts(const Feature2dList& parts, QByteArray& features) {
    // A dimension as the lines, arcs, texts and arrow outlines it is drawn with.
    bool written = true;
    for (int i = 0; i < parts.GetFeatureSize(); ++i) {
        const Feature2dBase& part = *parts.GetFeature(i);
        if (part.GetFeatureType() == kFeatureArrow) {
            SfcResolvedParts outline;
            FeatureResolver::ResolveArrowFeature(nullptr, static_cast<const Arrow2dFeature*>(&part),
                                                 &TakeSfcResolvedPart, &outline);
            written = WriteParts(outline.parts, features) && written;
            continue;
        }
        written = WriteCodedFeature(part, CodesOf(part), false, features) && written;
    }
    return written;
}

bool SfcWriter::WriteCodedFeature(const Feature2dBase& feature, const Codes& codes, bool member,
                                  QByteArray& features) {
    const QByteArray styled = SfcInteger(codes.layer) + ',' + SfcInteger(codes.color) + ',' +
                              SfcInteger(codes.lineType) + ',' + SfcInteger(codes.width);
    const QByteArray coloured = SfcInteger(codes.layer) + ',' + SfcInteger(codes.color);
    switch (feature.GetFeatureType()) {
        case kFeatureLine: {
            const auto& line = static_cast<const Line2dFeature&>(feature);
            if (member) {
                // A composite curve is made of polylines, arcs and splines.
                Emit(features,
                     "polyline_feature(" + styled + ',' +
                         SfcPointLists(TqArrayOfGePnt2d{line.GetStartPoint(), line.GetEndPoint()}) +
                         ')');
                return true;
            }
            Emit(features, "line_feature(" + styled + ',' + SfcNumber(line.GetStartPoint().X()) +
                               ',' + SfcNumber(line.GetStartPoint().Y()) + ',' +
                               SfcNumber(line.GetEndPoint().X()) + ',' +
                               SfcNumber(line.GetEndPoint().Y()) + ')');
            return true;
        }
        case kFeaturePolyline: {
            const auto& polyline = static_cast<const Polyline2dFeature&>(feature);
            Emit(features, "polyline_feature(" + styled + ',' +
                               SfcPointLists(polyline.GetPointArray()) + ')');
            return true;
        }
        case kFeatureLinearDimension:
        case kFeatureParallelDimension: {
            const auto& dimension = static_cast<const LinearDimension2dFeature&>(feature);
            const TqGePnt2d foot1 = dimension.GetFirstFoot();
            const TqGePnt2d foot2 = dimension.GetSecondFoot();
            const DimensionLayout& layout = dimension.GetLayout();
            // Each projection line runs from its measured point to its foot;
            // each arrow sits on its foot.
            const QByteArray projections =
                SfcProjections(dimension.GetStartPoint(), foot1, dimension.GetEndPoint(), foot2);
            Emit(features, "linear_dim_feature(" + styled + ',' + SfcPoint(foot1) + ',' +
                               SfcPoint(foot2) + ',' + projections + ',' +
                               SfcArrow(layout, foot1, foot1 - foot2) + ',' +
                               SfcArrow(layout, foot2, foot2 - foot1) + ',' +
                               SfcDimensionValue(dimension) + ')');
            return true;
        }
        case kFeatureAngularDimension: {
            const auto& dimension = static_cast<const AngularDimension2dFeature&>(feature);
            const TqGePnt2d& centre = dimension.GetCenterPoint();
            const double radius = dimension.GetRadius();
            const auto onArc = [&](const TqGePnt2d& p) {
                const TqGeVec2d ray = (p - centre).Normalized();
                return TqGePnt2d(centre.X() + radius * ray.X(), centre.Y() + radius * ray.Y());
            };
            const TqGePnt2d arc1 = onArc(dimension.GetStartPoint());
            const TqGePnt2d arc2 = onArc(dimension.GetEndPoint());
            // Each projection line runs from its measured point out to the arc.
            const QByteArray projections =
                SfcProjections(dimension.GetStartPoint(), arc1, dimension.GetEndPoint(), arc2);
            Emit(features, "angular_dim_feature(" + styled + ',' + SfcPoint(centre) + ',' +
                               SfcNumber(radius) + ',' + SfcNumber(dimension.GetStartAngle()) +
                               ',' + SfcNumber(dimension.GetEndAngle()) + ',' + projections + ',' +
                               SfcArcArrows(dimension.GetLayout(), centre, arc1, arc2) + ',' +
                               SfcDimensionValue(dimension) + ')');
            return true;
        }
        case kFeatureRadiusDimension: {
            // From the centre to the curve, its arrow on the curve.
            const auto& dimension = static_cast<const RadiusDimension2dFeature&>(feature);
            Emit(features, "radius_dim_feature(" + styled + ',' +
                               SfcPoint(dimension.GetEndPoint()) + ',' +
                               SfcPoint(dimension.GetStartPoint()) + ',' +
                               SfcArrow(dimension.GetLayout(), dimension.GetStartPoint(),
                                        dimension.GetStartPoint() - dimension.GetEndPoint()) +
                               ',' + SfcDimensionValue(dimension, QStringLiteral("R")) + ')');
            return true;
        }
        case kFeatureDiameterDimension: {
            const auto& dimension = static_cast<const DiameterDimension2dFeature&>(feature);
            Emit(features, "diameter_dim_feature(" + styled + ',' +
                               SfcPoint(dimension.GetStartPoint()) + ',' +
                               SfcPoint(dimension.GetEndPoint()) + ',' +
                               SfcArrow(dimension.GetLayout(), dimension.GetStartPoint(),
                                        dimension.GetStartPoint() - dimension.GetEndPoint()) +
                               ',' +
                               SfcArrow(dimension.GetLayout(), dimension.GetEndPoint(),
                                        dimension.GetEndPoint() - dimension.GetStartPoint()) +
                               ',' + SfcDimensionValue(dimension, QString(QChar(0x03C6))) + ')');
            return true;
        }
        case kFeatureArcDimension: {
            // The dimension arc runs between the feet; the projection lines
            // from the measured arc out to them.
            const auto& dimension = static_cast<const ArcDimension2dFeature&>(feature);
            const TqGePnt2d& centre = dimension.GetCenterPoint();
            const DimensionLayout& layout = dimension.GetLayout();
            const auto onArc = [&](double degrees) {
                const double radians = degrees * std::numbers::pi / 180.0;
                return TqGePnt2d(centre.X() + dimension.GetRadius() * std::cos(radians),
                                 centre.Y() + dimension.GetRadius() * std::sin(radians));
            };
            const auto angleOf = [&](const TqGePnt2d& p) {
                const double degrees =
                    std::atan2(p.Y() - centre.Y(), p.X() - centre.X()) * 180.0 / std::numbers::pi;
                return degrees < 0.0 ? degrees + 360.0 : degrees;
            };
            const QByteArray projections =
                SfcProjections(onArc(dimension.GetStartAngle()), layout.foot1,
                               onArc(dimension.GetEndAngle()), layout.foot2);
            Emit(features, "curve_dim_feature(" + styled + ',' + SfcPoint(centre) + ',' +
                               SfcNumber(centre.Distance(layout.foot1)) + ',' +
                               SfcNumber(angleOf(layout.foot1)) + ',' +
                               SfcNumber(angleOf(layout.foot2)) + ',' + projections + ',' +
                               SfcArcArrows(layout, centre, layout.foot1, layout.foot2) + ',' +
                               SfcDimensionValue(dimension) + ')');
            return true;
        }
        case kFeatureLead: {
            // The line with its arrow at the first point, the text at its place.
            const auto& lead = static_cast<const Lead2dFeature&>(feature);
            const LeadSetting setting = lead.GetLeadSetting();
            const Text2dFeature* text = lead.GetTextFeature();
            const TqGePnt2d last = lead.GetPoint(lead.GetPointSize() - 1);
            Emit(features, "label_feature(" + styled + ',' + SfcPointLists(lead.GetPointArray()) +
                               ',' + SfcInteger(sxftables::ArrowCodeOfType(setting.GetType())) +
                               ',' + SfcNumber(setting.GetSize() / sxftables::kStandardArrowSize) +
                               ',' + SfcTextFields(text, last) + ')');
            return true;
        }
        case kFeatureBalloon: {
            // A balloon without a leader has its centre as its one point.
            const auto& balloon = static_cast<const Balloon2dFeature&>(feature);
            const BalloonSetting setting = balloon.GetBalloonSetting();
            TqArrayOfGePnt2d points = balloon.GetLeadPointArray();
            if (points.Length() < 2) {
                points = TqArrayOfGePnt2d{balloon.GetCenterPoint(), balloon.GetCenterPoint()};
            }
            const std::vector<Text2dFeature>& texts = balloon.GetTextFeatures();
            Emit(features,
                 "balloon_feature(" + styled + ',' + SfcPointLists(points) + ',' +
                     SfcPoint(balloon.GetCenterPoint()) + ',' + SfcNumber(balloon.GetRadius()) +
                     ',' + SfcInteger(sxftables::ArrowCodeOfType(setting.GetLeadArrowType())) +
                     ',' + SfcNumber(setting.GetLeadArrowSize() / sxftables::kStandardArrowSize) +
                     ',' +
                     SfcTextFields(texts.empty() ? nullptr : &texts.front(),
                                   balloon.GetCenterPoint(), balloon.GetText()) +
                     ')');
            return true;
        }
        case kFeatureBSplineCurve: {
            const auto& spline = static_cast<const BSplineCurve2dFeature&>(feature);
            // The open/closed code: 0 closed, 1 open, as SXF programs write it.
            Emit(features, "spline_feature(" + styled + ',' +
                               SfcInteger(spline.IsClosed() ? 0 : 1) + ',' +
                               SfcPointLists(spline.GetPointArray()) + ')');
            return true;
        }
        case kFeatureEllipse: {
            const auto& ellipse = static_cast<const Ellipse2dFeature&>(feature);
            Emit(features, "ellipse_feature(" + styled + ',' + SfcEllipseAxes(ellipse) + ',' +
                               SfcNumber(ellipse.GetAngle()) + ')');
            return true;
        }
        case kFeatureEllipseArc: {
            const auto& arc = static_cast<const EllipseArc2dFeature&>(feature);
            Emit(features, "ellipse_arc_feature(" + styled + ',' + SfcEllipseAxes(arc) + ',' +
                               SfcInteger(arc.GetDirection()) + ',' + SfcNumber(arc.GetAngle()) +
                               ',' + SfcNumber(arc.GetStartAngle()) + ',' +
                               SfcNumber(arc.GetEndAngle()) + ')');
            return true;
        }
        case kFeatureCircle: {
            const auto& circle = static_cast<const Circle2dFeature&>(feature);
            Emit(features, "circle_feature(" + styled + ',' +
                               SfcNumber(circle.GetCenterPoint().X()) + ',' +
                               SfcNumber(circle.GetCenterPoint().Y()) + ',' +
                               SfcNumber(circle.GetRadius()) + ')');
            return true;
        }
        case kFeatureArc: {
            const auto& arc = static_cast<const Arc2dFeature&>(feature);
            Emit(features, "arc_feature(" + styled + ',' + SfcNumber(arc.GetCenterPoint().X()) +
                               ',' + SfcNumber(arc.GetCenterPoint().Y()) + ',' +
                               SfcNumber(arc.GetRadius()) + ',' + SfcInteger(arc.GetDirection()) +
                               ',' + SfcNumber(arc.GetStartAngle()) + ',' +
                               SfcNumber(arc.GetEndAngle()) + ')');
            return true;
        }
        case kFeaturePointMarker: {
            const auto& point = static_cast<const PointMarker2dFeature&>(feature);
            Emit(features, "point_marker_feature(" + coloured + ',' +
                               SfcNumber(point.GetPoint().X()) + ',' +
                               SfcNumber(point.GetPoint().Y()) + ',' +
                               SfcInteger(sxftables::MarkerCodeOfType(point.GetMarkerType())) +
                               ',' + SfcNumber(point.GetAngle()) + ",'1')");
            return true;
        }
        case kFeatureText: {
            const auto& text = static_cast<const Text2dFeature&>(feature);
            const TextSetting setting = text.GetTextSetting();
            const double height = setting.GetTextHeight();
            Emit(features,
                 "text_string_feature(" + coloured + ",'1'," + SfcText(text.GetText()) + ',' +
                     SfcNumber(text.GetPoint().X()) + ',' + SfcNumber(text.GetPoint().Y()) + ',' +
                     SfcNumber(height) + ',' + SfcNumber(SfcStringWidth(text.GetText(), setting)) +
                     ',' + SfcNumber(setting.GetCharSpacing()) + ',' + SfcNumber(text.GetAngle()) +
                     ',' + SfcNumber(setting.GetSlantAngle()) + ',' +
                     SfcInteger(sxftables::BasePointOfAlignment(
                         std::clamp(setting.GetAlignment(), 0, 8))) +
                     ",'1')");
            return true;
        }
        case kFeatureHatch:
            return WriteHatch(static_cast<const Hatch2dFeature&>(feature), codes, features);
        case kFeatureComponent: {
            // Its definition once, as a drawing part before the features
            // that place it; then its placement.
            const auto& component = static_cast<const DrawComponent2dFeature&>(feature);
            const QString name = PartName(component.GetDrawComponentDefineID(), 0);
            if (name.isEmpty()) {
                return false;
            }
            Emit(features, "sfig_locate_feature(" + SfcInteger(codes.layer) + ',' + SfcText(name) +
                               ',' + SfcPoint(component.GetOrigin()) + ',' +
                               SfcNumber(component.GetAngle()) + ',' +
                               SfcNumber(component.GetScaleX()) + ',' +
                               SfcNumber(component.GetScaleY()) + ')');
            return true;
        }
        default:
            return false;
    }
}

bool SfcWriter::WriteAttributed(const Feature2dBase& feature, QByteArray& features) {
    const FeatureAttribute* attribute = feature.GetAttribute();
    if (attribute == nullptr || attribute->GetAttributeCount() == 0 ||
        feature.GetFeatureType() == kFeatureComponent) {
        return false;
    }
    // Each attribute is a drawing group named after it around the feature
    // (a second one around the first, and so on), written with the drawing
    // parts; the paper places the outermost. "$$" divides the name's fields.
    QByteArray members;
    if (!WriteFeature(feature, members)) {
        return false;
    }
    m_definitions += members;
    const auto field = [](QString text) {
        return text.replace(QLatin1String("$$"), QLatin1String("$"));
    };
    constexpr int kSxfDrawingGroup = 3;
    QString inner;
    for (int i = 0; i < attribute->GetAttributeCount(); ++i) {
        const QString name = field(attribute->GetAttributeName(i));
        const QString group = QStringLiteral("$$ATRU$$%1$$").arg(++m_attributeGroups) + name +
                              QLatin1String("$$") + name + QLatin1String("$$") +
                              field(attribute->GetAttributeValue(i)) + QLatin1String("$$STR");
        if (!inner.isEmpty()) {
            Emit(m_definitions,
                 "sfig_locate_feature('0'," + SfcText(inner) + ",'0','0','0','1','1')");
        }
        Emit(m_definitions,
             "sfig_org_feature(" + SfcText(group) + ',' + SfcInteger(kSxfDrawingGroup) + ')');
        inner = group;
    }
    Emit(features, "sfig_locate_feature(" + SfcInteger(CodesOf(feature).layer) + ',' +
                       SfcText(inner) + ",'0','0','0','1','1')");
    return true;
}

QString SfcWriter::PartName(RecordId defineId, int depth) {
    const auto written = m_partNames.find(defineId);
    if (written != m_partNames.end()) {
        return written->second;
    }
    const DrawComponent2dFeatureDefineTable* table = m_document.GetComponentDefineTable();
    const DrawComponent2dFeatureDefine* define =
        table != nullptr ? table->GetComponentDefine(defineId) : nullptr;
    if (define == nullptr || depth > Draw2dDocument::kMaxComponentDepth) {
        return QString();
    }
    // The members of a drawing part are the records just before it; parts
    // its members place are written before them.
    QByteArray members;
    for (const RecordId id : *define->GetRecordIdData()) {
        const Feature2dBase* member = m_document.GetFeature(id);
        if (member == nullptr) {
            continue;
        }
        if (member->GetFeatureType() == kFeatureComponent &&
            PartName(static_cast<const DrawComponent2dFeature&>(*member).GetDrawComponentDefineID(),
                     depth + 1)
                .isEmpty()) {
            ++m_skipped;
            continue;
        }
        if (!WriteFeature(*member, members)) {
            ++m_skipped;
        }
    }
    const QString name = define->GetComponentName();
    m_definitions += members;
    constexpr int kSxfDrawingPart = 4;
    Emit(m_definitions,
         "sfig_org_feature(" + SfcText(name) + ',' + SfcInteger(kSxfDrawingPart) + ')');
    m_partNames.emplace(defineId, name);
    return name;
}

int SfcWriter::ColorCodeOfNo(std::int16_t colorNo, int byLayer) {
    if (colorNo <= 0) {
        return byLayer;
    }
    const ColorRef color = m_document.GetColorFeatureTable()->GetColorRef(colorNo);
    return color == ColorFeatureTable::kInvalidColorRef ? byLayer : ColorCode(color);
}

int SfcWriter::WriteCompositeCurve(const Region2dFeature& region, const Codes& codes, bool shown) {
    // With the drawing parts, so that its members follow the record that
    // closes another assembly: any reader tells them apart.
    QByteArray members;
    for (int i = 0; i < region.GetFeatureCount(); ++i) {
        if (!WriteCodedFeature(*region.GetFeature(i), codes, true, members)) {
            return 0;
        }
    }
    m_definitions += members;
    Emit(m_definitions, "composite_curve_org_feature(" + SfcInteger(codes.color) + ',' +
                            SfcInteger(codes.lineType) + ',' + SfcInteger(codes.width) + ',' +
                            SfcInteger(shown ? 1 : 0) + ')');
    return ++m_compositeCount;
}

bool SfcWriter::WriteHatch(const Hatch2dFeature& hatch, const Codes& codes, QByteArray& features) {
    const Region2dFeature* outer = hatch.GetOuterRegion();
    if (outer == nullptr) {
        return false;
    }
    // The boundary first, each region a composite curve of its members,
    // then the fill naming them by their number.
    Codes boundary = codes;
    boundary.color = ColorCodeOfNo(hatch.GetRegionColorNo(), codes.color);
    if (hatch.GetRegionLineTypeNo() > 0) {
        boundary.lineType = LineTypeCode(hatch.GetRegionLineTypeNo());
    }
    if (hatch.GetRegionLineWidthNo() > 0) {
        boundary.width = WidthCode(hatch.GetRegionLineWidthNo());
    }
    const bool shown = hatch.GetRegionDisplayMode() == 1;
    const int outerNo = WriteCompositeCurve(*outer, boundary, shown && outer->IsDisplay());
    if (outerNo == 0) {
        return false;
    }
    QByteArray islands;
    int islandCount = 0;
    for (int i = 0; i < hatch.GetInnerRegionCount(); ++i) {
        const Region2dFeature& island = *hatch.GetInnerRegion(i);
        const int number = WriteCompositeCurve(island, boundary, shown && island.IsDisplay());
        if (number == 0) {
            return false;
        }
        islands += (islandCount++ > 0 ? "," : "") + QByteArray::number(number);
    }
    const QByteArray regions =
        SfcInteger(outerNo) + ',' + SfcInteger(islandCount) + ",'(" + islands + ")'";
    const QByteArray layer = SfcInteger(codes.layer);
    if (hatch.GetHatchType() == Hatch2dFeature::kHatchTypeSolid) {
        Emit(features, "fill_area_style_colour_feature(" + layer + ',' +
                           SfcInteger(ColorCodeOfNo(hatch.GetSolidColorNo(), codes.color)) + ',' +
                           regions + ')');
        return true;
    }
    // Line families: their codes, a point they pass, spacing and angle.
    QByteArray families;
    int familyCount = 0;
    const auto family = [&](std::int16_t colorNo, std::int16_t lineTypeNo, std::int16_t widthNo,
                            const TqGePnt2d& point, double space, double angle) {
        if (familyCount >= sxftables::kMaxHatchFamilies) {
            return;
        }
        families +=
            ",'(" + QByteArray::number(ColorCodeOfNo(colorNo, codes.color)) + ',' +
            QByteArray::number(lineTypeNo > 0 ? LineTypeCode(lineTypeNo) : codes.lineType) + ',' +
            QByteArray::number(widthNo > 0 ? WidthCode(widthNo) : codes.width) + ',' +
            QByteArray::number(point.X(), 'g', 15) + ',' + QByteArray::number(point.Y(), 'g', 15) +
            ',' + QByteArray::number(space, 'g', 15) + ',' +
            QByteArray::number(std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0), 'g', 15) + ")'";
        ++familyCount;
    };
    if (hatch.GetHatchType() == Hatch2dFeature::kHatchTypeUser) {
        const HatchPatternTable* patterns = m_document.GetHatchPatternTable();
        const HatchPatternBase* pattern =
            patterns != nullptr ? patterns->GetHatchPattern(hatch.GetPatternID()) : nullptr;
        const UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
        if (pattern == nullptr || format == nullptr) {
            return false;
        }
        if (pattern->IsShapeHatchPattern()) {
            // Known to another program by its name; tiles of it where the
            // hatch places, scales or turns it, so that nothing is lost.
            const auto& shape = static_cast<const ShapeHatchPattern&>(*pattern);
            const double scale = format->GetPatternScale();
            const double angle = format->GetPatternAngle();
            if (hatch.GetPoint() == TqGePnt2d(0, 0) && scale == 1.0 && angle == 0.0) {
                Emit(features, "externally_defined_hatch_feature(" + layer + ',' +
                                   SfcText(pattern->GetPatternName()) + ',' + regions + ')');
                return true;
            }
            Emit(features, "fill_area_style_tiles_feature(" + layer + ',' +
                               SfcText(pattern->GetPatternName()) + ',' +
                               SfcInteger(ColorCodeOfNo(hatch.GetPatternColorNo(), codes.color)) +
                               ',' + SfcPoint(hatch.GetPoint()) + ',' +
                               SfcNumber(shape.GetSpace1() * scale) + ',' +
                               SfcNumber(shape.GetAngle1() + angle) + ',' +
                               SfcNumber(shape.GetSpace2() * scale) + ',' +
                               SfcNumber(shape.GetAngle2() + angle) + ',' + SfcNumber(scale) + ',' +
                               SfcNumber(scale) + ',' + SfcNumber(angle) + ',' + regions + ')');
            return true;
        }
        // The pattern is tiled from the hatch point, scaled and turned.
        const auto& lines = static_cast<const LineHatchPattern&>(*pattern);
        const double scale = format->GetPatternScale();
        const double turn = format->GetPatternAngle() * std::numbers::pi / 180.0;
        for (int i = 0; i < lines.GetLineItemCount(); ++i) {
            const LineHatchPatternLineItem& item = lines.GetLineItem(i);
            const TqGePnt2d& p = item.GetPoint();
            const TqGePnt2d placed(
                hatch.GetPoint().X() + scale * (p.X() * std::cos(turn) - p.Y() * std::sin(turn)),
                hatch.GetPoint().Y() + scale * (p.X() * std::sin(turn) + p.Y() * std::cos(turn)));
            family(item.GetColorNo(), item.GetLineTypeNo(), item.GetLineWidthNo(), placed,
                   item.GetSpace() * scale, item.GetAngle() + format->GetPatternAngle());
        }
    } else {
        // The standard patterns are screen patterns without a size: the lines
        // of the nearest look at a spacing a drafter would hatch with.
        constexpr double kStandardHatchSpacing = 3.0;
        const std::int16_t colorNo = hatch.GetPatternColorNo();
        const auto lineAt = [&](double angle) {
            family(colorNo, 1, 0, hatch.GetPoint(), kStandardHatchSpacing, angle);
        };
        switch (hatch.GetPatternType()) {
            case 0:
                lineAt(0.0);
                break;
            case 1:
                lineAt(90.0);
                break;
            case 2:
                lineAt(135.0);
                break;
            case 4:
                lineAt(0.0);
                lineAt(90.0);
                break;
            case 5:
                lineAt(45.0);
                lineAt(135.0);
                break;
            default:
                lineAt(45.0);
                break;
        }
    }
    if (familyCount == 0) {
        return false;
    }
    Emit(features, "fill_area_style_hatching_feature(" + layer + ',' + SfcInteger(familyCount) +
                       families + ',' + regions + ')');
    return true;
}

bool SfcWriter::Write(QByteArray& out, const QString& fileName) {
    const DrawingFeatureBase* drawing = m_document.ChangeDrawingFeature(m_paperId);
    if (drawing == nullptr || !drawing->IsPaperFeature()) {
        return false;
    }
    const auto& paper = static_cast<const Paper2dFeature&>(*drawing);
    CollectLayers();
    // The part drawings the paper shows are written where they show, in
    // paper coordinates.
    std::vector<std::unique_ptr<Feature2dBase>> shown;
    for (const RecordId layoutId : paper.GetPartLayoutOrderList()) {
        const PartDrawingLayout* layout = paper.GetPartLayoutByID(layoutId);
        if (layout == nullptr || layout->IsSelfPartLayout()) {
            continue;
        }
        const RecordId drawingId = layout->GetDrawingID();
        for (RecordId id = m_document.GetNextFeatureRecordID(drawingId, -1, 0); id != -1;
             id = m_document.GetNextFeatureRecordID(drawingId, id, 0)) {
            const Feature2dBase* feature = m_document.GetFeature(id);
            if (feature == nullptr) {
                continue;
            }
            std::unique_ptr<Feature2dBase> placed = feature->Clone();
            if (layout->ConvertFeatureLocalToWorld(*placed)) {
                shown.push_back(std::move(placed));
            } else {
                ++m_skipped;
            }
        }
    }
    // Every drawing part and attribute group before the paper's own
    // features: the boundaries of the paper's hatches then follow them all
    // and sit among no part's members.
    const auto definePart = [&](const Feature2dBase& feature) {
        if (feature.GetFeatureType() == kFeatureComponent) {
            PartName(static_cast<const DrawComponent2dFeature&>(feature).GetDrawComponentDefineID(),
                     0);
        }
    };
    // The first image goes beside the file as its raster image.
    const Feature2dBase* raster = FirstImage(m_document, m_paperId);
    std::unordered_map<RecordId, QByteArray> groupPlacements;
    for (RecordId id = m_document.GetNextFeatureRecordID(m_paperId, -1, 0); id != -1;
         id = m_document.GetNextFeatureRecordID(m_paperId, id, 0)) {
        const Feature2dBase* feature = m_document.GetFeature(id);
        if (feature == nullptr || feature == raster) {
            continue;
        }
        QByteArray placement;
        if (WriteAttributed(*feature, placement)) {
            groupPlacements.emplace(id, std::move(placement));
        }
        definePart(*feature);
    }
    for (const std::unique_ptr<Feature2dBase>& feature : shown) {
        definePart(*feature);
    }
    // The features first, so that the tables they use are known.
    QByteArray features;
    for (RecordId id = m_document.GetNextFeatureRecordID(m_paperId, -1, 0); id != -1;
         id = m_document.GetNextFeatureRecordID(m_paperId, id, 0)) {
        const Feature2dBase* feature = m_document.GetFeature(id);
        if (feature == nullptr || feature == raster) {
            continue;
        }
        const auto group = groupPlacements.find(id);
        if (group != groupPlacements.end()) {
            features += group->second;
        } else if (!WriteFeature(*feature, features)) {
            ++m_skipped;
        }
    }
    for (const std::unique_ptr<Feature2dBase>& feature : shown) {
        if (!WriteFeature(*feature, features)) {
            ++m_skipped;
        }
    }

    out =
        "ISO-10303-21;\r\nHEADER;\r\n"
        "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\r\n"
        "FILE_NAME('" +
        SxfTextCodec::EncodeShiftJis(fileName).replace('\'', "''") + "','" +
        QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() +
        "',(''),(''),'SCADEC_API_Ver3.30$$2.0','Kestrad','');\r\n"
        "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n";
    QByteArray tables;
    for (const ColorRef color : m_userColors) {
        Emit(tables, "user_defined_colour_feature(" + SfcInteger(color & 0xFF) + ',' +
                         SfcInteger((color >> 8) & 0xFF) + ',' + SfcInteger((color >> 16) & 0xFF) +
                         ')');
    }
    const LineTypeFeatureTable& lineTypes = *m_document.GetLineTypeFeatureTable();
    for (const std::int16_t number : m_userLineTypes) {
        const LineTypeFeature& lineType = *lineTypes.GetLineTypeByNo(number);
        QByteArray pitches;
        for (const double segment : lineType.GetSegments()) {
            pitches += (pitches.isEmpty() ? "" : ",") + QByteArray::number(segment, 'g', 15);
        }
        Emit(tables, "user_defined_font_feature(" + SfcText(lineType.GetLineTypeName()) + ',' +
                         SfcInteger(lineType.GetSegmentCount()) + ",'(" + pitches + ")')");
    }
    for (const double width : m_userWidths) {
        Emit(tables, "width_feature(" + SfcNumber(width) + ')');
    }
    const LayerFeatureTable& layers = *m_document.GetLayerTable();
    for (const RecordId id : m_layers) {
        Emit(tables, "layer_feature(" + SfcText(layers.GetLayerName(id)) + ',' +
                         SfcInteger(layers.IsLayerHide(id) ? 0 : 1) + ')');
    }
    // The sheet closes what is drawn on it: its record comes last.
    const int type = paper.GetPaperSizeType();
    const bool standard = type >= kPaperA0 && type <= kPaperA4;
    Emit(features, "drawing_sheet_feature(" + SfcText(paper.GetDrawingName()) + ',' +
                       SfcInteger(standard ? type : sxftables::kFreeSheetType) + ',' +
                       SfcInteger(paper.GetPaperOrientation() == kPaperLandscape ? 1 : 0) + ',' +
                       SfcNumber(standard ? 0.0 : paper.GetPaperWidth()) + ',' +
                       SfcNumber(standard ? 0.0 : paper.GetPaperHeight()) + ')');
    out += tables + m_definitions + features + "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
    return true;
}

const Image2dFeature* SfcWriter::FirstImage(const Draw2dDocument& document, RecordId paperId) {
    if (document.ChangeDrawingFeature(paperId) == nullptr) {
        return nullptr;
    }
    for (RecordId id = document.GetNextFeatureRecordID(paperId, -1, 0); id != -1;
         id = document.GetNextFeatureRecordID(paperId, id, 0)) {
        const Feature2dBase* feature = document.GetFeature(id);
        if (feature != nullptr && feature->GetFeatureType() == kFeatureImage &&
            static_cast<const Image2dFeature*>(feature)->HasImage()) {
            return static_cast<const Image2dFeature*>(feature);
        }
    }
    return nullptr;
}

bool SfcWriter::WriteTiff(const Image2dFeature& image, const QString& path) {
    // The whole file or none, as the drawing itself.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QImageWriter writer(&file, "tiff");
    return writer.write(image.GetImage()) && file.commit();
}
