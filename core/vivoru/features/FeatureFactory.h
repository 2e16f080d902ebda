#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

#include <memory>

// Makes features by kind code, for readers that learn the kind first (the
// archive, the clipboard).
class VIVORU_API FeatureFactory {
public:
    FeatureFactory() = delete;

    // An empty feature of the kind; null for a code that names no kind this
    // library makes.
    static std::unique_ptr<Feature2dBase> Create(int kind);
};
