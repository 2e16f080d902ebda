/*
 * Tags part drawings as kDrawingPart and copies them behind a base pointer.
 */
#include "core/vivoru/model/PartDrawing2dFeature.h"

PartDrawing2dFeature::PartDrawing2dFeature() : DrawingFeatureBase(kDrawingPart) {}

std::unique_ptr<DrawingFeatureBase> PartDrawing2dFeature::CopyObject() const {
    return std::make_unique<PartDrawing2dFeature>(*this);
}
