#pragma once

class Feature2dBase;

namespace QK2Command {

// What the move family and the paste do to a feature they have transformed
// before storing it: annotations that lay themselves out from their points
// are brought up to date, and a copied user-pattern hatch keeps the pattern
// the way it lay before.
namespace TransformedFeatureFixUp {

// Lays a lead or a dimension out again and checks that a hatch still has an
// area to fill; false when the feature must not be stored (it is then left
// as it was). Every other kind passes.
bool UpdateTransformed(Feature2dBase& feature);

// A copy of a user-pattern hatch turned by degrees and scaled by scaleX:
// the transformation turned and scaled its pattern with it, the copy takes
// that back off. Any other feature is left alone.
void KeepCopiedHatchPattern(Feature2dBase& feature, double degrees, double scaleX);

}  // namespace TransformedFeatureFixUp

}  // namespace QK2Command
