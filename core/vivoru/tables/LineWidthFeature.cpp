/*
 * Replaces a width only by one that is finite and strictly between 0 and 1e15.
 */
#include "core/vivoru/tables/LineWidthFeature.h"

#include <cmath>

int LineWidthFeature::SetLineWidth(double width) {
    if (!IsValidLineWidth(width)) {
        return 0;
    }
    m_width = width;
    return 1;
}

bool LineWidthFeature::IsValidLineWidth(double width) {
    return std::isfinite(width) && width > 0.0 && width < 1e15;
}
