#pragma once

// What the Jw_cad reader tests look at in a document they read.

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace jwtest {

struct Placed {
    const Feature2dBase* feature;
    RecordId drawing;
};

// The features of every drawing in the order they were made.
inline std::vector<Placed> FeaturesInOrder(const Draw2dDocument& document) {
    std::vector<Placed> features;
    for (const RecordId drawing : document.GetDrawingOrderList()) {
        for (RecordId id = document.GetNextFeatureRecordID(drawing, -1, 0); id != -1;
             id = document.GetNextFeatureRecordID(drawing, id, 0)) {
            features.push_back({document.GetFeature(id), drawing});
        }
    }
    std::sort(features.begin(), features.end(), [](const Placed& a, const Placed& b) {
        return a.feature->GetFeatureNo() < b.feature->GetFeatureNo();
    });
    return features;
}

// The layer or group of that name right below parent.
inline const LayerFeature* ChildLayer(const Draw2dDocument& document, RecordId parent,
                                      const QString& name) {
    const LayerFeatureTable* table = document.GetLayerTable();
    for (int i = 0; i < table->GetChildLayerFeatureCount(parent); ++i) {
        const LayerFeature* child = table->GetChildLayerFeature(parent, i);
        if (child != nullptr && child->GetLayerName() == name) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace jwtest
