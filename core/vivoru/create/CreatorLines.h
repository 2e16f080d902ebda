#pragma once

// Internal to the feature creator.

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/features/Line2dFeature.h"

#include <memory>

namespace creatorlines {

// A line between the points, or null when they coincide.
inline std::unique_ptr<Line2dFeature> MakeLine(const TqGePnt2d& start, const TqGePnt2d& end) {
    auto line = std::make_unique<Line2dFeature>();
    if (line->SetPoint(start, end) == 0) {
        return nullptr;
    }
    return line;
}

}  // namespace creatorlines
