#pragma once

#include "commands/shape/CircleOf2Point2dCommand.h"

namespace QK2Command {

// Draws an arc of a typed radius from a first point to a second. Each circle
// through them gives a short and a long arc; the one nearest to a selection
// point is drawn. Repeats until the user ends it.
class ArcOf2Point2dCommand : public CircleOf2Point2dCommand {
protected:
    RowHelp GetRowHelp() const override;
    int Solve(FeatureConstrainedCircle& solver, const TqGePnt2d& first, const TqGePnt2d& second,
              double radius) const override;
};

}  // namespace QK2Command
