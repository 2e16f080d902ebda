#pragma once

// Small DXF files written inline for the reader tests, and what reading
// them leaves in a document.

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/TextLayout.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/TextSetting.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace dxftest {

// Groups written compactly: "0 LINE|8 Walls|10 1" is three groups.
inline QByteArray Groups(const QByteArray& compact) {
    QByteArray out;
    for (const QByteArray& group : compact.split('|')) {
        if (group.isEmpty()) {
            continue;
        }
        const qsizetype space = group.indexOf(' ');
        out += group.left(space) + '\n' + group.mid(space + 1) + '\n';
    }
    return out;
}

inline constexpr const char* kHeader = "9 $ACADVER|1 AC1015";

inline QByteArray DxfFile(const QByteArray& entities, const QByteArray& tables = QByteArray(),
                          const QByteArray& header = kHeader,
                          const QByteArray& blocks = QByteArray()) {
    return Groups("0 SECTION|2 HEADER|" + header + "|0 ENDSEC|0 SECTION|2 TABLES|" + tables +
                  "|0 ENDSEC|0 SECTION|2 BLOCKS|" + blocks + "|0 ENDSEC|0 SECTION|2 ENTITIES|" +
                  entities + "|0 ENDSEC|0 EOF");
}

inline QByteArray DxfFileWithBlocks(const QByteArray& entities, const QByteArray& blocks) {
    return DxfFile(entities, QByteArray(), kHeader, blocks);
}

// Most cases look at the features themselves: the model space is read
// into the paper instead of being laid out on it.
inline ACadConvSetting ModelSpaceOnlySetting() {
    ACadConvSetting setting;
    setting.ModelSpaceOnlyRead = 1;
    return setting;
}

// The height of a text's capitals, which DXF gives as a text's height.
inline double CapitalHeight(const TextSetting& setting) {
    return setting.GetTextHeight() * TextLayout::GetFontShares(setting).capital;
}

// The features of the active drawing, in record order.
inline std::vector<const Feature2dBase*> Features(const Draw2dDocument& document) {
    std::vector<const Feature2dBase*> features;
    for (RecordId id = document.GetNextFeatureRecordID(-1, 0); id != -1;
         id = document.GetNextFeatureRecordID(id, 0)) {
        features.push_back(document.GetFeature(id));
    }
    return features;
}

// Features with the placed components among them resolved into their
// members (nested components too), in order; it holds the members.
struct Resolved {
    std::vector<std::unique_ptr<Feature2dBase>> members;
    std::vector<const Feature2dBase*> features;
};

inline Resolved ResolveComponents(const std::vector<const Feature2dBase*>& features) {
    Resolved resolved;
    for (const Feature2dBase* feature : features) {
        if (feature->GetFeatureType() != kFeatureComponent) {
            resolved.features.push_back(feature);
            continue;
        }
        std::vector<std::unique_ptr<Feature2dBase>> members;
        FeatureResolver::ResolveFeature(
            nullptr, feature,
            [](const DrawingFeatureBase*, const Feature2dBase* part, void* data) {
                static_cast<std::vector<std::unique_ptr<Feature2dBase>>*>(data)->push_back(
                    part->Clone());
                return 1;
            },
            &members);
        for (std::unique_ptr<Feature2dBase>& member : members) {
            resolved.features.push_back(member.get());
            resolved.members.push_back(std::move(member));
        }
    }
    return resolved;
}

inline Resolved ResolvedFeatures(const Draw2dDocument& document) {
    return ResolveComponents(Features(document));
}

}  // namespace dxftest
