// FeatureRenderer: placed components and groups, drawn member by member.
#include "core/vivoru/view/FeatureRenderer.h"

#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

bool IsSameMap(const TqGeGTrsf2d& a, const TqGeGTrsf2d& b) {
    for (int row = 1; row <= 2; ++row) {
        for (int column = 1; column <= 3; ++column) {
            if (a.Value(row, column) != b.Value(row, column)) {
                return false;
            }
        }
    }
    return true;
}

// Kinds whose drawing reads more of their numbers than the style handed
// over (parts in their own colours, hatch fills on their layer): under a
// component's overrides they are drawn as overridden copies.
bool ReadsOwnNumbers(int kind) {
    switch (kind) {
        case kFeatureText:
        case kFeatureArrow:
        case kFeatureLead:
        case kFeatureBalloon:
        case kFeatureLinearDimension:
        case kFeatureRadiusDimension:
        case kFeatureDiameterDimension:
        case kFeatureAngularDimension:
        case kFeatureArcDimension:
        case kFeatureParallelDimension:
        case kFeatureTolerance:
        case kFeatureHatch:
            return true;
        default:
            return false;
    }
}

}  // namespace

void FeatureRenderer::DrawComponentFamily(const Feature2dBase& feature, const RenderStyle& style,
                                          bool override) {
    TqGeBndBox2d box;
    if (!feature.GetBox(box)) {
        return;
    }
    const RenderStyle given = style;
    // The members are drawn in the component's place: the local state is
    // changed without a flush (what is gathered is in device coordinates)
    // and put back after.
    const QTransform localToDevice = m_localToDevice;
    const bool affine = m_affine;
    const double sizeScale = m_sizeScale;
    const double localPixelsPerMm = m_localPixelsPerMm;
    const TqGeBndBox2d localViewBox = m_localViewBox;

    const QRectF deviceBox = localToDevice.mapRect(ToQRectF(box));
    // Within one device pixel one member says all there is to see.
    const bool tiny = deviceBox.width() < 1.0 && deviceBox.height() < 1.0;
    QRectF deviceView;
    if (!localViewBox.IsVoid()) {
        deviceView = localToDevice.mapRect(ToQRectF(localViewBox));
    }

    TqGeGTrsf2d placed;
    bool havePlaced = false;
    DrawComponent2dFeature::VisitCompoundMembers(feature, [&](const Feature2dBase& member,
                                                              const TqGeGTrsf2d& map,
                                                              double memberScale,
                                                              const DrawComponentOverrides&
                                                                  overrides) {
        const RecordId layerId = overrides.layerId != 0 ? overrides.layerId : member.GetLayerID();
        if (!m_tables->IsLayerShown(layerId)) {
            return true;
        }
        if (!havePlaced || !IsSameMap(map, placed)) {
            placed = map;
            havePlaced = true;
            const QTransform memberToLocal = ToQTransform(map);
            m_localToDevice = memberToLocal * localToDevice;
            m_affine = m_localToDevice.isAffine();
            m_sizeScale = sizeScale * memberScale;
            m_localPixelsPerMm = localPixelsPerMm * memberScale;
            m_localViewBox = localViewBox;
            bool invertible = false;
            const QTransform localToMember = memberToLocal.inverted(&invertible);
            if (invertible && !localViewBox.IsVoid()) {
                m_localViewBox = ToBndBox(localToMember.mapRect(ToQRectF(localViewBox)));
            }
        }

        std::unique_ptr<Feature2dBase> copy;
        const Feature2dBase* drawn = &member;
        const RenderStyle* memberStyle = nullptr;
        if (override) {
            memberStyle = &given;
        } else if (!overrides.IsEmpty()) {
            if (ReadsOwnNumbers(member.GetFeatureType())) {
                copy = member.CopyObject(kCopyAll);
                overrides.ApplyTo(*copy);
                drawn = copy.get();
            } else {
                StyleKey key(member);
                if (overrides.layerId != 0) {
                    key.layerId = overrides.layerId;
                }
                if (overrides.colorNo != -1) {
                    key.colorNo = overrides.colorNo;
                    key.color = overrides.colorNo < 0 ? overrides.color : key.color;
                }
                if (overrides.lineTypeNo != -1) {
                    key.lineTypeNo = overrides.lineTypeNo;
                }
                if (overrides.lineWidthNo != -1) {
                    key.lineWidthNo = overrides.lineWidthNo;
                    key.lineWidth = overrides.lineWidthNo < 0 ? overrides.lineWidth : key.lineWidth;
                }
                memberStyle = &CachedStyle(key);
            }
        }

        // Members out of sight are left out; markers have a size of their own.
        TqGeBndBox2d memberBox;
        if (!deviceView.isNull() && member.GetFeatureType() != kFeaturePointMarker &&
            member.GetBox(memberBox) && !memberBox.IsVoid()) {
            const double reach =
                PenWidthPixels(memberStyle != nullptr ? *memberStyle : CachedStyle(*drawn)) / 2.0 +
                2.0;
            const QRectF shown =
                m_localToDevice.mapRect(ToQRectF(memberBox)).adjusted(-reach, -reach, reach, reach);
            if (!shown.intersects(deviceView)) {
                return true;
            }
        }
        Draw(*drawn, memberStyle);
        return !tiny;
    });

    m_localToDevice = localToDevice;
    m_affine = affine;
    m_sizeScale = sizeScale;
    m_localPixelsPerMm = localPixelsPerMm;
    m_localViewBox = localViewBox;
}

bool FeatureRenderer::BuildComponentPaths(const Feature2dBase& feature, QPainterPath& stroke,
                                          QPainterPath& fill, QPainterPath* glyphs) const {
    bool any = false;
    DrawComponent2dFeature::VisitCompoundMembers(
        feature, [&](const Feature2dBase& member, const TqGeGTrsf2d& map, double sizeScale,
                     const DrawComponentOverrides& overrides) {
            const std::unique_ptr<Feature2dBase> placed =
                DrawComponent2dFeature::PlaceMember(member, map, sizeScale, overrides);
            if (placed != nullptr && m_tables->IsLayerShown(placed->GetLayerID()) &&
                BuildDevicePaths(*placed, stroke, fill, glyphs)) {
                any = true;
            }
            return true;
        });
    return any;
}

QImage FeatureRenderer::RenderComponentThumbnail(const Draw2dDocument& document, RecordId defineId,
                                                 int size, ColorRef back) {
    const std::shared_ptr<const DrawComponentMembers> members =
        defineId > 0 ? document.GetDrawComponentMembers(defineId) : nullptr;
    if (members == nullptr || size <= 0) {
        return QImage();
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
    DrawComponent2dFeature placed;
    placed.SetDrawComponentDefineID(defineId);
    TqGeBndBox2d box;
    if (placed.BindMembers(members) == 0 || !placed.GetBox(box)) {
        return image;
    }
    // A margin of two pixels; a point-sized definition is shown at its middle.
    const double span = std::max(box.GetWidth(), box.GetHeight());
    const double scale = span > 0.0 ? (size - 4) / span : 1.0;
    const double offsetX = (size - scale * box.GetWidth()) / 2.0;
    const double offsetY = (size - scale * box.GetHeight()) / 2.0;
    const QTransform worldToDevice(scale, 0.0, 0.0, -scale, offsetX - scale * box.GetMinPoint().X(),
                                   size - offsetY + scale * box.GetMinPoint().Y());
    QPainter painter(&image);
    Settings settings;
    settings.background = image.pixelColor(0, 0);
    FeatureRenderer renderer(document, painter, worldToDevice, scale, box, settings);
    renderer.Draw(placed);
    return image;
}
