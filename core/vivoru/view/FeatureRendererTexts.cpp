#include "core/vivoru/view/FeatureRenderer.h"

void FeatureRenderer::DrawTextFamily(const Feature2dBase& /*feature*/,
                                     const RenderStyle& /*style*/) {}
