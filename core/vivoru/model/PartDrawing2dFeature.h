#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/DrawingFeatureBase.h"

// A part drawing: features in its own (local) coordinates, shown on papers
// through part layouts. It holds no layouts itself.
class VIVORU_API PartDrawing2dFeature : public DrawingFeatureBase {
public:
    PartDrawing2dFeature();
    PartDrawing2dFeature(const PartDrawing2dFeature&) = default;
    PartDrawing2dFeature& operator=(const PartDrawing2dFeature&) = default;

    std::unique_ptr<DrawingFeatureBase> CopyObject() const override;
};
