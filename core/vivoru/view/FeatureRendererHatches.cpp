#include "core/vivoru/view/FeatureRenderer.h"

void FeatureRenderer::DrawHatchFamily(const Feature2dBase& /*feature*/,
                                      const RenderStyle& /*style*/) {}
