#pragma once

// Small DXF files written inline for the reader tests, and what reading
// them leaves in a document.

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <QByteArray>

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

// The features of the active drawing, in record order.
inline std::vector<const Feature2dBase*> Features(const Draw2dDocument& document) {
    std::vector<const Feature2dBase*> features;
    for (RecordId id = document.GetNextFeatureRecordID(-1, 0); id != -1;
         id = document.GetNextFeatureRecordID(id, 0)) {
        features.push_back(document.GetFeature(id));
    }
    return features;
}

}  // namespace dxftest
