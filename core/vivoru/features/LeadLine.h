#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/FeatureType.h"

#include <memory>
#include <vector>

class Feature2dBase;
class ResolvedFeature2dList;

// What leads and balloons share: their point chains and the parts their
// leader line is drawn with.
namespace LeadLine {

using Parts = std::vector<std::unique_ptr<Feature2dBase>>;

// Consecutive points within 1e-7 of each other merged into one; false
// (out untouched) when a point is not finite.
bool MergePoints(const TqArrayOfGePnt2d& points, TqArrayOfGePnt2d& merged);
// The number of distinct points once merged; 0 when one is not finite.
int CountDistinctPoints(const TqArrayOfGePnt2d& points);

// The arrow at points[0] (when type is not 0) and the line through the
// points from the arrow's shaft end (from points[0] when the first segment
// is shorter than that): a line for two points, else a polyline. Both take
// the base values of numbers, with no record.
void AddLeadParts(const TqArrayOfGePnt2d& points, int arrowType, double arrowSize,
                  const Feature2dBase& numbers, Parts& parts);
// A part with the owner's base values (its numbers and layer), no record.
void TakeNumbers(Feature2dBase& part, const Feature2dBase& numbers);
// Virtual markers (snap targets) at the points, on the layer of numbers.
void AddMarkers(const TqArrayOfGePnt2d& points, const Feature2dBase& numbers, Parts& parts);

// Hands the parts over as members resolved from a feature of parentKind;
// false when there are none.
bool ResolveParts(Parts parts, FeatureType parentKind, ResolvedFeature2dList& members);

// The union of the parts' boxes; false when none has one.
bool GetPartsBox(const Parts& parts, TqGeBndBox2d& box);
// The nearest part's distance within tolerance, else -1.
double HitParts(const Parts& parts, const TqGePnt2d& point, double tolerance);

}  // namespace LeadLine
