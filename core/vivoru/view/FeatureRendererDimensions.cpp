#include "core/vivoru/view/FeatureRenderer.h"

void FeatureRenderer::DrawDimensionFamily(const Feature2dBase& /*feature*/,
                                          const RenderStyle& /*style*/) {}
