#include "core/vivoru/view/FeatureRenderer.h"

#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/Feature2dList.h"

void FeatureRenderer::DrawDimensionFamily(const Feature2dBase& feature, const RenderStyle& style) {
    // Draw hands over the cached style when the feature draws in its own
    // style; any other style (selection, previews) paints every part.
    const bool ownStyle = &style == &m_cachedStyle;
    const RenderStyle given = style;
    if (DrawsAsItsBox(feature, style)) {
        return;
    }
    Feature2dList parts;
    if (FeatureResolver::GetDimensionParts(feature, parts) == 0) {
        return;
    }
    // Its arrow heads and texts are small beside it, whatever the zoom: drawn
    // in full, as the dimension is.
    const bool wasInFull = m_partsInFull;
    m_partsInFull = true;
    for (int i = 0; i < parts.GetFeatureSize(); ++i) {
        const Feature2dBase& part = *parts.GetFeature(i);
        if (ownStyle) {
            Draw(part);
        } else {
            Draw(part, &given);
        }
    }
    m_partsInFull = wasInFull;
}
