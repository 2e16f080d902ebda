#pragma once

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureAttribute.h"

#include <iterator>
#include <memory>

// The DXF entity a feature was read from, where the feature's kind does not
// tell, kept in its attribute set (FeatureAttribute::GetImportedKind) so that
// a DXF written from it gives the entity back.
enum DxfImportedKind : int {
    kDxfImportedNone = 0,
    kDxfImportedMText = 1,
    kDxfImportedSolid = 2,
    kDxfImportedTrace = 3,
    kDxfImported3dFace = 4,
    // A visible attribute's value, shown where the insert's ATTRIB lies.
    kDxfImportedAttribute = 5,
};

inline int DxfImportedKindOf(const Feature2dBase& feature) {
    const FeatureAttribute* attribute = feature.GetAttribute();
    return attribute != nullptr ? attribute->GetImportedKind() : kDxfImportedNone;
}

// Keeps the feature's attribute items; features without any share one set
// per kind (sets are never changed in place).
inline void SetDxfImportedKind(Feature2dBase& feature, int kind) {
    if (feature.GetAttribute() == nullptr) {
        static const std::shared_ptr<const FeatureAttribute> kShared[] = {
            nullptr,
            std::make_shared<const FeatureAttribute>(FeatureAttribute::WithImportedKind(1)),
            std::make_shared<const FeatureAttribute>(FeatureAttribute::WithImportedKind(2)),
            std::make_shared<const FeatureAttribute>(FeatureAttribute::WithImportedKind(3)),
            std::make_shared<const FeatureAttribute>(FeatureAttribute::WithImportedKind(4)),
            std::make_shared<const FeatureAttribute>(FeatureAttribute::WithImportedKind(5)),
        };
        if (kind > 0 && kind < static_cast<int>(std::size(kShared))) {
            feature.SetAttribute(kShared[kind]);
            return;
        }
    }
    FeatureAttribute attribute =
        feature.GetAttribute() != nullptr ? *feature.GetAttribute() : FeatureAttribute();
    attribute.SetImportedKind(kind);
    feature.SetAttribute(attribute);
}
