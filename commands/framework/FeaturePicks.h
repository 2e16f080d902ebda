#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

namespace QK2Command {

// The picks of a feature list or a feature sequence: the features in pick
// order, one pick point each, and whether the user closed the input.
struct FeaturePicks {
    std::vector<FeatureLayout> features;
    TqArrayOfGePnt2d pickPoints;
    bool finished = false;

    void Clear() {
        features.clear();
        pickPoints.Clear();
        finished = false;
    }
    // Takes other's picks; nothing picked is never finished. Whether any
    // feature is held.
    bool TakeValue(const FeaturePicks& other) {
        features = other.features;
        pickPoints = other.pickPoints;
        finished = !features.empty() && other.finished;
        return !features.empty();
    }
};

}  // namespace QK2Command
