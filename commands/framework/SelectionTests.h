#pragma once

#include "core/vivoru/features/FeatureType.h"

#include <span>
#include <vector>

class Draw2dDocument;
class FeatureLayout;
class FeatureRecord;
class SelectionManager;
class TqGePnt2d;

// Shared parts of the commands' static selection tests, which decide whether
// a command can start from what the user has already selected.
namespace QK2Command::SelectionTests {

// Lines, polylines, circles, arcs, ellipses, elliptic arcs and B-splines.
inline constexpr int kBoundedCurveKinds[] = {
    kFeatureLine,    kFeaturePolyline,   kFeatureCircle,       kFeatureArc,
    kFeatureEllipse, kFeatureEllipseArc, kFeatureBSplineCurve,
};
// The bounded curves and the infinite and semi-infinite lines.
inline constexpr int kCurveKinds[] = {
    kFeatureLine,         kFeaturePolyline,     kFeatureCircle,
    kFeatureArc,          kFeatureEllipse,      kFeatureEllipseArc,
    kFeatureBSplineCurve, kFeatureInfiniteLine, kFeatureSemiInfiniteLine,
};
inline constexpr int kLineKinds[] = {kFeatureLine, kFeaturePolyline};

bool IsKindOneOf(int kind, std::span<const int> kinds);

// The kind of a selected record; kFeatureNone when the document cannot give
// the feature (a deleted record, or a member the document does not store).
int GetFeatureKind(const Draw2dDocument& document, const FeatureRecord& record);

// The kinds of the selected features in record order; empty for no document.
std::vector<int> GetSelectedFeatureKinds(const Draw2dDocument* document);

// True when a selected feature exists and is of none of kinds.
bool HasSelectedKindOutside(const Draw2dDocument* document, std::span<const int> kinds);

// True when the selection has exactly groupCount groups, each made by a
// single point pick, and the first feature of every group has one of kinds.
bool IsSinglePointPickOf(const Draw2dDocument* document, int groupCount,
                         std::span<const int> kinds);

// The first feature of selection group index, as it was picked (record
// and layout), and the group's first point; false when the group is out of
// range, has no member or its feature is no longer selected.
bool GetGroupFirstFeature(const SelectionManager& selection, int index, FeatureLayout& feature,
                          TqGePnt2d& pickPoint);

}  // namespace QK2Command::SelectionTests
