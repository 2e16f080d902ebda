#pragma once

#include <memory>

class Feature2dBase;
class FeatureConstrainedCircle;
class TqGePnt2d;

namespace QK2Command {

class CommandBase;

// The choice among the candidates of a constrained-circle solve, shared by
// the commands that draw circles and arcs through points or tangent to
// features. found is what the solver's find operation returned.

// Execute's end of it: with one candidate that one, with more the one
// nearest to the selection point (item selectionItemId), which must then be
// given; the chosen shape is added as CommandBase::AddShapeFeature adds it. 2 while the
// selection point is needed or names none, 3 when nothing can be drawn.
int AddConstrainedCandidate(CommandBase& command, const FeatureConstrainedCircle& solver, int found,
                            int selectionItemId);

// The preview's end of it: a feature of the candidate nearest to point, with
// the current attributes; null when the solve found none or the point names
// none.
std::unique_ptr<Feature2dBase> CreateNearestCandidate(const CommandBase& command,
                                                      const FeatureConstrainedCircle& solver,
                                                      int found, const TqGePnt2d& point);

// The candidate a tangent preview shows for point: the nearest, or where
// the point names none the one of the smallest radius (the first of equal
// ones); -1 without candidates.
int PreviewCandidateIndex(const FeatureConstrainedCircle& solver, const TqGePnt2d& point);

// Candidate index as a feature with the current attributes; null for an
// index out of range or a candidate that does not convert.
std::unique_ptr<Feature2dBase> CreateCandidate(const CommandBase& command,
                                               const FeatureConstrainedCircle& solver, int index);

}  // namespace QK2Command
