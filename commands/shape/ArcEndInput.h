#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"

#include <memory>

class Feature2dBase;

namespace QK2Command {

class CommandBase;

// One end of a circular or elliptic arc as the creators take it. A feature
// end holds the picked feature converted into the view's layout, and its
// pick point in local coordinates.
struct ArcEndInput {
    int kind = FeatureCreator::kArcEndAngle;
    FeatureCreator::ArcEndValue value;
    TqGePnt2d pick;
    std::unique_ptr<Feature2dBase> feature;
};

// What reading an end gave: a picked feature that is gone cannot end an arc.
enum class ArcEndRead { kOk, kMissing, kGone };

// The end parameter index of command gives by its current alternative, a
// point, an angle or a picked feature; an empty point gives the cursor, for
// previews.
ArcEndRead ReadArcEnd(const CommandBase& command, int index, ArcEndInput& end);
// Both ends; the first answer that is not kOk.
ArcEndRead ReadArcEnds(const CommandBase& command, int startIndex, int endIndex, ArcEndInput& start,
                       ArcEndInput& end);
// What Execute answers for a read that is not kOk.
int ArcEndReadAnswer(ArcEndRead read);

}  // namespace QK2Command
