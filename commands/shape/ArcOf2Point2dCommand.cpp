/*
 * Swaps the help texts and the solver call of the two-point circle command, whose rows, execution
 * and preview then work on arcs.
 */
#include "commands/shape/ArcOf2Point2dCommand.h"

#include "core/vivoru/create/FeatureConstrainedCircle.h"

namespace QK2Command {

CircleOf2Point2dCommand::RowHelp ArcOf2Point2dCommand::GetRowHelp() const {
    return {10461, 10461, 10454, 10463};
}

int ArcOf2Point2dCommand::Solve(FeatureConstrainedCircle& solver, const TqGePnt2d& first,
                                const TqGePnt2d& second, double radius) const {
    return solver.FindConstrainedArc(first, second, radius);
}

}  // namespace QK2Command
